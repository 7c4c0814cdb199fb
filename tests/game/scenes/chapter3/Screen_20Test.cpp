// The bonfire hill played by presses with its items granted: the tin-opener, the saw's
// close-up with the firewood and the saw, the bonfire's close-up with one melt whichever
// came first; the saw's close-up kept open until the saw is given, also across a restart;
// a saved stroke count held on load.
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "game/scenes/chapter3/Screen_20P1.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"

namespace screen_20_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kFirstLocation = 7, kHill = 45;
const char* const kMelt = "screen\\screen_20\\zoom_1\\z1_glassmelt.xml";

class HillTest : public SceneFixture {
protected:
    HillTest() : SceneFixture({"Player", 3, false, ""}) { SetDifficulty(1); }
    TScreen_20& Hill() { return SceneOf<TScreen_20>(kHill); }
    void EnterWithItems() {
        Enter(kHill, {{"inventory_fishing-rod", "Fishing Rod"},
                      {"inventory_saw_handle", "Saw Handle"},
                      {"inventory_firebowl", "Firebowl"},
                      {"inventory_glass_shards", "Glass Shards"},
                      {"inventory_red_stuff", "Red Stuff"}});
    }
    // Counts the melts begun while the steps run.
    int MeltsDuring(const std::vector<DriverStep>& path) {
        int melts = 0;
        bool was = false;
        for (const DriverStep& step : path) {
            Run({step});
            for (int i = 0; i < 3; ++i) {
                const bool now = Playing(kMelt);
                melts += now && !was;
                was = now;
                if (step.kind != DriverStep::Kind::kWait)
                    break;
                game.RunFrames(1);
            }
        }
        return melts;
    }
};

TEST_F(HillTest, TheRodTheSawAndTheBonfireMakeTheMoltenRedGlass) {
    EnterWithItems();
    game.Click("Target_info_1");
    EXPECT_EQ(Message(), "What's that?! A ghostly glow on the ruins in the deep wood?");
    EXPECT_TRUE(Playing("screen\\screen_20\\loop_after_start.xml"));

    // The tin-opener: the tent's second search opens with it.
    const std::vector<DriverStep> tin = HillTinOpenerPath();
    size_t next = 0;
    RunThrough(tin, next, "carry inventory_fishing-rod to Target_use_fishing_rod");
    EXPECT_FALSE(Playing("screen\\screen_20\\loop_after_start.xml"));
    EXPECT_FALSE(Carries("inventory_fishing-rod"));
    EXPECT_FALSE(Registered("Target_use_fishing_rod"));
    Run({tin.begin() + long(next), tin.end()});
    EXPECT_TRUE(Hill().m_bTinOpenerTaken);
    EXPECT_TRUE(Carries("inventory_tin-opener"));

    // The saw's close-up.
    const std::vector<DriverStep> saw = HillSawPath();
    next = 0;
    RunThrough(saw, next, "press Target_zoom_2");
    RunThrough(saw, next, "carry inventory_saw_handle to z2_Target_use_saw_handle");
    EXPECT_TRUE(Hill().m_bSawHandleUsed);
    EXPECT_FALSE(Carries("inventory_saw_handle"));
    RunThrough(saw, next, "press z2_saw");
    RunThrough(saw, next, "press z2_saw");
    EXPECT_EQ(Message(), "I should saw more firewood for the bonfire.");
    EXPECT_TRUE(Visible("z2_firewood"));
    RunThrough(saw, next, "press z2_saw");
    RunThrough(saw, next, "wait 1500 ms");
    EXPECT_TRUE(Carries("inventory_saw"));
    EXPECT_TRUE(Hill().m_bZoom2) << "the firewood is still there";
    Run({saw.begin() + long(next), saw.end()});
    EXPECT_TRUE(Carries("inventory_firewood"));
    EXPECT_FALSE(Hill().m_bZoom2);
    EXPECT_FALSE(Registered("Target_zoom_2"));

    // The bonfire's close-up: the coal at the first click, shards before the fire.
    const std::vector<DriverStep> bonfire = HillBonfirePath(true);
    next = 0;
    RunThrough(bonfire, next, "press z1_Target_take_piece_of_coal");
    EXPECT_TRUE(Carries("inventory_piece_of_coal"));
    EXPECT_EQ(Message(), "I could enkindle the bonfire, but hardly without firewood...");
    EXPECT_EQ(TargetKind(Hill(), "z1_Target_take_piece_of_coal"), 2);
    EXPECT_EQ(MeltsDuring({bonfire.begin() + long(next), bonfire.end()}), 1);
    EXPECT_TRUE(Hill().m_bGlassMelted);
    EXPECT_TRUE(Hill().m_bMoltenRedGlassTaken);
    EXPECT_TRUE(Carries("inventory_molten_red_glass"));
    EXPECT_FALSE(Hill().m_bZoom1);
    EXPECT_FALSE(Registered("Target_zoom_1"));
    for (const char* item : {"inventory_firewood", "inventory_firebowl", "inventory_glass_shards", "inventory_red_stuff"})
        EXPECT_FALSE(Carries(item)) << item;
    EXPECT_TRUE(Visible("ani_fire"));
    std::vector<int> visited;
    EXPECT_FALSE(Hill().HasOpenTask(visited)) << "the range-finder waits for the camp's lantern";

    // Back on the first location, the tent's second search can be opened.
    LeaveBy("Target_Back", kFirstLocation);
    EXPECT_TRUE(SceneOf<TScreen_20>(kHill).m_bTinOpenerTaken);
}

