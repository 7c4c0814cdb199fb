/*
 * Builds the two step lists that play the searches under the train, from entry to the return to
 * state 30. Tools free the blocked objects before the sweep that is to pick them up.
 */
#include "tests/game/scenes/chapter2/Screen_12H1Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int kYard = 30, kUnderTrain = 31;
// A tool's animation; the found window's arrival after the last piece's flight.
const int64_t kTrainBeat = 600, kTrainLastFlight = 3000;
} // namespace

// Two sweeps are needed: the smoke can't be found until the valve is open, so the first one leaves
// it behind.
std::vector<DriverStep> UnderTrainSearch1Path() {
    return {
        Wait(kTrainBeat),
        Press("u_knife"),
        Press("Target_Z_sign"),
        Wait(kTrainBeat),
        FindAllObjects(kUnderTrain),
        Press("valve"),
        Wait(kTrainBeat),
        FindAllObjects(kUnderTrain),
        Wait(kTrainLastFlight),
        Press("sof_ok"),
        UntilState(kYard),
    };
}

std::vector<DriverStep> UnderTrainSearch2Path() {
    return {
        Wait(kTrainBeat),
        Press("u_hammer"),
        Press("Target_nail"),
        Wait(kTrainBeat),
        Press("u_spade"),
        Press("Target_crystal"),
        Wait(kTrainBeat),
        FindAllObjects(kUnderTrain),
        Wait(kTrainLastFlight),
        Press("sof_ok"),
        UntilState(kYard),
    };
}

} // namespace testing_support
