// The hidden-object frame, played on the template search: its text list, the click lock
// on its presses, the tester's skip of a running search only, and the reward whose OK
// returns to the location one second of game time later, held while the game is paused.
#include "tests/game/scenes/TemplateScenesTest.h"

namespace hidden_object_scene_test {

// The template search, counting the reports of a complete list.
class CountingSearch : public TScreen_90H1 {
public:
    void OnHiddenObjectsFound() override {
        ++reports;
        TScreen_90H1::OnHiddenObjectsFound();
    }
    int reports = 0;
};

class HiddenObjectScene : public TemplateScenesTest {
protected:
    HiddenObjectScene() {
        counting = Install<CountingSearch>(kState90H1);
        search = counting;
        LeaveBy("Target_Screen_90H1", kState90H1);
    }
    CountingSearch* counting = nullptr;
};

TEST_F(HiddenObjectScene, TheObjectsToFindAreInTheTextList) {
    EXPECT_EQ(game.Property("HOList_Item1", "Text"), "Cup");
    EXPECT_EQ(game.Property("HOList_Item2", "Text"), "Bell");
    EXPECT_EQ(game.Property("HOList_Item3", "Text"), "Coins(0/2)");
    EXPECT_EQ(search->objectsList, &game.App().mObjectList);
    EXPECT_TRUE(search->CanGoBack());
}

TEST_F(HiddenObjectScene, TheTesterSkipCompletesOnlyARunningSearch) {
    // m_iCurState: 0 the first search runs, 1 it is done, 2 a second one runs, 3 done.
    for (int state : {1, 3, 0, 2}) {
        SCOPED_TRACE("state " + std::to_string(state));
        search->m_iCurState = state;
        const int before = counting->reports;
        game.App().GetCurrentScreen()->TesterSkip(); // the tester's Space key
        EXPECT_EQ(counting->reports - before, state == 0 || state == 2 ? 1 : 0);
    }
}

TEST_F(HiddenObjectScene, TheClickLockTakesThePressesThatFollow) {
    game.App().mMenu->m_Difficulty.m_iDifficulty = 2;
    for (int i = 0; i < 6; ++i)
        game.ClickAt(900, 100); // the background
    game.Click("i_cup");
    EXPECT_FALSE(search->IsFlyOutRunning());
    game.AdvanceMs(3100);
    game.Click("i_cup");
    EXPECT_TRUE(search->IsFlyOutRunning());
}

TEST_F(HiddenObjectScene, TheRewardsOkReturnsToTheLocationASecondLaterHeldWhilePaused) {
    game.App().GetCurrentScreen()->TesterSkip();
    EXPECT_EQ(search->m_iCurState, 1);
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_TRUE(search->bGameEndCalled);
    EXPECT_FALSE(Visible("i_cup")); // every piece hidden
    EXPECT_EQ(Callback("i_cup"), "");
    game.RunFrames(20);
    EXPECT_FALSE(game.App().mInventory.HasItem("inventory_wrench"));

    game.Click("sof_ok");
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_wrench"));
    game.Click("GAMEMENU_menu"); // the fast menu stops the game clock
    game.AdvanceMs(3000);
    EXPECT_EQ(game.State(), kState90H1);
    game.Click("FastMenu_resume");
    game.AdvanceMs(800);
    EXPECT_EQ(game.State(), kState90H1);
    EXPECT_TRUE(game.RunUntilState(kState90, 100));
}

} // namespace hidden_object_scene_test
