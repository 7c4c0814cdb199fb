/*
 * Sets up the application's display and presents each frame. Setup drops what an earlier set-up
 * made, settles whether the display is 3D, then makes the surfaces, the cursor areas, the pixel
 * format data and the screen image, and sets initialized only when every step has succeeded.
 * Widgets draw through screenImage, and Redraw copies or flips the result to the primary, first
 * reading the 3D target back into drawSurface when the display is 3D. Setup, presenting, release
 * and the image registry share one recursive lock, so these methods can call each other while
 * holding it. The presenting flag and the cursor positions are atomics because the cursor thread
 * touches them without the lock.
 */
#include "framework/graphics/display/DDInterface.h"

#include "framework/Diagnostics.h"
#include "framework/Utilities.h"
#include "framework/graphics/display/D3DInterface.h"
#include "framework/graphics/display/D3DTester.h"
#include "framework/graphics/display/D3DTesterHost.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DisplayInfo.h"
#include "platform/GraphicsCard.h"
#include "platform/Services.h"
#include "platform/WindowService.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace Zestra {

// One flag for the whole process: the last successful surface creation decides it, whichever
// DDInterface made the surface.
bool gDisplayChannelOrder = false;

namespace {

using platform::AutoLock;
using platform::ScreenRect;

// Divides both sides by their greatest common divisor: 1920 x 1080 has 120 and gives 16:9, while
// 1366 x 768 has only 2 and gives 683:384. Two zeros give 1:1 instead of a division by zero. A
// zero height with a non-zero width gives 1:0, so callers that divide by the aspect's second part
// must test it.
void Reduce(int w, int h, int& ax, int& ay) {
    int g = std::gcd(w, h);
    ax = g ? w / g : 1;
    ay = g ? h / g : 1;
}

// An empty mask gives 0 here and -1 in HighestBit, so the width worked out in TakePixelFormat,
// highest - lowest + 1, comes to 0 for a channel that is absent.
int LowestBit(uint32_t mask) {
    for (int i = 0; i < 32; ++i)
        if (mask & (1u << i))
            return i;
    return 0;
}

int HighestBit(uint32_t mask) {
    for (int i = 31; i >= 0; --i)
        if (mask & (1u << i))
            return i;
    return -1;
}

// The largest rectangle of the picture's shape centred on the screen: bars at the sides,
// or above and below where the screen is narrower than the picture.
IntRect Letterbox(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return IntRect(0, 0, screenWidth, screenHeight);
    // Cross-multiplying compares the two aspect ratios without rounding, and the 64-bit products
    // cannot overflow for int sizes. A 1280 x 720 picture on a 1024 x 768 screen gives 983040 >
    // 737280, so the picture is the wider shape: its height becomes 720 * 1024 / 1280 = 576, with
    // 96 rows above and below.
    if (int64_t(pictureWidth) * screenHeight > int64_t(screenWidth) * pictureHeight) {
        const int h = int(int64_t(pictureHeight) * screenWidth / pictureWidth);
        return IntRect(0, (screenHeight - h) / 2, screenWidth, h);
    }
    // The picture is as wide as the screen's shape or narrower, so it takes the full height. 1024
    // x 768 on 1920 x 1080 becomes 1440 wide, starting at x = 240. With equal shapes the rectangle
    // fills the screen.
    const int w = int(int64_t(pictureWidth) * screenHeight / pictureHeight);
    return IntRect((screenWidth - w) / 2, 0, w, screenHeight);
}

// Maps the sum of two channel values to the sum clamped at the channel's maximum, so that adding
// colours needs no comparison. For 5 bits the maximum is 31 and the table has 63 entries, for sums
// 0 to 62: entry 20 holds 20 and entry 40 holds 31. An index above twice the maximum is out of
// range.
std::vector<int> SaturationTable(int bits) {
    int max = (1 << bits) - 1;
    std::vector<int> table(size_t(2 * max + 1));
    for (int i = 0; i <= 2 * max; ++i)
        table[size_t(i)] = i < max ? i : max;
    return table;
}

} // namespace

