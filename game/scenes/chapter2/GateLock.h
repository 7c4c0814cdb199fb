#pragma once
// The gate lock's board: ten columns by three rows, the lockpick steered by four arrows
// from column 0 of the middle row to the hole at column 9 of the same row. Rows wrap
// (up from row 0 is row 2), columns do not: off either edge is a wall. Every vertical
// move flips every pusher (retracted <-> extended) and moves the sliders of that
// direction one row the same way. The lockpick may not land on a stop, an extended
// pusher or a slider.
#include <string>
#include <vector>

enum TLockKind : int {
    kLockEmpty = 0,
    kLockPick = 1,
    kLockStop = 2,
    kLockPusherIn = 3,  // retracted: passable
    kLockPusherOut = 4, // extended: blocking
    kLockSliderUp = 5,  // moves up with the lockpick
    kLockSliderDown = 6 // moves down with the lockpick
};

struct TLockCell {
    int kind = kLockEmpty;
    int x = 0, y = 0;
    std::string wname; // the widget that shows it
};

// Cell 0 is the lockpick.
using TLockBoard = std::vector<TLockCell>;

enum class TLockArrow { kUp, kDown, kLeft, kRight };
enum class TLockStep { kNothing, kCollision, kWin };

constexpr int kLockColumns = 10, kLockRows = 3;
constexpr int kLockHoleX = 9, kLockHoleY = 1;
constexpr int kLockLevels = 3;
constexpr int kLockMaxCells = 17; // the largest level's

// The board of level 1, 2 or 3 at its start; any other level empties it.
void BuildLockLevel(TLockBoard& board, int level);
// What stands at (x, y) apart from the lockpick: a wall (a stop) off the columns, rows
// taken round once; kLockEmpty where nothing does.
int CellKindAt(const TLockBoard& board, int x, int y);
// The lock's parts after the lockpick has moved up or down.
void ShiftLockUp(TLockBoard& board);
void ShiftLockDown(TLockBoard& board);
// One arrow: the lockpick moves, the parts shift, and what it then meets. A board whose
// cell 0 is no lockpick (an empty one) stays as it is.
TLockStep StepLock(TLockBoard& board, TLockArrow arrow);
// "u_arrow", "d_arrow", "l_arrow", "r_arrow"; false for any other widget.
bool LockArrowOf(const std::string& widget, TLockArrow& arrow);
// Whether a board could have come from the levels: at most kLockMaxCells cells, each of
// kind 1 to 6 on the board, named as a level names its widgets, the lockpick "play" first
// and only there. An empty board is one.
bool IsLockBoardSound(const TLockBoard& board);
