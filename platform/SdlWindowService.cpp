#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/QuitSignals.h"
#include "platform/SdlInputTranslator.h"
#include "platform/SdlPresenter.h"
#include "platform/TextEncoding.h"
#include "platform/WindowService.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <map>

namespace platform {

namespace {

class SdlWindowService : public WindowService {
public:
    SdlWindowService() {
        // A closed window reports WM_CLOSE by itself. SIGINT and SIGTERM arrive as SDL_QUIT, or,
        // when the program caught them before SDL could, through TakeQuitSignal.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A software renderer writes straight into the window, without a 3D context behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The press that gives the window its focus is a press like any other, as where a
        // click activates a window (SDL would drop it).
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // SDL falls back to drawing nowhere when no display answers; say so unless asked for.
        const char* driver = ok_ ? SDL_GetCurrentVideoDriver() : nullptr;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
            OutputWarning(std::string("No display found: the window is drawn off screen (SDL's ") + driver +
                              " driver)\n");
    }

    ~SdlWindowService() override {
        presenters_.clear();
        for (auto& w : windows_)
            SDL_DestroyWindow(w.second);
        for (auto& c : cursors_)
            if (c.second)
                SDL_FreeCursor(c.second);
        if (ok_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Available() const override { return ok_; }

    ScreenRect WorkArea() override {
        SDL_Rect r;
        if (ok_ && SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0)
            return ScreenRect{r.x, r.y, r.x + r.w, r.y + r.h};
        return ScreenRect{0, 0, ScreenWidth(), ScreenHeight()};
    }

    int ScreenWidth() override {
        SDL_DisplayMode m;
        return ok_ && SDL_GetDesktopDisplayMode(0, &m) == 0 && m.w > 0 ? m.w : 1024;
    }

    int ScreenHeight() override {
        SDL_DisplayMode m;
        return ok_ && SDL_GetDesktopDisplayMode(0, &m) == 0 && m.h > 0 ? m.h : 768;
    }

    ScreenRect FrameThickness() override {
        // The window manager's frame is known once a window exists; before that, a usual one.
        for (auto& w : windows_) {
            int top, left, bottom, right;
            if (!(SDL_GetWindowFlags(w.second) & SDL_WINDOW_FULLSCREEN) &&
                SDL_GetWindowBordersSize(w.second, &top, &left, &bottom, &right) == 0 && top > 0)
                frame_ = ScreenRect{left, top, right, bottom};
        }
        return frame_;
    }

    int RefreshRate() override {
        SDL_DisplayMode m;
        return ok_ && SDL_GetDesktopDisplayMode(0, &m) == 0 && m.refresh_rate > 0 ? m.refresh_rate : 60;
    }

    WindowHandle Create(const WindowSpec& spec) override {
        if (!ok_)
            return 0;
        Uint32 flags = spec.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_HIDDEN;
        int x = spec.fullScreen ? 0 : spec.x + frame_.left, y = spec.fullScreen ? 0 : spec.y + frame_.top;
        int w = spec.fullScreen ? ScreenWidth() : spec.clientWidth;
        int h = spec.fullScreen ? ScreenHeight() : spec.clientHeight;
        SDL_Window* window = SDL_CreateWindow(spec.titleUtf8.c_str(), x, y, w > 0 ? w : 1, h > 0 ? h : 1, flags);
        if (!window)
            return 0;
        WindowHandle handle = next_++;
        windows_[handle] = window;
        newest_ = handle;
        return handle;
    }

    void Destroy(WindowHandle hwnd) override {
        auto it = windows_.find(hwnd);
        if (it == windows_.end())
            return;
        presenters_.erase(hwnd); // the renderer goes before its window
        SDL_DestroyWindow(it->second);
        windows_.erase(it);
        KillTimer(hwnd);
    }

    void SetIcon(WindowHandle hwnd, int width, int height, const uint32_t* argb) override {
        SDL_Window* w = Find(hwnd);
        if (!w || width <= 0 || height <= 0 || !argb)
            return;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                               width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!icon)
            return;
        SDL_SetWindowIcon(w, icon); // SDL keeps its own copy
        SDL_FreeSurface(icon);
    }

    void Move(WindowHandle hwnd, int x, int y) override {
        if (SDL_Window* w = Find(hwnd))
            SDL_SetWindowPosition(w, x + frame_.left, y + frame_.top);
    }

    void Show(WindowHandle hwnd, int command) override {
        SDL_Window* w = Find(hwnd);
        if (!w)
            return;
        switch (command) {
        case SW_HIDE: SDL_HideWindow(w); break;
        case SW_SHOWMINIMIZED: SDL_MinimizeWindow(w); break;
        case SW_RESTORE: SDL_RestoreWindow(w); break;
        case SW_SHOWNORMAL: SDL_ShowWindow(w); SDL_RaiseWindow(w); break;
        default: SDL_ShowWindow(w); break;
        }
    }

    void SetForeground(WindowHandle hwnd) override {
        if (SDL_Window* w = Find(hwnd))
            SDL_RaiseWindow(w);
    }

    bool IsMinimized(WindowHandle hwnd) override {
        SDL_Window* w = Find(hwnd);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED);
    }

