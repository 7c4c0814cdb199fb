#pragma once
// What graphics asks of the owner of the display (the application object), so that it
// never reaches up into it: the registry of live images and the shared images (fonts
// take their pages from there), the display device with the window it shows in and
// whether it runs in 3D, and the popups (the popup mode, the fatal popup of a broken font
// description). The owner registers itself with ImageHost while it lives. The 3D
// capability test has a host of its own (D3DTesterHost.h).
#include <string>

namespace platform {
class WindowService;
}

namespace Zestra {

class ImageRegistry;
class DDInterface;
class SharedImageHandle;

// What the application asks of its display at set-up.
struct DisplayRequest {
    int width = 640, height = 480; // the logical screen
    int colorDepth = 32;           // of a full-screen mode
    bool matchDesktopAspect = false;
    bool wideScreenAdaptation = false; // the width is already the desktop's aspect
    bool pageFlippingAllowed = true;
    bool want3D = false;     // the 3D road where a card rasterises in hardware
    bool software3D = false; // and also where only the processor would
    bool test3DOnly = false;
};

class DisplayInfo {
public:
    virtual ~DisplayInfo() = default;
    // Null while the owner has none.
    virtual ImageRegistry* GetImageRegistry() = 0;
    virtual bool DisplayRuns3D() const = 0;
    // The display device; null before the owner made it.
    virtual DDInterface* GetDisplay() = 0;
    virtual DisplayRequest GetDisplayRequest() const = 0;
    // A popup is up on the system surface (a full-screen display then blits instead of flipping).
    virtual bool InPopupMode() const = 0;
    virtual platform::WindowService& Window() = 0;
    virtual SharedImageHandle& AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                                  const std::string& variant, bool* created) = 0;
    virtual void ShowFatalPopup(const std::string& text) = 0;
};

} // namespace Zestra
