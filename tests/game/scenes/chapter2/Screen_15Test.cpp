// The crystal cave played through the game driver: the second tester's way from the
// arrival to the demon's offer (the bait, the snake, the stalactite, the wall painting's
// ring and hover, the wrench), the stone lock opened by the puzzle, a saved ring out of
// range, and the hints before the stalactite has fallen.
#include "engine/anim/hxAnimationRegistry.h"
#include "framework/sound/MusicPlayer.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter2/Screen_13.h"
#include "game/scenes/chapter2/Screen_14.h"
#include "game/scenes/chapter2/Screen_15.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter2/Screen_15Paths.h"

namespace crystal_test {

using namespace testing_support;
using namespace testing_support::steps;

constexpr int kDynamiteCave = 34, kCrystalCave = 35, kLockPuzzle = 36;
const char* const kHover = "screen\\Screen_15\\zoom_1\\right.xml";
const char* const kSnake = "Ouch! This snake seems dangerous. I have to find a way to get rid of it.";
const char* const kStory[] = {
    "Oh... Somebody painted a history of daemon coming to our world with a falling star, which shattered on several "
    "crystal shards...",
    "I see, I see... the daemon tryed to materialize long-long ago... His minions made a ritual in his heathen...",
    "Hmm... the daemon was slain by a group of brave-ones. I wonder how they banished it?"};

class CrystalTest : public LocationTest {
protected:
    explicit CrystalTest(const ScenePlayer& player) : LocationTest(player) {}

