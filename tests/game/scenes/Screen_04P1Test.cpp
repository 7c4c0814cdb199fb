// The plank ford: its rules, and the scene played by presses.
#include "game/scenes/chapter1/PlankFord.h"
#include "game/scenes/chapter1/Screen_04P1.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/MiniGameTest.h"

#include <gtest/gtest.h>

namespace screen_04p1_test {

// The table is indexed by place: places 1 to 9 want one of the orientations 0, 1 and 2, while 0
// and 10 lie just outside the ford and must give -1. The scene tests below count right presses to
// suit place 1 wanting 0 and place 5 wanting 2.
TEST(PlankFordRules, EachPlaceTakesItsOrientationAndRightPressesCycleThree) {
    const int required[] = {-1, 0, 1, 2, 0, 2, 0, 0, 1, 1, -1};
    for (int place = 0; place <= 10; ++place)
        EXPECT_EQ(TPlankFord::RequiredOrientation(place), required[place]) << place;
    EXPECT_EQ(TPlankFord::Turned(0), 1);
    EXPECT_EQ(TPlankFord::Turned(1), 2);
    EXPECT_EQ(TPlankFord::Turned(2), 0);
}

} // namespace screen_04p1_test

namespace screen_04p1_test {

const int kFord = 13, kSwamp = 12;

class PlankFordScene : public MiniGameTest {
protected:
    // The cast is unchecked and holds only while the scene under kFord is a TScreen_04P1. The
    // scene is looked up at every call, so no test keeps a reference to it across a reload.
    TScreen_04P1& Scene() { return *static_cast<TScreen_04P1*>(game.App().GetScene(kFord)); }
    void EnterWithPlanks() {
        Enter(kFord, {{"inventory_wooden_planks_1", "Wooden Planks"}, {"inventory_wooden_planks_2", "Wooden Planks"}});
    }
};

// The scripted path is run in slices, with the state checked between them. m_iCurState is 1 once
// both bundles are laid, 2 once the ninth plank lies and 3 when the crystal is taken.
TEST_F(PlankFordScene, HappyPathByPresses) {
    EnterWithPlanks();
    const std::vector<testing_support::DriverStep> path = testing_support::PlankFordPath();
    // RunThrough moves next past the steps it has run, so the labels below must be given in the
    // path's own order, and at the end next marks the part not yet played.
    size_t next = 0;
    RunThrough(path, next, "carry inventory_wooden_planks_1 to Target_doski");
    EXPECT_EQ(Scene().m_iWoodenPlankSet, 1);
    EXPECT_FALSE(Carries("inventory_wooden_planks_1"));
    EXPECT_FALSE(game.App().mHintManager.m_bSkipMode) << "not with one bundle";
    EXPECT_FALSE(Hints().m_bSkipMode);
    RunThrough(path, next, "carry inventory_wooden_planks_2 to Target_doski");
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(Hints().m_bSkipMode);
    // Only the first 30 characters are compared, the length of the expected text with its final
    // space.
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction.substr(0, 30), "Drag the woden planks to make ");
    for (int place = 1; place <= 9; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        RunThrough(path, next, "press Target_d" + std::to_string(place));
        EXPECT_EQ(Scene().m_iWoodsSet, place);
        EXPECT_TRUE(Visible("d" + std::to_string(place)));
        // Just the next place is on offer after each plank: with place 3 laid, Target_d4 alone
        // shows. After place 9 no target is left, because other never reaches 10.
        for (int other = 1; other <= 9; ++other)
            EXPECT_EQ(Visible("Target_d" + std::to_string(other)), other == place + 1) << other;
    }
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    RunThrough(path, next, "press Target_island");
    EXPECT_TRUE(Scene().m_bBushClicked);
    EXPECT_TRUE(Playing("screen\\Screen_04_p1\\kust_razdvig.xml"));
    EXPECT_FALSE(Playing("screen\\Screen_04_p1\\loop1_after_start.xml"));
    RunThrough(path, next, "press crystal_on_swamp");
    EXPECT_EQ(Scene().m_iCurState, 3);
    EXPECT_TRUE(game.App().HasTask("task_loc_04_p1_5th_crystal"));
    // The clock is read right after the crystal press, so the difference below covers the wait
    // until the player is back in the swamp. It is checked against a lower bound of two seconds
    // and no upper one.
    const float taken = hxGetGameTime();
    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.State(), kSwamp);
    EXPECT_GE(hxGetGameTime() - taken, 2.0f);
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt5"));
}

