// The station clock played by presses: the penknife, the key put in and turned, the back
// door, the saw and the metal piece; the clock solved by six drops, the train lever and
// the way back to the hall, which shows what happened here. Turning a held piece, a
// refused drop, a drop beside the boards, a drop on the piece's own new place; the reset
// in every stage and the skip. The key in the lock across a restart and a change of
// player.
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter3/Screen_22.h"
#include "game/scenes/chapter3/Screen_22P1.h"
#include "platform/WindowMessages.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"

namespace screen_22p1_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kStationHall = 48, kStationClock = 49;
const char* const kKeyhole = "Target_use_locker_key";

class StationClockTest : public SceneFixture {
protected:
    StationClockTest() : SceneFixture({"Player", 3, false, ""}) { SetDifficulty(1); }
    TScreen_22P1& Clock() { return SceneOf<TScreen_22P1>(kStationClock); }
    void EnterWithItems() {
        Enter(kStationClock, {{"inventory_locker_key", "Locker Key"}, {"inventory_metal_puzzle", "Metal Puzzle"}});
    }
    const TClockCell& Cell(int n) { return Clock().m_Cell[size_t(n)]; }
    void ExpectCell(int n, bool alt, int x, int y, int rotate) {
        SCOPED_TRACE("SQUARE_" + std::to_string(n));
        EXPECT_EQ(Cell(n).bAlt, alt);
        EXPECT_EQ(Cell(n).x, x);
        EXPECT_EQ(Cell(n).y, y);
        EXPECT_EQ(Cell(n).rotate, rotate);
        const std::string widget = "SQUARE_" + std::to_string(n);
        EXPECT_EQ(Float(widget, "Left"), float(x * 55 + (alt ? 610 : 335)));
        EXPECT_EQ(Float(widget, "Top"), float(y * 55 + 345));
        EXPECT_EQ(Float(widget, "Rotate"), float(rotate * 90));
    }
    bool AtStart() {
        const TClockBoard start = ClockStart();
        for (int n = 0; n < kClockPieces; ++n) {
            const TClockCell& a = Cell(n);
            const TClockCell& b = start[size_t(n)];
            if (a.x != b.x || a.y != b.y || a.rotate != b.rotate || a.bAlt != b.bAlt)
                return false;
        }
        return true;
    }
    void RightPressAt(int x, int y) {
        game.MouseMessageAt(platform::WM_RBUTTONDOWN, x, y);
        game.MouseMessageAt(platform::WM_RBUTTONUP, x, y);
    }
};

