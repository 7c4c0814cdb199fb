/*
 * Pins platform::Rand to a fixed sequence: seed 1 starts with 41, an equal seed replays equal
 * values, and a new thread has a generator of its own.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(Random, FixedSeedGivesTheWindowsSequence) {
    platform::Srand(1);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(platform::Rand());
    EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(Random, ReseedingReplaysAndStaysInRange) {
    platform::Srand(12345);
    std::vector<int> first;
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        int v = platform::Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, platform::kRandMax);
        highest = std::max(highest, v);
        if (i < 50)
            first.push_back(v);
    }
    // With 100000 draws the top value is expected to turn up, so a generator of smaller range
    // fails too.
    EXPECT_EQ(highest, 32767);
    platform::Srand(12345);
    for (int v : first)
        EXPECT_EQ(platform::Rand(), v);
}

TEST(Random, EachThreadStartsFromSeedOne) {
    platform::Srand(999);
    int other = -1;
    std::thread t([&other] { other = platform::Rand(); });
    t.join();
    EXPECT_EQ(other, 41);
}
