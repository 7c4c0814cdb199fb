#pragma once
// The station hall (state 48) and its clock (state 49) as driver steps, for the scenes'
// own tests and the chapter's run. The items that come from other scenes (butterflies,
// the metal piece) a path expects carried.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The bast basket taken, the skeleton clicked, the glass shards taken.
std::vector<DriverStep> HallSkeletonPath();
// Close-up 1 opened, the cloth wrapping taken, closed again.
std::vector<DriverStep> HallDiaryPath();
// Close-up 2 opened, the acid taken, the butterflies fed to the frog, the locker key
// taken: the close-up closes for good.
std::vector<DriverStep> HallFrogPath();
// The acid poured on the lantern's chain, the lantern taken.
std::vector<DriverStep> HallLanternPath();

// The penknife taken, the locker key put in and turned, the back door opened, the saw
// taken, the metal piece put back: the clock starts.
std::vector<DriverStep> ClockLockerPath();
// A piece pressed, turned by right presses at the drop point, then dropped there with a
// left press.
DriverStep DropClockPiece(int piece, int turns, int x, int y);
// Six drops that show 21:30 from the start; the train lever taken, back in the hall.
std::vector<DriverStep> ClockSolvePath();

} // namespace testing_support
