/*
 * Turns a table of point moves into driver steps that play the vines from the glove to the felled
 * tree. Each move becomes a press on the point, a press at its new place and a pause; these are
 * strung together per level, then over the three levels. The tests also replay part of a level
 * through the same table.
 */
#include "tests/game/scenes/chapter2/Screen_10P1Paths.h"

#include <algorithm>
#include <string>

namespace testing_support {

using namespace steps;

namespace {
const int kVinesIsland = 26;
// Long enough for the win and the felling to play out.
const int64_t kVinesAnimation = 1500;
// A point just put down is not picked up again at once.
const int64_t kVinesPutDown = 400;
} // namespace

// The level must be 1 to 3, as it indexes the table unchecked. The table is static, so the
// returned reference stays valid.
const std::vector<VineMove>& VinesSolvingMoves(int level) {
    static const std::vector<VineMove> moves[] = {
        {{2, 300, 360}, {3, 300, 470}, {5, 420, 360}, {1, 300, 250}, {4, 660, 250}},
        {{2, 300, 360}, {5, 420, 360}, {6, 420, 470}, {1, 300, 250}, {3, 300, 470}, {4, 540, 360}},
        {{2, 300, 360}, {3, 420, 250}, {4, 300, 470}, {5, 420, 360}, {6, 660, 470}, {1, 300, 250}},
    };
    return moves[level - 1];
}

std::vector<DriverStep> VineMoveSteps(int level, const VineMove& move) {
    const std::string point = "point_" + std::to_string(move.point) + "_lvl" + std::to_string(level);
    return {Press(point), PressAt(move.x, move.y), Wait(kVinesPutDown)};
}

// The default last is cut to the level's move count. For level 2, first 0 and last 2 give points 2
// and 5, six steps.
std::vector<DriverStep> VinesMoves(int level, size_t first, size_t last) {
    std::vector<DriverStep> path;
    const std::vector<VineMove>& moves = VinesSolvingMoves(level);
    for (size_t k = first; k < std::min(last, moves.size()); ++k)
        for (const DriverStep& step : VineMoveSteps(level, moves[k]))
            path.push_back(step);
    return path;
}

// The levels have 5, 6 and 6 moves, so the path holds 53 steps: the glove, 51 for the moves and
// the closing wait.
std::vector<DriverStep> VinesUntanglePath() {
    std::vector<DriverStep> path = {Carry("inventory_glove", "Target_use_glove")};
    for (int level = 1; level <= 3; ++level)
        for (const DriverStep& step : VinesMoves(level, 0))
            path.push_back(step);
    path.push_back(Wait(kVinesAnimation));
    return path;
}

std::vector<DriverStep> VinesFellingPath() {
    return {Carry("inventory_hatchet2", "Target_use_hatchet"), Wait(kVinesAnimation), UntilState(kVinesIsland)};
}

} // namespace testing_support
