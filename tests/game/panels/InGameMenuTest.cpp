// The in-game menu over a scene of the sample data: its panel on narrow and wide screens,
// the fast menu that stops the game clock, the journal's pages over the task list and the
// press beside it that closes it, the task button, and its element of the saved game.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "game/app/GameApp.h"
#include "game/panels/InGameMenu.h"
#include "game/menu/Menu.h"
#include "game/scenes/chapter1/Screen_01.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/PlainScene.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace in_game_menu_test {

using panel_tests::Player;
using testing_support::GameDriver;

bool Loaded(const std::string& layout) { return g_pHxManager && g_pHxManager->Layouts().count(layout) > 0; }

bool Playing(const char* animation) {
    AnimationContainer* found = g_pHxAnimationRegistry->GetAnimation(animation);
    return found && found->IsPlaying();
}

// Game-clock milliseconds that pass while the driver moves the clock by ms.
int GameMsOver(GameDriver& game, int ms) {
    const double before = hxGetGameTimeSeconds();
    game.AdvanceMs(ms);
    return int((hxGetGameTimeSeconds() - before) * 1000.0 + 0.5);
}

class InGameMenu : public panel_tests::NothingMissing {};

TEST_F(InGameMenu, OnA43ScreenThePanelsEndsMoveIn) {
    // The left end moves 128 right, the right end 128 left; a wide screen has room for both.
    struct Case {
        const char* arguments;
        int width;
        float book, skip;
    } cases[] = {{"", 1024, -113 + 128, 1040 - 128}, {"-16:10", 1280, -113, 1040}, {"-16:9", 1360, -113, 1040}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        GameDriver game(Player(c.arguments));
        ASSERT_EQ(game.App().mConfig.width, c.width);
        game.EnterState(STATE_SCREEN_01);
        EXPECT_EQ(game.FindWidget("GAMEMENU_book")->GetFloatByName("Left"), c.book);
        EXPECT_EQ(game.FindWidget("GAMEMENU_skip_button")->GetFloatByName("Left"), c.skip);
    }
}

TEST_F(InGameMenu, TheFastMenuStopsTheGameClockUntilItCloses) {
    GameDriver game(Player());
    EnterPlainScene(game);
    TInGameMenu& menu = game.App().mInGameMenu;
    game.Click("GAMEMENU_menu");
    EXPECT_TRUE(Loaded("screen\\FastMenu\\layout.xml"));
    EXPECT_FALSE(menu.m_bPauseGameTime) << "not before its opening has ended";
    game.AdvanceMs(400);
    EXPECT_TRUE(menu.m_bPauseGameTime);
    EXPECT_EQ(GameMsOver(game, 1000), 0);
    // A message waits as well.
    game.App().mHintWindow.ShowText("Still here");
    game.AdvanceMs(12000);
    EXPECT_TRUE(game.App().mHintWindow.IsVisible());

    game.Click("FastMenu_resume");
    EXPECT_FALSE(menu.m_bPauseGameTime);
    EXPECT_FALSE(Loaded("screen\\FastMenu\\layout.xml"));
    EXPECT_NEAR(GameMsOver(game, 1000), 1000, 20);

    // Resumed before its opening has ended, the menu does not stop the game afterwards.
    game.Click("GAMEMENU_menu");
    game.Click("FastMenu_resume");
    game.AdvanceMs(1000);
    EXPECT_FALSE(menu.m_bPauseGameTime);
    EXPECT_FALSE(hxIsGameTimePaused());

    // Options: the dialog takes over the paused game and resumes it at its OK.
    game.Click("GAMEMENU_menu");
    game.AdvanceMs(400);
    game.Click("FastMenu_options");
    EXPECT_FALSE(Loaded("screen\\FastMenu\\layout.xml"));
    EXPECT_TRUE(game.App().mMenu->m_Options.IsShown());
    EXPECT_EQ(GameMsOver(game, 500), 0);
    game.Click("options_ok");
    EXPECT_NEAR(GameMsOver(game, 500), 500, 20);

    // Not while the found window is open.
    game.App().mFoundWindow.Show(nullptr, {});
    game.RunFrames(1);
    game.Click("GAMEMENU_menu");
    EXPECT_FALSE(Loaded("screen\\FastMenu\\layout.xml"));
}

TEST_F(InGameMenu, ExitLeavesForTheMainMenuUnlessTheSceneIsChangingAlready) {
    for (bool fadingOut : {false, true}) {
        SCOPED_TRACE(fadingOut ? "during a fade-out" : "in the scene");
        GameDriver game(Player());
        EnterPlainScene(game);
        game.Click("GAMEMENU_menu");
        game.AdvanceMs(400);
        if (fadingOut)
            g_pHxAnimationRegistry->PlayAnimationTotalRange("screen\\fadeinfadeout\\fadeout_animation.xml", false,
                                                            nullptr);
        game.Click("FastMenu_exit");
        EXPECT_FALSE(game.App().mInGameMenu.m_bPauseGameTime);
        EXPECT_FALSE(hxIsGameTimePaused());
        EXPECT_EQ(game.State(), fadingOut ? STATE_SCREEN_01 : STATE_MAIN_MENU);
    }
}

