#pragma once
// The mummy cave's happy paths as driver steps, for its own tests and the chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The flooded cave with the empty bucket carried: the bucket filled at the spring and
// taken, close-up 3 (the water poured into the hollow, the frozen snowflake taken, the
// crucifix taken, the close-up closes), back to the ruins (state 18).
std::vector<DriverStep> MummyFloodedPath();

// The first visit after the island's levee is cut: the rockfall's story skipped, the cut
// scene over.
std::vector<DriverStep> MummyRockfallPath();

// Close-up 1 with the torn toy bunny carried, in the order the steps come: the bunny laid
// down, head and eye set, the padding taken once and every limb stuffed, the padding let
// go, the limbs put on, the head and the limbs sewn (right leg, left leg, left arm, right
// arm), the mended bunny taken; the close-up closes.
std::vector<DriverStep> MummyBunnyPath();

// Close-up 2: the detonator and the flint and steel taken; the close-up closes.
std::vector<DriverStep> MummyArchaeologistPath();

// The pick carried to the crack twice (it comes back to the hand after the first stroke),
// the heavy stone taken, then on to the dynamite cave (state 34).
std::vector<DriverStep> MummyCrackPath();

} // namespace testing_support
