// The application's side of the images: the set of live memory images and its passes,
// shared images and the image factories, all kept by the image registry.
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/HitMask.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImage.h"

namespace Zestra {

// Hands the application's image calls to mImageRegistry with their arguments unchanged and returns
// what it returns. Nothing is kept or checked here, so the registry must exist before the first of
// these calls and for as long as images may still register or unregister.
void ZestraAppBase::RestoreImageSurfaces() { mImageRegistry->RestoreImageSurfaces(); }

void ZestraAppBase::PurgeImageBits() { mImageRegistry->PurgeImageBits(); }

void ZestraAppBase::ReleaseImageSurfaces() { mImageRegistry->ReleaseImageSurfaces(); }

MemoryImage* ZestraAppBase::LoadImageFile(const std::string& path, bool commit) {
    return mImageRegistry->LoadImageFile(path, commit);
}

SharedImageHandle& ZestraAppBase::AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                                     const std::string& variant, bool* created) {
    return mImageRegistry->AcquireSharedImage(handle, path, variant, created);
}

void ZestraAppBase::RegisterMemoryImage(MemoryImage* image) { mImageRegistry->RegisterMemoryImage(image); }

void ZestraAppBase::UnregisterMemoryImage(MemoryImage* image) { mImageRegistry->UnregisterMemoryImage(image); }

// The main loop calls this at the end of every fixed update, so it runs very often.
void ZestraAppBase::PurgeSharedImages() { mImageRegistry->PurgeSharedImages(); }

void ZestraAppBase::CreateImageWithMask(const std::string& path, MemoryImage*& image,
                                        std::unique_ptr<HitMask>& mask) {
    // Both results come back through the caller's own variables: the image as a plain pointer, the
    // mask in a unique_ptr that the caller owns.
    mImageRegistry->CreateImageWithMask(path, image, mask);
}

MemoryImage* ZestraAppBase::CreateImageFromDecoded(const std::string& path, ImageLib::LoadedImage& file) {
    return mImageRegistry->CreateImageFromDecoded(path, file);
}

MemoryImage* ZestraAppBase::CopyImageRegion(const IntRect& rect, Image* image) {
    return mImageRegistry->CopyImageRegion(rect, image);
}

} // namespace Zestra
