#pragma once
// The old man's house (state 41) as driver steps, for the scene's own tests and the
// chapter's run: the room, the three close-ups in the order a player takes them, and the
// way to the cellar door. The red candle comes from the attic: the hatch's path grants it
// as the attic gives it.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The first visit's story to its end.
std::vector<DriverStep> HouseFirstVisitPath();
// The chair, the oven fork and the flower taken; the stove door opened; the chair under
// the hatch, the oven fork pushing it open.
std::vector<DriverStep> HouseRoomPath();
// Close-up 2: the fan taken, the knife cutting the kindling, the kindling taken, the red
// candle (granted first) set; closed.
std::vector<DriverStep> HouseHatchCandlePath();
// Close-up 1: the fan lights the fire, the kindling becomes the burning splinter, taken
// at once; closed.
std::vector<DriverStep> HouseFirePath();
// Close-up 3: locks 1 and 3 open the door, the kerchief, the tea box, the tea brick: it
// closes for good.
std::vector<DriverStep> HouseCupboardPath();
// Close-up 1: the flower and the tea brick brew the sleeping tea, taken: it closes for
// good.
std::vector<DriverStep> HouseTeaPath();
// Close-up 2: the burning splinter lights the candle, the hat lifted, the cellar handle
// taken: it closes for good.
std::vector<DriverStep> HouseHandlePath();
// The sleeping tea to the old man, the soporific taken, the carpet rolled away, on to the
// cellar door (state 42).
std::vector<DriverStep> HouseCellarDoorPath();

} // namespace testing_support
