/*
 * Drives a long stretch of the game as a chain of legs, from a new game through the tent, the
 * river and the caves to the ending. Paths shared with other tests are cut up and joined again
 * here, so that a leg can stop halfway through a puzzle or an animation. Each leg starts in the
 * state where the one before it ended and counts on the items gathered so far, which makes the
 * order of the list binding. The lists are built once, on first use, and handed out by reference;
 * the second tester's list is copied out of the ordinary run's.
 */
#include "tests/game/scenes/chapter2/Chapter2Run.h"

#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter2/Screen_14.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/ChapterRun.h"
#include "tests/game/scenes/chapter2/Screen_08P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_08Paths.h"
#include "tests/game/scenes/chapter2/Screen_09Paths.h"
#include "tests/game/scenes/chapter2/Screen_10H1Paths.h"
#include "tests/game/scenes/chapter2/Screen_10P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_10Paths.h"
#include "tests/game/scenes/chapter2/Screen_11Paths.h"
#include "tests/game/scenes/chapter2/Screen_12H1Paths.h"
#include "tests/game/scenes/chapter2/Screen_12P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_12Paths.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"
#include "tests/game/scenes/chapter2/Screen_14Paths.h"
#include "tests/game/scenes/chapter2/Screen_15P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_15Paths.h"
#include "tests/game/scenes/chapter2/Screen_16Paths.h"
#include "tests/game/scenes/chapter3/Screen_16H1Paths.h"
#include "tests/game/scenes/chapter3/Screen_16P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"
#include "tests/game/scenes/chapter3/Screen_21Paths.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace steps;

