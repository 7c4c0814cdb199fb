#include "tests/game/scenes/chapter2/Screen_10H1Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int kChestIsland = 26, kChestState = 28;
// Long enough for a revealing animation.
const int64_t kChestBeat = 600;
// The last found piece's flight to the list, wiggle included.
const int64_t kChestLastFlight = 3000;
} // namespace

std::vector<DriverStep> ChestSearch1Path() {
    return {
        Press("Target_use_laces"), Wait(kChestBeat), Press("u_compasses"), Press("board"), Wait(kChestBeat),
        FindAllObjects(kChestState),    Wait(kChestLastFlight), Press("sof_ok"), UntilState(kChestIsland),
    };
}

std::vector<DriverStep> ChestSearch2Path() {
    return {
        Press("click_cocoon"),  Wait(kChestBeat),       Press("u_train"), Press("tin"),         Wait(kChestBeat),
        FindAllObjects(kChestState), Wait(kChestLastFlight), Press("sof_ok"),  UntilState(kChestIsland),
    };
}

} // namespace testing_support
