// Presses under a real X server (the game_pointer_xvfb test), made with the server's own
// pointer as a person makes them, so that what the window system does with them is part
// of the test: the full-screen box switched off and let go where the new window will not
// be, and the press that gives the window back its focus.
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "platform/WindowMessages.h"
#include "platform/WindowService.h"
#include "tests/game/PlainScene.h"
#include "tests/support/GameDriver.h"
#include "tests/support/XPointer.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace pointer_on_x_test {

using testing_support::GameDriver;
using testing_support::XPointer;

class PointerOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VESPERIN_X_CAPTURE"))
            GTEST_SKIP() << "runs under xvfb-run (the game_pointer_xvfb test)";
        if (!pointer.Available())
            GTEST_SKIP() << "no XTest library to move the server's pointer";
        sdl = platform::CreateSdlWindowService();
        ASSERT_TRUE(sdl->Available());
    }

    GameDriver& Start(bool windowed) {
        GameDriver::Options options;
        options.player = "Tester";
        options.windowed = windowed;
        options.window = sdl.get();
        game = std::make_unique<GameDriver>(options);
        return *game;
    }
    // What the server did, delivered to the window and taken by the game.
    void Settle() {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            game->RunFrames(1);
        }
    }
    // A window over a plain scene, with the server's focus on it.
    void StartInAFocusedScene() {
        Start(true);
        game->OpenMainMenu();
        EnterPlainScene(*game);
        game->AdvanceMs(1500);
        ASSERT_TRUE(pointer.FocusWindow("Vesperin 3"));
        Settle();
    }
    void PointAt(const char* widget) {
        int x = 0, y = 0, left = 0, top = 0;
        ASSERT_TRUE(game->WidgetCentre(widget, x, y)) << widget;
        sdl->GetNormalPosition(game->App().MainWindow(), left, top);
        const platform::ScreenRect frame = sdl->FrameThickness();
        pointer.MoveTo(left + frame.left + x, top + frame.top + y);
        Settle();
    }

    XPointer pointer;
    std::unique_ptr<platform::WindowService> sdl;
    std::unique_ptr<GameDriver> game; // before the window service goes
};

TEST_F(PointerOnX, AfterTheBoxSwitchesFullScreenOffTheNextPressReachesIt) {
    Start(false);
    game->OpenMainMenu();
    game->App().mMenu->OnOptions(nullptr);
    game->AdvanceMs(500);
    const char* const box = "options_checkbox_fullscreen";
    ASSERT_EQ(game->Property(box, "IsChecked"), "1");
    PointAt(box);
    pointer.Button(1, true);
    Settle();
    ASSERT_EQ(game->Property(box, "IsChecked"), "0");
    pointer.MoveTo(2, 2); // the corner, outside the window of the new mode
    Settle();
    pointer.Button(1, false);
    Settle();
    ASSERT_TRUE(game->App().Screen().actualWindowed);

    PointAt(box);
    pointer.Button(1, true);
    Settle();
    pointer.Button(1, false);
    Settle();
    EXPECT_EQ(game->Property(box, "IsChecked"), "1") << "the press after the switch was lost";
    EXPECT_FALSE(game->App().mConfig.windowed);
}

// The window loses its focus over a scene: the fast menu opens and waits. The press that
// brings the focus back reaches the game, as it does where a click activates a window.
TEST_F(PointerOnX, ThePressThatGivesTheWindowItsFocusBackReachesTheGame) {
    ASSERT_NO_FATAL_FAILURE(StartInAFocusedScene());
    pointer.FocusNone();
    Settle();
    game->AdvanceMs(800);
    ASSERT_TRUE(game->HasWidget("FastMenu_resume")) << "the fast menu opens while the player is away";
    PointAt("FastMenu_resume");
    ASSERT_TRUE(pointer.FocusWindow("Vesperin 3"));
    pointer.Button(1, true);
    pointer.Button(1, false);
    Settle();
    game->AdvanceMs(500);
    EXPECT_FALSE(game->HasWidget("FastMenu_resume")) << "the press on Resume was dropped";
}

// Alt+Enter over a scene makes the window of the other mode anew. The old window's news of
// losing the focus, taken after it is gone, is no focus lost by the new one: no pause menu
// opens while the player is at the game.
TEST_F(PointerOnX, AFullScreenSwitchOverASceneOpensNoPauseMenu) {
    ASSERT_NO_FATAL_FAILURE(StartInAFocusedScene());
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "back to a window" : "to full screen");
        game->PressKeyWith(platform::VK_MENU, platform::VK_RETURN);
        Settle();
        game->AdvanceMs(800);
        ASSERT_EQ(game->App().Screen().actualWindowed, windowed);
        EXPECT_FALSE(game->HasWidget("FastMenu_resume")) << "the pause menu opened with nobody away";
    }
}

// The server's pointer moved over the first location as a person moves it: over the colonel,
// whom a press asks for his story, the game draws the action; over the journal's button the
// arrow, as over the game menu's other buttons, not the way back.
TEST_F(PointerOnX, ThePointerOverTheColonelAndTheJournalSaysWhatAPressDoes) {
    Start(true);
    game->OpenMainMenu();
    game->EnterState(7);
    game->AdvanceMs(5000); // the fade-in, and the colonel walks in
    ASSERT_TRUE(pointer.FocusWindow("Vesperin 3"));
    Settle();
    const struct {
        const char* over;
        const char* pointer;
    } cases[] = {{"Target_Colonel", "cursor_action"}, {"GAMEMENU_BookTarget", "cursor_arrow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over);
        PointAt(c.over);
        EXPECT_EQ(game->Property(c.pointer, "Visible"), "1");
        EXPECT_EQ(game->Property("cursor_goback", "Visible"), "0");
    }
}

} // namespace pointer_on_x_test
