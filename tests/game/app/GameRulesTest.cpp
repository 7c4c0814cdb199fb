// The story's task list and the game-wide rule for combining inventory items, on the
// running game.
#include "engine/anim/hxAnimationRegistry.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "tests/support/GameDriver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game_rules_test {

using testing_support::GameDriver;
using Tasks = std::vector<std::string>;

const char* const kJournalFlash = "screen\\gamemenu\\animations\\book_renew.xml";

GameDriver::Options Player() {
    GameDriver::Options options;
    options.player = "Tester";
    return options;
}

TEST(Tasks, EachOnceAndTheFirstRealTaskTakesThePlaceholder) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    GameApp& app = game.App();
    // The journal's flash, made here so that its playing shows.
    AnimationContainer* flash = g_pHxAnimationRegistry->CreateAnimation(kJournalFlash);
    flash->SetKey("Visible", "Screen", 1, 10, "1");

    // The list before, the task added, the list after, whether the journal flashes.
    const struct {
        Tasks before;
        const char* added;
        Tasks after;
        bool flashes;
    } cases[] = {
        {{"task_empty"}, "A", {"A"}, true},
        {{"X", "task_empty", "Y"}, "A", {"X", "Y", "A"}, true},
        {{"X"}, "X", {"X"}, false},
        {{"A"}, "task_empty", {"A", "task_empty"}, false},
        {{"A", "task_empty"}, "task_empty", {"A", "task_empty"}, false},
        {{"X", "Y"}, "Z", {"X", "Y", "Z"}, true},
        {{"task_empty", "X"}, "x", {"X", "x"}, true}, // names compare with their case
        {{}, "task_empty", {"task_empty"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        flash->Stop();
        app.mTasks = c.before; // as a loaded game leaves it
        app.AddTask(c.added);
        EXPECT_EQ(app.GetTasks(), c.after);
        EXPECT_TRUE(app.HasTask(c.added));
        EXPECT_EQ(flash->IsPlaying(), c.flashes);
    }
    EXPECT_FALSE(app.HasTask("y"));
    EXPECT_FALSE(app.HasTask(""));

    // A player chosen anew starts with the placeholder alone.
    app.RecreateScenes();
    EXPECT_EQ(app.GetTasks(), Tasks{"task_empty"});
    app.AddTask("task_loc_01_demon_cart");
    EXPECT_EQ(app.GetTasks(), Tasks{"task_loc_01_demon_cart"});
}

TEST(Tasks, CombiningTheCrossWithTheWater) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    // First item, second item, the answer, whether the hint window says it does not work.
    const struct {
        const char* first;
        const char* second;
        bool combines, says;
    } cases[] = {
        {"inventory_cross", "inventory_retort_water", true, false},
        {"inventory_retort_water", "inventory_cross", true, false},
        {"inventory_cross", "inventory_hatchet", false, true},
        {"inventory_retort_water", "inventory_retort_water", false, true},
        {"inventory_cross", "inventory_cross", false, true},
        {"inventory_hatchet", "inventory_cross", false, false},
        {"inventory_hatchet", "inventory_lantern", false, false},
    };
    THiddenObjectGame* scene = game.App().GetScene(STATE_SCREEN_01);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        game.App().mHintWindow.ShowText("");
        EXPECT_EQ(CanCombineInventoryItems(c.first, c.second), c.combines);
        EXPECT_EQ(game.App().mHintWindow.Message(), c.says ? "It doesn't work." : "");
        // A scene without a rule of its own asks the game-wide one.
        game.App().mHintWindow.ShowText("");
        EXPECT_EQ(scene->CanCombineItems(c.first, c.second), c.combines);
        EXPECT_EQ(game.App().mHintWindow.Message().empty(), !c.says);
    }
}

TEST(Tasks, AllCrystalShardsAndTheFakeCrystalCallTheRitual) {
    const char* const kRitual = "task_loc_00_ready_for_ritual";
    const std::vector<std::string> crystals = {
        "inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2", "inventrory_crystal_shard_cnt3",
        "inventrory_crystal_shard_cnt4", "inventrory_crystal_shard_cnt5", "inventrory_fake_crystal"};
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    // Each of the six missing in turn: no ritual, whatever else is held.
    for (size_t missing = 0; missing < crystals.size(); ++missing) {
        SCOPED_TRACE(crystals[missing]);
        game.App().mInventory.ClearItems();
        for (size_t i = 0; i < crystals.size(); ++i)
            if (i != missing)
                game.App().mInventory.AddItem("Crystal", crystals[i]);
        game.RunFrames(2);
        EXPECT_FALSE(game.App().HasTask(kRitual));
    }
    // The sixth picked up: the task comes with the next update, once.
    game.App().mInventory.AddItem("Crystal", crystals.back()); // the one missing last
    game.RunFrames(1);
    EXPECT_TRUE(game.App().HasTask(kRitual));
    game.RunFrames(3);
    const Tasks tasks = game.App().GetTasks();
    EXPECT_EQ(std::count(tasks.begin(), tasks.end(), kRitual), 1);
}

} // namespace game_rules_test
