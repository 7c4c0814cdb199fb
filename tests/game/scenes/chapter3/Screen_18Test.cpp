// The old man's house played by presses: the first visit's story, the room, the stove,
// the attic hatch and the cupboard with what each refuses, the old man put to sleep and
// the way to the cellar door; the cellar door's states and the attic's answer as the room
// shows them; the old man's texts; close-ups, the burning splinter and the locks across a
// save, a quit and a restart.
#include "framework/MissingData.h"
#include "framework/sound/MusicPlayer.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter3/Screen_18.h"
#include "game/scenes/chapter3/Screen_18H1.h"
#include "game/scenes/chapter3/Screen_18P1.h"
#include "game/scenes/chapter3/Screen_19.h"
#include "platform/Random.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter3/Screen_18Paths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace screen_18_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kVillage = 40, kHouse = 41, kCellarDoor = 42, kAttic = 43, kCellar = 44;
const char* const kUseKindle = "screen\\screen_18\\zoom_1\\z1_use_kindle.xml";
const char* const kUseFlower = "screen\\screen_18\\zoom_1\\z1_use_daydream_flower.xml";
const char* const kLock2Open = "screen\\screen_18\\zoom_3\\lock2_open.xml";
const char* const kSparkles[] = {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3", "Particle_use_chair",
                                 "Particle_Screen_18_h1", "Particle_Screen_18_p1", "Particle_oldman"};

// The track a player plays, or fades to.
int Track(const Zestra::TrackPlayer* player) {
    return !player ? -1 : player->NextTrack() ? player->NextTrack() : player->CurrentTrack();
}

class HouseTest : public LocationTest {
protected:
    HouseTest() : LocationTest(ScenePlayer{}) { SetDifficulty(1); }
    TScreen_18& House() { return SceneOf<TScreen_18>(kHouse); }
    int Music() { return Track(game.App().GetMusicPlayer()); }
    // Entered, the first visit's story told.
    void EnterPastTheStory(const std::vector<std::pair<const char*, const char*>>& items = {}) {
        Enter(kHouse, items);
        Run(HouseFirstVisitPath());
        ASSERT_EQ(House().m_iCurState, 1);
    }
    void Use(const char* item, const char* target) {
        game.PickUpItem(item);
        game.DropItemOn(target);
    }
    int CountOf(const std::string& item) {
        const std::vector<TInventoryItem>& items = game.App().mInventory.Items();
        return int(std::count_if(items.begin(), items.end(),
                                 [&](const TInventoryItem& i) { return i.inventoryWidgetName == item; }));
    }
    // Runs the path through the step so described and the wait after it.
    void RunPast(const std::vector<DriverStep>& path, size_t& next, const std::string& described) {
        RunThrough(path, next, described);
        if (next < path.size() && path[next].kind == DriverStep::Kind::kWait)
            Run({path[next++]});
    }
    // The cellar door's progress, as its puzzle leaves it.
    void SetCellarDoor(int state) { SceneOf<THiddenObjectGame>(kCellarDoor).m_iCurState = state; }
};

