#pragma once
// The gate lock's happy path as driver steps, for its own test and the second chapter's
// run.
#include "tests/game/scenes/DriverSteps.h"

#include <string>
#include <vector>

namespace testing_support {

// The shortest arrow presses that solve level 1, 2 or 3 from its start: "u_arrow" ...
std::vector<std::string> LockSolution(int level);

// The gate lock entered from the river with the tin opener and the lockpick carried: the
// long stick taken, the cover pried twice, the lockpick set, the three levels solved; on
// at the bridge (state 25).
std::vector<DriverStep> LockPath();

} // namespace testing_support
