// The dynamite cave played through the game driver: the second tester's way from the
// ghost to the crystal cave, the detonation box's refusals and its firing with the wire
// left behind, the explosion over a game left during the close flourish, a reload after
// the web fire, and its hints.
#include "framework/sound/MusicPlayer.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter2/Screen_13.h"
#include "game/scenes/chapter2/Screen_14.h"
#include "game/scenes/chapter2/Screen_15.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter2/Screen_14Paths.h"

namespace dynamite_test {

using namespace testing_support;
using namespace testing_support::steps;

constexpr int kMummyCave = 33, kDynamiteCave = 34, kCrystalCave = 35;
const char* const kBadaboom = "screen\\screen_14\\badaboom.xml";
const char* const kBlockage =
    "No! Here is the blockage too! But wait a minute, somebody prepared an electric TNT charge to blow the passage - "
    "that's a good news.";

class DynamiteTest : public LocationTest {
protected:
    explicit DynamiteTest(const ScenePlayer& player) : LocationTest(player) {}

    TScreen_14& Cave() { return SceneOf<TScreen_14>(kDynamiteCave); }
    // The track the music plays, or fades to.
    int Music() {
        const Zestra::TrackPlayer* player = game.App().GetMusicPlayer();
        return !player ? -1 : player->NextTrack() ? player->NextTrack() : player->CurrentTrack();
    }
    bool Pickable(const std::string& name) {
        for (const TPickableObject& pickable : Cave().pickableObjects)
            if (pickable.widgetName == name)
                return true;
        return false;
    }
    void CarryTo(const std::string& item, const std::string& target) {
        game.PickUpItem(item);
        game.DropItemOn(target);
    }
    void Settle() {
        RunWhile([&] { return game.App().mZoomFrame->IsAnimating(); });
    }
    // The path run up to the step so described, not including it.
    void RunUntil(const std::vector<DriverStep>& path, size_t& next, const std::string& described) {
        Run(StepsUntil(path, next, described));
    }
};

// The second tester, granted the flint and steel, the knife, the detonator and the holy
// cross on entry.
class DynamiteTester : public DynamiteTest {
protected:
    DynamiteTester() : DynamiteTest({"Mara", 1, true, "Mara"}) { Enter(kDynamiteCave); }
};

TEST_F(DynamiteTester, TheSecondTesterDrivesOutTheGhostAndBlowsTheWayToTheCrystalCave) {
    const std::vector<DriverStep> path = DynamiteCavePath();
    size_t next = 0;
    // The first fade-in: the ghost shows up, the progress at once.
    EXPECT_EQ(Cave().m_iCurState, 1);
    EXPECT_TRUE(Playing("screen\\screen_14\\ghost_boy_appear.xml"));
    EXPECT_EQ(Music(), 5);
    RunUntil(path, next, "carry inventory_holy_cross to ghost_boy");
    EXPECT_TRUE(Playing("screen\\screen_14\\ghost_boy_idle.xml"));
    EXPECT_EQ(TargetKind(Cave(), "ghost_boy"), 1);

    // Before the exorcism only the way back and the ghost answer.
    // (Pressed where the web and the way on lie: neither is drawn yet.)
    game.ClickAt(125, 111);
    game.ClickAt(730, 300);
    Settle();
    EXPECT_FALSE(Cave().m_bZoom1);
    EXPECT_EQ(Message(), "");
    game.Click("ghost_boy");
    EXPECT_EQ(Message().substr(0, 40), "Oh no! What's happening to Jacob?! Is he");
    HintAnswer hint = Hint();
    EXPECT_TRUE(hint.used);
    EXPECT_TRUE(On(hint, "ghost_boy"));

    RunThrough(path, next, "carry inventory_holy_cross to ghost_boy");
    EXPECT_EQ(Cave().m_iCurState, 2);
    EXPECT_TRUE(game.App().HasTask("task_loc_14_ghost_of_jacob"));
    EXPECT_FALSE(Carries("inventory_holy_cross"));
    EXPECT_EQ(TargetKind(Cave(), "ghost_boy"), -1);
    for (const char* zoom : {"Target_zoom_1", "Target_zoom_2", "Target_zoom_3"})
        EXPECT_EQ(TargetKind(Cave(), zoom), 13) << zoom;
    EXPECT_TRUE(Pickable("knife"));
    EXPECT_TRUE(Pickable("z3_copper_wire"));
    EXPECT_FALSE(Visible("z3_copper_wire")); // close-up 3 shut
    EXPECT_FALSE(Cave().IsZoomOpen(2));
    game.AdvanceMs(1500);
    EXPECT_TRUE(Playing("screen\\screen_14\\knife_blik.xml"));
    // The knife's glint shows the way: the hint answers without pointing.
    hint = Hint();
    EXPECT_TRUE(hint.used);
    RunThrough(path, next, "press knife");

    // The web: the knife only answers, the flint and steel burns it.
    RunThrough(path, next, "press Target_zoom_1");
    Settle();
    EXPECT_EQ(Message(), "What a dense web... I wonder how big should be a spider who lived here?!");
    EXPECT_FALSE(Visible("z1_pick_blade"));
    CarryTo("inventory_knife", "z1_web1");
    EXPECT_EQ(Message(), "Uh... could not cut it through. I'd better make some sparkles and burn it down.");
    game.AdvanceMs(1500);
    RunThrough(path, next, "carry inventory_flint_and_steel to z1_web1");
    EXPECT_TRUE(Cave().m_bFlintAndSteelUsed);
    EXPECT_TRUE(Playing("screen\\screen_14\\zoom_1\\z1_fire.xml"));
    EXPECT_FALSE(Carries("inventory_flint_and_steel"));
    RunThrough(path, next, "press z1_pick_blade");
    EXPECT_TRUE(Cave().m_bZoomFirePlayed);
    EXPECT_TRUE(Cave().m_bZoom1) << "one of the two taken";
    RunThrough(path, next, "press z1_small_statuette");
    RunWhile([&] { return Cave().m_bZoom1 || game.App().mZoomFrame->IsAnimating(); }, 600);
    EXPECT_FALSE(Cave().m_bZoom1);
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_1"), -1);

    // The box: the detonator first, then clamp, charge and fire.
    RunThrough(path, next, "press z3_copper_wire");
    EXPECT_TRUE(Cave().m_bCopperWireTaken);
    game.Click("z3_Target_detonator");
    EXPECT_EQ(Message(), "The detonator is missing here.");
    RunThrough(path, next, "carry inventory_detonator to z3_Target_detonator");
    EXPECT_EQ(TargetKind(Cave(), "z3_Target_detonator"), 14);
    game.Click("z3_Target_detonator"); // clamped, not charged
    EXPECT_EQ(Message(), "I have to charge the detonator box first.");
    RunThrough(path, next, "press z3_Target_click");
    EXPECT_EQ(Message(), "The detonation box is charged now.");
    RunThrough(path, next, "press z3_Target_detonator");
    EXPECT_TRUE(Cave().m_bBadaBoomPlayed);
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_3"), -1);
    EXPECT_EQ(TargetKind(Cave(), "Target_Screen_15"), 6);
    // The explosion waits for the frame to have hidden.
    EXPECT_FALSE(Playing(kBadaboom));
    RunWhile([&] { return Cave().IsZoomOpen(2) || game.App().mZoomFrame->IsAnimating(); }, 600);
    game.RunFrames(2);
    EXPECT_TRUE(Playing(kBadaboom));
    RunThrough(path, next, "wait 1500 ms");
    EXPECT_TRUE(Cave().m_bBadaboomAnimPlayed);

    // The pick: the wire before the blade is refused, then blade, wire, pick, stalagmite.
    RunThrough(path, next, "press Target_zoom_2");
    Settle();
    game.Click("z2_Target_pick");
    EXPECT_EQ(Message().substr(0, 40), "Somebody forgot a handy tool handle... I");
    CarryTo("inventory_copper_wire", "z2_Target_pick");
    EXPECT_EQ(Message(), "The pick blade is missing. I must attach it first.");
    game.AdvanceMs(1500);
    EXPECT_TRUE(Carries("inventory_copper_wire"));
    RunThrough(path, next, "carry inventory_pick_blade to z2_Target_pick");
    game.Click("z2_Target_pick");
    EXPECT_EQ(Message(), "This blade is not attached firmly and falls off. I have to fixate it somehow.");
    RunThrough(path, next, "press z2_pick");
    EXPECT_TRUE(Carries("inventory_pick"));
    RunThrough(path, next, "carry inventory_pick to z2_Target_use_pick");
    EXPECT_TRUE(Cave().m_bPickUsed);
    // Not its last use (the other caves have not used it): it comes back.
    EXPECT_TRUE(Carries("inventory_pick"));
    EXPECT_FALSE(Pickable("z2_leaden_statuette")) << "until the chopping ends";
    game.AdvanceMs(1500);
    EXPECT_TRUE(Carries("inventory_pick"));
    EXPECT_TRUE(Pickable("z2_leaden_statuette"));
    RunThrough(path, next, "press z2_leaden_statuette");
    RunWhile([&] { return Cave().m_bZoom2 || game.App().mZoomFrame->IsAnimating(); }, 600);
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_2"), -1);
    EXPECT_TRUE(Carries("inventory_leaden_statuette"));
    EXPECT_TRUE(Carries("inventory_small_statuette"));

    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.State(), kCrystalCave);
}

