/*
 * Builds the ritual as two lists of driver steps; the laying runs first, as it starts the puzzle
 * that the exchanges solve.
 */
#include "tests/game/scenes/chapter3/Screen_16P1Paths.h"

namespace testing_support {

using namespace steps;

namespace ritual_paths {
const int kClearing = 37;
// Long enough for a laying or an exchange to play out.
const int64_t kRitualAnimation = 1000;
} // namespace ritual_paths

std::vector<DriverStep> RitualLayingPath() {
    const int64_t wait = ritual_paths::kRitualAnimation;
    return {Carry("inventrory_fake_crystal", "Target_use_crystals"), Wait(wait),
            Carry("inventrory_crystal_shard_cnt1", "Target_use_crystals"), Wait(wait)};
}

std::vector<DriverStep> RitualExchangePath() {
    const int64_t wait = ritual_paths::kRitualAnimation;
    // The codes go from 7654321 to 1654327, 1254367 and 1234567; no wait follows c5, whose press
    // already wins.
    return {Press("c1"), Press("c7"), Wait(wait), Press("c2"), Press("c6"), Wait(wait),
            Press("c3"), Press("c5"), UntilState(ritual_paths::kClearing)};
}

} // namespace testing_support