TEST_F(InGameMenu, TheJournalPagesThroughTheTasks) {
    GameDriver game(Player());
    auto* first = dynamic_cast<TScreen_01*>(game.App().GetScene(STATE_SCREEN_01));
    ASSERT_NE(first, nullptr);
    first->m_iCurState = 3; // past the colonel's story, with the panel shown
    game.EnterState(STATE_SCREEN_01);
    TInGameMenu& menu = game.App().mInGameMenu;
    first->m_bTutorialStarted = true; // the journal moves the first location's tutorial on
    first->m_iCurrentMessage = 0;

    // Only the placeholder: its page, with both arrows off.
    game.Click("GAMEMENU_BookTarget");
    game.Click("GAMEMENU_BookTarget"); // during the opening: ignored
    game.AdvanceMs(500);
    ASSERT_TRUE(menu.IsJournalOpen());
    EXPECT_TRUE(Loaded("screen\\Journal\\empty\\layout.xml"));
    EXPECT_EQ(first->m_iCurrentMessage, 1);
    for (const char* arrow : {"journal_left", "journal_right"})
        EXPECT_EQ(game.Property(arrow, "IgnoreMouseClicks"), "1") << arrow;
    EXPECT_EQ(game.Property("journal_left_arrow", "Color"), "0x00000000");
    game.Click("GAMEMENU_BookTarget"); // open: closes
    EXPECT_FALSE(menu.IsJournalOpen());
    EXPECT_FALSE(Loaded("screen\\Journal\\empty\\layout.xml"));
    EXPECT_EQ(first->m_iCurrentMessage, 2);

    // Three tasks: the journal opens on the newest, and pages back to the first.
    for (const char* task : {"task_loc_01_demon_cart", "task_loc_02_archeologists_camp", "task_loc_00_ready_for_ritual"}) {
        game.App().AddTask(task);
        EXPECT_TRUE(Playing("screen\\gamemenu\\animations\\book_renew.xml")) << "the journal flashes";
        game.AdvanceMs(1000);
    }
    game.Click("GAMEMENU_BookTarget");
    game.AdvanceMs(500);
    EXPECT_EQ(menu.JournalPage(), 2);
    EXPECT_TRUE(Loaded("screen\\Journal\\loc_00_ready_for_ritual\\layout.xml"));
    EXPECT_EQ(game.Property("journal_right", "IgnoreMouseClicks"), "1");
    EXPECT_EQ(game.Property("journal_left", "IgnoreMouseClicks"), "0");
    EXPECT_EQ(game.Property("journal_left_arrow", "Color"), "0xffffffff");
    game.Click("journal_left");
    EXPECT_TRUE(Loaded("screen\\Journal\\loc_02_archeologists_camp\\layout.xml"));
    EXPECT_FALSE(Loaded("screen\\Journal\\loc_00_ready_for_ritual\\layout.xml"));
    EXPECT_EQ(game.Property("journal_right", "IgnoreMouseClicks"), "0");
    game.Click("journal_left");
    EXPECT_EQ(menu.JournalPage(), 0);
    EXPECT_TRUE(Loaded("screen\\Journal\\loc_01_demon_cart\\layout.xml"));
    EXPECT_EQ(game.Property("journal_left", "IgnoreMouseClicks"), "1");
    game.Click("journal_right");
    EXPECT_EQ(menu.JournalPage(), 1);
    game.Click("journal_close");
    EXPECT_FALSE(menu.IsJournalOpen());
    EXPECT_TRUE(Playing("screen\\gamemenu\\animations\\book_closed.xml"));
    EXPECT_FALSE(Loaded("screen\\Journal\\loc_02_archeologists_camp\\layout.xml"));
}

