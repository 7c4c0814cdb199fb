#include "platform/Clock.h"
#include "platform/WindowService.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(WindowService, TimerMessagesComeWhenIdleAndNeverPileUp) {
    ManualClock clock;
    ScopedClock scope(&clock);
    HeadlessWindowService window;
    WindowHandle h = window.Create(WindowSpec{});
    window.SetTimer(h, 100, 10);
    WindowMessage m;
    EXPECT_FALSE(window.PeekMessage(m));
    clock.Advance(35);
    window.Inject(WM_MOUSEMOVE, 0, MakeLParam(3, 4));
    ASSERT_TRUE(window.PeekMessage(m));
    EXPECT_EQ(m.message, uint32_t(WM_MOUSEMOVE)); // input first
    EXPECT_EQ(m.hwnd, h);
    ASSERT_TRUE(window.PeekMessage(m));
    EXPECT_EQ(m.message, uint32_t(WM_TIMER)); // one timer message for 35 ms
    EXPECT_EQ(m.wParam, 100u);
    EXPECT_FALSE(window.PeekMessage(m));
    EXPECT_EQ(window.PointerX(), 3);
    EXPECT_EQ(window.PointerY(), 4);
}

TEST(WindowService, AltF4AsksTheWindowToClose) {
    HeadlessWindowService window;
    WindowHandle h = window.Create(WindowSpec{});
    window.DefWindowProc(WindowMessage{h, WM_SYSKEYDOWN, 'A', 0});
    WindowMessage m;
    EXPECT_FALSE(window.PeekMessage(m));
    window.DefWindowProc(WindowMessage{h, WM_SYSKEYDOWN, VK_F4, 0});
    ASSERT_TRUE(window.PeekMessage(m));
    EXPECT_EQ(m.message, uint32_t(WM_CLOSE));
    EXPECT_EQ(m.hwnd, h);
}
