/*
 * Feeds the program's message loop from three sources in fixed order: posted messages, collected
 * input, then one timer. PeekMessage takes from them and WaitForMessage sleeps until one may have
 * something, with CollectInput and WaitForInput supplied or overridden by the concrete service.
 * The headless service plays a script through the same path and keeps records of windows, from
 * which it answers questions about position, size and presenters.
 */
#include "platform/WindowService.h"

#include "platform/Clock.h"

#include <map>
#include <mutex>

namespace platform {

bool WindowService::PeekMessage(WindowMessage& message) {
    if (!posted_.empty()) {
        message = posted_.front();
        posted_.pop_front();
        return true;
    }
    // New input is fetched only once the earlier batch is used up, which keeps messages in order
    // of arrival.
    if (input_.empty())
        CollectInput(input_);
    if (!input_.empty()) {
        message = input_.front();
        input_.pop_front();
        return true;
    }
    // Timer messages are made only when nothing else waits, and never pile up.
    if (timerWindow_ && timerPeriod_ && TimersRun()) {
        uint32_t now = timeGetTime();
        // Unsigned subtraction stays right when the millisecond counter wraps. The period restarts
        // from now, so with a period of 100 a poll 350 ms late yields one message and the next is
        // due 100 ms after it.
        if (now - timerLast_ >= timerPeriod_) {
            timerLast_ = now;
            message = WindowMessage{timerWindow_, WM_TIMER, timerId_, 0};
            return true;
        }
    }
    return false;
}

void WindowService::WaitForMessage(uint32_t maxMs) {
    if (!posted_.empty() || !input_.empty())
        return;
    uint32_t wait = maxMs;
    if (timerWindow_ && timerPeriod_ && TimersRun()) {
        // Shortens the sleep to the timer's remaining time: with period 100, 30 ms gone and maxMs
        // 500, it waits 70. A timer already due gives 0 and no sleep.
        uint32_t since = timeGetTime() - timerLast_;
        uint32_t left = since >= timerPeriod_ ? 0 : timerPeriod_ - since;
        wait = left < wait ? left : wait;
    }
    if (wait > 0)
        WaitForInput(wait);
}

void WindowService::WaitForInput(uint32_t ms) { Sleep(ms); }

LRESULT WindowService::DefWindowProc(const WindowMessage& message) {
    // The close request is posted rather than acted on, so it comes back through PeekMessage and
    // the program can still decide.
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4)
        PostMessage(WindowMessage{message.hwnd, WM_CLOSE, 0, 0});
    return 0;
}

void WindowService::SetTimer(WindowHandle hwnd, uint32_t id, uint32_t periodMs) {
    // There is a single timer slot, so a second call replaces the first timer even if that
    // belonged to another window.
    timerWindow_ = hwnd;
    timerId_ = id;
    timerPeriod_ = periodMs;
    timerLast_ = timeGetTime();
}

void WindowService::KillTimer(WindowHandle hwnd) {
    if (timerWindow_ == hwnd)
        timerWindow_ = 0;
}

uint32_t RegisterWindowMessage(const std::string& name) {
    static std::mutex mutex; // guards ids
    static std::map<std::string, uint32_t> ids;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = ids.find(name);
    if (it != ids.end())
        return it->second;
    // Names are never removed, so the map's size is an unused number: the first name gets 0xC000,
    // the second 0xC001.
    uint32_t id = 0xC000 + uint32_t(ids.size());
    ids[name] = id;
    return id;
}

// ---- headless ----

void HeadlessWindowService::Inject(uint32_t message, WPARAM wParam, LPARAM lParam, WindowHandle hwnd) {
    script_.push_back(WindowMessage{hwnd, message, wParam, lParam});
}

void HeadlessWindowService::CollectInput(std::deque<WindowMessage>& out) {
    while (!script_.empty()) {
        WindowMessage m = script_.front();
        script_.pop_front();
        // Handle 0 is resolved when the script is collected, not when injected, so input can be
        // scripted before its window exists.
        if (m.hwnd == 0)
            m.hwnd = Current();
        // The whole script is drained at once, so the pointer position already reflects the last
        // mouse message while earlier ones still queue. The wheel message lies outside this range
        // and does not move it.
        if (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK)
            NotePointer(LowSigned(m.lParam), HighSigned(m.lParam));
        out.push_back(m);
    }
}

void HeadlessWindowService::WaitForInput(uint32_t ms) {
    // WaitForMessage looks only at messages already collected, so waiting script entries must be
    // checked here to avoid a needless sleep.
    if (script_.empty())
        Sleep(ms);
}

WindowHandle HeadlessWindowService::Create(const WindowSpec& spec) {
    if (!available)
        return 0;
    WindowHandle h = next_++;
    created.push_back({h, spec});
    return h;
}

void HeadlessWindowService::Move(WindowHandle hwnd, int x, int y) {
    for (Created& c : created) {
        if (c.hwnd == hwnd) {
            c.spec.x = x;
            c.spec.y = y;
        }
    }
}

void HeadlessWindowService::GetNormalPosition(WindowHandle hwnd, int& x, int& y) {
    x = y = 0;
    for (const Created& c : created) {
        if (c.hwnd == hwnd) {
            x = c.spec.x;
            y = c.spec.y;
        }
    }
}

void HeadlessWindowService::GetClientSize(WindowHandle hwnd, int& width, int& height) {
    width = height = 0;
    for (const Created& c : created) {
        if (c.hwnd == hwnd) {
            width = c.spec.fullScreen ? screenWidth : c.spec.clientWidth;
            height = c.spec.fullScreen ? screenHeight : c.spec.clientHeight;
        }
    }
}

HeadlessPresenter* HeadlessWindowService::GetPresenter(WindowHandle hwnd) {
    if (hwnd == 0)
        hwnd = Current();
    auto it = presenters_.find(hwnd);
    if (it != presenters_.end())
        return it->second.get();
    bool exists = false;
    for (const Created& c : created)
        exists = exists || c.hwnd == hwnd;
    // Records in created outlive their windows, so the destroyed list must be consulted too, or a
    // dead window would get a new presenter.
    for (WindowHandle d : destroyed)
        exists = exists && d != hwnd;
    if (!exists)
        return nullptr;
    int width, height;
    GetClientSize(hwnd, width, height);
    // The size is fixed at this first request. The map owns the presenter, and the returned
    // pointer is valid until Destroy erases the entry.
    return (presenters_[hwnd] = std::make_unique<HeadlessPresenter>(width, height)).get();
}

LRESULT HeadlessWindowService::DefWindowProc(const WindowMessage& message) {
    defaultProcessed.push_back(message);
    return WindowService::DefWindowProc(message);
}

} // namespace platform
