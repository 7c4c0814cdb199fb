#pragma once
// The sliding bars of the locomotive's control mechanism: fifteen toothed bars across a
// board of 13 columns and 8 rows, nine lying (they slide along the row) and six standing
// (along the column). A bar leaves the board only through the open sides of its row or
// column. Where a lying and a standing bar cross, a tooth of the bar that stays put stops
// the bar that moves; a gap lets it through. A bar's cell is its spring position rounded
// to the nearest whole cell; columns 1-13 and rows 1-8 are the board.
#include "engine/ui/hxSpring.h"

#include <string>
#include <vector>

struct TBlocker {
    enum Kind { kHorizontal = 0, kVertical = 1 };
    int kind = kHorizontal;
    std::string name;    // its widget and click target: "X01"
    hxSpring X, Y;       // column and row of its first cell
    std::string pattern; // a character per cell from the first: '1' a tooth, '0' a gap

    int Length() const { return int(pattern.size()); }
    int CellX() const;
    int CellY() const;
    bool Horizontal() const { return kind == kHorizontal; }
    // The spring it slides along, and the cell of that axis.
    hxSpring& Moving() { return Horizontal() ? X : Y; }
    int MovingCell() const { return Horizontal() ? CellX() : CellY(); }
};

// A table row: the bar at its start and where the skip sends it along its axis.
struct TBlockerStart {
    const char* name;
    int kind;
    int x, y;
    const char* pattern;
    int skipTarget;
};

// The fifteen bars in table order (the save's indexes).
const std::vector<TBlockerStart>& BlockerTable();
// The bars at their start cells, springs at rest.
std::vector<TBlocker> StartBlockers();

// A spring value rounded to its cell (floor of value + 0.5).
int RoundCell(float value);

// Whether bar a, standing at its cell, stops bar b placed with its first cell at
// (column, row): the same row or column overlapping, or a crossing on a tooth of a.
bool BarsBlock(const TBlocker& a, const TBlocker& b, int column, int row);

// The cells the bar of that index may reach along its axis, fixed when a drag starts:
// its open sides, then the first blocked cell each way. It always holds the bar's cell.
struct TDragRange {
    int low = 0, high = 0;
};
TDragRange DragRange(const std::vector<TBlocker>& bars, int index);
// The widest cells of its axis a bar may ever stand on ([1 - L, 14] lying, [1 - L, 9]
// standing): wholly off the board on one side or the other.
TDragRange AxisBounds(const TBlocker& bar);

// The bar stands wholly off the board, on any side.
bool OffBoard(const TBlocker& bar);
// Every bar wholly off the board.
bool BarsSolved(const std::vector<TBlocker>& bars);

// Where a bar's widget stands for its spring positions, in play-area pixels.
float BarLeft(float x);
float BarTop(float y);
