// The plank ford: its rules.
#include "game/scenes/chapter1/PlankFord.h"
#include "game/scenes/chapter1/Screen_04P1.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/MiniGameTest.h"

#include <gtest/gtest.h>

namespace screen_04p1_test {

TEST(PlankFordRules, EachPlaceTakesItsOrientationAndRightPressesCycleThree) {
    const int required[] = {-1, 0, 1, 2, 0, 2, 0, 0, 1, 1, -1};
    for (int place = 0; place <= 10; ++place)
        EXPECT_EQ(TPlankFord::RequiredOrientation(place), required[place]) << place;
    EXPECT_EQ(TPlankFord::Turned(0), 1);
    EXPECT_EQ(TPlankFord::Turned(1), 2);
    EXPECT_EQ(TPlankFord::Turned(2), 0);
}

} // namespace screen_04p1_test

namespace screen_04p1_test {

const int kFord = 13, kSwamp = 12;

class PlankFordScene : public MiniGameTest {
protected:
    TScreen_04P1& Scene() { return *static_cast<TScreen_04P1*>(game.App().GetScene(kFord)); }
    void EnterWithPlanks() {
        Enter(kFord, {{"inventory_wooden_planks_1", "Wooden Planks"}, {"inventory_wooden_planks_2", "Wooden Planks"}});
    }
};

TEST_F(PlankFordScene, HappyPathByPresses) {
    EnterWithPlanks();
    Run(testing_support::PlankFordPath());
    EXPECT_EQ(game.State(), kSwamp);
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt5"));
}

} // namespace screen_04p1_test
