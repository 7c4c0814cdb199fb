/*
 * Assembles a scripted play through the third chapter's scenes as one ordered list of legs, each a
 * run of driver steps with the state it ends in. Many steps are cut out of the scenes' own paths
 * by their descriptions and joined again in the order of play. The legs named "walk" stand for
 * play in other scenes: they remove used items, grant found ones, write scene members and travel.
 * Each leg starts from the place, inventory and scene progress the one before it left, so their
 * order matters. The granted items are collected from the finished list, and a separate table
 * gives the scenes and their neighbours.
 */
#include "tests/game/scenes/chapter3/Chapter3Run.h"

#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "game/scenes/chapter1/Screen_04.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/game/scenes/ChapterRun.h"
#include "tests/game/scenes/chapter2/Screen_12Paths.h"
#include "tests/game/scenes/chapter2/Screen_16Paths.h"
#include "tests/game/scenes/chapter3/Screen_16H1Paths.h"
#include "tests/game/scenes/chapter3/Screen_16P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_17Paths.h"
#include "tests/game/scenes/chapter3/Screen_18H1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18Paths.h"
#include "tests/game/scenes/chapter3/Screen_19Paths.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"
#include "tests/game/scenes/chapter3/Screen_21Paths.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace steps;

namespace chapter3_run {

// These are game state numbers, handed to UntilState, Travel and GetScene. Chapter3Scenes repeats
// them as plain numbers, so a change here has to be made there too.
const int kFirstLocation = 7, kCamp = 9, kSwamp = 12, kRiver = 23, kYard = 30, kClearing = 37, kAltar = 38,
          kRitual = 39, kVillage = 40, kHouse = 41, kCellarDoor = 42, kAttic = 43, kCellar = 44, kHill = 45,
          kRangeFinder = 46, kTree = 47, kHall = 48, kClock = 49;
// A scene's first look once its fade-in is over; a close-up's frame opening or closing.
const int64_t kBeat = 1000;
// A taken item's flight into the inventory.
const int64_t kFlight = 1500;
const char* const kCloseUpClose = "global_zoom_frame_close_button";
// This is a step's description, not a widget. It is compared with the text in the clock's path, so
// it must match that text exactly; the path is split at this step into the play before the metal
// puzzle is carried back and the play from there on.
const char* const kMetalPieceBack = "carry inventory_metal_puzzle to Target_use_metal_puzzle";
// Also a step's description: the ritual leg passes it along with kAfterRitualLaying to name one of
// its own steps.
const char* const kShardsLaid = "carry the crystal shards to Target_use_crystals";

// The chapters' path cutting under short names.
std::vector<DriverStep> Join(std::initializer_list<std::vector<DriverStep>> parts) { return JoinPaths(parts); }
// Keeps the named step itself. From and Before with the same description therefore split a path in
// two with nothing lost or doubled.
std::vector<DriverStep> From(const std::vector<DriverStep>& path, const std::string& described) {
    return PathFrom(path, described);
}
// Stops short of the named step, so a caller can put another ending in its place.
std::vector<DriverStep> Before(const std::vector<DriverStep>& path, const std::string& described) {
    return PathBefore(path, described);
}
// Ends with the named step and leaves out the wait after it, which is why callers add their own
// Wait(kFlight). Through(From(path, x), x) is just the step x.
std::vector<DriverStep> Through(const std::vector<DriverStep>& path, const std::string& described) {
    return PathThrough(path, described);
}

// The path without its step so described and the wait that follows it.
std::vector<DriverStep> Without(std::vector<DriverStep> path, const std::string& described) {
    // Only the first step with this description is removed. If none matches, the index lies past
    // the end and the path comes back whole, so a reworded description leaves the step in without
    // any failure here.
    const size_t at = StepIndex(path, described);
    if (at >= path.size())
        return path;
    // The bound is tested before the next step is read, as the removed step may be the last. For
    // press A, wait, press B, removing A leaves only press B; if B followed A directly, just the
    // one step would go.
    const bool waitAfter = at + 1 < path.size() && path[at + 1].kind == DriverStep::Kind::kWait;
    path.erase(path.begin() + long(at), path.begin() + long(at + (waitAfter ? 2 : 1)));
    return path;
}

// The wait for the new state belongs to the exit: without it the next leg's steps could run while
// the old scene is still up.
std::vector<DriverStep> LeaveBy(const char* target, int state) { return {Press(target), UntilState(state)}; }

// What a scene of the first two chapters uses up on the walk, taken away as that scene
// takes it.
DriverStep UsedUp(const std::string& item) {
    // The item is captured by value because the lambda runs when the driver reaches the step, long
    // after UsedUp has returned.
    return Call("used up: " + item, [item](GameDriver& game) {
        // An item that is not carried fails here and ends the lambda before the removal. This
        // shows that the legs before it really did collect the item, so a UsedUp step must come
        // after the leg that takes or grants it.
        ASSERT_TRUE(game.App().mInventory.HasItem(item)) << item << " is not carried";
        game.App().mInventory.RemoveItem(item);
    });
}

// A member another scene reads, written as its scene writes it and stored with its element.
template <typename Scene>
DriverStep Written(const std::string& what, int state, std::function<void(Scene&)> write) {
    // State and writer are copied into the step for its later run. Scene must be the class the
    // game holds under that state, or the cast gives null.
    return Call("written: " + what, [state, write](GameDriver& game) {
        auto* scene = dynamic_cast<Scene*>(game.App().GetScene(state));
        // Ends the step before a null scene is used, both when there is no such scene and when it
        // is of another class.
        ASSERT_NE(scene, nullptr) << state;
        // The write has to come before StoreProgress, or the stored progress would still hold the
        // old value.
        write(*scene);
        scene->StoreProgress();
    });
}

// A new game at difficulty 1, the first location's opening with the tutorial declined;
// the lantern taken at the camp and the first shard found there; the wooden bars mend the
// ladder up to the hill.
std::vector<DriverStep> NewGameUpTheHill() {
    // The opening is copied so that its first step can be dropped; the first leg of the Chapter 1
    // run, joined in front of it, already brings the game into the location.
    std::vector<DriverStep> opening = FirstLocationOpeningPath(TutorialAnswer::kDecline);
    opening.erase(opening.begin()); // entered by the new game
    // The wooden bars have to be granted before the hill path, which uses them on the ladder; they
    // are gone from the items listed when the run first returns from the hill.
    return Join({Chapter1RunLegs().front().steps, opening,
                 {Written<TScreen_02>("the camp's lantern taken", kCamp,
                                      [](TScreen_02& camp) { camp.m_bLatternTaken = true; }),
                  Grant("inventrory_crystal_shard_cnt1", "Crystal Shard"),
                  Grant("inventory_wooden_bars", "Wooden Bars")},
                 FirstLocationHillPath()});
}

// The saw: its handle put on, two strokes, the firewood taken, the third stroke gives the
// saw and closes the close-up.
std::vector<DriverStep> SawFirewoodAfterStroke2() {
    const std::vector<DriverStep> saw = HillSawPath();
    // StepIndex takes a place to start searching from. The innermost call finds the first press of
    // the saw, the next one searches from the step after it, and the outermost finds the third.
    const size_t third = StepIndex(saw, "press z2_saw", StepIndex(saw, "press z2_saw", StepIndex(saw, "press z2_saw") + 1) + 1);
    // The cut ends just before the third press, so the first two strokes keep whatever steps
    // follow them in the hill's own path.
    std::vector<DriverStep> path(saw.begin(), saw.begin() + long(third));
    // Taking the firewood between the strokes is a different order from the hill's own path, which
    // is why the ending is written out here. The last press is followed by two flights, 3000 in
    // all, before the next leg's steps touch the scene.
    for (const DriverStep& step : {Press("z2_firewood"), Wait(kFlight), Press("z2_saw"), Wait(kFlight), Wait(kFlight)})
        path.push_back(step);
    return path;
}

// The steps follow one another with no reset between legs. To move or add one, follow the
// inventory through: what a leg carries or uses up must have been taken or granted earlier, and
// its first press must exist in the scene where the leg before it ended.
const std::vector<Chapter3Leg>& Legs() {
    using P = Chapter3Point;
    // Split over two visits to the hill: the first goes up to taking the coal, the later one plays
    // the path without that press, since the coal is already gone.
    const std::vector<DriverStep> bonfire = HillBonfirePath(true);
    // Split over three visits to the clock: up to the penknife, then the locker key and the saw,
    // then the metal puzzle. The key is put in the lock, the scene left for the hall and entered
    // again before the key is turned, so the lock must still hold the key on return.
    const std::vector<DriverStep> clockLocker = ClockLockerPath();
    // Played without the stretch from granting the red candle up to carrying it to the kindling.
    // The candle must therefore already be in the inventory when the house is entered for the
    // second time.
    const std::vector<DriverStep> hatch = HouseHatchCandlePath();
    // Used only from taking the lemon on, so whatever this path sets up before that has to come
    // from the run itself.
    const std::vector<DriverStep> cellarItems = CellarItemsPath();
    // A leg holds its name, its steps and the state it ends in; some add a point, a step's
    // description and the items carried. The item lists follow the play, newest last. At the first
    // return from the hill the list has the shard, coal, glass and eye; the walk uses up the last
    // three and grants the fishing rod, and after the tin-opener leg only the shard and the
    // tin-opener remain. Names are written as the game spells them, some with "inventrory_" and
    // some with "inventory_", and must stay so. The tree leg drops both mistletoe steps together,
    // since an item left behind cannot be carried.
    static const std::vector<Chapter3Leg> legs = {
        {"a new game: the colonel, the ladder, up to the hill", NewGameUpTheHill(), kHill, P::kHillEntered},
        {"the hill: the coal",
         Join({{Wait(kBeat)}, Through(bonfire, "press z1_Target_take_piece_of_coal"),
               {Wait(kFlight), Press(kCloseUpClose), Wait(kBeat)}, LeaveBy("Target_Screen_20_p1", kRangeFinder)}),
         kRangeFinder},
        {"the range-finder: the lens, the controls, the win",
         Join({RangeFinderLensPath(), RangeFinderControlsPath(), RangeFinderWinPath()}), kHill, P::kAfterRangeFinder},
        {"the hill back to the first location", LeaveBy("Target_Back", kFirstLocation), kFirstLocation, P::kNone, "",
         "inventrory_crystal_shard_cnt1 inventory_piece_of_coal inventory_magnifying_glass inventory_crystal_eye1"},
        {"walk: the glass on the tent's letter, the eye in the statue, the coal in the maze; the river's rod",
         {UsedUp("inventory_magnifying_glass"), UsedUp("inventory_crystal_eye1"), UsedUp("inventory_piece_of_coal"),
          Grant("inventory_fishing-rod", "Fishing Rod"), Travel(kFirstLocation)},
         kFirstLocation},
        {"the first location to the hill", LeaveBy("Target_Screen_20", kHill), kHill},
        {"the hill: the tin-opener", Join({HillTinOpenerPath(), LeaveBy("Target_Back", kFirstLocation)}),
         kFirstLocation, P::kNone, "", "inventrory_crystal_shard_cnt1 inventory_tin-opener"},
        {"walk: the tin-opener in the lock, on to the clearing", {UsedUp("inventory_tin-opener"), Travel(kClearing)},
         kClearing},
        {"the clearing to the altar", LeaveBy("Target_Screen_16_h1", kAltar), kAltar},
        {"the altar: the first search", AltarSearch1Path(), kClearing},
        {"the clearing to the tree", LeaveBy("Target_Screen_21", kTree), kTree},
        {"the tree: the seeds, the nail file, the crystal, the nail drawer; the mistletoe left",
         Without(Without(TreePath(), "press mistletoe"),
                 "carry inventory_poisonous_mistletoe to Target_use_nail-file_omella"),
         kClearing},
        {"the clearing to the altar again", LeaveBy("Target_Screen_16_h1", kAltar), kAltar},
        {"the altar: the second search", AltarSearch2Path(), kClearing, P::kAfterAltarSecondSearch, "", "inventrory_crystal_shard_cnt1 inventrory_crystal_shard_cnt2 inventory_naildrawer inventory_wooden_planks_1 inventory_firebowl"},
        {"walk: the webs burnt, the nail drawer at the bridge, on to the station yard",
         Join({ClearingWebsPath(), {UsedUp("inventory_naildrawer"), Travel(kYard)}}), kYard},
        {"the yard to the hall", Join({Before(YardFirstVisitPath(), "press Target_perevedistrelki"),
                                       LeaveBy("Target_Screen_22", kHall)}),
         kHall},
        {"the hall: the basket, the shards, the cloth, the acid, the lantern",
         Join({HallSkeletonPath(), HallDiaryPath(),
               {Press("Target_zoom_2"), Wait(kBeat), Press("z2_acid"), Wait(kFlight), Press(kCloseUpClose),
                Wait(kBeat)},
               HallLanternPath(), LeaveBy("Target_Screen_22_p1", kClock)}),
         kClock},
        {"the clock: the penknife",
         Join({Through(clockLocker, "press penknife"), {Wait(kFlight)}, LeaveBy("Target_Back", kHall)}), kHall},
        {"the hall back to the yard", LeaveBy("Target_Back", kYard), kYard, P::kNone, "", "inventrory_crystal_shard_cnt1 inventrory_crystal_shard_cnt2 inventory_wooden_planks_1 inventory_firebowl inventory_bast-basket inventory_glass_shards inventory_cloth_wrapping inventory_lantern2 inventory_penknife"},
        {"walk: the clay in the basket, the penknife and the lantern at the pumpkin; the butterflies, the red stuff",
         {UsedUp("inventory_bast-basket"), UsedUp("inventory_penknife"), UsedUp("inventory_lantern2"),
          Grant("inventory_butterflyes", "Butterflies"), Grant("inventory_red_stuff", "Red Stuff"), Travel(kYard)},
         kYard},
        {"the yard to the hall with the butterflies", LeaveBy("Target_Screen_22", kHall), kHall},
        {"the hall: the frog fed, the locker key",
         Join({{Wait(kBeat), Press("Target_zoom_2"), Wait(kBeat)},
               From(HallFrogPath(), "carry inventory_butterflyes to z2_Target_use_butterflyes"),
               LeaveBy("Target_Screen_22_p1", kClock)}),
         kClock},
        {"the clock: the key put in the lock and left there",
         Join({Through(From(clockLocker, "carry inventory_locker_key to Target_use_locker_key"),
                       "carry inventory_locker_key to Target_use_locker_key"),
               {Wait(kFlight)}, LeaveBy("Target_Back", kHall)}),
         kHall},
        {"the hall back to the clock", LeaveBy("Target_Screen_22_p1", kClock), kClock},
        {"the clock: the key turned, the back door, the saw",
         Join({From(Before(clockLocker, kMetalPieceBack), "press Target_use_locker_key"),
               LeaveBy("Target_Back", kHall)}),
         kHall},
        {"the hall back to the yard again", LeaveBy("Target_Back", kYard), kYard, P::kNone, "", "inventrory_crystal_shard_cnt1 inventrory_crystal_shard_cnt2 inventory_wooden_planks_1 inventory_firebowl inventory_glass_shards inventory_cloth_wrapping inventory_red_stuff inventory_metal-working_saw"},
        {"walk: the saw at the outhouse, the cloth; under the train the metal puzzle, the saw handle, the hammer",
         {UsedUp("inventory_metal-working_saw"), UsedUp("inventory_cloth_wrapping"),
          Grant("inventory_metal_puzzle", "Metal Puzzle"), Grant("inventory_saw_handle", "Saw Handle"),
          Grant("inventory_hammer", "Hammer"), Travel(kYard)},
         kYard},
        {"the yard to the hall a third time", LeaveBy("Target_Screen_22", kHall), kHall},
        {"the hall to the clock with the metal puzzle", LeaveBy("Target_Screen_22_p1", kClock), kClock},
        {"the clock: the metal puzzle back, the clock won, the train lever",
         Join({From(clockLocker, kMetalPieceBack), ClockSolvePath()}), kHall, P::kAfterStationClock},
        {"the hall back to the yard a last time", LeaveBy("Target_Back", kYard), kYard, P::kNone, "", "inventrory_crystal_shard_cnt1 inventrory_crystal_shard_cnt2 inventory_wooden_planks_1 inventory_firebowl inventory_glass_shards inventory_red_stuff inventory_saw_handle inventory_hammer inventory_train_lever"},
        {"walk: the train lever at the controls; the fourth shard under the train; on to the first location",
         {UsedUp("inventory_train_lever"), Grant("inventrory_crystal_shard_cnt4", "Crystal Shard"),
          Travel(kFirstLocation)},
         kFirstLocation},
        {"the first location to the hill with the saw handle", LeaveBy("Target_Screen_20", kHill), kHill},
        {"the hill: the saw (the firewood after stroke 2), the bonfire, the molten red glass",
         Join({{Wait(kBeat)}, SawFirewoodAfterStroke2(),
               Without(bonfire, "press z1_Target_take_piece_of_coal"), LeaveBy("Target_Back", kFirstLocation)}),
         kFirstLocation, P::kAfterMoltenGlass, "", "inventrory_crystal_shard_cnt1 inventrory_crystal_shard_cnt2 inventory_wooden_planks_1 inventory_hammer inventrory_crystal_shard_cnt4 inventory_saw inventory_molten_red_glass"},
        {"walk: the saw's two cuts at the swamp; the planks and the fifth shard at the plank ford",
         {UsedUp("inventory_saw"), UsedUp("inventory_wooden_planks_1"),
          Written<TScreen_04>("the swamp's fallen tree cut twice", kSwamp,
                              [](TScreen_04& swamp) { swamp.m_iSawUsed = 2; }),
          Grant("inventrory_crystal_shard_cnt5", "Crystal Shard"), Travel(kSwamp)},
         kSwamp},
        {"the swamp to the village", Join({{Wait(kBeat)}, LeaveBy("Target_Screen_17", kVillage)}), kVillage},
        {"the village: the pliers, the boat hook, the horn, the dog, the door",
         Join({{Wait(kBeat)}, VillagePliersPath(), VillageBoatHookPath(), VillageWellPath(), VillageDogPath(),
               VillageDoorPath("inventrory_crystal_shard_cnt1")}),
         kHouse},
        {"the house: the old man's story, up to the attic",
         Join({HouseFirstVisitPath(), LeaveBy("Target_Screen_18_h1", kAttic)}), kAttic},
        {"the attic: the first search", AtticSearch1Path(), kHouse},
        {"the house: the room, the hatch, the fire, the cupboard, the tea; up to the attic",
         Join({{Wait(kBeat)}, HouseRoomPath(), Before(hatch, "grant inventory_red_candle"),
               From(hatch, "carry inventory_red_candle to z2_Target_use_candle_burning_kindling"), HouseFirePath(),
               HouseCupboardPath(), HouseTeaPath(), LeaveBy("Target_Screen_18_h1", kAttic)}),
         kAttic},
        {"the attic: the second search", AtticSearch2Path(), kHouse},
        {"the house: the handle, the old man asleep, the carpet",
         Join({{Wait(kBeat)}, HouseHandlePath(), HouseCellarDoorPath()}), kCellarDoor},
        {"the cellar door", Join({CellarDoorHandlePath(), CellarDoorSolvePath(), CellarDoorOpenPath()}), kHouse},
        {"the house to the cellar", Join({{Wait(kBeat)}, LeaveBy("Target_Screen_19", kCellar)}), kCellar},
        {"the cellar: the lemon, the eyes, the monster asleep, the third shard",
         Join({From(cellarItems, "press lemon"), CellarEyesPath(), CellarShardPath()}), kHouse, P::kAfterCellar},
        {"the house back to the village", Join({{Wait(kBeat)}, LeaveBy("Target_Back", kVillage)}), kVillage},
        {"the village back to the swamp", LeaveBy("Target_Back", kSwamp), kSwamp, P::kNone, "", "inventrory_crystal_shard_cnt1 inventrory_crystal_shard_cnt2 inventrory_crystal_shard_cnt4 inventory_molten_red_glass inventrory_crystal_shard_cnt5 inventrory_cup_of_water inventrory_crystal_shard_cnt3"},
        {"walk: the molten red glass in the river's mould, the fake crystal; on to the clearing",
         {UsedUp("inventory_molten_red_glass"),
          Written<TScreen_08>("the river's fake crystal taken", kRiver,
                              [](TScreen_08& river) { river.m_bFakeCrystalTaken = true; }),
          Grant("inventrory_fake_crystal", "Fake Crystal"), Travel(kClearing)},
         kClearing},
        {"the clearing to the ritual", LeaveBy("Target_Screen_16_p1", kRitual), kRitual},
        {"the ritual: the crystals laid and exchanged",
         Join({{Wait(kBeat), Carry("inventrory_fake_crystal", "Target_use_crystals"), Wait(kBeat),
                CarryShardsTo("Target_use_crystals"), Wait(kBeat)},
               RitualExchangePath()}),
         kClearing, P::kAfterRitualLaying, kShardsLaid, "inventrory_cup_of_water"},
        {"the clearing: the ending", ClearingEndingPath(), STATE_GAMEEND},
        {"the game's end to the main menu", {Press("GAMEEND_exit")}, STATE_MAIN_MENU},
    };
    return legs;
}

} // namespace chapter3_run

