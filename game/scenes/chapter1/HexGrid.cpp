/*
 * Stores the board in a flat array and judges it by counting touching pieces. Neighbour is the one
 * place that knows the hexagonal geometry; OccupiedNeighbours walks its six directions,
 * PieceSatisfied compares the count with the piece's number, and Solved asks that for each piece.
 * Set and Move both check the range before they write to the array.
 */
#include "game/scenes/chapter1/HexGrid.h"

namespace {

// Each step changes row + column by an even amount, so touching cells share the parity of that
// sum; both layouts below use even cells.
const int kNeighbourOffsets[6][2] = {{0, -2}, {0, 2}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};

struct Placed {
    int value, row, column;
};

const Placed kStart[] = {
    {4, 1, 3}, {4, 1, 7}, {4, 3, 1}, {4, 3, 9}, {4, 5, 3}, {4, 5, 7},
    {1, 1, 5}, {1, 2, 2}, {1, 2, 8}, {1, 4, 2}, {1, 4, 8}, {1, 5, 5},
    {6, 3, 5},
};

// The 6 has all six 4s around it. The 4 at (2,4) touches the 6, the 4s at (2,6) and (3,3) and the
// 1 at (1,3), which makes four; that 1 touches nothing else.
const Placed kSolved[] = {
    {6, 3, 5},
    {4, 2, 4}, {4, 2, 6}, {4, 3, 3}, {4, 3, 7}, {4, 4, 4}, {4, 4, 6},
    {1, 1, 3}, {1, 1, 7}, {1, 3, 1}, {1, 3, 9}, {1, 5, 3}, {1, 5, 7},
};

bool IsPieceValue(int value) { return value == 1 || value == 4 || value == 6; }

} // namespace

bool THexGrid::Neighbour(int row, int column, int direction, int& outRow, int& outColumn) {
    if (direction < 0 || direction >= 6)
        return false;
    outRow = row + kNeighbourOffsets[direction][0];
    outColumn = column + kNeighbourOffsets[direction][1];
    return InRange(outRow, outColumn);
}

// Characters after the fourth are ignored. On false, row and column may already be overwritten:
// "x0y5" leaves 0 and 5 in them.
bool THexGrid::ParseCellName(const std::string& name, int& row, int& column) {
    if (name.size() < 4 || name[0] != 'x' || name[2] != 'y')
        return false;
    if (name[1] < '0' || name[1] > '9' || name[3] < '0' || name[3] > '9')
        return false;
    row = name[1] - '0';
    column = name[3] - '0';
    return InRange(row, column);
}

std::string THexGrid::CellName(int row, int column) {
    return std::string("x") + char('0' + row) + "y" + char('0' + column);
}

bool THexGrid::IsCellPieceName(const std::string& name) { return name.size() == 4 && name[0] == 'x' && name[2] == 'y'; }

void THexGrid::Set(int row, int column, int value) {
    if (InRange(row, column))
        cells[row * 10 + column] = IsPieceValue(value) ? value : 0;
}

int THexGrid::OccupiedNeighbours(int row, int column) const {
    int count = 0;
    for (int direction = 0; direction < 6; ++direction) {
        int r, c;
        // The order matters: r and c may be read only after Neighbour has filled them.
        if (Neighbour(row, column, direction, r, c) && At(r, c) > 0)
            ++count;
    }
    return count;
}

// An empty cell without neighbours passes too (0 equals 0), so Solved looks at occupied cells
// only.
bool THexGrid::PieceSatisfied(int row, int column) const { return OccupiedNeighbours(row, column) == At(row, column); }

bool THexGrid::Solved() const {
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (At(row, column) > 0 && !PieceSatisfied(row, column))
                return false;
    return true;
}

bool THexGrid::Move(int fromRow, int fromColumn, int toRow, int toColumn) {
    if (!InRange(fromRow, fromColumn) || !InRange(toRow, toColumn))
        return false;
    // This also turns down a move of a piece onto its own cell, which is not empty.
    if (At(fromRow, fromColumn) == 0 || At(toRow, toColumn) != 0)
        return false;
    int& from = cells[fromRow * 10 + fromColumn];
    int& to = cells[toRow * 10 + toColumn];
    to = from;
    from = 0;
    return true;
}

void THexGrid::SetStartLayout() {
    for (int& cell : cells)
        cell = 0;
    for (const Placed& p : kStart)
        Set(p.row, p.column, p.value);
}

void THexGrid::SetSolvedLayout() {
    for (int& cell : cells)
        cell = 0;
    for (const Placed& p : kSolved)
        Set(p.row, p.column, p.value);
}
