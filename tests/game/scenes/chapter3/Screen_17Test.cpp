// The abandoned village played by presses with its items granted: the pliers, the boat
// hook, the well, the dog and the old man's door into his house, with what each place
// answers too early; games saved while the hammer strikes and while the old man opens,
// a saved catch count and two saved open close-ups held on load; the hint graph through
// the swamp and the house.
#include "game/gameplay/Scene.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter1/Screen_04.h"
#include "game/scenes/chapter3/Screen_17.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter3/Screen_17Paths.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace screen_17_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kSwamp = 12, kVillage = 40, kOldMansHouse = 41;
// The winch target does two jobs: it takes the handle first and turns the winch afterwards, so the
// same name is pressed for both.
const char* const kWinch = "z1_Target_use_ruchka_kolodets_30";
const char* const kWellBottom = "z1_Target_use_boat-hook";
const char* const kHammerPlace = "z2_Target_use_hammer";
// This target takes the nippers for the wire and later the crystal; what it answers depends on how
// far the door has come.
const char* const kOldMan = "z3_Target_oldman";
const char* const kBucketUp = "screen\\screen_17\\zoom_1\\z1_go_up.xml";
const char* const kShakeBucket = "screen\\screen_17\\zoom_1\\z1_click_kolodets.xml";
const char* const kHammerStrikes = "screen\\screen_17\\zoom_2\\z2_use_hammer.xml";
const char* const kOldManOpens = "screen\\screen_17\\zoom_3\\oldman_open.xml";
// Compared twice: after the first turn and after a press while the bucket rises, where the
// unchanged text shows that the press was ignored.
const char* const kStuckUp = "Stuck up. The bucket caught on roots. Could not get it out by force.";

// Gives the village tests typed access to the scene and a few readings of its records. Village()
// looks the scene up at each call, so checks after a reload reach the scene of that moment.
class VillageTest : public SceneFixture {
protected:
    VillageTest() : SceneFixture({"Player", 3, false, ""}) { SetDifficulty(1); }
    TScreen_17& Village() { return SceneOf<TScreen_17>(kVillage); }
    // The alpha of the widget's colour.
    unsigned Alpha(const std::string& widget) {
        // The colour is read as text; base 0 lets stoul accept both decimal and 0x notation. The
        // top byte is the alpha: 0xFF000000 >> 24 gives 255, 0x00FFFFFF gives 0.
        return unsigned(std::stoul(game.Property(widget, "Color"), nullptr, 0) >> 24);
    }
    // Counts the records instead of asking whether one exists, so an object added twice, once on
    // load and once at an animation's end, shows as 2.
    size_t Pickables(const std::string& widget) {
        const auto& all = Village().pickableObjects;
        return size_t(std::count_if(all.begin(), all.end(), [&](const TPickableObject& p) { return p.widgetName == widget; }));
    }
    size_t Targets(const std::string& widget) {
        const auto& all = Village().targetObjects;
        return size_t(std::count_if(all.begin(), all.end(), [&](const TTargetObject& t) { return t.widgetName == widget; }));
    }
};