TEST_F(DynamiteTester, TheBoxAnswersItsIncompleteStatesAndFiredWithoutTheWireStaysOpenToIt) {
    Run({Wait(1500), Carry("inventory_holy_cross", "ghost_boy"), Wait(1500)});
    game.Click("Target_Screen_15");
    EXPECT_EQ(Message(), kBlockage);
    Run({Press("Target_zoom_3"), Wait(1500), Carry("inventory_detonator", "z3_Target_detonator"), Wait(1500)});
    const struct {
        const char* press;
        const char* message;
    } answers[] = {
        {nullptr, "To blow up a blockage we need to connect a cable and charge the detonator box."},
        {"z3_Target_click", "We need to connect a cable to detonation box to blow up a blockage."},
    };
    for (const auto& answer : answers) {
        if (answer.press)
            Run({Press(answer.press), Wait(600)});
        game.Click("z3_Target_detonator");
        EXPECT_EQ(Message(), answer.message);
    }
    EXPECT_FALSE(Cave().m_bBadaBoomPlayed);

    Run({Press("z3_klemma_down"), Wait(600), Press("z3_Target_detonator")});
    EXPECT_TRUE(Cave().m_bBadaBoomPlayed);
    EXPECT_FALSE(Playing(kBadaboom));
    Settle();
    game.RunFrames(2);
    EXPECT_FALSE(Cave().IsZoomOpen(2));
    EXPECT_TRUE(Playing(kBadaboom));
    // The wire still lies there: its close-up stays a target.
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_3"), 13);
    Run({Wait(1500), Press("Target_zoom_3"), Wait(1500), Press("z3_copper_wire"), Wait(2000)});
    EXPECT_TRUE(Carries("inventory_copper_wire"));
    Run({Press("global_zoom_frame_close_button"), Wait(1500)});
    LeaveBy("Target_Screen_15", kCrystalCave);
}

