#include "tests/game/scenes/chapter2/Screen_15Paths.h"

namespace testing_support {

using namespace steps;

namespace crystal_path {
// Long enough for the cave's animations and the zoom frame's opening.
const int64_t kBeat = 1500;
// A picked item's flight into the inventory and a solved close-up's closing.
const int64_t kFlight = 2000;
} // namespace crystal_path

std::vector<DriverStep> CrystalCavePath() {
    return {
        Wait(crystal_path::kBeat),
        Carry("inventory_toy_bunny", "Target_use_toy_bunny"),
        Wait(crystal_path::kBeat),
        Press("snake_dal_idle"),
        Wait(crystal_path::kBeat),
        Carry("inventory_pick", "Target_use_pick"),
        Wait(crystal_path::kBeat),
        Press("massive_stalactite"),
        Wait(crystal_path::kFlight),
        // The boy in the crystal.
        Press("Target_zoom_2"),
        Wait(crystal_path::kBeat),
        Press("z2_wrench2"),
        Wait(crystal_path::kFlight),
        Wait(crystal_path::kFlight), // the frame has hidden: the offer begins
        Press("tr151_skip"),
        Wait(crystal_path::kBeat),
    };
}

} // namespace testing_support
