#pragma once
// The river bank's happy path as driver steps, for its own test and the second chapter's
// run.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The river on its first visit with the fish hook, long stick, bucket with sand, a crystal
// shard and molten red glass carried: the story skipped; the rod lifted, the hook fitted
// and the rod taken; close-up 1 (the stick pokes the stain, the saber taken); close-up 2
// (the sand sifted, the seal ring taken, the shard pressed in, the glass poured, the fake
// crystal and then the empty bucket taken, which closes it).
std::vector<DriverStep> RiverPath();

} // namespace testing_support
