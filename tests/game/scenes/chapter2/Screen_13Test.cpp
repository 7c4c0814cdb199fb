// The mummy cave played through the game driver: the flooded cave's spring and snowflake
// hollow, the rockfall once the levee is cut (told again when the game is quit during its
// story), the toy bunny mended in two orders, the archaeologist's close-up and the pick on
// the crack; hints and open work along the way; what is left of the bunny as a table
// (the pick's rule has its own test).
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter2/BunnyRules.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter2/Screen_13.h"
#include "game/scenes/chapter2/Screen_14.h"
#include "game/scenes/chapter2/Screen_15.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"

#include "framework/sound/MusicPlayer.h"

namespace mummy_test {

using namespace testing_support;
using namespace testing_support::steps;

constexpr int kIsland = 26, kRuins = 18, kCave = 33, kDynamite = 34, kCrystal = 35;
const char* const kHollow = "z3_Target_use_bucket_with_water";
const char* const kCrucifix =
    "What a luck! Somebody left a crucifix here. I hope it will help me to deal with visions and demons.";
const char* const kArchaeologist =
    "Oh my god, this is one of the lost archeologists from the camp. Poor man! What a bad luck...";

class MummyTest : public LocationTest {
protected:
    using LocationTest::LocationTest;
    MummyTest() : LocationTest(ScenePlayer{}) {}

    TScreen_13& Cave() { return SceneOf<TScreen_13>(kCave); }
    // The track the music is on or fading to.
    int Music() {
        const auto* music = game.App().GetMusicPlayer();
        return music->NextTrack() ? music->NextTrack() : music->CurrentTrack();
    }
    void Settle() {
        RunWhile([&] { return game.App().mZoomFrame->IsAnimating(); });
    }
    void CloseCloseUp() {
        game.Click("global_zoom_frame_close_button");
        Settle();
    }
    // A solved close-up's flourish is over and it has closed.
    void UntilClosed() {
        RunWhile([&] { return Cave().m_bZoom1 || Cave().m_bZoom2 || Cave().m_bZoom3 ||
                              game.App().mZoomFrame->IsAnimating(); },
                 600);
        EXPECT_FALSE(Visible("global_zoom_frame"));
    }
    // The levee on the island is cut.
    void CutLevee() { SceneOf<TScreen_10>(kIsland).m_bHatchetUsed = true; }
    void ClearMessage() { game.App().mHintWindow.ShowText(""); }
};

// ---- the flooded cave ----

TEST_F(MummyTest, TheSpringFillsTheBucketWhoseWaterFreezesIntoTheSnowflake) {
    Enter(kCave, {{"inventory_empty_bucket", "Empty Bucket"}});
    EXPECT_EQ(Cave().m_iCurState, 0);
    EXPECT_EQ(Music(), 5);
    EXPECT_TRUE(game.App().HasTask("task_loc_13_cave_water"));
    EXPECT_TRUE(Visible("Target_Back"));
    EXPECT_FALSE(Visible("Target_zoom_2"));
    EXPECT_FALSE(Visible("Target_Screen_14"));
    EXPECT_FALSE(Visible("Target_Blocker"));
    for (const char* idle : {"Target_zoom_1", "Target_zoom_2", "Target_use_pick"})
        EXPECT_EQ(TargetKind(Cave(), idle), -1) << idle;

    const HintAnswer spring = Hint();
    EXPECT_TRUE(spring.used);
    EXPECT_TRUE(On(spring, "Target_use_bucket"));
    EXPECT_EQ(Message(), "The empty bucket should be used here...");
    EXPECT_TRUE(OpenWork(Cave()));

    // Filled, then the game saved and loaded while the spring pours: it still ends.
    const std::vector<DriverStep> path = MummyFloodedPath();
    size_t next = 0;
    RunThrough(path, next, "carry inventory_empty_bucket to Target_use_bucket");
    EXPECT_TRUE(EffectPlaying(153));
    EXPECT_TRUE(Playing("screen\\screen_13\\use_bucket.xml"));
    EXPECT_FALSE(Carries("inventory_empty_bucket"));
    EXPECT_TRUE(OpenWork(Cave())); // the filled bucket is on its way
    SaveAndReload();
    RunThrough(path, next, "press bucket_with_water");
    RunThrough(path, next, "press Target_zoom_3");
    Settle();
    EXPECT_TRUE(Carries("inventory_bucket_with_water"));
    EXPECT_TRUE(Cave().m_bZoom3);
    EXPECT_EQ(Message(), kCrucifix);
    // Once per game.
    CloseCloseUp();
    ClearMessage();
    game.Click("Target_zoom_3");
    Settle();
    EXPECT_EQ(Message(), "");

    game.Click(kHollow);
    EXPECT_EQ(Message(), "What a weird hollow - looks like a snowflake. I've seen something similar on a celtic cross "
                         "in the forest. And it is so cold here... Maybe, I could freeze water to make a "
                         "snowflake-shaped puzzle part myself?");
    EXPECT_TRUE(Playing("screen\\screen_13\\zoom_3\\z3_click_snowflake.xml"));

    RunThrough(path, next, "carry inventory_bucket_with_water to " + std::string(kHollow));
    EXPECT_FALSE(Carries("inventory_bucket_with_water"));
    EXPECT_EQ(TargetKind(Cave(), kHollow), 14);
    RunThrough(path, next, "press " + std::string(kHollow));
    EXPECT_TRUE(Carries("inventory_snowflake_puzzle"));
    EXPECT_TRUE(Cave().m_bZoom3); // the crucifix is still there
    const HintAnswer cross = Hint(); // a pickable before anything else
    EXPECT_TRUE(cross.used);
    EXPECT_TRUE(On(cross, "z3_holy_cross"));
    RunThrough(path, next, "press z3_holy_cross");
    UntilClosed();
    EXPECT_TRUE(Carries("inventory_holy_cross"));
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_3"), -1);

    // Nothing is left until the levee is cut.
    const HintAnswer back = Hint();
    EXPECT_FALSE(back.used);
    EXPECT_TRUE(On(back, "Target_Back"));
    EXPECT_FALSE(OpenWork(Cave()));
    CutLevee();
    EXPECT_TRUE(OpenWork(Cave()));
    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.App().GetState(), kRuins);
}

