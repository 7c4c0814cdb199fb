/*
 * Holds the rules of a sliding-bar puzzle on a board of 13 by 8 cells counted from 1, solved when
 * every bar has left the board. StartBlockers builds the bars from the table, DragRange tells how
 * far one may slide by trying cells through Blocked and BarsBlock, and BarsSolved tests the end.
 * Cells come from rounded spring positions, while BarLeft and BarTop turn positions into layout
 * coordinates.
 */
#include "game/scenes/chapter2/ControlBars.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kColumns = 13, kRows = 8;
// The first cell past the board on the right and at the bottom.
constexpr int kPastRight = kColumns + 1, kPastBottom = kRows + 1;

constexpr float kCellWidth = 63.5f, kCellHeight = 64.0f;
constexpr float kBoardLeft = 83.0f, kBoardTop = 85.0f;

// Which ways a row or column is open. Rows and columns off the board are open both ways.
enum Open { kNone = 0, kLow = 1, kHigh = 2, kBoth = kLow | kHigh };
// Rows 1-8: left is low, right is high.
constexpr Open kRowOpen[kRows] = {kHigh, kLow, kHigh, kBoth, kLow, kLow, kHigh, kHigh};
// Columns 1-13: top is low, bottom is high.
constexpr Open kColumnOpen[kColumns] = {kLow,  kNone, kHigh, kNone, kLow,  kNone, kNone,
                                        kLow,  kNone, kNone, kLow,  kNone, kLow};

// A bar slides along one line only, so its fixed coordinate picks the entry. X01 lies in row 2,
// which is open to the left alone.
Open OpenSides(const TBlocker& bar) {
    if (bar.Horizontal()) {
        const int row = bar.CellY();
        return row >= 1 && row <= kRows ? kRowOpen[row - 1] : kBoth;
    }
    const int column = bar.CellX();
    return column >= 1 && column <= kColumns ? kColumnOpen[column - 1] : kBoth;
}

// Both ends are inclusive: length 6 from cell 8 covers 8 to 13, so a bar starting at 14 does not
// touch it.
bool Overlap(int a, int lengthA, int b, int lengthB) { return a <= b + lengthB - 1 && b <= a + lengthA - 1; }

bool Blocked(const std::vector<TBlocker>& bars, int index, int cell) {
    // The bar is tried at the cell without being moved: only the coordinate along its own axis is
    // replaced.
    const TBlocker& moving = bars[size_t(index)];
    const int column = moving.Horizontal() ? cell : moving.CellX();
    const int row = moving.Horizontal() ? moving.CellY() : cell;
    for (size_t i = 0; i < bars.size(); ++i)
        if (int(i) != index && BarsBlock(bars[i], moving, column, row))
            return true;
    return false;
}

} // namespace

// Halves go up on both sides of zero: 3.5 gives 4 and -2.5 gives -2. Cells left of or above the
// board are negative, so cutting off the fraction would round them differently.
int RoundCell(float value) { return int(std::floor(value + 0.5f)); }

int TBlocker::CellX() const { return RoundCell(X.position); }
int TBlocker::CellY() const { return RoundCell(Y.position); }

const std::vector<TBlockerStart>& BlockerTable() {
    constexpr int H = TBlocker::kHorizontal, V = TBlocker::kVertical;
    static const std::vector<TBlockerStart> table = {
        {"X01", H, 8, 2, "111011", -5},   {"X02", H, 2, 1, "101101", 14},    {"X03", H, 11, 4, "111", 14},
        {"X04", H, 7, 4, "111", -2},      {"X05", H, 6, 6, "11011", -4},     {"X06", H, 1, 3, "010101", 14},
        {"X07", H, 1, 5, "01010", -4},    {"X08", H, 1, 8, "1101011", 14},   {"X15", H, 6, 7, "11111111", 14},
        {"X09", V, 13, 6, "101", -2},     {"X10", V, 1, 3, "1111", -3},      {"X11", V, 5, 2, "1111111", -6},
        {"X12", V, 8, 1, "101011", -5},   {"X13", V, 11, 2, "11011", -4},    {"X14", V, 3, 1, "1111111", 9},
    };
    return table;
}

