/*
 * Holds the rules of the clock puzzle and touches no widget or scene. A piece is a place on one of
 * two boards, a turn and a set of four bar bits. RotatedBars applies the turn, and CanPlacePiece
 * and HasBar then compare bars edge by edge. The edge between two cells belongs to both, so each
 * check looks at the near side and at the facing side of the neighbour.
 */
#include "game/scenes/chapter3/StationClock.h"

#include <algorithm>
#include <cmath>

namespace {

// Bar bits by piece number. Three pieces have 3 bars, three have 2, one has none and three have 1:
// 18 together, as many as kTime asks for, so a solved board has none to spare.
const int kBars[kClockPieces] = {11, 11, 11, 12, 12, 12, 0, 1, 1, 1};

struct TPlace {
    bool alt;
    int x, y, rotate;
};
// Values for the alt field: L is the board that starts at 335, R the one at 610.
const bool L = false, R = true;
const TPlace kStart[kClockPieces] = {
    {L, 1, 0, 3}, {L, 1, 1, 3}, {R, 0, 0, 1}, {L, 0, 1, 0}, {R, 2, 0, 2},
    {R, 2, 1, 0}, {L, 2, 0, 0}, {L, 2, 0, 0}, {L, 2, 1, 1}, {R, 2, 1, 0},
};
const TPlace kSkip[kClockPieces] = {
    {R, 0, 1, 0}, {L, 0, 0, 0}, {R, 2, 0, 1}, {L, 0, 1, 0}, {R, 0, 0, 2},
    {R, 2, 1, 0}, {L, 2, 0, 0}, {L, 2, 0, 0}, {L, 2, 1, 0}, {R, 2, 1, 0},
};

// The 18 bars of 21:30, in the order they are asked for.
struct TRequiredBar {
    bool alt;
    int c, r, side;
};
const TRequiredBar kTime[] = {
    {L, 0, 0, kBarRight},  {L, 0, 0, kBarTop},   {L, 0, 0, kBarBottom}, {L, 0, 1, kBarLeft},
    {L, 0, 1, kBarBottom}, {L, 2, 0, kBarRight}, {L, 2, 1, kBarRight},  {R, 0, 0, kBarRight},
    {R, 0, 0, kBarTop},    {R, 0, 0, kBarBottom}, {R, 0, 1, kBarRight}, {R, 0, 1, kBarBottom},
    {R, 2, 0, kBarRight},  {R, 2, 0, kBarTop},   {R, 2, 0, kBarLeft},   {R, 2, 1, kBarRight},
    {R, 2, 1, kBarLeft},   {R, 2, 1, kBarBottom},
};

TClockBoard Board(const TPlace (&places)[kClockPieces]) {
    TClockBoard board;
    for (int n = 0; n < kClockPieces; ++n)
        board[size_t(n)] = {places[n].x, places[n].y, places[n].rotate, kBars[n], places[n].alt};
    return board;
}

// The side across an edge: right and left, top and bottom.
int Facing(int side) { return side == kBarRight ? kBarLeft : side == kBarLeft ? kBarRight : side == kBarTop ? kBarBottom : kBarTop; }

// The neighbour of (c, r) across that side.
void Across(int side, int& c, int& r) {
    if (side == kBarRight)
        ++c;
    else if (side == kBarLeft)
        --c;
    else if (side == kBarTop)
        --r;
    else
        ++r;
}

bool Lies(const TClockCell& cell, int c, int r, bool alt) { return cell.bAlt == alt && cell.x == c && cell.y == r; }

} // namespace

TClockBoard ClockStart() { return Board(kStart); }
TClockBoard ClockSkip() { return Board(kSkip); }

int RotatedBars(int bars, int rotate) {
    int turns = rotate % 4;
    if (turns < 0)
        turns += 4;
    // Shifts the four bits round by one place per turn: 12 (1100) turned once is 9 (1001). A
    // rotate of -1 has become 3 turns above.
    for (int k = 0; k < turns; ++k)
        bars = ((bars << 1) | (bars >> 3)) & 15;
    return bars;
}

int EffectiveBars(const TClockCell& cell) { return RotatedBars(cell.bars, cell.rotate); }

bool CanPlacePiece(const TClockBoard& board, int n, int c, int r, bool alt) {
    if (n < 0 || n >= kClockPieces)
        return false;
    const int bars = EffectiveBars(board[size_t(n)]);
    for (int m = 0; m < kClockPieces; ++m) {
        // The piece's own old place does not block it, and the two boards do not affect each
        // other.
        if (m == n || board[size_t(m)].bAlt != alt)
            continue;
        const TClockCell& other = board[size_t(m)];
        const int theirs = EffectiveBars(other);
        // Pieces may share a cell as long as their bars lie on different sides.
        if (Lies(other, c, r, alt) && (theirs & bars))
            return false;
        for (int side : {kBarRight, kBarLeft, kBarTop, kBarBottom}) {
            int nc = c, nr = r;
            Across(side, nc, nr);
            if (Lies(other, nc, nr, alt) && (bars & side) && (theirs & Facing(side)))
                return false;
        }
    }
    return true;
}

bool HasBar(const TClockBoard& board, int c, int r, bool alt, int side) {
    int nc = c, nr = r;
    Across(side, nc, nr);
    for (const TClockCell& cell : board) {
        if (Lies(cell, c, r, alt) && (EffectiveBars(cell) & side))
            return true;
        if (Lies(cell, nc, nr, alt) && (EffectiveBars(cell) & Facing(side)))
            return true;
    }
    return false;
}

bool ClockShowsTime(const TClockBoard& board) {
    return std::all_of(std::begin(kTime), std::end(kTime),
                       [&](const TRequiredBar& bar) { return HasBar(board, bar.c, bar.r, bar.alt, bar.side); });
}

int ClockColumn(int layoutX, bool alt) {
    const float cell = 0.016129032f;
    // One column is 62 wide: 400 on the left board gives 65 / 62, column 1. Without floor, 334
    // would become column 0 instead of -1.
    return int(std::floor(float(layoutX - (alt ? 610 : 335)) * cell));
}

int ClockRow(int y) {
    const float cell = 0.016129032f;
    return int(std::floor(float(y - 345) * cell));
}

// Pieces are drawn 55 apart, so this is not the inverse of ClockColumn. Column 2 on the right
// board lies at 720.
int ClockPieceLeft(const TClockCell& cell) { return cell.x * 55 + (cell.bAlt ? 610 : 335); }
int ClockPieceTop(const TClockCell& cell) { return cell.y * 55 + 345; }

int ClockPieceOf(const std::string& widgetName) {
    const std::string prefix = "SQUARE_";
    if (widgetName.size() <= prefix.size() || widgetName.compare(0, prefix.size(), prefix) != 0)
        return -1;
    int n = 0;
    for (size_t i = prefix.size(); i < widgetName.size(); ++i) {
        const char d = widgetName[i];
        if (d < '0' || d > '9')
            return -1;
        n = n * 10 + (d - '0');
        // Tested after each digit, so a long number cannot overflow n.
        if (n >= kClockPieces)
            return -1;
    }
    return n;
}

TClockCell HeldClockCell(TClockCell cell) {
    cell.x = std::clamp(cell.x, 0, 2);
    cell.y = std::clamp(cell.y, 0, 1);
    // Adding 4 lifts negative remainders: -1 becomes 3.
    cell.rotate = (cell.rotate % 4 + 4) % 4;
    return cell;
}