namespace chapter2_run {

// The game's own state numbers, which the steps and the ends of the legs compare with, so a value
// must change together with the game's. Those from 23 to 37 are also the first column of
// Chapter2Scenes, which writes them as plain numbers: kIsland is its row 26.
const int kForest = 14, kCelticCross = 15, kTent = 20, kRiver = 23, kLock = 24, kBridge = 25, kIsland = 26,
          kVines = 27, kChest = 28, kRoad = 29, kYard = 30, kUnderTrain = 31, kControls = 32, kMummyCave = 33,
          kDynamiteCave = 34, kCrystalCave = 35, kStoneLock = 36, kClearing = 37, kAltar = 38, kRitual = 39,
          kHill = 45, kTree = 47, kHall = 48, kClock = 49, kGameEnd = 51;
// A scene's first look once its fade-in is over; a close-up's frame opening or closing.
const int64_t kBeat = 1000;
// A taken item's flight into the inventory.
const int64_t kFlight = 1500;

// Waits for the new state after the press, so that whatever is joined behind it starts in the
// scene entered and not in the one being left.
std::vector<DriverStep> LeaveBy(const char* target, int state) { return {Press(target), UntilState(state)}; }

// The path after its first step so described.
std::vector<DriverStep> After(const std::vector<DriverStep>& path, const std::string& described) {
    // The step found is itself left out: if it has index 2 in a path of five, steps 3 and 4
    // remain, and if it is the last, the result is empty. PathThrough with the same description
    // gives the other half, so the two together play each step once.
    return {path.begin() + long(StepIndex(path, described)) + 1, path.end()};
}

// Where the clock's path is cut for the last time: one leg stops before this step, and a much
// later one starts with it. Like the two below, the text has to match the step's description
// letter for letter, because a path is searched by it; renaming a widget in the path means
// changing it here too.
const char* const kMetalPieceBack = "carry inventory_metal_puzzle to Target_use_metal_puzzle";
// The last step of one leg; the next one goes on behind it, with the game restarted in between
// while the web burns.
const char* const kWebAlight = "carry inventory_flint_and_steel to z1_web1";
// The last step taken from the path before the restart that falls between the detonation and its
// blast. The leg behind it picks the path up after this press, so the detonator is pressed only
// once.
const char* const kDetonation = "press z3_Target_detonator";

// Looks the scene up anew at each call, so no step holds on to a scene across the restart at a
// leg's end. The cast is dereferenced at once: the state must hold a TScreen_14.
TScreen_14& Dynamite(GameApp& app) { return *dynamic_cast<TScreen_14*>(app.GetScene(kDynamiteCave)); }

// A check of the game's state as a step.
DriverStep Expect(const std::string& what, std::function<bool(GameApp&)> holds) {
    // The condition is evaluated when the run reaches the step, not when the path is built, hence
    // both captures are by value: the arguments are long gone by then. The text names the step and
    // is also the message on failure. A failed check is recorded and the run goes on.
    return Call(what, [what, holds](GameDriver& game) { EXPECT_TRUE(holds(game.App())) << what; });
}

// A walk through scenes of the first chapter the run does not play: the state changed
// straight away (the leg's end saves, restarts and loads).
DriverStep Walk(int state) {
    // Needs no target on the screen, so it works between scenes that have no door to each other,
    // as from the river to the hill. The change is made inside the step, with one frame run after
    // it, where LeaveBy presses and then waits. The state is captured by value because the step
    // outlives this call.
    return Call("walk to state " + std::to_string(state), [state](GameDriver& game) {
        game.App().SetState(state);
        game.RunFrames(1);
    });
}

// A player without a saved game: Play, difficulty 3 chosen, the intro skipped; the items
// of the first chapter a player brings to the tent given once, and on to the tent.
std::vector<DriverStep> NewGameToTheTent() {
    // The order matters: the difficulty is ticked before its button is pressed, and the intro is
    // given a second before it is skipped. The items are granted once state 7 is reached, when the
    // new game is under way, and before the leg's end saves them. Later legs rely on them: the
    // bucket with sand, for one, is carried to the sieve at the river.
    return {
        Call("open the main menu", [](GameDriver& game) { game.OpenMainMenu(); }),
        Press("MAINMENU_play"),
        Press("difficulty_checkbox_3"),
        Press("difficulty_button"),
        UntilState(STATE_INTRO),
        Wait(1000),
        Press("INTRO_skip"),
        UntilState(7),
        Grant("inventory_fish-hook", "Fish Hook"),
        Grant("inventory_bucket_with_sand", "Bucket with Sand"),
        Grant("inventory_trowel", "Trowel"),
        Grant("inventory_torn_toy_bunny", "Torn Toy Bunny"),
        Walk(kTent),
    };
}

// A leg gives its title, its steps and the state it must end in, then, where needed, a point by
// which other code can find it and the values expected to differ after the load. Since every leg's
// end saves, restarts and loads, moving a boundary changes what the load is tested on. A new leg
// has to start in the state its predecessor ends in, and leave behind the items that later legs
// carry.
const std::vector<Chapter2Leg>& Legs() {
    using P = Chapter2Point;
    // Only the part before the first close-up is taken from here; the river leg spells out the
    // steps at the sieve itself, and the saber waits for the long stick from the lock.
    const std::vector<DriverStep> river = RiverPath();
    // Cut in three: up to the web set alight, from there up to the detonation, and the rest. The
    // cuts meet exactly, so no step is lost or played twice over the two restarts.
    const std::vector<DriverStep> dynamite = DynamiteCavePath();
    // Cut before the coal is used, as the coal is only fetched on the road. The first part
    // therefore closes the close-up before leaving, and the second opens Target_zoom_3 again
    // before it goes on.
    const std::vector<DriverStep> yardFire = YardFirePath();
    // Half of this is where level 2 is broken off and where it is resumed. Both legs use the same
    // whole-number division, so an odd count fits too: of 7 moves, 3 would be made before the
    // restart and 4 after it.
    const size_t level2 = VinesSolvingMoves(2).size();
    // Played over three visits: up to the penknife, then from the locker key up to the metal
    // piece, then from the metal piece on. The key comes from the hall's frog, which needs the
    // butterflies, and those are caught on the road with the penknife's help.
    const std::vector<DriverStep> clockLocker = ClockLockerPath();
    // Built on the first call only, so references to it stay valid for the rest of the program.
    // The point may be left out; kNone is written out just where the list of changed values has to
    // follow it.
    static const std::vector<Chapter2Leg> legs = {
        {"a new game, on to the tent", NewGameToTheTent(), kTent},
        {"the tent to the river", JoinPaths({{Wait(kBeat + 600)}, LeaveBy("Target_Screen_08", kRiver)}), kRiver,
         P::kRiverEntered},
        {"the river: the story, the rod, the sieve",
         JoinPaths({PathBefore(river, "press Target_zoom_1"),
               {Press("Target_zoom_2"), Wait(kBeat), Carry("inventory_bucket_with_sand", "z2_sito"), Wait(2200),
                Press("z2_seal_ring"), Wait(kFlight), Press("z2_bucket"), Wait(kFlight),
                Press("global_zoom_frame_close_button"), Wait(kBeat)},
               LeaveBy("Target_Screen_08_p1", kLock)}),
         kLock},
        {"the lock: the long stick", JoinPaths({{Press("long_stick"), Wait(kFlight)}, LeaveBy("Target_Back", kRiver)}),
         kRiver},
        {"the river: the saber",
         {Press("Target_zoom_1"), Wait(kBeat), Carry("inventory_long_stick", "sand"), Wait(kBeat), Press("s1"),
          Wait(kBeat + kFlight), Walk(kHill)},
         kHill},
        {"the hill: the tin opener", JoinPaths({HillTinOpenerPath(), {Walk(kMummyCave)}}), kMummyCave},
        {"the flooded cave: the spring, the snowflake, the cross",
         JoinPaths({PathBefore(MummyFloodedPath(), "press Target_Back"), {Walk(kCelticCross)}}), kCelticCross},
        {"the celtic cross: the lockpick", JoinPaths({CelticCrossPath(), {Walk(kTent)}}), kTent},
        {"the tent to the river again", LeaveBy("Target_Screen_08", kRiver), kRiver},
        {"the river to the lock", LeaveBy("Target_Screen_08_p1", kLock), kLock},
        {"the lock: pried, the lockpick, three levels",
         PathFrom(LockPath(), "carry inventory_tin-opener to Target_lock"), kBridge},
        {"the bridge: the wedge, the board, the rope", BridgeFirstVisitPath(), kIsland},
        {"the island to the chest", LeaveBy("Target_Screen_10_h1", kChest), kChest},
        {"the chest: the first search", ChestSearch1Path(), kIsland},
        // Left while the levee falls: the fall ends on the next return.
        {"the island: the levee",
         JoinPaths({PathBefore(IslandLeveePath(), "wait 2500 ms"), {Wait(300)}, LeaveBy("Target_Back", kBridge)}), kBridge,
         P::kAfterLevee},
        {"the bridge back to the river", LeaveBy("Target_Back", kRiver), kRiver},
        {"the river, on to the mummy cave", {Walk(kMummyCave)}, kMummyCave},
        {"the mummy cave: the rockfall, the archaeologist, the bunny",
         JoinPaths({MummyRockfallPath(), MummyArchaeologistPath(), MummyBunnyPath(),
               LeaveBy("Target_Screen_14", kDynamiteCave)}),
         kDynamiteCave},
        // The game restarted while the web burns: the burning ends after the load.
        {"the dynamite cave: the ghost, the web set alight", PathThrough(dynamite, kWebAlight), kDynamiteCave},
        // The game restarted while the box's close-up closes on the detonation, before the
        // blast: the load takes the blast as over.
        {"the dynamite cave: the web burnt, the wire, the detonation",
         JoinPaths({{Wait(2 * kFlight),
                Expect("the web has burnt", [](GameApp& app) { return Dynamite(app).m_bZoomFirePlayed; })},
               PathThrough(After(dynamite, kWebAlight), kDetonation),
               {Expect("the blast waits for the close-up to close",
                       [](GameApp& app) { return !Dynamite(app).m_bBadaboomAnimPlayed; })}}),
         kDynamiteCave, P::kNone,
         // The blast taken as over; the close-up, whose open state is not saved, closed.
         {{"Screen_14", "m_bBadaboomAnimPlayed", "1"}, {"z3_copper_wire", "bHidden", "1"}}},
        {"the dynamite cave: the blockage gone, the pick, the statuette",
         JoinPaths({{Call("the blockage is gone",
                     [](GameDriver& game) {
                         // The leg before ended by checking that this flag was still false. No
                         // step lies in between, so it is the load that has set it.
                         EXPECT_TRUE(Dynamite(game.App()).m_bBadaboomAnimPlayed);
                         // The flag alone would not show that the scene was redrawn to match, so
                         // the widget's own picture is checked as well.
                         EXPECT_EQ(game.Property("14_peshchera2", "Image"), "");
                     }),
                Call("the emptied box's way in is gone and its close-up shut",
                     [](GameDriver& game) {
                         // Property gives its value as text, hence the comparison with "0" and not
                         // with a number.
                         EXPECT_EQ(game.Property("Target_zoom_3", "Visible"), "0");
                         // Close-ups are counted from 0 here but from 1 in the widgets' names:
                         // index 2 is the one that Target_zoom_3 opens.
                         EXPECT_FALSE(Dynamite(game.App()).IsZoomOpen(2));
                     })},
               After(dynamite, kDetonation)}),
         kCrystalCave},
        {"the crystal cave: the bait, the stalactite, the wrench, the offer",
         JoinPaths({CrystalCavePath(), LeaveBy("Target_Back", kDynamiteCave)}), kDynamiteCave},
        {"the dynamite cave back to the mummy cave", LeaveBy("Target_Back", kMummyCave), kMummyCave},
        {"the mummy cave: the crack", MummyCrackPath(), kDynamiteCave},
        {"the dynamite cave to the crystal cave", LeaveBy("Target_Screen_15", kCrystalCave), kCrystalCave},
        {"the crystal cave to the stone lock", LeaveBy("Target_Screen_15_p1", kStoneLock), kStoneLock},
        {"the stone lock: the weights, the snake", StoneLockPath(), kCrystalCave},
        {"the crystal cave to the clearing", LeaveBy("Target_Screen_16", kClearing), kClearing,
         P::kClearingReached},
        {"the clearing: the altar and the tree, the webs",
         JoinPaths({LeaveBy("Target_Screen_16_h1", kAltar), AltarSearch1Path(), LeaveBy("Target_Screen_21", kTree),
               TreePath(), LeaveBy("Target_Screen_16_h1", kAltar), AltarSearch2Path(), {Wait(kBeat)},
               ClearingWebsPath()}),
         kForest},
        {"the forest, on to the tent", {Walk(kTent)}, kTent},
        {"the tent to the river a third time", LeaveBy("Target_Screen_08", kRiver), kRiver},
        {"the river to the bridge", LeaveBy("Target_Screen_09", kBridge), kBridge},
        {"the bridge: the hammer, the wedge, the wrench, the brush, the glove",
         JoinPaths({BridgeLateChainPath(), LeaveBy("Target_Screen_10", kIsland)}), kIsland},
        {"the island, the levee fallen; to the vines",
         JoinPaths({{Wait(2500), Expect("the levee has fallen",
                                   [](GameApp& app) {
                                       // The island was left 300 ms into the fall, in place of the
                                       // path's own wait of 2500 ms, and the game has been
                                       // restarted many times since. The full 2500 ms are waited
                                       // now, before the flag is read.
                                       auto* island = dynamic_cast<TScreen_10*>(app.GetScene(kIsland));
                                       // A scene of another class fails the expectation here
                                       // instead of crashing the run, as the cast then gives null.
                                       return island && island->m_bLeveeFallAnimPlayed;
                                   })},
               LeaveBy("Target_Screen_10_p1", kVines)}),
         kVines},
        {"the vines: level 1, half of level 2",
         JoinPaths({{Carry("inventory_glove", "Target_use_glove")}, VinesMoves(1, 0), VinesMoves(2, 0, level2 / 2),
               LeaveBy("Target_Back", kIsland)}),
         kIsland},
        {"the island to the vines again", LeaveBy("Target_Screen_10_p1", kVines), kVines},
        {"the vines: level 2 resumed, level 3, the tree",
         JoinPaths({VinesMoves(2, level2 / 2), VinesMoves(3, 0), {Wait(1500)}, VinesFellingPath()}), kIsland},
        {"the island to the chest again", LeaveBy("Target_Screen_10_h1", kChest), kChest},
        {"the chest: the second search", ChestSearch2Path(), kIsland},
        {"the island to the road", LeaveBy("Target_Screen_11", kRoad), kRoad},
        {"the road: the axle, the yoke, the hat",
         JoinPaths({{Press("Target_zoom_2"), Wait(kBeat), Press("z2_steel_axle"), Wait(kFlight), Press("z2_weighty_yoke"),
                Wait(kFlight), Press("global_zoom_frame_close_button"), Wait(kBeat), Press("Target_zoom_3"),
                Wait(kBeat), Press("z3_hat"), Wait(kBeat), Press("global_zoom_frame_close_button"), Wait(kBeat)},
               RoadToYardPath()}),
         kYard},
        {"the yard: the story, the switch, the skeleton, the clamp",
         JoinPaths({YardFirstVisitPath(), YardCabPath(), LeaveBy("Target_Screen_22", kHall)}), kHall},
        {"the hall: the basket, the shards, the cloth, the acid, the lantern; the clock: the penknife",
         JoinPaths({HallSkeletonPath(), HallDiaryPath(),
               {Press("Target_zoom_2"), Wait(kBeat), Press("z2_acid"), Wait(kFlight),
                Press("global_zoom_frame_close_button"), Wait(kBeat)},
               HallLanternPath(), LeaveBy("Target_Screen_22_p1", kClock), PathThrough(clockLocker, "press penknife"),
               {Wait(kFlight)}, LeaveBy("Target_Back", kHall), LeaveBy("Target_Back", kYard)}),
         kYard},
        {"the yard to the road", YardToRoadPath(), kRoad},
        {"the road: the clay, the pumpkin, the butterflies",
         JoinPaths({{Press("Target_zoom_2"), Wait(kBeat), Carry("inventory_bast-basket", "z2_Target_red_clay"),
                Wait(2 * kBeat), Press("z2_i_basket_with_clay"), Wait(kFlight), Press("global_zoom_frame_close_button"),
                Wait(kBeat)},
               {Press("Target_zoom_3"), Wait(kBeat)}, // the hat is off since the first visit
               PathFrom(RoadPumpkinPath(), "carry inventory_penknife to z3_Target_use_penknife_lantern"),
               RoadToYardPath()}),
         kYard},
        {"the yard to the hall", LeaveBy("Target_Screen_22", kHall), kHall},
        {"the hall: the frog, the key; the clock: the locker, the saw",
         JoinPaths({{Wait(kBeat), Press("Target_zoom_2"), Wait(kBeat)}, // the acid is taken since the first visit
               PathFrom(HallFrogPath(), "carry inventory_butterflyes to z2_Target_use_butterflyes"),
               LeaveBy("Target_Screen_22_p1", kClock),
               PathFrom(PathBefore(clockLocker, kMetalPieceBack), "carry inventory_locker_key to Target_use_locker_key"),
               LeaveBy("Target_Back", kHall), LeaveBy("Target_Back", kYard)}),
         kYard},
        {"the yard: the outhouse, the pipe, the lever oiled",
         JoinPaths({YardOuthousePath(), YardPipePath(), PathBefore(yardFire, "carry inventory_coal to z3_Target_use_coal"),
               {Press("global_zoom_frame_close_button"), Wait(kBeat)}, YardToRoadPath()}),
         kRoad},
        {"the road: the jack, the axle, the wheel, the trolley, the coal",
         JoinPaths({RoadTrolleyPath(), RoadToYardPath()}), kYard},
        {"the yard: the coal, the fire, the yoke",
         JoinPaths({{Press("Target_zoom_3"), Wait(kBeat)}, PathFrom(yardFire, "carry inventory_coal to z3_Target_use_coal"),
               LeaveBy("Target_Screen_12_h1", kUnderTrain)}),
         kUnderTrain},
        {"under the train: the first search", UnderTrainSearch1Path(), kYard},
        {"the yard: the clock, on to the controls",
         JoinPaths({LeaveBy("Target_Screen_22", kHall), LeaveBy("Target_Screen_22_p1", kClock),
               PathFrom(clockLocker, kMetalPieceBack), ClockSolvePath(), LeaveBy("Target_Back", kYard),
               YardToControlsPath()}),
         kControls},
        {"the controls: the bars, the lever", JoinPaths({ControlBarsPath(), ControlLeverPath()}), kYard},
        {"the yard: the departure", JoinPaths({{Wait(5000)}, LeaveBy("Target_Screen_12_h1", kUnderTrain)}), kUnderTrain},
        {"under the train: the second search", UnderTrainSearch2Path(), kYard, P::kStationDone},
        {"the yard, on to the hill", {Walk(kHill)}, kHill},
        {"the hill: the saw, the bonfire, the molten glass",
         JoinPaths({HillSawPath(), HillBonfirePath(true), {Walk(kTent)}}), kTent},
        {"the tent to the river a last time", LeaveBy("Target_Screen_08", kRiver), kRiver},
        {"the river: the mould, the glass, the fake crystal",
         {Press("Target_zoom_2"), Wait(kBeat), CarryShardsTo("z2_Target_use_molten_red_glass"), Wait(kBeat),
          Carry("inventory_molten_red_glass", "z2_Target_use_molten_red_glass"), Wait(kBeat),
          Press("z2_fake_crystal"), Wait(kBeat + kFlight),
          Walk(kClearing)},
         kClearing},
        {"the ritual: the crystals laid and exchanged",
         JoinPaths({// The shards of the first chapter and of the village, places this run does not play.
               {Grant("inventrory_crystal_shard_cnt1", "Crystal Shard"),
                Grant("inventrory_crystal_shard_cnt3", "Crystal Shard"),
                Grant("inventrory_crystal_shard_cnt5", "Crystal Shard")},
               LeaveBy("Target_Screen_16_p1", kRitual),
               {Carry("inventrory_fake_crystal", "Target_use_crystals"), Wait(kBeat), CarryShardsTo("Target_use_crystals"),
                Wait(kBeat)},
               RitualExchangePath()}),
         kClearing, P::kBeforeEnding},
        {"the clearing: the ending", ClearingEndingPath(), kGameEnd},
    };
    return legs;
}

} // namespace chapter2_run

