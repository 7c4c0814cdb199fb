#pragma once
// The dynamite cave's happy path as driver steps, for its own tests and the chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The dynamite cave entered with the holy cross, the flint and steel and the detonator
// carried and the ghost shown: the ghost driven out, the knife taken; close-up 1 (the web
// burnt, the blade and the small statuette taken); close-up 3 (the wire taken, the clamp
// fixed, the detonator set, the box charged and fired); close-up 2 (the blade and the
// wire on the handle, the pick taken and struck on the stalagmite, the leaden statuette
// taken); then on into the crystal cave (state 35).
std::vector<DriverStep> DynamiteCavePath();

} // namespace testing_support