    TScreen_15& Cave() { return SceneOf<TScreen_15>(kCrystalCave); }
    bool Pickable(const std::string& name) {
        for (const TPickableObject& pickable : Cave().pickableObjects)
            if (pickable.widgetName == name)
                return true;
        return false;
    }
    // The track the music plays, or fades to.
    int Music() {
        const Zestra::TrackPlayer* player = game.App().GetMusicPlayer();
        return !player ? -1 : player->NextTrack() ? player->NextTrack() : player->CurrentTrack();
    }
    int HoverFrame() {
        AnimationContainer* hover = g_pHxAnimationRegistry->GetAnimation(kHover);
        return hover ? hover->currentFrame : -1;
    }
    void Settle() {
        RunWhile([&] { return game.App().mZoomFrame->IsAnimating(); });
    }
};

// The second tester, granted the toy bunny and the pick on entry.
class CrystalTester : public CrystalTest {
protected:
    CrystalTester() : CrystalTest({"Mara", 1, true, "Mara"}) { Enter(kCrystalCave); }
};

TEST_F(CrystalTester, TheSecondTesterLuresTheSnakeFellsTheStalactiteAndHearsTheDemonsOffer) {
    const std::vector<DriverStep> path = CrystalCavePath();
    size_t next = 0;
    EXPECT_EQ(Message(), "Marvelous! What could it be? A den of the demon? I definitely feel the emanations of evil.");
    EXPECT_TRUE(Cave().m_bMsg1Shown);
    EXPECT_TRUE(Playing("screen\\screen_15\\loop_snake.xml"));
    EXPECT_TRUE(Visible("Particle_click_snake"));
    EXPECT_FALSE(Visible("Particle_use_pick"));

    // The pick before the bait.
    game.PickUpItem("inventory_pick");
    game.DropItemOn("Target_use_pick");
    EXPECT_EQ(Message(), "Not so fast. I have to lure a snake under the stalactite. So it'll fall on the serpent and "
                         "scare it away.");
    EXPECT_FALSE(Cave().m_bPickUsed);
    game.AdvanceMs(1500);
    EXPECT_TRUE(Carries("inventory_pick"));

    RunThrough(path, next, "carry inventory_toy_bunny to Target_use_toy_bunny");
    EXPECT_TRUE(Cave().m_bToyBunnyUsed);
    EXPECT_FALSE(Carries("inventory_toy_bunny"));
    EXPECT_EQ(TargetKind(Cave(), "Target_click_snake"), -1);
    EXPECT_TRUE(Visible("Particle_use_pick"));
    game.AdvanceMs(1500);
    EXPECT_TRUE(Playing("screen\\screen_15\\loop_snake_dal.xml"));
    EXPECT_EQ(TargetKind(Cave(), "snake_dal_idle"), 1);
    RunThrough(path, next, "press snake_dal_idle");
    EXPECT_EQ(Message(), kSnake);
    EXPECT_EQ(TargetKind(Cave(), "snake_dal_idle"), -1) << "it answers once";

    RunThrough(path, next, "carry inventory_pick to Target_use_pick");
    EXPECT_TRUE(Cave().m_bPickUsed);
    EXPECT_TRUE(Pickable("massive_stalactite"));
    EXPECT_EQ(TargetKind(Cave(), "Target_use_pick"), -1);
    for (const char* zoom : {"Target_zoom_1", "Target_zoom_2", "Target_Screen_15_p1"})
        EXPECT_EQ(TargetKind(Cave(), zoom), 13) << zoom;
    EXPECT_EQ(TargetKind(Cave(), "Target_Screen_16"), 10);
    EXPECT_FALSE(Visible("Target_Screen_16")) << "the lock is still shut";
    EXPECT_TRUE(Carries("inventory_pick")) << "the other caves still need it";
    RunThrough(path, next, "press massive_stalactite");
    game.AdvanceMs(2000);
    EXPECT_TRUE(Carries("inventory_cannon-ball"));

    // The wall painting: its story over both targets, the hover on the first only.
    Run({Press("Target_zoom_1"), Wait(1500)});
    EXPECT_TRUE(game.App().HasTask("task_loc_15_z1_map_of_crystal"));
    const char* presses[] = {"z1_Target_info_1", "z1_Target_info_1b", "z1_Target_info_1", "z1_Target_info_1b"};
    for (int i = 0; i < 4; ++i) {
        game.Click(presses[i]);
        EXPECT_EQ(Message(), kStory[i % 3]) << i;
    }
    EXPECT_EQ(Cave().m_iTargetInfoRing, 1);
    HintAnswer hint = Hint();
    EXPECT_FALSE(hint.used);
    game.MoveTo("z1_Target_info_1");
    game.AdvanceMs(3000);
    const int halfway = HoverFrame();
    EXPECT_GT(halfway, 50);
    EXPECT_LT(halfway, 190);
    game.AdvanceMs(5000);
    EXPECT_GE(HoverFrame(), 190);
    game.MoveTo("z1_Target_info_1b");
    game.AdvanceMs(8000);
    EXPECT_LE(HoverFrame(), 10);
    Run({Press("global_zoom_frame_close_button"), Wait(1500)});

    // The boy in the crystal: before the wrench the hint is spent on it.
    RunThrough(path, next, "press Target_zoom_2");
    Settle();
    hint = Hint();
    EXPECT_TRUE(hint.used);
    RunThrough(path, next, "press z2_wrench2");
    EXPECT_TRUE(Cave().m_bWrenchTaken);
    RunWhile([&] { return !Cave().StoryPlays(); }, 600);
    EXPECT_FALSE(Cave().m_bZoom2);
    EXPECT_TRUE(Cave().StoryPlays());
    EXPECT_EQ(Music(), 14);
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Cave().m_iCurState, 0);
    Run({path.begin() + long(next), path.end()});
    EXPECT_FALSE(Cave().StoryPlays());
    EXPECT_TRUE(game.App().HasTask("task_loc_15_demon_offer"));
    EXPECT_EQ(Music(), 5);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Cave().m_iCurState, 1);

    // The puzzle solved: the lock shows open and leads on.
    SceneOf<THiddenObjectGame>(kLockPuzzle).m_iCurState = 3;
    LeaveBy("Target_Back", kDynamiteCave);
    game.EnterState(kCrystalCave);
    game.AdvanceMs(600);
    for (const char* shut : {"mg1", "mg2", "Target_Screen_15_p1"})
        EXPECT_FALSE(Visible(shut)) << shut;
    for (const char* open : {"mg3", "stupenki", "stupenki_light", "Target_Screen_16"})
        EXPECT_TRUE(Visible(open)) << open;

    // A saved ring beyond its range comes back as its last message.
    ReloadEdited("Screen_15", {{"m_iTargetInfoRing", "2147483647"}});
    ASSERT_EQ(game.State(), kCrystalCave);
    EXPECT_EQ(Cave().m_iTargetInfoRing, 2);
    EXPECT_TRUE(Cave().m_bPickUsed) << "read back for the other caves' pick rule";
}