// "To close the scroll and play the game click anywhere outside of it": a press beside the
// book closes it and goes no further, one on the book or on what lies over it does not.
TEST_F(InGameMenu, APressOutsideTheOpenJournalClosesIt) {
    GameDriver game(Player());
    auto* first = dynamic_cast<TScreen_01*>(game.App().GetScene(STATE_SCREEN_01));
    ASSERT_NE(first, nullptr);
    first->m_iCurState = 3;
    game.EnterState(STATE_SCREEN_01);
    game.App().AddTask("task_loc_01_demon_cart");
    game.AdvanceMs(1000);
    first->m_bTutorialStarted = true; // the tutorial's step 1 points outside the book
    first->m_iCurrentMessage = 0;
    TInGameMenu& menu = game.App().mInGameMenu;
    auto open = [&] {
        game.Click("GAMEMENU_BookTarget");
        game.AdvanceMs(800);
    };
    open();
    ASSERT_TRUE(menu.IsJournalOpen());
    ASSERT_EQ(first->m_iCurrentMessage, 1);
    game.Click("tut_frame"); // the tutorial's window, drawn over the book (it hides)
    EXPECT_TRUE(menu.IsJournalOpen());
    game.Click("journal_book");
    EXPECT_TRUE(menu.IsJournalOpen());
    game.Click("journal_exit1"); // where the tutorial's arrow pointed
    EXPECT_FALSE(menu.IsJournalOpen());
    EXPECT_FALSE(Loaded("screen\\Journal\\loc_01_demon_cart\\layout.xml"));
    EXPECT_EQ(first->m_iCurrentMessage, 2);

    // On the game menu beside it: the journal closes, the button's own action waits.
    open();
    ASSERT_TRUE(menu.IsJournalOpen());
    game.Click("GAMEMENU_menu");
    game.AdvanceMs(800);
    EXPECT_FALSE(menu.IsJournalOpen());
    EXPECT_FALSE(game.HasWidget("FastMenu_panel"));
    game.Click("GAMEMENU_menu");
    game.AdvanceMs(800);
    EXPECT_TRUE(game.HasWidget("FastMenu_panel"));
}

// Beside the book on any kind of scene, also where the scene's picture lets presses
// through (the tent's), the press closes the journal.
TEST_F(InGameMenu, APressBesideTheJournalClosesItOverEveryKindOfScene) {
    const struct {
        int state;
        const char* what;
    } scenes[] = {{9, "the camp"}, {20, "the tent"}, {8, "the arrow board"}, {10, "the excavation"}};
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    game.App().AddTask("task_loc_01_demon_cart");
    game.AdvanceMs(1000); // the journal's flash
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.what);
        game.EnterState(scene.state);
        game.AdvanceMs(2000);
        panel_tests::PassStoriesAndQuestion(game);
        game.Click("GAMEMENU_BookTarget");
        game.AdvanceMs(800);
        ASSERT_TRUE(game.App().mInGameMenu.IsJournalOpen());
        game.ClickAt(1000, 320); // right of the book, on the scene's picture
        game.AdvanceMs(800);
        EXPECT_FALSE(game.App().mInGameMenu.IsJournalOpen());
        if (game.App().mInGameMenu.IsJournalOpen())
            game.Click("journal_close");
    }
}

// "Task" shows the task at hand, the journal's newest page, in a location and in a puzzle;
// a second press puts it away.
TEST_F(InGameMenu, TheTaskButtonShowsTheNewestTask) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    for (const char* task : {"task_loc_01_demon_cart", "task_loc_02_archeologists_camp"}) {
        game.App().AddTask(task);
        game.AdvanceMs(1000); // the journal's flash
    }
    for (const int state : {9, 8}) {
        SCOPED_TRACE(state);
        game.EnterState(state);
        game.AdvanceMs(2000);
        panel_tests::PassStoriesAndQuestion(game);
        game.Click("GAMEMENU_task");
        game.AdvanceMs(800);
        EXPECT_TRUE(game.App().mInGameMenu.IsJournalOpen());
        EXPECT_TRUE(Loaded("screen\\Journal\\loc_02_archeologists_camp\\layout.xml"));
        game.Click("GAMEMENU_task");
        game.AdvanceMs(800);
        EXPECT_FALSE(game.App().mInGameMenu.IsJournalOpen());
    }
}

TEST(InGameMenuPages, AJournalPageComesOnlyFromATaskName) {
    struct Case {
        const char* task;
        const char* page; // "" for none
    } cases[] = {
        {"task_loc_01_demon_cart", "screen\\Journal\\loc_01_demon_cart\\layout.xml"},
        {"task_empty", "screen\\Journal\\empty\\layout.xml"},
        {"task_", ""},
        {"task", ""},
        {"", ""},
        {"task_..", ""},
        {"task_..\\..\\Options", ""},
        {"task_a/b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TInGameMenu::JournalPageOf(c.task), c.page) << c.task;
}

TEST_F(InGameMenu, TheFinalActionIsCarriedThroughTheSavedGame) {
    GameDriver game(Player());
    EnterPlainScene(game);
    game.App().mInGameMenu.SetFinalAction("Caf\xe9");
    ASSERT_TRUE(game.Save());
    EXPECT_NE(game.SaveSection("Screen_01_State").find("<InGameMenu version=\"1\" m_strFinalAction=\"Caf\xc3\xa9\" />"),
              std::string::npos)
        << game.SaveSection("Screen_01_State");
    game.Quit();
    GameDriver again(game.Profile(), Player());
    InstallPlainScene(again); // a location clears the text on entry
    ASSERT_TRUE(again.Reload());
    EXPECT_EQ(again.App().mInGameMenu.m_strFinalAction, "Caf\xe9");
    EXPECT_TRUE(Loaded("screen\\gamemenu\\layout.xml"));
}

} // namespace in_game_menu_test
