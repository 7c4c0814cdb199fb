// The celtic cross: the hexagonal board's rules as pure functions, and the scene played by
// presses.
#include "game/scenes/chapter1/HexGrid.h"
#include "engine/cache/hxResourceCache.h"
#include "framework/graphics/MemoryImage.h"
#include "game/scenes/chapter1/Screen_05P1.h"
#include "tests/game/scenes/MiniGameTest.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace screen_05p1_test {

using Cell = std::pair<int, int>;

// Asks for the six directions in turn and keeps those that Neighbour accepts. A set makes the
// comparison independent of the order of directions, and a direction that repeated a cell would
// leave the set too small.
std::set<Cell> Neighbours(int row, int column) {
    std::set<Cell> found;
    for (int direction = 0; direction < 6; ++direction) {
        int r, c;
        if (THexGrid::Neighbour(row, column, direction, r, c))
            found.insert({r, c});
    }
    return found;
}

// Neighbours in a row are two columns apart and those in the next rows one column, so 3,5 touches
// 3,3 and 3,7 as well as 2,4, 2,6, 4,4 and 4,6. At the edges the rest fall away: 1,3 has no row 0
// and keeps four, 5,9 has neither row 6 nor column 10 and keeps two.
TEST(HexGridRules, NeighboursLieOnTheSixSidesWithinTheBoard) {
    const std::pair<Cell, std::set<Cell>> cases[] = {
        {{3, 5}, {{3, 3}, {3, 7}, {2, 4}, {4, 6}, {4, 4}, {2, 6}}},
        {{1, 3}, {{1, 1}, {1, 5}, {2, 4}, {2, 2}}},
        {{3, 1}, {{3, 3}, {2, 2}, {4, 2}}},
        {{5, 9}, {{5, 7}, {4, 8}}},
        {{2, 8}, {{2, 6}, {1, 7}, {3, 9}, {3, 7}, {1, 9}}},
    };
    for (const auto& [cell, expected] : cases)
        EXPECT_EQ(Neighbours(cell.first, cell.second), expected) << cell.first << "," << cell.second;
}

// A default-constructed grid holds the start layout. Its 13 pieces are all unsatisfied: the 6
// stands alone and the others have two occupied neighbours.
TEST(HexGridRules, TheStartLayoutSatisfiesNoPiece) {
    THexGrid grid;
    int pieces = 0;
    for (int r = 1; r <= THexGrid::kRows; ++r)
        for (int c = 1; c <= THexGrid::kColumns; ++c) {
            // 0 is an empty cell, which has no piece to judge.
            if (grid.At(r, c) == 0)
                continue;
            ++pieces;
            EXPECT_FALSE(grid.PieceSatisfied(r, c)) << r << "," << c;
            EXPECT_EQ(grid.OccupiedNeighbours(r, c), grid.At(r, c) == 6 ? 0 : 2) << r << "," << c;
        }
    EXPECT_EQ(pieces, 13);
    EXPECT_FALSE(grid.Solved());
}

// Plays the solving moves on the bare rules, without the scene. Solved must turn true after move
// index 11 and not before, or the scene would end the puzzle early.
TEST(HexGridRules, TheTwelveMovesSolveTheBoardOnlyAtTheLast) {
    THexGrid grid;
    const auto& moves = testing_support::CelticCrossSolvingMoves();
    ASSERT_EQ(moves.size(), 12u);
    for (size_t i = 0; i < moves.size(); ++i) {
        int fromRow, fromColumn, toRow, toColumn;
        // The four numbers have no value until the names are parsed, so a name that fails must end
        // the test before Move reads them.
        ASSERT_TRUE(THexGrid::ParseCellName(moves[i].first, fromRow, fromColumn));
        ASSERT_TRUE(THexGrid::ParseCellName(moves[i].second, toRow, toColumn));
        ASSERT_TRUE(grid.Move(fromRow, fromColumn, toRow, toColumn)) << "move " << i;
        EXPECT_EQ(grid.Solved(), i + 1 == moves.size()) << "after move " << i;
    }
    // Solving by hand has to end in the very layout that SetSolvedLayout gives, cell by cell; the
    // scene's skip is held to the same layout further down.
    THexGrid solved;
    solved.SetSolvedLayout();
    for (int i = 0; i < THexGrid::kCells; ++i)
        EXPECT_EQ(grid.cells[i], solved.cells[i]) << i;
}

