/*
 * Plays the story from the main menu to its ending as lists of input steps, and finds walks
 * between scenes so that it can be played in other orders. The leg functions cut and join the
 * scenes' own paths. Step gives a piece its arrival wait and its checked carries, and
 * WholeGameLegs chains the pieces and hangs the story's rows on them. WholeGameMoves keeps the
 * pieces that play rows and trims known walks off their ends, and WholeGameRoute then supplies
 * walks from the table of ways. A piece must start in the state where the one before it ended.
 */
#include "tests/game/story/WholeGameRun.h"

#include "game/GameStates.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/ChapterRun.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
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
#include "tests/game/scenes/chapter3/Screen_17Paths.h"
#include "tests/game/scenes/chapter3/Screen_18H1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18Paths.h"
#include "tests/game/scenes/chapter3/Screen_19Paths.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"
#include "tests/game/scenes/chapter3/Screen_21Paths.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"
#include "tests/support/GameDriver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>

namespace testing_support {

using namespace steps;

const char* const kWholeGamePlayer = "Vera";

namespace whole_game {

// The scenes' state numbers, which also begin the ids of steps and rows: kHill is 45, and 45:coal
// is played there. Walk and Ways build their ids from these constants, while the ids in the legs
// and in RowsOfSteps are written out as text, so a number changed here has to be changed in those
// texts as well.
const int kCart = 7, kArrowBoard = 8, kCamp = 9, kExcavation = 10, kForestEdge = 11, kSwamp = 12, kPlankFord = 13,
          kForest = 14, kCelticCross = 15, kMaze = 16, kUnderTree = 17, kRuins = 18, kRingsLock = 19, kTent = 20,
          kSafe = 21, kTentSearch = 22, kRiver = 23, kLock = 24, kBridge = 25, kIsland = 26, kVines = 27, kChest = 28,
          kRoad = 29, kYard = 30, kUnderTrain = 31, kControls = 32, kMummyCave = 33, kDynamiteCave = 34,
          kCrystalCave = 35, kStoneLock = 36, kClearing = 37, kAltar = 38, kRitual = 39, kVillage = 40, kHouse = 41,
          kCellarDoor = 42, kAttic = 43, kCellar = 44, kHill = 45, kRangeFinder = 46, kTree = 47, kHall = 48,
          kClock = 49;
// A scene's fade-in after its arrival.
const int64_t kArrival = 600;
// kBeat is mostly waited after a close-up is opened or shut, kFlight after an item is taken, so
// that the item has finished its flight before a later carry asks for it. When a pick-up leaves
// the hand empty, Carried tells whether the item was still flying, which points to a wait that is
// too short.
const int64_t kBeat = 600, kFlight = 1500;

// The path after its first step so described.
std::vector<DriverStep> After(const std::vector<DriverStep>& path, const std::string& described) {
    // The step described is itself left out: found at index 3, the result starts at index 4. Leg2
    // relies on this to put a wait between a carry and the steps that follow it without playing
    // the carry twice.
    return {path.begin() + long(StepIndex(path, described)) + 1, path.end()};
}
// The path's steps from the first so described up to the next so described.
std::vector<DriverStep> Between(const std::vector<DriverStep>& path, const std::string& first, const std::string& next) {
    const size_t from = StepIndex(path, first);
    // The second search starts one past the first hit, so a description that occurs twice can mark
    // both ends. The step found last is left out: hits at 2 and 5 give steps 2, 3 and 4, and a
    // path that begins at the second description carries on without a gap or a repeat.
    return {path.begin() + long(from), path.begin() + long(StepIndex(path, next, from + 1))};
}

// A scene's path without the items it grants: the run brings them from where the story
// gives them.
std::vector<DriverStep> WithoutGrants(std::vector<DriverStep> path) {
    std::vector<DriverStep> kept;
    // The path is this call's own copy, so its steps can be moved out; those that stay keep their
    // order.
    for (DriverStep& step : path)
        if (step.kind != DriverStep::Kind::kGrant)
            kept.push_back(std::move(step));
    return kept;
}

// Drops an entry step only from the front of the path. In the run the scene is already reached by
// play, the cart for instance by the end of the intro, and IsPlayerInput does not count an entry
// as the player's doing. An entry further in would stay, and an empty path comes back empty.
std::vector<DriverStep> WithoutEntry(std::vector<DriverStep> path) {
    if (!path.empty() && path.front().kind == DriverStep::Kind::kEnter)
        path.erase(path.begin());
    return path;
}

// This pair at the end of a path is what WholeGameMoves looks for when it cuts off a closing walk.
// A third step added here, before or after the pair, would stop that match, since it also asks for
// ways of exactly three steps: the arrival wait, the press and the state.
std::vector<DriverStep> LeaveBy(const char* target, int state) { return {Press(target), UntilState(state)}; }

// Carried for a step that takes the fake crystal or a shard, whichever the player has.
const char* const kACrystal = "a crystal";

// An item carried as the player carries it, and the hand checked on the way: a pick-up
// that leaves the hand empty names where the strip's pictures stood. The crystal shards
// stand in one slot, under the widget that names their count; "a crystal" is the fake
// crystal when it is carried, else the shards.
DriverStep Carried(const std::string& described, const std::string& carried, const std::string& target) {
    // The names are captured by value because the call runs after this function has returned. The
    // description stays the text of the carry it stands for, so IsPlayerInput still knows the step
    // as the player's by its first word.
    return Call(described, [carried, target](GameDriver& game) {
        TInventory& strip = game.App().mInventory;
        std::string item = carried;
        // Without the fake crystal the name is emptied, which sends the choice on to the search
        // for shards below. An empty name handed in, as Step does for the shards, goes there
        // directly.
        if (item == kACrystal)
            item = strip.HasItem("inventrory_fake_crystal") ? "inventrory_fake_crystal" : "";
        // The shards' widget changes its name with their count, so it is looked up by the common
        // prefix at the moment of the carry and not when the path is built. Entries with a
        // negative display index are passed over; should several match, the last one is taken.
        if (item.empty())
            for (const TInventoryItem& entry : strip.Items())
                if (entry.inventoryWidgetName.rfind("inventrory_crystal_shard", 0) == 0 &&
                    strip.DisplayIndexOf(entry.inventoryWidgetName) >= 0)
                    item = entry.inventoryWidgetName;
        // A failed assertion leaves this call at once, so nothing is picked up or dropped when
        // neither a crystal nor a shard was found.
        ASSERT_FALSE(item.empty()) << "no crystal shard carried";
        game.PickUpItem(item);
        hxWidget* held = game.App().Cursor().GetAttachedWidget();
        // The hand must hold the very item asked for: another widget on the cursor fails just as
        // an empty hand does. The failure is recorded without returning, so the drop below is
        // still tried and the report shows where the strip stood before it.
        if (!held || held->GetName() != item) {
            const TInventory& inventory = game.App().mInventory;
            std::string text = "first slot " + std::to_string(inventory.FirstVisible()) + ":";
            for (const TInventoryItem& entry : inventory.Items())
                text += " " + entry.inventoryWidgetName + "@" +
                        std::to_string(inventory.DisplayIndexOf(entry.inventoryWidgetName)) + " left " +
                        game.Property(entry.inventoryWidgetName, "Left") + " shown " +
                        game.Property(entry.inventoryWidgetName, "Visible");
            ADD_FAILURE() << item << " not in the hand (" << (held ? held->GetName() : "nothing") << "), "
                          << (inventory.IsWidgetFlying(game.FindWidget(item)) ? "still flying" : "not flying")
                          << (inventory.IsFlying() ? ", the strip in flight; " : "; ") << text;
        }
        game.DropItemOn(target);
    });
}

// Makes one piece of the run from a scene's path. The arrival wait goes in front, so a simple walk
// comes to three steps with its press at index 1, which WholeGameMoves counts on. The state the
// piece starts in is not known here: WholeGameLegs or Ways sets it afterwards, and the rows are
// added by WholeGameLegs.
WholeGameStep Step(const std::string& id, const std::string& what, std::vector<DriverStep> path, int to) {
    path.insert(path.begin(), Wait(kArrival));
    const std::string shards = "carry the crystal shards to ";
    // Plain carries and the calls that carry shards both become Carried, so that these pick-ups
    // are checked in the hand. A call described as "carry the crystal shards to
    // Target_use_crystals" is cut after the prefix, which leaves Target_use_crystals as the
    // target, and the empty item name asks for the shards' present widget. Other steps stay as
    // they are.
    for (DriverStep& step : path)
        if (step.kind == DriverStep::Kind::kCarry)
            step = Carried(step.Describe(), step.widget, step.target);
        else if (step.kind == DriverStep::Kind::kCall && step.widget.rfind(shards, 0) == 0)
            step = Carried(step.widget, "", step.widget.substr(shards.size()));
    return {id, what, std::move(path), to, {}};
}
// A walk through a scene to the next one.
WholeGameStep Walk(int from, const char* target, int to) {
    // Walk(kCart, "Target_Screen_02", kCamp) gets the id 7:to_9. RowsOfSteps holds no id of this
    // form, so a walk plays no rows and WholeGameMoves leaves it out.
    return Step(std::to_string(from) + ":to_" + std::to_string(to), "walk on to state " + std::to_string(to),
                LeaveBy(target, to), to);
}

const char* const kClose = "global_zoom_frame_close_button";

// The first start: the name entry, Play, the difficulty, the intro to its end.
std::vector<DriverStep> NewPlayer(int difficulty) {
    std::vector<DriverStep> path = {
        Call("open the main menu", [](GameDriver& game) { game.OpenMainMenu(); }),
        Wait(1000),
        Call(std::string("type the name ") + kWholeGamePlayer,
             [](GameDriver& game) {
                 game.TypeText(kWholeGamePlayer);
                 game.Click("Login_OK");
             }),
        Wait(500),
        Press("MAINMENU_play"),
        Wait(800),
    };
    // Difficulty 1 presses no checkbox and confirms the dialog as it opened; 2, for example,
    // presses difficulty_checkbox_2 first.
    if (difficulty != 1)
        path.push_back(Press("difficulty_checkbox_" + std::to_string(difficulty)));
    path.push_back(Press("difficulty_button"));
    path.push_back(UntilState(STATE_INTRO));
    // Nothing is pressed during the intro: the clock runs until the cart's state is reached or the
    // limit of 60000 is used up. Passing the limit is recorded as a failure but does not end the
    // call early.
    path.push_back(Call("the intro to its end", [](GameDriver& game) {
        EXPECT_TRUE(game.RunUntilState(kCart, 60000)) << "the intro still plays";
    }));
    return path;
}

std::vector<WholeGameStep> Leg1(int difficulty) {
    // CampPath is spread over three visits: up to the press on Target_zoom_2, from there up to
    // Target_zoom_1, and in leg 3 from Target_zoom_1 to its end, when the crane handle has been
    // fetched from the ruins. Neighbouring parts are cut at the same description, so no step is
    // lost or played twice; a cut that moves has to move on both sides.
    const std::vector<DriverStep> camp = CampPath();
    // TentPath is cut at Target_zoom_1. This leg plays what comes before it; leg 2 goes on from
    // there, after the range-finder has given the magnifying glass with which the note is read.
    const std::vector<DriverStep> tent = TentPath();
    // The tutorial's offer comes only at difficulty 1 and is declined there. At the other
    // difficulties the opening path is told that no offer appears, so it has nothing to answer.
    const TutorialAnswer tutorial = difficulty == 1 ? TutorialAnswer::kDecline : TutorialAnswer::kNotOffered;
    // The first piece is written out without Step because it starts at the main menu and has no
    // scene to arrive in. From there the order follows what is carried: the teapot is shot down
    // and the bread taken before the swamp, where 12:lighter_gas_cutter carries
    // inventory_stale_bread and inventory_empty_teapot to their targets. The forest opens only
    // after the lantern has been fetched from the camp.
    return {
        {"4:new_player", "a new player: the name, Play, the difficulty, the intro", NewPlayer(difficulty), kCart, {}},
        Step("7:wheel", "the colonel, the tutorial's offer, the wheel",
             JoinPaths({WithoutEntry(FirstLocationOpeningPath(tutorial)), FirstLocationWheelPath()}), kCart),
        Walk(kCart, "Target_Screen_02", kCamp),
        Step("9:story", "the camp's story, on to the excavation",
             JoinPaths({PathBefore(camp, "press Target_zoom_2"), LeaveBy("Target_Screen_02_h1", kExcavation)}), kExcavation),
        Step("10:search1", "the excavation's first search: the slingshot", ExcavationSearch1Path(), kCamp),
        Walk(kCamp, "Target_Back", kCart),
        Step("7:teapot", "the teapot shot down", JoinPaths({FirstLocationTeapotPath(), LeaveBy("Target_Screen_02", kCamp)}),
             kCamp),
        Walk(kCamp, "Target_Screen_03", kForestEdge),
        Step("11:shovel", "the forest edge: the shovel, the bread",
             JoinPaths({ForestEdgeFirstVisitPath(), ForestEdgeToSwampPath()}), kSwamp),
        Step("12:lighter_gas_cutter", "the swamp: the lighter, the wire cutter, the gas",
             {Press("Target_zoom_1"), Wait(kBeat), Carry("inventory_stale_bread", "z1_Target_use_stale_bread"),
              Wait(kBeat), Press("z1_lighter"), Wait(kFlight), Press(kClose), Wait(kBeat), Press("Target_zoom_2"),
              Wait(kBeat), Press("z2_wire-cutter"), Wait(kFlight),
              Carry("inventory_empty_teapot", "z2_Target_use_empty_teapot"), Wait(kFlight), Wait(kFlight),
              Press("Target_Back"), UntilState(kForestEdge)},
             kForestEdge),
        Walk(kForestEdge, "Target_Back", kCamp),
        Step("9:lantern_key_tent", "the camp: the chest key, the lantern, the tent's fastenings",
             JoinPaths({PathFrom(PathBefore(camp, "press Target_zoom_1"), "press Target_zoom_2"), LeaveBy("Target_Back", kCart)}),
             kCart),
        Step("7:chest", "the chest into the arrow board", FirstLocationChestPath(), kArrowBoard),
        Step("8:board", "the arrow board: the first bas-relief piece", ArrowBoardPath(), kCart),
        Walk(kCart, "Target_Screen_02", kCamp),
        Walk(kCamp, "Target_Screen_03", kForestEdge),
        Step("11:lit", "the forest edge lit into the forest", ForestEdgeIntoForestPath(), kForest),
        Step("14:bunny", "the forest: the bunny",
             JoinPaths({ForestBunnyPath(), LeaveBy("Target_Screen_05_h1", kUnderTree)}), kUnderTree),
        Step("17:search1", "under the tree, the first search: the wrench", UnderTreeSearch1Path(), kForest),
        Walk(kForest, "Target_Back", kForestEdge),
        Walk(kForestEdge, "Target_Back", kCamp),
        Walk(kCamp, "Target_Screen_07", kTent),
        Step("20:bars", "the tent: the bucket, the note, the wooden bars",
             JoinPaths({PathBefore(tent, "press Target_zoom_1"), LeaveBy("Target_Screen_07_h1", kTentSearch)}), kTentSearch),
        Step("22:search1", "the tent's first search: the fish hook", TentSearch1Path(), kTent),
        Walk(kTent, "Target_Back", kCamp),
        Walk(kCamp, "Target_Back", kCart),
        Step("7:ladder", "the ladder mended, up the hill", FirstLocationHillPath(), kHill),
        Step("45:coal", "the hill: the coal",
             JoinPaths({PathThrough(HillBonfirePath(true), "press z1_Target_take_piece_of_coal"),
                   {Wait(1500), Press(kClose), Wait(kBeat)}, LeaveBy("Target_Screen_20_p1", kRangeFinder)}),
             kRangeFinder),
        Step("46:range_finder", "the range-finder: the magnifying glass, the first eye",
             JoinPaths({RangeFinderLensPath(), RangeFinderControlsPath(), RangeFinderWinPath()}), kHill),
    };
}

std::vector<WholeGameStep> Leg2() {
    const std::vector<DriverStep> tent = TentPath();
    const std::vector<DriverStep> ruins = RuinsPath();
    const std::vector<DriverStep> river = RiverPath();
    const char* const honey = "carry inventory_honey_bowl to z1_Target_use_honey_bowl";
    const size_t honeyAt = StepIndex(ruins, honey);
    // The first visit to the ruins stops two steps short of the honey's carry, so that the second
    // visit begins with the steps leading up to it. With the carry at index 20, this part holds
    // steps 0 to 17 and ruinsSecond begins at 18. Both ends use the same offset and have to change
    // together.
    const std::vector<DriverStep> ruinsFirst(ruins.begin(), ruins.begin() + long(honeyAt) - 2);
    // The second eye carried once the first has settled in its socket.
    const char* const eye1 = "carry inventory_crystal_eye1 to z3_Target_use_crystal";
    // The part up to the first eye ends one past its carry, and After begins at that same place,
    // so the wait is slipped in between without losing or repeating a step. The description in
    // eye1 must occur in the path word for word, since both cuts search for it.
    const std::vector<DriverStep> ruinsSecond =
        JoinPaths({{ruins.begin() + long(honeyAt) - 2, ruins.begin() + long(StepIndex(ruins, eye1)) + 1},
              {Wait(1500)},
              After(ruins, eye1)});
    // The ruins are visited twice because the bowl found on the first visit has to be filled with
    // honey in the forest, and the second eye comes from the search under the tree. A shorter
    // chain runs before it: the long stick from the gate lock is carried into the river's sand for
    // the saber, and the saber to the swamp for the musket. The id 14:to_maze occurs twice in this
    // leg and again in leg 3, so an id does not single out one piece.
    return {
        Walk(kHill, "Target_Back", kCart),
        Walk(kCart, "Target_Screen_02", kCamp),
        Walk(kCamp, "Target_Screen_07", kTent),
        Step("20:letter", "the tent: the note read with the glass",
             JoinPaths({PathFrom(tent, "press Target_zoom_1"), LeaveBy("Target_Screen_08", kRiver)}), kRiver),
        Step("23:rod_ring", "the river: the story, the rod; the sand sifted, the seal ring",
             JoinPaths({PathBefore(river, "press Target_zoom_1"),
                   {Press("Target_zoom_2"), Wait(1000), Carry("inventory_bucket_with_sand", "z2_sito"), Wait(2200),
                    Press("z2_seal_ring"), Wait(kFlight), Press("z2_bucket"), Wait(kFlight), Press(kClose),
                    Wait(1000)},
                   LeaveBy("Target_Screen_08_p1", kLock)}),
             kLock),
        Step("24:long_stick", "the gate lock: the long stick",
             JoinPaths({{Press("long_stick"), Wait(kFlight)}, LeaveBy("Target_Back", kRiver)}), kRiver),
        Step("23:saber", "the river: the saber",
             JoinPaths({{Press("Target_zoom_1"), Wait(1000), Carry("inventory_long_stick", "sand"), Wait(1000), Press("s1"),
                    Wait(1000 + kFlight)},
                   LeaveBy("Target_Back", kTent)}),
             kTent),
        Walk(kTent, "Target_Screen_07_p1", kSafe),
        Step("21:safe", "the safe: the third bas-relief piece", SafePath(), kTent),
        Walk(kTent, "Target_Back", kCamp),
        Walk(kCamp, "Target_Back", kCart),
        Walk(kCart, "Target_Screen_20", kHill),
        Step("45:tin_opener", "the hill: the tin-opener",
             JoinPaths({HillTinOpenerPath(), LeaveBy("Target_Back", kCart)}), kCart),
        Walk(kCart, "Target_Screen_02", kCamp),
        Walk(kCamp, "Target_Screen_07", kTent),
        Walk(kTent, "Target_Screen_07_h1", kTentSearch),
        Step("22:search2", "the tent's second search: the hatchet", TentSearch2Path(), kTent),
        Walk(kTent, "Target_Back", kCamp),
        Walk(kCamp, "Target_Screen_02_h1", kExcavation),
        Step("10:search2", "the excavation's second search", ExcavationSearch2Path(), kCamp),
        Walk(kCamp, "Target_Screen_03", kForestEdge),
        Walk(kForestEdge, "Target_Screen_04", kSwamp),
        Step("12:musket", "the swamp: the saber for the musket",
             {Press("Target_zoom_1"), Wait(kBeat), Carry("inventory_rusty_saber", "z1_Target_musket"), Wait(kBeat),
              Press("z1_sturdy_musket"), Wait(kFlight), Press("Target_Back"), UntilState(kForestEdge)},
             kForestEdge),
        Walk(kForestEdge, "Target_Screen_05", kForest),
        Step("14:to_maze", "the forest into the maze", ForestToMazePath(), kMaze),
        Step("16:maze", "the maze: the map drawn, the walk", MazePath(), kRuins),
        Step("18:handle_slab", "the ruins: the crane handle, the slab", ruinsFirst, kRuins),
        Walk(kRuins, "Target_Back", kMaze),
        Walk(kMaze, "Target_Back", kForest),
        Step("14:honey", "the forest: the honey", ForestHoneyPath(), kForest),
        Walk(kForest, "Target_Screen_05_h1", kUnderTree),
        Step("17:search2", "under the tree, the second search: the second eye", UnderTreeSearch2Path(), kForest),
        Step("14:to_maze", "the forest into the maze again", ForestToMazePath(), kMaze),
        Walk(kMaze, "Target_Screen_06", kRuins),
        Step("18:code", "the ruins: the flies, the eyes, the code, the second bas-relief piece", ruinsSecond,
             kRingsLock),
        Step("19:rings", "the rings lock into the cave", RingsLockPath(), kMummyCave),
        Step("33:snowflake", "the flooded cave: the spring, the snowflake, the cross",
             PathBefore(MummyFloodedPath(), "press Target_Back"), kMummyCave),
    };
}

std::vector<WholeGameStep> Leg3() {
    const std::vector<DriverStep> dynamite = DynamiteCavePath();
    const std::vector<DriverStep> camp = CampPath();
    // The lockpick and the tin-opener are needed at the gate, so the celtic cross comes before it.
    // The errands to the bridge and the island are done before 33:rockfall, because after it the
    // way from the mummy cave back to the ruins is gone. From then on the run goes forward through
    // the dynamite cave, the crystal cave and the stone lock, whose weights open the way to the
    // clearing, and reaches the forest again once the webs are burnt.
    return {
        Walk(kMummyCave, "Target_Back", kRuins),
        Walk(kRuins, "Target_Back", kMaze),
        Walk(kMaze, "Target_Back", kForest),
        Walk(kForest, "Target_Screen_05_p1", kCelticCross),
        Step("15:lockpick", "the celtic cross: the lockpick", CelticCrossPath(), kForest),
        Walk(kForest, "Target_Back", kForestEdge),
        Walk(kForestEdge, "Target_Back", kCamp),
        Walk(kCamp, "Target_Screen_07", kTent),
        Walk(kTent, "Target_Screen_08", kRiver),
        Walk(kRiver, "Target_Screen_08_p1", kLock),
        Step("24:gate", "the gate lock: pried, the lockpick, three levels",
             PathFrom(LockPath(), "carry inventory_tin-opener to Target_lock"), kBridge),
        Step("25:rope", "the bridge: the wedge, the board, the rope", BridgeFirstVisitPath(), kIsland),
        Walk(kIsland, "Target_Screen_10_h1", kChest),
        Step("28:search1", "the chest's first search: the hatchet", ChestSearch1Path(), kIsland),
        Step("26:levee", "the island: the levee cut", JoinPaths({IslandLeveePath(), LeaveBy("Target_Back", kBridge)}),
             kBridge),
        Walk(kBridge, "Target_Back", kRiver),
        Walk(kRiver, "Target_Back", kTent),
        Walk(kTent, "Target_Back", kCamp),
        Walk(kCamp, "Target_Screen_03", kForestEdge),
        Walk(kForestEdge, "Target_Screen_05", kForest),
        Step("14:to_maze", "the forest into the maze", ForestToMazePath(), kMaze),
        Walk(kMaze, "Target_Screen_06", kRuins),
        Walk(kRuins, "Target_Screen_13", kMummyCave),
        Step("33:rockfall", "the mummy cave: the rockfall, the archaeologist, the bunny",
             JoinPaths({MummyRockfallPath(), MummyArchaeologistPath(), MummyBunnyPath(),
                   LeaveBy("Target_Screen_14", kDynamiteCave)}),
             kDynamiteCave),
        Step("34:detonation", "the dynamite cave: the ghost, the web, the detonation, the pick", dynamite,
             kCrystalCave),
        Step("35:stalactite", "the crystal cave: the bait, the stalactite, the wrench, the offer",
             JoinPaths({CrystalCavePath(), LeaveBy("Target_Back", kDynamiteCave)}), kDynamiteCave),
        Walk(kDynamiteCave, "Target_Back", kMummyCave),
        Step("33:crack", "the mummy cave: the crack, the heavy stone", MummyCrackPath(), kDynamiteCave),
        Walk(kDynamiteCave, "Target_Screen_15", kCrystalCave),
        Walk(kCrystalCave, "Target_Screen_15_p1", kStoneLock),
        Step("36:weights", "the stone lock: the weights, the snake", StoneLockPath(), kCrystalCave),
        Walk(kCrystalCave, "Target_Screen_16", kClearing),
        Walk(kClearing, "Target_Screen_16_h1", kAltar),
        Step("38:search1", "the altar stone's first search: the seeds", AltarSearch1Path(), kClearing),
        Walk(kClearing, "Target_Screen_21", kTree),
        Step("47:nail_drawer", "the tree: the mistletoe, the nail file, the crystal, the planks", TreePath(),
             kClearing),
        Walk(kClearing, "Target_Screen_16_h1", kAltar),
        Step("38:search2", "the altar stone's second search: the fire bowl", AltarSearch2Path(), kClearing),
        Step("37:webs", "the clearing: the webs burnt, on to the forest", JoinPaths({{Wait(1000)}, ClearingWebsPath()}),
             kForest),
        Walk(kForest, "Target_Back", kForestEdge),
        Walk(kForestEdge, "Target_Back", kCamp),
        Step("9:shard1", "the camp: the crane handle, the rope cut, the first shard", PathFrom(camp, "press Target_zoom_1"),
             kCamp),
    };
}

std::vector<WholeGameStep> Leg4() {
    // ClockLockerPath is played over three visits: through the press on the penknife, from the
    // locker key up to the metal piece, and from the metal piece to the end. The first cut
    // includes the step it names, which the others do not need, as they start or stop at a carry.
    const std::vector<DriverStep> clockLocker = ClockLockerPath();
    // YardFirePath is cut where the coal is carried. The lever is oiled on the visit before, but
    // the coal comes only from the road's trolley, so 30:outhouse_pipe shuts the close-up and
    // 30:fire opens Target_zoom_3 again before going on with the carry.
    const std::vector<DriverStep> yardFire = YardFirePath();
    // One text marks both the end of the second visit to the clock and the start of the third, so
    // the two parts cannot drift apart.
    const char* const metalPieceBack = "carry inventory_metal_puzzle to Target_use_metal_puzzle";
    // The pieces go back and forth because each find is needed elsewhere. The basket from the hall
    // is carried to the road's clay and the penknife from the clock to the pumpkin; the
    // butterflies caught there are carried to the frog in the hall, which yields the locker key,
    // and that key goes back to the clock for the saw. Moving one of these visits ahead of its
    // item would leave Carried with nothing to pick up.
    return {
        Walk(kCamp, "Target_Screen_07", kTent),
        Walk(kTent, "Target_Screen_08", kRiver),
        Walk(kRiver, "Target_Screen_09", kBridge),
        Step("25:glove", "the bridge: the hammer, the wedge, the wrench, the brush, the glove",
             JoinPaths({BridgeLateChainPath(), LeaveBy("Target_Screen_10", kIsland)}), kIsland),
        Walk(kIsland, "Target_Screen_10_p1", kVines),
        Step("27:vines", "the vines untangled, the tree felled", JoinPaths({VinesUntanglePath(), VinesFellingPath()}),
             kIsland),
        Walk(kIsland, "Target_Screen_10_h1", kChest),
        Step("28:search2", "the chest's second search: the spade", ChestSearch2Path(), kIsland),
        Walk(kIsland, "Target_Screen_11", kRoad),
        Step("29:axle_yoke_hat", "the road: the axle, the yoke, the hat",
             JoinPaths({{Press("Target_zoom_2"), Wait(1000), Press("z2_steel_axle"), Wait(kFlight),
                         Press("z2_weighty_yoke"), Wait(kFlight), Press(kClose), Wait(1000), Press("Target_zoom_3"),
                         Wait(1000), Press("z3_hat"), Wait(1000), Press(kClose), Wait(1000)},
                        RoadToYardPath()}),
             kYard),
        Step("30:switch_clamp", "the yard: the story, the switch, the skeleton, the clamp",
             JoinPaths({YardFirstVisitPath(), YardCabPath(), LeaveBy("Target_Screen_22", kHall)}), kHall),
        Step(
            "48:lantern", "the hall: the basket, the shards, the cloth, the acid, the lantern",
            JoinPaths({HallSkeletonPath(),
                       HallDiaryPath(),
                       {Press("Target_zoom_2"), Wait(1000), Press("z2_acid"), Wait(kFlight), Press(kClose), Wait(1000)},
                       HallLanternPath(),
                       LeaveBy("Target_Screen_22_p1", kClock)}),
            kClock),
        Step("49:penknife", "the clock: the penknife",
             JoinPaths({PathThrough(clockLocker, "press penknife"), {Wait(kFlight)}, LeaveBy("Target_Back", kHall)}),
             kHall),
        Walk(kHall, "Target_Back", kYard),
        Step("30:to_road", "the yard to the road", YardToRoadPath(), kRoad),
        Step("29:clay_butterflies", "the road: the clay, the pumpkin, the butterflies",
             JoinPaths({{Press("Target_zoom_2"), Wait(1000), Carry("inventory_bast-basket", "z2_Target_red_clay"),
                         Wait(2000), Press("z2_i_basket_with_clay"), Wait(kFlight), Press(kClose), Wait(1000)},
                        {Press("Target_zoom_3"), Wait(1000)},
                        // The lantern carried once the pumpkin's cut has played.
                        Between(RoadPumpkinPath(), "carry inventory_penknife to z3_Target_use_penknife_lantern",
                                "carry inventory_lantern2 to z3_Target_use_penknife_lantern"),
                        {Wait(1500)},
                        PathFrom(RoadPumpkinPath(), "carry inventory_lantern2 to z3_Target_use_penknife_lantern"),
                        RoadToYardPath()}),
             kYard),
        Walk(kYard, "Target_Screen_22", kHall),
        Step("48:key", "the hall: the frog, the locker key",
             JoinPaths({{Wait(1000), Press("Target_zoom_2"), Wait(1000)},
                        PathFrom(HallFrogPath(), "carry inventory_butterflyes to z2_Target_use_butterflyes"),
                        LeaveBy("Target_Screen_22_p1", kClock)}),
             kClock),
        Step("49:saw", "the clock: the locker, the metal-working saw",
             JoinPaths({PathFrom(PathBefore(clockLocker, metalPieceBack),
                                 "carry inventory_locker_key to Target_use_locker_key"),
                        LeaveBy("Target_Back", kHall)}),
             kHall),
        Walk(kHall, "Target_Back", kYard),
        Step("30:outhouse_pipe", "the yard: the outhouse, the pipe, the lever oiled",
             JoinPaths({YardOuthousePath(),
                        YardPipePath(),
                        PathBefore(yardFire, "carry inventory_coal to z3_Target_use_coal"),
                        {Press(kClose), Wait(1000)},
                        YardToRoadPath()}),
             kRoad),
        Step("29:coal", "the road: the jack, the axle, the wheel, the trolley, the coal",
             JoinPaths({RoadTrolleyPath(), RoadToYardPath()}), kYard),
        Step("30:fire", "the yard: the coal, the fire, the yoke",
             JoinPaths({{Press("Target_zoom_3"), Wait(1000)},
                        PathFrom(yardFire, "carry inventory_coal to z3_Target_use_coal"),
                        LeaveBy("Target_Screen_12_h1", kUnderTrain)}),
             kUnderTrain),
        Step("31:search1", "under the train, the first search", UnderTrainSearch1Path(), kYard),
        Walk(kYard, "Target_Screen_22", kHall),
        Walk(kHall, "Target_Screen_22_p1", kClock),
        Step("49:lever", "the clock: the metal piece back, six drops, the lever",
             JoinPaths({PathFrom(clockLocker, metalPieceBack), ClockSolvePath()}), kHall),
        Walk(kHall, "Target_Back", kYard),
        Step("30:to_controls", "the yard into the cab, on to the controls", YardToControlsPath(), kControls),
        // Back in the yard, the train moves off at once.
        Step("32:lever", "the controls: the bars, the lever; the train moved",
             JoinPaths({ControlBarsPath(), ControlLeverPath(), {Wait(5000)}}), kYard),
        Walk(kYard, "Target_Screen_12_h1", kUnderTrain),
        Step("31:shard4", "under the train, the second search: the fourth shard", UnderTrainSearch2Path(), kYard),
    };
}

// The story table's rows each step plays.
const std::map<std::string, std::vector<std::string>>& RowsOfSteps() {
    // Keyed by a step's id, with the ids of the story's rows as values; the two often look alike
    // but are separate names. A piece that crosses into another scene may play rows of that scene,
    // as 40:door plays 41:visit and 32:lever plays 30:departure. An id without an entry plays no
    // rows, and WholeGameMoves then drops the piece, so a new piece that advances the story needs
    // its line here. 7:chest has none because 8:chest is counted with 8:board.
    static const std::map<std::string, std::vector<std::string>> rows = {
        // leg 1
        {"7:wheel", {"7:colonel", "7:wheel", "7:cart"}},
        {"9:story", {"9:story"}},
        {"10:search1", {"10:search1"}},
        {"7:teapot", {"7:teapot"}},
        {"11:shovel", {"11:showel", "11:bread"}},
        {"12:lighter_gas_cutter", {"12:bread", "12:teapot", "12:wire_cutter"}},
        {"9:lantern_key_tent", {"9:digs", "9:lantern", "9:fastenings"}},
        {"8:board", {"8:board", "8:chest"}},
        {"11:lit", {"11:lantern_way"}},
        {"14:bunny", {"14:bunny"}},
        {"17:search1", {"17:search1"}},
        {"20:bars", {"20:story", "20:wrench", "20:note", "20:bucket"}},
        {"22:search1", {"22:search1"}},
        {"7:ladder", {"7:ladder"}},
        {"45:coal", {"45:coal"}},
        {"46:range_finder", {"46:sign_and_ring", "46:controls", "46:win", "46:take"}},
        // leg 2
        {"20:letter", {"20:letter", "20:magnifier"}},
        {"23:rod_ring", {"23:story", "23:rod", "23:sieve"}},
        {"24:long_stick", {"24:stick"}},
        {"23:saber", {"23:saber"}},
        {"21:safe", {"21:safe"}},
        {"45:tin_opener", {"45:tin_opener"}},
        {"22:search2", {"22:search2"}},
        {"10:search2", {"10:search2"}},
        {"12:musket", {"12:musket"}},
        {"16:maze", {"16:maze"}},
        {"18:handle_slab", {"18:bowl_and_trowel", "18:scutch", "18:musket"}},
        {"14:honey", {"14:honey"}},
        {"17:search2", {"17:search2"}},
        {"18:code", {"18:honey", "18:eyes_and_code"}},
        {"19:rings", {"19:rings"}},
        {"33:snowflake", {"33:spring", "33:snowflake", "33:cross"}},
        // leg 3
        {"15:lockpick", {"15:cross"}},
        {"24:gate", {"24:pried", "24:lock"}},
        {"25:rope", {"25:board", "25:moss", "25:rope"}},
        {"28:search1", {"28:search1"}},
        {"26:levee", {"26:levee"}},
        {"33:rockfall", {"33:rockfall", "33:archaeologist", "33:bunny"}},
        {"34:detonation", {"34:ghost", "34:web", "34:wire_and_knife", "34:pick", "34:statuette", "34:detonation"}},
        {"35:stalactite", {"35:bait", "35:stalactite", "35:wrench"}},
        {"33:crack", {"33:crack"}},
        {"36:weights", {"36:weights"}},
        {"38:search1", {"38:search1"}},
        {"47:nail_drawer", {"47:mistletoe", "47:bird", "47:poison", "47:crystal", "47:planks"}},
        {"38:search2", {"38:search2"}},
        {"37:webs", {"37:webs"}},
        {"9:shard1", {"9:crane", "9:knife"}},
        // leg 4
        {"25:glove", {"25:wedge", "25:crate", "25:bolt", "25:glove"}},
        {"27:vines", {"27:vines", "27:tree"}},
        {"28:search2", {"28:search2"}},
        {"29:axle_yoke_hat", {"29:cart", "29:hat"}},
        {"30:switch_clamp", {"30:story", "30:switch", "30:clamp"}},
        {"48:lantern", {"48:basket", "48:shards", "48:cloth", "48:acid", "48:lantern"}},
        {"49:penknife", {"49:penknife"}},
        {"29:clay_butterflies", {"29:clay", "29:pumpkin", "29:butterflies"}},
        {"48:key", {"48:frog"}},
        {"49:saw", {"49:key_in", "49:key_turn", "49:door"}},
        {"30:outhouse_pipe", {"30:outhouse", "30:pipe", "30:lever"}},
        {"29:coal", {"29:trolley"}},
        {"30:fire", {"30:fire", "30:yoke"}},
        {"31:search1", {"31:search1"}},
        {"49:lever", {"49:metal", "49:clock"}},
        {"32:lever", {"32:bars", "32:lever", "30:departure"}},
        {"31:shard4", {"31:search2"}},
        // leg 5
        {"45:saw_fire_glass",
         {"45:saw_handle", "45:strokes", "45:firewood", "45:saw", "45:bonfire", "45:glass_shards", "45:molten_glass"}},
        {"23:fake_crystal", {"23:fake_crystal"}},
        {"12:planks2", {"12:saw"}},
        {"13:shard5", {"13:ford"}},
        {"40:door",
         {"40:pliers", "40:boat_hook", "40:winch", "40:horn", "40:dog", "40:catch", "40:wire", "40:door", "41:visit"}},
        {"41:room", {"41:room", "41:chair", "41:hatch"}},
        {"43:search1", {"43:search1"}},
        {"41:handle",
         {"41:fan_and_kindling", "41:candle", "41:fire", "41:stove_fire", "41:cupboard", "41:tea", "41:cellar_handle"}},
        {"43:search2", {"43:search2"}},
        {"41:to_cellar_door", {"41:old_man"}},
        {"42:door", {"42:handle", "42:board", "42:open"}},
        {"44:shard3", {"44:lemon", "44:eyes", "44:sleep"}},
        {"39:ritual", {"39:lay", "39:first_place", "39:exchanges"}},
        {"37:ending", {"37:ending"}},
    };
    return rows;
}


std::vector<WholeGameStep> Leg5() {
    // Leg 1 played this path through the taking of the coal; here it goes on from the firewood's
    // carry. The step that opens the close-up lies in the part left out, so 45:saw_fire_glass
    // presses Target_zoom_1 itself before joining the rest.
    const std::vector<DriverStep> bonfire = HillBonfirePath(true);
    // Only the part from the saw's carry is used. The swamp's earlier doings were spelled out step
    // by step in legs 1 and 2.
    const std::vector<DriverStep> swamp = SwampPath();
    // The path brings its own items when played alone. Left in, the grants would hand over things
    // the run is meant to have earned, and a missing link in the story would go unnoticed.
    const std::vector<DriverStep> hatch = WithoutGrants(HouseHatchCandlePath());
    // The saw from the clock and the firewood make the molten glass, and the shards are pressed
    // into the river's mould before the glass is poured, so the fake crystal exists by the time
    // the village is reached. The door there takes kACrystal, which picks the fake one if it is
    // carried and a shard otherwise; another order of play may thus arrive with shards alone. At
    // the ritual the fake crystal is laid first and the shards after it.
    return {
        Step("30:to_road", "the yard to the road", YardToRoadPath(), kRoad),
        Step("29:to_island", "the road to the island", RoadToIslandPath(), kIsland),
        Walk(kIsland, "Target_Back", kBridge),
        Walk(kBridge, "Target_Back", kRiver),
        Walk(kRiver, "Target_Back", kTent),
        Walk(kTent, "Target_Back", kCamp),
        Walk(kCamp, "Target_Back", kCart),
        Walk(kCart, "Target_Screen_20", kHill),
        Step("45:saw_fire_glass", "the hill: the saw, the bonfire, the molten glass",
             JoinPaths({HillSawPath(),
                        {Press("Target_zoom_1"), Wait(1500)},
                        PathFrom(bonfire, "carry inventory_firewood to z1_Target_take_piece_of_coal"),
                        LeaveBy("Target_Back", kCart)}),
             kCart),
        Walk(kCart, "Target_Screen_02", kCamp),
        Walk(kCamp, "Target_Screen_07", kTent),
        Walk(kTent, "Target_Screen_08", kRiver),
        Step("23:fake_crystal", "the river: the mould, the glass, the fake crystal",
             {Press("Target_zoom_2"), Wait(1000), CarryShardsTo("z2_Target_use_molten_red_glass"), Wait(1000),
              Carry("inventory_molten_red_glass", "z2_Target_use_molten_red_glass"), Wait(1000),
              // Emptied, the close-up closes by itself.
              Press("z2_fake_crystal"), Wait(1000 + kFlight), Press("Target_Back"), UntilState(kTent)},
             kTent),
        Walk(kTent, "Target_Back", kCamp),
        Walk(kCamp, "Target_Screen_03", kForestEdge),
        Walk(kForestEdge, "Target_Screen_04", kSwamp),
        Step("12:planks2", "the swamp: the fallen tree sawn through",
             PathFrom(swamp, "carry inventory_saw to Target_use_saw"), kSwamp),
        Walk(kSwamp, "Target_Screen_04_p1", kPlankFord),
        Step("13:shard5", "the plank ford: the planks laid, the fifth shard", PlankFordPath(), kSwamp),
        Step("12:to_village", "the swamp on to the village", SwampToVillagePath(), kVillage),
        // The old man's story plays as the house is first entered.
        Step("40:door", "the village: the pliers, the boat hook, the horn, the dog, the old man's door, his story",
             JoinPaths({VillagePliersPath(), VillageBoatHookPath(), VillageWellPath(), VillageDogPath(),
                        VillageDoorPath(kACrystal), HouseFirstVisitPath()}),
             kHouse),
        Step("41:room", "the house: the chair, the oven fork, the flower, the hatch",
             JoinPaths({HouseRoomPath(), LeaveBy("Target_Screen_18_h1", kAttic)}), kAttic),
        Step("43:search1", "the attic's first search: the red candle", AtticSearch1Path(), kHouse),
        Step("41:handle", "the house: the candle, the fire, the cupboard, the tea, the cellar handle",
             JoinPaths({hatch, HouseFirePath(), HouseCupboardPath(), HouseTeaPath(), HouseHandlePath(),
                        LeaveBy("Target_Screen_18_h1", kAttic)}),
             kAttic),
        Step("43:search2", "the attic's second search: the cup of water", AtticSearch2Path(), kHouse),
        Step("41:to_cellar_door", "the old man asleep, the carpet away", HouseCellarDoorPath(), kCellarDoor),
        Step("42:door", "the cellar door: the handle, the board, the turn",
             JoinPaths({CellarDoorHandlePath(), CellarDoorSolvePath(), CellarDoorOpenPath()}), kHouse),
        Walk(kHouse, "Target_Screen_19", kCellar),
        Step("44:shard3", "the cellar: the lemon, the eyes, the monster asleep, the third shard",
             JoinPaths({WithoutGrants(CellarItemsPath()), CellarEyesPath(), CellarShardPath()}), kHouse),
        Walk(kHouse, "Target_Back", kVillage),
        Walk(kVillage, "Target_Back", kSwamp),
        Walk(kSwamp, "Target_Back", kForestEdge),
        Walk(kForestEdge, "Target_Screen_05", kForest),
        Walk(kForest, "Target_Screen_16", kClearing),
        Walk(kClearing, "Target_Screen_16_p1", kRitual),
        Step("39:ritual", "the ritual: the crystals laid and exchanged",
             JoinPaths({{Carry("inventrory_fake_crystal", "Target_use_crystals"), Wait(1000),
                         CarryShardsTo("Target_use_crystals"), Wait(1000)},
                        RitualExchangePath()}),
             kClearing),
        Step("37:ending", "the clearing: the ending", ClearingEndingPath(), STATE_GAMEEND),
        Step("51:menu", "the game end's menu button", {Press("GAMEEND_exit"), UntilState(STATE_MAIN_MENU)},
             STATE_MAIN_MENU),
    };
}

} // namespace whole_game

// Puts the legs in order and fills in what Step left open: each piece's rows and the state it
// starts in. The difficulty touches only the first leg, through the new player's dialog and the
// tutorial's answer.
std::vector<WholeGameLeg> WholeGameLegs(int difficulty) {
    using namespace whole_game;
    std::vector<WholeGameLeg> legs = {
        {"leg 1: the first location, the camp, the swamp, the forest, the tent, the hill", Leg1(difficulty)},
        {"leg 2: the river, the safe, the searches, the maze, the ruins, the rings lock", Leg2()},
        {"leg 3: the gate, the island, the caves, the clearing, the camp's shard", Leg3()},
        {"leg 4: the vines, the road, the station", Leg4()},
        {"leg 5: the hill's glass, the village, the house, the cellar, the ritual, the end", Leg5()},
    };
    // Carries the state across pieces and across legs. The first piece runs from the main menu to
    // 7, 7:wheel from 7 to 7, and the walk 7:to_9 from 7 to 9. The start is taken from the piece
    // before and not from the id, so a piece put in between has to begin where its forerunner ends
    // and end where its follower begins.
    int at = STATE_MAIN_MENU;
    for (WholeGameLeg& leg : legs)
        for (WholeGameStep& step : leg.steps) {
            // Looked up by id, so pieces that share an id share their rows. A piece without an
            // entry keeps its empty list.
            const auto rows = RowsOfSteps().find(step.id);
            if (rows != RowsOfSteps().end())
                step.rows = rows->second;
            step.from = at;
            at = step.to;
        }
    return legs;
}

// Turns the fixed run into pieces that can be played in another order. Plain walks have no rows
// and fall away, and so do pieces such as 14:to_maze or 7:chest, whose passage the table of ways
// offers instead. The new player's start and the game end's button have no rows either; they are
// kept for the state they start in, which no way leaves.
std::vector<WholeGameStep> WholeGameMoves(int difficulty) {
    std::vector<WholeGameStep> moves;
    for (const WholeGameLeg& leg : WholeGameLegs(difficulty))
        for (const WholeGameStep& step : leg.steps)
            if (!step.rows.empty() || step.from == STATE_MAIN_MENU || step.from == STATE_GAMEEND)
                moves.push_back(step);
    // A walk the story's order takes at a move's end is left to the ways: in another order
    // it may lead elsewhere, or be gone.
    for (WholeGameStep& move : moves) {
        std::vector<DriverStep>& path = move.steps;
        const size_t n = path.size();
        // Only a press followed directly by a wait for a state can be a closing walk. A move that
        // ends in something else, such as 32:lever with its last wait, stays whole. The size is
        // tested first because both indices count back from the end.
        if (n < 2 || path[n - 2].kind != DriverStep::Kind::kPress || path[n - 1].kind != DriverStep::Kind::kUntilState)
            continue;
        // Finds the scene the move stands in just before its closing walk: the last state waited
        // for earlier in the path, or the move's start if there is none. The loop stops short of
        // the final pair, whose state is the walk's destination.
        int before = move.from;
        for (size_t k = 0; k + 2 < n; ++k)
            if (path[k].kind == DriverStep::Kind::kUntilState)
                before = int(path[k].value);
        // A walk is cut only if a way has the same start, end and target and is a single press.
        // 12:musket has nine steps, the last two pressing Target_Back and waiting for 11; no
        // earlier state is waited for, so it stands in 12, the swamp's way back matches, and seven
        // steps remain with the move now ending in 12. Ways that take more than one press have
        // longer paths and are not matched, and 51:menu stays whole because no way starts at the
        // game's end.
        for (const WholeGameWay& way : WholeGameWays())
            if (way.step.from == before && way.step.to == move.to && way.step.steps.size() == 3 &&
                way.step.steps[1].widget == path[n - 2].widget) {
                // After the cut the index n - 2 lies past the end, so the search has to stop here;
                // another turn of the loop would read a step that is gone.
                path.resize(n - 2);
                move.to = before;
                break;
            }
    }
    return moves;
}

namespace whole_game {

// The walks open to the player, each with the rows that govern it. A way opens once all rows in
// after are done and closes once all rows in until are done, so two rows in until close it only
// together: the forest leads into the maze after 33:rockfall alone, and stops doing so when
// 18:scutch is done too. Left empty, after means open from the start and until means never closed.
std::vector<WholeGameWay> Ways() {
    using Rows = std::vector<std::string>;
    // For a passage that takes one press. No leg chains these walks, so the start that
    // WholeGameLegs would otherwise fill in is set here.
    auto way = [](int from, const char* target, int to, Rows after = {}, Rows until = {}) {
        WholeGameStep step = Walk(from, target, to);
        step.from = from;
        return WholeGameWay{step, after, until};
    };
    // For a passage that needs a scene's own path, such as the one between the road and the yard.
    // The id has the same form as a walk's, 29:to_30 for instance, and the steps go through Step,
    // so carries on the way are checked as in the legs.
    auto path = [](int from, std::vector<DriverStep> steps, int to, Rows after = {}, Rows until = {}) {
        WholeGameStep step = Step(std::to_string(from) + ":to_" + std::to_string(to),
                                  "on to state " + std::to_string(to), std::move(steps), to);
        step.from = from;
        return WholeGameWay{step, after, until};
    };
    // A target that changes its destination stands here twice, with the row that switches it in
    // the until of one and the after of the other: Target_Screen_19 leads from the house to the
    // cellar door until 42:open and to the cellar from then on. Some scenes have a way in and none
    // out, among them the arrow board, the safe, the celtic cross and the ritual. The moves played
    // there must bring the player out themselves, and WholeGameMoves leaves their endings on
    // because no way matches them.
    return std::vector<WholeGameWay>{
        way(kCart, "Target_Screen_02", kCamp, {"7:cart"}),
        path(kCart, FirstLocationChestPath(), kArrowBoard, {"7:cart"}, {"8:chest"}),
        way(kCart, "Target_Screen_20", kHill, {"7:ladder"}),
        way(kHill, "Target_Back", kCart),
        way(kHill, "Target_Screen_20_p1", kRangeFinder, {}, {"46:take"}),
        way(kRangeFinder, "Target_Back", kHill),
        way(kCamp, "Target_Back", kCart),
        way(kCamp, "Target_Screen_02_h1", kExcavation),
        way(kExcavation, "Target_Back", kCamp),
        way(kCamp, "Target_Screen_03", kForestEdge),
        way(kCamp, "Target_Screen_07", kTent, {"9:fastenings"}),
        way(kForestEdge, "Target_Back", kCamp),
        way(kForestEdge, "Target_Screen_04", kSwamp),
        way(kForestEdge, "Target_Screen_05", kForest, {"11:lantern_way"}),
        way(kSwamp, "Target_Back", kForestEdge),
        way(kSwamp, "Target_Screen_04_p1", kPlankFord),
        path(kSwamp, SwampToVillagePath(), kVillage, {"12:saw"}),
        way(kForest, "Target_Back", kForestEdge),
        way(kForest, "Target_Screen_05_h1", kUnderTree),
        way(kUnderTree, "Target_Back", kForest),
        way(kForest, "Target_Screen_05_p1", kCelticCross),
        // Once the caves have fallen in and the crane handle is out of the ruins, the way
        // leads to the clearing.
        path(kForest, ForestToMazePath(), kMaze, {"14:bunny"}, {"33:rockfall", "18:scutch"}),
        way(kForest, "Target_Screen_16", kClearing, {"37:webs"}),
        way(kMaze, "Target_Back", kForest),
        way(kMaze, "Target_Screen_06", kRuins, {"16:maze"}),
        way(kRuins, "Target_Back", kMaze),
        way(kRuins, "Target_Screen_13", kRingsLock, {"18:musket", "18:honey"}, {"19:rings"}),
        way(kRuins, "Target_Screen_13", kMummyCave, {"19:rings"}, {"33:rockfall"}),
        way(kRingsLock, "Target_Back", kRuins),
        way(kMummyCave, "Target_Back", kRuins, {}, {"33:rockfall"}),
        way(kMummyCave, "Target_Screen_14", kDynamiteCave, {"33:rockfall"}),
        way(kDynamiteCave, "Target_Back", kMummyCave),
        way(kDynamiteCave, "Target_Screen_15", kCrystalCave, {"34:detonation"}),
        way(kCrystalCave, "Target_Back", kDynamiteCave),
        way(kCrystalCave, "Target_Screen_15_p1", kStoneLock),
        way(kCrystalCave, "Target_Screen_16", kClearing, {"36:weights"}),
        way(kClearing, "Target_Back", kCrystalCave),
        way(kClearing, "Target_Screen_16_h1", kAltar),
        way(kAltar, "Target_Back", kClearing),
        way(kClearing, "Target_Screen_16_p1", kRitual),
        way(kClearing, "Target_Screen_21", kTree, {}, {"47:planks"}),
        way(kClearing, "Target_Screen_05", kForest, {"37:webs"}),
        way(kTree, "Target_Back", kClearing),
        way(kTent, "Target_Back", kCamp),
        way(kTent, "Target_Screen_07_h1", kTentSearch),
        way(kTentSearch, "Target_Back", kTent),
        way(kTent, "Target_Screen_07_p1", kSafe),
        way(kTent, "Target_Screen_08", kRiver, {"20:story"}),
        way(kRiver, "Target_Back", kTent),
        way(kRiver, "Target_Screen_08_p1", kLock, {"23:story"}, {"24:lock"}),
        way(kRiver, "Target_Screen_09", kBridge, {"24:lock"}),
        way(kLock, "Target_Back", kRiver),
        way(kBridge, "Target_Back", kRiver),
        way(kBridge, "Target_Screen_10", kIsland, {"25:rope"}),
        way(kIsland, "Target_Back", kBridge),
        way(kIsland, "Target_Screen_10_h1", kChest),
        way(kChest, "Target_Back", kIsland),
        way(kIsland, "Target_Screen_10_p1", kVines),
        way(kIsland, "Target_Screen_11", kRoad, {"27:tree"}),
        path(kRoad, RoadToIslandPath(), kIsland),
        path(kRoad, RoadToYardPath(), kYard),
        path(kYard, YardToRoadPath(), kRoad),
        way(kYard, "Target_Screen_22", kHall),
        way(kYard, "Target_Screen_12_h1", kUnderTrain),
        way(kUnderTrain, "Target_Back", kYard),
        path(kYard, YardToControlsPath(), kControls),
        way(kHall, "Target_Back", kYard),
        way(kHall, "Target_Screen_22_p1", kClock),
        way(kClock, "Target_Back", kHall),
        way(kVillage, "Target_Back", kSwamp),
        way(kVillage, "Target_Screen_18", kHouse, {"40:door"}),
        way(kHouse, "Target_Back", kVillage),
        way(kHouse, "Target_Screen_18_h1", kAttic),
        way(kAttic, "Target_Back", kHouse),
        way(kHouse, "Target_Screen_19", kCellarDoor, {"41:old_man"}, {"42:open"}),
        way(kHouse, "Target_Screen_19", kCellar, {"42:open"}),
        way(kCellarDoor, "Target_Back", kHouse),
    };
}

} // namespace whole_game

const std::vector<WholeGameWay>& WholeGameWays() {
    // Built once, at the first call, and not changed afterwards. WholeGameRoute keeps pointers to
    // these entries while it searches, which works because the list stays where it is.
    static const std::vector<WholeGameWay> ways = whole_game::Ways();
    return ways;
}

// Finds a route with the fewest ways for the rows done so far; walking is taken to do no rows, so
// the same ways stay open throughout the search. With from equal to to, the answer is true with no
// walks. When no route exists, the answer is false and walks keeps what it held before the call.
bool WholeGameRoute(int from, int to, const std::function<bool(const std::string& row)>& done,
                    std::vector<WholeGameStep>& walks) {
    // True for an empty list. That suits after, where no rows means no condition, but for until it
    // would count a way that never closes as closed, which is why the search tests until for
    // emptiness first.
    auto all = [&done](const std::vector<std::string>& rows) { return std::all_of(rows.begin(), rows.end(), done); };
    // Breadth first: the way each state is first reached by.
    std::map<int, const WholeGameWay*> reachedBy = {{from, nullptr}};
    // The queue grows while it is read, so it is walked by index; an iterator would be lost when
    // the vector moves its contents.
    std::vector<int> queue = {from};
    // A state enters the map and the queue only the first time it is reached, so the way kept for
    // it lies on a shortest route and circles, such as the camp to the tent and back, come to an
    // end. The search stops once the goal is in the map, after the ways of the state at hand have
    // been gone through.
    for (size_t k = 0; k < queue.size() && !reachedBy.count(to); ++k)
        for (const WholeGameWay& way : WholeGameWays())
            if (way.step.from == queue[k] && all(way.after) && (way.until.empty() || !all(way.until)) &&
                reachedBy.emplace(way.step.to, &way).second)
                queue.push_back(way.step.to);
    if (!reachedBy.count(to))
        return false;
    walks.clear();
    // Follows the ways back from the goal and puts each in front, so the walks come out in the
    // order they are taken. From 7 to 10 with 7:cart done, 10 was reached from 9 and 9 from 7,
    // which gives 7:to_9 and then 9:to_10. The loop ends before it would use the start's entry,
    // which holds a null pointer.
    for (int at = to; at != from; at = reachedBy[at]->step.from)
        walks.insert(walks.begin(), reachedBy[at]->step);
    return true;
}

const std::vector<std::pair<std::string, std::string>>& WholeGameRowsNotPlayed() {
    // The run plays every row.
    static const std::vector<std::pair<std::string, std::string>> rows;
    return rows;
}

// Tells the steps a player could make from those that set the game up from outside. Entering a
// scene, granting an item and travelling are refused; calls are judged by their description, and
// the remaining kinds, presses and waits among them, are accepted.
bool IsPlayerInput(const DriverStep& step) {
    switch (step.kind) {
    case DriverStep::Kind::kEnter:
    case DriverStep::Kind::kGrant:
    case DriverStep::Kind::kTravel: return false;
    // A call's description is kept in its widget field and is compared from its first character:
    // "type the name Vera" passes by "type the name ". The steps made by Carried pass by "carry ".
    case DriverStep::Kind::kCall:
        // The calls that only press, drag, carry, type or let the clock run.
        for (const char* input : {"open the main menu", "type the name ", "the intro to its end", "turn ring ", "carry ",
                                  "turn the ring", "slide B to ", "drop SQUARE_", "find every object of state ",
                                  "carry the crystal shards to ", "move to ", "pick up "})
            if (step.widget.rfind(input, 0) == 0)
                return true;
        // A call whose wording matches none of the beginnings counts as not the player's, so a new
        // kind of input made as a call, or a reworded description, needs its beginning in the list
        // above.
        return false;
    default: return true;
    }
}

} // namespace testing_support
