/*
 * Builds the step lists for the road's three close-ups and its two ways out. Waits between the
 * actions let each animation or picked item's flight finish before the next press. The trolley
 * path carries the steel axle that the cart path picks up, so in a run without granted items the
 * cart comes first.
 */
#include "tests/game/scenes/chapter2/Screen_11Paths.h"

namespace testing_support {

using namespace steps;

// Its own names: the test files of this folder compile as one unit.
namespace road_paths {
// A close-up's opening, a short animation.
const int64_t kBeat = 700;
// An animation of a second, a picked item's flight, a solved close-up's closing.
const int64_t kLong = 1600;
} // namespace road_paths

// This close-up is shut by its own button, so the path ends with that press and a short wait.
std::vector<DriverStep> RoadCartPath() {
    return {
        Press("Target_zoom_2"),
        Wait(road_paths::kBeat),
        Press("z2_steel_axle"),
        Wait(road_paths::kLong),
        Press("z2_weighty_yoke"),
        Wait(road_paths::kLong),
        Carry("inventory_bast-basket", "z2_Target_red_clay"),
        Wait(road_paths::kLong),
        Press("z2_i_basket_with_clay"),
        Wait(road_paths::kLong),
        Press("global_zoom_frame_close_button"),
        Wait(road_paths::kBeat),
    };
}

// The wheel is fitted by two presses with no wait between them, while the jack, axle and spade are
// carried from the inventory. The two last waits, 3200 ms together, cover the digging and the
// closing.
std::vector<DriverStep> RoadTrolleyPath() {
    return {
        Press("Target_zoom_1"),
        Wait(road_paths::kBeat),
        Carry("inventory_lifting_jack", "z1_Target_use_all"),
        Wait(road_paths::kBeat),
        Carry("inventory_steel_axle", "z1_Target_use_all"),
        Wait(road_paths::kBeat),
        Press("z1_trolley_wheel"),
        Press("z1_Target_use_all"),
        Wait(road_paths::kBeat),
        Press("z1_trolley2_empty"),
        Wait(road_paths::kLong),
        Carry("inventory_spade", "z1_Target_use_spade"),
        Wait(road_paths::kLong),
        Wait(road_paths::kLong),
    };
}

// The hat must be off before the knife is used, and the cut piece is pressed before the lantern
// goes in.
std::vector<DriverStep> RoadPumpkinPath() {
    return {
        Press("Target_zoom_3"),
        Wait(road_paths::kBeat),
        Press("z3_hat"),
        Wait(road_paths::kBeat),
        Carry("inventory_penknife", "z3_Target_use_penknife_lantern"),
        Wait(road_paths::kBeat),
        Press("z3_pumpkin_cut"),
        Wait(road_paths::kBeat),
        Carry("inventory_lantern2", "z3_Target_use_penknife_lantern"),
        Wait(road_paths::kLong),
        Wait(road_paths::kLong),
        Press("z3_ani_butterflyes"),
        Wait(road_paths::kLong),
        Wait(road_paths::kLong),
    };
}

// Ends on the state change, not after a fixed time.
std::vector<DriverStep> RoadToYardPath() {
    return {
        Press("Target_Screen_12"),
        UntilState(30),
    };
}

std::vector<DriverStep> RoadToIslandPath() {
    return {
        Press("Target_Back"),
        UntilState(26),
    };
}

} // namespace testing_support