// Left by the back button before its own return, the ford does not send the player out
// again on the next visit.
TEST_F(PlankFordScene, APendingReturnIsForgottenWhenThePlayerLeavesFirst) {
    EnterWithPlanks();
    const std::vector<testing_support::DriverStep> path = testing_support::PlankFordPath();
    size_t next = 0;
    RunThrough(path, next, "press crystal_on_swamp");
    EXPECT_EQ(Scene().m_iCurState, 3);
    LeaveBy("Target_Back", kSwamp);
    LeaveBy("Target_Screen_04_p1", kFord);
    // Four seconds is twice the shortest delay the happy path allows, so a return that had
    // survived the way out would get time to fire.
    game.AdvanceMs(4000);
    EXPECT_EQ(game.State(), kFord);
}

// One orientation is carried through the whole test: 0, then 1, 2 and back to 0 in the phases
// without a plank, and 1 with a plank in the hand. Nothing resets it between phases, so adding or
// removing a right press shifts the expectations after it.
TEST_F(PlankFordScene, RightPressesTurnThePlankInEveryPhaseAndAWrongOneIsRefused) {
    EnterWithPlanks();
    struct Row {
        const char* phase;
        int presses;
        int rotation;
    };
    // Right presses from orientation 0, with no plank held, then with the second bundle in
    // the hand (before it is laid), then with a plank from the pile.
    game.RightClick("04p1_background");
    EXPECT_EQ(Scene().m_iWoodRotate, 1) << "nothing held, no bundle laid";
    game.PickUpItem("inventory_wooden_planks_1");
    game.RightClick("04p1_background");
    EXPECT_EQ(Scene().m_iWoodRotate, 2) << "a bundle held";
    game.Click("Target_doski");
    game.AdvanceMs(600);
    Run({testing_support::steps::Carry("inventory_wooden_planks_2", "Target_doski")});
    game.AdvanceMs(600);
    game.RightClick("04p1_background");
    EXPECT_EQ(Scene().m_iWoodRotate, 0) << "the ford begun, nothing held";

    game.Click("Target_d1");
    EXPECT_EQ(Message(), "I need to cross swamp somehow...");
    game.Click("doski");
    EXPECT_EQ(Held(), "use_doski");
    EXPECT_EQ(Float("doski", "TileAnimFrameIndex"), 1.0f) << "one plank off the pile";
    game.RightClick("04p1_background");
    EXPECT_EQ(Scene().m_iWoodRotate, 1);
    EXPECT_EQ(Float("use_doski", "TileAnimFrameIndex"), 1.0f);
    game.Click("Target_d1"); // place 1 takes orientation 0
    EXPECT_EQ(Message(), "Could not put it like that. I'd better rotate the plank.");
    // A refused plank leaves the hand and goes back to the pile, whose frame returns from 1 to 0,
    // and the place stays on offer.
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(Scene().m_iWoodsSet, 0);
    EXPECT_FALSE(Visible("d1"));
    EXPECT_TRUE(Visible("Target_d1"));
    EXPECT_EQ(Float("doski", "TileAnimFrameIndex"), 0.0f);
    game.Click("doski");
    // The refusal kept orientation 1, so two presses are needed: 1 to 2, then 2 to 0, which place
    // 1 takes.
    game.RightClick("04p1_background");
    game.RightClick("04p1_background");
    game.Click("Target_d1");
    EXPECT_EQ(Scene().m_iWoodsSet, 1);
    EXPECT_TRUE(Visible("Target_d2"));
}

