// The river bank, played by presses: its first visit, the rod, the stain and the saber,
// the sieve and the fake crystal, its widgets by the lock's and the bridge's state, its
// hints and its open work, and its play states through a restart.
#include "engine/cache/hxResourceCache.h"
#include "framework/sound/MusicPlayer.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "game/scenes/chapter2/Screen_08P1.h"
#include "game/scenes/chapter2/Screen_09.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_08Paths.h"

#include <gtest/gtest.h>

namespace screen_08_test {

using namespace testing_support::steps;

const int kTent = 20, kRiver = 23, kLock = 24, kBridge = 25;
const char* const kRodLift = "screen\\Screen_08\\fishing-rod.xml";
const char* const kRodLoop = "screen\\Screen_08\\loop_fishing-rod.xml";
const char* const kFitHook = "screen\\Screen_08\\use_fish-hook.xml";
const char* const kPour = "screen\\Screen_08\\zoom_2\\use_bucket_with_sand.xml";
const char* const kMould = "z2_Target_use_molten_red_glass";

// The track a player plays, or fades to.
int TrackOf(const Zestra::TrackPlayer* player) {
    return !player ? -1 : player->NextTrack() ? player->NextTrack() : player->CurrentTrack();
}

class RiverScene : public SceneFixture {
protected:
    // The second tester, granted the river's items as it is entered.
    RiverScene() : RiverScene({"Mara", 1, true, "Mara"}) {}
    explicit RiverScene(const ScenePlayer& player) : SceneFixture(player) {}

