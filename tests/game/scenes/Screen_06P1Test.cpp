// The rotating-rings lock on the stone door. Its rules alone: the grab offset, the
// release onto the nearest 60-degree step, the carried full turn, the settling speed,
// the solved test and the parts' turn. Then the scene played by presses as the second
// tester: the vines, the bas-relief, the rings turned by their grips, skip and reset,
// leaving and saving in the rings.
#include "game/scenes/chapter1/RingLock.h"

#include "engine/ui/GameClock.h"
#include "game/menu/Menu.h"
#include "game/scenes/chapter1/Screen_06P1.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/SecondTesterTest.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>

namespace screen_06p1_test {

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kTwoPi = 6.2831855f;

// A point 80 pixels from ring n's centre at that angle (degrees, clockwise on screen).
void PointAt(int ring, float degrees, float& x, float& y) {
    x = TRingLock::kCentre[ring - 1][0] + 80.0f * std::cos(degrees * kDeg);
    y = TRingLock::kCentre[ring - 1][1] + 80.0f * std::sin(degrees * kDeg);
}

// Ring n turned by the pointer from one angle to another and let go.
void Turn(TRingLock& lock, int ring, float fromDegrees, float toDegrees) {
    float x, y;
    PointAt(ring, fromDegrees, x, y);
    lock.Grab(ring, x, y);
    PointAt(ring, toDegrees, x, y);
    lock.Drag(x, y);
    lock.Snap();
}

TEST(RingLockTest, AGrabbedRingFollowsThePointerFromWhereItWasTaken) {
    TRingLock lock;
    lock.m_fRingAngle[1] = lock.m_fRingTarget[1] = 60 * kDeg;
    float x, y;
    PointAt(2, 100, x, y);
    lock.Grab(2, x, y);
    EXPECT_EQ(lock.m_iDraggedRing, 2);
    EXPECT_NEAR(lock.m_fGrabOffset, -40 * kDeg, 1e-4);
    PointAt(2, 130, x, y);
    lock.Drag(x, y);
    EXPECT_NEAR(lock.m_fRingAngle[1], 90 * kDeg, 1e-4);
    EXPECT_EQ(lock.m_fRingTarget[1], lock.m_fRingAngle[1]); // no lag
    EXPECT_EQ(lock.m_fRingAngle[0], 0.0f);                  // the others stay

    TRingLock none;
    none.Grab(5, x, y);
    none.Grab(0, x, y);
    EXPECT_EQ(none.m_iDraggedRing, 0);
    EXPECT_FALSE(none.Snap());
}

TEST(RingLockTest, ALetGoRingAimsAtTheNearestSixtyDegreeStepWithAFullTurnCarried) {
    struct Case {
        float releasedAt; // degrees
        float target;     // degrees, before the carried turn
    } cases[] = {
        {89, 60},  // 29 past a step: back
        {91, 120}, // 31 past: forward
        {0, 0},    {29, 0}, {31, 60}, {179, 180}, {209, 180}, {211, 240}, {359, 360},
        {-29, 360}, // below 0: reduced first
        {420 + 29, 60}, // a carried turn: reduced first
    };
    for (const Case& c : cases) {
        TRingLock lock;
        lock.m_iDraggedRing = 3;
        lock.m_fRingAngle[2] = c.releasedAt * kDeg;
        EXPECT_TRUE(lock.Snap());
        EXPECT_EQ(lock.m_iDraggedRing, 0);
        float reduced = std::fmod(std::fmod(c.releasedAt, 360.0f) + 360.0f, 360.0f);
        EXPECT_NEAR(lock.m_fRingAngle[2], reduced * kDeg + kTwoPi, 1e-4) << c.releasedAt;
        EXPECT_NEAR(lock.m_fRingTarget[2], c.target * kDeg + kTwoPi, 1e-4) << c.releasedAt;
    }
}

TEST(RingLockTest, ReductionBringsEveryAngleIntoOneTurn) {
    struct Case {
        float in, out; // radians
    } cases[] = {{0, 0}, {1, 1}, {kTwoPi + 1, 1}, {2 * kTwoPi + 3, 3}, {-1, kTwoPi - 1}, {-kTwoPi - 0.5f, kTwoPi - 0.5f}};
    for (const Case& c : cases) {
        float r = TRingLock::Reduce(c.in);
        EXPECT_NEAR(r, c.out, 1e-4) << c.in;
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, kTwoPi);
    }
}

