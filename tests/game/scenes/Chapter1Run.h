#pragma once
// The first chapter played in story order as data: stretches of legs, each leg the steps
// played in one scene up to the next scene change; and the chapter's hint graph, each
// scene with its id and the scenes next to it.
#include "tests/game/scenes/Chapter1Paths.h"

#include <string>
#include <vector>

namespace testing_support {

struct Chapter1Leg {
    std::string what;
    std::vector<DriverStep> steps;
    int to = 0; // the state the leg ends in
};

// A stretch starts with its first state entered as a new game's and runs on through the
// scenes' own exits. It ends where the next scene of the story has no play yet.
struct Chapter1Stretch {
    std::string name;
    int first = 0;
    std::vector<Chapter1Leg> legs;
    // The leg after which the hint graph's second point is reached (-1: not in it).
    int afterCampAndFirstSearch = -1;
};

const std::vector<Chapter1Stretch>& Chapter1Stretches();

struct Chapter1Scene {
    int state;
    int id;
    const char* element; // its element of the saved game
    std::vector<int> neighbours; // states it leads to
};

// The sixteen scenes in state order.
const std::vector<Chapter1Scene>& Chapter1Scenes();

} // namespace testing_support