// The crucifix first: the snowflake taken after it closes the close-up.
TEST_F(MummyTest, TheCrucifixTakenFirstLeavesTheCloseUpToTheSnowflake) {
    Enter(kCave, {{"inventory_bucket_with_water", "Bucket with Water"}});
    Run({Press("Target_zoom_3"), Wait(600), Press("z3_holy_cross"), Wait(1500)});
    EXPECT_TRUE(Cave().m_bZoom3);
    EXPECT_TRUE(Carries("inventory_holy_cross"));
    const HintAnswer pour = Hint();
    EXPECT_TRUE(pour.used);
    EXPECT_TRUE(On(pour, kHollow));
    EXPECT_EQ(Message(), "The bucket with water should be used here...");
    Run({Carry("inventory_bucket_with_water", kHollow), Wait(600)});
    const HintAnswer frozen = Hint();
    EXPECT_TRUE(frozen.used);
    EXPECT_TRUE(On(frozen, kHollow));
    Run({Press(kHollow)});
    UntilClosed();
    EXPECT_TRUE(Carries("inventory_snowflake_puzzle"));
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_3"), -1);
    // A filled bucket that never came from this spring leaves no work behind.
    EXPECT_FALSE(OpenWork(Cave()));
    const HintAnswer back = Hint();
    EXPECT_FALSE(back.used);
    EXPECT_TRUE(On(back, "Target_Back"));
}

// ---- the rockfall ----

