#pragma once
// The altar stone (state 38) as driver steps, for the scene's own test and the chapter's
// run. Each search is entered from the clearing (state 37) and returns there.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The first search: the pine branch into the fire, the knife on the pumpkin, every listed
// object (the smoke and the seed among them), the found window's OK; back on the clearing
// with the seeds.
std::vector<DriverStep> AltarSearch1Path();
// The second search, once the tree's nail drawer is used: the knife on the apple and then
// on the sharpening wheel (the other way round unless appleFirst), every listed object
// (the worm and the fire bowl among them), the OK; back on the clearing with the fire bowl.
std::vector<DriverStep> AltarSearch2Path(bool appleFirst = true);

} // namespace testing_support