    void GetNormalPosition(WindowHandle hwnd, int& x, int& y) override {
        x = y = 0;
        if (SDL_Window* w = Find(hwnd)) {
            SDL_GetWindowPosition(w, &x, &y);
            ScreenRect f = FrameThickness();
            x -= f.left;
            y -= f.top;
        }
    }

    void GetClientSize(WindowHandle hwnd, int& width, int& height) override {
        width = height = 0;
        if (SDL_Window* w = Find(hwnd))
            SDL_GetWindowSize(w, &width, &height);
    }

    bool IsActive(WindowHandle hwnd) override {
        SDL_Window* w = Find(hwnd);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS);
    }

    bool IsPointerInside(WindowHandle hwnd) override {
        SDL_Window* w = Find(hwnd);
        if (!w || SDL_GetMouseFocus() != w)
            return false;
        int x, y, width, height;
        SDL_GetMouseState(&x, &y);
        SDL_GetWindowSize(w, &width, &height);
        return x >= 0 && y >= 0 && x < width && y < height;
    }

    void SetCapture(WindowHandle) override { SDL_CaptureMouse(SDL_TRUE); }
    void ReleaseCapture() override { SDL_CaptureMouse(SDL_FALSE); }

    void AddCursorResource(int id, const CursorPicture& picture) override {
        resources_[id] = picture;
        // A cursor made from an earlier picture of the id goes; the next use makes it anew.
        auto made = cursors_.find(id);
        if (made != cursors_.end()) {
            if (made->second)
                SDL_FreeCursor(made->second);
            cursors_.erase(made);
        }
        if (currentId_ == id)
            currentId_ = -1;
    }

    void SetSystemCursor(int id) override {
        // The game asks every frame: only a change reaches SDL.
        if (!ok_ || id == currentId_)
            return;
        currentId_ = id;
        if (SDL_Cursor* cursor = CursorOf(id)) {
            SDL_SetCursor(cursor);
            SDL_ShowCursor(SDL_ENABLE);
        } else {
            SDL_ShowCursor(SDL_DISABLE);
        }
    }

    Presenter* GetPresenter(WindowHandle hwnd) override {
        SDL_Window* w = Find(hwnd);
        if (!w)
            return nullptr;
        std::unique_ptr<Presenter>& p = presenters_[hwnd];
        if (!p)
            p = CreateSdlPresenter(w);
        return p.get();
    }

    void PutClipboardText(const std::string& text) override {
        if (ok_)
            SDL_SetClipboardText(Cp1252ToUtf8(text).c_str());
    }

    std::string TakeClipboardText() override {
        if (!ok_)
            return std::string();
        char* text = SDL_GetClipboardText();
        std::string result = text ? Utf8ToCp1252(text) : std::string();
        SDL_free(text);
        return result;
    }

protected:
    void CollectInput(std::deque<WindowMessage>& out) override {
        if (!ok_)
            return;
        SDL_Event e;
        std::vector<WindowMessage> messages;
        while (SDL_PollEvent(&e)) {
            messages.clear();
            // A window that is gone hears nothing more, as a destroyed window does: the focus
            // it lost on its way out, taken from the queue once its successor is up, is no
            // news of the window that replaced it. (Its keys and buttons let go still count.)
            WindowHandle ours{};
            if (e.type == SDL_WINDOWEVENT && !HandleById(e.window.windowID, ours))
                continue;
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
                // The window shows garbage or nothing until it is shown the whole picture.
                auto presenter = presenters_.find(HandleOf(e));
                if (presenter != presenters_.end() && presenter->second)
                    presenter->second->Invalidate();
            }
            translator_.Translate(e, HandleOf(e), messages);
            for (const WindowMessage& m : messages) {
                if (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK)
                    NotePointer(LowSigned(m.lParam), HighSigned(m.lParam));
                out.push_back(m);
            }
        }
        // A quit signal waits for a window to close, however early it came.
        if (newest_ && TakeQuitSignal())
            out.push_back(WindowMessage{newest_, WM_CLOSE, 0, 0});
    }