TEST_F(MummyTest, TheRockfallBlocksTheWayBackAndIsToldAgainWhenCutShort) {
    Enter(kIsland);
    CutLevee();
    game.EnterState(kCave); // the island's element is saved on the way out, the levee cut
    game.AdvanceMs(600);
    EXPECT_TRUE(Visible("tr131_background"));
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Music(), 6);
    EXPECT_FALSE(Hint().pointed);
    // Quit during the story: it is told again on the next entry.
    SaveAndRestart("Player", 2);
    ASSERT_EQ(game.App().GetState(), kCave);
    EXPECT_EQ(Cave().m_iCurState, 0);
    EXPECT_TRUE(Visible("tr131_background"));

    Run(MummyRockfallPath());
    EXPECT_EQ(Cave().m_iCurState, 1);
    EXPECT_TRUE(game.App().HasTask("task_loc_13_after_blockage"));
    EXPECT_TRUE(EffectPlaying(159) || Playing("screen\\screen_13\\cut_scene1.xml"));
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Music(), 4);
    game.AdvanceMs(1500);
    EXPECT_TRUE(Playing("screen\\Screen_13\\loop_after_start.xml"));

    EXPECT_FALSE(Visible("Target_Back"));
    EXPECT_TRUE(Visible("Target_Screen_14"));
    EXPECT_TRUE(Visible("Target_zoom_2"));
    EXPECT_EQ(TargetKind(Cave(), "Target_Screen_06"), 2);
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_1"), 13);
    EXPECT_EQ(TargetKind(Cave(), "Target_use_pick"), 2);
    // The spring is gone though the bucket was never filled; the light turns white.
    EXPECT_EQ(TargetKind(Cave(), "Target_use_bucket"), -1);
    EXPECT_FALSE(Visible("Target_use_bucket"));
    EXPECT_EQ(game.Property("b_p_light", "Color"), "0xffffffff");
    for (const char* water : {"blik1", "blik2", "water1", "water2"})
        EXPECT_FALSE(Visible(water)) << water;
    game.Click("Target_Screen_06");
    EXPECT_EQ(Message(), "So massive blockage... doubt that I'll be able to get rid of it with any means... I'd "
                         "better find another way out through caves.");
    EXPECT_EQ(game.App().GetState(), kCave);

    // Close-up 1 with no bunny to mend: the hint points out of it and stays charged.
    Run({Press("Target_zoom_1"), Wait(600)});
    const HintAnswer outside = Hint();
    EXPECT_FALSE(outside.used);
    EXPECT_TRUE(outside.pointed);
    EXPECT_EQ(outside.x, 100);
    EXPECT_EQ(outside.y, 270);
    CloseCloseUp();

    // Once everything is done here, the way on.
    const HintAnswer way = Hint();
    EXPECT_FALSE(way.used);
    EXPECT_TRUE(On(way, "Target_zoom_2"));
    // A later entry tells nothing.
    game.App().SetState(kRuins);
    game.AdvanceMs(600);
    game.EnterState(kCave);
    game.AdvanceMs(600);
    EXPECT_FALSE(Visible("tr131_background"));
}

// ---- the bunny, the archaeologist, the crack ----

class MummyAfterRockfall : public MummyTest {
protected:
    // The second tester, granted the cave's items on entry.
    MummyAfterRockfall() : MummyTest({"Mara", 1, true, "Mara"}) {
        CutLevee();
        Enter(kCave);
        Run(MummyRockfallPath());
    }
};