TEST_F(StationClockTest, TheLockerTheClockAndTheTrainLever) {
    EnterWithItems();
    EXPECT_EQ(TargetKind(Clock(), kKeyhole), -1);
    // The reset is the hint maker's in every stage (its button shows with the skip).
    Clock().ResetPuzzle();
    EXPECT_EQ(Clock().m_iCurState, 0);
    EXPECT_TRUE(AtStart());

    const std::vector<DriverStep> locker = ClockLockerPath();
    size_t next = 0;
    RunThrough(locker, next, "press penknife");
    EXPECT_TRUE(Carries("inventory_penknife"));
    EXPECT_TRUE(Clock().m_bPenknifeTaken);
    EXPECT_EQ(TargetKind(Clock(), kKeyhole), 2);
    game.Click(kKeyhole);
    EXPECT_EQ(Message(), "You could not open a locker without a key.");
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(Message(), "The locker key should be used here...");

    RunThrough(locker, next, "carry inventory_locker_key to Target_use_locker_key");
    EXPECT_FALSE(Carries("inventory_locker_key"));
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(TargetKind(Clock(), kKeyhole), 14);
    EXPECT_TRUE(Playing("screen\\Screen_22_P1\\use_locker_key.xml"));
    EXPECT_FALSE(Visible("Particle_use_locker_key"));
    RunThrough(locker, next, "press Target_use_locker_key");
    EXPECT_TRUE(Clock().m_bLockerKeyTurned);
    EXPECT_EQ(TargetKind(Clock(), kKeyhole), -1);
    EXPECT_EQ(TargetKind(Clock(), "back_closed"), 14);
    RunThrough(locker, next, "press back_closed");
    EXPECT_TRUE(Clock().m_bDoorOpened);
    EXPECT_TRUE(Playing("screen\\Screen_22_P1\\open_locker.xml"));
    EXPECT_EQ(TargetKind(Clock(), "back_closed"), -1);
    EXPECT_TRUE(Visible("metal-working_saw"));
    RunThrough(locker, next, "press metal-working_saw");
    EXPECT_TRUE(Carries("inventory_metal-working_saw"));
    EXPECT_EQ(TargetKind(Clock(), "Target_use_metal_puzzle"), 2);
    game.Click("Target_use_metal_puzzle");
    EXPECT_EQ(Message().rfind("What an intricate box.", 0), 0u);
    Run({locker.begin() + long(next), locker.end()});
    EXPECT_TRUE(Clock().m_bMetalPuzzleUsed);
    EXPECT_FALSE(Carries("inventory_metal_puzzle"));
    EXPECT_EQ(Clock().m_iCurState, 1);
    EXPECT_FALSE(Visible("Target_use_metal_puzzle"));
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_22P1_skip");
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction.rfind("The box opens when correct time is set.", 0), 0u);
    for (int n = 0; n < kClockPieces; ++n)
        EXPECT_EQ(TargetKind(Clock(), "SQUARE_" + std::to_string(n)), n == 6 ? -1 : 14) << n;
    EXPECT_TRUE(AtStart());

    // The six drops: each piece lies where it was dropped, turned as it was turned.
    const std::vector<DriverStep> solve = ClockSolvePath();
    next = 0;
    RunThrough(solve, next, "drop SQUARE_0");
    EXPECT_EQ(Held(), "");
    ExpectCell(0, true, 0, 1, 0);
    RunThrough(solve, next, "drop SQUARE_2");
    ExpectCell(2, false, 0, 0, 0);
    RunThrough(solve, next, "drop SQUARE_4");
    RunThrough(solve, next, "drop SQUARE_2");
    ExpectCell(2, true, 2, 0, 1);
    RunThrough(solve, next, "drop SQUARE_1");
    EXPECT_EQ(Clock().m_iCurState, 1);
    RunThrough(solve, next, "drop SQUARE_8");
    ExpectCell(8, false, 2, 1, 0);
    EXPECT_EQ(Clock().m_iCurState, 2);
    EXPECT_TRUE(Playing("screen\\Screen_22_P1\\win.xml"));
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    EXPECT_TRUE(Visible("train_lever"));
    std::vector<int> visited;
    EXPECT_TRUE(Clock().HasOpenTask(visited));

    // The reset after the win puts the pieces back; the win stands.
    Clock().ResetPuzzle();
    EXPECT_TRUE(AtStart());
    EXPECT_EQ(Clock().m_iCurState, 2);
    RunThrough(solve, next, "press train_lever");
    EXPECT_TRUE(Carries("inventory_train_lever"));
    const float taken = hxGetGameTime();
    WaitUntil(taken, 1.8f);
    EXPECT_EQ(game.State(), kStationClock);
    Run({solve.begin() + long(next), solve.end()});
    EXPECT_EQ(game.State(), kStationHall);
    // The hall shows the locker's progress.
    EXPECT_FALSE(Visible("Target_Screen_22_p1"));
    EXPECT_FALSE(Visible("Particle_Screen_22_p1"));
    EXPECT_FALSE(Visible("penknife"));
    EXPECT_TRUE(Visible("door_open"));
}