// A refused move must return false and leave the board as it was. The same grid serves the four
// cases, so the comparison after each one is an ASSERT: a changed board would make the next case
// meaningless.
TEST(HexGridRules, APieceGoesOnlyFromAPieceOntoAnEmptyCell) {
    THexGrid grid;
    // A copy by value, which the moves tried on grid cannot touch.
    const THexGrid start = grid;
    const std::pair<Cell, Cell> refused[] = {
        {{1, 3}, {1, 5}}, // onto a piece
        {{1, 3}, {1, 3}}, // onto its own cell
        {{2, 4}, {3, 3}}, // from an empty cell
        {{1, 3}, {0, 4}}, // off the board
    };
    for (const auto& [from, to] : refused) {
        EXPECT_FALSE(grid.Move(from.first, from.second, to.first, to.second));
        for (int i = 0; i < THexGrid::kCells; ++i)
            ASSERT_EQ(grid.cells[i], start.cells[i]);
    }
}

// A name is x, the row, y, the column, with row 1 to 5 and column 1 to 9. ParseCellName tolerates
// a tail, so x1y1_g reads as 1,1, while IsCellPieceName wants the bare name.
TEST(HexGridRules, CellNamesGiveOnlyCellsOfTheBoard) {
    struct Case {
        const char* name;
        bool valid;
        int row, column;
    };
    const Case cases[] = {
        {"x2y4", true, 2, 4}, {"x5y9", true, 5, 9}, {"x1y1_g", true, 1, 1}, {"x0y5", false, 0, 0},
        {"x6y1", false, 0, 0}, {"x1y0", false, 0, 0}, {"x9y9", false, 0, 0}, {"xay1", false, 0, 0},
        {"y1x1", false, 0, 0}, {"x1", false, 0, 0},
    };
    for (const Case& c : cases) {
        int row = 0, column = 0;
        EXPECT_EQ(THexGrid::ParseCellName(c.name, row, column), c.valid) << c.name;
        // The out values are compared just for valid names; for the others only the refusal
        // counts.
        if (c.valid) {
            EXPECT_EQ(row, c.row) << c.name;
            EXPECT_EQ(column, c.column) << c.name;
        }
    }
    EXPECT_EQ(THexGrid::CellName(3, 7), "x3y7");
    EXPECT_TRUE(THexGrid::IsCellPieceName("x3y7"));
    EXPECT_FALSE(THexGrid::IsCellPieceName("x3y7_g"));
    EXPECT_FALSE(THexGrid::IsCellPieceName("inventory_trowel"));
}

// Set keeps 1, 4 and 6 and turns any other number tried here into 0, an empty cell.
TEST(HexGridRules, OnlyPieceNumbersAreKeptOnTheBoard) {
    THexGrid grid;
    // The order carries meaning: 2 comes right after 6, so reading 0 then shows that a refused
    // number empties the cell and does not leave the old piece standing.
    const std::pair<int, int> values[] = {{0, 0}, {1, 1}, {4, 4}, {6, 6}, {2, 0}, {-1, 0}, {7, 0}, {1 << 30, 0}};
    for (const auto& [value, kept] : values) {
        grid.Set(2, 4, value);
        EXPECT_EQ(grid.At(2, 4), kept) << value;
    }
    // Row 0 and row 6 are outside the board, so these two calls must leave the first cell empty.
    grid.Set(0, 0, 4);
    grid.Set(6, 10, 4);
    EXPECT_EQ(grid.cells[0], 0);
}

} // namespace screen_05p1_test

