/*
 * Merges messages queued by Inject with those of a wrapped real window service, so both reach the
 * caller through one CollectInput, real ones first.
 */
#include "tests/support/InjectingWindow.h"

namespace testing_support {

void InjectingWindowService::Inject(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                                    platform::WindowHandle hwnd) {
    script_.push_back(platform::WindowMessage{hwnd, message, wParam, lParam});
}

platform::WindowHandle InjectingWindowService::Create(const platform::WindowSpec& spec) {
    platform::WindowHandle made = real_.Create(spec);
    // A failed creation keeps the earlier window as the target.
    if (made)
        newest_ = made;
    return made;
}

void InjectingWindowService::CollectInput(std::deque<platform::WindowMessage>& out) {
    auto note = [this](const platform::WindowMessage& m) {
        // The range stops before the wheel message, whose lParam holds screen coordinates in
        // Win32.
        if (m.message >= platform::WM_MOUSEMOVE && m.message <= platform::WM_MBUTTONDBLCLK)
            NotePointer(platform::LowSigned(m.lParam), platform::HighSigned(m.lParam));
    };
    for (platform::WindowMessage m; real_.PeekMessage(m);) {
        note(m);
        out.push_back(m);
    }
    while (!script_.empty()) {
        platform::WindowMessage m = script_.front();
        script_.pop_front();
        // Handle 0 is resolved on delivery, not in Inject, so a message queued before Create still
        // goes to the newest window.
        if (m.hwnd == 0)
            m.hwnd = newest_;
        note(m);
        out.push_back(m);
    }
}

void InjectingWindowService::WaitForInput(uint32_t ms) {
    // Sleeping with scripted messages pending would delay them by up to ms.
    if (script_.empty())
        real_.WaitForMessage(ms);
}

} // namespace testing_support