TEST_F(MummyAfterRockfall, TheBunnyIsMendedStepByStepWithHintsAlongTheWay) {
    const std::vector<DriverStep> path = MummyBunnyPath();
    size_t next = 0;
    const HintAnswer way = Hint(); // the pick comes first, yet the hint stays charged
    EXPECT_FALSE(way.used);
    EXPECT_TRUE(On(way, "Target_use_pick"));
    EXPECT_EQ(Message(), "Pick should be used here...");
    RunThrough(path, next, "press Target_zoom_1");
    Settle();
    ASSERT_TRUE(Cave().m_bZoom1);
    const HintAnswer place = Hint();
    EXPECT_TRUE(place.used);
    EXPECT_TRUE(On(place, "z1_Target_use_bunny"));
    EXPECT_EQ(Message(), "The toy should be used here...");
    game.Click("z1_Target_use_bunny");
    EXPECT_EQ(Message(), "It's a good place to put bunny toy...");

    RunThrough(path, next, "carry inventory_torn_toy_bunny to z1_Target_use_bunny");
    EXPECT_FALSE(Carries("inventory_torn_toy_bunny"));
    game.Click("z1_Larm_sd");
    EXPECT_EQ(Message(), "All padding tousled, we have to stuff it up first.");
    game.Click("z1_Target_bunny_eye");
    EXPECT_EQ(Message(), "Eye for a button-eye.");
    EXPECT_TRUE(Hint().used); // the head and the eye, usables of their own

    RunThrough(path, next, "press z1_Target_bunny_eye");
    const HintAnswer padding = Hint();
    EXPECT_TRUE(padding.used);
    EXPECT_TRUE(On(padding, "z1_padding"));
    // The padding, taken once, stuffs all four limbs.
    RunThrough(path, next, "press z1_padding");
    EXPECT_EQ(Held(), "z1_padding");
    RunThrough(path, next, "press z1_Rleg_sd");
    EXPECT_EQ(Held(), "z1_padding");
    EXPECT_TRUE(Cave().m_bLArmFixed && Cave().m_bRArmFixed && Cave().m_bLLegFixed && Cave().m_bRLegFixed);
    EXPECT_FALSE(Visible("z1_padding_doll"));
    RunThrough(path, next, "press at 230, 120");
    game.AdvanceMs(600);
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(Int("z1_padding", "IgnoreMouseClicks"), 1);
    EXPECT_EQ(Int("z1_needle", "IgnoreMouseClicks"), 1); // nothing to sew yet

    RunThrough(path, next, "press z1_Target_Rleg");
    EXPECT_EQ(Int("z1_needle", "IgnoreMouseClicks"), 0);
    game.Click("z1_Target_Larm");
    EXPECT_EQ(Message(), "The final move - sew it up.");
    // The head first, then the legs right before left, then the arms.
    const char* const kSeams[] = {"z1_Head", "z1_Target_Rleg", "z1_Target_Lleg", "z1_Target_Larm"};
    for (const char* seam : kSeams) {
        SCOPED_TRACE(seam);
        const HintAnswer needle = Hint();
        EXPECT_TRUE(needle.used);
        EXPECT_TRUE(On(needle, "z1_needle"));
        int x = 0, y = 0;
        EXPECT_TRUE(Hints().PointsAt(1, x, y));
        RunThrough(path, next, std::string("press ") + seam);
        EXPECT_EQ(Held(), "");
        EXPECT_EQ(TargetKind(Cave(), seam), -1);
        RunThrough(path, next, "wait 1200 ms");
        EXPECT_FALSE(Playing("screen\\screen_13\\zoom_1\\bunny.xml"));
    }
    // The game saved and loaded during the last stitch: the bunny still comes together.
    RunThrough(path, next, "press z1_Target_Rarm");
    EXPECT_TRUE(Playing("screen\\screen_13\\zoom_1\\z1_needle_Rarm.xml"));
    SaveAndReload();
    ASSERT_TRUE(Cave().m_bZoom1);
    game.AdvanceMs(1200);
    EXPECT_FALSE(Visible("z1_needle"));
    EXPECT_FALSE(Visible("z1_needle_thread"));
    const HintAnswer bunny = Hint();
    EXPECT_TRUE(bunny.used);
    EXPECT_TRUE(On(bunny, "z1_bunny"));
    Run({path.begin() + long(next), path.end()});
    UntilClosed();
    EXPECT_TRUE(Carries("inventory_toy_bunny"));
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_1"), -1);
    EXPECT_FALSE(Visible("Particle_zoom_1"));
}