namespace screen_05p1_test {

const int kCross = 15, kForest = 14;

// Fixture for the scene. The state is 1 while the puzzle runs, 2 when the cross is solved and 3
// once the picklock is taken. Helpers bring it to a given point by presses, and the board is then
// read straight from m_iGrid.
class CelticCrossScene : public MiniGameTest {
protected:
    // The cast is unchecked, so kCross must stay the number under which this scene is registered.
    TScreen_05P1& Scene() { return *static_cast<TScreen_05P1*>(game.App().GetScene(kCross)); }
    // The cursor kind of the scene's target on that widget; 0 when it is none.
    int TargetKind(const std::string& widget) {
        // Takes the first target with that name. In these tests 14 marks a cell with a piece and 2
        // a place where something can be put.
        for (const TTargetObject& target : Scene().targetObjects)
            if (target.widgetName == widget)
                return target.cursorKind;
        return 0;
    }
    int CellTargets() {
        int count = 0;
        // Tries each row and column pair, including those that are no cell. Such names match no
        // target and add nothing, which is why the running puzzle gives 19.
        for (int r = 1; r <= THexGrid::kRows; ++r)
            for (int c = 1; c <= THexGrid::kColumns; ++c)
                count += TargetKind(THexGrid::CellName(r, c)) != 0;
        return count;
    }
    // The trowel's three digs and the snowflake: the puzzle runs.
    void OpenTheHollow() {
        const std::vector<testing_support::DriverStep> path = testing_support::CelticCrossPath();
        for (const testing_support::DriverStep& step : path) {
            // The shared path goes on to solve the board, so it is cut by text at the first
            // solving press. Were that text not met, the whole path would run and the state check
            // below would fail.
            if (step.Describe() == "press " + testing_support::CelticCrossSolvingMoves()[0].first)
                break;
            Run({step});
        }
        ASSERT_EQ(Scene().m_iCurState, 1);
    }
    // Two presses make a move: the first takes the piece onto the cursor, the second puts it down.
    void Move(const std::string& from, const std::string& to) {
        game.Click(from);
        game.Click(to);
    }
    // Both tools must be in the inventory from the start, since the path's carry steps take them
    // from there.
    void EnterWithTools() {
        Enter(kCross, {{"inventory_trowel", "Trowel"}, {"inventory_snowflake_puzzle", "Snowflake Puzzle"}});
    }
};

// Walks the shared path piece by piece. next is the position in it: RunThrough runs up to and
// including the named step and moves next on, so the checks between the calls see the scene
// exactly after that step.
TEST_F(CelticCrossScene, HappyPathByPresses) {
    EnterWithTools();
    EXPECT_EQ(CellTargets(), 0) << "the cells wait for the snowflake";
    // The colour is hexadecimal text with alpha in the top byte; 0 therefore means fully
    // transparent.
    EXPECT_EQ(std::strtoul(game.Property("x3y5", "Color").c_str(), nullptr, 16), 0u) << "the centre piece hidden";
    const std::vector<testing_support::DriverStep> path = testing_support::CelticCrossPath();
    size_t next = 0;
    for (int dig = 1; dig <= 3; ++dig) {
        SCOPED_TRACE("dig " + std::to_string(dig));
        // The first dig brings the trowel from the inventory. It then stays on the cursor, so digs
        // two and three are plain presses.
        RunThrough(path, next, dig == 1 ? "carry inventory_trowel to Target_use_trowel" : "press Target_use_trowel");
        EXPECT_EQ(Scene().m_iTrowelCnt, dig);
        EXPECT_TRUE(Playing(("screen\\Screen_05_p1\\use_inventory_trowel_" + std::to_string(dig) + ".xml").c_str()));
        game.AdvanceMs(600); // the dig's end
        // After the third dig the cursor is empty and the place changes hands: the trowel's target
        // goes and the snowflake's appears. The trowel itself stays in the inventory.
        EXPECT_EQ(Held(), dig < 3 ? "inventory_trowel" : "");
        EXPECT_EQ(TargetKind("Target_use_trowel"), dig < 3 ? 2 : 0);
        EXPECT_EQ(TargetKind("Target_use_snowflake_puzzle"), dig < 3 ? 0 : 2);
        EXPECT_TRUE(Carries("inventory_trowel"));
    }
    RunThrough(path, next, "carry inventory_snowflake_puzzle to Target_use_snowflake_puzzle");
    game.AdvanceMs(1000); // the snowflake goes in
    EXPECT_NE(std::strtoul(game.Property("x3y5", "Color").c_str(), nullptr, 16) >> 24, 0u)
        << "the centre piece is seen before a piece is touched";
    // It looks as the 6 it is, away from its place.
    const std::shared_ptr<Zestra::MemoryImage> centre = g_pHxResourceCache->GetImage(game.Property("x3y5", "Image")),
                                               six = g_pHxResourceCache->GetImage("Screen\\Screen_05_p1\\6_r");
    ASSERT_TRUE(centre && six);
    // The sizes are compared first, and the && stops there if they differ, so std::equal never
    // reads past the smaller picture.
    EXPECT_TRUE(centre->width == six->width && centre->height == six->height &&
                std::equal(centre->ReadBits(), centre->ReadBits() + size_t(six->width) * size_t(six->height),
                           six->ReadBits()));
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_FALSE(Carries("inventory_snowflake_puzzle"));
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction.substr(0, 30), "Place puzzle pieces so that ea");
    EXPECT_EQ(CellTargets(), 19);
    EXPECT_EQ(TargetKind("x1y3"), 14) << "a piece";
    EXPECT_EQ(TargetKind("x2y4"), 2) << "an empty cell";
    const auto& moves = testing_support::CelticCrossSolvingMoves();
    RunThrough(path, next, "press " + moves[0].first);
    EXPECT_EQ(Held(), moves[0].first);
    RunThrough(path, next, "press " + moves[0].second);
    EXPECT_EQ(Held(), "");
    // The kinds swap with the piece: the cell it left accepts one now, and the cell it reached can
    // be picked up from.
    EXPECT_EQ(TargetKind(moves[0].first), 2);
    EXPECT_EQ(TargetKind(moves[0].second), 14);
    // Starts at 1 because move 0 was played above. The state has to stay 1 through index 10 and
    // become 2 at index 11.
    for (size_t i = 1; i < moves.size(); ++i) {
        RunThrough(path, next, "press " + moves[i].first);
        RunThrough(path, next, "press " + moves[i].second);
        EXPECT_EQ(Scene().m_iCurState, i + 1 < moves.size() ? 1 : 2) << "after move " << i;
    }
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    // A solved board gives up its cell targets, so no further press can move a piece.
    EXPECT_EQ(CellTargets(), 0);
    EXPECT_TRUE(Playing("screen\\Screen_05_p1\\win.xml"));
    RunThrough(path, next, "press picklock");
    EXPECT_EQ(Scene().m_iCurState, 3);
    // Taken right after the picklock is pressed; the return to the forest must come at least one
    // second later and before two have passed.
    const float taken = hxGetGameTime();
    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.State(), kForest);
    EXPECT_GE(hxGetGameTime() - taken, 1.0f);
    EXPECT_LT(hxGetGameTime() - taken, 2.0f);
    EXPECT_TRUE(Carries("inventory_lockpick"));
}