// A lock passed in is borrowed and must outlive this object; only the fallback made here is owned.
// Nothing is created on the display until Setup.
DDInterface::DDInterface(DisplayInfo* application, platform::CriticalSection* lock, D3DTesterHost* tester3D)
    : app(application), testerHost(tester3D) {
    if (!lock) {
        ownLock_ = std::make_unique<platform::CriticalSection>();
        lock = ownLock_.get();
    }
    lock_ = lock;
}

// The loop walks a copy of images_, so an image that unregisters itself during ForgetDisplay
// cannot invalidate the iterator. ReleaseAll and UnregisterImage take the lock again on this
// thread, which works because it is recursive.
DDInterface::~DDInterface() {
    AutoLock hold(*lock_);
    ReleaseAll();
    // Images that outlive the display keep their picture in memory.
    for (DDImage* image : std::set<DDImage*>(images_))
        image->ForgetDisplay();
    images_.clear();
}

const char* DDInterface::GetResultName(int code) {
    static const char* const names[] = {"RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL",
                                        "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL",
                                        "RESULT_INVALID_COLORDEPTH"};
    return code >= 0 && code < 7 ? names[code] : "RESULT_UNKNOWN";
}

// Negative codes are failures; zero and positive codes count as success and leave errorText as it
// was, so the text may date from an earlier failure.
bool DDInterface::CheckResult(int32_t result, const char* operation) {
    if (result >= 0)
        return false;
    errorText = StrFormat("%s: %s", operation, GetDirectXErrorString(result).c_str());
    return true;
}

void DDInterface::ZeroSurface(platform::DisplaySurface* surface) {
    uint8_t* bits;
    int pitch;
    if (!surface || surface->Lock(&bits, &pitch) != platform::DD_OK)
        return;
    // Clears row by row because the pitch may be larger than the visible row; the padding bytes
    // between rows are left alone.
    const size_t rowBytes = size_t(surface->Format().bitsPerPixel / 8) * size_t(surface->Width());
    for (int y = 0; y < surface->Height(); ++y)
        std::fill(bits + size_t(y) * size_t(pitch), bits + size_t(y) * size_t(pitch) + rowBytes, uint8_t(0));
    surface->Unlock();
}

// Empties out before anything else, so a caller never keeps a stale surface after a failure. A
// display that is neither 16 nor 32 bits deep is refused even though the surface itself was
// created, and the surface is dropped again.
int32_t DDInterface::MakeSurface(const platform::SurfaceDesc& desc, std::shared_ptr<platform::DisplaySurface>& out) {
    AutoLock hold(*lock_);
    out.reset();
    if (!device)
        return platform::DDERR_GENERIC;
    int32_t result = device->CreateSurface(desc, out);
    if (result < 0)
        return result;
    const platform::PixelFormat& f = device->Format();
    gDisplayChannelOrder = f.blueMask < f.greenMask && f.greenMask < f.redMask;
    if (f.bitsPerPixel != 16 && f.bitsPerPixel != 32) {
        out.reset();
        return platform::DDERR_INVALIDPIXELFORMAT;
    }
    return result;
}

bool DDInterface::RunCapabilityTest(platform::WindowHandle) {
    // The tester stays for the life of the device; its verdict never decides the 3D
    // flag, the application's wish does.
    const DisplayRequest request = app->GetDisplayRequest();
    // Once a tester exists, a later Setup leaves here with is3D unchanged. The method also returns
    // false with tester still null when the application wants neither 3D nor the test, so callers
    // must check the result before using tester.
    if (tester || !(request.want3D || request.test3DOnly))
        return false;
    platform::GraphicsCard* card = platform::InstalledGraphicsCard();
    if (!card) {
        // ownCard is declared before tester in the class, so the tester is destroyed before the
        // card it was given.
        ownCard = platform::CreateSystemGraphicsCard(app->Window());
        card = ownCard.get();
    }
    tester = std::make_unique<D3DTester>(*card, testerHost);
    // The memory limits are filled in before Evaluate runs; without a host both are 0.
    tester->minVidMemory = testerHost ? testerHost->MinVideoMemory() : 0;
    tester->recVidMemory = testerHost ? testerHost->RecommendedVideoMemory() : 0;
    tester->Evaluate();
    // The 3D road was made for a card that rasterises in hardware; where only the
    // processor would draw it, the 2D road is exact and faster.
    if (request.want3D && (request.software3D || platform::HardwareRasteriser3D()))
        is3D = true;
    return true;
}

