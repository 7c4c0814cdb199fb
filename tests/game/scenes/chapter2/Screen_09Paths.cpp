#include "tests/game/scenes/chapter2/Screen_09Paths.h"

namespace testing_support {

using namespace steps;

namespace bridge_path {
const int kIsland = 26;
// Long enough for a scene's short animations and the zoom frame's opening.
const int64_t kBeat = 600;
// A picked item's flight into the inventory and a solved close-up's closing.
const int64_t kFlight = 1500;
const char* const kBolt = "z1_Target_use_wrench_wedge";
} // namespace bridge_path

std::vector<DriverStep> BridgeFirstVisitPath() {
    return {
        Press("wedge"),
        Wait(bridge_path::kFlight),
        // The railing: the rope under the moss, the wedge into the loose bolt.
        Press("Target_zoom_1"),
        Wait(bridge_path::kBeat),
        Carry("inventory_trowel", "z1_Target_use_trowel"),
        Wait(bridge_path::kBeat),
        Press("z1_long_rope"),
        Wait(bridge_path::kFlight),
        Carry("inventory_wedge", bridge_path::kBolt),
        Wait(bridge_path::kBeat),
        Press("global_zoom_frame_close_button"),
        Wait(bridge_path::kBeat),
        // The board on the edge, the rope tied to it, and down.
        Press("board0"),
        Press("Target_Screen_10U"),
        Wait(bridge_path::kFlight), // the board settles, the way down shows
        Carry("inventory_long_rope", "Target_Screen_10"),
        Wait(bridge_path::kBeat),
        Press("Target_Screen_10"),
        UntilState(bridge_path::kIsland),
        Wait(bridge_path::kBeat),
    };
}

std::vector<DriverStep> BridgeLateChainPath() {
    return {
        Carry("inventory_naildrawer", "Target_use_naildrawer"),
        Wait(bridge_path::kFlight), // the lid comes off
        Press("Target_take_wooden_hammer"),
        Wait(bridge_path::kFlight),
        Press("Target_zoom_1"),
        Wait(bridge_path::kBeat),
        Carry("inventory_wooden_hammer", bridge_path::kBolt),
        Wait(bridge_path::kBeat),
        Carry("inventory_wrench2", bridge_path::kBolt),
        Wait(bridge_path::kBeat),
        Press(bridge_path::kBolt),
        Wait(bridge_path::kBeat),
        Press("z1_use_brush"),
        Wait(bridge_path::kFlight),
        Carry("inventory_brush", "z1_Target_use_brush"),
        Wait(bridge_path::kBeat),
        Press("z1_glove"),
        Wait(2 * bridge_path::kFlight),
    };
}

} // namespace testing_support
