// The mini-game frame, played on the template puzzle: skip mode filled from the seconds
// noted when the player last left by "Target_Back", the full skip button solving the
// puzzle, and the reset button offered as the scene allows.
#include "tests/game/scenes/TemplateScenesTest.h"

namespace mini_game_scene_test {

// The template puzzle without a reset.
class NoResetPuzzle : public TScreen_90P1 {
public:
    bool CanResetPuzzle() override { return false; }
};

// The template puzzle, whose way back waits for an empty hand.
class EmptyHandPuzzle : public TScreen_90P1 {
public:
    EmptyHandPuzzle() { RefuseBackWhileHeld(); }
};

class MiniGameScene : public TemplateScenesTest {
protected:
    MiniGameScene() {
        game.App().mMenu->m_Difficulty.m_iDifficulty = 1; // the skip fills in 45 s
        LeaveBy("Target_Screen_90P1", kState90P1);
    }
    THintManager& Hints() { return game.App().mHintManager; }
    int SkipFrame() { return std::atoi(game.Property("GAMEMENU_skip_zapolnenie", "TileAnimFrameIndex").c_str()); }
};

TEST_F(MiniGameScene, SkipModeGoesOnFromTheSecondsNotedAtTargetBack) {
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_90P1_skip");
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "Light all three lamps.");
    EXPECT_NEAR(hxGetGameTime() - Hints().m_fSkipStartTime, 0, 0.1);

    game.RunGameSeconds(Hints().m_fSkipStartTime, 10.6f);
    LeaveBy("Target_Back", kState90);
    EXPECT_NEAR(puzzle->m_fSkipPassedTime, 10.6, 0.05);
    EXPECT_NE(game.SaveSection("Screen_90P1_State").find("m_fSkipPassedTime=\"10\""), std::string::npos);

    LeaveBy("Target_Screen_90P1", kState90P1); // the saved whole seconds
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_NEAR(hxGetGameTime() - Hints().m_fSkipStartTime, 10, 0.05);
    EXPECT_EQ(SkipFrame(), 22); // 10 of 45 s
}

TEST_F(MiniGameScene, TheFullSkipButtonSolvesThePuzzleAndEndsSkipMode) {
    game.Click("GAMEMENU_skip_button"); // not full yet
    EXPECT_EQ(puzzle->m_iLamps, 0);
    game.RunGameSeconds(Hints().m_fSkipStartTime, 45.1f);
    game.Click("GAMEMENU_skip_button");
    EXPECT_EQ(puzzle->m_iLamps, 7);
    EXPECT_EQ(puzzle->m_iCurState, 2);
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    EXPECT_TRUE(Visible("lamp_3_on"));

    // Solved: leaving notes no skip time, and the puzzle starts no skip mode again.
    LeaveBy("Target_Back", kState90);
    EXPECT_EQ(puzzle->m_fSkipPassedTime, 0);
    LeaveBy("Target_Screen_90P1", kState90P1);
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
}

TEST_F(MiniGameScene, TheResetButtonFollowsCanResetPuzzle) {
    for (bool canReset : {true, false}) {
        SCOPED_TRACE(canReset ? "with a reset" : "without one");
        if (!canReset) {
            LeaveBy("Target_Back", kState90);
            puzzle = Install<NoResetPuzzle>(kState90P1);
            LeaveBy("Target_Screen_90P1", kState90P1);
        }
        game.Click("Target_switch_2");
        EXPECT_EQ(puzzle->m_iLamps, 2);
        EXPECT_EQ(Visible("GAMEMENU_reset_button"), canReset);
        if (canReset) {
            game.Click("GAMEMENU_reset_button");
            EXPECT_EQ(puzzle->m_iLamps, 0);
        }
    }
}

TEST_F(MiniGameScene, WhereTheWayBackWaitsForAnEmptyHandNothingHeldLeaves) {
    LeaveBy("Target_Back", kState90); // the puzzle is replaced while not current
    puzzle = Install<EmptyHandPuzzle>(kState90P1);
    LeaveBy("Target_Screen_90P1", kState90P1);
    for (const char* lamp : {"Target_switch_1", "Target_switch_2", "Target_switch_3"})
        game.Click(lamp); // solved: the strip shows the inventory again
    game.App().mInventory.AddItem("Chest Key", "inventory_chest_key", std::string(), false, 0);
    game.AdvanceMs(1500); // into its slot
    game.PickUpItem("inventory_chest_key");
    ASSERT_NE(game.App().mCursor.GetAttachedWidget(), nullptr);
    game.App().GetCurrentScreen()->GoBack(); // the panel's back button
    game.Click("Target_Back");
    EXPECT_FALSE(TScene::IsFadingOut());
    game.RunFrames(60); // the key flies back into its slot
    ASSERT_EQ(game.App().mCursor.GetAttachedWidget(), nullptr);
    game.Click("Target_Back");
    EXPECT_TRUE(game.RunUntilState(kState90, 200));
}

} // namespace mini_game_scene_test
