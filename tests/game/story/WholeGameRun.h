#pragma once
// The whole game played as a new player plays it, as data: five legs in the story's order,
// each a list of story steps (a stable id "45:coal", what is done, the driver steps, the
// state it ends in), built from the scenes' own happy paths. Between the legs the game is
// saved, quit, started again and loaded. The steps that play rows of the story table are
// also moves of their own, and the walks between the scenes ways, so that other orders of
// the moves can be played with the walks between them found on the scenes' map.
#include "tests/game/scenes/DriverSteps.h"

#include <functional>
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
    int from = 0; // the state it starts in
};

// A way from one state to another, there once its `after` rows are played and gone once
// all its `until` rows are.
struct WholeGameWay {
    WholeGameStep step;
    std::vector<std::string> after, until;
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

// The legs' steps that play rows, in the story's order, each with the state it starts in;
// first the new player's start and last the game end's menu, which play none.
std::vector<WholeGameStep> WholeGameMoves(int difficulty);

// The scenes' map: every way a run walks.
const std::vector<WholeGameWay>& WholeGameWays();

// The fewest walks from one state to another along the ways there once the rows done are
// played; false when none leads there.
bool WholeGameRoute(int from, int to, const std::function<bool(const std::string& row)>& done,
                    std::vector<WholeGameStep>& walks);

// Rows of the story table the run does not play, each with the reason.
const std::vector<std::pair<std::string, std::string>>& WholeGameRowsNotPlayed();

// A step a player could give: input, the clock, waits for a state; no state entered, no
// item granted, no travel, no call that does more than press, drag or carry.
bool IsPlayerInput(const DriverStep& step);

} // namespace testing_support
