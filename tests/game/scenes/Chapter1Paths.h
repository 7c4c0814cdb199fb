#pragma once
// The happy paths through the first chapter's scenes, each from the scene's entry with the
// items it needs carried, played by the scene's own tests and strung together by the
// chapter's run.
#include "tests/game/scenes/ScenePath.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The arrow board's turns that make its start the solution: piece widget, clicks.
const std::vector<std::pair<std::string, int>>& ArrowBoardSolvingTurns();
// The arrow board (state 8) with the chest key carried: the turns, the red button, the
// board played out, the key in the lock, the lid, the chains, the bas-relief piece; it
// ends back at the cart (state 7).
ScenePath ArrowBoardPath();

// The plank ford (state 13) with both bundles of planks carried: the bundles on the bank,
// nine planks each turned to its place and laid, the island searched, the crystal shard
// taken; it ends back at the swamp (state 12).
ScenePath PlankFordPath();

// The celtic cross's moves that solve its board: from cell, to cell.
const std::vector<std::pair<std::string, std::string>>& CelticCrossSolvingMoves();
// The celtic cross (state 15) with the trowel and the snowflake carried: three digs, the
// snowflake, the twelve moves, the picklock; it ends back in the forest (state 14).
ScenePath CelticCrossPath();

} // namespace testing_support