// Piece 7 (a right bar) lies in (2, 0) of the left board with piece 6.
TEST_F(StationClockTest, TurningAndDroppingAPieceAndTheSkip) {
    EnterWithItems();
    Run(ClockLockerPath());
    ASSERT_EQ(Clock().m_iCurState, 1);

    // Right presses turn the held piece without dropping it or a message.
    game.Click("SQUARE_7");
    EXPECT_EQ(Held(), "SQUARE_7");
    for (int k = 1; k <= 3; ++k) {
        RightPressAt(420, 370);
        game.RunFrames(5);
        EXPECT_EQ(Held(), "SQUARE_7");
        EXPECT_EQ(Cell(7).rotate, k);
        EXPECT_EQ(Float("SQUARE_7", "Rotate"), float(k * 90));
    }
    EXPECT_NE(Message(), "It doesn't work here...");
    // Its bottom bar would share (1, 0) with piece 0's: refused, turned back.
    game.ClickAt(420, 370);
    EXPECT_EQ(Held(), "");
    ExpectCell(7, false, 2, 0, 0);

    // Beside the boards: the turn stays, the cell too.
    game.Click("SQUARE_7");
    RightPressAt(560, 500);
    game.ClickAt(560, 500);
    ExpectCell(7, false, 2, 0, 1);

    // Dropped where its new place lies, (1, 0) of the right board: the press that dropped
    // it does not take it up again.
    game.Click("SQUARE_7");
    game.ClickAt(692, 372);
    game.RunFrames(5);
    EXPECT_EQ(Held(), "");
    ExpectCell(7, true, 1, 0, 1);

    // The reset in the puzzle: back to the start; the skip solves.
    game.Click("GAMEMENU_reset_button");
    EXPECT_TRUE(AtStart());
    EXPECT_EQ(Clock().m_iCurState, 1);
    Skip();
    EXPECT_EQ(Clock().m_iCurState, 2);
    EXPECT_TRUE(ClockShowsTime(Clock().m_Cell));
    ExpectCell(0, true, 0, 1, 0);
    EXPECT_TRUE(Playing("screen\\Screen_22_P1\\win.xml"));
    EXPECT_TRUE(Visible("train_lever"));
    EXPECT_FALSE(Hints().m_bSkipMode);

    // A saved piece is held on the boards; the key and the door stay as they were.
    ASSERT_TRUE(game.Save());
    EXPECT_EQ(SavedAttribute("Screen_22P1", "m_Cell0_bAlt"), "1");
    EXPECT_EQ(SavedAttribute("Screen_22P1", "m_Cell4_rotate"), "2");
    ReloadEdited("Screen_22P1", {{"m_Cell7_x", "9"}, {"m_Cell7_y", "-3"}, {"m_Cell7_rotate", "-5"}, {"m_Cell7_bAlt", "1"}});
    ASSERT_EQ(game.State(), kStationClock);
    ExpectCell(7, true, 2, 0, 3);
    EXPECT_TRUE(Clock().m_bDoorOpened);
    EXPECT_EQ(Clock().m_iCurState, 2);
}

// The key-in-the-lock flag is not saved: the keyhole's hand pointer in the saved game
// brings it back, after a restart and after another player has played; once turned, a
// restart shows no sparkle over the keyhole.
TEST_F(StationClockTest, TheKeyInTheLockTurnsAfterARestart) {
    EnterWithItems();
    Run({Press("penknife"), Wait(1500), Carry("inventory_locker_key", kKeyhole), Wait(1500)});
    ASSERT_EQ(TargetKind(Clock(), kKeyhole), 14);
    SaveAndRestart("Player", 5);
    ASSERT_EQ(game.State(), kStationClock);
    EXPECT_TRUE(Clock().m_bKeyInLock);
    std::vector<int> visited;
    EXPECT_TRUE(Clock().HasOpenTask(visited));

    game.App().SetState(STATE_MAIN_MENU);
    game.RunFrames(60);
    game.LogIn("Ines");
    game.App().RecreateScenes();
    game.LogIn("Player");
    game.App().RecreateScenes();
    EXPECT_FALSE(Clock().m_bKeyInLock) << "made anew";
    ASSERT_TRUE(game.Reload());
    game.AdvanceMs(1000);
    ASSERT_EQ(game.State(), kStationClock);
    EXPECT_TRUE(Clock().m_bKeyInLock);
    game.Click(kKeyhole);
    EXPECT_TRUE(Clock().m_bLockerKeyTurned);
    EXPECT_EQ(TargetKind(Clock(), "back_closed"), 14);
    EXPECT_FALSE(Visible("Particle_use_locker_key"));

    // Turned, then a restart: no sparkle over the keyhole, which is no target any more.
    SaveAndRestart("Player", 6);
    ASSERT_EQ(game.State(), kStationClock);
    ASSERT_LT(game.App().mMenu->m_Difficulty.m_iDifficulty, 2);
    EXPECT_FALSE(Visible("Particle_use_locker_key"));
    EXPECT_EQ(TargetKind(Clock(), kKeyhole), -1);
    EXPECT_EQ(TargetKind(Clock(), "back_closed"), 14);
}

} // namespace screen_22p1_test
