/*
 * Tracks the live memory images in a set and the images shared by path in a map, and builds
 * surface images from decoded files. Passes over the set and changes to the reference counts run
 * under one lock, while decoding and loading stay outside it. A shared record whose count drops to
 * zero is only flagged; PurgeSharedImages deletes it later, unless AcquireSharedImage has picked
 * it up again. When the application goes, ReleaseAll deletes the shared images and hands the
 * remaining ones to another registry.
 */
#include "framework/graphics/ImageRegistry.h"

#include "framework/files/FileNames.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/HitMask.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImage.h"
#include "platform/Thread.h"

#include <vector>

namespace Zestra {

ImageRegistry::ImageRegistry(DisplayInfo* app, platform::CriticalSection* displayLock) : app_(app) {
    // After this lock_ is non-null for the registry's whole life; ownLock_ only keeps the fallback
    // alive.
    if (!displayLock) {
        ownLock_ = std::make_unique<platform::CriticalSection>();
        displayLock = ownLock_.get();
    }
    lock_ = displayLock;
}

ImageRegistry::~ImageRegistry() { DeleteSharedImages(); }

void ImageRegistry::DeleteSharedImages() {
    std::vector<Image*> images;
    {
        // Records are detached under the lock but the images are deleted after it. A handle that
        // still holds a record then finds a null image and a null registry instead of dangling
        // pointers.
        platform::AutoLock lock(*lock_);
        for (auto& entry : shared_) {
            images.push_back(entry.second->image);
            entry.second->image = nullptr;
            entry.second->registry = nullptr;
        }
        shared_.clear();
        needsPurge_ = false;
    }
    for (Image* image : images)
        delete image;
}

void ImageRegistry::ReleaseAll(ImageRegistry& heir) {
    // Shared images go first, so they unregister here and are not passed to the heir.
    DeleteSharedImages();
    std::set<MemoryImage*> images;
    {
        platform::AutoLock lock(*lock_);
        images.swap(images_);
    }
    for (MemoryImage* image : images) {
        // The destructor finds its registry through app, so the heir must be the registry that
        // GetRegistry gives for a null application; otherwise the image would stay listed there
        // after its death.
        image->app = nullptr;
        heir.RegisterMemoryImage(image);
    }
}

void ImageRegistry::RegisterMemoryImage(MemoryImage* image) {
    platform::AutoLock lock(*lock_);
    images_.insert(image);
}

void ImageRegistry::UnregisterMemoryImage(MemoryImage* image) {
    platform::AutoLock lock(*lock_);
    images_.erase(image);
    ImageHost::RemoveImageTexture(app_, image);
}

bool ImageRegistry::IsRegistered(MemoryImage* image) const {
    platform::AutoLock lock(*lock_);
    return images_.count(image) != 0;
}

size_t ImageRegistry::ImageCount() const {
    platform::AutoLock lock(*lock_);
    return images_.size();
}

std::vector<MemoryImage*> ImageRegistry::Images() const {
    // The result is a snapshot: the pointers are not owned, and an image may be destroyed once the
    // lock is released.
    platform::AutoLock lock(*lock_);
    return std::vector<MemoryImage*>(images_.begin(), images_.end());
}

void ImageRegistry::RestoreImageSurfaces() {
    platform::AutoLock lock(*lock_);
    for (MemoryImage* image : images_)
        image->ApplyPendingOptimizations();
}

void ImageRegistry::PurgeImageBits() {
    platform::AutoLock lock(*lock_);
    for (MemoryImage* image : images_)
        image->DeleteNativeData();
}

void ImageRegistry::ReleaseImageSurfaces() {
    platform::AutoLock lock(*lock_);
    for (MemoryImage* image : images_)
        image->DeleteCachedData();
}

SharedImageHandle& ImageRegistry::AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                                     const std::string& variant, bool* created) {
    SharedImage* record;
    bool inserted;
    {
        platform::AutoLock lock(*lock_);
        // Both key parts are upper-cased, so "a.png" and "A.PNG" with the same variant share one
        // record.
        auto& slot = shared_[std::make_pair(StringToUpper(path), StringToUpper(variant))];
        inserted = slot == nullptr;
        if (inserted) {
            slot = std::make_shared<SharedImage>();
            slot->registry = this;
        }
        record = slot.get();
        // The lock is held from letting go of the old record to counting the new one, so a purge
        // on another thread cannot delete the record in between, even when both are the same.
        handle.Release();
        handle.shared = slot;
        ++record->refCount;
    }
    if (created)
        *created = inserted;
    // Only the call that inserted the record loads it, and the count taken above keeps a purge
    // from removing it meanwhile. A failed load leaves a null image in the record, and later calls
    // get that record without another try until it is purged.
    if (inserted) {
        if (!path.empty() && path[0] == '!')
            record->image = ImageHost::CreateSurfaceImage(app_);
        else
            record->image = LoadImageFile(path, false);
    }
    return handle;
}

