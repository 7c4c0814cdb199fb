// Particle sources painted frame by frame on a recording target, with a seeded generator
// and a hand-stepped game clock.
#include "tests/engine/fx/FxFixture.h"

#include <algorithm>
#include <cmath>

namespace {

// Tests change single properties of a common source, so an expected number can be worked out from
// the rate, the lifetime and the speed. With no rate set, a source gives birth ten times a second,
// and the counts below rest on that.
class ParticleSource : public FxTest {
protected:
    // A still emitter at (300, 300): particles of size 8, never moving.
    hxWidget* MakeSource(const char* name = "fx") {
        hxWidget* w = Make("Particle Source", name);
        Set(w, "Image", "dot.png");
        Set(w, "SourceX", "300");
        Set(w, "SourceY", "300");
        // Equal ends keep the size at 8 for the whole life, whatever the age of the particle.
        Set(w, "size_min", "8");
        Set(w, "size_max", "8");
        return w;
    }
};

TEST_F(ParticleSource, TopAndLeftMoveTheEmitterWhileTheFrameStaysPinned) {
    hxWidget* w = Make("Particle Source", "fx");
    Set(w, "SourceY", "100");
    Notices().clear();
    // The emitter moves by the difference between the value set and the pinned one, cut to whole
    // pixels: 5.9 - 0 gives 5, so 100 becomes 105.
    Set(w, "Top", "5.9");
    EXPECT_EQ(WidgetText(w, "Top"), "0.000000");
    EXPECT_EQ(WidgetText(w, "SourceY"), "105");
    // Equal to the pinned value, hence a move of 0 and no notice.
    Set(w, "Left", "-168");
    EXPECT_EQ(WidgetText(w, "SourceX"), "0");
    // -158 - (-168) = 10, so SourceX goes from 0 to 10 while Left still reads -168.
    Set(w, "Left", "-158");
    EXPECT_EQ(WidgetText(w, "SourceX"), "10");
    EXPECT_EQ(WidgetText(w, "Left"), "-168.000000");
    Set(w, "Width", "50");
    Set(w, "Height", "50");
    EXPECT_EQ(WidgetText(w, "Width"), "10000");
    EXPECT_EQ(WidgetText(w, "Height"), "768");
    EXPECT_EQ(w->GetFrameworkWidget()->width, 10000);
    // Two notices for five assignments: the Left that moved nothing and the ignored Width and
    // Height send none.
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0], "fx.SourceY 100->105");
    EXPECT_EQ(Notices()[1], "fx.SourceX 0->10");
}

TEST_F(ParticleSource, PropertiesKeepTheirOwnTextForms) {
    hxWidget* w = Make("Particle Source", "fx");
    EXPECT_EQ(w->PropertyCount(), 47);
    EXPECT_EQ(WidgetText(w, "Continious"), "0");
    Set(w, "Continious", "1");
    EXPECT_EQ(WidgetText(w, "Continious"), "1");
    // Values above 1 are held at 1.
    Set(w, "Opaque", "3");
    EXPECT_EQ(WidgetText(w, "Opaque"), "1.000000");
    Set(w, "angle_min", "90");
    EXPECT_EQ(WidgetText(w, "angle_min"), "90");
    Set(w, "TileAnimFrameIndex", "2.5");
    // Five decimals here against six for Opaque and none for angle_min; each property has its own
    // format.
    EXPECT_EQ(WidgetText(w, "TileAnimFrameIndex"), "2.50000");
    EXPECT_EQ(WidgetText(w, "Color000"), "0xffffffff");
    Set(w, "TileAnimFramesList", "1,5-3,7");
    auto* source = dynamic_cast<hxParticleSource*>(w);
    ASSERT_NE(source, nullptr);
    // A range may run downwards: 5-3 expands to 5, 4, 3 in that order, between the single entries
    // 1 and 7.
    EXPECT_EQ(source->FrameList(), (std::vector<int>{1, 5, 4, 3, 7}));
}

