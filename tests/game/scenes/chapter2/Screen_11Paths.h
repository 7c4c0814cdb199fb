#pragma once
// The road to the station's happy paths as driver steps, cut by close-up, for the road's
// own test and the chapter's run (which visits the road and the station yard in turns).
#include "tests/game/scenes/DriverSteps.h"

#include <vector>

namespace testing_support {

// The cart, with the bast basket carried: the steel axle and the weighty yoke taken, the
// basket on the clay, the red stuff taken, the close-up shut.
std::vector<DriverStep> RoadCartPath();
// The coal mine, with the lifting jack, the steel axle and the spade carried: the trolley
// lifted, given its axle and wheel, pushed off, the coal dug (the close-up closes itself).
std::vector<DriverStep> RoadTrolleyPath();
// The pumpkin, with the penknife and the lantern carried: the hat off, the pumpkin cut and
// opened, the lantern in, the butterflies taken (the close-up closes itself).
std::vector<DriverStep> RoadPumpkinPath();
// On to the station yard (state 30), back to the island (state 26).
std::vector<DriverStep> RoadToYardPath();
std::vector<DriverStep> RoadToIslandPath();

} // namespace testing_support
