// The station hall played by presses: the arrival message, the lantern's chain, the
// basket, the skeleton and its shards, the diary's cloth and pages, the frog's close-up
// with the acid and the key in either order, the lantern freed by the acid; the diary on
// its first page after a load; the hints inside the close-ups and the way to the clock.
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter3/Screen_22.h"
#include "game/scenes/chapter3/Screen_22P1.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/StationTest.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"

namespace screen_22_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kStationYard = 30, kStationHall = 48;
const char* const kZoom1 = "screen\\Screen_22\\zoom_1\\";
const char* const kFrogTarget = "z2_Target_use_butterflyes";

class StationHallTest : public StationPlay<SceneFixture> {
protected:
    explicit StationHallTest(int difficulty = 1) : StationPlay<SceneFixture>(ScenePlayer{"Player", 3, false, ""}) {
        SetDifficulty(difficulty);
    }
    TScreen_22& Hall() { return SceneOf<TScreen_22>(kStationHall); }
    bool PagePlays(const char* page) { return Playing(kZoom1 + std::string(page) + ".xml"); }
    bool HallWork() {
        std::vector<int> visited;
        return Hall().HasOpenTask(visited);
    }
};

class StationHallProfessional : public StationHallTest {
protected:
    StationHallProfessional() : StationHallTest(3) {}
};

