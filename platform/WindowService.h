#pragma once
// The main window and its input. The real service runs on SDL and turns every SDL event,
// once, into a Win32-style message record; the headless twin takes scripted messages and
// records what the program asked of it. Both generate the window timer's WM_TIMER
// messages when nothing else is waiting, as Windows does.
#include "platform/DisplayService.h"
#include "platform/ScreenRect.h"
#include "platform/WindowMessages.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {


// A cursor picture of the program's own: ARGB pixels row by row, and the point of it that
// is the pointer's position.
struct CursorPicture {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;
};

struct WindowSpec {
    std::string titleUtf8;
    bool fullScreen = false;
    int x = 0, y = 0;                      // outer position of a framed window
    int clientWidth = 0, clientHeight = 0; // ignored in full screen (the desktop's size)
};

class WindowService {
public:
    virtual ~WindowService() = default;

    // False when no window can be made at all (no video system).
    virtual bool Available() const = 0;

    // The desktop: its size, the part not covered by panels, and the frame a captioned
    // window adds around its client area (left, top, right, bottom thicknesses).
    virtual ScreenRect WorkArea() = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual ScreenRect FrameThickness() = 0;
    virtual int RefreshRate() = 0;

    // 0 when the window could not be made.
    virtual WindowHandle Create(const WindowSpec& spec) = 0;
    virtual void Destroy(WindowHandle hwnd) = 0;
    virtual void Move(WindowHandle hwnd, int x, int y) = 0;
    virtual void Show(WindowHandle hwnd, int showCommand) = 0;
    virtual void SetForeground(WindowHandle hwnd) = 0;
    virtual bool IsMinimized(WindowHandle hwnd) = 0;
    // Outer position of the window in its normal (not minimised) state.
    virtual void GetNormalPosition(WindowHandle hwnd, int& x, int& y) = 0;
    virtual void GetClientSize(WindowHandle hwnd, int& width, int& height) = 0;
    // The window has the input focus.
    virtual bool IsActive(WindowHandle hwnd) = 0;
    // The pointer is over the client area of the window and nothing covers it there.
    virtual bool IsPointerInside(WindowHandle hwnd) = 0;
    virtual void SetCapture(WindowHandle hwnd) = 0;
    virtual void ReleaseCapture() = 0;
    // The program's own cursor of that id, which SetSystemCursor prefers to the system's.
    virtual void AddCursorResource(int id, const CursorPicture& picture) = 0;
    // The program's cursor of that id, else the system cursor (IDC_...), else none (0 or
    // an id neither knows).
    virtual void SetSystemCursor(int id) = 0;
    // The window's icon: width x height pixels 0xAARRGGBB, row by row.
    virtual void SetIcon(WindowHandle hwnd, int width, int height, const uint32_t* argb) = 0;
    // The window's presenter, owned by the service and gone with the window; null when
    // there is no such window.
    virtual Presenter* GetPresenter(WindowHandle hwnd) = 0;
    // The desktop's pixel format.
    virtual PixelFormat DesktopFormat() { return PixelFormat::Rgb32(); }

    // Clipboard text in Windows-1252.
    virtual void PutClipboardText(const std::string& text) = 0;
    virtual std::string TakeClipboardText() = 0;

    // Takes the next message (PM_REMOVE). Messages posted by the program come first,
    // then the input that arrived, then a due timer message.
    bool PeekMessage(WindowMessage& message);
    void PostMessage(const WindowMessage& message) { posted_.push_back(message); }
    // Waits until a message is there to take (posted, arrived input, or the timer due) or
    // at most maxMs have passed; the loop's sleep while nothing is due.
    void WaitForMessage(uint32_t maxMs);
    // What Windows does with a message nobody handled: Alt+F4 asks the window to close.
    virtual LRESULT DefWindowProc(const WindowMessage& message);
    // One timer per window: WM_TIMER with the id as wParam every period milliseconds.
    void SetTimer(WindowHandle hwnd, uint32_t id, uint32_t periodMs);
    void KillTimer(WindowHandle hwnd);

