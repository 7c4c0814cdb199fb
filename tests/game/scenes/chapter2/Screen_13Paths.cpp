#include "tests/game/scenes/chapter2/Screen_13Paths.h"

namespace testing_support {

using namespace steps;

namespace mummy_path {
const int kRuins = 18, kDynamite = 34;
// Long enough for a scene's short animations and the zoom frame's opening.
const int64_t kBeat = 600;
// A picked item's flight into the inventory and a solved close-up's closing.
const int64_t kFlight = 1500;
// A stitch of the needle (a second), and the spring filling the bucket.
const int64_t kStitch = 1200;
const int64_t kFill = 1800;
const char* const kHollow = "z3_Target_use_bucket_with_water";
} // namespace mummy_path

std::vector<DriverStep> MummyFloodedPath() {
    return {
        Carry("inventory_empty_bucket", "Target_use_bucket"),
        Wait(mummy_path::kFill),
        Press("bucket_with_water"),
        Wait(mummy_path::kFlight),
        Press("Target_zoom_3"),
        Wait(mummy_path::kBeat),
        Carry("inventory_bucket_with_water", mummy_path::kHollow),
        Wait(mummy_path::kBeat),
        Press(mummy_path::kHollow),
        Wait(mummy_path::kFlight),
        Press("z3_holy_cross"),
        Wait(2 * mummy_path::kFlight),
        Press("Target_Back"),
        UntilState(mummy_path::kRuins),
    };
}

std::vector<DriverStep> MummyRockfallPath() {
    return {
        Wait(mummy_path::kBeat),
        Press("tr131_skip"),
        Wait(2 * mummy_path::kBeat), // the story closes, the rocks fall
    };
}

std::vector<DriverStep> MummyBunnyPath() {
    std::vector<DriverStep> path = {
        Press("Target_zoom_1"),
        Wait(mummy_path::kBeat),
        Carry("inventory_torn_toy_bunny", "z1_Target_use_bunny"),
        Wait(mummy_path::kBeat),
        Press("z1_Head"),
        Press("z1_Target_Head"),
        Wait(mummy_path::kBeat),
        Press("z1_bunny_eye"),
        Press("z1_Target_bunny_eye"),
        Wait(mummy_path::kBeat),
        // The padding stays in the hand from limb to limb.
        Press("z1_padding"),
    };
    for (const char* limb : {"Larm", "Rarm", "Lleg", "Rleg"}) {
        path.push_back(Press(std::string("z1_") + limb + "_sd"));
        path.push_back(Wait(mummy_path::kBeat));
    }
    // Let go in an empty corner of the close-up: it flies back to its pile.
    path.push_back(PressAt(230, 120));
    path.push_back(Wait(mummy_path::kBeat));
    for (const char* limb : {"Larm", "Rarm", "Lleg", "Rleg"}) {
        path.push_back(Press(std::string("z1_") + limb));
        path.push_back(Press(std::string("z1_Target_") + limb));
        path.push_back(Wait(mummy_path::kBeat));
    }
    for (const char* seam : {"z1_Head", "z1_Target_Rleg", "z1_Target_Lleg", "z1_Target_Larm", "z1_Target_Rarm"}) {
        path.push_back(Press("z1_needle"));
        path.push_back(Press(seam));
        path.push_back(Wait(mummy_path::kStitch));
    }
    for (DriverStep step : {Wait(mummy_path::kBeat), Press("z1_bunny"), Wait(2 * mummy_path::kFlight)})
        path.push_back(std::move(step));
    return path;
}

std::vector<DriverStep> MummyArchaeologistPath() {
    return {
        Press("Target_zoom_2"), Wait(mummy_path::kBeat),  Press("z2_detonator"),
        Wait(mummy_path::kFlight),          Press("z2_flint_and_steel"), Wait(2 * mummy_path::kFlight),
    };
}

std::vector<DriverStep> MummyCrackPath() {
    return {
        Carry("inventory_pick", "Target_use_pick"),
        Wait(mummy_path::kBeat),
        Press("Target_use_pick"),
        Wait(mummy_path::kBeat),
        Press("heavy_stone"),
        Wait(mummy_path::kFlight),
        Press("Target_Screen_14"),
        UntilState(mummy_path::kDynamite),
    };
}

} // namespace testing_support
