// The plank ford: its rules.
#include "game/scenes/chapter1/PlankFord.h"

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
