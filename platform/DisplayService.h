#pragma once
// Display surfaces and presenting, our stand-in for DirectDraw. Surfaces are CPU
// buffers with a pixel format (32-bit, or an emulated 565 or 555 display), a colour key,
// nested locking and blits with stretch and source key. The primary surface owns no
// pixels: a blit onto it, or a flip of its chain, hands the picture to the window's
// presenter, which scales it into the destination rectangle. Mode setting changes
// nothing on the desktop (full screen is the desktop's full screen); it only chooses the
// depth that the display emulates.
#include "platform/FreshBuffers.h"
#include "platform/ScreenRect.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

class WindowService;

// Surface memory: a resize leaves new bytes as they come, for callers that write them all.
// It comes zeroed from calloc, which knows when fresh pages are zero already: a surface
// made cleared skips a pass over all its bytes.
template <class T>
struct SurfaceAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = SurfaceAllocator<U>;
    };
    SurfaceAllocator() = default;
    template <class U>
    SurfaceAllocator(const SurfaceAllocator<U>&) noexcept {}
    T* allocate(size_t count) {
        T* memory = static_cast<T*>(std::calloc(count ? count : 1, sizeof(T)));
        if (!memory)
            throw std::bad_alloc();
        PrepareFreshBuffer(memory, count * sizeof(T));
        return memory;
    }
    void deallocate(T* memory, size_t) noexcept { std::free(memory); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Result codes in DirectDraw's numbering, so that error texts name them.
enum : int32_t {
    DD_OK = 0,
    DDERR_INVALIDPARAMS = int32_t(0x80070057u),
    DDERR_OUTOFMEMORY = int32_t(0x8007000Eu),
    DDERR_INVALIDPIXELFORMAT = int32_t(0x88760091u),
    DDERR_OUTOFVIDEOMEMORY = int32_t(0x8876017Cu),
    DDERR_SURFACELOST = int32_t(0x887601C2u),
    DDERR_NOTLOCKED = int32_t(0x887602E6u),
    DDERR_GENERIC = int32_t(0x80004005u),
};

// Surface capabilities.
enum : uint32_t {
    kSurfacePrimary = 1,
    kSurfaceOffscreen = 2,
    kSurfaceSystemMemory = 4,
    kSurfaceVideoMemory = 8,
    kSurface3DDevice = 16,
    kSurfaceFlip = 32,
    kSurfaceBackBuffer = 64,
};

// Blit flags.
enum : uint32_t { kBltWait = 1, kBltKeySource = 2 };

struct PixelFormat {
    int bitsPerPixel = 32;
    uint32_t redMask = 0xFF0000, greenMask = 0xFF00, blueMask = 0xFF;
    static PixelFormat Rgb32() { return PixelFormat{}; }
    static PixelFormat Rgb565() { return PixelFormat{16, 0xF800, 0x07E0, 0x001F}; }
    static PixelFormat Rgb555() { return PixelFormat{16, 0x7C00, 0x03E0, 0x001F}; }
    bool operator==(const PixelFormat& o) const {
        return bitsPerPixel == o.bitsPerPixel && redMask == o.redMask && greenMask == o.greenMask &&
               blueMask == o.blueMask;
    }
};

// 0xFFRRGGBB of a pixel of the format; narrow channels repeat their top bits, as a
// display shows them.
uint32_t PixelToRgb(uint32_t pixel, const PixelFormat& format);

// Shows pictures in one window.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the source area of the picture (rows pitch bytes apart) scaled into dest, in
    // window client coordinates; the rest of the window is black. False when the window
    // cannot show it.
    virtual bool Present(const uint8_t* pixels, int pitch, int width, int height, const PixelFormat& format,
                         const ScreenRect& source, const ScreenRect& dest) = 0;
    // The window lost what it showed (exposed, resized): the next present shows all of it.
    virtual void Invalidate() {}
    // The next present's picture differs from the one presented last only inside these
    // areas of it (picture coordinates): only there is it looked at.
    virtual void HintChanged(const std::vector<ScreenRect>& /*areas*/) {}
};