// The charged box fired with everything done, the game left through the in-game menu
// while the frame's flourish runs; another player plays, then this one comes back.
TEST_F(DynamiteTester, LeftDuringTheCloseFlourishTheBlockageIsGoneOnReturn) {
    Run({Wait(1500), Carry("inventory_holy_cross", "ghost_boy"), Wait(1500), Press("Target_zoom_3"), Wait(1500),
         Press("z3_copper_wire"), Wait(2000), Press("z3_klemma_down"), Wait(600),
         Carry("inventory_detonator", "z3_Target_detonator"), Wait(600), Press("z3_Target_click"), Wait(600),
         Press("z3_Target_detonator"), Wait(100)});
    ASSERT_TRUE(Cave().m_bBadaBoomPlayed);
    ASSERT_TRUE(game.App().mZoomFrame->onClosed);
    game.Click("GAMEMENU_menu");
    game.Click("FastMenu_exit");
    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU, 400));
    game.RunFrames(60);
    EXPECT_FALSE(game.App().mZoomFrame->onClosed);

    // Another player chosen makes every scene anew, and plays.
    game.LogIn("Ines");
    game.App().RecreateScenes();
    game.EnterState(kMummyCave);
    game.AdvanceMs(2000);
    game.App().SetState(STATE_MAIN_MENU);
    game.RunFrames(60);
    game.LogIn("Mara");
    game.App().RecreateScenes();
    ASSERT_TRUE(game.Reload());
    game.AdvanceMs(1000);
    ASSERT_EQ(game.State(), kDynamiteCave);
    EXPECT_TRUE(Cave().m_bBadaboomAnimPlayed);
    EXPECT_EQ(game.Property("14_peshchera2", "Image"), "");
    // Without its image the blockage would be a white box where the blast cleared the way.
    EXPECT_EQ(game.Property("14_peshchera2", "Color").substr(0, 4), "0x00");
    EXPECT_FALSE(Cave().IsZoomOpen(2)) << "close-up 3 is never reopened";
    EXPECT_EQ(TargetKind(Cave(), "Target_Screen_15"), 6);
    LeaveBy("Target_Screen_15", kCrystalCave);
}

