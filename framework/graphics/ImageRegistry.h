#pragma once
// The application's side of the images: the set of live memory images with the passes
// over it, the images shared by path, and the image factories other subsystems use.
// The application object owns one and forwards its members of the same names to it.
// Everything here runs under the display lock, which the registry is given.
#include "framework/graphics/Color.h"

#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>
#include <utility>

namespace platform {
class CriticalSection;
}

namespace ImageLib {
struct LoadedImage;
}

namespace Zestra {

class DisplayInfo;
class Image;
class MemoryImage;
class SharedImageHandle;
struct SharedImage;
class HitMask;

class ImageRegistry {
public:
    // displayLock: the display's lock; null gives the registry a lock of its own.
    explicit ImageRegistry(DisplayInfo* app = nullptr, platform::CriticalSection* displayLock = nullptr);
    // Deletes the shared images.
    ~ImageRegistry();
    ImageRegistry(const ImageRegistry&) = delete;
    ImageRegistry& operator=(const ImageRegistry&) = delete;

    void RegisterMemoryImage(MemoryImage* image);
    // Also has the Direct3D device forget the image's texture.
    void UnregisterMemoryImage(MemoryImage* image);
    bool IsRegistered(MemoryImage* image) const;
    size_t ImageCount() const;
    // The live images, in set order.
    std::vector<MemoryImage*> Images() const;

    // Passes over every live image, in set order.
    void RestoreImageSurfaces(); // ApplyPendingOptimizations: after every display set-up
    void PurgeImageBits();       // DeleteNativeData: before every display set-up
    void ReleaseImageSurfaces(); // DeleteCachedData

    // Points the handle at the record of (path, variant), letter case ignored, creating
    // it when new: a path starting with "!" gets an empty surface image for the caller
    // to fill, any other path is loaded. created, when given, tells whether it was new.
    SharedImageHandle& AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                          const std::string& variant, bool* created);
    // Deletes every record nobody holds, when a holder let go since the last purge.
    void PurgeSharedImages();
    bool SharedImagesNeedPurge() const { return needsPurge_; }
    size_t SharedImageCount() const;
    // Bookkeeping of the handles.
    void AddSharedReference(SharedImage* record);
    void ReleaseShared(SharedImage* record);

    // A new surface image with the picture of the file (and its "_" alpha image), or null.
    MemoryImage* LoadImageFile(const std::string& path, bool commit);
    // image: the loaded surface image or null; mask: its hit mask, set only on success.
    void CreateImageWithMask(const std::string& path, MemoryImage*& image, std::unique_ptr<HitMask>& mask);
    // The surface image CreateImageWithMask makes of the path, from its picture decoded
    // elsewhere (LoadImageForReading with alpha, not null); the pixels are taken over.
    MemoryImage* CreateImageFromDecoded(const std::string& path, ImageLib::LoadedImage& file);
    // A new surface image of the rectangle's size showing the image drawn at (-x, -y),
    // with the image's cels and animation.
    MemoryImage* CopyImageRegion(const IntRect& rect, Image* image);

    platform::CriticalSection& Lock() { return *lock_; }

    // When the application goes: every shared image is deleted, and the memory images
    // still alive lose their application and move to the heir.
    void ReleaseAll(ImageRegistry& heir);

private:
    void DeleteSharedImages();

    DisplayInfo* app_;
    std::unique_ptr<platform::CriticalSection> ownLock_;
    // The display lock (or a lock of its own): guards images_, shared_ and needsPurge_.
    // Files load outside it.
    platform::CriticalSection* lock_;
    std::set<MemoryImage*> images_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<SharedImage>> shared_;
    bool needsPurge_ = false;
};

} // namespace Zestra