// Can be called again to change mode or window. A failing step returns its code at once with
// initialized still false, so Redraw refuses to present; whatever was already made stays until the
// next ReleaseAll.
int DDInterface::Setup(platform::WindowHandle hwnd, bool isWindowed) {
    AutoLock hold(*lock_);
    initialized = false;
    ReleaseAll();
    platform::WindowService& windows = app->Window();
    device = std::make_unique<platform::DisplayDevice>(windows, hwnd, windows.DesktopFormat());
    if (RunCapabilityTest(hwnd) && tester->newVerdict && testerHost)
        testerHost->OnNewCapabilityVerdict();

    // Read after the capability test, which may have raised is3D: the surface flags below and the
    // choice to run Setup3D both depend on it.
    const DisplayRequest request = app->GetDisplayRequest();
    NoteRequestedGeometry(request, hwnd, isWindowed);
    const uint32_t drawCaps = is3D ? platform::kSurfaceOffscreen | platform::kSurfaceVideoMemory |
                                         platform::kSurface3DDevice
                                   : platform::kSurfaceOffscreen | platform::kSurfaceSystemMemory;
    int result = windowed ? MakeWindowedSurfaces(drawCaps) : MakeFullScreenSurfaces(request, drawCaps);
    if (result != RESULT_OK)
        return result;
    DebugDetailPrintf("Draw buffer is       %4lu x %4lu [%2d:%2d]\n", (unsigned long)drawWidth, (unsigned long)drawHeight,
                drawAspectX, drawAspectY);
    if (is3D && (result = Setup3D()) != RESULT_OK)
        return result;
    NoteRefreshRate();
    if ((result = MakeCursorAreas()) != RESULT_OK || (result = TakePixelFormat()) != RESULT_OK)
        return result;
    RecreateScreenImage(videoMemoryDraw);
    initialized = true;
    return RESULT_OK;
}

// The draw size the application asks for and the desktop's, each with its aspect ratio.
void DDInterface::NoteRequestedGeometry(const DisplayRequest& request, platform::WindowHandle hwnd,
                                        bool isWindowed) {
    platform::WindowService& windows = app->Window();
    window = hwnd;
    windowed = isWindowed;
    drawWidth = request.width;
    drawHeight = request.height;
    Reduce(drawWidth, drawHeight, drawAspectX, drawAspectY);
    desktopWidth = windows.ScreenWidth();
    desktopHeight = windows.ScreenHeight();
    Reduce(desktopWidth, desktopHeight, desktopAspectX, desktopAspectY);
    // Starting values only: the surface step that follows replaces the mode size and destRect with
    // those of the client area or the desktop.
    modeWidth = drawWidth, modeHeight = drawHeight;
    modeAspectX = drawAspectX, modeAspectY = drawAspectY;
    destRect = IntRect(0, 0, drawWidth, drawHeight);
    requestedBitsPerPixel = request.colorDepth;
    cursorDrawn = false;
    fullScreen = false;
    DebugDetailPrintf("Application requests %4lu x %4lu [%2d:%2d]\n", (unsigned long)drawWidth, (unsigned long)drawHeight,
                drawAspectX, drawAspectY);
}

// Windowed: the window's primary and a draw surface of the logical size, copied into the
// client area.
int DDInterface::MakeWindowedSurfaces(uint32_t drawCaps) {
    // The client area may differ in size from the draw surface. destRect covers all of it, so a
    // full Redraw scales the picture to the window.
    app->Window().GetClientSize(window, modeWidth, modeHeight);
    destRect = IntRect(0, 0, modeWidth, modeHeight);
    DebugDetailPrintf("Window is            %4lu x %4lu [%2d:%2d]\n", (unsigned long)modeWidth, (unsigned long)modeHeight,
                drawAspectX, drawAspectY);
    device->SetCooperativeLevel(false);
    int32_t r = MakeSurface({platform::kSurfacePrimary | (is3D ? platform::kSurface3DDevice : 0u), 0, 0, 0}, primary);
    // An unsupported colour depth gets its own result code, so the caller can tell it from other
    // creation failures; errorText is not written on this path.
    if (r == platform::DDERR_INVALIDPIXELFORMAT)
        return RESULT_INVALID_COLORDEPTH;
    if (CheckResult(r, "CreateSurface Windowed Primary"))
        return RESULT_SURFACE_FAIL;
    if (CheckResult(MakeSurface({drawCaps, drawWidth, drawHeight, 0}, drawSurface), "CreateSurface Windowed DrawSurface"))
        return RESULT_SURFACE_FAIL;
    return RESULT_OK;
}

