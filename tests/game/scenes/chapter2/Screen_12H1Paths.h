#pragma once
// Under the train (state 31) as driver steps, for the scene's own test and the chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The first search, entered from the yard once the fire burns: the knife on the Z sign's
// grime, every listed object that can be found, the steam valve opened, the smoke found,
// the found window's OK; back in the yard (state 30).
std::vector<DriverStep> UnderTrainSearch1Path();
// The second search, entered from the yard once the train has moved: the hammer on the
// nail, the spade on the mound, every listed object, the OK; back in the yard.
std::vector<DriverStep> UnderTrainSearch2Path();

} // namespace testing_support