TEST(RingLockTest, TheCarriedTurnComesAlongToTheNextGrabAndIsTakenOffAtTheRelease) {
    TRingLock lock;
    Turn(lock, 1, 0, 120); // rests at 120 + 360
    EXPECT_NEAR(lock.m_fRingAngle[0], 120 * kDeg + kTwoPi, 1e-4);
    float x, y;
    PointAt(1, 10, x, y);
    lock.Grab(1, x, y);
    PointAt(1, 70, x, y);
    lock.Drag(x, y);
    EXPECT_NEAR(lock.m_fRingAngle[0], 180 * kDeg + kTwoPi, 1e-4); // above 2 pi while held
    EXPECT_FALSE(lock.Solved());                                   // held: never solved
    lock.Snap();
    EXPECT_NEAR(lock.m_fRingTarget[0], 180 * kDeg + kTwoPi, 1e-4);
}

TEST(RingLockTest, ALetGoRingSettlesAtOnePointTwoRadiansASecond) {
    TRingLock lock;
    for (int ring = 1; ring <= 3; ++ring)
        Turn(lock, ring, 0, 180);
    Turn(lock, 4, 0, 209); // 29 degrees past 180: settles back onto it
    EXPECT_FALSE(lock.Solved());
    lock.Settle(0.05f);
    EXPECT_NEAR(lock.m_fRingAngle[3], 209 * kDeg + kTwoPi - 0.06f, 1e-4);
    lock.Settle(5.0f); // a long stall moves 0.1 s worth
    EXPECT_NEAR(lock.m_fRingAngle[3], 209 * kDeg + kTwoPi - 0.18f, 1e-4);
    lock.Settle(-1.0f); // a clock that went back moves nothing
    EXPECT_NEAR(lock.m_fRingAngle[3], 209 * kDeg + kTwoPi - 0.18f, 1e-4);
    // 29 degrees are 0.506 rad: 0.18 gone, 0.326 to go; within 6 degrees (0.105) after
    // two more steps of 0.12, on 180 after three.
    lock.Settle(0.1f);
    EXPECT_FALSE(lock.Solved());
    lock.Settle(0.1f);
    EXPECT_TRUE(lock.Solved());
    lock.Settle(0.1f);
    EXPECT_NEAR(lock.m_fRingAngle[3], lock.m_fRingTarget[3], 1e-6); // never past the target
    lock.Settle(0.1f);
    EXPECT_NEAR(TRingLock::Reduce(lock.m_fRingAngle[3]), 180 * kDeg, 1e-4);
}

TEST(RingLockTest, TheImageIsWholeWhenEveryRingStandsWithinSixDegreesOfHalfATurn) {
    struct Case {
        float angles[4]; // degrees
        bool solved;
    } cases[] = {
        {{180, 180, 180, 180}, true},
        {{174.5f, 185.5f, 180 + 360, 180 - 360}, true},
        {{173.5f, 180, 180, 180}, false},
        {{180, 180, 180, 186.5f}, false},
        {{0, 0, 0, 0}, false},
        {{180, 180, 180, 0}, false}, // three are not enough
    };
    for (const Case& c : cases) {
        TRingLock lock;
        for (int j = 0; j < 4; ++j)
            lock.m_fRingAngle[j] = lock.m_fRingTarget[j] = c.angles[j] * kDeg;
        EXPECT_EQ(lock.Solved(), c.solved) << c.angles[0] << " " << c.angles[3];
    }
}

TEST(RingLockTest, PartsSitSixtyDegreesApartAndTurnWithTheirRing) {
    struct Case {
        int part;
        float ringAngle; // radians
        float rotate;    // degrees
    } cases[] = {
        {1, 0, 180}, {2, 0, 120}, {6, 0, -120}, {1, 3.14159265f, 0}, {4, 3.14159265f, -180}, {3, kTwoPi + 1, -357.2958f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TRingLock::PartRotate(c.part, c.ringAngle), c.rotate, 1e-3) << c.part << " " << c.ringAngle;
}

TEST(RingLockTest, ResetPutsEveryRingBackAtItsStart) {
    TRingLock lock;
    Turn(lock, 2, 0, 100);
    lock.Settle(0.1f);
    lock.Reset();
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(lock.m_fRingAngle[j], 0.0f);
        EXPECT_EQ(lock.m_fRingTarget[j], 0.0f);
    }
    EXPECT_EQ(lock.m_fGrabOffset, 0.0f);
    // Four half turns are needed again.
    for (int ring = 1; ring <= 4; ++ring) {
        EXPECT_FALSE(lock.Solved());
        Turn(lock, ring, 30, 210);
    }
    EXPECT_TRUE(lock.Solved());
}


using namespace testing_support::steps;
using testing_support::DriverStep;

const int kRuins = 18, kRingsLock = 19, kCave = 33;
const int64_t kBeat = 600;
const char* const kRules = "Restore the original image to open the stone door. Click on the circles and rotate them "
                           "to move the puzzle parts. You can exchange puzzle parts by clicking between circles.";