// Plays the whole village in one game, stopping inside the paths to try things too early. Those
// extra presses and carries must leave the scene as it was, because the rest of the path goes on
// from there.
TEST_F(VillageTest, ThePliersTheBoatHookTheWellTheDogAndTheDoorLeadIntoTheOldMansHouse) {
    Enter(kVillage, {{"inventory_hammer", "Hammer"}, {"inventrory_crystal_shard_cnt1", "Crystal Shard"}});
    for (const char* loop : {"screen\\screen_17\\loop_after_start.xml", "screen\\screen_17\\zoom_2\\z2_loop_after_start.xml",
                             "screen\\screen_17\\zoom_3\\z3_loop_after_start.xml"})
        EXPECT_TRUE(Playing(loop)) << loop;
    // Kind -1 is what these checks expect of a target out of play. The way to the house already
    // has its kind, 9, but stays unseen until the old man opens.
    EXPECT_EQ(TargetKind(Village(), "Target_zoom_3"), -1) << "the dog is in the way";
    EXPECT_EQ(TargetKind(Village(), "Target_Screen_18"), 9);
    EXPECT_FALSE(Visible("Target_Screen_18"));
    EXPECT_TRUE(Visible("Particle_pliers"));
    game.Click("dog_idle");
    EXPECT_EQ(Message(), "Ouch! What a big fangs. I'd better stay away... but maybe I could frighten it with a loud "
                         "noise?");
    EXPECT_TRUE(Playing("screen\\screen_17\\dog_rrr.xml"));

    Run(VillagePliersPath());
    EXPECT_TRUE(Village().m_bPliersTaken);
    EXPECT_TRUE(Carries("inventory_pliers"));

    // Close-up 2: the boat hook.
    const std::vector<DriverStep> pole = VillageBoatHookPath();
    size_t next = 0;
    // Runs from step next through the first step of that name and leaves next behind it. Here
    // steps 0 and 1 run, the press and its wait, and next becomes 2; the name "wait 1500 ms" can
    // therefore be used again for later waits.
    RunThrough(pole, next, "wait 1500 ms");
    ASSERT_TRUE(Village().m_bZoom2);
    // Hammering with neither nail nor hook.
    Run({Carry("inventory_hammer", kHammerPlace), Wait(1500)});
    EXPECT_EQ(Message(), "Nail is missing...");
    // A refused item is not used up: after the wait the hammer is back among the carried things
    // and the hand is empty, so the path can carry it again later.
    EXPECT_TRUE(Carries("inventory_hammer"));
    EXPECT_EQ(Held(), "");
    RunThrough(pole, next, "carry inventory_pliers to z2_Target_use_rusty_nippers");
    EXPECT_TRUE(Village().m_bNippersUsed);
    EXPECT_FALSE(Carries("inventory_pliers"));
    EXPECT_EQ(TargetKind(Village(), "z2_nail0"), 14);
    EXPECT_EQ(TargetKind(Village(), "z2_hook"), 14);
    RunThrough(pole, next, "wait 1500 ms");
    // The nail before the hook: it flies back.
    Run({Press("z2_nail0"), Press(kHammerPlace)});
    // The message is read at once, the hand only after the wait, since the nail needs time to fly
    // back.
    EXPECT_EQ(Message(), "Hook is missing...");
    Run({Wait(1500)});
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(Village().m_bNailSet);
    // The hook: the one in the hand shows, the one lying there not.
    RunThrough(pole, next, "press z2_hook");
    EXPECT_EQ(Held(), "z2_hook2");
    // The hand changes with the press itself; the colours are read a frame later, once the scene
    // has been updated.
    game.RunFrames(1);
    EXPECT_EQ(Alpha("z2_hook"), 0u);
    EXPECT_EQ(Alpha("z2_hook2"), 255u);
    RunThrough(pole, next, "press z2_Target_use_hook");
    EXPECT_TRUE(Village().m_bHookSet);
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(TargetKind(Village(), "z2_hook"), -1);
    EXPECT_TRUE(Playing("screen\\screen_17\\zoom_2\\z2_use_hook.xml"));
    RunThrough(pole, next, "press z2_nail0");
    EXPECT_EQ(Held(), "z2_nail0");
    // The nail is set but not let go: the cursor flies it home after its three updates.
    RunThrough(pole, next, "press z2_Target_use_hammer");
    // The flag turns at the press while the nail is still in the hand, so the flag and the hand
    // are checked apart.
    EXPECT_TRUE(Village().m_bNailSet);
    EXPECT_TRUE(Playing("screen\\screen_17\\zoom_2\\z2_use_nail.xml"));
    EXPECT_EQ(Held(), "z2_nail0");
    game.RunFrames(1);
    EXPECT_EQ(Held(), "z2_nail0");
    RunThrough(pole, next, "wait 1500 ms");
    EXPECT_EQ(Held(), "");
    // Once home the nail is transparent, yet its target keeps kind 14: here being unseen does not
    // mean being out of play.
    EXPECT_EQ(Alpha("z2_nail0"), 0u);
    EXPECT_EQ(TargetKind(Village(), "z2_nail0"), 14);
    RunThrough(pole, next, "carry inventory_hammer to z2_Target_use_hammer");
    EXPECT_TRUE(Village().m_bHammerUsed);
    EXPECT_FALSE(Carries("inventory_hammer"));
    EXPECT_FALSE(Visible("z2_boat-hook")) << "it comes at the last blow";
    RunThrough(pole, next, "wait 1500 ms");
    EXPECT_TRUE(Visible("z2_boat-hook"));
    // Plays what is left of the list. The carry of the hammer is step 10 and its wait step 11, so
    // next is 12 and two steps remain: taking the boat hook and the wait in which the close-up
    // closes.
    Run({pole.begin() + long(next), pole.end()});
    EXPECT_TRUE(Carries("inventory_boat-hook"));
    EXPECT_FALSE(Village().m_bZoom2);
    EXPECT_EQ(TargetKind(Village(), "Target_zoom_2"), -1);
    for (const char* gone : {"Target_zoom_2", "boat-palk", "boat-hook", "boat-hook_hook", "Particle_zoom_2"})
        EXPECT_FALSE(Visible(gone)) << gone;

    // Close-up 1: the well.
    const std::vector<DriverStep> well = VillageWellPath();
    // The index belongs to one list and must start again with each new one: the 12 left from the
    // boat hook's path would lie past the end of the well's 11 steps.
    next = 0;
    RunThrough(well, next, "wait 1500 ms");
    EXPECT_TRUE(Visible("z1_ruchka_kolodets_lezhit"));
    // Direct clicks do not move next, so the early answers can be tried between two steps of the
    // path.
    game.Click(kWinch);
    EXPECT_EQ(Message(), "Someone broke out a winch handle from here.");
    game.Click(kWellBottom);
    EXPECT_EQ(Message(), "There is something on the bottom of the well. Could not lift it up withoat a winch handle.");
    // The boat hook before the bucket is up does nothing and stays carried.
    Run({Carry("inventory_boat-hook", kWellBottom), Wait(1500)});
    EXPECT_FALSE(Village().m_bBoatHookUsed);
    EXPECT_TRUE(Carries("inventory_boat-hook"));
    EXPECT_EQ(Held(), "");
    RunThrough(well, next, "press z1_ruchka_kolodets_lezhit");
    EXPECT_EQ(Held(), "z1_ruchka_kolodets_lezhit");
    RunThrough(well, next, "press z1_Target_use_ruchka_kolodets_30");
    EXPECT_TRUE(Village().m_bRuchkaUsed);
    EXPECT_EQ(Held(), "");
    // The target stays in play after taking the handle because the next press on it turns the
    // winch. It goes to -1 only when the boat hook has been used.
    EXPECT_EQ(TargetKind(Village(), kWinch), 14);
    EXPECT_FALSE(Visible("z1_ruchka_kolodets_lezhit"));
    EXPECT_TRUE(Visible("crane_handle"));
    RunThrough(well, next, "wait 1500 ms");
    // The first turn raises the bucket; a turn while it rises does nothing; later ones shake it.
    RunThrough(well, next, "press z1_Target_use_ruchka_kolodets_30");
    // The flag is set when the bucket starts to rise, not when it arrives; the playing animation
    // is what tells the two apart.
    EXPECT_TRUE(Village().m_bWellGoUpPlayed);
    EXPECT_EQ(Message(), kStuckUp);
    EXPECT_TRUE(Playing(kBucketUp));
    game.Click(kWinch);
    EXPECT_EQ(Message(), kStuckUp);
    EXPECT_FALSE(Playing(kShakeBucket));
    RunThrough(well, next, "wait 1500 ms");
    // The wait before this click matters: with the bucket at rest the same press now gets the
    // second message and shakes it.
    game.Click(kWinch);
    const char* const further =
        "Could not get a bucket up any further, maybe I could grapple a horn by something long with a hook.";
    EXPECT_EQ(Message(), further);
    EXPECT_TRUE(Playing(kShakeBucket));
    RunThrough(well, next, "carry inventory_boat-hook to z1_Target_use_boat-hook");
    EXPECT_TRUE(Village().m_bBoatHookUsed);
    EXPECT_FALSE(Carries("inventory_boat-hook"));
    // The winch and the bottom both leave play at the carry itself, before the wait, while the
    // horn already shows in the close-up and in the village behind it.
    EXPECT_EQ(TargetKind(Village(), kWinch), -1);
    EXPECT_EQ(TargetKind(Village(), kWellBottom), -1);
    EXPECT_TRUE(Visible("z1_horn"));
    EXPECT_TRUE(Visible("horn"));
    Run({well.begin() + long(next), well.end()});
    EXPECT_TRUE(Carries("inventory_horn"));
    EXPECT_FALSE(Village().m_bZoom1);
    EXPECT_EQ(TargetKind(Village(), "Target_zoom_1"), -1);
    EXPECT_FALSE(Visible("horn"));

    // The dog runs from the horn.
    Run(VillageDogPath());
    EXPECT_TRUE(Village().m_bHornUsed);
    EXPECT_FALSE(Carries("inventory_horn"));
    // The horn changes both targets together: the dog's goes to -1 and the door's close-up, -1
    // until now, gets kind 13.
    EXPECT_EQ(TargetKind(Village(), "Target_zoom_3"), 13);
    EXPECT_EQ(TargetKind(Village(), "dog_idle"), -1);

    // Close-up 3: the door.
    const std::vector<DriverStep> door = VillageDoorPath("inventrory_crystal_shard_cnt1");
    next = 0;
    RunThrough(door, next, "wait 1500 ms");
    ASSERT_TRUE(Village().m_bZoom3);
    game.Click("z3_door_closed");
    EXPECT_EQ(Message(), "Mr... mr... mr... Who is there?... Go away!");
    EXPECT_TRUE(Playing("screen\\screen_17\\zoom_3\\knok-knok.xml"));
    game.Click(kOldMan);
    EXPECT_EQ(Message(), "I think somebody is there. I have to find a way to cut the wire and open the catch to ask "
                         "for help...");
    // A crystal before the wire is cut does nothing.
    Run({Carry("inventrory_crystal_shard_cnt1", kOldMan), Wait(1500)});
    EXPECT_FALSE(Village().m_bCrystalShardUsed);
    // The target is still in play after the refused crystal, which the path needs for the nippers
    // and then for the crystal again.
    EXPECT_EQ(TargetKind(Village(), kOldMan), 1);
    // Each pass runs one press and its wait, so the count can be read after every click. With next
    // at 2 before the loop, the passes leave it at 4, 6, 8 and 10. Only the fourth click takes the
    // catch out of play and shows the pliers.
    for (int click = 1; click <= 4; ++click) {
        SCOPED_TRACE(click);
        RunThrough(door, next, "wait 600 ms");
        EXPECT_EQ(Village().m_iClickOnDoor, click);
        EXPECT_EQ(TargetKind(Village(), "z3_Target_click"), click < 4 ? 14 : -1);
        EXPECT_EQ(Visible("z3_cutting_pliers"), click == 4);
    }
    // The widget and the item have different names: pressing z3_cutting_pliers gives
    // inventory_rusty_nippers.
    RunThrough(door, next, "press z3_cutting_pliers");
    EXPECT_TRUE(Carries("inventory_rusty_nippers"));
    EXPECT_TRUE(Village().m_bCuttingPliersTaken);
    RunThrough(door, next, "carry inventory_rusty_nippers to z3_Target_oldman");
    EXPECT_TRUE(Village().m_bRustyNippersUsed);
    EXPECT_FALSE(Carries("inventory_rusty_nippers"));
    EXPECT_EQ(TargetKind(Village(), "z3_door_closed"), -1);
    RunThrough(door, next, "wait 1500 ms");
    // The same click as before the wire was cut, now with another answer: the old man's target
    // speaks for the present stage of the door.
    game.Click(kOldMan);
    EXPECT_EQ(Message(), "I only want to show you a redruby crystal I've found nearby and ask a couple of questions. "
                         "Where I've put a crystal shard?");
    EXPECT_TRUE(Playing("screen\\screen_17\\zoom_3\\oldman_goaway.xml"));
    RunThrough(door, next, "carry inventrory_crystal_shard_cnt1 to z3_Target_oldman");
    EXPECT_TRUE(Village().m_bCrystalShardUsed);
    EXPECT_EQ(Message(), "A crystal?! Sh-sh-sh... I won't tell, no-no-no...");
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(TargetKind(Village(), kOldMan), -1);
    EXPECT_FALSE(Village().m_bScr18Opened) << "the door opens at the animation's end";
    RunThrough(door, next, "wait 1500 ms");
    EXPECT_TRUE(Village().m_bScr18Opened);
    // Two ways lead to the house from here on: the one inside the close-up, of kind 6, and the one
    // in the village, which was hidden until now. The close-up's own entrance disappears.
    EXPECT_EQ(TargetKind(Village(), "z3_Target_Screen_18"), 6);
    EXPECT_TRUE(Visible("z3_Target_Screen_18"));
    EXPECT_TRUE(Visible("Target_Screen_18"));
    EXPECT_FALSE(Visible("Target_zoom_3"));
    // Unlike the pliers, the hammer, the boat hook, the horn and the nippers, the crystal is shown
    // and kept. It must still be there in the house as well, which the last check covers.
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt1"));
    Run({door.begin() + long(next), door.end()});
    EXPECT_EQ(game.State(), kOldMansHouse);
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt1"));
}

