#pragma once
// The hexagonal board of the celtic cross: rows 1..5 and columns 1..9 in doubled column
// coordinates, so the six neighbours of (r, c) are (r, c-2), (r, c+2), (r-1, c-1),
// (r+1, c+1), (r+1, c-1) and (r-1, c+1). A cell holds 0 (empty) or a piece numbered 1, 4
// or 6; a piece is satisfied when it touches as many pieces as its number.
#include <string>

class THexGrid {
public:
    static constexpr int kRows = 5, kColumns = 9;
    // Row-major, 10 entries a row; row 0 and column 0 stay 0.
    static constexpr int kCells = 60;

    THexGrid() { SetStartLayout(); }

    static bool InRange(int row, int column) { return row >= 1 && row <= kRows && column >= 1 && column <= kColumns; }
    // The neighbour of (row, column) in direction 0..5, in the order above; false when it
    // lies outside the board.
    static bool Neighbour(int row, int column, int direction, int& outRow, int& outColumn);
    // "x2y4" -> row 2, column 4 (the second and fourth characters); false unless the name
    // has "x" first and "y" third and names a cell of the board.
    static bool ParseCellName(const std::string& name, int& row, int& column);
    // "x{row}y{column}".
    static std::string CellName(int row, int column);
    // A piece taken from a cell: exactly four characters, "x" first and "y" third.
    static bool IsCellPieceName(const std::string& name);

    // 0 outside the board.
    int At(int row, int column) const { return InRange(row, column) ? cells[row * 10 + column] : 0; }
    // Only 0, 1, 4 and 6 are kept; anything else becomes 0.
    void Set(int row, int column, int value);

    // Occupied neighbours of the cell.
    int OccupiedNeighbours(int row, int column) const;
    bool PieceSatisfied(int row, int column) const;
    // Every piece of the board is satisfied.
    bool Solved() const;
    // The piece on the source cell moves to the target cell; false (nothing changes)
    // unless the source holds a piece and the target is an empty cell of the board.
    bool Move(int fromRow, int fromColumn, int toRow, int toColumn);

    void SetStartLayout();
    void SetSolvedLayout();

    int cells[kCells] = {};
};