class RingsLock : public SecondTesterTest {
protected:
    RingsLock() : SecondTesterTest(kRingsLock) {}
    TScreen_06P1& Scene() { return *dynamic_cast<TScreen_06P1*>(game.App().GetScene(kRingsLock)); }
    THintManager& Hints() { return game.App().mHintManager; }
    float Rotate(const char* part) { return std::stof(game.Property(part, "Rotate")); }
    // The happy path up to the rings: blows and pieces.
    void UpToTheRings() {
        std::vector<DriverStep> path = testing_support::RingsLockPath();
        path.erase(std::find_if(path.begin(), path.end(),
                                [](const DriverStep& step) { return step.kind == DriverStep::Kind::kCall; }),
                   path.end());
        Run(path);
        ASSERT_EQ(Scene().m_iCurState, 1);
    }
    // Ring n pressed by its grip, taken half round and let go; it settles.
    void TurnHalfRound(int n) {
        game.DragToAt("arrow_" + std::to_string(n), int(TRingLock::kCentre[n - 1][0]) - 60,
                      int(TRingLock::kCentre[n - 1][1]));
        game.AdvanceMs(kBeat);
    }
};

TEST_F(RingsLock, ThreeBlowsClearTheVinesAndEachNicheTakesItsOwnPiece) {
    game.Click("Target_use_hatchet");
    EXPECT_EQ(Message(), "This thik vines block my way to the hidden descent. Maybe i could hatch them down?");
    Run({Carry("inventory_hatchet", "Target_use_hatchet")});
    for (int blow = 1; blow <= 3; ++blow) {
        EXPECT_EQ(Scene().m_iHatchetID, blow);
        game.AdvanceMs(kBeat);
        // Back in the hand after blows 1 and 2; gone after the third.
        EXPECT_EQ(Held(), blow < 3 ? "inventory_hatchet" : "") << blow;
        EXPECT_EQ(Carries("inventory_hatchet"), blow < 3) << blow;
        if (blow < 3)
            game.Click("Target_use_hatchet");
    }
    game.Click("Target_use_bas-relief_piece_1");
    EXPECT_EQ(Message().rfind("What a strange pagan image...", 0), 0u) << Message();
    Run({Carry("inventory_bas-relief_piece_2", "Target_use_bas-relief_piece_3")});
    EXPECT_EQ(Message(), "This piece does not fit in this niche. I'd better try more suitable deepening.");
    EXPECT_TRUE(Carries("inventory_bas-relief_piece_2"));
    EXPECT_FALSE(Scene().m_bBasReliefSet2);
    for (int piece : {3, 1, 2}) {
        EXPECT_EQ(Scene().m_iCurState, 0);
        EXPECT_FALSE(Visible("arrow_5"));
        const std::string n = std::to_string(piece);
        Run({Carry("inventory_bas-relief_piece_" + n, "Target_use_bas-relief_piece_" + n), Wait(kBeat)});
        EXPECT_FALSE(Carries(("inventory_bas-relief_piece_" + n).c_str()));
    }
    // The last piece tangles the image: the rings' puzzle begins.
    EXPECT_TRUE(Scene().m_bBasReliefSet0 && Scene().m_bBasReliefSet1 && Scene().m_bBasReliefSet2);
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_EQ(Message().rfind("Oh, no! It got tangled now!", 0), 0u) << Message();
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, kRules);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_06P1_skip");
    EXPECT_TRUE(Visible("arrow_5"));
    EXPECT_TRUE(Visible("arrow_6"));
}

TEST_F(RingsLock, EachRingTurnedHalfRoundByItsGripOpensTheDoorIntoTheCave) {
    UpToTheRings();
    TurnHalfRound(1);
    EXPECT_NEAR(TRingLock::Reduce(Scene().rings.m_fRingAngle[0]), 3.14159f, 1e-3);
    // Half a turn on, with the full turn a released ring carries.
    EXPECT_NEAR(Rotate("1_1"), 180 - 540, 0.1);
    EXPECT_NEAR(Rotate("1_2"), 180 - 600, 0.1); // sixty degrees further
    EXPECT_NEAR(Rotate("2_1"), 180, 0.1); // the others stay
    for (int n = 2; n <= 3; ++n)
        TurnHalfRound(n);
    EXPECT_EQ(Scene().m_iCurState, 1);
    TurnHalfRound(4);
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    EXPECT_FALSE(Visible("arrow_5"));
    Run({UntilState(kCave)});
}

TEST_F(RingsLock, APressOnTheListAreaStaysAtTheDoor) {
    UpToTheRings();
    ASSERT_FALSE(game.App().mInGameMenu.m_strFinalAction.empty()) << "the rules in the panel's list area";
    game.MoveToAt(512, 715);
    game.AdvanceMs(kBeat); // the panel rises
    game.ClickAt(512, 715);
    game.AdvanceMs(2 * kBeat);
    EXPECT_EQ(game.State(), kRingsLock);
}