// Saves inside animations whose end brings something, the boat hook or the way into the house.
// After the load it must come exactly once, neither lost nor doubled. Saved values that play
// cannot produce are loaded too.
TEST_F(VillageTest, GamesSavedMidwayComeBackWithTheirPromisesKeptOnce) {
    // The horn is granted, so the well can be left out, and a fake crystal stands in for the shard
    // to show that the old man accepts it as well.
    Enter(kVillage,
          {{"inventory_hammer", "Hammer"}, {"inventory_horn", "Horn"}, {"inventrory_fake_crystal", "Fake Crystal"}});
    Run(VillagePliersPath());
    // Saved while the hammer strikes: the boat hook comes once after the load.
    const std::vector<DriverStep> pole = VillageBoatHookPath();
    size_t next = 0;
    // Stops right after the carry, before its wait, so that the hammer is still striking when the
    // game is saved.
    RunThrough(pole, next, "carry inventory_hammer to z2_Target_use_hammer");
    ASSERT_TRUE(Playing(kHammerStrikes));
    SaveAndRestart("Player", 4);
    ASSERT_EQ(game.State(), kVillage);
    EXPECT_TRUE(Village().m_bZoom2);
    EXPECT_TRUE(Village().m_bHammerUsed);
    EXPECT_FALSE(Carries("inventory_hammer"));
    // Lets the restored animation run out, then two more frames for what follows its end, before
    // the records are counted.
    RunWhile([&] { return Playing(kHammerStrikes); });
    game.RunFrames(2);
    // One record is the whole point: 0 would mean that the load lost the boat hook, 2 that both
    // the load and the animation's end added it.
    EXPECT_EQ(Pickables("z2_boat-hook"), 1u);
    EXPECT_TRUE(Visible("z2_boat-hook"));
    // The index outlives the restart because it only points into the list. It stands at 11, so the
    // wait, the press on the boat hook and the last wait remain.
    Run({pole.begin() + long(next), pole.end()});
    EXPECT_TRUE(Carries("inventory_boat-hook"));
    EXPECT_FALSE(Village().m_bZoom2);

    // A saved catch count past the last click loads as 4; the catch still gives the nippers.
    Run(VillageDogPath());
    const std::vector<DriverStep> door = VillageDoorPath("inventrory_fake_crystal");
    next = 0;
    // Two calls with the same name make two clicks: the first stops at step 2, the second passes
    // the wait and stops at step 4. The wait after them is step 5, so the edit below replaces a
    // count from the middle of the catch.
    RunThrough(door, next, "press z3_Target_click");
    RunThrough(door, next, "press z3_Target_click");
    RunThrough(door, next, "wait 600 ms");
    ReloadEdited("Screen_17", {{"m_iClickOnDoor", "9"}});
    ASSERT_EQ(game.State(), kVillage);
    EXPECT_EQ(Village().m_iClickOnDoor, 4);
    ASSERT_TRUE(Village().m_bZoom3);
    // One press is enough from the limited count: it plays the fourth click, leaves the count at 4
    // instead of going to 5, and ends the catch as a normal fourth click does.
    game.Click("z3_Target_click");
    EXPECT_TRUE(Playing("screen\\screen_17\\zoom_3\\click4.xml"));
    EXPECT_EQ(Village().m_iClickOnDoor, 4);
    EXPECT_EQ(TargetKind(Village(), "z3_Target_click"), -1);
    EXPECT_TRUE(Visible("z3_cutting_pliers"));

    // Saved while the old man opens for the fake crystal: the way opens once after the load.
    next = StepIndex(door, "press z3_cutting_pliers");
    // next was moved to step 10 first, because the catch is already open; from its old place, 6,
    // the run would press the catch twice more. The run again stops before the wait, with the
    // animation still going.
    RunThrough(door, next, "carry inventrory_fake_crystal to z3_Target_oldman");
    ASSERT_TRUE(Playing(kOldManOpens));
    EXPECT_TRUE(Village().m_bCrystalShardUsed);
    SaveAndRestart("Player", 5);
    ASSERT_EQ(game.State(), kVillage);
    EXPECT_TRUE(Village().m_bZoom3);
    RunWhile([&] { return Playing(kOldManOpens); });
    game.RunFrames(2);
    EXPECT_TRUE(Village().m_bScr18Opened);
    // Counted for the same reason as the boat hook: the load and the animation's end must not both
    // add the way.
    EXPECT_EQ(Targets("z3_Target_Screen_18"), 1u);
    EXPECT_TRUE(Visible("z3_Target_Screen_18"));
    EXPECT_TRUE(Carries("inventrory_fake_crystal"));

    // Close-ups 1 and 3 both saved open: only close-up 1 comes back, and its close button
    // closes it.
    ReloadEdited("Screen_17", {{"m_bZoom1", "1"}, {"m_bZoom3", "1"}});
    ASSERT_EQ(game.State(), kVillage);
    EXPECT_TRUE(Visible("z1_background"));
    EXPECT_FALSE(Visible("z3_background"));
    game.Click("global_zoom_frame_close_button");
    // The close-up takes time to close, so its flag and its background are read after the wait.
    game.AdvanceMs(1500);
    EXPECT_FALSE(Village().m_bZoom1);
    EXPECT_FALSE(Visible("z1_background"));
    // Leaves by the village's own way, which proves that it works after the load with no close-up
    // open.
    LeaveBy("Target_Screen_18", kOldMansHouse);
}

