#pragma once
// The seven-crystals ritual (state 39) as driver steps, for its own tests and the
// chapter's run: the crystals laid (the five shards and the fake crystal carried, the fake
// crystal taken at the river), then the three exchanges that put every crystal on its own
// place, and the way back to the clearing.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The fake crystal, then the five shards, carried to the ritual place: the puzzle starts.
std::vector<DriverStep> RitualLayingPath();
// From 7 6 5 4 3 2 1: places 1 and 7, 2 and 6, 3 and 5 exchanged; the win plays and the
// clearing comes back one second after it.
std::vector<DriverStep> RitualExchangePath();

} // namespace testing_support