// The offer ends the cave's first part: cut short, by a game closed while the close-up
// closes after the wrench or while the offer plays, it is made again at the next entry,
// and once it has ended, never again.
TEST_F(CrystalTester, TheDemonsOfferCutShortIsMadeAgainAtTheNextEntry) {
    const std::vector<DriverStep> path = CrystalCavePath();
    size_t next = 0;
    RunThrough(path, next, "press z2_wrench2");
    RunWhile([&] { return !Cave().m_bWrenchTaken; });
    ASSERT_TRUE(Cave().m_bWrenchTaken);
    ASSERT_TRUE(Cave().m_bZoom2) << "its flourish plays before it closes";
    const auto offerPlays = [&] {
        RunWhile([&] { return !Cave().StoryPlays(); }, 600);
        return Cave().StoryPlays();
    };

    SaveAndRestart("Mara", 2);
    ASSERT_EQ(game.State(), kCrystalCave);
    EXPECT_TRUE(offerPlays());
    EXPECT_FALSE(Cave().m_bZoom2);
    EXPECT_FALSE(Visible("global_zoom_frame"));
    EXPECT_EQ(Music(), 14);
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Cave().m_iCurState, 0);

    SaveAndRestart("Mara", 3);
    ASSERT_EQ(game.State(), kCrystalCave);
    EXPECT_TRUE(offerPlays());
    Run({path.begin() + long(StepIndex(path, "press tr151_skip")), path.end()});
    EXPECT_FALSE(Cave().StoryPlays());
    EXPECT_TRUE(game.App().HasTask("task_loc_15_demon_offer"));
    EXPECT_EQ(Cave().m_iCurState, 1);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());

    LeaveBy("Target_Back", kDynamiteCave);
    Enter(kCrystalCave);
    EXPECT_FALSE(offerPlays());
    EXPECT_EQ(Music(), 5);
}

// The mummy cave's two strokes and the dynamite cave's done: the stalactite is the pick's
// last work.
TEST_F(CrystalTester, AsThePicksLastCaveItLeaves) {
    SceneOf<TScreen_13>(33).m_iPickUsed = 2;
    SceneOf<TScreen_14>(kDynamiteCave).m_bPickUsed = true;
    Run({Carry("inventory_toy_bunny", "Target_use_toy_bunny"), Wait(1500),
         Carry("inventory_pick", "Target_use_pick"), Wait(1500)});
    EXPECT_TRUE(Cave().m_bPickUsed);
    EXPECT_FALSE(Carries("inventory_pick"));
    EXPECT_EQ(Held(), "");
}

// An ordinary player without the bait or the pick: nothing to do here yet, the hint
// leads back toward the dynamite cave.
class CrystalPlayer : public CrystalTest {
protected:
    CrystalPlayer() : CrystalTest({}) { Enter(kCrystalCave); }
};

TEST_F(CrystalPlayer, BeforeTheStalactiteFallsTheHintLeadsBackNotToTheCrystal) {
    const HintAnswer hint = Hint();
    EXPECT_FALSE(hint.used);
    EXPECT_TRUE(On(hint, "Target_Back"));
    std::vector<int> visited = {114}; // the dynamite cave asked
    EXPECT_FALSE(Cave().HasOpenTask(visited));
    LeaveBy("Target_Back", kDynamiteCave);
}

} // namespace crystal_test
