// Every puzzle where the player moves something, as a table: the pointer's travel and the
// press (or release) that ends it may all reach the game before one update, as input
// piles up while a machine is busy. What ends where must be what a slow hand gives, each
// message with an update after it.
#include "game/scenes/chapter2/Screen_08.h"
#include "game/scenes/chapter2/Screen_08P1.h"
#include "game/scenes/chapter2/Screen_10P1.h"
#include "game/scenes/chapter2/Screen_15P1.h"
#include "game/scenes/chapter2/WeightLock.h"
#include "game/scenes/chapter3/Screen_16P1.h"
#include "game/scenes/chapter3/Screen_18P1.h"
#include "game/scenes/chapter3/Screen_22P1.h"
#include "platform/WindowMessages.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_08P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_10P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_15P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_16P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"

#include <functional>
#include <sstream>

namespace puzzle_drags_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kRiver = 23, kGateLock = 24, kVines = 27, kLocomotive = 32, kWeights = 36, kRitual = 39, kCellarDoor = 42,
          kStationClock = 49;

class PuzzleDrags;

// How the hand moves: a press on a button it travels to; a piece taken up with a click
// and put down with a press where it travels to; a piece pressed and dragged with the
// button held, let go where it travels to.
enum class Hand { kPress, kCarry, kDrag };

struct DragPuzzle {
    const char* name;
    int state;
    // From the entry (the second tester granted the scene's items) to where the move can
    // be made.
    std::vector<DriverStep> prepare;
    Hand hand;
    std::string from; // the piece taken up or dragged
    std::string to;   // the widget it travels to; empty: the point
    int x = 0, y = 0; // a play-area point; for a drag, the distance from the piece
    int64_t settle = 0;
    std::vector<std::string> watched; // whose places show the outcome
    std::function<std::string(PuzzleDrags&)> record; // the puzzle's own record of it
};

void PrintTo(const DragPuzzle& puzzle, std::ostream* out) { *out << puzzle.name; }

class PuzzleDrags : public SceneFixture, public ::testing::WithParamInterface<DragPuzzle> {
protected:
    PuzzleDrags() : SceneFixture({"Mara", 1, true, "Mara"}) { SetDifficulty(1); }

public:
    template <class Scene>
    Scene& At(int state) {
        return SceneOf<Scene>(state);
    }

protected:
    void Begin(const DragPuzzle& puzzle) {
        // The ritual takes the shards once the fake crystal has been cast at the river.
        SceneOf<TScreen_08>(kRiver).m_bFakeCrystalTaken = true;
        Enter(puzzle.state);
        Run(puzzle.prepare);
    }
    // The same player chosen again in the player list: every scene and the saved game
    // made anew.
    void ChooseThePlayerAgain() {
        game.App().SetState(STATE_MAIN_MENU);
        game.RunFrames(60);
        game.App().RecreateScenes();
        game.App().ResetSaveDocument();
    }
    // The hand's move; queued: every message after the first press before one update.
    void Move(const DragPuzzle& puzzle, bool queued) {
        int sx = 0, sy = 0, dx = 0, dy = 0;
        if (puzzle.hand == Hand::kPress)
            game.WindowPoint(512, 384, sx, sy);
        else
            ASSERT_TRUE(game.WidgetCentre(puzzle.from, sx, sy)) << puzzle.from;
        if (!puzzle.to.empty()) {
            ASSERT_TRUE(game.WidgetCentre(puzzle.to, dx, dy)) << puzzle.to;
        } else if (puzzle.hand == Hand::kDrag) {
            int ox = 0, oy = 0, px = 0, py = 0;
            game.WindowPoint(0, 0, ox, oy);
            game.WindowPoint(puzzle.x, puzzle.y, px, py);
            dx = sx + px - ox;
            dy = sy + py - oy;
        } else {
            game.WindowPoint(puzzle.x, puzzle.y, dx, dy);
        }
        const bool held = puzzle.hand == Hand::kDrag;
        if (puzzle.hand == Hand::kCarry) {
            game.Click(puzzle.from);
        } else {
            game.QueueMouse(platform::WM_MOUSEMOVE, sx, sy);
            if (held)
                game.QueueMouse(platform::WM_LBUTTONDOWN, sx, sy);
            game.RunFrames(1);
        }
        const auto send = [&](uint32_t message, int x, int y) {
            game.QueueMouse(message, x, y, held);
            if (!queued)
                game.RunFrames(1);
        };
        for (int i = 1; i <= 4; ++i)
            send(platform::WM_MOUSEMOVE, sx + (dx - sx) * i / 4, sy + (dy - sy) * i / 4);
        if (!held)
            send(platform::WM_LBUTTONDOWN, dx, dy);
        send(platform::WM_LBUTTONUP, dx, dy);
        if (queued)
            game.RunFrames(1);
        game.AdvanceMs(puzzle.settle);
    }
    std::string Outcome(const DragPuzzle& puzzle) {
        std::ostringstream out;
        for (const std::string& widget : puzzle.watched)
            out << widget << " at " << game.Property(widget, "Left") << ", " << game.Property(widget, "Top")
                << " turned " << game.Property(widget, "Rotate") << "; ";
        out << "held: " << Held() << "; " << puzzle.record(*this);
        return out.str();
    }
};