TEST_F(ParticleSource, SizesComeFromTheImageWhenAsked) {
    hxWidget* w = Make("Particle Source", "fx");
    // Set without hxSetDependents and before the image, so the frame count is already in place
    // when the image brings the sizes along.
    Set(w, "TileAnimFramesCount", "4");
    w->SetPropertyByName("Image", "segment.png", hxSetDependents);
    // The picture is 24 wide and split into 4 frames: 24 / 4 = 6.
    EXPECT_EQ(WidgetText(w, "size_min"), "6");
    EXPECT_EQ(WidgetText(w, "size_max"), "24");
    w->SetPropertyByName("TileAnimFramesCount", "-2", hxSetDependents);
    // With a negative count the minimum is the full width of 24 and exceeds the maximum of 12, so
    // code reading the two must not take them as ordered.
    EXPECT_EQ(WidgetText(w, "size_min"), "24");
    EXPECT_EQ(WidgetText(w, "size_max"), "12");
}

TEST_F(ParticleSource, BirthsFollowTheRateAndCatchUpOnlyOneLifetimeAfterAPause) {
    hxWidget* w = MakeSource();
    Set(w, "t_min", "1");
    Set(w, "t_max", "1");
    // One fixed speed makes distance a measure of age: 100 pixels from the emitter means one
    // second old.
    Set(w, "velocity_min", "100");
    Set(w, "velocity_max", "100");
    EXPECT_TRUE(Paint(w).empty()); // the first paint only starts the clock
    Seconds(0.55);
    // 0.55 s at ten births a second is 5.5, and a birth not yet due is not made, so five.
    EXPECT_EQ(Paint(w).size(), 5u);
    Seconds(0.5);
    size_t live = Paint(w).size();
    // By now 1.05 s have passed since the first paint, so the oldest particles are close to their
    // lifetime of 1 s; the range allows for one more or less.
    EXPECT_GE(live, 9u);
    EXPECT_LE(live, 10u);
    // Not painted for 5 s: at most t_max x B are born, all within the last second
    // (100 pixels from the emitter at most).
    Seconds(5);
    size_t young = 0;
    for (const DrawRecord& d : Paint(w))
        young += std::hypot(d.centreX - 168.0f - 300.0f, d.centreY - 300.0f) <= 101.0f;
    EXPECT_GE(young, 9u);
    EXPECT_LE(young, 10u);
    // Emission stopped: the rest expire, a few per paint as the list is compacted.
    Set(w, "ParticleBirthSpeed", "0");
    Seconds(1.05);
    for (int frame = 0; frame < 5; ++frame)
        Paint(w);
    EXPECT_TRUE(Paint(w).empty());
}

TEST_F(ParticleSource, RandomStartHoldsBackTheFirstBirthForADrawnDelay) {
    platform::Srand(99);
    // The test draws the delay itself from the same seed, so the source's delay has to be the
    // first number taken after seeding. A number of 16000 would give 2 x 16000 / 32767, about 0.98
    // s.
    const float expected = 2.0f * float(platform::Rand()) / 32767.0f;
    platform::Srand(99);
    hxWidget* w = MakeSource();
    Set(w, "RandomStart", "2");
    Set(w, "ParticleBirthSpeed", "100");
    double painted = 0;
    // The limit of 3 s lies beyond the longest delay of 2 s, so a source that never starts ends
    // the loop and fails below.
    while (Paint(w).empty() && painted < 3) {
        Seconds(0.05);
        painted += 0.05;
    }
    // The delay is found in steps of 0.05 s, so the bounds allow about one step below and two
    // above the expected value.
    EXPECT_GT(painted, expected - 0.06);
    EXPECT_LT(painted, expected + 0.11);
}

