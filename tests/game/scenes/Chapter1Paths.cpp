#include "tests/game/scenes/Chapter1Paths.h"

#include <gtest/gtest.h>

namespace chapter1_paths {

Step Click(const std::string& widget) { return {Step::Kind::Click, widget, std::string(), 0}; }
Step Use(const std::string& item, const std::string& widget) { return {Step::Kind::Use, item, widget, 0}; }
Step Move(const std::string& widget) { return {Step::Kind::Move, widget, std::string(), 0}; }
Step Wait(int milliseconds) { return {Step::Kind::Wait, std::string(), std::string(), milliseconds}; }
Step Key(int virtualKey) { return {Step::Kind::Key, std::string(), std::string(), virtualKey}; }
Step Reach(int state) { return {Step::Kind::Reach, std::string(), std::string(), state}; }

void Play(testing_support::GameDriver& game, const Path& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        const Step& step = path[i];
        SCOPED_TRACE("step " + std::to_string(i) + " " + step.widget + " " + step.target + " " +
                     std::to_string(step.value));
        switch (step.kind) {
        case Step::Kind::Click:
            game.Click(step.widget);
            break;
        case Step::Kind::Use:
            game.PickUpItem(step.widget);
            game.DropItemOn(step.target);
            break;
        case Step::Kind::Move:
            game.MoveTo(step.widget);
            break;
        case Step::Kind::Wait:
            game.AdvanceMs(step.value);
            break;
        case Step::Kind::Key:
            game.PressKey(step.value);
            break;
        case Step::Kind::Reach:
            if (!game.RunUntilState(step.value)) {
                ADD_FAILURE() << "state " << step.value << " not reached; the game is in " << game.State();
                return;
            }
            break;
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

Path ForestBunny() { return {Click("bunny"), Wait(1500)}; }

Path ForestHoney() {
    return {Click("Target_zoom_1"),
            Wait(600),
            Use("inventory_lantern", "z1_Target_use_bowl"),
            Wait(800),
            Use("inventory_bowl", "z1_Target_use_bowl"),
            // The bowl fills, flies to the strip and the close-up closes for good.
            Wait(3000)};
}

Path ForestToMaze() { return {Click("Target_Screen_05_p2"), Reach(16), Wait(800)}; }

Path MazeWalk() {
    Path path = {Click("Target_zoom_1"), Wait(600), Use("inventory_piece_of_coal", "z1_map"),
                 // The coal draws, the close-up closes, the walk begins.
                 Wait(2000)};
    for (const char* go : {"Target_01", "Target_02", "Target_03", "Target_04", "Target_05"}) {
        path.push_back(Click(go));
        path.push_back(Wait(800));
    }
    path.push_back(Click("Target_Screen_06"));
    path.push_back(Reach(18));
    path.push_back(Wait(800));
    return path;
}

} // namespace chapter1_paths