// Another order: limbs stuffed, put on and sewn two by two, the head sewn after them, the
// eye last; the bunny comes together at the eye.
TEST_F(MummyAfterRockfall, TheEyeSetLastCompletesTheBunny) {
    Run({Press("Target_zoom_1"), Wait(600), Carry("inventory_torn_toy_bunny", "z1_Target_use_bunny"), Wait(600),
         Press("z1_Head"), Press("z1_Target_Head"), Wait(600)});
    // Two limbs stuffed, one put on: the needle sews only the limb that is on.
    Run({Press("z1_padding"), Press("z1_Lleg_sd"), Press("z1_Rarm_sd"), Wait(600), PressAt(230, 120), Wait(600),
         Press("z1_Lleg"), Press("z1_Target_Lleg"), Wait(600), Press("z1_needle"), Press("z1_Target_Rarm"),
         Wait(600)});
    EXPECT_FALSE(Cave().m_bRArmSewed);
    EXPECT_EQ(Held(), "");
    Run({Press("z1_needle"), Press("z1_Target_Lleg"), Wait(1200), Press("z1_Rarm"), Press("z1_Target_Rarm"),
         Wait(600), Press("z1_needle"), Press("z1_Target_Rarm"), Wait(1200)});
    EXPECT_TRUE(Cave().m_bLLegSewed && Cave().m_bRArmSewed);
    for (const char* limb : {"Larm", "Rleg"}) {
        SCOPED_TRACE(limb);
        const std::string name = limb;
        Run({Press("z1_padding"), Press("z1_" + name + "_sd"), Wait(600), PressAt(230, 120), Wait(600),
             Press("z1_" + name), Press("z1_Target_" + name), Wait(600), Press("z1_needle"),
             Press("z1_Target_" + name), Wait(1200)});
        EXPECT_EQ(Held(), "");
    }
    // The needle sews the head only once a limb is on.
    Run({Press("z1_needle"), Press("z1_Head"), Wait(1200)});
    EXPECT_TRUE(Cave().m_bHeadSewed);
    EXPECT_FALSE(Playing("screen\\screen_13\\zoom_1\\bunny.xml"));
    Run({Press("z1_bunny_eye"), Press("z1_Target_bunny_eye")});
    EXPECT_TRUE(Playing("screen\\screen_13\\zoom_1\\bunny.xml"));
    Run({Wait(1200), Press("z1_bunny"), Wait(1500)});
    UntilClosed();
    EXPECT_TRUE(Carries("inventory_toy_bunny"));
}

TEST_F(MummyAfterRockfall, TheArchaeologistsThingsAndTwoStrokesOfThePick) {
    Run({Press("Target_zoom_2"), Wait(600)});
    EXPECT_EQ(Message(), kArchaeologist);
    CloseCloseUp();
    ClearMessage();
    Run(MummyArchaeologistPath());
    EXPECT_EQ(Message(), ""); // once per game
    UntilClosed();
    EXPECT_TRUE(Carries("inventory_detonator"));
    EXPECT_TRUE(Carries("inventory_flint_and_steel"));
    EXPECT_EQ(TargetKind(Cave(), "Target_zoom_2"), -1);
    EXPECT_FALSE(Visible("m_detonator"));
    EXPECT_FALSE(Visible("m_flint_and_steel"));

    // The pick has served both other caves: the second stroke here is its last.
    SceneOf<TScreen_14>(kDynamite).m_bPickUsed = true;
    SceneOf<TScreen_15>(kCrystal).m_bPickUsed = true;
    const std::vector<DriverStep> path = MummyCrackPath();
    size_t next = 0;
    game.Click("Target_use_pick");
    EXPECT_EQ(Message(), "A crack in the stone. A few more hits and a heavy stone will be chopped off.");
    RunThrough(path, next, "carry inventory_pick to Target_use_pick");
    EXPECT_EQ(Cave().m_iPickUsed, 1);
    RunThrough(path, next, "wait 600 ms");
    EXPECT_EQ(Held(), "inventory_pick"); // back in the hand for the next stroke
    RunThrough(path, next, "press Target_use_pick");
    EXPECT_EQ(Cave().m_iPickUsed, 2);
    EXPECT_FALSE(Carries("inventory_pick"));
    EXPECT_EQ(TargetKind(Cave(), "Target_use_pick"), -1);
    const HintAnswer stone = Hint();
    EXPECT_TRUE(stone.used);
    EXPECT_TRUE(On(stone, "heavy_stone"));
    RunThrough(path, next, "press heavy_stone");
    EXPECT_TRUE(Carries("inventory_heavy_stone"));
    ASSERT_TRUE(game.Save());
    EXPECT_EQ(SavedAttribute("Screen_13", "m_iPickUsed"), "2");
    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.App().GetState(), kDynamite);
}