std::string Numbers(std::initializer_list<float> numbers) {
    std::ostringstream out;
    for (float n : numbers)
        out << n << ' ';
    return out.str();
}

template <class Array>
std::string Each(const Array& values) {
    std::ostringstream out;
    for (const auto& v : values)
        out << v << ' ';
    return out.str();
}

std::vector<DriverStep> GateLockOpened() {
    const std::vector<DriverStep> path = LockPath();
    size_t next = 0;
    return StepsUntil(path, next, "press u_arrow");
}

std::vector<DriverStep> Joined(std::vector<DriverStep> a, const std::vector<DriverStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<DragPuzzle>& Puzzles() {
    static const std::vector<DragPuzzle> puzzles = {
        {"GateLock", kGateLock, GateLockOpened(), Hand::kPress, "", "u_arrow", 0, 0, 300, {"u_arrow"},
         [](PuzzleDrags& t) {
             std::ostringstream out;
             for (const TLockCell& cell : t.At<TScreen_08P1>(kGateLock).m_Cells)
                 out << cell.kind << ':' << cell.x << ',' << cell.y << ' ';
             return out.str();
         }},
        {"Vines", kVines, {Carry("inventory_glove", "Target_use_glove"), Wait(400)}, Hand::kCarry, "point_2_lvl1", "",
         VinesSolvingMoves(1)[0].x, VinesSolvingMoves(1)[0].y, 400, {"point_2_lvl1"},
         [](PuzzleDrags& t) {
             const TScreen_10P1& vines = t.At<TScreen_10P1>(kVines);
             return Numbers({float(vines.m_iLevel), vines.m_vVertex[1].x, vines.m_vVertex[1].y});
         }},
        {"LocomotiveBars", kLocomotive, {Wait(400)}, Hand::kDrag, "X03", "", 3 * 64, 0, 300, {"X03"},
         [](PuzzleDrags& t) { return Numbers({float(t.At<THiddenObjectGame>(kLocomotive).m_iCurState)}); }},
        {"Weights", kWeights, Joined(WeightsPlacingPath({2, 1, 3, 4}), {Wait(1600)}), Hand::kCarry, "weight1",
         "weight2", 0, 0, 3000, {"weight1", "weight2"},
         [](PuzzleDrags& t) { return Each(t.At<TScreen_15P1>(kWeights).m_iPosToWId); }},
        {"Snake", kWeights, Joined(WeightsPlacingPath({1, 2, 3, 4}), {Wait(1600)}), Hand::kCarry, "snake1", "",
         284 + 30 * (SnakeOwnColumn(1) - 1), int(kSnakeRowY), 400, {"p_snake1"},
         [](PuzzleDrags& t) {
             const TScreen_15P1& lock = t.At<TScreen_15P1>(kWeights);
             return Each(lock.m_iPuzzleX) + Each(lock.m_bPuzzleDone);
         }},
        {"RitualCrystals", kRitual, RitualLayingPath(), Hand::kCarry, "c1", "c7", 0, 0, 1000, {"1_n", "7_n"},
         [](PuzzleDrags& t) { return Each(t.At<TScreen_16P1>(kRitual).Codes()); }},
        {"CellarDoor", kCellarDoor, CellarDoorHandlePath(), Hand::kPress, "", "affector", 0, 0, 500, {"affector"},
         [](PuzzleDrags& t) {
             const TDoorBoard& board = t.At<TScreen_18P1>(kCellarDoor).m_Board;
             return board.arms[0] + ' ' + board.arms[1] + ' ' + std::to_string(board.hasObj);
         }},
        // Piece 0, turned three times, from the left board's cell (1, 0) to (0, 0).
        {"StationClock", kStationClock, ClockLockerPath(), Hand::kCarry, "SQUARE_0", "", 365, 375, 200, {"SQUARE_0"},
         [](PuzzleDrags& t) {
             const TClockCell& cell = t.At<TScreen_22P1>(kStationClock).m_Cell[0];
             return Numbers({float(cell.x), float(cell.y), float(cell.rotate), float(cell.bAlt)});
         }},
    };
    return puzzles;
}

TEST_P(PuzzleDrags, TheHandsLastTravelCountsWhenItComesWithTheDrop) {
    const DragPuzzle& puzzle = GetParam();
    Begin(puzzle);
    const std::string before = Outcome(puzzle);
    Move(puzzle, false);
    const std::string slow = Outcome(puzzle);
    EXPECT_NE(slow, before) << "the slow hand moved nothing";

    ChooseThePlayerAgain();
    Begin(puzzle);
    ASSERT_EQ(Outcome(puzzle), before);
    Move(puzzle, true);
    EXPECT_EQ(Outcome(puzzle), slow);
}

INSTANTIATE_TEST_SUITE_P(Table, PuzzleDrags, ::testing::ValuesIn(Puzzles()),
                         [](const ::testing::TestParamInfo<DragPuzzle>& info) { return info.param.name; });

} // namespace puzzle_drags_test