// The rules say yellow marks a piece in its right place: every number's picture there, and
// its glow on the solved cross, is yellow, and its picture elsewhere is not.
TEST_F(CelticCrossScene, ARightlyPlacedPieceIsYellowAndAWrongOneIsNot) {
    EnterWithTools();
    // Reads one sample pixel, column 8 of row 8, at index 8 * width + 8. A picture that is not
    // there gives 0, which does not count as yellow.
    auto colourOf = [](const std::string& picture) {
        std::shared_ptr<Zestra::MemoryImage> image = g_pHxResourceCache->GetImage(picture);
        const uint32_t* bits = image ? image->ReadBits() : nullptr;
        return bits ? bits[size_t(8) * size_t(image->width) + 8] : 0u;
    };
    auto yellow = [](uint32_t argb) {
        const int r = int(argb >> 16 & 0xFF), g = int(argb >> 8 & 0xFF), b = int(argb & 0xFF);
        // Yellow here is strong red and green close together with little blue; alpha is ignored.
        // For example 255, 220, 40 passes with a difference of 35, while 224, 32, 32 fails on
        // green.
        return r > 180 && g > 160 && b < 100 && r - g < 40;
    };
    for (const auto& [right, wrong] : {std::pair{"1_y", "1_g"}, {"4_y", "4_r"}, {"6_y", "6_r"}}) {
        const std::string folder = "Screen\\Screen_05_p1\\";
        EXPECT_TRUE(yellow(colourOf(folder + right))) << right << std::hex << " " << colourOf(folder + right);
        EXPECT_FALSE(yellow(colourOf(folder + wrong))) << wrong << std::hex << " " << colourOf(folder + wrong);
        // The solved cross glows with them.
        const std::string glow = folder + right + "_g";
        EXPECT_TRUE(yellow(colourOf(glow))) << glow << std::hex << " " << colourOf(glow);
    }
}

