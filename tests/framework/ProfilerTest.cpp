/*
 * Checks the profiler's bookkeeping against a clock that moves only when a test advances it, so
 * the times are exact. Begin and end samples between start and stop fill a table by name, and the
 * report is made from that table.
 */
#include "framework/Profiler.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace Zestra;

namespace {

// The clock is declared first because the scope holds its address; members are destroyed in
// reverse, so the scope ends before the clock does.
struct ProfilerTest : ::testing::Test {
    platform::ManualClock clock{5000};
    platform::ScopedClock scoped{&clock};
};

} // namespace

TEST_F(ProfilerTest, StartThenStopReportsOnlyTheTotal) {
    StartProfiling();
    clock.Advance(3);
    StopProfiling();
    EXPECT_FALSE(IsProfiling());
    EXPECT_EQ("Total Time: 3.00\n", GetProfileReport());
}

// Draw takes 10 + 15 = 25 over two calls, an average of 12.50. The 50 between its pairs counts
// only towards the total of 100, so its share is 25 percent.
TEST_F(ProfilerTest, ReportLinesCarryCallsShareAverageAndLongest) {
    StartProfiling();
    AddProfileSample("Draw", true);
    clock.Advance(10);
    AddProfileSample("Draw", false);
    clock.Advance(50);
    AddProfileSample("Draw", true);
    clock.Advance(15);
    AddProfileSample("Draw", false);
    AddProfileSample("Audio", true);
    clock.Advance(25);
    AddProfileSample("Audio", false);
    StopProfiling();
    EXPECT_EQ("Total Time: 100.00\n"
              "Audio (1 calls, %25.00 time): 25.00 (25.00 avg, 25.00 longest)\n"
              "Draw (2 calls, %25.00 time): 25.00 (12.50 avg, 15.00 longest)\n",
              GetProfileReport());
}

// Only the outermost pair is timed, 2 + 3 + 5 = 10; adding the inner 3 as well would count it
// twice.
TEST_F(ProfilerTest, NestedPairsCountEveryCallButTimeTheOutermost) {
    StartProfiling();
    AddProfileSample("A", true);
    clock.Advance(2);
    AddProfileSample("A", true);
    clock.Advance(3);
    AddProfileSample("A", false);
    clock.Advance(5);
    AddProfileSample("A", false);
    AddProfileSample("Never", false); // an end without a begin is ignored
    StopProfiling();
    const auto& table = GetProfileTable();
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ(2, table.at("A").calls);
    EXPECT_DOUBLE_EQ(10.0, table.at("A").totalTime);
    EXPECT_DOUBLE_EQ(10.0, table.at("A").longestTime);
}

// Stopping keeps the table readable; the next start is what clears it.
TEST_F(ProfilerTest, RestartEmptiesTheTable) {
    StartProfiling();
    AddProfileSample("A", true);
    AddProfileSample("A", false);
    StopProfiling();
    StartProfiling();
    StopProfiling();
    EXPECT_TRUE(GetProfileTable().empty());
}