// Gives the list outside the inner namespace, whose state numbers and helpers stay out of the way
// of other tests. It is the same object at each call, not a copy.
const std::vector<Chapter2Leg>& Chapter2RunLegs() { return chapter2_run::Legs(); }

// The first leg of the ordinary run is replaced and everything after the clearing is dropped.
// Because the legs are copied, a change to the ordinary run up to that point reaches the tester's
// run by itself.
const std::vector<Chapter2Leg>& Chapter2TesterLegs() {
    // The ordinary run's legs from the tent to the clearing, the tester's grants besides.
    static const std::vector<Chapter2Leg> legs = [] {
        // Stands in for the new game: it ends in state 20, the tent, just as the leg it replaces
        // does, so the next leg can follow either of them. No items are granted here.
        std::vector<Chapter2Leg> made = {
            {"the second tester in the tent", {Enter(20), Wait(600)}, 20},
        };
        const std::vector<Chapter2Leg>& run = Chapter2RunLegs();
        // Starts at 1 to pass over the new game, which must therefore stay a single leg at the
        // head of the list.
        for (size_t i = 1; i < run.size(); ++i) {
            // Copied before the point is looked at, so the leg that reaches the clearing is still
            // included and the list ends in state 37.
            made.push_back(run[i]);
            // The search goes by the point and not by an index, so legs can be added or split
            // before it. Were no leg marked with it, the copy would run on to the ending.
            if (run[i].point == Chapter2Point::kClearingReached)
                break;
        }
        return made;
    }();
    return legs;
}