TEST_F(HouseTest, FirstVisitThenTheWholeHouseByPresses) {
    Enter(kHouse);
    // The story, without the panel, the sparkles or the task.
    ASSERT_TRUE(House().StoryPlays());
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Music(), 6);
    EXPECT_EQ(House().m_iCurState, 0);
    EXPECT_FALSE(game.App().HasTask("task_loc_18_oldman_crystal"));
    for (const char* sparkle : kSparkles)
        EXPECT_FALSE(Visible(sparkle)) << sparkle;
    // The hint button is still charging: asked directly, nothing points while it is told.
    Hints().ClearTargets();
    EXPECT_FALSE(House().MakeHint());
    int x = 0, y = 0;
    EXPECT_FALSE(Hints().PointsAt(0, x, y));

    Run(HouseFirstVisitPath());
    EXPECT_FALSE(House().StoryPlays());
    EXPECT_TRUE(game.App().HasTask("task_loc_18_oldman_crystal"));
    EXPECT_EQ(Float("oldman", "Top"), 300.0f) << "the old man has sat down";
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Music(), 4);
    EXPECT_EQ(House().m_iCurState, 1);
    EXPECT_TRUE(Visible("Particle_use_chair"));
    EXPECT_TRUE(Visible("Particle_zoom_3"));
    EXPECT_FALSE(Visible("Particle_zoom_1")) << "the stove waits for the oven fork";
    EXPECT_TRUE(Visible("Target_Screen_18_h1")) << "the attic's first search waits";

    // The room: the stove answers only once the oven fork is taken.
    const std::vector<DriverStep> room = HouseRoomPath();
    size_t next = 0;
    EXPECT_EQ(game.Property("Target_zoom_1", "IgnoreMouseClicks"), "1");
    game.Click("Target_use_chair_left");
    EXPECT_EQ(Message(), "I'd better put something high enough here to be able to open the hatch door.");
    game.Click("Target_zoom_2");
    EXPECT_EQ(Message(), "It's too high. What if I'll use something long to push the hatch.");
    RunPast(room, next, "press ovenfork");
    EXPECT_EQ(game.Property("Target_zoom_1", "IgnoreMouseClicks"), "0");
    EXPECT_EQ(TargetKind(House(), "Target_zoom_1"), 14);
    EXPECT_TRUE(Visible("Particle_zoom_1"));
    // The oven fork before the chair only answers.
    Use("inventory_ovenfork", "Target_zoom_2");
    EXPECT_EQ(Message(), "It's too high. I need to stand on something and open the hatch.");
    game.AdvanceMs(1600);
    EXPECT_TRUE(Carries("inventory_ovenfork"));
    EXPECT_FALSE(House().m_bOvenforkUsed);
    RunPast(room, next, "press Target_zoom_1");
    EXPECT_TRUE(House().m_bZ1DoorOpened);
    EXPECT_FALSE(House().m_bZoom1) << "the first press only opens the stove door";
    EXPECT_EQ(TargetKind(House(), "Target_zoom_1"), 13);
    Run({room.begin() + long(next), room.end()});
    EXPECT_TRUE(House().m_bChairUsed);
    EXPECT_TRUE(House().m_bOvenforkUsed);
    EXPECT_FALSE(Carries("inventory_chair"));
    EXPECT_FALSE(Carries("inventory_ovenfork"));
    EXPECT_TRUE(Carries("inventory_daydream_flower"));
    EXPECT_EQ(TargetKind(House(), "Target_use_chair_left"), -1);
    EXPECT_EQ(TargetKind(House(), "Target_zoom_2"), 13);
    EXPECT_FALSE(Visible("Particle_use_chair"));

    // The attic hatch: fan, knife, kindling, the red candle (its target stays).
    const std::vector<DriverStep> hatch = HouseHatchCandlePath();
    next = 0;
    RunPast(hatch, next, "press Target_zoom_2");
    EXPECT_TRUE(House().m_bZoom2);
    game.Click("z2_Target_use_candle_burning_kindling");
    EXPECT_EQ(Message(), "How dark... I'd better put a candle here and light it up to see what is on this attic.");
    EXPECT_FALSE(Visible("z2_kindle"));
    RunPast(hatch, next, "press z2_Target_click_knife");
    EXPECT_EQ(Message(), "Now I have a kindling to bring a fire from the stove and lighten up a candle.");
    RunPast(hatch, next, "carry inventory_red_candle to z2_Target_use_candle_burning_kindling");
    EXPECT_TRUE(Carries("inventrory_fan"));
    EXPECT_TRUE(Carries("inventrory_kindling"));
    EXPECT_TRUE(House().m_bRedCandleUsed);
    EXPECT_FALSE(Carries("inventory_red_candle"));
    EXPECT_EQ(TargetKind(House(), "z2_Target_use_candle_burning_kindling"), 2);
    Run({hatch.begin() + long(next), hatch.end()});
    EXPECT_FALSE(House().m_bZoom2);

    // The stove: the kindling before the fan only answers and stays carried.
    const std::vector<DriverStep> fire = HouseFirePath();
    next = 0;
    RunPast(fire, next, "press Target_zoom_1");
    EXPECT_TRUE(House().m_bZoom1);
    Use("inventrory_kindling", "z1_Target_use_fan");
    EXPECT_EQ(Message(), "I need to use fan here...");
    game.AdvanceMs(1600);
    EXPECT_TRUE(Carries("inventrory_kindling"));
    EXPECT_FALSE(House().m_bKindlingUsed);
    Run({fire.begin() + long(next), fire.end()});
    EXPECT_TRUE(House().m_bFanUsed);
    EXPECT_TRUE(House().m_bSplinterBurningTaken);
    EXPECT_EQ(CountOf("inventory_burning_kindling"), 1);
    EXPECT_EQ(TargetKind(House(), "z1_Target_use_fan"), -1);

    // The cupboard: the locks as in the worked example, a press during a lock's
    // animation changing nothing, then opened.
    Run({Press("Target_zoom_3"), Wait(800), Press("z3_Target_lock2"), Press("z3_Target_lock3")});
    EXPECT_TRUE(House().m_bLockOpened0);
    EXPECT_TRUE(House().m_bLockOpened1);
    EXPECT_FALSE(House().m_bLockOpened2) << "the second press came during the first's animation";
    Run({Wait(800), Press("z3_Target_lock3"), Wait(800), Press("z3_Target_lock1"), Wait(800)});
    EXPECT_FALSE(House().m_bLockOpened0);
    EXPECT_FALSE(House().m_bLockOpened1);
    EXPECT_TRUE(House().m_bLockOpened2);
    EXPECT_EQ(TargetKind(House(), "z3_Target_lock1"), 14) << "the door stays shut";
    Run({Press("z3_Target_lock1"), Wait(800), Press("z3_Target_lock2"), Wait(800), Press("z3_Target_lock1"),
         Wait(1600)});
    EXPECT_TRUE(House().m_bLockOpened0 && House().m_bLockOpened1 && House().m_bLockOpened2);
    EXPECT_EQ(TargetKind(House(), "z3_Target_lock2"), -1);
    EXPECT_EQ(TargetKind(House(), "z3_Target_tea"), 14);
    EXPECT_TRUE(Visible("z3_kerchief"));
    const std::vector<DriverStep> cupboard = HouseCupboardPath();
    next = StepIndex(cupboard, "press z3_kerchief");
    RunPast(cupboard, next, "press z3_Target_tea");
    EXPECT_EQ(Message(), "What a nice smell. A true pekoe gold tea. An old man knows the sense in sorts of tea...");
    Run({cupboard.begin() + long(next), cupboard.end()});
    EXPECT_TRUE(Carries("inventory_kerchief"));
    EXPECT_TRUE(Carries("inventory_tea_brick"));
    EXPECT_FALSE(House().m_bZoom3) << "emptied, it closes for good";
    EXPECT_EQ(TargetKind(House(), "Target_zoom_3"), -1);
    EXPECT_FALSE(Visible("Particle_zoom_3"));

    // The sleeping tea: the tea brick given while the flower's animation runs is refused
    // without a word.
    const std::vector<DriverStep> tea = HouseTeaPath();
    next = 0;
    RunPast(tea, next, "press Target_zoom_1");
    Use("inventory_daydream_flower", "z1_soporific");
    ASSERT_TRUE(Playing(kUseFlower));
    game.App().mHintWindow.ShowText("");
    Use("inventory_tea_brick", "z1_soporific");
    EXPECT_FALSE(House().m_bTeaBrickUsed);
    EXPECT_EQ(Message(), "");
    game.AdvanceMs(1600);
    EXPECT_TRUE(Carries("inventory_tea_brick"));
    next = StepIndex(tea, "carry inventory_tea_brick to z1_soporific");
    RunPast(tea, next, "carry inventory_tea_brick to z1_soporific");
    EXPECT_TRUE(House().m_bDayDreamFlowerUsed && House().m_bTeaBrickUsed);
    Run({tea.begin() + long(next), tea.end()});
    EXPECT_TRUE(Carries("inventory_sleeping_tea"));
    EXPECT_FALSE(House().m_bZoom1) << "splinter and tea taken, it closes for good";
    EXPECT_EQ(TargetKind(House(), "Target_zoom_1"), -1);

    // The attic lit, the hat lifted, the handle taken.
    Run(HouseHandlePath());
    EXPECT_TRUE(House().m_bBurningKindlingUsed);
    EXPECT_TRUE(House().m_bHatClicked);
    EXPECT_TRUE(Carries("inventory_cellar_handle"));
    EXPECT_FALSE(House().m_bZoom2);
    EXPECT_EQ(TargetKind(House(), "Target_zoom_2"), -1);

    // The old man asleep, the carpet away, on to the cellar door.
    game.Click("curtain_close");
    EXPECT_EQ(Message(), "Sh-sh-sh... Quite - I don't want to awaken an old man. It would be better for him to rest "
                         "and for me - to search his apartment for crystal shard.");
    const std::vector<DriverStep> cellar = HouseCellarDoorPath();
    next = 0;
    RunPast(cellar, next, "press carpet_opened_out");
    EXPECT_TRUE(Carries("inventory_soporific"));
    EXPECT_TRUE(House().m_bCarperRemoved);
    EXPECT_EQ(TargetKind(House(), "Target_Screen_19"), 13);
    EXPECT_TRUE(Visible("Particle_Screen_18_p1"));
    game.App().mHintWindow.ShowText("");
    game.Click("curtain_close");
    EXPECT_EQ(Message(), "") << "silent once the carpet is away";
    Run({cellar.begin() + long(next), cellar.end()});
    EXPECT_EQ(game.State(), kCellarDoor);

    // Back in the house, a cup of water from the attic's second search gates nothing: the
    // house has no open work and the hint points the way back.
    Run({Travel(kHouse), Grant("inventrory_cup_of_water", "Cup of Water")});
    ASSERT_EQ(game.State(), kHouse);
    // The cellar door, the attic and the cellar answer for their own work in their tests:
    // here they have none left.
    Install<AnsweringScene<TScreen_18P1>>(kCellarDoor);
    Install<AnsweringScene<TScreen_18H1>>(kAttic);
    Install<AnsweringScene<TScreen_19>>(kCellar);
    EXPECT_FALSE(OpenWork(House()));
    const HintAnswer answer = Hint();
    EXPECT_FALSE(answer.used);
    EXPECT_TRUE(On(answer, "Target_Back"));
}

