#pragma once
// What graphics asks of the owner of the display (the application object), so that it
// never reaches up into it: the registry of live images, whether the display runs in
// 3D, the shared images (fonts take their pages from there) and the fatal popup (a
// broken font description). The owner registers itself with ImageHost while it lives.
#include <string>

namespace Zestra {

class ImageRegistry;
class SharedImageHandle;

class DisplayInfo {
public:
    virtual ~DisplayInfo() = default;
    // Null while the owner has none.
    virtual ImageRegistry* GetImageRegistry() = 0;
    virtual bool DisplayRuns3D() const = 0;
    virtual SharedImageHandle& AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                                  const std::string& variant, bool* created) = 0;
    virtual void ShowFatalPopup(const std::string& text) = 0;
};

} // namespace Zestra
