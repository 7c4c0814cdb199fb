// The celtic cross: the hexagonal board's rules as pure functions.
#include "game/scenes/chapter1/HexGrid.h"
#include "game/scenes/chapter1/Screen_05P1.h"
#include "tests/game/scenes/MiniGameTest.h"
#include "tests/game/scenes/Chapter1Paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace screen_05p1_test {

using Cell = std::pair<int, int>;

std::set<Cell> Neighbours(int row, int column) {
    std::set<Cell> found;
    for (int direction = 0; direction < 6; ++direction) {
        int r, c;
        if (THexGrid::Neighbour(row, column, direction, r, c))
            found.insert({r, c});
    }
    return found;
}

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

TEST(HexGridRules, TheStartLayoutSatisfiesNoPiece) {
    THexGrid grid;
    int pieces = 0;
    for (int r = 1; r <= THexGrid::kRows; ++r)
        for (int c = 1; c <= THexGrid::kColumns; ++c) {
            if (grid.At(r, c) == 0)
                continue;
            ++pieces;
            EXPECT_FALSE(grid.PieceSatisfied(r, c)) << r << "," << c;
            EXPECT_EQ(grid.OccupiedNeighbours(r, c), grid.At(r, c) == 6 ? 0 : 2) << r << "," << c;
        }
    EXPECT_EQ(pieces, 13);
    EXPECT_FALSE(grid.Solved());
}

TEST(HexGridRules, TheTwelveMovesSolveTheBoardOnlyAtTheLast) {
    THexGrid grid;
    const auto& moves = testing_support::CelticCrossSolvingMoves();
    ASSERT_EQ(moves.size(), 12u);
    for (size_t i = 0; i < moves.size(); ++i) {
        int fromRow, fromColumn, toRow, toColumn;
        ASSERT_TRUE(THexGrid::ParseCellName(moves[i].first, fromRow, fromColumn));
        ASSERT_TRUE(THexGrid::ParseCellName(moves[i].second, toRow, toColumn));
        ASSERT_TRUE(grid.Move(fromRow, fromColumn, toRow, toColumn)) << "move " << i;
        EXPECT_EQ(grid.Solved(), i + 1 == moves.size()) << "after move " << i;
    }
    THexGrid solved;
    solved.SetSolvedLayout();
    for (int i = 0; i < THexGrid::kCells; ++i)
        EXPECT_EQ(grid.cells[i], solved.cells[i]) << i;
}

TEST(HexGridRules, APieceGoesOnlyFromAPieceOntoAnEmptyCell) {
    THexGrid grid;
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

TEST(HexGridRules, OnlyPieceNumbersAreKeptOnTheBoard) {
    THexGrid grid;
    const std::pair<int, int> values[] = {{0, 0}, {1, 1}, {4, 4}, {6, 6}, {2, 0}, {-1, 0}, {7, 0}, {1 << 30, 0}};
    for (const auto& [value, kept] : values) {
        grid.Set(2, 4, value);
        EXPECT_EQ(grid.At(2, 4), kept) << value;
    }
    grid.Set(0, 0, 4);
    grid.Set(6, 10, 4);
    EXPECT_EQ(grid.cells[0], 0);
}

} // namespace screen_05p1_test

namespace screen_05p1_test {

const int kCross = 15, kForest = 14;

class CelticCrossScene : public MiniGameTest {
protected:
    TScreen_05P1& Scene() { return *static_cast<TScreen_05P1*>(game.App().GetScene(kCross)); }
    void EnterWithTools() {
        Enter(kCross, {{"inventory_trowel", "Trowel"}, {"inventory_snowflake_puzzle", "Snowflake Puzzle"}});
    }
};

TEST_F(CelticCrossScene, HappyPathByPresses) {
    EnterWithTools();
    Run(testing_support::CelticCrossPath());
    EXPECT_EQ(game.State(), kForest);
    EXPECT_TRUE(Carries("inventory_lockpick"));
}

} // namespace screen_05p1_test
