/*
 * Builds the altar's two searches as lists of driver steps, which a test can run whole or piece by
 * piece; both finish with the found window's OK and the return to the clearing.
 */
#include "tests/game/scenes/chapter3/Screen_16H1Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int kAltarClearing = 37, kAltarState = 38;
// An item's animation; the found window's arrival after the last piece's flight.
const int64_t kAltarBeat = 800, kAltarLastFlight = 3000;
} // namespace

std::vector<DriverStep> AltarSearch1Path() {
    // The branch and the knife go before FindAllObjects, since the smoke and the seed cannot be
    // found until those are used.
    return {Wait(kAltarBeat),
            Press("u_pine_branch"),
            Press("Target_use_pine_branch"),
            Wait(kAltarBeat),
            Press("u_knife"),
            Press("Target_use_knife_pumpkin"),
            Wait(kAltarBeat),
            FindAllObjects(kAltarState),
            Wait(kAltarLastFlight),
            Press("sof_ok"),
            UntilState(kAltarClearing)};
}

std::vector<DriverStep> AltarSearch2Path(bool appleFirst) {
    // With appleFirst false the wheel is pressed first and the apple second; u_knife is pressed
    // again before each.
    const char* first = appleFirst ? "Target_use_knife_apple" : "sharpening_wheel_spin";
    const char* second = appleFirst ? "sharpening_wheel_spin" : "Target_use_knife_apple";
    return {Wait(kAltarBeat),
            Press("u_knife"),
            Press(first),
            Wait(kAltarBeat),
            Press("u_knife"),
            Press(second),
            Wait(kAltarBeat),
            FindAllObjects(kAltarState),
            Wait(kAltarLastFlight),
            Press("sof_ok"),
            UntilState(kAltarClearing)};
}

} // namespace testing_support
