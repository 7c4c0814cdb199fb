// The stone lock played by presses: the four weights placed, the pans sinking by the slot
// and the weight, the exchanges, the snake pieces dropped in their columns, the win and
// the return to the cave; the skip of each stage, the reset, and what a saved game brings
// back (a pan between two levels, a slot naming no weight, a wrong count of weights).
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter2/Screen_15P1.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter2/Screen_15P1Paths.h"

namespace screen_15p1_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kCave = 35, kLock = 36;
const char* const kSortingRules = "Arrange the weights left to right from the lightest to heaviest. Click on one "
                                  "weight then on another to exchange them.";
const char* const kSnakeRules =
    "Assemble a metal snake. Puzzles should connect tightly, the width of the snake body should fit.";
const char* const kSnakeStart = "screen\\Screen_15_p1\\mg1.xml";
const char* const kWin = "screen\\Screen_15_p1\\win.xml";

class StoneLock : public LocationTest {
protected:
    // The second tester, granted the four weights on entry.
    StoneLock() : LocationTest({"Mara", 1, true, "Mara"}) {
        SetDifficulty(1);
        Enter(kLock);
    }
    TScreen_15P1& Lock() { return SceneOf<TScreen_15P1>(kLock); }
    std::array<int, 4> Slots() { return Lock().m_iPosToWId; }
    float Pan(int slot) { return Lock().m_Level[size_t(slot - 1)].position; }
    float PanTarget(int slot) { return Lock().m_Level[size_t(slot - 1)].target; }
    // Updates until every pan has come to rest.
    void SettlePans() {
        RunWhile([this] {
            for (int slot = 1; slot <= 4; ++slot)
                if (Pan(slot) != PanTarget(slot))
                    return true;
            return false;
        });
    }
    void ExpectSnakeStage() {
        EXPECT_EQ(Lock().m_iCurState, 2);
        EXPECT_EQ(Slots(), (std::array<int, 4>{1, 2, 3, 4}));
        for (int w = 1; w <= 4; ++w) {
            EXPECT_EQ(TargetKind(Lock(), "weight" + std::to_string(w)), -1) << w;
            EXPECT_EQ(PanTarget(w), 4.0f) << w;
        }
        for (int piece = 1; piece <= 6; ++piece) {
            EXPECT_EQ(TargetKind(Lock(), "snake" + std::to_string(piece)), 14) << piece;
            EXPECT_EQ(TargetKind(Lock(), "p_snake" + std::to_string(piece)), 14) << piece;
        }
        EXPECT_TRUE(Hints().m_bSkipMode);
        EXPECT_EQ(Hints().m_CallBackName, "s_15P1_skip");
        EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, kSnakeRules);
        EXPECT_TRUE(Lock().CanResetPuzzle());
    }
    // The snake stage solved: the field gone, the win playing, back in the cave two game
    // seconds after its end.
    void ExpectWinThenTheCave() {
        EXPECT_EQ(Lock().m_iCurState, 3);
        EXPECT_EQ(Lock().m_iPuzzleX, (std::array<int, 6>{1, 2, 6, 9, 12, 15}));
        EXPECT_EQ(TargetKind(Lock(), "Target_Field"), -1);
        EXPECT_FALSE(Hints().m_bSkipMode);
        EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
        EXPECT_TRUE(Playing(kWin));
        RunWhile([this] { return Playing(kWin); });
        const float won = hxGetGameTime();
        game.RunFrames(1);
        ASSERT_TRUE(game.RunUntilState(kCave, 400));
        EXPECT_GE(hxGetGameTime() - won, 2.0f);
        EXPECT_LE(hxGetGameTime() - won, 2.7f);
        EXPECT_EQ(ProgressOf(kLock), 3);
    }
    static int ProgressOf(int state) { return TScene::ProgressOf(state); }
};

