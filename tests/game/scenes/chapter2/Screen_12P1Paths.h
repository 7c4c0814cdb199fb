#pragma once
// The locomotive's control mechanism (state 32) as driver steps, for the scene's own test
// and the chapter's run.
#include "tests/game/scenes/DriverSteps.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Drags that clear the bars' board from its start: the bar, and the cells it is moved
// along its axis (64 pixels of pointer travel a cell).
const std::vector<std::pair<std::string, int>>& ControlBarsSolvingDrags();
// The drags as steps, each followed by the bar's settling.
std::vector<DriverStep> DragSteps(const std::vector<std::pair<std::string, int>>& drags);
// Entered from the cab: the bars dragged off the board, the win played.
std::vector<DriverStep> ControlBarsPath();
// After the win, with the train lever carried and the yard ready (handle weighed down,
// switch thrown): the lever into its socket and pulled; back in the yard (state 30).
std::vector<DriverStep> ControlLeverPath();

} // namespace testing_support
