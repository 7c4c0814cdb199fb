// The hidden-object frame, played on the template search: its two searches (a random
// choice of the pool and the objects always listed, the second built only once its gate
// holds), the click lock on its presses, the tester's skip of a running search only, and
// the reward whose OK returns to the location one second of game time later, held while
// the game is paused.
#include "tests/game/scenes/TemplateScenesTest.h"

#include <algorithm>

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
    }
    void EnterSearch(int difficulty) {
        game.App().mMenu->m_Difficulty.m_iDifficulty = difficulty;
        LeaveBy("Target_Screen_90H1", kState90H1);
    }
    const THiddenObjectPiece* Piece(const std::string& widget) const {
        for (const THiddenObject& item : search->hiddenObjects)
            for (const THiddenObjectPiece& piece : item.pieces)
                if (piece.widgetName == widget)
                    return &piece;
        return nullptr;
    }
    // The search completed by the tester's skip, the reward taken, back in the location.
    void CompleteSearch() {
        game.App().GetCurrentScreen()->TesterSkip();
        game.Click("sof_ok");
        ASSERT_TRUE(game.RunUntilState(kState90, 200));
        game.RunFrames(1);
    }
    CountingSearch* counting = nullptr;
};

TEST_F(HiddenObjectScene, TheFirstSearchKeepsSixOfItsPoolAndListsTheOthersAlways) {
    for (int difficulty : {1, 2}) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        EnterSearch(difficulty);
        EXPECT_EQ(search->objectsList, &game.App().mObjectList);
        EXPECT_TRUE(search->CanGoBack());
        ASSERT_EQ(search->hiddenObjects.size(), 8u);
        EXPECT_EQ(search->hiddenObjects[6].displayName, "Key");
        EXPECT_EQ(search->hiddenObjects[7].displayName, "Ring");
        EXPECT_EQ(game.Property("HOList_Item8", "Text"), "Ring");
        const THiddenObjectPiece* ring = Piece("i_ring");
        ASSERT_NE(ring, nullptr);
        EXPECT_FALSE(ring->bAccesible);
        EXPECT_TRUE(ring->bVisible);
        EXPECT_EQ(ring->bHasDependency, difficulty == 1); // shown waiting at the easiest level only
        // The box frees it.
        game.Click("Target_box");
        EXPECT_TRUE(ring->bAccesible);
        EXPECT_FALSE(ring->bHasDependency);
        LeaveBy("Target_Back", kState90);
        // Never entered, for the next round.
        game.App().SaveRoot()->RemoveChild(game.App().FindSaveSection("Screen_90H1_State"));
    }
}

TEST_F(HiddenObjectScene, TheSecondSearchIsBuiltOnceItsGateHoldsAndItsTaskComesBeforeTheWindow) {
    EnterSearch(1);
    CompleteSearch();
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_wrench"));
    EXPECT_EQ(search->m_iCurState, 1);

    // The gate (the mini-game solved) is closed: nothing to find.
    LeaveBy("Target_Screen_90H1", kState90H1);
    EXPECT_EQ(search->m_iCurState, 1);
    EXPECT_TRUE(search->hiddenObjects.empty());
    LeaveBy("Target_Back", kState90);

    puzzle->m_iCurState = 2;
    LeaveBy("Target_Screen_90H1", kState90H1);
    EXPECT_EQ(search->m_iCurState, 2);
    ASSERT_EQ(search->hiddenObjects.size(), 6u);
    EXPECT_EQ(search->hiddenObjects[4].displayName, "Star");
    const THiddenObjectPiece* medal = Piece("i_medal");
    ASSERT_NE(medal, nullptr);
    EXPECT_FALSE(medal->bAccesible);
    EXPECT_FALSE(Visible("i_medal"));
    EXPECT_TRUE(Visible("u_brush"));
    game.Click("u_brush");
    EXPECT_EQ(game.App().mCursor.ItemInUse(), game.FindWidget("u_brush"));
    game.Click("Target_dust");
    EXPECT_EQ(game.App().mCursor.ItemInUse(), nullptr);
    EXPECT_TRUE(medal->bAccesible);
    EXPECT_TRUE(Visible("i_medal"));

    game.App().GetCurrentScreen()->TesterSkip();
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_TRUE(game.App().HasTask("task_loc_90_h1_hatchet"));
    EXPECT_FALSE(game.App().mInventory.HasItem("inventory_hatchet2"));
    game.Click("sof_ok");
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_hatchet2"));
    EXPECT_EQ(search->m_iCurState, 3);
    EXPECT_TRUE(game.RunUntilState(kState90, 200));
}

TEST_F(HiddenObjectScene, TheTesterSkipCompletesOnlyARunningSearch) {
    EnterSearch(1);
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
    EnterSearch(2);
    for (int i = 0; i < 6; ++i)
        game.ClickAt(900, 600); // the background
    game.Click("i_key");
    EXPECT_FALSE(search->IsFlyOutRunning());
    game.AdvanceMs(3100);
    game.Click("i_key");
    EXPECT_TRUE(search->IsFlyOutRunning());
}

TEST_F(HiddenObjectScene, TheRewardsOkReturnsToTheLocationASecondLaterHeldWhilePaused) {
    EnterSearch(1);
    game.App().GetCurrentScreen()->TesterSkip();
    EXPECT_EQ(search->m_iCurState, 1);
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_TRUE(search->bGameEndCalled);
    EXPECT_FALSE(Visible("i_key")); // every piece hidden
    EXPECT_EQ(Callback("i_key"), "");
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