// Full screen at the desktop's resolution: the destination rectangle (the whole screen
// when the draw size follows the desktop's aspect, else the picture's shape with bars), a
// flipping primary with its back buffer, and the draw surface.
int DDInterface::MakeFullScreenSurfaces(const DisplayRequest& request, uint32_t drawCaps) {
    DebugDetailPrintf("Desktop is           %4lu x %4lu [%2d:%2d]\n", (unsigned long)desktopWidth,
                (unsigned long)desktopHeight, desktopAspectX, desktopAspectY);
    fullScreen = true;
    modeWidth = desktopWidth, modeHeight = desktopHeight;
    modeAspectX = desktopAspectX, modeAspectY = desktopAspectY;
    if (request.matchDesktopAspect) {
        drawAspectX = desktopAspectX, drawAspectY = desktopAspectY;
        // Keeps the requested height and derives the width from the desktop's shape: a height of
        // 768 on a 16:9 desktop gives 16 * 768 / 9 = 1365, rounded down. The test of
        // desktopAspectY prevents a division by zero when the desktop height is reported as 0.
        if (!request.wideScreenAdaptation && desktopAspectY)
            drawWidth = desktopAspectX * drawHeight / desktopAspectY;
        // A wide width the application chose itself (1280 for a 1366 x 768 desktop) is
        // only near the desktop's shape: it keeps its own, with bars, instead of being
        // stretched.
        destRect = request.wideScreenAdaptation ? Letterbox(drawWidth, drawHeight, desktopWidth, desktopHeight)
                                                : IntRect(0, 0, desktopWidth, desktopHeight);
    } else {
        destRect = Letterbox(drawWidth, drawHeight, desktopWidth, desktopHeight);
    }
    DebugDetailPrintf("Display is           %4lu x %4lu [%2d:%2d]\n", (unsigned long)desktopWidth,
                (unsigned long)desktopHeight, modeAspectX, modeAspectY);
    device->SetCooperativeLevel(true);
    // The mode keeps the desktop's size, so only the requested colour depth can differ from what
    // is already showing. The picture is scaled by the copy in Redraw, not by the monitor.
    if (CheckResult(device->SetDisplayMode(desktopWidth, desktopHeight, requestedBitsPerPixel),
                    "SetDisplayMode FullScreen"))
        return RESULT_DISPCHANGE_FAIL;
    if (CheckResult(MakeSurface({platform::kSurfacePrimary | platform::kSurfaceFlip |
                                     (is3D ? platform::kSurface3DDevice : 0u),
                                 0, 0, 1},
                                primary),
                    "CreateSurface FullScreen Primary"))
        return RESULT_SURFACE_FAIL;
    secondary = primary->BackBuffer();
    if (!secondary) {
        // Called only to fill errorText; the result is known to be a failure.
        CheckResult(platform::DDERR_GENERIC, "GetAttachedSurface");
        return RESULT_SURFACE_FAIL;
    }
    // Redraw copies only into destRect, so it would never clear the bars of this buffer.
    ZeroSurface(secondary.get());
    if (CheckResult(MakeSurface({drawCaps, drawWidth, drawHeight, 0}, drawSurface),
                    "CreateSurface FullScreen DrawSurface"))
        return RESULT_SURFACE_FAIL;
    return RESULT_OK;
}

// The monitor's rate, held to 60 to 100 Hz.
void DDInterface::NoteRefreshRate() {
    // A rate of 0 becomes 60 with a period of 16 ms, and 144 becomes 100 with 10 ms; both set
    // rateClamped. The lower bound also keeps the division from meeting a zero. The period is
    // rounded down to whole milliseconds.
    int frequency = device->MonitorFrequency();
    rateClamped = frequency < 60 || frequency > 100;
    refreshRate = unsigned(frequency < 60 ? 60 : frequency > 100 ? 100 : frequency);
    refreshPeriod = int(1000 / refreshRate);
}

