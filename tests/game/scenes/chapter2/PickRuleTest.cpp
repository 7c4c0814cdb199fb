// The pick shared by three caves, without a game: in every order of the mummy cave's
// second stroke, the dynamite cave's stalagmite and the crystal cave's stalactite it
// leaves the inventory at the last use and at no other.
#include "game/scenes/chapter2/PickRule.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace pick_rule_test {

enum Cave { kMummy, kDynamite, kCrystal };

TEST(PickRule, LeavesAtTheLastOfTheThreeCavesInEveryOrder) {
    std::array<Cave, 3> order = {kMummy, kDynamite, kCrystal};
    int orders = 0;
    do {
        // The mummy cave's first stroke always comes before its second.
        int strokes = 1;
        bool dynamite = false, crystal = false, gone = false;
        std::string trace;
        for (size_t use = 0; use < order.size(); ++use) {
            ASSERT_FALSE(gone) << trace << ": the pick was used after it left";
            switch (order[use]) {
            case kMummy: strokes = 2; trace += "mummy "; break;
            case kDynamite: dynamite = true; trace += "dynamite "; break;
            case kCrystal: crystal = true; trace += "crystal "; break;
            }
            gone = PickLeaves(strokes, dynamite, crystal);
            EXPECT_EQ(gone, use + 1 == order.size()) << trace;
        }
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 6);
}

TEST(PickRule, NeedsBothStrokesOfTheMummyCaveAndBothOtherCaves) {
    const struct {
        int strokes;
        bool dynamite, crystal, leaves;
    } cases[] = {
        {0, true, true, false}, {1, true, true, false},  {2, true, true, true},   {3, true, true, true},
        {2, false, true, false}, {2, true, false, false}, {2, false, false, false}, {0, false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickLeaves(c.strokes, c.dynamite, c.crystal), c.leaves)
            << c.strokes << " strokes, dynamite " << c.dynamite << ", crystal " << c.crystal;
}

} // namespace pick_rule_test
