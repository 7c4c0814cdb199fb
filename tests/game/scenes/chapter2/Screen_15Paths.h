#pragma once
// The crystal cave's happy path as driver steps, for its own tests and the chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The crystal cave entered with the toy bunny and the pick carried: the bunny on the bait
// spot, the snake under the stalactite touched, the stalactite struck down with the pick
// and taken, close-up 2's wrench taken, and the demon's offer watched to its end.
std::vector<DriverStep> CrystalCavePath();

} // namespace testing_support
