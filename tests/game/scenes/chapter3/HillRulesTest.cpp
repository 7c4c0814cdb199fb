// The hill's and the range-finder's rules as tables: the saw's strokes, when the saw's
// close-up is done, the melt, the ring's window, the slider, the knobs and the check.
#include "game/scenes/chapter3/HillRules.h"
#include "game/scenes/chapter3/RangeFinderRules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace hill_rules_test {

// Calls the rule functions directly and compares what they return with expected values, without a
// scene or a fixture. The work checks hand over a THillProgress and a callable that stands in for
// the inventory, so a test decides what is carried without granting items. The range-finder checks
// go from continuous input, an angle or a height, to the discrete answer, then through the control
// cycles to the verdict on all the controls together.
TEST(HillRules, TheSawStrokesCutFreeTheFirewoodAndGiveTheSawAtTheThird) {
    struct Row {
        int n;
        const char* file;
        bool message, firewood, saw;
    };
    // Strokes 1 to 3 have an animation; 0 and 4 lie just outside and must give a null animation
    // with every flag false.
    const Row rows[] = {
        {1, "screen\\screen_20\\zoom_2\\click_saw_1.xml", false, false, false},
        {2, "screen\\screen_20\\zoom_2\\click_saw_2.xml", true, true, false},
        {3, "screen\\screen_20\\zoom_2\\click_saw_3.xml", true, true, true},
        {4, nullptr, false, false, false},
        {0, nullptr, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        const TSawStroke stroke = SawStroke(row.n);
        // Building a std::string from a null pointer is undefined, so null becomes an empty string
        // on both sides, and the paths are compared as text instead of as pointers.
        EXPECT_EQ(stroke.animation ? std::string(stroke.animation) : "", row.file ? row.file : "");
        EXPECT_EQ(stroke.message, row.message);
        EXPECT_EQ(stroke.firewood, row.firewood);
        EXPECT_EQ(stroke.givesSaw, row.saw);
    }
    // The close-up closes only with both the firewood and the saw out of it.
    EXPECT_FALSE(SawCloseUpDone(true, false));
    EXPECT_FALSE(SawCloseUpDone(false, true));
    EXPECT_TRUE(SawCloseUpDone(true, true));
    // The glass melts with the shards and the fire, in either order.
    EXPECT_FALSE(GlassMelts(true, false));
    EXPECT_FALSE(GlassMelts(false, true));
    EXPECT_TRUE(GlassMelts(true, true));
}

TEST(HillRules, TheHillHasWorkWhileAStepCanBeTakenWithWhatIsCarried) {
    // The two extremes of an inventory: nothing carried and everything carried.
    auto none = [](const char*) { return false; };
    auto all = [](const char*) { return true; };
    THillProgress done;
    done.fishingRodUsed = done.tinOpenerTaken = done.sawHandleUsed = done.firewoodTaken = true;
    // One past the last stroke that has an animation, so no stroke is left to make.
    done.sawStroke = 4;
    done.coalTaken = done.firewoodUsed = done.firebowlUsed = done.glassShardsUsed = done.redStuffUsed = true;
    done.moltenRedGlassTaken = true;
    EXPECT_FALSE(HillWorkWaits(done, none));
    THillProgress start;
    // The coal can always be taken.
    EXPECT_TRUE(BonfireWorkWaits(start, none));
    // With the coal gone, the bonfire's answer depends on what is carried: nothing gives no work,
    // firewood gives some.
    start.coalTaken = true;
    EXPECT_FALSE(BonfireWorkWaits(start, none));
    EXPECT_TRUE(BonfireWorkWaits(start, [](const char* item) { return std::string(item) == "inventory_firewood"; }));
    EXPECT_FALSE(SawWorkWaits(start, none));
    EXPECT_TRUE(SawWorkWaits(start, [](const char* item) { return std::string(item) == "inventory_saw_handle"; }));
    start.sawHandleUsed = true;
    start.sawStroke = 4;
    // The saw given, the firewood still there.
    EXPECT_TRUE(SawWorkWaits(start, none));
    // Both steps are undone together. Empty hands give no work, so the untaken tin opener does not
    // count by itself while the rod is still unused.
    THillProgress rod = done;
    rod.fishingRodUsed = rod.tinOpenerTaken = false;
    EXPECT_FALSE(HillWorkWaits(rod, none));
    EXPECT_TRUE(HillWorkWaits(rod, all));
}

TEST(RangeFinderRules, TheRingIsInItsWindowFrom156To162DegreesOfAnyTurn) {
    const float rad = 0.017453292f;
    struct Row {
        float angle;
        bool in;
    };
    // The rows sit half a degree either side of each edge, then repeat the window a turn back and
    // two turns on. For example, -201.16 + 360 = 158.84, which is inside.
    const Row rows[] = {
        {156.5f * rad, true},          {161.5f * rad, true},          {155.5f * rad, false},
        {162.5f * rad, false},         {(159 - 360) * rad, true},     {(159 + 720) * rad, true},
        {-201.16f * rad, true},        {0, false},                    {kLensSnapAngle, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LensInWindow(row.angle), row.in) << row.angle;
    EXPECT_NEAR(LensDegrees(kLensSnapAngle), 159.0f, 0.01f);
    // An angle that is not finite falls back to 0, while a finite one passes through unchanged.
    EXPECT_EQ(HeldLensAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(HeldLensAngle(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(HeldLensAngle(1.5f), 1.5f);
}

TEST(RangeFinderRules, TheSliderTakesTheNearestOfFivePositionsOnItsTrack) {
    // The tops 195, 254.5 and 314 give a step of 29.75, so positions 1 and 2 part at 209.875: 209
    // stays at 1 and 210 goes to 2.
    const std::pair<float, int> rows[] = {{100, 1}, {195, 1}, {209, 1}, {210, 2}, {255, 3},
                                          {269, 3}, {270, 4}, {314, 5}, {400, 5}};
    for (const auto& [y, b] : rows)
        EXPECT_EQ(SliderPosition(y), b) << y;
    EXPECT_EQ(SliderTopAt(1), 195.0f);
    EXPECT_EQ(SliderTopAt(3), 254.5f);
    EXPECT_EQ(SliderTopAt(5), 314.0f);
    // Heights beyond the track are held at its ends.
    EXPECT_EQ(SliderY(500), 314.0f);
    EXPECT_EQ(SliderY(0), 195.0f);
}

TEST(RangeFinderRules, TheSignAndTheKnobsCycleAndTheirLastAnimationShowsThem) {
    // Knob A from 5 passes 4, 3, 2, 1 and comes back; D from 3 passes 4, 5, 6, 1, 2.
    int a = 5, d = 3, sign = 1;
    std::string as, ds, signs;
    for (int k = 0; k < 5; ++k) {
        const int next = NextKnobA(a);
        // The shown-by functions undo the step: given the value that comes next, they return the
        // one before it.
        EXPECT_EQ(KnobAShownBy(next), a) << "the animation that turned " << a;
        a = next;
        as += std::to_string(a);
    }
    for (int k = 0; k < 6; ++k) {
        const int next = NextKnobD(d);
        EXPECT_EQ(KnobDShownBy(next), d);
        d = next;
        ds += std::to_string(d);
    }
    for (int k = 0; k < 6; ++k) {
        const int next = NextSign(sign);
        EXPECT_EQ(SignShownBy(next), sign);
        sign = next;
        signs += std::to_string(sign);
    }
    // The last digit of each string is the starting value, so each cycle is seen to close.
    EXPECT_EQ(as, "43215");
    EXPECT_EQ(ds, "456123");
    EXPECT_EQ(signs, "234561");
}

TEST(RangeFinderRules, TheCheckFindsEachControlRightAndAllOfThem) {
    struct Row {
        TRangeFinderControls controls;
        std::array<bool, 5> right;
        bool all;
    };
    // The third control must be exactly 0, since both 1 and -1 are wrong there. One wrong control
    // is enough to make the whole check fail.
    const Row rows[] = {
        {{1, 3, 0, 1, true}, {true, true, true, true, true}, true},
        {{5, 1, 0, 3, true}, {false, false, true, false, true}, false},
        {{5, 1, 1, 3, false}, {false, false, false, false, false}, false},
        {{1, 3, -1, 1, true}, {true, true, false, true, true}, false},
    };
    for (const Row& row : rows) {
        const TControlsCheck check = CheckControls(row.controls);
        EXPECT_EQ(check.right, row.right);
        EXPECT_EQ(check.all, row.all);
    }
}

} // namespace hill_rules_test