    TScreen_08& River() { return SceneOf<TScreen_08>(kRiver); }
    void RunUntil(const std::vector<testing_support::DriverStep>& path, size_t& next, const std::string& described) {
        Run(testing_support::StepsUntil(path, next, described));
    }
    // The last hint's first point lies on the widget.
    bool HintOn(const std::string& widget) {
        int x = 0, y = 0;
        if (!Hints().PointsAt(0, x, y))
            return false;
        const float left = Float(widget, "Left"), top = Float(widget, "Top");
        return x >= left && x <= left + Float(widget, "Width") && y >= top && y <= top + Float(widget, "Height");
    }
    int Music() { return TrackOf(game.App().GetMusicPlayer()); }
    int Ambience() { return TrackOf(game.App().GetAmbiencePlayer()); }
};

// An ordinary player.
class RiverPlayer : public RiverScene {
protected:
    RiverPlayer() : RiverScene({"Player", 1, false, ""}) {}
    // Everything in the river done but the saber; the story told.
    void AllButTheSaber() {
        TScreen_08& river = River();
        river.m_iCurState = 1;
        for (bool* done : {&river.m_bFishHookClicked, &river.m_bFishHookUsed, &river.m_bFishingRodTaken,
                           &river.m_bBucketWithSand, &river.m_bSealRingTaken, &river.m_bBucketTaken,
                           &river.m_bCrystalShardUsed, &river.m_bMoltenRedGlassUsed, &river.m_bFakeCrystalTaken})
            *done = true;
    }
};

// The story the first visit tells as its fade-in ends has its pictures decoded with the
// river's while the scene before fades out: the frames that first show it decode none.
TEST_F(RiverScene, TheFirstVisitsStoryIsDecodedWhileTheSceneBeforeFadesOut) {
    game.EnterState(kTent);
    game.RunFrames(100);
    hxResourceCache& cache = *g_pHxResourceCache;
    TScene::DecodeEntryAhead(kRiver); // as the tent's exit does
    game.EnterState(kRiver);
    int decoded = -1;
    for (int n = 0; n < 400 && !River().StoryPlays(); ++n) {
        decoded = cache.DecodedOnRequest();
        game.RunFrames(1);
    }
    ASSERT_TRUE(River().StoryPlays());
    game.RunFrames(20); // the story's first frames painted (in a window every tenth update)
    EXPECT_EQ(cache.DecodedOnRequest(), decoded);
    EXPECT_EQ(cache.DecodedAheadWaiting(), 0u) << "what the entry did not show is dropped";
}

TEST_F(RiverScene, TheSecondTesterPlaysTheRiverByPresses) {
    game.EnterState(kRiver);
    const std::vector<testing_support::DriverStep> path = testing_support::RiverPath();
    size_t next = 0;
    // The first fade-in ends in the story, the panel lowered.
    RunUntil(path, next, "press tr081_skip");
    EXPECT_TRUE(River().StoryPlays());
    EXPECT_EQ(Music(), 10);
    EXPECT_EQ(Ambience(), 1);
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    EXPECT_FALSE(River().MakeHint());
    RunUntil(path, next, "press Target_use_fish-hook");
    EXPECT_FALSE(River().StoryPlays());
    EXPECT_EQ(River().m_iCurState, 1);
    EXPECT_EQ(Music(), 4);
    EXPECT_EQ(Ambience(), 5);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    EXPECT_TRUE(River().MakeHint());
    EXPECT_TRUE(HintOn("Target_use_fish-hook"));

    // The hook before the rod was looked at only answers.
    Run({Carry("inventory_fish-hook", "Target_use_fish-hook")});
    EXPECT_EQ(Message(), "I can't attach fishing hook right now...");
    EXPECT_FALSE(River().m_bFishHookUsed);
    EXPECT_TRUE(Carries("inventory_fish-hook"));
    game.AdvanceMs(1000);

    RunThrough(path, next, "press Target_use_fish-hook");
    EXPECT_TRUE(River().m_bFishHookClicked);
    EXPECT_TRUE(Playing(kRodLift));
    EXPECT_FALSE(Playing(kRodLoop));
    EXPECT_EQ(Message().substr(0, 30), "Somebody forgot a rod, but it ");
    RunThrough(path, next, "carry inventory_fish-hook to Target_use_fish-hook");
    EXPECT_TRUE(River().m_bFishHookUsed);
    EXPECT_TRUE(Playing(kFitHook));
    EXPECT_FALSE(Carries("inventory_fish-hook"));
    RunThrough(path, next, "press fishing-rod_inventory");
    EXPECT_TRUE(River().m_bFishingRodTaken);
    EXPECT_TRUE(Carries("inventory_fishing-rod"));
    EXPECT_FALSE(Visible("fishing-rod"));

    // Close-up 1: the stick pokes the stain, the saber flies in and the close-up goes.
    RunThrough(path, next, "press Target_zoom_1");
    EXPECT_TRUE(River().m_bZoom1);
    EXPECT_EQ(Message(), "Gosh! Is it blood?! Looks so creepy... Wonder what this vile fog is doing?");
    RunThrough(path, next, "carry inventory_long_stick to sand");
    EXPECT_TRUE(EffectPlaying(161));
    EXPECT_TRUE(River().m_bFishingRodUsed);
    EXPECT_EQ(Message(), "Oh! Thank God it's not blood - only rust from that old saber.");
    EXPECT_FALSE(Carries("inventory_long_stick"));
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(Registered("sand"));
    EXPECT_TRUE(River().MakeHint());
    EXPECT_TRUE(HintOn("s1"));
    RunThrough(path, next, "press s1");
    EXPECT_TRUE(River().m_bRustySaberTaken);
    EXPECT_TRUE(Carries("inventory_rusty_saber"));
    EXPECT_FALSE(Registered("s1"));
    EXPECT_FALSE(Registered("Target_zoom_1"));
    RunUntil(path, next, "press Target_zoom_2");
    EXPECT_FALSE(River().m_bZoom1);
    EXPECT_FALSE(Visible("z1_background"));

    // Close-up 2: the sand sifted.
    RunThrough(path, next, "carry inventory_bucket_with_sand to z2_sito");
    EXPECT_TRUE(EffectPlaying(160));
    EXPECT_TRUE(River().m_bBucketWithSand);
    EXPECT_FALSE(Carries("inventory_bucket_with_sand"));
    EXPECT_FALSE(Visible("z2_seal_ring"));
    EXPECT_FALSE(River().MakeHint()) << "the pour brings the finds";
    RunUntil(path, next, "press z2_seal_ring");
    EXPECT_TRUE(Visible("z2_seal_ring"));
    EXPECT_TRUE(Visible("z2_bucket"));
    EXPECT_TRUE(Visible("jamka_ring"));
    RunThrough(path, next, "press z2_seal_ring");
    EXPECT_TRUE(River().m_bSealRingTaken);
    EXPECT_TRUE(Carries("inventory_seal_ring"));
    EXPECT_EQ(TargetKind(River(), kMould), 2);
    EXPECT_FALSE(Visible("jamka_ring"));

    // The fake crystal: the shard pressed in stays, the glass is poured.
    RunThrough(path, next, std::string("carry inventrory_crystal_shard_cnt1 to ") + kMould);
    EXPECT_TRUE(River().m_bCrystalShardUsed);
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt1"));
    EXPECT_EQ(Held(), "");
    RunThrough(path, next, std::string("carry inventory_molten_red_glass to ") + kMould);
    EXPECT_TRUE(River().m_bMoltenRedGlassUsed);
    EXPECT_FALSE(Carries("inventory_molten_red_glass"));
    EXPECT_FALSE(Registered(kMould));
    RunThrough(path, next, "press z2_fake_crystal");
    EXPECT_TRUE(River().m_bFakeCrystalTaken);
    EXPECT_TRUE(Carries("inventrory_fake_crystal"));
    EXPECT_TRUE(game.App().HasTask("task_loc_08_z2_fake_crystal_take"));
    game.AdvanceMs(1500);
    EXPECT_TRUE(River().m_bZoom2) << "the bucket is still there";
    EXPECT_TRUE(Registered("Target_zoom_2"));
    Run({path.begin() + long(next), path.end()});
    EXPECT_TRUE(Carries("inventory_empty_bucket"));
    EXPECT_FALSE(River().m_bZoom2);
    EXPECT_FALSE(Registered("Target_zoom_2"));
    EXPECT_FALSE(Visible("z2_light1"));

    // Nothing left here: the lock has its long stick, the hint shows the way there.
    EXPECT_TRUE(River().HasOpenTaskFrom(0));
    EXPECT_FALSE(River().MakeHint());
    EXPECT_TRUE(HintOn("Target_Screen_08_p1"));
}

// The saber taken before the stick poked the stain: the stick still carried is no work
// here, and the hint does not point at the close-up that is gone.
TEST_F(RiverPlayer, TheSaberTakenFirstLeavesNoWorkForTheStick) {
    for (int state : {kTent, kLock}) {
        game.App().InstallScene(state, nullptr, nullptr);
        auto stub = std::make_unique<TSceneStub>(state == kTent ? std::string("07") : std::string("08P1"));
        TSceneStub* made = stub.get();
        game.App().InstallScene(state, std::move(stub), made);
    }
    AllButTheSaber();
    Enter(kRiver, {{"inventory_long_stick", "Long Stick"}});
    EXPECT_TRUE(River().HasOpenTaskFrom(0));
    game.Click("Target_zoom_1");
    game.AdvanceMs(1000);
    game.Click("s1");
    game.AdvanceMs(2500);
    EXPECT_TRUE(River().m_bRustySaberTaken);
    EXPECT_FALSE(River().m_bZoom1);
    ASSERT_TRUE(Carries("inventory_long_stick"));
    std::vector<int> visited;
    EXPECT_FALSE(River().HasOpenTask(visited)) << "the lock, the bridge and the tent answer false too";
    EXPECT_EQ(visited.front(), 108);
    EXPECT_FALSE(River().MakeHint());
    EXPECT_FALSE(HintOn("Target_zoom_1"));
    EXPECT_TRUE(HintOn("Target_Back"));
}

// The gate, its ways and the rope follow the lock and the bridge; the sparkles show only
// at difficulty 1, each until its close-up is done.
TEST_F(RiverPlayer, TheGateTheRopeAndTheSparklesFollowTheirStates) {
    const struct {
        int lock;
        bool rope;
        int difficulty;
        bool done;
        bool sparkles;
    } rows[] = {
        {0, false, 1, false, true}, {4, true, 2, false, false}, {4, false, 3, false, false},
        {0, true, 1, true, false},
    };
    River().m_iCurState = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lock * 100 + row.difficulty * 10 + row.done);
        SetDifficulty(row.difficulty);
        SceneOf<TScreen_08P1>(kLock).m_iCurState = row.lock;
        SceneOf<TScreen_09>(kBridge).m_bScr10Opened = row.rope;
        if (row.done)
            AllButTheSaber(), River().m_bRustySaberTaken = true;
        Enter(kRiver);
        EXPECT_EQ(Visible("door_closed"), row.lock != 4);
        EXPECT_EQ(Visible("Target_Screen_08_p1"), row.lock != 4);
        EXPECT_EQ(Visible("door_open"), row.lock == 4);
        EXPECT_EQ(Visible("Target_Screen_09"), row.lock == 4);
        EXPECT_EQ(Visible("long_rope"), row.rope);
        EXPECT_EQ(Visible("Particle_zoom_1"), row.sparkles);
        EXPECT_EQ(Visible("Particle_zoom_2"), row.sparkles);
        EXPECT_EQ(Visible("fishing-rod"), !row.done);
    }
}