// Shows the source area of a picture (rows pitch bytes apart) scaled into dest by the
// nearest pixel, in a 0xFFRRGGBB picture of width x height whose rows lie outPitch pixels
// apart; the rest of it turns black (left alone when dest covers it all). With only, just
// the pixels of that area of the output are written, each as the whole picture shows it.
void ShowPicture(const uint8_t* pixels, int pitch, const PixelFormat& format, const ScreenRect& source,
                 const ScreenRect& dest, uint32_t* out, int outPitch, int width, int height,
                 const ScreenRect* only = nullptr);

// Remembers the picture a window was last shown, so that a present of a picture that
// changed in a small part (a pointer, a glow) writes only that part to the window.
class ShownPicture {
public:
    enum class Show { Nothing, Part, All };
    // Compares the picture's source area with the one remembered and remembers the new one.
    // All when nothing comparable is remembered (the first present, another size, format,
    // areas or window size, or after Forget); Part with areas set to the window
    // areas (inside dest and the window) whose pixels may differ, rounded outwards. While whole
    // pictures keep changing (a video, a fade, a scroll) comparing and remembering them
    // costs more than it saves: after two such presents the next ones are All unexamined,
    // and every kWholeRun-th is remembered again to see whether the changes have calmed.
    Show Compare(const uint8_t* pixels, int pitch, int width, int height, const PixelFormat& format,
                 const ScreenRect& source, const ScreenRect& dest, int windowWidth, int windowHeight,
                 std::vector<ScreenRect>& areas);
    void Forget() {
        kept_.clear();
        unexamined_ = 0;
        hinted_ = false;
    }
    // The next Compare looks only inside these areas of the picture (apart from each other):
    // nothing changed elsewhere. What it finds changed in each is an area of its own.
    void Hint(const std::vector<ScreenRect>& areas) {
        hint_ = areas;
        hinted_ = true;
    }

    static constexpr int kWholeRun = 32;

private:
    std::vector<uint8_t> kept_; // the source area's rows, packed
    int wholeChanges_ = 0;      // presents in a row that changed most of the picture
    int unexamined_ = 0;        // presents still to show whole without comparing
    int width_ = 0, height_ = 0, windowWidth_ = 0, windowHeight_ = 0;
    PixelFormat format_;
    ScreenRect source_, dest_;
    std::vector<ScreenRect> hint_;
    bool hinted_ = false;
};

// Keeps the last presented picture as the window would show it (nearest-pixel scaling).
class HeadlessPresenter : public Presenter {
public:
    HeadlessPresenter(int clientWidth, int clientHeight) : width(clientWidth), height(clientHeight) {}
    bool Present(const uint8_t* pixels, int pitch, int w, int h, const PixelFormat& format, const ScreenRect& source,
                 const ScreenRect& dest) override;
    void Invalidate() override { shown_.Forget(); }
    void HintChanged(const std::vector<ScreenRect>& areas) override { shown_.Hint(areas); }

    int width, height;
    bool fail = false; // tests: the next presents fail
    // Tests: presents are counted but leave the kept picture as it was (a driver that
    // shows the test only the frames it asks for).
    bool keepPictures = true;
    int presents = 0;
    std::vector<uint32_t> frame; // width x height pixels 0xFFRRGGBB

private:
    ShownPicture shown_;
};

class DisplayDevice;

