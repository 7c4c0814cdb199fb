#pragma once
// The cellar (state 44) as driver steps, for the scene's own test and the chapter's run:
// the lemon taken, the four eye steps, the monster put to sleep, the shard taken and back
// in the old man's house. The kerchief and the soporific come from other scenes: the
// path grants them.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The kerchief and the soporific granted, the lemon taken.
std::vector<DriverStep> CellarItemsPath();
// The sphere, the curtain, the lemon on the big eye, the kerchief on the spooky eye.
std::vector<DriverStep> CellarEyesPath();
// The soporific on the monster, the shard taken, the house two seconds later.
std::vector<DriverStep> CellarShardPath();

} // namespace testing_support