// Tries the two cells that cannot take the held piece: one with another piece on it and the one it
// came from.
TEST_F(CelticCrossScene, AHeldPieceStaysOnTheCursorOverAPieceOrItsOwnCell) {
    EnterWithTools();
    OpenTheHollow();
    const THexGrid start = Scene().m_iGrid;
    for (const char* target : {"x1y5", "x1y3"}) {
        SCOPED_TRACE(target);
        game.Click("x1y3");
        ASSERT_EQ(Held(), "x1y3");
        game.Click(target);
        EXPECT_EQ(Held(), "x1y3") << "stays on the cursor";
        // The grid still equals the start while the piece is on the cursor, so picking up changes
        // nothing on the board; a move is written when the piece is put down.
        for (int i = 0; i < THexGrid::kCells; ++i)
            ASSERT_EQ(Scene().m_iGrid.cells[i], start.cells[i]);
        // Let go over nothing: it flies back to its cell.
        game.RightClick("x2y4");
        game.AdvanceMs(1500);
        EXPECT_EQ(Held(), "");
    }
    game.Click("x2y4"); // an empty cell, nothing held
    EXPECT_EQ(Held(), "");
}

TEST_F(CelticCrossScene, MessagesBeforeTheTools) {
    Enter(kCross);
    game.Click("Target_use_trowel");
    EXPECT_EQ(Message(), "This celtic cross seems very old. I wonder what is beneath the thik moss?");
    EXPECT_EQ(Scene().m_iTrowelCnt, 0);
}

// The skip is tried from a disturbed board: the first and seventh solving moves and one more. It
// has to reach the same end as solving by hand, with the win animation and the picklock ready to
// take.
TEST_F(CelticCrossScene, TheSkipButtonJumpsMisplacedPiecesToTheSolvedBoard) {
    EnterWithTools();
    OpenTheHollow();
    const auto& moves = testing_support::CelticCrossSolvingMoves();
    Move(moves[0].first, moves[0].second);
    Move(moves[6].first, moves[6].second);
    Move("x5y5", "x4y4");
    Skip();
    EXPECT_EQ(Scene().m_iCurState, 2);
    THexGrid solved;
    solved.SetSolvedLayout();
    for (int i = 0; i < THexGrid::kCells; ++i)
        EXPECT_EQ(Scene().m_iGrid.cells[i], solved.cells[i]) << i;
    EXPECT_TRUE(Playing("screen\\Screen_05_p1\\win.xml"));
    EXPECT_TRUE(Visible("picklock"));
    EXPECT_FALSE(Hints().m_bSkipMode);
    game.AdvanceMs(600);
    game.Click("picklock");
    EXPECT_TRUE(game.RunUntilState(kForest));
}

// Saves halfway, after six of the twelve moves, then finishes with the other six. That they solve
// the board at the end shows that the load and the later re-entry changed no cell.
TEST_F(CelticCrossScene, SixMovesComeBackAfterALoadWithTheirCellsAndTargets) {
    EnterWithTools();
    OpenTheHollow();
    const auto& moves = testing_support::CelticCrossSolvingMoves();
    for (size_t i = 0; i < 6; ++i)
        Move(moves[i].first, moves[i].second);
    const THexGrid before = Scene().m_iGrid;
    WaitUntil(Hints().m_fSkipStartTime, 10);
    SaveAndReload();
    ASSERT_EQ(game.State(), kCross);
    // The attribute's name ends in the row and the column: m_iGrid24 is the cell at row 2, column
    // 4.
    EXPECT_EQ(SavedAttribute("Screen_05P1", "m_iGrid24"), "4");
    EXPECT_EQ(SavedAttribute("Screen_05P1", "m_iGrid13"), "0");
    for (int i = 0; i < THexGrid::kCells; ++i)
        EXPECT_EQ(Scene().m_iGrid.cells[i], before.cells[i]) << i;
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(CellTargets(), 19);
    EXPECT_EQ(TargetKind(moves[0].first), 2);
    EXPECT_EQ(TargetKind(moves[0].second), 14);
    // Checks just the start of the name. The piece must be a 4, but its colour suffix depends on
    // whether it stands right.
    EXPECT_EQ(game.Property("x2y4", "Image").find("Screen\\Screen_05_p1\\4_"), 0u);

    // Left and entered again: the skip time starts over, the board stays.
    LeaveBy("Target_Back", kForest);
    game.EnterState(kCross);
    game.AdvanceMs(600);
    EXPECT_TRUE(Hints().m_bSkipMode);
    // The start time lies less than three seconds back, so it was taken anew at this entry and not
    // carried over from the save.
    EXPECT_LT(hxGetGameTime() - Hints().m_fSkipStartTime, 3.0f);
    for (size_t i = 6; i < moves.size(); ++i)
        Move(moves[i].first, moves[i].second);
    EXPECT_EQ(Scene().m_iCurState, 2);
}

