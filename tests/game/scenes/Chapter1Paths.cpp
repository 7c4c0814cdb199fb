#include "tests/game/scenes/Chapter1Paths.h"

#include "game/scenes/chapter1/RingLock.h"

#include <string>

using testing_support::DriverStep;

namespace chapter1_paths {

namespace {

// Steps with the clock advanced after each action, long enough for its animations,
// flights and zooms to end.
class Path {
public:
    Path& Do(DriverStep step, int settleMs = 600) {
        steps.push_back(std::move(step));
        steps.push_back(DriverStep::Advance(settleMs));
        return *this;
    }
    Path& Times(int n, const std::string& widget) {
        for (int i = 0; i < n; ++i)
            Do(DriverStep::Click(widget), 100);
        return *this;
    }
    std::vector<DriverStep> steps;
};

const char* const kCloseZoom = "global_zoom_frame_close_button";
// The closing flourish of a finished close-up runs before the frame hides.
constexpr int kFlourishMs = 1500;

} // namespace

std::vector<DriverStep> RuinsPath() {
    Path p;
    p.Do(DriverStep::Click("Target_zoom_1"))
        .Do(DriverStep::Click("z1_bowl"))
        .Do(DriverStep::Click("z1_trowel"))
        .Do(DriverStep::Use("inventory_scutch", "z1_Target_use_scutch"))
        .Do(DriverStep::Click("z1_Target_use_scutch"))
        .Do(DriverStep::Click("z1_crane_handle"))
        .Do(DriverStep::Click(kCloseZoom))
        .Do(DriverStep::Click("Target_zoom_2"))
        .Do(DriverStep::Use("inventory_sturdy_musket", "z2_Target_use_sturdy_musket"))
        .Do(DriverStep::Click(kCloseZoom))
        .Do(DriverStep::Click("Target_zoom_1"))
        .Do(DriverStep::Use("inventory_honey_bowl", "z1_Target_use_honey_bowl"), kFlourishMs)
        .Do(DriverStep::Click("Target_zoom_3"))
        .Do(DriverStep::Use("inventory_crystal_eye1", "z3_Target_use_crystal"))
        .Do(DriverStep::Use("inventory_crystal_eye2", "z3_Target_use_crystal"))
        .Times(3, "z3_Target_code1")
        .Times(5, "z3_Target_code2")
        .Times(7, "z3_Target_code3")
        .Do(DriverStep::Click("z3_bas-relief_piece_2"), kFlourishMs)
        .Do(DriverStep::Click("Target_Screen_13"), 0);
    p.steps.push_back(DriverStep::UntilState(19));
    return p.steps;
}

std::vector<DriverStep> RingsLockPath() {
    Path p;
    p.Do(DriverStep::Use("inventory_hatchet", "Target_use_hatchet"))
        .Do(DriverStep::Click("Target_use_hatchet"))
        .Do(DriverStep::Click("Target_use_hatchet"));
    for (int n = 1; n <= 3; ++n) {
        const std::string piece = std::to_string(n);
        p.Do(DriverStep::Use("inventory_bas-relief_piece_" + piece, "Target_use_bas-relief_piece_" + piece));
    }
    // Each grip lies 60 pixels right of its ring's centre: let go 60 pixels left of it,
    // the ring has turned half round.
    for (int n = 1; n <= TRingLock::kRings; ++n) {
        const float* centre = TRingLock::kCentre[n - 1];
        p.Do(DriverStep::DragToPoint("arrow_" + std::to_string(n), int(centre[0]) - 60, int(centre[1])), 100);
    }
    p.steps.push_back(DriverStep::UntilState(33));
    return p.steps;
}

} // namespace chapter1_paths