std::vector<TBlocker> StartBlockers() {
    std::vector<TBlocker> bars;
    for (const TBlockerStart& row : BlockerTable()) {
        TBlocker bar;
        bar.kind = row.kind;
        bar.name = row.name;
        bar.pattern = row.pattern;
        for (hxSpring* spring : {&bar.X, &bar.Y}) {
            spring->stiffness = 100.0f;
            // Twice the root of the stiffness, here 20, is critical damping for a unit mass: the
            // bar settles without swinging past its target.
            spring->damping = 2.0f * std::sqrt(100.0f);
        }
        bar.X.position = bar.X.target = float(row.x);
        bar.Y.position = bar.Y.target = float(row.y);
        bars.push_back(std::move(bar));
    }
    return bars;
}

// Bar a stands at its own cells and b is tried at column and row. Swapping them can change the
// result, as only a's pattern is read.
bool BarsBlock(const TBlocker& a, const TBlocker& b, int column, int row) {
    const int ax = a.CellX(), ay = a.CellY(), la = a.Length(), lb = b.Length();
    if (a.Horizontal() && b.Horizontal())
        return ay == row && Overlap(ax, la, column, lb);
    if (!a.Horizontal() && !b.Horizontal())
        return ax == column && Overlap(ay, la, row, lb);
    // Crossing: only the standing bar's tooth at the crossing cell counts.
    if (a.Horizontal()) {
        const bool cross = ax <= column && column <= ax + la - 1 && row <= ay && ay <= row + lb - 1;
        // The crossing test guards the index into the pattern. X01 at column 8 with "111011" has
        // '0' at index 3, so a vertical bar passes it in column 11.
        return cross && a.pattern[size_t(column - ax)] != '0';
    }
    const bool cross = column <= ax && ax <= column + lb - 1 && ay <= row && row <= ay + la - 1;
    return cross && a.pattern[size_t(row - ay)] != '0';
}

// At the low end the last cell lies on 0: length 6 starts at -5 and covers -5 to 0.
TDragRange AxisBounds(const TBlocker& bar) {
    return {1 - bar.Length(), bar.Horizontal() ? kPastRight : kPastBottom};
}

TDragRange DragRange(const std::vector<TBlocker>& bars, int index) {
    if (index < 0 || index >= int(bars.size()))
        return {};
    const TBlocker& bar = bars[size_t(index)];
    TDragRange range = AxisBounds(bar);
    const Open open = OpenSides(bar);
    if (!(open & kLow))
        range.low = 1;
    // On a closed side the whole bar must stay on the board: for length 6 in a row, 14 - 6 = 8,
    // which covers 8 to 13.
    if (!(open & kHigh))
        range.high = range.high - bar.Length();
    const int cell = bar.MovingCell();
    // Searching outward from the present cell and stopping at the first block keeps a bar from
    // jumping over another. X01 starts at 8, and at 7 it would meet the first tooth of X13, so its
    // low end stays 8.
    for (int candidate = cell + 1; candidate <= range.high; ++candidate)
        if (Blocked(bars, index, candidate)) {
            range.high = candidate - 1;
            break;
        }
    for (int candidate = cell - 1; candidate >= range.low; --candidate)
        if (Blocked(bars, index, candidate)) {
            range.low = candidate + 1;
            break;
        }
    // The range is widened to hold the present cell, so a bar already beyond a limit is not forced
    // back.
    if (cell > range.high)
        range.high = cell;
    if (cell < range.low)
        range.low = cell;
    return range;
}

bool OffBoard(const TBlocker& bar) {
    const int cell = bar.MovingCell();
    // Length 6 at -5 ends on cell 0 and is off; at -4 it still covers cell 1.
    return cell >= (bar.Horizontal() ? kPastRight : kPastBottom) || cell + bar.Length() - 1 <= 0;
}

bool BarsSolved(const std::vector<TBlocker>& bars) {
    // An empty list counts as solved.
    return std::all_of(bars.begin(), bars.end(), OffBoard);
}

// Takes fractions, so a bar can be drawn between cells: 1 gives 83 and 8 gives 527.5.
float BarLeft(float x) { return (x - 1) * kCellWidth + kBoardLeft; }
float BarTop(float y) { return (y - 1) * kCellHeight + kBoardTop; }
