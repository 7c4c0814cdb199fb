// Effect widgets through layout files: a rope's points survive a save and a load, and
// particle trails are copies of real particle sources.
#include "engine/ui/hxScreen.h"
#include "tests/engine/fx/FxFixture.h"

namespace {

class FxLayouts : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        hxRegisterWidgetClass("Screen", &hxMakeWidget<hxScreen>);
        // Needs the manager, so the base SetUp has to come first.
        g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    }
    void TearDown() override {
        // The engine shuts down before the screen class is taken out of the table, the reverse of
        // the order in SetUp.
        FxTest::TearDown();
        hxUnregisterWidgetClass("Screen");
    }
};

TEST_F(FxLayouts, ARopeKeepsItsShapeThroughSaveAndLoad) {
    auto* rope = dynamic_cast<hxRope*>(Make("Rope", "vine"));
    ASSERT_NE(rope, nullptr);
    Set(rope, "SegmentCount", "6");
    Set(rope, "WorldG", "40");
    Set(rope, "Mass", "2");
    Paint(rope);
    // Twenty steps of 1/30 s let the rope move for about two thirds of a second before its points
    // are read.
    for (int frame = 0; frame < 20; ++frame) {
        Seconds(1.0 / 30);
        Paint(rope);
    }
    std::vector<std::string> before;
    for (int i = 0; i < rope->RawDataCount(); ++i)
        before.push_back(rope->GetRawData(i));
    // Six segments have seven points; one count plus an x and a y for each point gives 1 + 2 x 7 =
    // 15 values.
    ASSERT_EQ(before.size(), 15u);
    ASSERT_NE(before[7], "400"); // the middle has moved from the straight line

    const std::string file = dir.Path() + "vine.xml";
    ASSERT_TRUE(g_pHxManager->SaveLayout(file));
    g_pHxManager->ClearLayouts();
    // Deletion is deferred, so the pending deletes are run here. The null check after it proves
    // that the rope found later came from the file and is not the old one.
    app->ProcessDeferredDeletes();
    ASSERT_EQ(g_pHxManager->FindWidget("vine"), nullptr);
    ASSERT_TRUE(g_pHxManager->LoadLayout(file, true));

    auto* loaded = dynamic_cast<hxRope*>(g_pHxManager->FindWidget("vine"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(WidgetText(loaded, "SegmentCount"), "6");
    std::vector<std::string> after;
    for (int i = 0; i < loaded->RawDataCount(); ++i)
        after.push_back(loaded->GetRawData(i));
    // Compared in the text form GetRawData gives, which rounds the floats, so equality does not
    // promise identical bits.
    EXPECT_EQ(after, before);
}

TEST_F(FxLayouts, TrailsCopyRealParticleSources) {
    dir.Write("screen/particles/tail/layout.xml",
              "<?xml ?><WidgetLayout version=\"1\">"
              "<Widget class=\"Particle Source\" name=\"spark\">"
              "<Image value=\"dot.png\"/><ParticleBirthSpeed value=\"20.000000\"/><Continious value=\"1\"/>"
              "<Color100 value=\"0x80ff0000\"/></Widget></WidgetLayout>");
    // The file table is read when the group file system starts.
    Zestra::ReleaseGroupFileSystem();
    Zestra::InitGroupFileSystem(dir.Path());
    ASSERT_EQ(g_pHxManager->SpawnParticleTrail(), 1);
    // The copy carries the name from the layout file, spark, behind a prefix, so it can be looked
    // up apart from its source.
    auto* copy = dynamic_cast<hxParticleSource*>(g_pHxManager->FindWidget("PARTICLE_1_1_spark"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(WidgetText(copy, "Continious"), "1");
    EXPECT_EQ(WidgetText(copy, "Color100"), "0x80ff0000");
    Paint(copy);
    Seconds(0.5);
    // At 20 births a second, half a second gives about ten particles; nine leaves room for one
    // falling on the edge of the step. The paint before it is needed because it starts the
    // particle clock.
    EXPECT_GE(Paint(copy).size(), 9u);
    g_pHxManager->DeleteAllParticleTrails();
}

} // namespace
