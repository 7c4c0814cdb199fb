#pragma once
// The one display device of the application: the surfaces the picture is drawn into and
// shown from, the screen image every widget draws through, the display's pixel format
// and the display lock. Windowed, an off-screen draw surface is copied into the window;
// in full screen (the desktop's resolution) it is stretched into the destination
// rectangle, with or without bars.
#include "framework/graphics/Color.h"
#include "framework/graphics/display/NativeDisplay.h"
#include "platform/DisplayService.h"
#include "platform/Thread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Device3D;
class GraphicsCard;
} // namespace platform

namespace Zestra {

class D3DInterface;
class D3DTester;
class D3DTesterHost;
class DisplayInfo;
struct DisplayRequest;
class DDImage;
class MemoryImage;

// Blue below green below red in the display's masks; set with every surface made.
extern bool gDisplayChannelOrder;

class DDInterface : public NativeDisplay {
public:
    enum Result {
        RESULT_OK = 0,
        RESULT_FAIL = 1,
        RESULT_DD_CREATE_FAIL = 2,
        RESULT_SURFACE_FAIL = 3,
        RESULT_EXCLUSIVE_FAIL = 4,
        RESULT_DISPCHANGE_FAIL = 5,
        RESULT_INVALID_COLORDEPTH = 6,
        RESULT_UNKNOWN = 7,
    };

    // lock: the display lock the application's image passes share; null: one of its own.
    // testerHost: what the 3D capability test and the 3D device's error record need; null: none.
    explicit DDInterface(DisplayInfo* app, platform::CriticalSection* lock = nullptr,
                         D3DTesterHost* testerHost = nullptr);
    ~DDInterface() override;
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;

    int Setup(platform::WindowHandle window, bool windowed);
    static const char* GetResultName(int code);
    // Presents the frame (or, windowed, the rectangle); false when nothing was presented.
    bool Redraw(const IntRect* rect);
    // The next Redraw shows a screen image changed only inside the areas (its coordinates)
    // since the one before: the window is told, so that it looks nowhere else.
    void HintChanged(const std::vector<IntRect>& areas) {
        hint = areas;
        hinted = true;
    }
    void RecreateScreenImage(bool videoMemory);
    void ReleaseAll();
    int32_t MakeSurface(const platform::SurfaceDesc& desc, std::shared_ptr<platform::DisplaySurface>& out);
    // True when the result is a failure; the error text then names the operation.
    bool CheckResult(int32_t result, const char* operation);
    static void ZeroSurface(platform::DisplaySurface* surface);
    // Runs the 3D capability test once in the display's life, when the application wants
    // 3D or the test; false when it did not run now.
    bool RunCapabilityTest(platform::WindowHandle window);
    void RegisterImage(DDImage* image);
    void UnregisterImage(DDImage* image);
    // From the cursor thread.
    void SetCursorPos(int x, int y);

    platform::CriticalSection& Lock() { return *lock_; }
    bool IsInitialized() const { return initialized; }
    size_t SurfaceImageCount();

    DisplayInfo* app;
    D3DTesterHost* testerHost;
    bool is3D = false;
    // Read outside the display lock by the cursor thread.
    std::atomic<bool> presenting{false};
    std::unique_ptr<platform::DisplayDevice> device;
    std::shared_ptr<platform::DisplaySurface> primary, secondary, drawSurface;
    int drawWidth = 0, drawHeight = 0;
    int drawAspectX = 1, drawAspectY = 1;
    int desktopWidth = 0, desktopHeight = 0;
    int desktopAspectX = 1, desktopAspectY = 1;
    bool fullScreen = false;
    int modeWidth = 0, modeHeight = 0;
    int modeAspectX = 1, modeAspectY = 1;
    IntRect destRect{0, 0, 0, 0};
    int requestedBitsPerPixel = 32;
    unsigned refreshRate = 60;
    std::atomic<int> refreshPeriod{16};
    // The monitor's rate was unknown or outside 60 to 100 at the last set-up.
    bool rateClamped = false;
    std::vector<int> redSaturation, greenSaturation, blueSaturation;
    bool initialized = false;
    platform::WindowHandle window = 0;
    bool windowed = false;
    std::unique_ptr<DDImage> screenImage;
    bool videoMemoryDraw = false;
    std::vector<IntRect> hint;
    bool hinted = false;
    int cursorAreaWidth = 64, cursorAreaHeight = 64;
    std::atomic<int> requestedCursorX{0}, requestedCursorY{0};
    std::atomic<int> drawnCursorX{0}, drawnCursorY{0};
    MemoryImage* cursorImage = nullptr; // nothing sets it
    bool cursorDrawn = false;
    std::shared_ptr<platform::DisplaySurface> oldCursorArea, newCursorArea;
    std::unique_ptr<DDImage> oldCursorImage, newCursorImage;
    std::string errorText;
    // Set by the Direct3D device when a run-time error stops it; the next present
    // switches the display to 2D.
    std::string direct3DError;
    // The 3D device of a 3D display, made at its set-up; the maker is SDL's renderer
    // unless a test gives another.
    std::unique_ptr<D3DInterface> d3d;
    std::function<std::unique_ptr<platform::Device3D>(int, int, std::string*)> makeDevice3D;
    // The card the capability test asks: the installed one, else the system's.
    std::unique_ptr<platform::GraphicsCard> ownCard;
    std::unique_ptr<D3DTester> tester;

private:
    // Setup's steps.
    void NoteRequestedGeometry(const DisplayRequest& request, platform::WindowHandle window, bool windowed);
    int MakeWindowedSurfaces(uint32_t drawCaps);
    int MakeFullScreenSurfaces(const DisplayRequest& request, uint32_t drawCaps);
    void NoteRefreshRate();
    int MakeCursorAreas();
    int TakePixelFormat();
    void DrawCursorOverlay();
    int Setup3D();
    void CopyTargetToDrawSurface();

    std::vector<uint32_t> targetFrame_; // the 3D target read back for a 16-bit surface

    std::unique_ptr<platform::CriticalSection> ownLock_;
    // The display lock, recursive and shared with the application's image registry: guards
    // the surfaces, images_ and the set-up, present and release passes. The cursor thread
    // takes it in SetCursorPos. Taken after the audio, cursor and glyph draw locks.
    platform::CriticalSection* lock_;
    std::set<DDImage*> images_;
};

} // namespace Zestra