TEST_F(HouseTest, TheCellarDoorAndTheAtticShowInTheRoomAndTheOldManTalks) {
    auto& attic = Install<AnsweringScene<TScreen_18H1>>(kAttic);
    EnterPastTheStory();
    // The old man's three texts, each from the seeded generator.
    const char* const texts[] = {
        "What are you doing here? This is my house and my things! go away, go away.",
        "Khe-khe-khe-khe!.. Who are you? You can't be here, no! Oh, it's you again. Don't you need to go somewhere "
        "else? And don't even thing to go after me in the cellar!",
        "Are you looking at the cellar door? There is nothing interesting. khe-khe-khe...",
    };
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        platform::Srand(seed);
        const int expected = platform::Rand() % 3;
        platform::Srand(seed);
        game.Click("Target_oldman");
        EXPECT_EQ(Message(), texts[expected]) << seed;
    }
    game.App().mHintWindow.ShowText("");
    Give("inventory_tea_brick");
    Use("inventory_tea_brick", "Target_oldman");
    EXPECT_EQ(Message(), "") << "any other item: nothing";
    // Asleep, the carpet rolled away: the way to the cellar door.
    Give("inventory_sleeping_tea");
    Run({Carry("inventory_sleeping_tea", "Target_oldman"), Wait(800), Press("carpet_opened_out"), Wait(800)});
    EXPECT_EQ(TargetKind(House(), "Target_Screen_19"), 13);

    // The cellar door as its puzzle leaves it; the attic's way while it has work.
    struct Row {
        int door;
        bool closed, open, light, handle;
    };
    const Row rows[] = {{0, true, false, false, false},
                        {1, true, false, false, true},
                        {2, true, false, false, true},
                        {3, false, true, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.door);
        SetCellarDoor(row.door);
        attic.answer = row.door % 2 == 1;
        if (row.door == 3)
            SetDifficulty(3);
        Enter(kHouse);
        EXPECT_EQ(Visible("bottomhatch_close"), row.closed);
        EXPECT_EQ(Visible("bottomhatch_open"), row.open);
        EXPECT_EQ(Visible("hell_light"), row.light);
        EXPECT_EQ(Visible("handle"), row.handle);
        EXPECT_EQ(Visible("Target_Screen_18_h1"), attic.answer);
        EXPECT_EQ(Visible("Particle_Screen_18_h1"), attic.answer && row.door != 3);
    }
    // At difficulty 3 no sparkle shows.
    for (const char* sparkle : kSparkles)
        EXPECT_FALSE(Visible(sparkle)) << sparkle;
    // The open cellar door leads on to the cellar, as a way back.
    EXPECT_EQ(TargetKind(House(), "Target_Screen_19"), 5);
    LeaveBy("Target_Screen_19", kCellar);
    // The attic's way leads there.
    Enter(kHouse);
    LeaveBy("Target_Screen_18_h1", kAttic);
    Enter(kHouse);
    LeaveBy("Target_Back", kVillage);
}

