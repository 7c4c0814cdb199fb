/*
 * Holds the lock's three starting layouts and the rules that move them. BuildLockLevel fills a
 * board from a table; StepLock then applies one arrow to cell 0, lets ShiftLockUp or ShiftLockDown
 * move the parts, and asks CellKindAt what the lockpick has landed on. The board is the whole
 * state and belongs to the caller. IsLockBoardSound checks a board against the same tables, so a
 * widget renamed in a level changes what it accepts.
 */
#include "game/scenes/chapter2/GateLock.h"

#include <algorithm>

namespace {

struct LevelCell {
    const char* wname;
    int x, y, kind;
};

// The stop at (4, 0) of level 1 is drawn by "stop03", which level 1 has free.
const LevelCell kLevel1[] = {
    {"play", 0, 1, 1},    {"stop01", 2, 0, 2},  {"otjim01", 2, 1, 4}, {"stop02", 2, 2, 2}, {"stop03", 4, 0, 2},
    {"stop04", 4, 1, 2},  {"otjim02", 6, 0, 4}, {"stop05", 6, 1, 2},  {"stop06", 6, 2, 2}, {"otjim03", 7, 1, 4},
    {"otjim04", 8, 1, 3}, {"stop07", 9, 0, 2},  {"stop08", 9, 2, 2},
};
const LevelCell kLevel2[] = {
    {"play", 0, 1, 1},    {"otjim01", 2, 1, 4}, {"otjim02", 2, 2, 4}, {"otjim03", 3, 0, 3}, {"otjim04", 3, 1, 3},
    {"otjim05", 4, 0, 4}, {"otjim06", 4, 2, 4}, {"otjim07", 5, 1, 3}, {"otjim08", 5, 2, 3}, {"otjim09", 6, 0, 4},
    {"otjim10", 6, 1, 4}, {"otjim11", 7, 0, 3}, {"otjim12", 7, 2, 3},
};
// The largest table: its 17 cells are what kLockMaxCells has to cover, so a longer level needs
// that constant raised too.
const LevelCell kLevel3[] = {
    {"play", 0, 1, 1},   {"A1", 1, 1, 5},     {"A2", 1, 2, 5},     {"A3", 5, 1, 5},     {"A4", 5, 2, 5},
    {"A5", 7, 1, 5},     {"A6", 7, 2, 5},     {"B1", 2, 0, 6},     {"B2", 2, 1, 6},     {"B3", 4, 0, 6},
    {"B4", 4, 1, 6},     {"B5", 8, 0, 6},     {"B6", 8, 1, 6},     {"stop01", 3, 1, 2}, {"stop02", 3, 2, 2},
    {"stop03", 6, 0, 2}, {"stop04", 6, 1, 2},
};

template <size_t N>
void Append(TLockBoard& board, const LevelCell (&level)[N]) {
    // The tables give widget, column, row and kind, while TLockCell begins with the kind, so the
    // fields are reordered here. The lockpick leads each table and so lands in cell 0, where
    // StepLock looks for it.
    for (const LevelCell& cell : level)
        board.push_back({cell.kind, cell.x, cell.y, cell.wname});
}

template <size_t N>
bool Names(const LevelCell (&level)[N], const std::string& name) {
    return std::any_of(std::begin(level), std::end(level), [&](const LevelCell& c) { return name == c.wname; });
}

// Takes back a single step past an edge: -1 becomes 2 and 3 becomes 0.
int WrapRow(int y) { return y < 0 ? kLockRows - 1 : y >= kLockRows ? 0 : y; }

bool Blocks(int kind) {
    return kind == kLockStop || kind == kLockPusherOut || kind == kLockSliderUp || kind == kLockSliderDown;
}

void FlipPusher(TLockCell& cell) {
    if (cell.kind == kLockPusherIn)
        cell.kind = kLockPusherOut;
    else if (cell.kind == kLockPusherOut)
        cell.kind = kLockPusherIn;
}

} // namespace

void BuildLockLevel(TLockBoard& board, int level) {
    board.clear();
    if (level == 1)
        Append(board, kLevel1);
    else if (level == 2)
        Append(board, kLevel2);
    else if (level == 3)
        Append(board, kLevel3);
}