// The house's answer, given by the case.
class HouseStub : public TSceneStub {
public:
    HouseStub() : TSceneStub(StoryScene(kOldMansHouse)) {}
    // Says yes only on the first visit of a search and only if the case opened the house. The
    // visited list is checked before the base call, which gets the same list and may add this
    // scene to it; the base's own answer is dropped. With open set, an empty list gives true, a
    // list already holding this scene's id gives false.
    bool HasOpenTask(std::vector<int>& visited) override {
        const bool first = std::find(visited.begin(), visited.end(), SceneId()) == visited.end();
        TSceneStub::HasOpenTask(visited);
        return first && open;
    }
    bool open = false;
};

// Sets the finished state directly, without playing it. Cases start from here and take back single
// flags, so each differs from "done" in just what it names.
void VillageDone(TScreen_17& v) {
    v.m_bPliersTaken = v.m_bRuchkaUsed = v.m_bWellGoUpPlayed = v.m_bBoatHookUsed = v.m_bHornTaken = true;
    v.m_bNippersUsed = v.m_bHookSet = v.m_bNailSet = v.m_bHammerUsed = v.m_bBoatHookTaken = true;
    v.m_bHornUsed = v.m_bCuttingPliersTaken = v.m_bRustyNippersUsed = v.m_bCrystalShardUsed = true;
    v.m_bScr18Opened = true;
    v.m_iClickOnDoor = 4;
}

