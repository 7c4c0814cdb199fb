/*
 * Turns a fixed list of bar drags into pointer steps, asking the board's start table whether each
 * bar moves sideways or up and down. The drags form one sequence, as each starts from the board
 * the earlier ones left. The lever is a path of its own, to be played after the win.
 */
#include "tests/game/scenes/chapter2/Screen_12P1Paths.h"

#include "game/scenes/chapter2/ControlBars.h"

namespace testing_support {

using namespace steps;

namespace {
const int kControlYard = 30;
const int kPixelsPerCell = 64;
// A let-go bar's slide into its cell; the win's flash.
const int64_t kSettle = 300, kWinFlash = 1800, kLeverBeat = 700;

bool Lying(const std::string& bar) {
    for (const TBlockerStart& row : BlockerTable())
        if (bar == row.name)
            return row.kind == TBlocker::kHorizontal;
    // A name missing from the table counts as lying and is dragged sideways.
    return true;
}
} // namespace

const std::vector<std::pair<std::string, int>>& ControlBarsSolvingDrags() {
    // X02 comes twice, first by -1 and later by 13, so the order must be kept.
    static const std::vector<std::pair<std::string, int>> drags = {
        {"X03", 3},  {"X15", 8},   {"X10", -6}, {"X13", -6}, {"X14", 8},   {"X02", -1},
        {"X07", -5}, {"X11", -8},  {"X01", -13}, {"X04", -9}, {"X09", -8}, {"X08", 13},
        {"X12", -6}, {"X02", 13},  {"X05", -10}, {"X06", 13},
    };
    return drags;
}

std::vector<DriverStep> DragSteps(const std::vector<std::pair<std::string, int>>& drags) {
    std::vector<DriverStep> path;
    for (const auto& [bar, cells] : drags) {
        // X03 with 3 cells travels 192 pixels, X10 with -6 travels -384.
        const int pixels = cells * kPixelsPerCell;
        path.push_back(Lying(bar) ? DragBy(bar, pixels, 0) : DragBy(bar, 0, pixels));
        path.push_back(Wait(kSettle));
    }
    return path;
}

std::vector<DriverStep> ControlBarsPath() {
    std::vector<DriverStep> path = DragSteps(ControlBarsSolvingDrags());
    path.push_back(Wait(kWinFlash));
    return path;
}

std::vector<DriverStep> ControlLeverPath() {
    return {
        Carry("inventory_train_lever", "Target_use_train_lever"),
        Wait(kLeverBeat),
        Press("train_lever"),
        UntilState(kControlYard),
    };
}

} // namespace testing_support
