// The station clock's rules as tables: a piece's bars after its turns, the cells under the
// pointer (in single precision, so that the cell edges fall where the clock has them),
// what may lie where, the bars that draw 21:30, the piece a widget is and the saved values
// held on the boards.
#include "game/scenes/chapter3/StationClock.h"

#include <climits>
#include <gtest/gtest.h>

namespace station_clock_test {

// The bars are a mask of four bits, and a turn moves each bit one place up, the highest wrapping
// round to the lowest: 11 is 8+2+1 and becomes 1+4+2, which is 7. Counts below zero turn the other
// way and whole rounds drop out, so -6 equals 2 and takes 1 to 4. INT_MIN is a multiple of 4 and
// leaves the bars alone; a rule that negated the count would overflow on it.
TEST(StationClock, AQuarterTurnMovesEveryBarOneSideOn) {
    const struct {
        int bars, rotate, expected;
    } cases[] = {
        {kBarRight, 1, kBarTop},    {kBarTop, 1, kBarLeft},     {kBarLeft, 1, kBarBottom},
        {kBarBottom, 1, kBarRight}, {11, 0, 11},                {11, 1, 7},
        {11, 2, 14},                {11, 3, 13},                {11, 4, 11},
        {12, 1, 9},                 {12, -1, 6},                {1, -6, 4},
        {0, 3, 0},                  {1, INT_MIN, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RotatedBars(c.bars, c.rotate), c.expected) << c.bars << " turned " << c.rotate;
}

// Columns count from 335 on the left board and from 610 on the right one, rounded down and not
// towards zero: 609 is one pixel short of the right board and must give -1, not 0. The result is
// not held to the board, so 521 gives column 3 on the left, one past the last, and the caller has
// to check the range.
TEST(StationClock, TheCellUnderThePointerHasItsEdgesAt62Pixels) {
    const struct {
        int x, left, right;
    } columns[] = {
        {334, -1, -5}, {335, 0, -5}, {396, 0, -4}, {397, 1, -4}, {458, 1, -3}, {459, 2, -3},
        {520, 2, -2},  {521, 3, -2}, {609, 4, -1}, {610, 4, 0},  {671, 5, 0},  {672, 5, 1},
        {795, 7, 2},   {796, 7, 3},
    };
    for (const auto& c : columns) {
        EXPECT_EQ(ClockColumn(c.x, false), c.left) << c.x;
        EXPECT_EQ(ClockColumn(c.x, true), c.right) << c.x;
    }
    // Rows start at 345 and are the same for both boards; 469 gives 2, already below the last row,
    // 1.
    const struct {
        int y, row;
    } rows[] = {{344, -1}, {345, 0}, {406, 0}, {407, 1}, {468, 1}, {469, 2}};
    for (const auto& r : rows)
        EXPECT_EQ(ClockRow(r.y), r.row) << r.y;
}

// The corners are the pointer's own (335 and 610 across, 345 down), but the step is 55 and not 62:
// column 2 on the left is drawn from 335 + 2 * 55 = 445, while the pointer enters it at 459. The
// two steps must not be swapped.
TEST(StationClock, PiecesAreDrawn55PixelsACellFromEachBoardsCorner) {
    EXPECT_EQ(ClockPieceLeft({0, 0, 0, 0, false}), 335);
    EXPECT_EQ(ClockPieceLeft({2, 1, 0, 0, false}), 445);
    EXPECT_EQ(ClockPieceLeft({1, 0, 0, 0, true}), 665);
    EXPECT_EQ(ClockPieceTop({0, 0, 0, 0, true}), 345);
    EXPECT_EQ(ClockPieceTop({0, 1, 0, 0, false}), 400);
}

// One other piece on a board of pieces without bars, and piece 7 brought in.
TEST(StationClock, NoEdgeCarriesTwoBars) {
    const int L = kBarLeft, R = kBarRight, T = kBarTop, B = kBarBottom;
    // Two cells that touch share one edge, which may hold one bar. A left bar in cell 1, 1 and a
    // right bar in cell 0, 1 both lie on the edge between columns 0 and 1, so the drop is refused.
    // Two pieces may share a cell as long as they have no side in common.
    const struct {
        const char* what;
        int otherBars, ox, oy;
        int bars, c, r;
        bool alt, allowed;
    } cases[] = {
        {"a right bar beside a left bar", L, 1, 1, R, 0, 1, true, false},
        {"a left bar beside a right bar", R, 0, 1, L, 1, 1, true, false},
        {"a top bar under a bottom bar", B, 1, 0, T, 1, 1, true, false},
        {"a bottom bar over a top bar", T, 1, 1, B, 1, 0, true, false},
        {"the same side in one cell", L | B, 1, 1, L, 1, 1, true, false},
        {"other sides in one cell", L | B, 1, 1, T | R, 1, 1, true, true},
        {"neighbours' bars facing away", L, 1, 1, L, 0, 1, true, true},
        {"diagonal neighbours", L, 1, 1, R, 0, 0, true, true},
        {"the other board", L, 1, 1, R, 0, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TClockBoard board{};
        board[4] = {c.ox, c.oy, 0, c.otherBars, true};
        board[7] = {2, 0, 0, c.bars, false};
        EXPECT_EQ(CanPlacePiece(board, 7, c.c, c.r, c.alt), c.allowed);
    }
    // A piece is never in its own way.
    TClockBoard board{};
    // With bars on all four sides, the piece would be refused by the same-side rule if it were
    // compared with itself.
    board[7] = {0, 1, 0, R | L | T | B, true};
    EXPECT_TRUE(CanPlacePiece(board, 7, 0, 1, true));
}

// One bar answers to two names: the top of cell 2, 1 is also the bottom of cell 2, 0. The bars
// count as turned, not as stored, so the right side is empty here.
TEST(StationClock, ABarIsDrawnByItsCellOrByTheNeighbourAcrossIt) {
    TClockBoard board{};
    board[8] = {2, 1, 1, kBarRight, false}; // turned once: a top bar
    EXPECT_TRUE(HasBar(board, 2, 1, false, kBarTop));
    EXPECT_TRUE(HasBar(board, 2, 0, false, kBarBottom)) << "across the edge";
    EXPECT_FALSE(HasBar(board, 2, 1, false, kBarRight));
    EXPECT_FALSE(HasBar(board, 2, 0, true, kBarBottom)) << "the other board";
    EXPECT_FALSE(HasBar(board, 1, 0, false, kBarBottom)) << "a diagonal neighbour";
}

TEST(StationClock, TheSkipShowsTheTimeTheStartDoesNot) {
    EXPECT_TRUE(ClockShowsTime(ClockSkip()));
    EXPECT_FALSE(ClockShowsTime(ClockStart()));
}

// The six drops of a quick solution, each allowed where it is made.
TEST(StationClock, SixDropsFromTheStartShowTheTime) {
    TClockBoard board = ClockStart();
    // These are the drops of ClockSolvePath given as cells instead of pixels: its point 765, 376
    // is column 2, row 0 on the right board. A change to one list needs the same change in the
    // other.
    const struct {
        int piece, turns, c, r;
        bool alt;
    } drops[] = {
        {0, 1, 0, 1, true}, {2, 3, 0, 0, false}, {4, 0, 0, 0, true},
        {2, 1, 2, 0, true}, {1, 1, 0, 0, false}, {8, 3, 2, 1, false},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.piece);
        // Checked before each drop, so no shorter run of these drops may already show the time.
        EXPECT_FALSE(ClockShowsTime(board));
        TClockCell& cell = board[size_t(d.piece)];
        // The turn is added before the check, because whether a piece fits depends on its turned
        // bars. Piece 2 gets 3 turns and later 1 more, which brings it back to its first position.
        cell.rotate = (cell.rotate + d.turns) % 4;
        ASSERT_TRUE(CanPlacePiece(board, d.piece, d.c, d.r, d.alt));
        cell.x = d.c;
        cell.y = d.r;
        cell.bAlt = d.alt;
    }
    EXPECT_TRUE(ClockShowsTime(board));
}

// The match is exact and minds the case, with a single digit at the end; other names give -1, so
// SQUARE_10 is not taken for piece 1.
TEST(StationClock, APieceIsSquareAndOneDigit) {
    const struct {
        const char* name;
        int piece;
    } cases[] = {
        {"SQUARE_0", 0}, {"SQUARE_9", 9},   {"SQUARE_6", 6},    {"SQUARE_10", -1}, {"SQUARE_", -1},
        {"SQUARE_3x", -1}, {"SQUARE_-1", -1}, {"square_3", -1}, {"xSQUARE_3", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockPieceOf(c.name), c.piece) << c.name;
}

// Columns are held to 0 to 2 and rows to 0 to 1, while the turns wrap instead of stopping at a
// limit: -1 becomes 3, 7 becomes 3 and -6 becomes 2. A plain % would leave -1 negative in C++. The
// bars and the board pass through unchanged.
TEST(StationClock, ASavedPieceIsHeldOnTheBoards) {
    const struct {
        TClockCell saved;
        int x, y, rotate;
    } cases[] = {
        {{-1, -1, -1, 11, false}, 0, 0, 3},
        {{3, 2, 7, 11, true}, 2, 1, 3},
        {{2, 1, 4, 11, true}, 2, 1, 0},
        {{INT_MAX, INT_MIN, INT_MIN, 11, false}, 2, 0, 0},
        {{1, 0, -6, 11, false}, 1, 0, 2},
    };
    for (const auto& c : cases) {
        const TClockCell held = HeldClockCell(c.saved);
        EXPECT_EQ(held.x, c.x);
        EXPECT_EQ(held.y, c.y);
        EXPECT_EQ(held.rotate, c.rotate);
        EXPECT_EQ(held.bars, 11);
        EXPECT_EQ(held.bAlt, c.saved.bAlt);
    }
}

} // namespace station_clock_test
