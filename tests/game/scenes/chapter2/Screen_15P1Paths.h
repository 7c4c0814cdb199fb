#pragma once
// The stone lock (state 36) as driver steps, for the scene's own tests and the chapter's
// run.
#include "tests/game/scenes/DriverSteps.h"

#include <array>
#include <vector>

namespace testing_support {

// The inventory item of weight 1 (the lightest) to 4.
const char* WeightItem(int weight);
// The weights carried into slots 1 to 4, order[k] into slot k + 1.
std::vector<DriverStep> WeightsPlacingPath(const std::array<int, 4>& order);
// Snake piece (1 to 6) taken from the tray and dropped on the field in that column.
std::vector<DriverStep> SnakePieceSteps(int piece, int column);
// Entered with the four weights carried: placed lightest to heaviest, the pans sunk, the
// six pieces of the snake each dropped in its own column, the win, back in the cave.
std::vector<DriverStep> StoneLockPath();

} // namespace testing_support