TEST_F(StoneLock, TheWeightsInOrderSinkTheLockThenTheSnakeOpensIt) {
    EXPECT_EQ(Message(), "A lock of stone, with a pan under each of its slots... What could weigh them down?");
    for (int w = 1; w <= 4; ++w)
        EXPECT_TRUE(Carries(WeightItem(w))) << w;
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_TRUE(Visible("Particle_weight" + std::to_string(slot))) << slot;
    EXPECT_TRUE(OpenWork(Lock()));
    const HintAnswer first = Hint();
    EXPECT_TRUE(first.used);
    EXPECT_TRUE(On(first, "Target_weight1"));

    // Each slot with nothing held says how many weights are missing.
    const char* const missing[] = {"Four", "Three", "Two", "One"};
    const std::vector<DriverStep> path = StoneLockPath();
    size_t next = 0;
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        game.Click("Target_weight" + std::to_string(slot));
        EXPECT_EQ(Message().rfind(missing[slot - 1], 0), 0u) << Message();
        EXPECT_NE(Message().find(slot == 4 ? "is still missing" : "are missing"), std::string::npos);
        RunThrough(path, next, "carry " + std::string(WeightItem(slot)) + " to Target_weight" + std::to_string(slot));
        EXPECT_EQ(Lock().m_iWeightCnt, slot);
        EXPECT_EQ(Slots()[size_t(slot - 1)], slot);
        EXPECT_FALSE(Carries(WeightItem(slot)));
        EXPECT_EQ(Held(), "");
        EXPECT_FALSE(Visible("Target_weight" + std::to_string(slot)));
        EXPECT_FALSE(Visible("Particle_weight" + std::to_string(slot)));
        EXPECT_TRUE(Visible("weight" + std::to_string(slot)));
        if (slot < 4) {
            // While placing, the pans stay up.
            game.AdvanceMs(300);
            EXPECT_EQ(Pan(slot), 0.0f);
            EXPECT_FLOAT_EQ(Float("weight" + std::to_string(slot), "Top"), 125);
            EXPECT_EQ(Lock().m_iCurState, 0);
        }
    }
    // The fourth weight starts the sorting.
    const float sortingFrom = hxGetGameTime();
    EXPECT_EQ(Lock().m_iCurState, 1);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_15P1_skip");
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, kSortingRules);
    for (int w = 1; w <= 4; ++w)
        EXPECT_EQ(TargetKind(Lock(), "weight" + std::to_string(w)), 14) << w;
    EXPECT_EQ(TargetKind(Lock(), "Target_Field"), 1);
    EXPECT_FALSE(Lock().CanResetPuzzle());
    EXPECT_TRUE(OpenWork(Lock()));
    // The pans sink together; past 3.9 the snake stage opens with no exchange.
    RunWhile([this] { return Lock().m_iCurState == 1; }, 300);
    const float sunk = hxGetGameTime() - sortingFrom;
    EXPECT_GT(sunk, 1.1f);
    EXPECT_LT(sunk, 1.5f);
    ExpectSnakeStage();
    EXPECT_TRUE(Playing(kSnakeStart));
    EXPECT_GE(Pan(1), 3.9f);
    EXPECT_FLOAT_EQ(Float("weight1", "Top"), Pan(1) * 76 + 125);
    EXPECT_FLOAT_EQ(Float("weight3", "Left"), 580);

    // Piece 3 beside its column stays on the field and can be taken up again.
    Run(SnakePieceSteps(3, 5));
    EXPECT_EQ(Lock().m_iPuzzleX[2], 5);
    EXPECT_FALSE(Lock().m_bPuzzleDone[2]);
    EXPECT_EQ(TargetKind(Lock(), "snake3"), -1);
    EXPECT_EQ(TargetKind(Lock(), "p_snake3"), 14);
    EXPECT_FALSE(Visible("snake3"));
    EXPECT_NEAR(Float("p_snake3", "Left"), 4 * 29.941177f + 284 - 14, 0.01f);
    EXPECT_FLOAT_EQ(Float("p_snake3", "Top"), 345 - 30);
    game.Click("p_snake3");
    EXPECT_EQ(Held(), "p_snake3");
    Run({PressAt(284 + 30 * 5, 345)});
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(Lock().m_iPuzzleX[2], 6);
    EXPECT_TRUE(Lock().m_bPuzzleDone[2]);
    EXPECT_EQ(TargetKind(Lock(), "p_snake3"), -1);
    // The field with nothing held.
    game.Click("Target_Field");
    EXPECT_EQ(Message(), "I need to collect snake here...");

    // The rest, each in its own column: the win, then the cave.
    RunThrough(path, next, "wait 1600 ms");
    for (int piece : {1, 2, 4, 5})
        Run(SnakePieceSteps(piece, SnakeOwnColumn(piece)));
    EXPECT_EQ(Lock().m_iCurState, 2);
    Run(SnakePieceSteps(6, SnakeOwnColumn(6)));
    ExpectWinThenTheCave();
    // Entered again once solved: back to the cave after two seconds.
    Enter(kLock);
    EXPECT_EQ(game.State(), kLock);
    EXPECT_FALSE(OpenWork(Lock()));
    ASSERT_TRUE(game.RunUntilState(kCave, 400));
}

