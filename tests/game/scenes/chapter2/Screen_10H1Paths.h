#pragma once
// The chest on the sand (state 28) as driver steps, for the scene's own tests and the
// chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// Entered from the island: the laces untied, the compasses used on the board, every
// listed object, the found window's OK (the hatchet); back on the island.
std::vector<DriverStep> ChestSearch1Path();
// Entered once the tree on the island is felled: the cocoon opened, the toy train dipped
// into the tin, every listed object, the OK (the spade); back on the island.
std::vector<DriverStep> ChestSearch2Path();

} // namespace testing_support
