#include "tests/game/scenes/chapter2/Screen_08Paths.h"

namespace testing_support {

using namespace steps;

namespace {
// A short animation, or the zoom frame's opening or closing.
const int64_t kRiverBeat = 1000;
// A taken item's flight into the inventory.
const int64_t kRiverFlight = 1500;
// The sand running through the sieve.
const int64_t kRiverPour = 2200;
// The story read, while the music crosses over to its track.
const int64_t kRiverStory = 5500;
const char* const kRiverMould = "z2_Target_use_molten_red_glass";
} // namespace

std::vector<DriverStep> RiverPath() {
    return {
        Wait(600), // the fade-in; the story starts at its end
        Wait(kRiverStory),
        Press("tr081_skip"),
        Wait(kRiverBeat),
        Press("Target_use_fish-hook"),
        Wait(200),
        Carry("inventory_fish-hook", "Target_use_fish-hook"),
        Wait(kRiverBeat),
        Press("fishing-rod_inventory"),
        Wait(kRiverFlight),
        Press("Target_zoom_1"),
        Wait(kRiverBeat),
        Carry("inventory_long_stick", "sand"),
        Wait(kRiverBeat),
        Press("s1"),
        Wait(kRiverBeat + kRiverFlight), // the saber flies in; the close-up closes
        Press("Target_zoom_2"),
        Wait(kRiverBeat),
        Carry("inventory_bucket_with_sand", "z2_sito"),
        Wait(kRiverPour),
        Press("z2_seal_ring"),
        Wait(kRiverFlight),
        Carry("inventrory_crystal_shard_cnt1", kRiverMould),
        Wait(kRiverBeat),
        Carry("inventory_molten_red_glass", kRiverMould),
        Wait(kRiverBeat),
        Press("z2_fake_crystal"),
        Wait(kRiverFlight),
        Press("z2_bucket"),
        Wait(kRiverBeat + kRiverFlight), // the close-up closes
    };
}

} // namespace testing_support