TEST_F(ParticleSource, ContiniousSpreadsOneStepsBirthsAlongTheEmittersMove) {
    for (bool spread : {true, false}) {
        hxWidget* w = MakeSource(spread ? "spread" : "plain");
        Set(w, "SourceX", "0");
        Set(w, "Continious", spread ? "1" : "0");
        Paint(w);
        // Moved between two paints, so that one step of a second covers both the move and ten
        // births.
        Set(w, "SourceX", "100");
        Seconds(1.0);
        std::vector<float> xs;
        for (const DrawRecord& d : Paint(w))
            xs.push_back(d.centreX - 168.0f);
        ASSERT_GE(xs.size(), 9u);
        // With Continious the births sit at 0, 10, 20 and so on, each where the emitter would have
        // been at that moment; without it they sit at the final position. The index works as a
        // measure because the draws come in birth order here.
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_FLOAT_EQ(xs[i], spread ? float(i * 10) : 100.0f) << i;
        g_pHxManager->DeleteWidget(spread ? "spread" : "plain");
    }
}

TEST_F(ParticleSource, ColourStopsGoByQuartersOfTheLifetime) {
    hxWidget* w = MakeSource();
    // One birth a second puts the first at 1 s and the second at 2 s, so a single particle exists
    // at the first check.
    Set(w, "ParticleBirthSpeed", "1");
    Set(w, "t_min", "4");
    Set(w, "t_max", "4");
    Set(w, "Color000", "0xff000000");
    Set(w, "Color033", "0xffc8c8c8");
    Set(w, "Color100", "0xffc86432");
    Set(w, "AnimColor", "0xff808080");
    Set(w, "Opaque", "0.5");
    Set(w, "AdditiveBlending", "1");
    Paint(w);
    Seconds(1.5); // the first particle is 0.5 s old: 12.5 %
    auto draws = Paint(w);
    ASSERT_EQ(draws.size(), 1u);
    // Halfway through the first quarter the stops 0 and 200 mix to 100. AnimColor scales that by
    // 128 / 255 to 50, and the opacity of 0.5 turns 255 into 127, both cut to whole numbers.
    EXPECT_EQ(draws[0].tint, Zestra::Color(50, 50, 50, 127));
    EXPECT_EQ(draws[0].drawMode, Zestra::DRAWMODE_ADDITIVE);
    Seconds(2.7); // 3.2 s: 80 %, the last stop
    draws = Paint(w);
    ASSERT_GE(draws.size(), 1u);
    // The last stop is 200, 100, 50, and scaling by 128 / 255 gives 100, 50, 25. It is reached in
    // the last quarter, not at the very end of the life.
    EXPECT_EQ(draws[0].tint, Zestra::Color(100, 50, 25, 127));
    Seconds(0.9); // past its lifetime
    draws = Paint(w);
    ASSERT_GE(draws.size(), 1u);
    EXPECT_NE(draws[0].tint, Zestra::Color(100, 50, 25, 127));
}

TEST_F(ParticleSource, SizeFollowsItsCurveThroughTheMiddle) {
    struct Case {
        const char* middle;
        int atHalf;
        int atEnd;
    };
    // A middle of 0 means no middle stop: half of the life then gives (10 + 30) / 2 = 20. With 40
    // the curve passes through 40 at that point and comes back down to 30.
    for (const Case& c : {Case{"0", 20, 30}, Case{"40", 40, 30}}) {
        SCOPED_TRACE(c.middle);
        hxWidget* w = Make("Particle Source", "sized");
        Set(w, "Image", "dot.png");
        Set(w, "SourceX", "300");
        Set(w, "SourceY", "300");
        Set(w, "size_min", "10");
        Set(w, "size_middle", c.middle);
        Set(w, "size_max", "30");
        Set(w, "ParticleBirthSpeed", "1");
        Set(w, "t_min", "2");
        Set(w, "t_max", "2");
        Paint(w);
        Seconds(2.0); // born at 1 s, now 1 s old
        auto draws = Paint(w);
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws[0].width, c.atHalf);
        // The particle is 1.999 s old out of 2, as near to its end as it can be checked before it
        // expires. The tolerance of 1 covers a width cut to whole pixels.
        Seconds(0.999);
        draws = Paint(w);
        ASSERT_FALSE(draws.empty());
        EXPECT_NEAR(draws[0].width, c.atEnd, 1);
        g_pHxManager->DeleteWidget("sized");
    }
}

