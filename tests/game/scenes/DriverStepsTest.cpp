// The driver's steps that scenes of the later chapters play with: a press at a point, a
// hover, a drag by a distance through a press, moves and a release, an item granted, and
// a travel to a state through a save, a restart and a load.
#include "game/scenes/chapter2/Screen_09.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/game/scenes/TemplateScenesTest.h"

namespace driver_steps_test {

using namespace testing_support::steps;

// The template mini-game, noting the presses, moves and releases it is handed.
class NotingPuzzle : public TScreen_90P1 {
public:
    bool MouseDown(int x, int y, int button, int clicks) override {
        down = {x, y};
        return TScreen_90P1::MouseDown(x, y, button, clicks);
    }
    void MouseMove(int, int) override { ++moves; }
    bool MouseUp(int x, int y, int, int) override {
        up = {x, y};
        return false;
    }
    std::pair<int, int> down{-1, -1}, up{-1, -1};
    int moves = 0;
};

class DriverSteps : public TemplateScenesTest {};

TEST_F(DriverSteps, PressAtHoverAndGrantReachTheScene) {
    testing_support::RunSteps(game, {Grant("inventory_chest_key", "Chest Key"), PressAt(630, 195)}); // the lamp
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_chest_key"));
    EXPECT_TRUE(std::none_of(location->targetObjects.begin(), location->targetObjects.end(),
                             [](const TTargetObject& t) { return t.widgetName == "Target_lamp"; }));
    testing_support::RunSteps(game, {Hover("Target_zoom_1")});
    EXPECT_EQ(game.App().mCursor.GetKind(), 13);
}

TEST_F(DriverSteps, DragByPressesMovesAndReleasesThatFarAway) {
    auto* noting = Install<NotingPuzzle>(kState90P1);
    LeaveBy("Target_Screen_90P1", kState90P1);
    testing_support::RunSteps(game, {DragBy("Target_switch_2", 120, -40)});
    EXPECT_GT(noting->moves, 1);
    EXPECT_EQ(noting->up.first - noting->down.first, 120);
    EXPECT_EQ(noting->up.second - noting->down.second, -40);
}

TEST(DriverStepsTravel, TravelKeepsWhatTheScenesHoldThroughARestart) {
    testing_support::GameDriver::Options options;
    options.player = "Ines";
    testing_support::GameDriver game(options);
    game.EnterState(9);
    testing_support::RunSteps(game, {Travel(25)});
    ASSERT_EQ(game.State(), 25);
    dynamic_cast<TScreen_09&>(*game.App().GetScene(25)).m_bScr10Opened = true;
    testing_support::RunSteps(game, {Travel(26)});
    EXPECT_EQ(game.State(), 26);
    EXPECT_TRUE(dynamic_cast<TScreen_09&>(*game.App().GetScene(25)).m_bScr10Opened);
}

} // namespace driver_steps_test