TEST_F(StoneLock, ExchangesMoveThePansTheSkipsEndOneStageEachAndTheResetEmptiesTheField) {
    Run(WeightsPlacingPath({4, 3, 2, 1}));
    ASSERT_EQ(Lock().m_iCurState, 1);
    SettlePans();
    // Every pan at level 1, as the table says.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(Pan(slot), 1.0f) << slot;
    EXPECT_EQ(Lock().m_iCurState, 1);

    // The same weight twice only lets it go.
    game.Click("weight4");
    EXPECT_EQ(Held(), "weight4");
    game.Click("weight4");
    game.AdvanceMs(200);
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(Slots(), (std::array<int, 4>{4, 3, 2, 1}));
    // A weight, then another: they change places and the pans move to their new levels.
    game.Click("weight4");
    game.Click("weight1");
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(Slots(), (std::array<int, 4>{1, 3, 2, 4}));
    EXPECT_EQ(PanTarget(1), 4.0f);
    EXPECT_EQ(PanTarget(2), 1.0f);
    EXPECT_EQ(PanTarget(4), 4.0f);
    game.AdvanceMs(200);
    EXPECT_GT(Pan(1), 1.0f);
    EXPECT_LT(Pan(1), 4.0f);
    EXPECT_EQ(Pan(2), 1.0f);

    // The skip sorts the weights and opens the snake, whose skip mode goes on.
    Skip();
    ExpectSnakeStage();
    EXPECT_TRUE(Playing(kSnakeStart));

    // A piece in a wrong column, then the reset: every piece in the tray again.
    Run(SnakePieceSteps(1, 3));
    EXPECT_EQ(Lock().m_iPuzzleX[0], 3);
    game.Click("GAMEMENU_reset_button");
    EXPECT_EQ(Lock().m_iPuzzleX, (std::array<int, 6>{}));
    EXPECT_TRUE(Visible("snake1"));
    EXPECT_EQ(TargetKind(Lock(), "snake1"), 14);
    game.RunFrames(2);
    EXPECT_EQ(Int("p_snake1", "IgnoreMouseClicks"), 1);

    // The skip in the snake stage places all six.
    Skip();
    EXPECT_EQ(Lock().m_bPuzzleDone, (std::array<bool, 6>{true, true, true, true, true, true}));
    ExpectWinThenTheCave();
}

TEST_F(StoneLock, ASavedGameBringsBackWhatTheSlotsHoldAndAPanOnItsWay) {
    Run({Carry(WeightItem(1), "Target_weight1"), Carry(WeightItem(2), "Target_weight2")});
    ASSERT_EQ(Lock().m_iWeightCnt, 2);
    // A slot naming no weight loads empty, and its target shows again.
    ReloadEdited("Screen_15P1", {{"m_iPosToWId0", "7"}});
    EXPECT_EQ(Slots(), (std::array<int, 4>{0, 2, 0, 0}));
    EXPECT_EQ(Lock().m_iWeightCnt, 1);
    EXPECT_TRUE(Visible("Target_weight1"));
    EXPECT_TRUE(Visible("Particle_weight1"));
    game.Click("Target_weight1");
    EXPECT_EQ(Message().rfind("Three weights", 0), 0u) << Message();
    // Four filled slots with a count of one: the count follows the slots, the sorting starts.
    ReloadEdited("Screen_15P1", {{"m_iPosToWId0", "4"},
                                 {"m_iPosToWId1", "3"},
                                 {"m_iPosToWId2", "2"},
                                 {"m_iPosToWId3", "1"},
                                 {"m_iWeightCnt", "1"}});
    game.RunFrames(1);
    EXPECT_EQ(Lock().m_iWeightCnt, 4);
    EXPECT_EQ(Lock().m_iCurState, 1);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(TargetKind(Lock(), "weight2"), 14);
    SettlePans();
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(Pan(slot), 1.0f) << slot;

    // Saved mid-sinking: the pan at 3.6 is written 3 and goes on to its level.
    game.Click("weight4");
    game.Click("weight1");
    RunWhile([this] { return Pan(1) < 3.5f; });
    ASSERT_GE(Pan(1), 3.5f);
    ASSERT_TRUE(game.Save());
    EXPECT_EQ(SavedAttribute("Screen_15P1", "m_Level0_cur"), "3");
    EXPECT_EQ(SavedAttribute("Screen_15P1", "m_Level0"), "4");
    SaveAndRestart("Mara", 5);
    ASSERT_EQ(game.State(), kLock);
    EXPECT_EQ(Slots(), (std::array<int, 4>{1, 3, 2, 4}));
    EXPECT_EQ(PanTarget(1), 4.0f);
    EXPECT_GT(Pan(1), 3.0f);
    EXPECT_EQ(Lock().m_iCurState, 1);
    // The second exchange sorts them.
    game.Click("weight3");
    game.Click("weight2");
    RunWhile([this] { return Lock().m_iCurState == 1; });
    EXPECT_EQ(Lock().m_iCurState, 2);
}

// A player with no weight yet.
class StoneLockFirstVisit : public LocationTest {
protected:
    StoneLockFirstVisit() : LocationTest(ScenePlayer{}) { Enter(kLock); }
};

TEST_F(StoneLockFirstVisit, WithNoWeightTheHintPointsBack) {
    EXPECT_EQ(Message(), "A lock of stone, with a pan under each of its slots... What could weigh them down?");
    EXPECT_FALSE(OpenWork(SceneOf<TScreen_15P1>(kLock)));
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_TRUE(Visible("Particle_weight" + std::to_string(slot))) << slot;
    const HintAnswer back = Hint();
    EXPECT_FALSE(back.used);
    EXPECT_TRUE(On(back, "Target_Back"));
}

} // namespace screen_15p1_test
