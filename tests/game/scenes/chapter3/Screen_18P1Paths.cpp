/*
 * Builds the driver steps that take the cellar door from a missing handle to the house. The handle
 * path comes first, because the board's targets are registered only once it is fitted. The solving
 * path then expands the press list into timed steps, and the opening path works only on a solved
 * board.
 */
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int kDoorToHouse = 41;
} // namespace

const std::vector<std::string>& CellarDoorSolution() {
    static const std::vector<std::string> presses = {
        "affector", "r_d",      "r_u",      "affector", "l_d",      "r_d",      "rotate",   "rotate",   "rotate",
        "affector", "rotate",   "rotate",   "affector", "rotate",   "affector", "l_u",      "l_u",      "affector",
        "r_d",      "r_d",      "affector", "l_u",      "l_d",      "affector", "rotate",   "affector", "r_u",
        "r_d",      "rotate",   "affector", "l_u",      "r_u",      "rotate",   "affector", "l_d",      "l_d",
        "affector", "r_u",      "l_u",      "affector", "r_d",      "r_u",      "affector",
    };
    return presses;
}

std::vector<DriverStep> CellarDoorPresses(const std::vector<std::string>& presses) {
    std::vector<DriverStep> path;
    for (const std::string& press : presses) {
        // Each press gives exactly two steps, so 43 presses make 86, and a test can cut off the
        // last press with end() - 2. An arrow's 1100 ms outlasts the second in which further
        // arrows are ignored.
        path.push_back(Press(press));
        if (press == "affector")
            path.push_back(Wait(500));
        else if (press == "rotate")
            path.push_back(Wait(300));
        else
            path.push_back(Jump(1100));
    }
    return path;
}

std::vector<DriverStep> CellarDoorHandlePath() {
    return {Carry("inventory_cellar_handle", "Target_use_handle"), Wait(500)};
}

std::vector<DriverStep> CellarDoorSolvePath() { return CellarDoorPresses(CellarDoorSolution()); }

std::vector<DriverStep> CellarDoorOpenPath() { return {Press("handle"), UntilState(kDoorToHouse)}; }

} // namespace testing_support
