#pragma once
// A real window service (SDL under an X server) with input a test adds to: the messages
// the real one delivers and those injected come in order, so the game driver plays a game
// in a real window with presses and keys as it plays a headless one.
#include "platform/WindowService.h"

#include <deque>

namespace testing_support {

class InjectingWindowService : public platform::WindowService {
public:
    explicit InjectingWindowService(platform::WindowService& real) : real_(real) {}

    // Delivered after what the real window has delivered so far; a handle of 0 means the
    // newest window.
    void Inject(uint32_t message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0,
                platform::WindowHandle hwnd = 0);

    bool Available() const override { return real_.Available(); }
    platform::ScreenRect WorkArea() override { return real_.WorkArea(); }
    int ScreenWidth() override { return real_.ScreenWidth(); }
    int ScreenHeight() override { return real_.ScreenHeight(); }
    platform::ScreenRect FrameThickness() override { return real_.FrameThickness(); }
    int RefreshRate() override { return real_.RefreshRate(); }
    platform::WindowHandle Create(const platform::WindowSpec& spec) override;
    void Destroy(platform::WindowHandle hwnd) override { real_.Destroy(hwnd); }
    void Move(platform::WindowHandle hwnd, int x, int y) override { real_.Move(hwnd, x, y); }
    void Show(platform::WindowHandle hwnd, int showCommand) override { real_.Show(hwnd, showCommand); }
    void SetForeground(platform::WindowHandle hwnd) override { real_.SetForeground(hwnd); }
    bool IsMinimized(platform::WindowHandle hwnd) override { return real_.IsMinimized(hwnd); }
    void GetNormalPosition(platform::WindowHandle hwnd, int& x, int& y) override { real_.GetNormalPosition(hwnd, x, y); }
    void GetClientSize(platform::WindowHandle hwnd, int& width, int& height) override {
        real_.GetClientSize(hwnd, width, height);
    }
    bool IsActive(platform::WindowHandle hwnd) override { return real_.IsActive(hwnd); }
    bool IsPointerInside(platform::WindowHandle hwnd) override { return real_.IsPointerInside(hwnd); }
    void SetCapture(platform::WindowHandle hwnd) override { real_.SetCapture(hwnd); }
    void ReleaseCapture() override { real_.ReleaseCapture(); }
    void AddCursorResource(int id, const platform::CursorPicture& picture) override {
        real_.AddCursorResource(id, picture);
    }
    void SetSystemCursor(int id) override { real_.SetSystemCursor(id); }
    void SetIcon(platform::WindowHandle hwnd, int width, int height, const uint32_t* argb) override {
        real_.SetIcon(hwnd, width, height, argb);
    }
    platform::Presenter* GetPresenter(platform::WindowHandle hwnd) override { return real_.GetPresenter(hwnd); }
    platform::PixelFormat DesktopFormat() override { return real_.DesktopFormat(); }
    void PutClipboardText(const std::string& text) override { real_.PutClipboardText(text); }
    std::string TakeClipboardText() override { return real_.TakeClipboardText(); }
    platform::LRESULT DefWindowProc(const platform::WindowMessage& message) override {
        return real_.DefWindowProc(message);
    }

protected:
    void CollectInput(std::deque<platform::WindowMessage>& out) override;
    void WaitForInput(uint32_t ms) override;

private:
    platform::WindowService& real_;
    std::deque<platform::WindowMessage> script_;
    platform::WindowHandle newest_ = 0;
};

} // namespace testing_support
