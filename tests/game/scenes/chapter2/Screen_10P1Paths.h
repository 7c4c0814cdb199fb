#pragma once
// The vines on the island (state 27) as driver steps, for the scene's own tests and the
// chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <cstdint>
#include <vector>

namespace testing_support {

// A point put down: its number and where (play-area coordinates).
struct VineMove {
    int point;
    int x, y;
};
// The moves that untangle a level (1 to 3) from its start, in an order that keeps a
// crossing until the last.
const std::vector<VineMove>& VinesSolvingMoves(int level);
// A move as presses: the point picked up, then put down, and the pause before the next
// pick-up.
std::vector<DriverStep> VineMoveSteps(int level, const VineMove& move);
// The level's solving moves from first up to (not including) last, as presses.
std::vector<DriverStep> VinesMoves(int level, size_t first, size_t last = SIZE_MAX);

// Entered with the glove carried: the glove on the vines, the three levels untangled
// move by move, the win played out; the tree is the hatchet's target.
std::vector<DriverStep> VinesUntanglePath();
// After the untangling, with the island's hatchet carried: the tree felled, back on the
// island.
std::vector<DriverStep> VinesFellingPath();

} // namespace testing_support
