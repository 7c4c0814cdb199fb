/*
 * Turns each level's solution, kept as a string of letters, into arrow presses and strings them
 * between waits into one ordered list of driver steps.
 */
#include "tests/game/scenes/chapter2/Screen_08P1Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int64_t kLockBeat = 1000;
const int64_t kLockFlight = 1500;
// A level's win, then the next level shown.
const int64_t kLockLevelChange = 1500;
const int kLockBridge = 25;
} // namespace

std::vector<std::string> LockSolution(int level) {
    static const char* const kSolutions[] = {"UUURRRDRRDRRRDR", "DRRRURURURURRR", "UUDDRRDDRRDRUURRURR"};
    std::vector<std::string> presses;
    // Any other level gives an empty list and keeps the index below within the three strings.
    if (level < 1 || level > 3)
        return presses;
    // Level 2's "DRR..." becomes d_arrow, r_arrow, r_arrow; any letter but U, D or L means right.
    for (const char* c = kSolutions[level - 1]; *c; ++c)
        presses.push_back(*c == 'U' ? "u_arrow" : *c == 'D' ? "d_arrow" : *c == 'L' ? "l_arrow" : "r_arrow");
    return presses;
}

std::vector<DriverStep> LockPath() {
    std::vector<DriverStep> path = {
        Wait(600),
        Press("long_stick"),
        Wait(kLockFlight),
        Carry("inventory_tin-opener", "Target_lock"),
        Wait(kLockBeat), // pried once: the tin opener is back in the hand
        Press("Target_lock"),
        Wait(kLockBeat), // the cover is off
        Carry("inventory_lockpick", "pole"),
        Wait(kLockBeat),
    };
    for (int level = 1; level <= 3; ++level) {
        for (const std::string& arrow : LockSolution(level))
            path.push_back(Press(arrow));
        // The scene test finds a level's end by this step's description, "wait 1500 ms", so the
        // two change together.
        path.push_back(Wait(kLockLevelChange));
    }
    path.push_back(UntilState(kLockBridge));
    return path;
}

} // namespace testing_support