TEST_F(HillTest, FireBeforeShardsMeltsOnceAndTheSawCloseUpWaitsForTheSaw) {
    EnterWithItems();
    Run({Grant("inventory_firewood", "Firewood")});
    EXPECT_EQ(MeltsDuring(HillBonfirePath(false)), 1);
    EXPECT_TRUE(Hill().m_bMoltenRedGlassTaken);

    // The firewood taken after stroke 2: the close-up stays, stroke 3 gives the saw and
    // closes it.
    Run({Press("Target_zoom_2"), Wait(1500), Carry("inventory_saw_handle", "z2_Target_use_saw_handle"), Wait(1500),
         Press("z2_saw"), Wait(1500), Press("z2_saw"), Wait(1500), Press("z2_firewood"), Wait(1500)});
    EXPECT_TRUE(Hill().m_bFirewoodTaken);
    EXPECT_TRUE(Hill().m_bZoom2);
    EXPECT_TRUE(Registered("z2_saw"));
    EXPECT_TRUE(Registered("Target_zoom_2"));
    EXPECT_FALSE(Carries("inventory_saw"));

    // Across a save, quit and restart the close-up and its last stroke come back.
    SaveAndRestart("Player", 4);
    ASSERT_EQ(game.State(), kHill);
    EXPECT_EQ(Hill().m_iSawClickCnt, 3);
    EXPECT_TRUE(Hill().m_bZoom2);
    EXPECT_TRUE(Registered("z2_saw"));
    Run({Press("z2_saw")});
    // The close-up neither closes nor opens during the last stroke.
    EXPECT_TRUE(Hill().m_bZoom2);
    Run({Wait(1500), Wait(1500)});
    EXPECT_TRUE(Carries("inventory_saw"));
    EXPECT_FALSE(Hill().m_bZoom2);
    EXPECT_FALSE(Registered("Target_zoom_2"));
    EXPECT_FALSE(Visible("z2_saw"));
}

TEST_F(HillTest, ASavedStrokeCountIsHeldAndTheSawStillComes) {
    EnterWithItems();
    Run({Press("Target_zoom_2"), Wait(1500), Carry("inventory_saw_handle", "z2_Target_use_saw_handle"), Wait(1500)});
    const std::pair<const char*, int> rows[] = {{"0", 1}, {"9", 4}, {"text", 1}};
    for (const auto& [saved, held] : rows) {
        SCOPED_TRACE(saved);
        ReloadEdited("Screen_20", {{"m_iSawClickCnt", saved}});
        ASSERT_EQ(game.State(), kHill);
        // A count past the last stroke whose end was lost strikes it again.
        EXPECT_EQ(Hill().m_iSawClickCnt, held == 4 ? 3 : held);
    }
    EXPECT_TRUE(Registered("z2_saw"));
    Run({Press("z2_saw"), Wait(1500), Press("z2_saw"), Wait(1500), Press("z2_saw"), Wait(3000)});
    EXPECT_TRUE(Carries("inventory_saw"));
}

// The firewood taken while the last stroke plays: the close-up closes at the stroke's end,
// by its own close control as every close does.
TEST_F(HillTest, FirewoodTakenDuringTheLastStrokeClosesTheCloseUpAfterIt) {
    EnterWithItems();
    Run({Press("Target_zoom_2"), Wait(1500), Carry("inventory_saw_handle", "z2_Target_use_saw_handle"), Wait(1500),
         Press("z2_saw"), Wait(1500), Press("z2_saw"), Wait(1500), Press("z2_saw"), Press("z2_firewood")});
    EXPECT_TRUE(Hill().m_bFirewoodTaken);
    EXPECT_TRUE(Hill().m_bZoom2) << "open while the stroke plays";
    Run({Wait(1500), Wait(1500)});
    EXPECT_TRUE(Carries("inventory_saw"));
    EXPECT_TRUE(Carries("inventory_firewood"));
    EXPECT_FALSE(Hill().m_bZoom2);
    EXPECT_FALSE(Visible("Target_zoom_2"));
    // Nothing of the log is left outside the close-up.
    for (const char* prop : {"saw", "saw_handle", "firewood", "z2_saw"})
        EXPECT_FALSE(Visible(prop)) << prop;
}

} // namespace screen_20_test