// The reference is to a static list, so it stays valid and every caller sees the same legs.
const std::vector<Chapter3Leg>& Chapter3RunLegs() { return chapter3_run::Legs(); }

// Lists what the run is given instead of earning, in the order of play and with repeats kept. It
// looks at the steps themselves, so a grant inside a scene's own path counts as much as one
// written in a walk.
std::vector<std::string> Chapter3HandedOver() {
    std::vector<std::string> items;
    // For a grant, the step's widget field holds the item's name. UsedUp and Written make call
    // steps and are passed over.
    for (const Chapter3Leg& leg : Chapter3RunLegs())
        for (const DriverStep& step : leg.steps)
            if (step.kind == DriverStep::Kind::kGrant)
                items.push_back(step.widget);
    return items;
}

// Describes the scenes apart from the legs, so changing the run does not change this table.
const std::vector<Chapter3Scene>& Chapter3Scenes() {
    // Each row has the state number, the state's name and the numbers of the neighbouring scenes.
    // Links between two scenes of the table are entered on both sides: 41 names 42, and 42 names
    // 41. The neighbours 7, 12, 30 and 37 lie outside the chapter and have no row of their own.
    // The legs' exits between scenes follow these links, as from 45 to 7 or 46.
    static const std::vector<Chapter3Scene> scenes = {
        {38, "Screen_16H1_State", {37}},         {39, "Screen_16P1_State", {37}},
        {40, "Screen_17_State", {12, 41}},       {41, "Screen_18_State", {40, 42, 43, 44}},
        {42, "Screen_18P1_State", {41}},         {43, "Screen_18H1_State", {41}},
        {44, "Screen_19_State", {41}},           {45, "Screen_20_State", {7, 46}},
        {46, "Screen_20P1_State", {45}},         {47, "Screen_21_State", {37}},
        {48, "Screen_22_State", {30, 49}},       {49, "Screen_22P1_State", {48}},
    };
    return scenes;
}

} // namespace testing_support
