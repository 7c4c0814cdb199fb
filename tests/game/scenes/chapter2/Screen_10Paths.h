#pragma once
// The island's happy paths as driver steps, for its own tests and the chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The island with the hatchet carried: the levee's rope cut, the levee falls.
std::vector<DriverStep> IslandLeveePath();

} // namespace testing_support
