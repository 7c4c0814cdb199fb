/*
 * Carries the hatchet to the levee's target, then waits 2500 ms for the fall.
 */
#include "tests/game/scenes/chapter2/Screen_10Paths.h"

namespace testing_support {

using namespace steps;

std::vector<DriverStep> IslandLeveePath() {
    return {
        Carry("inventory_hatchet2", "Target_use_hatchet2"),
        Wait(2500), // the fall
    };
}

} // namespace testing_support
