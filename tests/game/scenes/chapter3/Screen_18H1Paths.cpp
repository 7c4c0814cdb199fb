/*
 * Lists the steps of the attic's two searches; each uncovers its waiting objects, finds
 * everything, confirms the found window and waits for the house.
 */
#include "tests/game/scenes/chapter3/Screen_18H1Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int kAtticToHouse = 41, kAtticSearch = 43;
// An action's animation; the found window's arrival after the last piece's flight.
const int64_t kAtticBeat = 600, kAtticLastFlight = 3000;
} // namespace

std::vector<DriverStep> AtticSearch1Path() {
    return {
        Press("slipper"),        Wait(kAtticBeat), Press("ani_basket_left"),     Wait(kAtticBeat),
        Press("u_coal"),         Press("parchment"), Wait(kAtticBeat),           FindAllObjects(kAtticSearch),
        Wait(kAtticLastFlight),  Press("sof_ok"),  UntilState(kAtticToHouse),
    };
}

// The wait after the inkpot is needed: the inked stamp, u_stamp2, can be picked up only when the
// inking animation has ended.
std::vector<DriverStep> AtticSearch2Path() {
    return {
        Press("ani_basket_right"), Wait(kAtticBeat), Press("u_stamp"),  Press("Target_inkpot"), Wait(kAtticBeat),
        Press("u_stamp2"),         Press("parchment"), Wait(kAtticBeat), FindAllObjects(kAtticSearch), Wait(kAtticLastFlight),
        Press("sof_ok"),           UntilState(kAtticToHouse),
    };
}

} // namespace testing_support
