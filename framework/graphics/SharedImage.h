#pragma once
// Images shared by path: the registry keeps one record per (path, variant); holders
// keep a handle that counts them. A record nobody holds is deleted at the registry's
// next purge, not at once, so a draw that is under way keeps its image. Handles share
// the record's memory, so one that outlives its registry finds a record without image.
#include <cstdint>
#include <memory>

namespace Zestra {

class Image;
class ImageRegistry;

struct SharedImage {
    Image* image = nullptr; // owned by the registry
    int32_t refCount = 0;
    ImageRegistry* registry = nullptr; // null once the registry is gone
};

class SharedImageHandle {
public:
    SharedImageHandle() = default;
    ~SharedImageHandle() { Release(); }
    SharedImageHandle(const SharedImageHandle&) = delete;
    SharedImageHandle& operator=(const SharedImageHandle&) = delete;
    SharedImageHandle(SharedImageHandle&& other) noexcept;
    SharedImageHandle& operator=(SharedImageHandle&& other) noexcept;

    // Deletes an owned plain image; drops one reference of the shared record, and at
    // the last one tells the registry to purge.
    void Release();
    // Holds the other handle's shared record (not its plain image).
    void Assign(const SharedImageHandle& other);
    // Holds the image as the plain image; ownsImage is left as it was.
    void AssignImage(Image* image);
    Image* GetImage() const;

    std::shared_ptr<SharedImage> shared;
    Image* image = nullptr;
    bool ownsImage = false;
};

} // namespace Zestra