TEST_F(RingsLock, TheHintButtonShowsTheVinesThenEachMissingNicheAndSkipsTheRings) {
    using testing_support::PressHintButton;
    testing_support::HintSeen seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_use_hatchet"));
    EXPECT_FALSE(seen.used) << "a place shown, the hint kept";
    std::vector<DriverStep> path = testing_support::RingsLockPath();
    Run({path.begin(), path.begin() + 6}); // three blows
    ASSERT_EQ(Scene().m_iHatchetID, 3);
    seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_use_bas-relief_piece_1"));
    Run({path.begin() + 6, path.begin() + 8}); // the first piece in its niche
    seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_use_bas-relief_piece_2"));
    EXPECT_FALSE(seen.used);
    Run({path.begin() + 8, path.begin() + 12});
    ASSERT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(PressHintButton(game).Nowhere()) << "the rings: the skip button, filling yet";
}

TEST_F(RingsLock, ResetPutsTheRingsBackAndTheFullSkipButtonOpensTheDoor) {
    game.App().mMenu->m_Difficulty.m_iDifficulty = 1; // the skip fills in 45 s
    UpToTheRings();
    TurnHalfRound(2);
    game.Click("GAMEMENU_reset_button");
    game.RunFrames(1);
    for (float angle : Scene().rings.m_fRingAngle)
        EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(Rotate("2_1"), 180, 0.1);
    EXPECT_EQ(Scene().m_iCurState, 1);

    game.JumpMs(46000);
    game.RunFrames(1);
    game.Click("GAMEMENU_skip_button");
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_FALSE(Hints().m_bSkipMode);
    Run({UntilState(kCave)});
}

TEST_F(RingsLock, ADoorOpeningSavedHalfWayOpensIntoTheCaveAfterALoad) {
    game.App().mMenu->m_Difficulty.m_iDifficulty = 1; // the skip fills in 45 s
    UpToTheRings();
    game.JumpMs(46000);
    game.RunFrames(1);
    game.Click("GAMEMENU_skip_button");
    ASSERT_EQ(Scene().m_iCurState, 2);
    ASSERT_TRUE(Playing("screen\\Screen_06_p1\\door_open.xml"));
    SaveAndRestart(kTester, 1);
    ASSERT_TRUE(game.RunUntilState(kCave, 200)) << "in state " << game.State();
}

TEST_F(RingsLock, TheRingsLastAsLongAsTheSceneObjectAndSkipRestartsOnEachEntry) {
    UpToTheRings();
    TurnHalfRound(1);
    game.JumpMs(10000);
    game.Click("Target_Back");
    ASSERT_TRUE(game.RunUntilState(kRuins, 200));
    game.App().SetState(kRingsLock);
    ASSERT_TRUE(game.RunUntilState(kRingsLock, 200));
    game.AdvanceMs(kBeat);
    EXPECT_NEAR(TRingLock::Reduce(Scene().rings.m_fRingAngle[0]), 3.14159f, 1e-3);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_LT(hxGetGameTime() - Hints().m_fSkipStartTime, 1.0f); // from 0, not from 10 s
    ASSERT_TRUE(game.Save());
    const std::string saved = game.SaveSection("Screen_06P1_State");
    EXPECT_NE(saved.find("m_iHatchetID=\"3\" m_bBasReliefSet0=\"1\""), std::string::npos) << saved;

    // A new game object on the same files: the rings start at 0, the phase comes back.
    const auto profile = game.Profile();
    game.Quit();
    testing_support::GameDriver again(profile, Options(kTester, 1));
    ASSERT_TRUE(again.Reload());
    ASSERT_EQ(again.State(), kRingsLock);
    auto* rings = dynamic_cast<TScreen_06P1*>(again.App().GetScene(kRingsLock));
    EXPECT_EQ(rings->m_iCurState, 1);
    EXPECT_EQ(rings->m_iHatchetID, 3);
    for (float angle : rings->rings.m_fRingAngle)
        EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(again.App().mHintManager.m_bSkipMode);
}

TEST_F(RingsLock, ASavedBlowCountIsKeptWithinTheThreeBlows) {
    const int cases[][2] = {{9, 3}, {-4, 0}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Scene().m_iHatchetID = c[0]; // as a saved game may hold it
        ASSERT_TRUE(game.Save());
        ASSERT_TRUE(game.Reload());
        ASSERT_EQ(game.State(), kRingsLock);
        EXPECT_EQ(Scene().m_iHatchetID, c[1]);
    }
}

} // namespace screen_06p1_test