    // Last known pointer position in client coordinates (safe to read from any thread).
    int PointerX() const { return pointerX_.load(); }
    int PointerY() const { return pointerY_.load(); }

protected:
    // Appends the input that arrived since the last call.
    virtual void CollectInput(std::deque<WindowMessage>& out) = 0;
    // Sleeps until input arrives or ms have passed.
    virtual void WaitForInput(uint32_t ms);
    virtual bool TimersRun() const { return true; }
    void NotePointer(int x, int y) {
        pointerX_ = x;
        pointerY_ = y;
    }

private:
    std::deque<WindowMessage> posted_;
    std::deque<WindowMessage> input_;
    WindowHandle timerWindow_ = 0;
    uint32_t timerId_ = 0, timerPeriod_ = 0, timerLast_ = 0;
    std::atomic<int> pointerX_{0}, pointerY_{0};
};

// The SDL window service; SDL's video system is started by it and stopped with it.
std::unique_ptr<WindowService> CreateSdlWindowService();

// Ids for named messages, stable for the life of the process (0xC000 and up).
uint32_t RegisterWindowMessage(const std::string& name);

class HeadlessWindowService : public WindowService {
public:
    // Settings the program reads.
    bool available = true;
    ScreenRect workArea{0, 0, 1920, 1050};
    int screenWidth = 1920, screenHeight = 1080;
    ScreenRect frame{3, 26, 3, 3};
    int refreshRate = 60;
    bool active = true;
    bool pointerInside = true;
    bool timerEnabled = true;

    // Scripted input, delivered in order; a handle of 0 means the newest window.
    void Inject(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0, WindowHandle hwnd = 0);

    // What the program did.
    struct Created {
        WindowHandle hwnd;
        WindowSpec spec;
    };
    std::vector<Created> created;
    std::vector<WindowHandle> destroyed;
    std::vector<std::pair<WindowHandle, int>> shows;
    std::vector<WindowMessage> defaultProcessed;
    int captures = 0, releases = 0;
    int cursor = 0;
    std::map<int, CursorPicture> cursorResources;
    std::string clipboard;
    WindowHandle Current() const { return created.empty() ? 0 : created.back().hwnd; }

    bool Available() const override { return available; }
    ScreenRect WorkArea() override { return workArea; }
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }
    ScreenRect FrameThickness() override { return frame; }
    int RefreshRate() override { return refreshRate; }
    WindowHandle Create(const WindowSpec& spec) override;
    void Destroy(WindowHandle hwnd) override {
        destroyed.push_back(hwnd);
        presenters_.erase(hwnd);
    }
    void Move(WindowHandle hwnd, int x, int y) override;
    void Show(WindowHandle hwnd, int showCommand) override { shows.push_back({hwnd, showCommand}); }
    void SetForeground(WindowHandle) override {}
    bool IsMinimized(WindowHandle) override { return minimized; }
    void GetNormalPosition(WindowHandle hwnd, int& x, int& y) override;
    void GetClientSize(WindowHandle hwnd, int& width, int& height) override;
    bool IsActive(WindowHandle) override { return active; }
    bool IsPointerInside(WindowHandle) override { return pointerInside; }
    void SetCapture(WindowHandle) override { ++captures; }
    void ReleaseCapture() override { ++releases; }
    void AddCursorResource(int id, const CursorPicture& picture) override { cursorResources[id] = picture; }
    void SetSystemCursor(int id) override { cursor = id; }
    void SetIcon(WindowHandle hwnd, int width, int height, const uint32_t* argb) override {
        icons.push_back({hwnd, width, height, std::vector<uint32_t>(argb, argb + size_t(width) * size_t(height))});
    }
    struct Icon {
        WindowHandle hwnd;
        int width, height;
        std::vector<uint32_t> pixels;
    };
    std::vector<Icon> icons;
    // Made with the window's client size when first asked for.
    HeadlessPresenter* GetPresenter(WindowHandle hwnd) override;
    PixelFormat DesktopFormat() override { return desktopFormat; }
    PixelFormat desktopFormat = PixelFormat::Rgb32();
    void PutClipboardText(const std::string& text) override { clipboard = text; }
    std::string TakeClipboardText() override { return clipboard; }
    LRESULT DefWindowProc(const WindowMessage& message) override;

    bool minimized = false;

protected:
    void CollectInput(std::deque<WindowMessage>& out) override;
    // Returns at once when scripted input waits; otherwise sleeps on the current clock.
    void WaitForInput(uint32_t ms) override;
    bool TimersRun() const override { return timerEnabled; }

private:
    std::deque<WindowMessage> script_;
    WindowHandle next_ = 1;
    std::map<WindowHandle, std::unique_ptr<HeadlessPresenter>> presenters_;
};

} // namespace platform
