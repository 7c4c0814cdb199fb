#include "tests/game/scenes/Chapter1Paths.h"

namespace testing_support {

using namespace steps;

// Its own names: the test files of this folder compile as one unit.
namespace forest_way {
// A close-up's opening and a short animation.
const int64_t kBeat = 600;
// A picked item's flight into the inventory and a solved close-up's closing.
const int64_t kFlight = 1500;
// The fade-in and the boy vanishing on the first visit.
const int64_t kOpening = 2500;
const int kEdge = 11, kSwamp = 12, kPlankFord = 13, kForest = 14, kVillage = 40;
} // namespace forest_way

std::vector<DriverStep> ForestEdgeFirstVisitPath() {
    return {
        Wait(forest_way::kOpening),
        Press("Target_zoom_1"),
        Wait(forest_way::kBeat),
        Press("z1_showel"),
        Wait(forest_way::kFlight),
        Press("Target_zoom_2"),
        Wait(forest_way::kBeat),
        Press("z2_Target_info_1"),
        Press("z2_stale_bread"),
        Wait(forest_way::kFlight),
    };
}

std::vector<DriverStep> ForestEdgeIntoForestPath() {
    return {
        Carry("inventory_lantern", "Target_Screen_05"),
        Wait(forest_way::kBeat),
        Press("Target_Screen_05"),
        UntilState(forest_way::kForest),
    };
}

std::vector<DriverStep> ForestEdgeToSwampPath() {
    return {
        Press("Target_Screen_04"),
        UntilState(forest_way::kSwamp),
    };
}

std::vector<DriverStep> SwampPath() {
    return {
        Wait(forest_way::kBeat),
        // Close-up 1: the skeleton bites the bread open and trades his musket for the
        // saber; the second item taken closes it.
        Press("Target_zoom_1"),
        Wait(forest_way::kBeat),
        Carry("inventory_stale_bread", "z1_Target_use_stale_bread"),
        Wait(forest_way::kBeat),
        Press("z1_lighter"),
        Wait(forest_way::kFlight),
        Carry("inventory_rusty_saber", "z1_Target_musket"),
        Wait(forest_way::kBeat),
        Press("z1_sturdy_musket"),
        Wait(forest_way::kFlight),
        // Close-up 2: the wire cutter, then the teapot filled and taken at once.
        Press("Target_zoom_2"),
        Wait(forest_way::kBeat),
        Press("z2_wire-cutter"),
        Wait(forest_way::kFlight),
        Carry("inventory_empty_teapot", "z2_Target_use_empty_teapot"),
        Wait(forest_way::kFlight),
        Wait(forest_way::kFlight),
        // Two cuts: the saw comes back onto the cursor after the first.
        Carry("inventory_saw", "Target_use_saw"),
        Wait(forest_way::kFlight),
        Press("Target_use_saw"),
        Wait(forest_way::kFlight),
        Wait(forest_way::kFlight),
    };
}

std::vector<DriverStep> SwampToPlankFordPath() {
    return {
        Press("Target_Screen_04_p1"),
        UntilState(forest_way::kPlankFord),
    };
}

std::vector<DriverStep> SwampToForestEdgePath() {
    return {
        Press("Target_Back"),
        UntilState(forest_way::kEdge),
    };
}

std::vector<DriverStep> SwampToVillagePath() {
    return {
        Press("Target_Screen_17"),
        UntilState(forest_way::kVillage),
    };
}

} // namespace testing_support