// Saved, quit and loaded again while the rod is still lifted with the hook fitted, and
// while the sand runs through the sieve: what waited for those ends still follows.
TEST_F(RiverScene, PlayStatesComeBackThroughARestart) {
    game.EnterState(kRiver);
    const std::vector<testing_support::DriverStep> path = testing_support::RiverPath();
    size_t next = 0;
    RunThrough(path, next, "carry inventory_fish-hook to Target_use_fish-hook");
    game.AdvanceMs(1000);
    ASSERT_TRUE(Playing(kRodLift));
    ASSERT_FALSE(Playing(kFitHook));
    SaveAndRestart("Mara", 5);
    ASSERT_EQ(game.State(), kRiver);
    EXPECT_TRUE(River().m_bFishHookUsed);
    EXPECT_TRUE(Playing(kRodLift));
    RunWhile([this] { return Playing(kRodLift); });
    EXPECT_TRUE(Playing(kFitHook)) << "the lift's end fits the hook again";
    game.AdvanceMs(1000);
    game.Click("fishing-rod_inventory");
    EXPECT_TRUE(Carries("inventory_fishing-rod"));

    // Close-up 2 saved open mid-pour.
    game.AdvanceMs(1500);
    Run({Press("Target_zoom_2"), Wait(1000), Carry("inventory_bucket_with_sand", "z2_sito"), Wait(500)});
    ASSERT_TRUE(Playing(kPour));
    SaveAndRestart("Mara", 6);
    EXPECT_TRUE(River().m_bZoom2);
    EXPECT_TRUE(Visible("z2_background")) << "shown at once";
    EXPECT_TRUE(Visible("global_zoom_frame"));
    EXPECT_TRUE(Playing(kPour));
    EXPECT_FALSE(Visible("z2_seal_ring"));
    EXPECT_FALSE(River().MakeHint());
    RunWhile([this] { return Playing(kPour); });
    game.RunFrames(1);
    EXPECT_TRUE(Visible("z2_seal_ring"));
    EXPECT_TRUE(Visible("z2_bucket"));
    EXPECT_TRUE(Visible("jamka_ring"));
    // Closed with the ring still in the sieve, the close-up takes the ring with it.
    game.Click("global_zoom_frame_close_button");
    game.AdvanceMs(1500);
    EXPECT_FALSE(River().m_bZoom2);
    EXPECT_FALSE(Visible("jamka_ring"));
    EXPECT_FALSE(Visible("z2_seal_ring"));

    // The bucket first, the fake crystal last closes the close-up.
    Run({Press("Target_zoom_2"), Wait(1000), Press("z2_bucket"), Wait(1500)});
    EXPECT_TRUE(River().m_bZoom2);
    Run({Press("z2_seal_ring"), Wait(1500), Carry("inventrory_crystal_shard_cnt1", kMould), Wait(1000),
         Carry("inventory_molten_red_glass", kMould), Wait(1000), Press("z2_fake_crystal"), Wait(2500)});
    EXPECT_TRUE(River().m_bFakeCrystalTaken);
    EXPECT_FALSE(River().m_bZoom2);
    EXPECT_FALSE(Registered("Target_zoom_2"));
}

} // namespace screen_08_test
