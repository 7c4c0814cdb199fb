/*
 * Checks what window services hand back: which messages a headless window queues and in what
 * order, and which cursor SDL ends up showing. The headless tests inject input or call the default
 * handler, then drain the queue with PeekMessage. The SDL test reads the result from SDL itself
 * and is skipped unless its environment variable is set.
 */
#include "platform/Clock.h"
#include "platform/WindowService.h"

#include <SDL.h>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

using namespace platform;

TEST(WindowService, TimerMessagesComeWhenIdleAndNeverPileUp) {
    ManualClock clock;
    // Put in place before the window is made and, by declaration order, taken away after the
    // window is gone.
    ScopedClock scope(&clock);
    HeadlessWindowService window;
    WindowHandle h = window.Create(WindowSpec{});
    window.SetTimer(h, 100, 10);
    WindowMessage m;
    EXPECT_FALSE(window.PeekMessage(m));
    // Three 10 ms periods end within these 35 ms (at 10, 20 and 30), so a timer that queued each
    // one would leave messages for the last PeekMessage.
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
    // A system key other than F4 must leave the queue empty, so the WM_CLOSE below can only come
    // from F4.
    window.DefWindowProc(WindowMessage{h, WM_SYSKEYDOWN, 'A', 0});
    WindowMessage m;
    EXPECT_FALSE(window.PeekMessage(m));
    window.DefWindowProc(WindowMessage{h, WM_SYSKEYDOWN, VK_F4, 0});
    ASSERT_TRUE(window.PeekMessage(m));
    EXPECT_EQ(m.message, uint32_t(WM_CLOSE));
    EXPECT_EQ(m.hwnd, h);
}

// The program's own cursors on SDL, in a real X server (the platform_cursor_xvfb test).
TEST(SdlCursorOnX, TheProgramsPicturesComeFirstThenTheSystemsThenNone) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the platform_cursor_xvfb test)";
    std::unique_ptr<platform::WindowService> window = platform::CreateSdlWindowService();
    ASSERT_TRUE(window->Available());
    platform::WindowSpec spec;
    spec.clientWidth = 64;
    spec.clientHeight = 64;
    ASSERT_NE(window->Create(spec), 0u);
    platform::CursorPicture picture;
    picture.width = picture.height = 8;
    picture.hotX = 3;
    picture.hotY = 40; // kept inside the picture
    picture.argb.assign(64, 0xff00ff00);
    window->AddCursorResource(107, picture);
    platform::CursorPicture broken = picture;
    broken.argb.resize(10);
    window->AddCursorResource(108, broken);

    window->SetSystemCursor(107);
    SDL_Cursor* own = SDL_GetCursor();
    EXPECT_NE(own, SDL_GetDefaultCursor());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    window->SetSystemCursor(platform::IDC_ARROW);
    EXPECT_NE(SDL_GetCursor(), own);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Zero, a picture with 10 pixels where 8 x 8 needs 64, and a number never added: each must
    // hide the pointer.
    for (int none : {0, 108, 999}) {
        window->SetSystemCursor(none);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << none;
    }
    window->SetSystemCursor(107);
    EXPECT_EQ(SDL_GetCursor(), own) << "made once";
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}
