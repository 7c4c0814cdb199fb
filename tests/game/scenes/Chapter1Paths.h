#pragma once
// The first chapter's happy paths as data: each scene's way through as driver steps, so
// a scene's own tests and the chapter's run from the first location to the cave play the
// same presses.
#include "tests/support/GameDriver.h"

#include <string>
#include <vector>

namespace chapter1_paths {

struct Step {
    enum class Kind {
        Click, // press the widget
        Use,   // take the item from the strip and press the widget with it
        Move,  // rest the pointer on the widget
        Wait,  // the clock moves value milliseconds
        Key,   // the virtual key value
        Reach, // updates until game state value is entered
    };
    Kind kind;
    std::string widget;
    std::string target;
    int value = 0;
};
using Path = std::vector<Step>;

Step Click(const std::string& widget);
Step Use(const std::string& item, const std::string& widget);
Step Move(const std::string& widget);
Step Wait(int milliseconds);
Step Key(int virtualKey);
Step Reach(int state);

// Plays the steps in order; a step that fails fails the test and ends the play.
void Play(testing_support::GameDriver& game, const Path& path);

// The forest with the bee hollow (state 14), in its parts as the story visits them:
// the bunny taken; the hollow lit with the lantern and its honey taken in the bowl (both
// items carried); into the maze.
Path ForestBunny();
Path ForestHoney();
Path ForestToMaze();
// The forest maze (state 16) with the coal carried: the map drawn on, the walk from 0
// to 5, and on to the ruins (state 18).
Path MazeWalk();

} // namespace chapter1_paths