TEST_F(PlankFordScene, TheIslandAndTheBankAnswerWithTheirMessages) {
    Enter(kFord, {{"inventory_wooden_bars", "Wooden Bars"}, {"inventory_wooden_planks_1", "Wooden Planks"}});
    game.Click("Target_island");
    EXPECT_EQ(Message(), "There is something glowing on an island. I wonder how could I reach there.");
    game.AdvanceMs(3000);
    game.Click("Target_doski");
    EXPECT_EQ(Message(), "I have to collect enough wooden planks to make a ford to an island. I think nine or eight "
                         "would be enough.");
    game.AdvanceMs(3000);
    Run({testing_support::steps::Carry("inventory_wooden_bars", "Target_doski")});
    EXPECT_EQ(Message(), "It is firewood - it does not suit for a reliable ford. I'd better find firm wooden planks.");
    game.AdvanceMs(3000);
    Run({testing_support::steps::Carry("inventory_wooden_bars", "Target_island")});
    EXPECT_EQ(Message(), "This wooden bars are too short for a reliable ford. I'd better find firm wooden planks.");
    game.AdvanceMs(3000);
    Run({testing_support::steps::Carry("inventory_wooden_planks_1", "Target_doski")});
    game.AdvanceMs(3000);
    // One laid bundle changes the bank's answer from wanting planks to wanting more of them, but
    // the ford does not begin: m_iCurState stays 0 until the second is laid.
    game.Click("Target_doski");
    EXPECT_EQ(Message(), "I have to find more wooden planks to make a ford to an island.");
    EXPECT_EQ(Scene().m_iCurState, 0);
}

TEST_F(PlankFordScene, TheSkipButtonCompletesTheFordAsTheNinthPlankDoes) {
    EnterWithPlanks();
    Run({testing_support::steps::Carry("inventory_wooden_planks_2", "Target_doski"),
         testing_support::steps::Wait(600),
         testing_support::steps::Carry("inventory_wooden_planks_1", "Target_doski"),
         testing_support::steps::Wait(600)});
    ASSERT_EQ(Scene().m_iCurState, 1);
    // No plank is laid yet, so the skip has to fill all nine places itself.
    Skip();
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_EQ(Scene().m_iWoodsSet, 9);
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    for (int place = 1; place <= 9; ++place) {
        EXPECT_TRUE(Visible("d" + std::to_string(place))) << place;
        EXPECT_FALSE(Visible("Target_d" + std::to_string(place))) << place;
    }
    game.Click("Target_island");
    game.AdvanceMs(600);
    game.Click("crystal_on_swamp");
    EXPECT_TRUE(game.RunUntilState(kSwamp));
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt5"));
}