// One row for each state from 23 to 37, with the states next to it at the end. They match the
// doors the legs use: from the island, 26, Target_Back leads to 25 and the other targets to 27, 28
// and 29.
const std::vector<Chapter2Scene>& Chapter2Scenes() {
    // Between two states that both have a row, the link is entered on both sides, as 23 lists 24
    // and 24 lists 23, so a new door means editing two rows. Neighbours such as 20, 48 or 14 have
    // no row of their own. The second number follows the name: 110 for Screen_10, 1101 for
    // Screen_10P1, 1102 for Screen_10H1.
    static const std::vector<Chapter2Scene> scenes = {
        {23, 108, "Screen_08_State", {20, 24, 25}},
        {24, 1081, "Screen_08P1_State", {23}},
        {25, 109, "Screen_09_State", {23, 26}},
        {26, 110, "Screen_10_State", {25, 27, 28, 29}},
        {27, 1101, "Screen_10P1_State", {26}},
        {28, 1102, "Screen_10H1_State", {26}},
        {29, 111, "Screen_11_State", {26, 30}},
        {30, 112, "Screen_12_State", {29, 31, 32, 48}},
        {31, 1122, "Screen_12H1_State", {30}},
        {32, 1121, "Screen_12P1_State", {30}},
        {33, 113, "Screen_13_State", {18, 34}},
        {34, 114, "Screen_14_State", {33, 35}},
        {35, 115, "Screen_15_State", {34, 36, 37}},
        {36, 1151, "Screen_15P1_State", {35}},
        {37, 116, "Screen_16_State", {35, 38, 39, 47, 14}},
    };
    return scenes;
}

} // namespace testing_support