// The two areas under the cursor, before and after it moves.
int DDInterface::MakeCursorAreas() {
    // Both areas lie in system memory and take their size from cursorAreaWidth and
    // cursorAreaHeight as they stand at Setup; later changes to those fields have no effect until
    // the next one.
    const platform::SurfaceDesc area{platform::kSurfaceOffscreen | platform::kSurfaceSystemMemory, cursorAreaWidth,
                                     cursorAreaHeight, 0};
    if (CheckResult(MakeSurface(area, oldCursorArea), "CreateSurface OldCursorArea") ||
        CheckResult(MakeSurface(area, newCursorArea), "CreateSurface NewCursorArea"))
        return RESULT_SURFACE_FAIL;
    oldCursorImage = std::make_unique<DDImage>(this);
    oldCursorImage->AttachSurface(oldCursorArea);
    oldCursorImage->SetForcedMode(false, false);
    newCursorImage = std::make_unique<DDImage>(this);
    newCursorImage->AttachSurface(newCursorArea);
    newCursorImage->SetForcedMode(false, false);
    return RESULT_OK;
}

// The primary's pixel format: masks, shifts, bit counts and saturation tables.
int DDInterface::TakePixelFormat() {
    // Reads the format from the primary, so the surface step must have succeeded first.
    const platform::PixelFormat& f = primary->Format();
    if (f.bitsPerPixel != 16 && f.bitsPerPixel != 32)
        return RESULT_INVALID_COLORDEPTH;
    bitsPerPixel = f.bitsPerPixel;
    redMask = f.redMask, greenMask = f.greenMask, blueMask = f.blueMask;
    redShift = LowestBit(redMask), greenShift = LowestBit(greenMask), blueShift = LowestBit(blueMask);
    // Width is the distance between the outermost set bits, which assumes each mask is one
    // unbroken run. A green mask of 0x07E0 has bits 5 to 10: shift 5, 6 bits, and a saturation
    // table of 127 entries.
    redBits = HighestBit(redMask) - redShift + 1;
    greenBits = HighestBit(greenMask) - greenShift + 1;
    blueBits = HighestBit(blueMask) - blueShift + 1;
    redSaturation = SaturationTable(redBits);
    greenSaturation = SaturationTable(greenBits);
    blueSaturation = SaturationTable(blueBits);
    return RESULT_OK;
}

// Replaces screenImage, so pointers to the old one are dead after this call. With video true the
// widgets draw straight into secondary, which in full screen is the primary's back buffer;
// otherwise they draw into drawSurface.
void DDInterface::RecreateScreenImage(bool video) {
    AutoLock hold(*lock_);
    videoMemoryDraw = video;
    // Windowed set-ups have no back buffer, so one surface is made here and kept for later calls,
    // whatever video asks for. If that fails, drawing falls back to drawSurface.
    if (!secondary) {
        if (MakeSurface({platform::kSurfaceVideoMemory, drawWidth, drawHeight, 0}, secondary) < 0)
            videoMemoryDraw = false;
    }
    // The old image goes before the new one is built; assigning alone would let both exist for a
    // moment.
    screenImage.reset();
    screenImage = std::make_unique<DDImage>(this);
    screenImage->AttachSurface(videoMemoryDraw ? secondary : drawSurface);
    screenImage->noCpuAccess = videoMemoryDraw;
    screenImage->videoMemory = videoMemoryDraw;
    screenImage->SetForcedMode(false, false);
}