TEST_F(ParticleSource, FillScreenStartsWithParticlesOfEveryAge) {
    for (const char* fill : {"1", "0"}) {
        hxWidget* w = MakeSource(*fill == '1' ? "filled" : "empty");
        Set(w, "FillScreen", fill);
        // Ten births a second over a life of 2 s means about 20 particles in a field that has been
        // running for a while.
        Set(w, "t_min", "2");
        Set(w, "t_max", "2");
        Set(w, "velocity_min", "100");
        Set(w, "velocity_max", "100");
        auto draws = Paint(w);
        if (*fill == '0') {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        // The first paint already shows them, without the clock having moved.
        ASSERT_GE(draws.size(), 18u);
        EXPECT_LE(draws.size(), 21u);
        float nearest = 1e9f, farthest = 0;
        for (const DrawRecord& d : draws) {
            float distance = std::hypot(d.centreX - 168.0f - 300.0f, d.centreY - 300.0f);
            nearest = std::min(nearest, distance);
            farthest = std::max(farthest, distance);
        }
        // At 100 pixels a second, the youngest is within about 0.15 s of birth and the oldest past
        // 1.8 s, so the ages cover the life instead of starting together.
        EXPECT_LT(nearest, 15.0f);
        EXPECT_GT(farthest, 180.0f);
    }
}

TEST_F(ParticleSource, AnimScaleZoomsTheFieldAboutItsCentre) {
    hxWidget* w = MakeSource();
    Set(w, "SourceX", "1000");
    // Half of the pinned height of 768, so the zoom leaves the vertical position alone.
    Set(w, "SourceY", "384");
    Set(w, "AnimScale", "0.5");
    Set(w, "OffsetLeft", "-2000");
    Paint(w);
    Seconds(0.15);
    auto draws = Paint(w);
    ASSERT_EQ(draws.size(), 1u);
    // Centre (-4000 + 4832, 384); halfway from there to the particle, then 168 right.
    EXPECT_NEAR(draws[0].centreX, 916.0f + 168.0f, 1.0f);
    EXPECT_NEAR(draws[0].centreY, 384.0f, 1.0f);
    // Particles shrink with the field: 8 x 0.5.
    EXPECT_EQ(draws[0].width, 4);
}

TEST_F(ParticleSource, SpinningParticlesAreDrawnTransformedAndNothingWithoutAnImage) {
    hxWidget* w = MakeSource();
    Set(w, "angular_min", "1");
    Set(w, "angular_max", "1");
    Paint(w);
    Seconds(0.35);
    auto draws = Paint(w);
    ASSERT_EQ(draws.size(), 3u);
    for (const DrawRecord& d : draws)
        EXPECT_NE(d.kind, DrawRecord::kStretched);
    Set(w, "Image", "missing.png");
    // Brings the total to 0.55 s, so two more births fall due while nothing can be drawn.
    Seconds(0.2);
    EXPECT_TRUE(Paint(w).empty());
    Set(w, "Image", "dot.png");
    // No time passes between the two paints, so the five particles must have existed before the
    // picture came back.
    EXPECT_EQ(Paint(w).size(), 5u); // they lived on unseen
}

TEST_F(ParticleSource, AGeneratorSeedReplaysTheSameParticles) {
    auto run = [this](const char* name) {
        // The generator and the game clock are both put back to the same start; a run beginning at
        // another game time or generator state could not be compared.
        platform::Srand(1234);
        hxStartClock();
        Seconds(1);
        hxWidget* w = MakeSource(name);
        // Widening the radius, the speed and the lifetime makes the particles depend on drawn
        // numbers; with fixed values any seed would give equal runs.
        Set(w, "SourceR", "40");
        Set(w, "SourceInsideR", "10");
        Set(w, "velocity_max", "50");
        Set(w, "t_max", "3");
        std::vector<float> positions;
        for (int frame = 0; frame < 30; ++frame) {
            Seconds(1.0 / 30);
            for (const DrawRecord& d : Paint(w)) {
                positions.push_back(d.centreX);
                positions.push_back(d.centreY);
            }
        }
        g_pHxManager->DeleteWidget(name);
        return positions;
    };
    auto first = run("a");
    auto second = run("b");
    // Two empty runs would also compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

} // namespace
