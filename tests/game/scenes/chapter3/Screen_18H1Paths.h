#pragma once
// The attic (state 43) as driver steps, for the scene's own test and the chapter's run:
// each search with the actions that uncover its waiting objects, its finds and the found
// window's OK, ending back in the old man's house.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The slipper, the left basket, the coal on the parchment, every object, OK: the red
// candle.
std::vector<DriverStep> AtticSearch1Path();
// Entered once the red candle lights the hatch: the right basket, the stamp inked and
// pressed on the parchment, every object, OK: the cup of water.
std::vector<DriverStep> AtticSearch2Path();

} // namespace testing_support