TEST_F(PlankFordScene, FourPlanksTheTurnAndTheSkipTimeComeBackAfterALoad) {
    EnterWithPlanks();
    const std::vector<testing_support::DriverStep> path = testing_support::PlankFordPath();
    size_t next = 0;
    // The loop stops before the press on Target_d5 instead of after it, leaving the fifth plank in
    // the hand, turned but not laid.
    for (; next < path.size() && path[next].Describe() != "press Target_d5"; ++next)
        Run({path[next]});
    // Place 5 wants orientation 2: the plank in hand is turned for it.
    ASSERT_EQ(Scene().m_iWoodsSet, 4);
    ASSERT_EQ(Scene().m_iWoodRotate, 2);
    // Leaving at 12.9 seconds tells cutting from rounding: the saved text must be 12, where
    // rounding would give 13.
    WaitUntil(Hints().m_fSkipStartTime, 12.9f);
    game.Click("Target_Back");
    ASSERT_TRUE(game.RunUntilState(kSwamp));
    EXPECT_EQ(SavedAttribute("Screen_04P1", "m_fSkipPassedTime"), "12");
    EXPECT_EQ(SavedAttribute("Screen_04P1", "m_iWoodsSet"), "4");
    EXPECT_EQ(SavedAttribute("Screen_04P1", "m_iWoodRotate"), "2");

    SaveAndReload();
    game.EnterState(kFord);
    game.AdvanceMs(600);
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_EQ(Scene().m_iWoodRotate, 2);
    EXPECT_TRUE(Hints().m_bSkipMode);
    // The start time is set back by the saved 12 seconds, and the 600 ms run since then bring the
    // difference to 12.6. The tolerance of 0.2 shuts out 13.5, which keeping the fraction would
    // give.
    EXPECT_NEAR(hxGetGameTime() - Hints().m_fSkipStartTime, 12.6f, 0.2f) << "resumed from the saved whole seconds";
    for (int place = 1; place <= 9; ++place) {
        EXPECT_EQ(Visible("d" + std::to_string(place)), place <= 4) << place;
        EXPECT_EQ(Visible("Target_d" + std::to_string(place)), place == 5) << place;
    }
    // No right press is needed, since the loaded orientation 2 is the one place 5 takes.
    game.Click("doski");
    game.Click("Target_d5");
    EXPECT_EQ(Scene().m_iWoodsSet, 5);
}

TEST_F(PlankFordScene, SavedCountsOutOfRangeLoadBounded) {
    EnterWithPlanks();
    // Each value lies outside its range: 40 planks for nine places, a negative bundle count, and
    // orientation 7 where 0 to 2 exist. The checks ask for a result within bounds and leave open
    // which one it is.
    ReloadEdited("Screen_04P1", {{"m_iWoodsSet", "40"}, {"m_iWoodenPlankSet", "-3"}, {"m_iWoodRotate", "7"}});
    game.EnterState(kFord);
    game.AdvanceMs(600);
    EXPECT_LE(Scene().m_iWoodsSet, 9);
    EXPECT_GE(Scene().m_iWoodsSet, 0);
    EXPECT_GE(Scene().m_iWoodenPlankSet, 0);
    EXPECT_LE(Scene().m_iWoodRotate, 2);
}

TEST_F(PlankFordScene, HintsAndTheOpenTaskFollowTheBundlesAndTheIsland) {
    auto openTask = [&] {
        std::vector<int> visited;
        return Scene().HasOpenTask(visited);
    };
    Enter(kFord);
    EXPECT_FALSE(openTask()) << "no planks carried";
    testing_support::HintSeen seen = testing_support::PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_Back"));
    // Without planks there is nothing to do here, so the button points to the way out and the hint
    // is not spent.
    EXPECT_FALSE(seen.used);
    game.EnterState(kSwamp);
    EnterWithPlanks();
    EXPECT_TRUE(openTask());
    seen = testing_support::PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_doski"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(Message(), "The wooden planks can be placed temporaly here...");
    Run({testing_support::steps::Carry("inventory_wooden_planks_1", "Target_doski"), testing_support::steps::Wait(600),
         testing_support::steps::Carry("inventory_wooden_planks_2", "Target_doski"), testing_support::steps::Wait(600)});
    ASSERT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(openTask());
    Skip();
    ASSERT_EQ(Scene().m_iCurState, 2);
    EXPECT_TRUE(openTask());
    seen = testing_support::PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_island"));
    EXPECT_TRUE(seen.used);
    game.Click("Target_island");
    game.AdvanceMs(600);
    game.Click("crystal_on_swamp");
    // Checked straight after the press, while the return is still to come: taking the crystal
    // closes the task, not leaving the ford.
    ASSERT_EQ(Scene().m_iCurState, 3);
    EXPECT_FALSE(openTask());
}

} // namespace screen_04p1_test
