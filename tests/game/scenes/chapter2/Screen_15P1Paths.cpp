/*
 * Builds the step lists that play the stone lock; the full path joins the weight and snake
 * builders with a wait between them, while tests also call those builders alone with wrong orders
 * and columns.
 */
#include "tests/game/scenes/chapter2/Screen_15P1Paths.h"

#include "game/scenes/chapter2/WeightLock.h"

#include <string>

namespace testing_support {

using namespace steps;

namespace stone_lock_paths {
const int kCave = 35;
// The pans sink to the bottom in about 1.3 s.
const int64_t kPansSinking = 1600;
} // namespace stone_lock_paths

// Weights count from 1, so weight 3 reads items[2]; a number outside 1 to 4 gives an empty name
// instead of reading past the array.
const char* WeightItem(int weight) {
    static const char* const items[] = {"inventory_small_statuette", "inventory_leaden_statuette",
                                        "inventory_heavy_stone", "inventory_cannon-ball"};
    return weight >= 1 && weight <= 4 ? items[weight - 1] : "";
}

std::vector<DriverStep> WeightsPlacingPath(const std::array<int, 4>& order) {
    std::vector<DriverStep> path;
    for (size_t k = 0; k < order.size(); ++k)
        path.push_back(Carry(WeightItem(order[k]), "Target_weight" + std::to_string(k + 1)));
    return path;
}

// The first press takes the piece up, the second drops it: column 5 is pressed at x 284 + 30 * 4 =
// 404.
std::vector<DriverStep> SnakePieceSteps(int piece, int column) {
    // Column c's middle lies 30 pixels a column from x 284.
    return {Press("snake" + std::to_string(piece)), PressAt(284 + 30 * (column - 1), int(kSnakeRowY))};
}

std::vector<DriverStep> StoneLockPath() {
    // Sorted order lets the pans sink fully without an exchange, which opens the snake stage; the
    // wait must outlast that sinking before pieces are pressed.
    std::vector<DriverStep> path = WeightsPlacingPath({1, 2, 3, 4});
    path.push_back(Wait(stone_lock_paths::kPansSinking));
    for (int piece = 1; piece <= kSnakePieces; ++piece)
        for (const DriverStep& step : SnakePieceSteps(piece, SnakeOwnColumn(piece)))
            path.push_back(step);
    path.push_back(UntilState(stone_lock_paths::kCave));
    return path;
}

} // namespace testing_support
