#include "tests/game/scenes/chapter2/Screen_14Paths.h"

namespace testing_support {

using namespace steps;

namespace dynamite_path {
const int kCrystalCave = 35;
// Long enough for the cave's animations and the zoom frame's opening.
const int64_t kBeat = 1500;
// A picked item's flight into the inventory and a solved close-up's closing.
const int64_t kFlight = 2000;
} // namespace dynamite_path

std::vector<DriverStep> DynamiteCavePath() {
    return {
        Wait(dynamite_path::kBeat), // the ghost shows up
        Carry("inventory_holy_cross", "ghost_boy"),
        Wait(dynamite_path::kBeat),
        Press("knife"),
        Wait(dynamite_path::kFlight),
        // The web.
        Press("Target_zoom_1"),
        Wait(dynamite_path::kBeat),
        Carry("inventory_flint_and_steel", "z1_web1"),
        Wait(dynamite_path::kBeat),
        Press("z1_pick_blade"),
        Wait(dynamite_path::kFlight),
        Press("z1_small_statuette"),
        Wait(dynamite_path::kFlight),
        // The detonation box.
        Press("Target_zoom_3"),
        Wait(dynamite_path::kBeat),
        Press("z3_copper_wire"),
        Wait(dynamite_path::kFlight),
        Press("z3_klemma_down"),
        Wait(dynamite_path::kBeat),
        Carry("inventory_detonator", "z3_Target_detonator"),
        Wait(dynamite_path::kBeat),
        Press("z3_Target_click"),
        Wait(dynamite_path::kBeat),
        Press("z3_Target_detonator"),
        Wait(dynamite_path::kFlight),
        Wait(dynamite_path::kBeat), // the blockage blown away
        // The pick.
        Press("Target_zoom_2"),
        Wait(dynamite_path::kBeat),
        Carry("inventory_pick_blade", "z2_Target_pick"),
        Wait(dynamite_path::kBeat),
        Carry("inventory_copper_wire", "z2_Target_pick"),
        Wait(dynamite_path::kBeat),
        Press("z2_pick"),
        Wait(dynamite_path::kFlight),
        Carry("inventory_pick", "z2_Target_use_pick"),
        Wait(dynamite_path::kBeat),
        Press("z2_leaden_statuette"),
        Wait(dynamite_path::kFlight),
        Press("Target_Screen_15"),
        UntilState(dynamite_path::kCrystalCave),
        Wait(dynamite_path::kBeat),
    };
}

} // namespace testing_support