// A default-constructed grid is the yardstick for the reset. The puzzle keeps running in state 1,
// and one frame is run before the board is read.
TEST_F(CelticCrossScene, TheResetPutsThePiecesBack) {
    EnterWithTools();
    OpenTheHollow();
    const auto& moves = testing_support::CelticCrossSolvingMoves();
    Move(moves[0].first, moves[0].second);
    game.Click("GAMEMENU_reset_button");
    game.RunFrames(1);
    const THexGrid start;
    for (int i = 0; i < THexGrid::kCells; ++i)
        EXPECT_EQ(Scene().m_iGrid.cells[i], start.cells[i]) << i;
    EXPECT_EQ(Scene().m_iCurState, 1);
}

// The hint and the open task must agree with what can be done now: without tools the way back and
// no task, with them the trowel, and after three digs the snowflake.
TEST_F(CelticCrossScene, HintsAndTheOpenTaskFollowTheDigsAndTheSnowflake) {
    auto openTask = [&] {
        // A fresh list for each question, so no answer depends on the scenes an earlier one
        // visited.
        std::vector<int> visited;
        return Scene().HasOpenTask(visited);
    };
    using testing_support::PressHintButton;
    Enter(kCross);
    EXPECT_FALSE(openTask()) << "nothing carried";
    testing_support::HintSeen seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_Back"));
    EXPECT_FALSE(seen.used);
    game.EnterState(kForest);
    EnterWithTools();
    EXPECT_TRUE(openTask());
    seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_use_trowel"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(Message(), "I should use trowel here...");
    const std::vector<testing_support::DriverStep> path = testing_support::CelticCrossPath();
    size_t next = 0;
    // Two calls make three digs: the first runs the carry step, which digs once, and then the
    // first press; the second runs the other press.
    RunThrough(path, next, "press Target_use_trowel");
    RunThrough(path, next, "press Target_use_trowel");
    game.AdvanceMs(600);
    ASSERT_EQ(Scene().m_iTrowelCnt, 3);
    EXPECT_TRUE(openTask());
    seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_use_snowflake_puzzle"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(Message(), "I should use snow flake here...");
    RunThrough(path, next, "carry inventory_snowflake_puzzle to Target_use_snowflake_puzzle");
    ASSERT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(openTask());
    EXPECT_TRUE(PressHintButton(game).Nowhere()) << "the board: the skip button, filling yet";
}

// Edits the save with numbers out of range. 9 digs are cut to 3, and the 5 and the -4 become empty
// cells because they are no piece numbers, while the 6 is valid and stays.
TEST_F(CelticCrossScene, SavedDigsAndBoardEntriesLoadWithinTheirRanges) {
    EnterWithTools();
    ReloadEdited("Screen_05P1", {{"m_iTrowelCnt", "9"}, {"m_iGrid24", "5"}, {"m_iGrid13", "-4"}, {"m_iGrid35", "6"}});
    game.EnterState(kCross);
    game.AdvanceMs(600);
    EXPECT_EQ(Scene().m_iTrowelCnt, 3);
    EXPECT_EQ(Scene().m_iGrid.At(2, 4), 0);
    EXPECT_EQ(Scene().m_iGrid.At(1, 3), 0);
    EXPECT_EQ(Scene().m_iGrid.At(3, 5), 6);
}

} // namespace screen_05p1_test
