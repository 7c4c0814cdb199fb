#pragma once
// The first chapter played in story order as data: legs, each the steps played in one
// scene up to the next scene change; and the chapter's hint graph, each scene with its id
// and the scenes next to it.
#include "tests/game/scenes/Chapter1Paths.h"

#include <string>
#include <vector>

namespace testing_support {

// Fixed points of progress where the hint graph is pinned.
enum class Chapter1Point { kNone, kNewGame, kAfterCampAndFirstSearch, kAfterMaze, kEnd };

struct Chapter1Leg {
    std::string what;
    std::vector<DriverStep> steps;
    int to = 0; // the state the leg ends in
    Chapter1Point point = Chapter1Point::kNone; // reached once the leg has ended
};

// From the main menu of a player without a saved game (difficulty 1 chosen, the intro
// skipped) through the scenes' own exits to the door into the cave. Before the tent's
// second search the tin opener counts as taken on the hill.
const std::vector<Chapter1Leg>& Chapter1RunLegs();
// The second half alone, the forest entered at once: the bunny (it opens the way to the
// maze), the honey, the maze, the ruins and the rings lock into the cave.
const std::vector<Chapter1Leg>& Chapter1ForestToCaveLegs();

struct Chapter1Scene {
    int state;
    int id;
    const char* element; // its element of the saved game
    std::vector<int> neighbours; // states it leads to
};

// The sixteen scenes in state order.
const std::vector<Chapter1Scene>& Chapter1Scenes();

} // namespace testing_support
