#pragma once
// The bridge's happy paths as driver steps, for its own tests and the chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The bridge's first visit, entered from the river with the trowel carried: the wedge
// taken, close-up 1 (the moss troweled off, the long rope taken, the wedge set in the
// bolt), the board laid on the edge and the rope tied to it, down to the island (state 26).
std::vector<DriverStep> BridgeFirstVisitPath();

// The bridge later, with the nail drawer and the wrench carried and the wedge set: the
// crate opened and its wooden hammer taken, then close-up 1 (the wedge hammered in, the
// nut unscrewed, the small door opened, its brush on the cobweb, the glove taken); the
// close-up closes.
std::vector<DriverStep> BridgeLateChainPath();

} // namespace testing_support