// A saved stroke count past two reads back as two.
TEST_F(MummyAfterRockfall, TheStrokesAreHeldAtTwo) {
    ReloadEdited("Screen_13", {{"m_iPickUsed", "7"}});
    EXPECT_EQ(Cave().m_iPickUsed, 2);
}

// ---- rules ----

TEST(MummyRules, TheBunnysWorkAndHintFollowItsSteps) {
    auto bunny = [](int steps) {
        // Steps in the order: placed, head, eye, four stuffed, four on, head sewn, four sewn, taken.
        TBunnyProgress b;
        int i = 0;
        auto next = [&] { return i++ < steps; };
        b.placed = next();
        b.headSet = next();
        b.eyeSet = next();
        for (bool& stuffed : b.stuffed)
            stuffed = next();
        for (bool& on : b.on)
            on = next();
        b.headSewn = next();
        for (int limb : {TBunnyProgress::kRightLeg, TBunnyProgress::kLeftLeg, TBunnyProgress::kLeftArm,
                         TBunnyProgress::kRightArm})
            b.sewn[size_t(limb)] = next();
        b.taken = next();
        return b;
    };
    const struct {
        int steps;
        bool carried, work;
        TBunnyHint::Kind kind;
        const char* first;
        const char* second;
    } rows[] = {
        {0, false, false, TBunnyHint::kOutside, nullptr, nullptr},
        {0, true, true, TBunnyHint::kPoint, "z1_Target_use_bunny", nullptr},
        {1, false, true, TBunnyHint::kSilent, nullptr, nullptr},
        {3, false, true, TBunnyHint::kPoint, "z1_padding", "z1_Larm_sd"},
        {5, false, true, TBunnyHint::kPoint, "z1_padding", "z1_Lleg_sd"},
        {7, false, true, TBunnyHint::kSilent, nullptr, nullptr},
        {11, false, true, TBunnyHint::kPoint, "z1_needle", "z1_Head"},
        {12, false, true, TBunnyHint::kPoint, "z1_needle", "z1_Target_Rleg"},
        {14, false, true, TBunnyHint::kPoint, "z1_needle", "z1_Target_Larm"},
        {15, false, true, TBunnyHint::kPoint, "z1_needle", "z1_Target_Rarm"},
        {16, false, true, TBunnyHint::kSilent, nullptr, nullptr},
        {17, false, false, TBunnyHint::kOutside, nullptr, nullptr},
    };
    auto same = [](const char* a, const char* b) { return (!a && !b) || (a && b && std::string(a) == b); };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.steps);
        const TBunnyProgress b = bunny(row.steps);
        EXPECT_EQ(BunnyWorkLeft(b, row.carried), row.work);
        const TBunnyHint hint = BunnyCloseUpHint(b, row.carried);
        EXPECT_EQ(hint.kind, row.kind);
        EXPECT_TRUE(same(hint.first, row.first));
        EXPECT_TRUE(same(hint.second, row.second));
    }
    // A limb stuffed and on, the head set but not sewn: work left; sewn without the eye: still.
    TBunnyProgress sewnNoEye = bunny(16);
    sewnNoEye.eyeSet = false;
    EXPECT_TRUE(BunnyWorkLeft(sewnNoEye, false));
    EXPECT_FALSE(sewnNoEye.Complete());
}

} // namespace mummy_test
