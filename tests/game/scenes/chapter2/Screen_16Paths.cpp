/*
 * Builds two step lists for the clearing: one through the burnt webs to state 14, one through the
 * ending to state 51. Frame changes and fades get fixed waits, while each list finishes with
 * UntilState, so the last change of state may take its own time.
 */
#include "tests/game/scenes/chapter2/Screen_16Paths.h"

#include <string>

namespace testing_support {

using namespace steps;

namespace clearing_paths {
const int kForest = 14, kGameEnd = 51;
// A close-up's frame grows or shrinks, a sequence fades.
const int64_t kFrameAnimation = 800;
} // namespace clearing_paths

std::vector<DriverStep> ClearingWebsPath() {
    const int64_t frame = clearing_paths::kFrameAnimation;
    return {Press("Target_zoom_1"),       Wait(frame),
            Carry("inventory_firebowl", "z1_Target_use_firebowl"),
            Wait(frame),                  Press("z1_Target_Screen_05"),
            UntilState(clearing_paths::kForest)};
}

std::vector<DriverStep> ClearingEndingPath() {
    std::vector<DriverStep> path;
    for (int k = 1; k <= 3; ++k) {
        // The names come out as tr161_skip, tr162_skip and tr163_skip.
        path.push_back(Press("tr16" + std::to_string(k) + "_skip"));
        path.push_back(Wait(clearing_paths::kFrameAnimation));
    }
    path.push_back(UntilState(clearing_paths::kGameEnd));
    return path;
}

} // namespace testing_support
