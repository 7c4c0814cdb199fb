/*
 * Checks rectangle intersection at its edge cases and the packing of colours.
 */
#include "framework/graphics/Color.h"

#include <gtest/gtest.h>

using Zestra::Color;
using Zestra::IntRect;

// Rectangles are x, y, width, height: spans 0 to 10 and 5 to 15 share 5 to 10, hence width 5.
TEST(IntRect, IntersectWith) {
    struct Case {
        IntRect a, b, out;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},   // apart: all zeros
        {{0, 0, 10, 10}, {10, 3, 5, 5}, {10, 3, 0, 5}},   // touching: zero width keeps its place
        {{-5, -5, 10, 10}, {0, 0, 100, 100}, {0, 0, 5, 5}},
        {{2, 2, 3, 3}, {0, 0, 10, 10}, {2, 2, 3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.IntersectWith(c.b), c.out);
}

// Packed order is alpha, red, green, blue; the constructor takes alpha last, so 0x80 becomes 128.
TEST(Color, PackedArgbAndWhite) {
    Color c = Color::FromARGB(0x80FF4020u);
    EXPECT_EQ(c, Color(255, 64, 32, 128));
    EXPECT_EQ(c.ToARGB(), 0x80FF4020u);
    EXPECT_TRUE(Color(255, 255, 255, 255).Equals(Color::White));
    EXPECT_FALSE(Color(255, 255, 255, 254).Equals(Color::White));
}