    void WaitForInput(uint32_t ms) override {
        if (ok_)
            SDL_WaitEventTimeout(nullptr, int(ms));
        else
            Sleep(ms);
    }

private:
    SDL_Window* Find(WindowHandle hwnd) {
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? nullptr : it->second;
    }

    // Our handle of SDL's window id; false when no window of ours has it (any more).
    bool HandleById(Uint32 id, WindowHandle& handle) {
        for (auto& w : windows_)
            if (SDL_GetWindowID(w.second) == id) {
                handle = w.first;
                return true;
            }
        return false;
    }

    // The window an event belongs to; events of no particular window go to the newest.
    WindowHandle HandleOf(const SDL_Event& e) {
        Uint32 id = 0;
        switch (e.type) {
        case SDL_WINDOWEVENT: id = e.window.windowID; break;
        case SDL_KEYDOWN: case SDL_KEYUP: id = e.key.windowID; break;
        case SDL_TEXTINPUT: id = e.text.windowID; break;
        case SDL_MOUSEMOTION: id = e.motion.windowID; break;
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: id = e.button.windowID; break;
        case SDL_MOUSEWHEEL: id = e.wheel.windowID; break;
        default: break;
        }
        WindowHandle handle{};
        return id && HandleById(id, handle) ? handle : newest_;
    }

    // The program's cursor of the id, else the system's; null for neither (kept, so a
    // failure is not retried every frame).
    SDL_Cursor* CursorOf(int id) {
        auto made = cursors_.find(id);
        if (made != cursors_.end())
            return made->second;
        SDL_Cursor* cursor = nullptr;
        SDL_SystemCursor kind;
        auto resource = resources_.find(id);
        if (resource != resources_.end())
            cursor = MakeColorCursor(resource->second);
        else if (SystemKind(id, kind))
            cursor = SDL_CreateSystemCursor(kind);
        cursors_[id] = cursor;
        return cursor;
    }

    static SDL_Cursor* MakeColorCursor(const CursorPicture& picture) {
        const int w = picture.width, h = picture.height;
        if (w <= 0 || h <= 0 || w > 256 || h > 256 || picture.argb.size() != size_t(w) * size_t(h))
            return nullptr;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.argb.data()), w, h, 32,
                                                                  w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface)
            return nullptr;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, std::clamp(picture.hotX, 0, w - 1),
                                                   std::clamp(picture.hotY, 0, h - 1));
        SDL_FreeSurface(surface);
        return cursor;
    }

    static bool SystemKind(int id, SDL_SystemCursor& kind) {
        switch (id) {
        case IDC_ARROW: kind = SDL_SYSTEM_CURSOR_ARROW; return true;
        case IDC_IBEAM: kind = SDL_SYSTEM_CURSOR_IBEAM; return true;
        case IDC_WAIT: kind = SDL_SYSTEM_CURSOR_WAIT; return true;
        case IDC_CROSS: kind = SDL_SYSTEM_CURSOR_CROSSHAIR; return true;
        case IDC_SIZEALL: kind = SDL_SYSTEM_CURSOR_SIZEALL; return true;
        case IDC_NO: kind = SDL_SYSTEM_CURSOR_NO; return true;
        case IDC_HAND: kind = SDL_SYSTEM_CURSOR_HAND; return true;
        case IDC_APPSTARTING: kind = SDL_SYSTEM_CURSOR_WAITARROW; return true;
        default: return false;
        }
    }

    bool ok_ = false;
    std::map<WindowHandle, SDL_Window*> windows_;
    std::map<int, CursorPicture> resources_;
    std::map<int, SDL_Cursor*> cursors_; // by the program's id
    int currentId_ = -1;
    std::map<WindowHandle, std::unique_ptr<Presenter>> presenters_;
    WindowHandle next_ = 1, newest_ = 0;
    ScreenRect frame_{2, 28, 2, 2};
    SdlInputTranslator translator_;
};

} // namespace

std::unique_ptr<WindowService> CreateSdlWindowService() { return std::make_unique<SdlWindowService>(); }

} // namespace platform
