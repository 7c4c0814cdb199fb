// The stone lock's rules without a game: the pans' levels, where pans and weights are
// drawn, how fast a pan sinks, and the snake field's columns.
#include "engine/ui/hxSpring.h"
#include "game/scenes/chapter2/WeightLock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace weight_lock_test {

TEST(PanLevel, OnlyTheOrderLightestToHeaviestSinksEveryPanToTheBottom) {
    // Rows are slots and columns are weights. Every level from 1 to 4 occurs once in each row and
    // column, with the 4s on the diagonal. The level does not simply fall with the distance
    // between slot and weight: in slot 2, weight 3 gives 1 but weight 4 gives 2.
    const int expected[4][4] = {{4, 3, 2, 1}, {3, 4, 1, 2}, {2, 1, 4, 3}, {1, 2, 3, 4}};
    for (int slot = 1; slot <= 4; ++slot)
        for (int weight = 1; weight <= 4; ++weight)
            EXPECT_EQ(PanLevel(slot, weight), expected[slot - 1][weight - 1]) << slot << " " << weight;
    // Every arrangement of the four weights: all pans at 4 only for 1, 2, 3, 4.
    std::array<int, 4> order = {1, 2, 3, 4};
    int sorted = 0;
    // next_permutation returns false once it has passed the last order, so starting from the
    // ascending order makes the loop try all 24 arrangements.
    do {
        bool allDeepest = true;
        for (int slot = 1; slot <= 4; ++slot)
            allDeepest = allDeepest && PanLevel(slot, order[size_t(slot - 1)]) == 4;
        if (allDeepest) {
            ++sorted;
            EXPECT_EQ(order, (std::array<int, 4>{1, 2, 3, 4}));
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(sorted, 1);
    // Empty slots and out-of-range values sink nothing.
    for (const auto& [slot, weight] : {std::pair{0, 1}, {5, 1}, {1, 0}, {1, 5}, {-1, -1}, {1, 7}})
        EXPECT_EQ(PanLevel(slot, weight), 0) << slot << " " << weight;
}

TEST(PanLevel, PansAndWeightsAreDrawnAtTheirLevel) {
    // The rows fit 35 frames and 76 pixels a level, with the top starting at 125. Level 2.5 gives
    // frame 87.5, cut to 87, and top 125 + 190 = 315. Fractions of a frame are dropped, not
    // rounded.
    const struct {
        float level;
        int frame;
        float top;
    } cases[] = {{0, 0, 125}, {1, 35, 201}, {2.5f, 87, 315}, {3.9f, 136, 421.4f}, {4, 140, 429}};
    for (const auto& c : cases) {
        EXPECT_EQ(PanFrame(c.level), c.frame) << c.level;
        EXPECT_FLOAT_EQ(WeightTop(c.level), c.top) << c.level;
    }
    EXPECT_EQ(WeightLeft(1), 273);
    EXPECT_EQ(WeightLeft(4), 734);
    EXPECT_EQ(WeightLeft(0), 0);
}

TEST(PanLevel, APanSinkingFromTheTopPassesTheSortedMarkInAboutASecondAndAThird) {
    hxSpring pan;
    pan.stiffness = 20;
    // Twice the root of the stiffness is critical damping for a unit mass: the pan settles as fast
    // as it can without swinging past its target, which the last check relies on.
    pan.damping = 2.0f * std::sqrt(20.0f);
    pan.target = kPanDeepest;
    int updates = 0;
    // The cap ends the loop for a pan that never reaches the mark; the upper bound below then
    // fails.
    while (pan.position < kPanSunk && updates < 1000) {
        pan.Update(0.01f);
        ++updates;
    }
    // At 0.01 an update, 120 to 140 updates are 1.2 to 1.4 seconds.
    EXPECT_GE(updates, 120);
    EXPECT_LE(updates, 140);
    EXPECT_LE(pan.position, kPanDeepest);
}

TEST(SnakeColumn, FromTheLayoutXInSinglePrecisionHeldToTheField) {
    // The nearest column wins. 299 lies 15 past column 1, just over half of the 29.941177 spacing,
    // so it is column 2, while 298.9 is still column 1. Values beyond either end are held to 1 or
    // 18, and NAN must give 1.
    const struct {
        float x;
        int column;
    } cases[] = {{284, 1}, {299, 2}, {800, 18}, {900, 18}, {200, 1}, {268, 1}, {269, 1}, {298.9f, 1}, {-1e9f, 1},
                 {1e9f, 18}, {NAN, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(SnakeColumn(c.x), c.column) << c.x;
    // The layout steps by 30, slightly more than the drawn spacing. By column 18 the two are one
    // pixel apart, 794 against 793, and must still name the same column.
    for (int column = 1; column <= kSnakeColumns; ++column)
        EXPECT_EQ(SnakeColumn(284.0f + 30.0f * float(column - 1)), column) << column;
    // A piece drawn in its column lies back in the same column.
    for (int column = 1; column <= kSnakeColumns; ++column)
        EXPECT_EQ(SnakeColumn(SnakeColumnX(column)), column) << column;
}

TEST(SnakeColumn, EachPieceHasItsOwnColumn) {
    // Pieces run from 1 to 6; 0 and 7 are out of range and get column 0, which is no column of the
    // field.
    const int own[] = {0, 1, 2, 6, 9, 12, 15, 0};
    for (int piece = 0; piece <= 7; ++piece)
        EXPECT_EQ(SnakeOwnColumn(piece), own[piece]) << piece;
    EXPECT_FLOAT_EQ(SnakeColumnX(1), 284);
    EXPECT_FLOAT_EQ(SnakeColumnX(18), 17 * 29.941177f + 284);
}

TEST(FilledSlots, CountsTheSlotsHoldingAWeight) {
    EXPECT_EQ(FilledSlots({0, 0, 0, 0}), 0);
    EXPECT_EQ(FilledSlots({4, 0, 2, 0}), 2);
    EXPECT_EQ(FilledSlots({1, 2, 3, 4}), 4);
}

} // namespace weight_lock_test
