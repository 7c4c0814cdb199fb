#include "tests/game/scenes/Chapter1Paths.h"

#include <string>

namespace testing_support {

using namespace steps;

namespace {
const int kTentState = 20;
// A short animation, or the zoom frame's opening or closing.
const int64_t kTentBeat = 1000;
// A taken item's flight into the inventory.
const int64_t kTentFlight = 1500;
} // namespace


std::vector<DriverStep> TentPath() {
    return {
        Wait(kTentBeat + 600), // the fade-in and the arrival
        Press("Target_zoom_3"),
        Wait(kTentBeat),
        Press("z3_bucket_with_sand"),
        Wait(kTentFlight),
        Press("z3_secret_note"),
        Wait(kTentBeat + kTentFlight), // taken at the take animation's end; the close-up closes
        Press("Target_zoom_2"),
        Wait(kTentBeat),
        Carry("inventory_wrench", "z2_Target_use_wrench"),
        Wait(kTentBeat),
        Press("z2_wooden_bars"),
        Wait(kTentFlight),
        Press("Target_zoom_1"),
        Wait(kTentBeat),
        Press("z1_prish_up"),
        Wait(kTentBeat),
        Carry("inventory_secret_note", "z1_Target_use_letter"),
        Wait(kTentBeat),
        Carry("inventory_magnifying_glass", "z1_letter"),
        Wait(kTentBeat),
        Press("global_zoom_frame_close_button"),
        Wait(kTentBeat),
    };
}

std::vector<DriverStep> SafePath() {
    std::vector<DriverStep> path = {
        Wait(600),
        Carry("inventory_seal_ring", "Target_use_seal_ring"),
        Wait(kTentBeat),
        Press("seal_ring"),
        Wait(kTentBeat),
    };
    for (int d = 1; d <= 6; ++d)
        for (const char* layer : {"b", "c"}) {
            path.push_back(Press(std::to_string(d) + layer + "Z"));
            path.push_back(Press("Target_" + std::to_string(d)));
        }
    path.push_back(Wait(kTentBeat)); // the safe opens
    path.push_back(Press("bas-relief_piece_3"));
    path.push_back(UntilState(kTentState));
    return path;
}

} // namespace testing_support
