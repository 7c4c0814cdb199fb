#pragma once
// The clearing (state 37) as driver steps, for the scene's own tests and the chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// With the fire bowl carried: the webs' close-up opened, the webs burnt, and through the
// close-up on to the forest.
std::vector<DriverStep> ClearingWebsPath();
// Entered with the ritual solved: each of the three closing sequences let go by its skip
// button, then the game end.
std::vector<DriverStep> ClearingEndingPath();

} // namespace testing_support