class DisplaySurface : public std::enable_shared_from_this<DisplaySurface> {
public:
    DisplaySurface(const DisplaySurface&) = delete;
    DisplaySurface& operator=(const DisplaySurface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    uint32_t Caps() const { return caps_; }
    const PixelFormat& Format() const { return format_; }
    bool InVideoMemory() const { return (caps_ & kSurfaceVideoMemory) != 0; }

    // Nested: only the first Lock and the last Unlock count. The primary surface has no
    // pixels to lock.
    int32_t Lock(uint8_t** bits, int* pitch);
    int32_t Unlock();
    int LockCount() const { return lockCount_; }

    // Source colour key, the range low to high of surface values.
    void SetColorKey(uint32_t low, uint32_t high);
    bool HasColorKey() const { return hasKey_; }
    uint32_t ColorKey() const { return keyLow_; }

    // Copies the source area (null: the whole source) into the destination area (null:
    // the whole surface), stretching by nearest pixel when the sizes differ; with
    // kBltKeySource, source pixels inside the key range are skipped. Areas must lie
    // inside their surfaces. Onto the primary surface it presents.
    int32_t Blt(const ScreenRect* dest, DisplaySurface* source, const ScreenRect* sourceRect, uint32_t flags);
    // The primary surface of a flip chain shows its back buffer.
    int32_t Flip();
    std::shared_ptr<DisplaySurface> BackBuffer() const { return back_; }

    // A lost surface refuses locks, blits and flips until it is made again.
    void SetLost(bool lost) { lost_ = lost; }

private:
    friend class DisplayDevice;
    DisplaySurface() = default;
    // The pending stretched copy from a surface blitted onto a back buffer: it is made
    // only when the back buffer's pixels are needed, so a flip scales it once, in the
    // presenter.
    void Settle();

    int width_ = 0, height_ = 0, pitch_ = 0;
    uint32_t caps_ = 0;
    PixelFormat format_;
    std::vector<uint8_t, SurfaceAllocator<uint8_t>> pixels_;
    int lockCount_ = 0;
    bool lost_ = false;
    bool hasKey_ = false;
    uint32_t keyLow_ = 0, keyHigh_ = 0;
    DisplayDevice* device_ = nullptr;
    std::shared_ptr<DisplaySurface> back_;
    std::shared_ptr<DisplaySurface> pendingSource_;
    ScreenRect pendingFrom_, pendingTo_;
};

struct SurfaceDesc {
    uint32_t caps = 0;
    int width = 0, height = 0; // off-screen surfaces
    int backBuffers = 0;       // a primary flip chain
    // The caller writes every pixel of an off-screen surface before anything reads it, so
    // its pixels are not cleared first (new surfaces are otherwise all zero).
    bool filledByCaller = false;
};

// The display object of one window.
class DisplayDevice {
public:
    // The window's service and handle; the desktop's format before any mode is set.
    DisplayDevice(WindowService& windows, WindowHandle window, const PixelFormat& desktopFormat);
    ~DisplayDevice();
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    void SetCooperativeLevel(bool exclusive) { exclusive_ = exclusive; }
    // Only 16 (emulated 565) and 32 bits; the desktop keeps its resolution.
    int32_t SetDisplayMode(int width, int height, int bitsPerPixel);
    int32_t CreateSurface(const SurfaceDesc& desc, std::shared_ptr<DisplaySurface>& out);
    // Hertz, or 0 when unknown.
    int MonitorFrequency() const;
    const PixelFormat& Format() const { return format_; }
    // Tests: video-memory surfaces cannot be made.
    bool videoMemoryFull = false;

private:
    friend class DisplaySurface;
    int32_t Present(DisplaySurface& source, const ScreenRect& from, const ScreenRect& to);

public:
    // The next present of that surface shows a picture changed only inside the area since
    // the present before (see Presenter::HintChanged); any present forgets it.
    void HintChanged(const DisplaySurface* source, const std::vector<ScreenRect>& areas) {
        hintSource_ = source;
        hint_ = areas;
    }

private:
    const DisplaySurface* hintSource_ = nullptr;
    std::vector<ScreenRect> hint_;

    WindowService& windows_;
    WindowHandle window_;
    PixelFormat format_;
    bool exclusive_ = false;
};

} // namespace platform
