#pragma once
// The bonfire hill (state 45) and its range-finder (state 46) as driver steps, for the
// scenes' own tests and the chapter's run. The hill's items come from other scenes: a
// path expects them carried.
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The fishing rod on the tin can, the tin-opener taken.
std::vector<DriverStep> HillTinOpenerPath();
// Close-up 2 opened, the saw handle put on, three strokes (the saw given), the firewood
// taken: the close-up closes for good.
std::vector<DriverStep> HillSawPath();
// Close-up 1 opened: the coal taken, the firewood laid, the glass shards put into the pot
// (before the fire when shardsFirst, else after it), the fire bowl, the red clay, the
// molten red glass taken: the close-up closes for good.
std::vector<DriverStep> HillBonfirePath(bool shardsFirst);

// The ring pressed at (606, 257), turned to (413, 221) and let go (about 158.9 degrees).
DriverStep TurnLensRing();
// Slider B pressed and let go at y.
DriverStep SlideB(int y);
// Entered with the camp's lantern taken: sign 3 and the ring in its window start the
// controls.
std::vector<DriverStep> RangeFinderLensPath();
// The five controls set right (A four clicks, B to y 255, C 0, D four clicks, E on).
std::vector<DriverStep> RangeFinderControlsPath();
// The check pressed: solved, the story told; the magnifying glass and the crystal eye
// taken, back on the hill.
std::vector<DriverStep> RangeFinderWinPath();

} // namespace testing_support