TEST_F(HouseTest, CloseUpsTheSplinterAndTheLocksComeBackAfterARestart) {
    EnterPastTheStory({{"inventrory_fan", "Fan"},
                       {"inventrory_kindling", "Kindling"},
                       {"inventory_chair", "Chair"},
                       {"inventory_ovenfork", "Ovenfork"}});
    // Locks 1 and 2 open, lock 3 opened and shut again.
    Run({Press("Target_zoom_3"), Wait(800), Press("z3_Target_lock3"), Wait(800), Press("z3_Target_lock2"), Wait(800),
         Press("z3_Target_lock3"), Wait(800), Press("global_zoom_frame_close_button"), Wait(800)});
    ASSERT_TRUE(House().m_bLockOpened0 && House().m_bLockOpened1 && !House().m_bLockOpened2);

    // Saved while the kindling burns: one splinter after the load.
    Run({Press("ovenfork"), Wait(1600), Press("Target_zoom_1"), Wait(800), Press("Target_zoom_1"), Wait(800),
         Carry("inventrory_fan", "z1_Target_use_fan"), Wait(800), Carry("inventrory_kindling", "z1_Target_use_fan")});
    ASSERT_TRUE(Playing(kUseKindle));
    SaveAndRestart("Player", 7);
    ASSERT_EQ(game.State(), kHouse);
    EXPECT_TRUE(House().m_bZoom1);
    EXPECT_FALSE(House().FrameOf(0)->IsAnimating());
    game.AdvanceMs(1600);
    EXPECT_TRUE(House().m_bSplinterBurningTaken);
    EXPECT_EQ(CountOf("inventory_burning_kindling"), 1);

    // Finished, it stays finished: no second splinter.
    Run({Press("global_zoom_frame_close_button"), Wait(800), Carry("inventory_chair", "Target_use_chair_left"),
         Wait(800), Carry("inventory_ovenfork", "Target_zoom_2"), Wait(800), Press("Target_zoom_2"), Wait(800)});
    ASSERT_TRUE(House().m_bZoom2);
    SaveAndRestart("Player", 8);
    ASSERT_EQ(game.State(), kHouse);
    game.AdvanceMs(1600);
    EXPECT_FALSE(Playing(kUseKindle));
    EXPECT_EQ(CountOf("inventory_burning_kindling"), 1);
    // Close-up 2 is open again, without its frame's animation.
    EXPECT_TRUE(House().m_bZoom2);
    EXPECT_FALSE(House().m_bZoom1);
    EXPECT_TRUE(Visible("z2_background"));
    EXPECT_FALSE(Visible("z1_background"));
    // The locks that stand open show open; the one shut again shows shut.
    EXPECT_EQ(game.Property("z3_Target_lock1", "Rotate").substr(0, 2), "90");
    EXPECT_EQ(game.Property("z3_Target_lock2", "Rotate").substr(0, 2), "90");
    EXPECT_EQ(Float("z3_Target_lock3", "Rotate"), 0.0f);
    EXPECT_FALSE(Playing(kLock2Open));
    // The locks still answer after the load.
    Run({Press("global_zoom_frame_close_button"), Wait(800), Press("Target_zoom_3"), Wait(800),
         Press("z3_Target_lock1"), Wait(800), Press("z3_Target_lock2"), Wait(800), Press("z3_Target_lock3"),
         Wait(1600)});
    EXPECT_TRUE(House().m_bLockOpened0 && House().m_bLockOpened1 && House().m_bLockOpened2);
    EXPECT_EQ(TargetKind(House(), "z3_Target_tea"), 14);
}

// Without the first visit's story files the story ends at once: the panel, the task and
// the room's music are there, the old man sits.
TEST(HouseStory, WithoutItsFilesTheFirstVisitEndsWithThePanelShown) {
    GameDriver::Options options;
    options.player = "Player";
    options.missingFiles = {"screen/Trailer_18_1"};
    GameDriver game(options);
    game.EnterState(kHouse);
    game.AdvanceMs(1500);
    auto& house = dynamic_cast<TScreen_18&>(*game.App().GetScene(kHouse));
    EXPECT_EQ(house.m_iCurState, 1);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    EXPECT_TRUE(game.App().HasTask("task_loc_18_oldman_crystal"));
    EXPECT_EQ(Track(game.App().GetMusicPlayer()), 4);
    Zestra::ClearMissingData();
}

} // namespace screen_18_test
