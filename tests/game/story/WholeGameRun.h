#pragma once
// The whole game played as a new player plays it, as data: five legs in the story's order,
// each a list of story steps (a stable id "45:coal", what is done, the driver steps, the
// state it ends in), built from the scenes' own happy paths. Between the legs the game is
// saved, quit, started again and loaded.
#include "tests/game/scenes/DriverSteps.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct WholeGameStep {
    std::string id;   // "state:what", stable across changes to the steps
    std::string what; // for failure messages
    std::vector<DriverStep> steps;
    int to = 0; // the state the step ends in
    // The story table's rows the step plays, by their ids, in the order played.
    std::vector<std::string> rows;
};

struct WholeGameLeg {
    std::string what;
    std::vector<WholeGameStep> steps;
};

// The player's name typed into the first start's name entry.
extern const char* const kWholeGamePlayer;

// The legs at difficulty 1 (the tutorial offered and declined, sparkles) or 3 (no
// tutorial, every puzzle by its moves).
std::vector<WholeGameLeg> WholeGameLegs(int difficulty);

// Rows of the story table the run does not play, each with the reason.
const std::vector<std::pair<std::string, std::string>>& WholeGameRowsNotPlayed();

// A step a player could give: input, the clock, waits for a state; no state entered, no
// item granted, no travel, no call that does more than press, drag or carry.
bool IsPlayerInput(const DriverStep& step);

} // namespace testing_support