TEST_F(StationHallTest, TheSkeletonTheDiaryTheFrogAndTheLantern) {
    Enter(kStationHall, {{"inventory_butterflyes", "Butterflies"}});
    EXPECT_EQ(Message().rfind("How could this be - a lantern is glowing", 0), 0u);
    EXPECT_EQ(Hall().m_iCurState, 1);
    EXPECT_TRUE(Playing("screen\\screen_22\\loop_after_start.xml"));
    game.Click("lantern2");
    EXPECT_EQ(Message().rfind("A chain holds this high hanging lantern", 0), 0u);
    EXPECT_TRUE(Playing("screen\\Screen_22\\click_lantern.xml"));
    game.Click("Target_use_acid");
    EXPECT_EQ(Message().rfind("If I could get rid of this chain", 0), 0u);
    for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_Screen_22_p1", "Particle_use_acid"})
        EXPECT_TRUE(Visible(sparkle)) << sparkle;

    // The basket, then the skeleton: the shards fall out and the diary can be opened.
    const std::vector<DriverStep> skeleton = HallSkeletonPath();
    size_t next = 0;
    RunThrough(skeleton, next, "press bast-basket");
    EXPECT_TRUE(Carries("inventory_bast-basket"));
    EXPECT_FALSE(Visible("Target_zoom_1"));
    RunThrough(skeleton, next, "press Target_click_skeleton");
    EXPECT_EQ(Message(), "What? His hand moved?! No-no... it is only my imagination.");
    EXPECT_TRUE(Playing("screen\\Screen_22\\click_skeleton.xml"));
    EXPECT_TRUE(Visible("glass_shards"));
    EXPECT_FALSE(Visible("Target_click_skeleton"));
    EXPECT_EQ(TargetKind(Hall(), "Target_click_skeleton"), -1);
    EXPECT_TRUE(Visible("Target_zoom_1"));
    EXPECT_EQ(TargetKind(Hall(), "Target_zoom_1"), 13);
    Run({skeleton.begin() + long(next), skeleton.end()});
    EXPECT_TRUE(Carries("inventory_glass_shards"));
    EXPECT_TRUE(game.App().HasTask("task_loc_22_make_fake_crystal"));

    // The diary: its pages turn once the cloth is off, never past the first or the last.
    const std::vector<DriverStep> diary = HallDiaryPath();
    next = 0;
    RunThrough(diary, next, "press Target_zoom_1");
    EXPECT_TRUE(Hall().m_bZoom1);
    EXPECT_TRUE(Hall().MakeHint()) << "at the cloth";
    RunThrough(diary, next, "press z1_cloth_wrapping");
    EXPECT_TRUE(Carries("inventory_cloth_wrapping"));
    EXPECT_TRUE(game.App().HasTask("task_loc_22_z1_diary_of_soldier"));
    EXPECT_EQ(TargetKind(Hall(), "z1_Target_next_page"), 8);
    EXPECT_EQ(TargetKind(Hall(), "z1_Target_prev_page"), 7);
    const struct {
        const char* target;
        int page;
        const char* plays; // null: nothing
    } turns[] = {
        {"z1_Target_prev_page", 1, nullptr},        {"z1_Target_next_page", 2, "z1_page2"},
        {"z1_Target_next_page", 3, "z1_page3"},     {"z1_Target_next_page", 3, nullptr},
        {"z1_Target_prev_page", 2, "z1_page3_back"}, {"z1_Target_prev_page", 1, "z1_page2_back"},
        {"z1_Target_next_page", 2, "z1_page2"},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.target);
        game.Click(turn.target);
        EXPECT_EQ(Hall().m_iCurPage, turn.page);
        for (const char* page : {"z1_page2", "z1_page3", "z1_page2_back", "z1_page3_back"})
            EXPECT_EQ(PagePlays(page), turn.plays && std::string(turn.plays) == page) << page;
        game.AdvanceMs(600);
    }
    // Nothing more to do inside: the hint points out of the close-up, still charged.
    AskHint();
    EXPECT_TRUE(Hints().m_bHintAvailable);
    int x = 0, y = 0;
    EXPECT_TRUE(Hints().PointsAt(0, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 270);
    Run({diary.begin() + long(next), diary.end()});
    EXPECT_FALSE(Hall().m_bZoom1);
    EXPECT_FALSE(Visible("Particle_zoom_1"));

    // The frog's close-up, the acid first.
    const std::vector<DriverStep> frog = HallFrogPath();
    next = 0;
    RunThrough(frog, next, "press Target_zoom_2");
    RunThrough(frog, next, "wait 1500 ms");
    EXPECT_FALSE(Visible("z2_locker_key")) << "the frog guards it";
    game.Click(kFrogTarget);
    EXPECT_EQ(Message().rfind("How could I distract it?", 0), 0u);
    EXPECT_TRUE(Playing("screen\\Screen_22\\zoom_2\\click_frog.xml"));
    RunThrough(frog, next, "press z2_acid");
    EXPECT_TRUE(Carries("inventory_acid"));
    EXPECT_FALSE(Visible("acid"));
    EXPECT_FALSE(Visible("z2_nameplate"));
    EXPECT_TRUE(Hall().m_bZoom2) << "the key is still to come";
    EXPECT_TRUE(AskHint());
    EXPECT_FALSE(Hints().m_bHintAvailable);
    EXPECT_EQ(Message(), "Butterflies can help me here...");
    EXPECT_TRUE(HintOn(kFrogTarget));
    RunThrough(frog, next, "carry inventory_butterflyes to z2_Target_use_butterflyes");
    EXPECT_TRUE(Playing("screen\\Screen_22\\zoom_2\\use_butterflyes.xml"));
    EXPECT_FALSE(Carries("inventory_butterflyes"));
    EXPECT_EQ(TargetKind(Hall(), kFrogTarget), -1);
    EXPECT_TRUE(Visible("z2_eye"));
    EXPECT_TRUE(Visible("z2_locker_key"));
    Run({frog.begin() + long(next), frog.end()});
    EXPECT_TRUE(Carries("inventory_locker_key"));
    EXPECT_FALSE(Hall().m_bZoom2);
    EXPECT_EQ(TargetKind(Hall(), "Target_zoom_2"), -1);
    EXPECT_FALSE(Visible("z2_eye"));
    EXPECT_FALSE(Visible("Particle_zoom_2"));

    // The acid frees the lantern.
    const std::vector<DriverStep> lantern = HallLanternPath();
    next = 0;
    RunThrough(lantern, next, "carry inventory_acid to Target_use_acid");
    EXPECT_TRUE(Hall().m_bAcidUsed);
    EXPECT_FALSE(Carries("inventory_acid"));
    EXPECT_TRUE(Playing("screen\\Screen_22\\use_acid.xml"));
    EXPECT_EQ(TargetKind(Hall(), "Target_use_acid"), -1);
    EXPECT_EQ(TargetKind(Hall(), "lantern2"), -1);
    EXPECT_TRUE(Visible("Particle_lantern2"));
    EXPECT_FALSE(Visible("Particle_use_acid"));
    EXPECT_TRUE(Visible("lantern2_l1"));
    Run({lantern.begin() + long(next), lantern.end()});
    EXPECT_TRUE(Carries("inventory_lantern2"));
    for (const char* light : {"lantern2_sh", "lantern2_l1", "lantern2_l2", "lantern2_l3", "lantern2_blik"})
        EXPECT_FALSE(Visible(light)) << light;

    // All done here: the hint points at the clock, where the penknife and the key's lock
    // wait, and stays charged.
    EXPECT_TRUE(HallWork());
    AskHint();
    EXPECT_TRUE(Hints().m_bHintAvailable);
    EXPECT_TRUE(HintOn("Target_Screen_22_p1"));

    // The diary opens on page 1 after a load.
    Run({Press("Target_zoom_1"), Wait(1500), Press("z1_Target_next_page"), Wait(600)});
    ASSERT_EQ(Hall().m_iCurPage, 3);
    SaveAndReload();
    ASSERT_EQ(game.State(), kStationHall);
    EXPECT_TRUE(Hall().m_bZoom1);
    EXPECT_EQ(Hall().m_iCurPage, 1);
    EXPECT_EQ(Hall().m_iCurState, 1);
    Run({Press("global_zoom_frame_close_button"), Wait(1500)});
    LeaveBy("Target_Back", kStationYard);
}

// The key before the acid closes the frog's close-up all the same, also when a load comes
// between them; a professional sees no sparkles.
TEST_F(StationHallProfessional, TheKeyBeforeTheAcidAndNoSparkles) {
    Enter(kStationHall, {{"inventory_butterflyes", "Butterflies"}});
    for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_Screen_22_p1", "Particle_use_acid"})
        EXPECT_FALSE(Visible(sparkle)) << sparkle;
    Run({Press("Target_zoom_2"), Wait(1500), Carry("inventory_butterflyes", kFrogTarget), Wait(1500),
         Press("z2_locker_key"), Wait(1500)});
    EXPECT_TRUE(Carries("inventory_locker_key"));
    EXPECT_TRUE(Hall().m_bZoom2) << "the acid is still there";
    SaveAndReload();
    ASSERT_TRUE(Hall().m_bZoom2);
    EXPECT_TRUE(Visible("z2_eye"));
    EXPECT_TRUE(Visible("acid"));
    Run({Press("z2_acid"), Wait(1500)});
    EXPECT_FALSE(Hall().m_bZoom2);
    EXPECT_EQ(TargetKind(Hall(), "Target_zoom_2"), -1);
    EXPECT_FALSE(Visible("acid"));
}

} // namespace screen_22_test