TEST_F(DynamiteTester, AfterAReloadTheBurntWebAndItsSparklesStayEmpty) {
    Run({Wait(1500), Carry("inventory_holy_cross", "ghost_boy"), Wait(1500), Press("Target_zoom_1"), Wait(1500),
         Carry("inventory_flint_and_steel", "z1_web1"), Wait(100)});
    ASSERT_TRUE(Cave().m_bFlintAndSteelUsed);
    ASSERT_FALSE(Cave().m_bZoomFirePlayed);
    SaveAndReload();
    ASSERT_EQ(game.State(), kDynamiteCave);
    EXPECT_TRUE(Cave().m_bZoom1);
    game.AdvanceMs(1500);
    EXPECT_TRUE(Cave().m_bZoomFirePlayed);
    SaveAndReload();
    EXPECT_EQ(game.Property("z1_web1", "Image"), "");
    EXPECT_EQ(game.Property("z1_sparkles", "Image"), "");
    // The finds lie free.
    Run({Press("z1_pick_blade"), Wait(2000), Press("z1_small_statuette"), Wait(2000)});
    EXPECT_TRUE(Carries("inventory_pick_blade"));
    EXPECT_TRUE(Carries("inventory_small_statuette"));
}

// The mummy cave's two strokes and the crystal cave's done: the stalagmite is the pick's
// last work, and the chopping's end does not give it back, also when the game was saved
// while it chopped.
TEST_F(DynamiteTester, AsThePicksLastCaveItLeavesAndIsNotGivenBack) {
    SceneOf<TScreen_13>(kMummyCave).m_iPickUsed = 2;
    SceneOf<TScreen_15>(kCrystalCave).m_bPickUsed = true;
    for (int state : {kMummyCave, kCrystalCave})
        game.App().GetScene(state)->StoreProgress();
    Run({Wait(1500), Carry("inventory_holy_cross", "ghost_boy"), Wait(1500), Grant("inventory_pick", "Pick"),
         Press("Target_zoom_2"), Wait(1500), Carry("inventory_pick", "z2_Target_use_pick")});
    EXPECT_TRUE(Cave().m_bPickUsed);
    EXPECT_FALSE(Carries("inventory_pick"));
    EXPECT_EQ(Held(), "");
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    ASSERT_TRUE(Playing("screen\\screen_14\\zoom_2\\use_pick.xml")) << "resumed mid-chop";
    game.AdvanceMs(1500);
    EXPECT_FALSE(Carries("inventory_pick"));
    EXPECT_TRUE(Pickable("z2_leaden_statuette"));
}

// Close-up 3's open state is not saved: a game saved with it open loads with it shut, its
// wire out of sight until it is opened again.
TEST_F(DynamiteTester, TheBoxsCloseUpSavedOpenLoadsShut) {
    Run({Wait(1500), Carry("inventory_holy_cross", "ghost_boy"), Wait(1500), Press("Target_zoom_3"), Wait(1500)});
    ASSERT_TRUE(Cave().IsZoomOpen(2));
    ASSERT_TRUE(Visible("z3_copper_wire"));
    SaveAndReload();
    ASSERT_EQ(game.State(), kDynamiteCave);
    EXPECT_FALSE(Cave().IsZoomOpen(2));
    EXPECT_FALSE(Visible("z3_copper_wire"));
    EXPECT_FALSE(Visible("global_zoom_frame"));
    Run({Press("Target_zoom_3"), Wait(1500), Press("z3_copper_wire"), Wait(2000)});
    EXPECT_TRUE(Carries("inventory_copper_wire"));
}

// An ordinary player, without the holy cross: the hint leads back to the mummy cave.
class DynamitePlayer : public DynamiteTest {
protected:
    DynamitePlayer() : DynamiteTest({}) { Enter(kDynamiteCave); }
};

TEST_F(DynamitePlayer, WithoutTheHolyCrossTheHintLeadsBack) {
    game.AdvanceMs(1500);
    const HintAnswer hint = Hint();
    EXPECT_FALSE(hint.used);
    EXPECT_TRUE(On(hint, "Target_Back"));
    std::vector<int> visited = {113}; // the mummy cave asked
    EXPECT_FALSE(Cave().HasOpenTask(visited));
    LeaveBy("Target_Back", kMummyCave);
}

// At difficulty 3 no sparkle shows, neither before the ghost is driven out nor after.
TEST_F(DynamiteTester, AtDifficulty3TheKnifeNeverSparkles) {
    SetDifficulty(3);
    game.App().SetState(kMummyCave);
    game.RunFrames(1);
    Enter(kDynamiteCave);
    game.AdvanceMs(1500);
    EXPECT_FALSE(Visible("Particle_take_knife")) << "with the ghost there";
    const std::vector<DriverStep> path = DynamiteCavePath();
    size_t next = 0;
    RunUntil(path, next, "press knife");
    ASSERT_TRUE(Pickable("knife"));
    EXPECT_FALSE(Visible("Particle_take_knife")) << "with the knife there";
}

} // namespace dynamite_test
