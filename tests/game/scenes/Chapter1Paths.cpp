#include "tests/game/scenes/Chapter1Paths.h"

namespace testing_support {

const std::vector<std::pair<std::string, int>>& ArrowBoardSolvingTurns() {
    static const std::vector<std::pair<std::string, int>> turns = {
        {"1_1", 3}, {"1_3", 1}, {"1_4", 2}, {"1_5", 2}, {"2_5", 1}, {"3_1", 2}, {"3_2", 2}, {"3_4", 3},
        {"3_5", 3}, {"4_1", 1}, {"4_2", 3}, {"4_3", 1}, {"5_1", 1}, {"5_3", 1}, {"5_5", 2},
    };
    return turns;
}

ScenePath ArrowBoardPath() {
    ScenePath path;
    for (const auto& [piece, clicks] : ArrowBoardSolvingTurns())
        AddClicks(path, piece, clicks);
    path.push_back(PathStep::AdvanceMs(500)); // the last turns settle
    path.push_back(PathStep::Click("button_Active"));
    path.push_back(PathStep::AdvanceMs(10000)); // the board plays itself out
    path.push_back(PathStep::UseItem("inventory_chest_key", "Target_lock"));
    path.push_back(PathStep::AdvanceMs(1000));
    path.push_back(PathStep::Click("Target_lock"));
    path.push_back(PathStep::AdvanceMs(1000));
    path.push_back(PathStep::Click("chains_up"));
    path.push_back(PathStep::AdvanceMs(1000));
    path.push_back(PathStep::Click("bas-relief_piece_1"));
    path.push_back(PathStep::UntilState(7));
    return path;
}

ScenePath PlankFordPath() {
    // Right presses before each plank: from orientation 0 to 0, 1, 2, 0, 2, 0, 0, 1, 1.
    const int turns[9] = {0, 1, 1, 1, 2, 1, 0, 1, 0};
    ScenePath path = {
        PathStep::UseItem("inventory_wooden_planks_1", "Target_doski"),
        PathStep::AdvanceMs(1000),
        PathStep::UseItem("inventory_wooden_planks_2", "Target_doski"),
        PathStep::AdvanceMs(1000),
    };
    for (int place = 1; place <= 9; ++place) {
        path.push_back(PathStep::Click("doski"));
        for (int i = 0; i < turns[place - 1]; ++i)
            path.push_back(PathStep::RightClick("04p1_background"));
        path.push_back(PathStep::Click("Target_d" + std::to_string(place)));
    }
    path.push_back(PathStep::Click("Target_island"));
    path.push_back(PathStep::AdvanceMs(1000));
    path.push_back(PathStep::Click("crystal_on_swamp"));
    path.push_back(PathStep::UntilState(12));
    return path;
}

const std::vector<std::pair<std::string, std::string>>& CelticCrossSolvingMoves() {
    static const std::vector<std::pair<std::string, std::string>> moves = {
        {"x1y3", "x2y4"}, {"x1y7", "x2y6"}, {"x3y1", "x3y3"}, {"x3y9", "x3y7"}, {"x5y3", "x4y4"}, {"x5y7", "x4y6"},
        {"x1y5", "x1y3"}, {"x2y2", "x3y1"}, {"x2y8", "x1y7"}, {"x4y2", "x5y3"}, {"x4y8", "x3y9"}, {"x5y5", "x5y7"},
    };
    return moves;
}

ScenePath CelticCrossPath() {
    ScenePath path = {
        PathStep::UseItem("inventory_trowel", "Target_use_trowel"),
        PathStep::AdvanceMs(1000), // the trowel comes back into the hand
        PathStep::Click("Target_use_trowel"),
        PathStep::AdvanceMs(1000),
        PathStep::Click("Target_use_trowel"),
        PathStep::AdvanceMs(1000),
        PathStep::UseItem("inventory_snowflake_puzzle", "Target_use_snowflake_puzzle"),
        PathStep::AdvanceMs(1000),
    };
    for (const auto& [from, to] : CelticCrossSolvingMoves()) {
        path.push_back(PathStep::Click(from));
        path.push_back(PathStep::Click(to));
    }
    path.push_back(PathStep::AdvanceMs(1000));
    path.push_back(PathStep::Click("picklock"));
    path.push_back(PathStep::UntilState(14));
    return path;
}

} // namespace testing_support