void ImageRegistry::PurgeSharedImages() {
    platform::AutoLock lock(*lock_);
    if (!needsPurge_)
        return;
    // Deleting an image here makes it unregister itself while the lock is held, so the same thread
    // must be able to take the lock twice. A record that reached zero and was acquired again has a
    // count above zero and stays.
    for (auto it = shared_.begin(); it != shared_.end();) {
        if (it->second->refCount == 0) {
            delete it->second->image;
            it->second->image = nullptr;
            it->second->registry = nullptr;
            it = shared_.erase(it);
        } else {
            ++it;
        }
    }
    needsPurge_ = false;
}

size_t ImageRegistry::SharedImageCount() const {
    platform::AutoLock lock(*lock_);
    return shared_.size();
}

void ImageRegistry::AddSharedReference(SharedImage* record) {
    platform::AutoLock lock(*lock_);
    ++record->refCount;
}

void ImageRegistry::ReleaseShared(SharedImage* record) {
    platform::AutoLock lock(*lock_);
    if (--record->refCount == 0)
        needsPurge_ = true;
}

namespace {

// The decoded pixels become the image's: taken over, or shared with the picture kept for
// the process.
void GivePixels(MemoryImage& image, ImageLib::LoadedImage& file, bool commit) {
    if (file.kept) {
        // The pointer handed over addresses the pixels but shares ownership of the whole kept
        // picture, which therefore lives as long as an image uses it.
        const ImageLib::Image& kept = *file.kept;
        image.ShareBits(std::shared_ptr<const uint32_t>(file.kept, kept.pixels.get()), kept.width, kept.height,
                        commit);
    } else {
        image.TakeBits(std::move(file.own->pixels), file.own->width, file.own->height, commit);
    }
}

} // namespace

MemoryImage* ImageRegistry::LoadImageFile(const std::string& path, bool commit) {
    ImageLib::LoadedImage file = ImageLib::LoadImageForReading(path, true);
    if (!file)
        return nullptr;
    MemoryImage* image = ImageHost::CreateSurfaceImage(app_);
    image->filePath = path;
    // Without commit the alpha flags are not scanned now; the first RecomputeAlphaFlags does it.
    GivePixels(*image, file, commit);
    return image;
}

void ImageRegistry::CreateImageWithMask(const std::string& path, MemoryImage*& image,
                                        std::unique_ptr<HitMask>& mask) {
    image = nullptr;
    ImageLib::LoadedImage file = ImageLib::LoadImageForReading(path, true);
    if (!file)
        return;
    // The mask must be made first, because building the image may move the pixels out of the
    // decoded file.
    mask = HitMask::CreateFromImage(*file.get());
    image = CreateImageFromDecoded(path, file);
}

MemoryImage* ImageRegistry::CreateImageFromDecoded(const std::string& path, ImageLib::LoadedImage& file) {
    MemoryImage* image = ImageHost::CreateSurfaceImage(app_);
    image->filePath = path;
    GivePixels(*image, file, true);
    return image;
}

MemoryImage* ImageRegistry::CopyImageRegion(const IntRect& rect, Image* image) {
    MemoryImage* copy = ImageHost::CreateSurfaceImage(app_);
    copy->Create(rect.width, rect.height);
    Graphics graphics(copy);
    // With rect.x = 10 the image is drawn at -10, so its column 10 lands in column 0 of the copy.
    graphics.DrawImage(image, -rect.x, -rect.y);
    copy->CopyAnimationFrom(*image);
    return copy;
}

} // namespace Zestra