int DDInterface::Setup3D() {
    // An error left from an earlier device would make the next Redraw switch the new one off.
    direct3DError.clear();
    std::string error;
    std::unique_ptr<platform::Device3D> dev =
        makeDevice3D ? makeDevice3D(drawWidth, drawHeight, &error)
                     : platform::CreateSdlDevice3D(drawWidth, drawHeight, &error, platform::Renderer3D::Preferred);
    if (!dev) {
        errorText = "3D init error: " + error;
        return RESULT_UNKNOWN;
    }
    d3d = std::make_unique<D3DInterface>(std::move(dev));
    // Only records the error. The device is not torn down from inside its own callback; Redraw
    // sees the text at the next present and switches to 2D. The callback captures this, which
    // holds because d3d is owned by this object.
    d3d->onRuntimeError = [this](const std::string& text) {
        direct3DError = text;
        if (testerHost)
            testerHost->WriteSettingString("Test3D\\RuntimeError", text);
    };
    if (!d3d->SetupDevice()) {
        errorText = "3D init error: " + gDirect3DError;
        d3d.reset();
        return RESULT_UNKNOWN;
    }
    DebugDetailPrintf("D3D draw surface is %4lu x %4lu\n", (unsigned long)drawWidth, (unsigned long)drawHeight);
    return RESULT_OK;
}

// Brings the finished 3D picture into drawSurface, from where Redraw presents it like a 2D one. If
// the surface cannot be locked, or the target cannot be read into the buffer, drawSurface keeps
// its previous contents. Each exit after a successful lock must unlock it.
void DDInterface::CopyTargetToDrawSurface() {
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (drawSurface->Lock(&bits, &pitch) != platform::DD_OK || !bits)
        return;
    const platform::PixelFormat& f = drawSurface->Format();
    // A 32-bit surface of the target's size takes the target straight into its rows.
    if (f.bitsPerPixel == 32 && pitch % 4 == 0 && drawWidth == d3d->width && drawHeight == d3d->height) {
        // The pitch is in bytes while ReadTarget counts pixels, hence the division by 4; a pitch
        // of 4096 is 1024 pixels.
        d3d->ReadTarget(reinterpret_cast<uint32_t*>(bits), pitch / 4);
        drawSurface->Unlock();
        return;
    }
    targetFrame_.resize(size_t(d3d->width) * size_t(d3d->height));
    if (!d3d->ReadTarget(targetFrame_.data(), d3d->width)) {
        drawSurface->Unlock();
        return;
    }
    // Copies only the part both sizes share, so neither buffer is overrun when they differ.
    const int w = std::min(drawWidth, d3d->width), h = std::min(drawHeight, d3d->height);
    for (int y = 0; y < h; ++y) {
        const uint32_t* from = targetFrame_.data() + size_t(y) * size_t(d3d->width);
        if (f.bitsPerPixel == 32) {
            std::copy(from, from + w, reinterpret_cast<uint32_t*>(bits + size_t(y) * size_t(pitch)));
            continue;
        }
        uint16_t* to = reinterpret_cast<uint16_t*>(bits + size_t(y) * size_t(pitch));
        const bool is565 = f.greenMask == 0x07E0;
        for (int x = 0; x < w; ++x) {
            uint32_t p = from[x];
            // Keeps the top bits of each 8-bit channel and drops the rest. The pixel 0xFF8040
            // becomes 0xF800 | 0x0400 | 0x08 = 0xFC08 with 6 green bits, and 0x7C00 | 0x0200 |
            // 0x08 = 0x7E08 with 5.
            to[x] = is565 ? uint16_t(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x1F))
                          : uint16_t(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x1F));
        }
    }
    drawSurface->Unlock();
}

// Lets go in reverse order of dependence: the 3D device's objects, the images, the surfaces they
// were attached to, and last the device that made the surfaces. It is harmless on a display that
// was never set up, as in the first Setup. The tester, is3D and the registered images survive it.
void DDInterface::ReleaseAll() {
    AutoLock hold(*lock_);
    initialized = false;
    if (d3d)
        d3d->ReleaseDeviceObjects();
    d3d.reset();
    oldCursorImage.reset();
    newCursorImage.reset();
    oldCursorArea.reset();
    newCursorArea.reset();
    screenImage.reset();
    drawSurface.reset();
    secondary.reset();
    primary.reset();
    if (device)
        device->SetCooperativeLevel(false);
    device.reset();
}