// The swamp's progress is flags but for the saw, which is a count and stands at 2 when done.
void SwampDone(TScreen_04& s) {
    s.m_bStaleBreadUsed = s.m_bLighterTaken = s.m_bRustySaberUsed = s.m_bSturdyMusketTaken = true;
    s.m_bWireCutterTaken = s.m_bEmptyTeapotUsed = s.m_bGasTeapotTaken = true;
    s.m_iSawUsed = 2;
}

// Asks the village whether work is left, with its neighbours under control: the swamp is the real
// scene set by flags, the house a stub. Then the swamp's hint button is pressed to see the same
// answer in play.
TEST_F(VillageTest, TheHintGraphRunsThroughTheSwampAndTheHouse) {
    game.EnterState(kSwamp);
    game.AdvanceMs(700);
    // The swamp's other neighbours have nothing to do; the house answers as the case says.
    for (int state : {11, 13}) {
        auto stub = std::make_unique<TSceneStub>("stub" + std::to_string(state));
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards and
        // InstallScene needs both.
        TSceneStub* screen = stub.get();
        game.App().InstallScene(state, std::move(stub), screen);
    }
    auto made = std::make_unique<HouseStub>();
    // Kept to switch the stub's answer for each case after the unique_ptr has been handed over.
    HouseStub* house = made.get();
    game.App().InstallScene(kOldMansHouse, std::move(made), house);
    TScreen_17& village = Village();
    TScreen_04& swamp = SceneOf<TScreen_04>(kSwamp);

    struct Case {
        const char* what;
        // Applied right after reset, so it starts from an untouched village and a finished swamp.
        std::function<void(TScreen_17&, TScreen_04&)> progress;
        const char* carried; // null: nothing
        bool houseOpen;
        int asking; // the asking scene's id: the swamp 104, the house 118
        bool expected;
    };
    // The rows work in pairs. Work in the house counts once the way is open, but not while the
    // crystal is still to be shown. A carried shard or horn turns the step it serves into work.
    // The same unfinished swamp gives true when the house asks and false when the swamp itself
    // asks.
    const Case cases[] = {
        {"new game", [](TScreen_17&, TScreen_04&) {}, nullptr, false, 104, true},
        {"all done", [](TScreen_17& v, TScreen_04&) { VillageDone(v); }, nullptr, false, 104, false},
        {"all done, the house has work", [](TScreen_17& v, TScreen_04&) { VillageDone(v); }, nullptr, true, 104, true},
        {"wire cut, no crystal, the house has work",
         [](TScreen_17& v, TScreen_04&) { VillageDone(v), v.m_bCrystalShardUsed = v.m_bScr18Opened = false; }, nullptr,
         true, 104, false},
        {"wire cut, a shard carried",
         [](TScreen_17& v, TScreen_04&) { VillageDone(v), v.m_bCrystalShardUsed = v.m_bScr18Opened = false; },
         "inventrory_crystal_shard_cnt2", false, 104, true},
        {"horn carried, the dog still there", [](TScreen_17& v, TScreen_04&) { VillageDone(v), v.m_bHornUsed = false; },
         "inventory_horn", false, 104, true},
        {"the swamp has work, asked from the house",
         [](TScreen_17& v, TScreen_04& s) { VillageDone(v), s.m_bLighterTaken = false; }, nullptr, false, 118, true},
        {"the swamp has work, asked from the swamp",
         [](TScreen_17& v, TScreen_04& s) { VillageDone(v), s.m_bLighterTaken = false; }, nullptr, false, 104, false},
        {"both done, asked from the house", [](TScreen_17& v, TScreen_04&) { VillageDone(v); }, nullptr, false, 118,
         false},
    };
    // Every flag that VillageDone sets is taken back here, so the village ends as new, with the
    // catch at 0, while the swamp ends as done. The inventory is emptied so that one case's item
    // cannot help the next.
    auto reset = [&] {
        VillageDone(village);
        village.m_bPliersTaken = village.m_bRuchkaUsed = village.m_bWellGoUpPlayed = village.m_bBoatHookUsed = false;
        village.m_bHornTaken = village.m_bNippersUsed = village.m_bHookSet = village.m_bNailSet = false;
        village.m_bHammerUsed = village.m_bBoatHookTaken = village.m_bHornUsed = village.m_bCuttingPliersTaken = false;
        village.m_bRustyNippersUsed = village.m_bCrystalShardUsed = village.m_bScr18Opened = false;
        village.m_iClickOnDoor = 0;
        SwampDone(swamp);
        game.App().mInventory.ClearItems();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: reset empties the inventory, so the item is given after it, and
        // progress must come after it too or its flags would be overwritten.
        reset();
        c.progress(village, swamp);
        if (c.carried)
            Give(c.carried);
        // Set for every case because reset leaves the stub alone. The last row leaves it closed,
        // which the hint checks after the loop rely on.
        house->open = c.houseOpen;
        EXPECT_EQ(village.HasOpenTaskFrom(c.asking), c.expected);
    }

    // The swamp's hint shows the way to the village while the village has work.
    reset();
    EXPECT_TRUE(PressHintButton(game).At(game, "Target_Screen_17"));
    VillageDone(village);
    // With the village done, the house closed and the swamp finished, the hint finds no place to
    // show and does not count as used.
    const HintSeen done = PressHintButton(game);
    EXPECT_TRUE(done.Nowhere());
    EXPECT_FALSE(done.used);
}

