/*
 * Maps slots, weights, pan levels and layout x positions to table entries and drawing coordinates,
 * with no state of its own.
 */
#include "game/scenes/chapter2/WeightLock.h"

#include <algorithm>
#include <cmath>

namespace {

const int kLevels[kLockSlots][kLockSlots] = {
    {4, 3, 2, 1},
    {3, 4, 1, 2},
    {2, 1, 4, 3},
    {1, 2, 3, 4},
};
const float kSlotLeft[kLockSlots] = {273, 426, 580, 734};
const int kOwnColumns[kSnakePieces] = {1, 2, 6, 9, 12, 15};

bool InRange(int value, int lo, int hi) { return value >= lo && value <= hi; }

} // namespace

int PanLevel(int slot, int weight) {
    if (!InRange(slot, 1, kLockSlots) || !InRange(weight, 1, kLockSlots))
        return 0;
    return kLevels[slot - 1][weight - 1];
}

// The cast drops the fraction: level 3 gives frame 105, and level 3.9 gives 136 from 136.5.
int PanFrame(float level) { return int(level * 0.25f * 140.0f); }

float WeightTop(float level) { return level * 76.0f + 125.0f; }

float WeightLeft(int slot) { return InRange(slot, 1, kLockSlots) ? kSlotLeft[slot - 1] : 0.0f; }

int SnakeColumn(float layoutX) {
    // Adding 1.5 rounds to the nearest column, counted from 1: x 320 gives 1.2 + 1.5 = 2.7, so
    // column 2.
    const float column = std::floor((layoutX - 284.0f) * 0.033333335f + 1.5f);
    // Written as a negation so that NaN also ends in column 1. Both limits are applied before the
    // cast to int.
    if (!(column >= 1.0f))
        return 1;
    return column >= float(kSnakeColumns) ? kSnakeColumns : int(column);
}

float SnakeColumnX(int column) { return float(column - 1) * 29.941177f + 284.0f; }

int SnakeOwnColumn(int piece) { return InRange(piece, 1, kSnakePieces) ? kOwnColumns[piece - 1] : 0; }

int FilledSlots(const std::array<int, kLockSlots>& weightInSlot) {
    return int(std::count_if(weightInSlot.begin(), weightInSlot.end(), [](int w) { return w != 0; }));
}
