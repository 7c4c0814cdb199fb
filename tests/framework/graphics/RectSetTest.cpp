#include "framework/graphics/RectSet.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using Zestra::IntRect;
using Zestra::RectSet;

namespace {

const int kW = 400, kH = 300;

// How many rectangles of the set cover each pixel.
std::vector<int> Coverage(const RectSet& set) {
    std::vector<int> count(size_t(kW) * kH, 0);
    for (const IntRect& r : set.Rects())
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (x >= 0 && x < kW && y >= 0 && y < kH)
                    ++count[size_t(y) * kW + size_t(x)];
    return count;
}

} // namespace

// Whatever is added stays covered, by one rectangle only, and Add keeps the set small
// (AddUncovered leaves the rectangles there as they are, however many it takes).
TEST(RectSet, CoversEveryAddedPixelOnceWithFewRectangles) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        RectSet set;
        std::vector<IntRect> added;
        const int n = 1 + int(rng() % 20);
        for (int k = 0; k < n; ++k) {
            const int w = int(rng() % 120), h = int(rng() % 90); // some empty
            const IntRect r(int(rng() % (kW - w)), int(rng() % (kH - h)), w, h);
            added.push_back(r);
            if (round % 2 == 1 && k % 3 == 2)
                set.AddUncovered(r);
            else
                set.Add(r);
        }
        if (round % 2 == 0) {
            ASSERT_LE(set.Rects().size(), RectSet::kMaxRects) << round;
        }
        const std::vector<int> count = Coverage(set);
        int64_t covered = 0;
        for (int c : count) {
            ASSERT_LE(c, 1) << round;
            covered += c;
        }
        EXPECT_EQ(covered, set.Area()) << round;
        for (const IntRect& r : added)
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    ASSERT_EQ(count[size_t(y) * kW + size_t(x)], 1) << round << " at " << x << "," << y;
    }
}

// Small changes far apart keep their own areas; near ones become one rectangle.
TEST(RectSet, KeepsFarChangesApartAndJoinsNearOnes) {
    RectSet far;
    far.Add(IntRect(0, 0, 20, 20));
    far.Add(IntRect(370, 270, 30, 30));
    EXPECT_EQ(far.Rects().size(), 2u);
    EXPECT_EQ(far.Area(), 20 * 20 + 30 * 30);

    RectSet near;
    near.Add(IntRect(100, 100, 20, 20));
    near.Add(IntRect(122, 100, 20, 20));
    ASSERT_EQ(near.Rects().size(), 1u);
    EXPECT_EQ(near.Bounds().x, 100);
    EXPECT_EQ(near.Bounds().width, 42);

    RectSet none;
    none.Add(IntRect(5, 5, 0, 10));
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.Bounds().width, 0);
}
