#pragma once
// The station clock as pure rules: ten square metal pieces with bars on some of their
// edges lie on two boards of 3 x 2 cells; the box opens when the bars draw 21:30, two
// digits a board, in columns 0 and 2. The clock scene applies them; tests read them as
// tables.
#include <array>
#include <string>

// A piece's bars: one bit a side.
enum : int { kBarRight = 1, kBarTop = 2, kBarLeft = 4, kBarBottom = 8 };

constexpr int kClockPieces = 10;
// The piece without bars: it never leaves its cell.
constexpr int kFixedClockPiece = 6;

// One piece, saved as "m_Cell<n>_x", "_y", "_rotate" and "_bAlt".
struct TClockCell {
    int x = 0;         // column, 0 to 2
    int y = 0;         // row, 0 (upper) or 1
    int rotate = 0;    // quarter turns, 0 to 3
    int bars = 0;      // at rotation 0; a constant of the piece
    bool bAlt = false; // on the right board
};
using TClockBoard = std::array<TClockCell, kClockPieces>;

// The puzzle's start (also after the reset button) and the position the skip sets.
TClockBoard ClockStart();
TClockBoard ClockSkip();

// The bars after `rotate` quarter turns (any whole number): each turn moves every bar one
// side on, right to top to left to bottom to right.
int RotatedBars(int bars, int rotate);
// The piece's bars as it lies now.
int EffectiveBars(const TClockCell& cell);

// Whether piece n may lie in (c, r) of its board alt with its present bars: no edge would
// carry two bars. Pieces may share a cell when their bars do not overlap; the other
// board's pieces do not count.
bool CanPlacePiece(const TClockBoard& board, int n, int c, int r, bool alt);
// The bar on that side of (c, r) is drawn, by a piece in the cell or by the neighbour
// across that side.
bool HasBar(const TClockBoard& board, int c, int r, bool alt, int side);
// All 18 bars of 21:30 are drawn.
bool ClockShowsTime(const TClockBoard& board);

// The cell under a pointer, 62 pixels a cell, in single precision as the drop has always
// computed it; a column counts only from 0 to 2 and a row from 0 to 1 (the caller checks).
int ClockColumn(int layoutX, bool alt);
int ClockRow(int y);

// Where the piece's widget is drawn: 55 pixels a cell from (335, 345), the right board
// from x 610.
int ClockPieceLeft(const TClockCell& cell);
int ClockPieceTop(const TClockCell& cell);

// The piece a widget is: "SQUARE_" and a number 0 to 9 of digits alone; -1 otherwise.
int ClockPieceOf(const std::string& widgetName);
// A saved piece held on the boards: x 0 to 2, y 0 to 1, rotate modulo 4.
TClockCell HeldClockCell(TClockCell cell);
