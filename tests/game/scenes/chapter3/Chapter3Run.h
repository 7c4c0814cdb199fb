#pragma once
// The third chapter played in story order as data: legs, each the steps played in one
// scene up to the next scene change, and walks, each what the first two chapters bring
// and use up between two visits, ending in a travel to the next visit's neighbour; and the
// chapter's hint graph, each scene with the scenes it is asked from.
#include "tests/game/scenes/DriverSteps.h"

#include <string>
#include <vector>

namespace testing_support {

// Fixed points of progress where the hint graph is pinned.
enum class Chapter3Point {
    kNone,
    kHillEntered,
    kAfterRangeFinder,
    kAfterAltarSecondSearch,
    kAfterStationClock,
    kAfterMoltenGlass,
    kAfterCellar,
    kAfterRitualLaying
};

struct Chapter3Leg {
    std::string what;
    std::vector<DriverStep> steps;
    int to = 0; // the state the leg ends in
    Chapter3Point point = Chapter3Point::kNone;
    // The step after which the point is reached; the leg's end when empty.
    std::string pointAfter = "";
    // The inventory at the leg's end, its items' widget names in order; not checked when
    // null.
    const char* inventory = nullptr;
};

// An ordinary player without a saved game: a new game at difficulty 1, the first location
// opened up to its ladder, then the chapter's visits through its scenes' own exits, with
// what the first two chapters bring handed over where the story brings it, to the game's
// end and back to the main menu.
const std::vector<Chapter3Leg>& Chapter3RunLegs();

// The items the run hands over, by widget name.
std::vector<std::string> Chapter3HandedOver();

struct Chapter3Scene {
    int state;
    const char* element; // its element of the saved game
    std::vector<int> askedFrom; // the states it is asked from
};

// The twelve scenes in state order.
const std::vector<Chapter3Scene>& Chapter3Scenes();

} // namespace testing_support
