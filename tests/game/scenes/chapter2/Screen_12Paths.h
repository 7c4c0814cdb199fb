#pragma once
// The station yard's happy paths as driver steps, cut by close-up, for the yard's own test
// and the chapter's run (which visits the road and the yard in turns).
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The first visit: its story told to its end, the point switch thrown.
std::vector<DriverStep> YardFirstVisitPath();
// The outhouse, with the metal-working saw carried: the bar sawn, the door opened, the
// lifting jack and the hammer taken, the newspaper read and the saw handle under it, the
// cabinet opened and its oiler taken, the manual read; the close-up shut.
std::vector<DriverStep> YardOuthousePath();
// The cab before the fire: the skeleton shows the control mechanism, the clamp taken;
// the close-up shut.
std::vector<DriverStep> YardCabPath();
// The pipe, with the cloth wrapping, the oiler and the clamp carried: wrapped, oiled,
// clamped, the valve opened (the close-up closes itself).
std::vector<DriverStep> YardPipePath();
// The cab again, with the water running and the oiler, the coal and the weighty yoke
// carried: the lever oiled, the coal in, the fire started, the yoke on the steam handle;
// the close-up shut.
std::vector<DriverStep> YardFirePath();
// Into the cab and on to the control mechanism (state 32); back to the road (state 29).
std::vector<DriverStep> YardToControlsPath();
std::vector<DriverStep> YardToRoadPath();

} // namespace testing_support