int CellKindAt(const TLockBoard& board, int x, int y) {
    // A negative x turns into a huge unsigned value, so one comparison catches both edges.
    if (unsigned(x) >= unsigned(kLockColumns))
        return kLockStop;
    if (y < 0)
        y += kLockRows;
    if (y >= kLockRows)
        y -= kLockRows;
    // The lockpick is skipped, or it would be found on its own cell and hide the part it landed
    // on.
    for (const TLockCell& cell : board)
        if (cell.kind != kLockPick && cell.x == x && cell.y == y)
            return cell.kind;
    return kLockEmpty;
}

void ShiftLockUp(TLockBoard& board) {
    for (TLockCell& cell : board) {
        FlipPusher(cell);
        if (cell.kind == kLockSliderUp)
            cell.y = WrapRow(cell.y - 1);
    }
}

void ShiftLockDown(TLockBoard& board) {
    for (TLockCell& cell : board) {
        FlipPusher(cell);
        // Sliders of the other direction stay put. In level 3 two downs take the lockpick from row
        // 1 to row 0 while the column 1 sliders keep rows 1 and 2, so a right then lands on the
        // free cell (1, 0).
        if (cell.kind == kLockSliderDown)
            cell.y = WrapRow(cell.y + 1);
    }
}

TLockStep StepLock(TLockBoard& board, TLockArrow arrow) {
    if (board.empty() || board.front().kind != kLockPick)
        return TLockStep::kNothing;
    TLockCell& pick = board.front();
    switch (arrow) {
    case TLockArrow::kUp:
        pick.y = WrapRow(pick.y - 1);
        ShiftLockUp(board);
        break;
    case TLockArrow::kDown:
        pick.y = WrapRow(pick.y + 1);
        ShiftLockDown(board);
        break;
    case TLockArrow::kLeft: --pick.x; break;
    case TLockArrow::kRight: ++pick.x; break;
    }
    // The landing is judged after the parts have shifted. In level 1, with the lockpick at (1, 1)
    // and the extended pusher at (2, 1), three ups wrap back to row 1 after three flips; the
    // pusher is then retracted and a right passes.
    const TLockCell& moved = board.front();
    // A collision does not undo the move: a left from column 0 leaves x at -1, which
    // IsLockBoardSound would reject.
    if (Blocks(CellKindAt(board, moved.x, moved.y)))
        return TLockStep::kCollision;
    return moved.x == kLockHoleX && moved.y == kLockHoleY ? TLockStep::kWin : TLockStep::kNothing;
}

bool LockArrowOf(const std::string& widget, TLockArrow& arrow) {
    static const std::pair<const char*, TLockArrow> kArrows[] = {
        {"u_arrow", TLockArrow::kUp},
        {"d_arrow", TLockArrow::kDown},
        {"l_arrow", TLockArrow::kLeft},
        {"r_arrow", TLockArrow::kRight},
    };
    for (const auto& [name, which] : kArrows)
        if (widget == name) {
            arrow = which;
            return true;
        }
    // Without a match the caller's arrow keeps its old value.
    return false;
}

bool IsLockBoardSound(const TLockBoard& board) {
    if (board.size() > size_t(kLockMaxCells))
        return false;
    for (size_t i = 0; i < board.size(); ++i) {
        const TLockCell& cell = board[i];
        const bool pick = i == 0;
        // The last comparison works both ways: cell 0 must be a lockpick, and a lockpick anywhere
        // else is refused.
        if (cell.kind < kLockPick || cell.kind > kLockSliderDown || (cell.kind == kLockPick) != pick)
            return false;
        if (cell.x < 0 || cell.x >= kLockColumns || cell.y < 0 || cell.y >= kLockRows)
            return false;
        if (pick ? cell.wname != "play"
                 : cell.wname == "play" || !(Names(kLevel1, cell.wname) || Names(kLevel2, cell.wname) ||
                                             Names(kLevel3, cell.wname)))
            return false;
    }
    return true;
}