bool DDInterface::Redraw(const IntRect* rect) {
    AutoLock hold(*lock_);
    if (!initialized)
        return false;
    // From here until the flag falls, SetCursorPos only stores its position and returns, so the
    // cursor thread does not wait for a present. Every exit below must clear the flag.
    presenting = true;
    if (is3D && !direct3DError.empty()) {
        presenting = false;
        // This frame is given up, and later calls present in 2D. Nothing in Setup raises is3D
        // again, because the tester already exists.
        is3D = false;
        if (d3d)
            d3d->EndSceneIfActive();
        return false;
    }
    if (is3D && d3d) {
        // The scene has to be closed before its target is read back.
        d3d->EndSceneIfActive();
        CopyTargetToDrawSurface();
    }
    ScreenRect from, to;
    if (rect && !fullScreen) {
        // A partial present copies the rectangle to the same place at the same size, without
        // scaling. In full screen the rectangle is ignored, since the picture is moved and scaled
        // into destRect.
        from = to = ScreenRect{rect->x, rect->y, rect->x + rect->width, rect->y + rect->height};
    } else {
        from = ScreenRect{0, 0, drawWidth, drawHeight};
        to = ScreenRect{destRect.x, destRect.y, destRect.x + destRect.width, destRect.y + destRect.height};
    }
    // Client coordinates are the presenter's own: the window's origin needs no offset.
    if (drawSurface->Lock(nullptr, nullptr) == platform::DD_OK)
        drawSurface->Unlock();
    // Catches up with positions SetCursorPos stored but did not apply during a present.
    drawnCursorX = requestedCursorX.load();
    drawnCursorY = requestedCursorY.load();
    DrawCursorOverlay();
    if (hinted && device && !is3D) {
        std::vector<ScreenRect> areas;
        for (const IntRect& r : hint)
            areas.push_back(ScreenRect{r.x, r.y, r.x + r.width, r.y + r.height});
        device->HintChanged(videoMemoryDraw ? secondary.get() : drawSurface.get(), areas);
    }
    // A hint serves one present only, and a 3D present discards it unused. The early returns above
    // leave it waiting for the next call.
    hinted = false;
    bool ok;
    if (!fullScreen) {
        platform::DisplaySurface* source = videoMemoryDraw ? secondary.get() : drawSurface.get();
        ok = !CheckResult(primary->Blt(&to, source, &from, platform::kBltWait), "Redraw Windowed");
    } else if (app->GetDisplayRequest().pageFlippingAllowed && !app->InPopupMode()) {
        int32_t r = platform::DD_OK;
        if (!videoMemoryDraw)
            r = secondary->Blt(&to, drawSurface.get(), &from, platform::kBltWait);
        // Flips only when the back buffer was filled, so a failed copy never brings a stale buffer
        // to the screen. With videoMemoryDraw the widgets have already drawn into the back buffer
        // and no copy is needed.
        if (r >= 0)
            r = primary->Flip();
        ok = !CheckResult(r, "Redraw FullScreen Flip");
    } else {
        // Without flipping, or in popup mode, the picture is copied onto the visible primary.
        platform::DisplaySurface* source = videoMemoryDraw ? secondary.get() : drawSurface.get();
        ok = !CheckResult(primary->Blt(&to, source, &from, platform::kBltWait), "Redraw FullScreen Blt");
    }
    presenting = false;
    return ok;
}

void DDInterface::DrawCursorOverlay() {
    // No cursor image is ever attached: the game's cursor is a widget.
    if (!cursorImage)
        cursorDrawn = false;
}

void DDInterface::SetCursorPos(int x, int y) {
    // Stored before presenting is tested, so a position that arrives during a present is kept even
    // when the method returns early. If a present begins just after the test, the call simply
    // waits for the lock.
    requestedCursorX = x;
    requestedCursorY = y;
    if (presenting)
        return;
    AutoLock hold(*lock_);
    drawnCursorX = x;
    drawnCursorY = y;
    DrawCursorOverlay();
}

// The set holds plain pointers and owns nothing: an image must be unregistered before it is
// destroyed, or the destructor would call ForgetDisplay on a dead object. Registering the same
// image twice has no further effect.
void DDInterface::RegisterImage(DDImage* image) {
    AutoLock hold(*lock_);
    images_.insert(image);
}

void DDInterface::UnregisterImage(DDImage* image) {
    AutoLock hold(*lock_);
    images_.erase(image);
}

size_t DDInterface::SurfaceImageCount() {
    AutoLock hold(*lock_);
    return images_.size();
}

} // namespace Zestra
