#pragma once
// The cellar door (state 42) as driver steps, for the scene's own tests and the chapter's
// run: the handle fitted, the board solved by its shortest play, the handle turned.
#include "tests/game/scenes/DriverSteps.h"

#include <string>
#include <vector>

namespace testing_support {

// The 43 presses that solve the board from its start with the token unturned: arrows
// ("r_d", "r_u", "l_d", "l_u"), "rotate" and "affector" (the token).
const std::vector<std::string>& CellarDoorSolution();
// A press of the board followed by the wait it needs: an arrow's move of a second, a
// turn's or an arm's spring settling (and a piece going down).
std::vector<DriverStep> CellarDoorPresses(const std::vector<std::string>& presses);
// Entered carrying the cellar handle: it is put on the door.
std::vector<DriverStep> CellarDoorHandlePath();
// The shortest play, solving the board.
std::vector<DriverStep> CellarDoorSolvePath();
// The handle turned: the house two seconds later.
std::vector<DriverStep> CellarDoorOpenPath();

} // namespace testing_support