// The hook and the nail set and the bucket up, the hammer still to be found elsewhere: the
// door behind the dog is no work yet, so the swamp looks elsewhere and the village's hint
// rings the dog, not the door's close-up, which cannot be pressed while the dog is there.
TEST_F(VillageTest, WithTheHammerElsewhereTheHintRingsTheDogThatGuardsTheDoor) {
    // Nothing is granted, so the boat hook can be brought as far as the set nail and no further.
    Enter(kVillage);
    const char* const kClose = "global_zoom_frame_close_button";
    Run(VillagePliersPath());
    // Written out instead of using VillageBoatHookPath, which would go on to carry the hammer. The
    // press on the hammer's place sets the held nail.
    Run({Press("Target_zoom_2"), Wait(1500), Carry("inventory_pliers", "z2_Target_use_rusty_nippers"), Wait(1500),
         Press("z2_hook"), Press("z2_Target_use_hook"), Wait(1500), Press("z2_nail0"), Press(kHammerPlace),
         Wait(1500), Press(kClose), Wait(1500)});
    // The first press on the winch puts the handle on, the second raises the bucket; the wait
    // between them lets the first finish. Without the boat hook the well stops here.
    Run({Press("Target_zoom_1"), Wait(1500), Press("z1_ruchka_kolodets_lezhit"), Press(kWinch), Wait(1500),
         Press(kWinch), Wait(1500), Press(kClose), Wait(1500)});
    ASSERT_TRUE(Village().m_bNailSet);
    ASSERT_TRUE(Village().m_bWellGoUpPlayed);
    // Both close-ups must be closed again, so that the hint is asked for in the village itself.
    ASSERT_FALSE(Village().m_bZoom1 || Village().m_bZoom2);
    EXPECT_FALSE(Village().HasOpenTaskFrom(104)) << "asked from the swamp";
    const HintSeen seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "dog_idle"));
    EXPECT_EQ(seen.reached[0], "dog_idle");
}

} // namespace screen_17_test
