#pragma once
// The tree at the ruins' exit (state 47) as driver steps, for the scene's own test and the
// chapter's run. Its items come from elsewhere: the path expects the seeds carried.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The mistletoe taken; close-up 1: the seeds fed to the bird, its twigs pressed, the nail
// file taken (the close-up closes for good); the nail file and the mistletoe on the
// crystal, the crystal and the nail drawer taken, the nail drawer on the planks (the
// planks taken at its end); back on the clearing.
std::vector<DriverStep> TreePath();

} // namespace testing_support
