#pragma once
// The abandoned village (state 40) as driver steps, for the scene's own tests and the
// chapter's run. The hammer and a crystal come from other scenes: a path expects them
// carried.
#include "tests/game/scenes/DriverSteps.h"

#include <string>
#include <vector>

namespace testing_support {

// The pliers taken from the village square.
std::vector<DriverStep> VillagePliersPath();
// Close-up 2 opened: the pliers pull the old nail, the hook is set, the nail set and
// hammered in, the boat hook taken: the close-up closes for good.
std::vector<DriverStep> VillageBoatHookPath();
// Close-up 1 opened: the handle put on the winch, the bucket wound up, the boat hook
// grapples the horn, the horn taken: the close-up closes for good.
std::vector<DriverStep> VillageWellPath();
// The horn blown at the dog: it runs away.
std::vector<DriverStep> VillageDogPath();
// Close-up 3 opened: four clicks on the catch, the rusty nippers taken and used on the
// wire, the crystal shown to the old man, through the open door into his house.
std::vector<DriverStep> VillageDoorPath(const std::string& crystal);

} // namespace testing_support
