/*
 * Moves, copies and drops image handles that hold either a counted shared record or a plain image.
 * Each kind of assignment runs Release first, so the old hold is given up before the new one is
 * taken. A move passes the reference on without changing the count.
 */
#include "framework/graphics/SharedImage.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/ImageRegistry.h"

#include <utility>

namespace Zestra {

SharedImageHandle::SharedImageHandle(SharedImageHandle&& other) noexcept
    : shared(std::move(other.shared)),
      image(std::exchange(other.image, nullptr)),
      ownsImage(std::exchange(other.ownsImage, false)) {}

SharedImageHandle& SharedImageHandle::operator=(SharedImageHandle&& other) noexcept {
    if (this != &other) {
        Release();
        shared = std::move(other.shared);
        image = std::exchange(other.image, nullptr);
        ownsImage = std::exchange(other.ownsImage, false);
    }
    return *this;
}

void SharedImageHandle::Release() {
    if (ownsImage)
        delete image;
    image = nullptr;
    if (shared) {
        // The registry gets a raw pointer, so the handle lets go of the record only after this
        // call.
        if (shared->registry)
            shared->registry->ReleaseShared(shared.get());
        else
            --shared->refCount;
        shared.reset();
    }
}

void SharedImageHandle::Assign(const SharedImageHandle& other) {
    if (&other == this)
        return;
    // If both handles hold one record, its count goes from 2 to 1 and back, not reaching zero in
    // between.
    std::shared_ptr<SharedImage> record = other.shared;
    Release();
    shared = record;
    if (record) {
        if (record->registry)
            record->registry->AddSharedReference(record.get());
        else
            ++record->refCount;
    }
}

void SharedImageHandle::AssignImage(Image* newImage) {
    Release();
    image = newImage;
}

Image* SharedImageHandle::GetImage() const {
    if (image)
        return image;
    return shared ? shared->image : nullptr;
}

} // namespace Zestra
