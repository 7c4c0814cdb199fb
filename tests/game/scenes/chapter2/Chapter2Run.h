#pragma once
// The second chapter played in story order as data: legs, each the steps played in one
// scene up to the next scene change (the places of the third chapter the story passes
// through played by their own steps); and the chapter's hint graph, each scene with its id
// and the scenes it is asked from.
#include "tests/game/scenes/DriverSteps.h"

#include <string>
#include <vector>

namespace testing_support {

// Fixed points of progress where the hint graph is pinned.
enum class Chapter2Point { kNone, kRiverEntered, kAfterLevee, kClearingReached, kStationDone, kBeforeEnding };

// An attribute of an element (named by its tag or its widgetName) and the value it loads with.
struct Chapter2Settling {
    const char* element;
    const char* attribute;
    const char* loaded;
};

struct Chapter2Leg {
    std::string what;
    std::vector<DriverStep> steps;
    int to = 0; // the state the leg ends in
    Chapter2Point point = Chapter2Point::kNone; // reached once the leg has ended
    // What a load changes in the current scene's element: the leg ends before the end of
    // an animation, and the load takes that end as seen.
    std::vector<Chapter2Settling> settles = {};
};

// An ordinary player without a saved game: a new game at difficulty 3, the first chapter's
// items a player carries at the tent given, then the chapter through its scenes' own exits
// (the walks through the first chapter's scenes are direct changes) to the game's end.
const std::vector<Chapter2Leg>& Chapter2RunLegs();

// The second tester from the river through the island, the caves and the clearing, the
// tester's items granted as each scene is entered.
const std::vector<Chapter2Leg>& Chapter2TesterLegs();

struct Chapter2Scene {
    int state;
    int id;
    const char* element; // its element of the saved game
    std::vector<int> askedFrom; // the states it is asked from
};

// The fifteen scenes in state order.
const std::vector<Chapter2Scene>& Chapter2Scenes();

} // namespace testing_support
