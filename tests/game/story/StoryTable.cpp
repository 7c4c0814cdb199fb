/*
 * Builds, as plain data, the table of story steps that the searches play through: which step
 * follows which, what items it takes and gives, which members it sets and which places it shuts.
 * Row collects one step through chained calls and turns into a StoryStep when it lands in the list
 * in MakeStory, which also fills in the items with several uses, the stretch shut in and the end.
 * GameStory builds that table once and shares it. The four variant functions each change one row
 * in their own copy, so the tests can check that the search notices the dead end. Steps, items,
 * members and places are tied together by text alone, so a spelling must match wherever it is
 * used.
 */
#include "tests/game/story/StoryTable.h"

#include <cstdlib>
#include <initializer_list>

namespace testing_support {

// Its own namespace: the game's test files compile as one unit.
namespace story_table {

using Names = std::initializer_list<const char*>;

// One row written as a chain: Row("45:saw").After({...}).Uses({...}).Gives({...}).
class Row {
public:
    explicit Row(const char* id) {
        step_.id = id;
        // atoi stops at the first character that is not a digit, so "45:saw_handle" gives 45. An
        // id without leading digits would give 0 and fail the test that compares the start of the
        // id with this number and a colon.
        step_.state = std::atoi(id);
    }
    // A step listed here must be taken before this one. Naming the row is not enough for the
    // tests: it must also give an item this row needs or uses, or set a member, so that the
    // ordering rests on something the game can show.
    Row& After(Names ids) { return Add(step_.after, ids); }
    // The item has to be carried but stays with the player, so a row that needs it can be shut out
    // by one that uses it up. "15:cross" needs the trowel and "25:moss" uses it; the moss waits
    // for "24:lock", which uses the lockpick that "15:cross" gives, so the cross comes first.
    Row& Needs(Names items) { return Add(step_.needs, items); }
    // One item of the list is enough, and it is not used up. A second call widens the same list
    // instead of adding a second condition. "40:door" has no row before it that names a shard, yet
    // one is always carried there: the way to it runs through "25:crate", whose naildrawer comes
    // from "47:crystal" together with shard 2, and "39:lay", which uses the shards, needs shard 3
    // from behind that door.
    Row& NeedsOneOf(Names items) { return Add(step_.needsOneOf, items); }
    // The item is used up, or loses one use if the table's charges give it several. Two rows that
    // use or need the same item compete for it, and that is where the order of play can lead into
    // a dead end.
    Row& Uses(Names items) { return Add(step_.uses, items); }
    Row& Gives(Names items) { return Add(step_.gives, items); }
    // The state is the one that owns the member, often not the row's own: "46:sign_and_ring" asks
    // for a member of the camp. The value can be overtaken later. "46:win" sets m_iCurState to 2,
    // "46:take" sets it to 3, and only then does "10:search2" ask for 2, so the play in row order
    // relies on 3 meeting a requirement of 2.
    Row& Requires(int state, const char* member, int value = 1) {
        step_.needsMembers.push_back({state, member, value});
        return *this;
    }
    // A row may set the same member that an earlier row set, with a new value: "45:strokes" sets
    // m_iSawClickCnt to 3 and "45:saw" sets it to 4. A row that closes a place must set at least
    // one member, or the ordering test fails.
    Row& Sets(int state, const char* member, int value = 1) {
        step_.sets.push_back({state, member, value});
        return *this;
    }
    // The step can be taken only while this place is open. The place is known by state and name
    // together, because "Target_zoom_3" is used in states 9, 20 and 29 for three different places.
    Row& Through(int state, const char* place) {
        step_.through.push_back({state, place});
        return *this;
    }
    // Taking the step shuts the place, at once if the last argument is left out, otherwise when
    // the steps listed there are done too. Steps that empty a place together must name each other:
    // "41:stove_fire" names "41:tea" and the other way round, so whichever is taken second does
    // the closing. If one of them left the other out, taking it first would shut the other out for
    // good.
    Row& Closes(StoryGateKind kind, int state, const char* place, Names with = {}) {
        // The inner braces around the two iterators build the list of names from the range. They
        // do not make a list of two strings, because a pointer to const char* does not convert to
        // std::string.
        step_.closes.push_back({kind, {state, place}, {with.begin(), with.end()}});
        return *this;
    }
    // Left implicit so that a finished chain can stand directly in the list of steps. It copies
    // the step, so nothing refers to the temporary Row once the list is built.
    operator StoryStep() const { return step_; }

private:
    // Appends instead of replacing, and keeps duplicates because they count: "33:crack" names
    // inventory_pick twice and so takes two of its uses. With one each for "34:statuette" and
    // "35:stalactite" that makes the 4 uses the charges grant. A new row that uses the pick needs
    // that number raised as well. The names are copied into strings here, so the short-lived
    // initializer list is not kept.
    Row& Add(std::vector<std::string>& list, Names names) {
        list.insert(list.end(), names.begin(), names.end());
        return *this;
    }
    StoryStep step_;
};

// Short names for the three kinds used more than once in the table; the ways that lead elsewhere
// and the members not saved are written in full. A removed target can also mark a step that cannot
// be taken twice, as "46:controls" does with its "video".
const StoryGateKind kRemoved = StoryGateKind::kTargetRemoved;
const StoryGateKind kEmptied = StoryGateKind::kCloseUpEmptied;
const StoryGateKind kWhileFalse = StoryGateKind::kWayWhileFalse;

// Places the story closes for good, and the steps that need them.
const int kCamp = 9, kForest = 14, kTent = 20, kRiver = 23, kMummyCave = 33, kClearing = 37, kHill = 45;
// "46:sign_and_ring" closes it, and both rows that pass through it come earlier. The lantern is
// required through m_bLatternTaken, and the fastenings lead to "20:story", then "20:wrench", whose
// wooden bars "7:ladder" uses.
const char* const kCampCloseUp3 = "Target_zoom_3";    // shown while the range-finder is unsolved
// "19:rings" closes it after both rows that pass through it. The note leads through the letter and
// the magnifier to "18:eyes_and_code"; the bucket leads through the sieve's seal ring to the safe,
// which gives the third bas-relief piece the rings use.
const char* const kTentCloseUp3 = "Target_zoom_3";    // removed once the rings lock has begun
// Only "24:stick" passes through here, and "24:lock" closes it. The stick cannot be lost: it
// yields the saber, then the musket that "18:musket" uses, and the rings, the spring and the
// lockpick all come after that.
const char* const kToTheLock = "Target_Screen_08_p1"; // hidden for good once the gate is open
// Leads to the clearing once the caves have fallen in and the crane handle is out of the ruins.
const char* const kToTheMaze = "Target_Screen_05_p2";
// The levee cannot be cut too early. It lies behind "24:lock", whose lockpick is won with the
// snowflake, and that takes the bucket of water drawn at this spring.
const char* const kSpring = "Target_use_bucket";   // dry once the levee is cut
// The planks need "47:crystal", which needs "47:bird", so those two are never lost. "47:mistletoe"
// and "47:poison" can be: the planks do not wait for them, and no later row depends on them, so
// the end stays reachable without them.
const char* const kToTheTree = "Target_Screen_21"; // the clearing's way to the tree, gone with the planks
// All four rows of the saw pass through it, and no row of the story as built here closes it. After
// the strokes the firewood and the saw can therefore be taken in either order;
// WithFirewoodClosingTheSaw adds the closing that breaks this.
const char* const kSawCloseUp = "Target_zoom_2";

// The index is one less than the number in the name: kShards[4] is the fifth shard, given by
// "13:ford". The first, second and fourth are given by rows that spell the name out, so a change
// here must be made in "9:knife", "47:crystal" and "31:search2" too.
const char* const kShards[] = {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2",
                               "inventrory_crystal_shard_cnt3", "inventrory_crystal_shard_cnt4",
                               "inventrory_crystal_shard_cnt5"};

// The rows must stay in an order that is itself a full play, because a test plays them from top to
// bottom and expects the last one to be the end. A new row therefore belongs below every row it
// depends on and above any that closes a place it passes through. Items whose names differ only by
// a final 2 are separate: inventory_wrench is used in the tent, inventory_wrench2 comes from
// "35:wrench" and serves the bolt.
StoryTable MakeStory() {
    // Some orders come from the enclosure alone, with no After to show them. The naildrawer is
    // found in state 47, inside the caves' stretch, and the only way out, "37:webs", needs the
    // firebowl, which "38:search2" gives once the planks are drawn with that naildrawer. So
    // "47:planks" always comes before "25:crate", which uses the naildrawer up in state 25, and
    // the webs burn before "45:bonfire" uses up the firebowl. Adding either outside state to the
    // enclosure's list would let the player spend the item too soon.
    StoryTable t;
    // The ruins, the maze and the rings lock lie behind the forest's way to the maze.
    auto beyondTheMaze = [](Row row) -> StoryStep { return row.Through(kForest, kToTheMaze); };
    // A row wrapped in beyondTheMaze is taken by value, gets the forest's passage added and comes
    // back as a finished step, so its own chain need not mention the passage. "33:rockfall" closes
    // that passage, yet the wrapped rows are all behind it: the bowl is filled with honey, the
    // honey follows the musket, the eyes follow the honey and the rings follow the eyes, and the
    // rockfall waits for the rings. "18:scutch" is in none of these chains and may still be open
    // afterwards, so it must not be wrapped.
    t.steps = {
        // ---- a new game: the first location, the camp, the forest edge and the swamp ----
        Row("7:colonel").Sets(7, "m_iCurState", 3),
        Row("9:story").After({"7:colonel"}).Sets(9, "m_iCurState"),
        Row("10:search1").After({"9:story"}).Gives({"inventory_slingshot"}).Sets(10, "m_iCurState", 1),
        Row("7:teapot").After({"7:colonel"}).Uses({"inventory_slingshot"}).Gives({"inventory_empty_teapot"}),
        Row("11:showel").After({"9:story"}).Gives({"inventory_showel"}),
        Row("11:bread").After({"9:story"}).Gives({"inventory_stale_bread"}),
        Row("12:bread").After({"9:story"}).Uses({"inventory_stale_bread"}).Gives({"inventory_lighter"}),
        Row("12:teapot").After({"9:story"}).Uses({"inventory_empty_teapot"}).Gives({"inventory_raw_gas"}),
        Row("12:wire_cutter").After({"9:story"}).Gives({"inventory_wire-cutter"}),
        Row("9:digs").After({"9:story"}).Uses({"inventory_showel"}).Gives({"inventory_chest_key"}),
        Row("9:lantern")
            .After({"9:story"})
            .Uses({"inventory_raw_gas", "inventory_lighter"})
            .Gives({"inventory_lantern"})
            .Sets(kCamp, "m_bLatternTaken")
            .Through(kCamp, kCampCloseUp3),
        Row("9:fastenings")
            .After({"9:story"})
            .Uses({"inventory_wire-cutter"})
            .Through(kCamp, kCampCloseUp3)
            .Sets(9, "m_bTentOpened"),
        Row("7:wheel").After({"7:colonel"}).Gives({"inventory_wheel"}),
        Row("7:cart").After({"7:wheel"}).Uses({"inventory_wheel"}).Sets(7, "m_bWheelSet"),
        Row("8:board").After({"7:cart"}).Sets(8, "m_iCurState"),
        Row("8:chest")
            .After({"8:board"})
            .Uses({"inventory_chest_key"})
            .Gives({"inventory_bas-relief_piece_1"})
            .Sets(8, "m_iCurState", 3),
        Row("11:lantern_way").After({"9:story"}).Needs({"inventory_lantern"}).Sets(11, "m_bScr05Opened"),
        Row("14:bunny").After({"11:lantern_way"}).Gives({"inventory_torn_toy_bunny"}).Sets(14, "m_bBunnyTaken"),
        Row("17:search1").After({"11:lantern_way"}).Gives({"inventory_wrench"}).Sets(17, "m_iCurState", 1),
        // ---- the tent, the ladder, the hill and the range-finder ----
        Row("20:story").After({"9:fastenings"}).Sets(20, "m_iCurState"),
        Row("20:wrench")
            .After({"20:story"})
            .Uses({"inventory_wrench"})
            .Gives({"inventory_wooden_bars"})
            .Sets(kTent, "m_bWrenchPlayed"),
        Row("22:search1").After({"20:story"}).Gives({"inventory_fish-hook"}).Sets(22, "m_iCurState", 1),
        Row("7:ladder").After({"7:colonel"}).Uses({"inventory_wooden_bars"}).Sets(7, "m_bScr20Opened"),
        Row("45:coal").After({"7:ladder"}).Gives({"inventory_piece_of_coal"}),
        Row("46:sign_and_ring")
            .After({"7:ladder"})
            .Requires(kCamp, "m_bLatternTaken")
            .Sets(46, "m_iCurState", 1)
            .Closes(kWhileFalse, kCamp, kCampCloseUp3),
        Row("46:controls").After({"46:sign_and_ring"}).Sets(46, "m_bAllCorrect").Closes(kRemoved, 46, "video"),
        Row("46:win").After({"46:controls"}).Requires(46, "m_bAllCorrect").Sets(46, "m_iCurState", 2),
        Row("46:take")
            .After({"46:win"})
            .Gives({"inventory_magnifying_glass", "inventory_crystal_eye1"})
            .Sets(46, "m_bCrystalEyeTaken")
            .Sets(46, "m_iCurState", 3),
        // ---- the letter, the river, the lock's stick, the safe, the tin opener ----
        Row("20:note").After({"20:story"}).Gives({"inventory_secret_note"}).Through(kTent, kTentCloseUp3),
        Row("20:bucket").After({"20:story"}).Gives({"inventory_bucket_with_sand"}).Through(kTent, kTentCloseUp3),
        Row("20:letter").After({"20:note"}).Uses({"inventory_secret_note"}).Sets(20, "m_bSecretNoteUsed"),
        Row("20:magnifier")
            .After({"20:letter"})
            .Uses({"inventory_magnifying_glass"})
            .Sets(kTent, "m_bMagnifyingGlassUsed"),
        Row("23:story").After({"20:story"}).Sets(kRiver, "m_iCurState", 1),
        Row("23:rod").After({"23:story"}).Uses({"inventory_fish-hook"}).Gives({"inventory_fishing-rod"}),
        Row("23:sieve")
            .After({"23:story"})
            .Uses({"inventory_bucket_with_sand"})
            .Gives({"inventory_seal_ring", "inventory_empty_bucket"})
            .Sets(23, "m_bBucketWithSand"),
        Row("24:stick").After({"23:story"}).Gives({"inventory_long_stick"}).Through(kRiver, kToTheLock),
        Row("23:saber").After({"23:story"}).Uses({"inventory_long_stick"}).Gives({"inventory_rusty_saber"}),
        Row("21:safe").After({"20:story"}).Uses({"inventory_seal_ring"}).Gives({"inventory_bas-relief_piece_3"}),
        Row("45:tin_opener")
            .After({"7:ladder"})
            .Uses({"inventory_fishing-rod"})
            .Gives({"inventory_tin-opener"})
            .Sets(kHill, "m_bTinOpenerTaken"),
        Row("22:search2")
            .After({"22:search1"})
            .Requires(kHill, "m_bTinOpenerTaken")
            .Gives({"inventory_hatchet"})
            .Sets(22, "m_iCurState", 3),
        Row("10:search2")
            .After({"10:search1"})
            .Requires(46, "m_iCurState", 2)
            .Gives({"inventory_scutch"})
            .Sets(10, "m_iCurState", 3),
        Row("12:musket").After({"9:story"}).Uses({"inventory_rusty_saber"}).Gives({"inventory_sturdy_musket"}),
        // ---- the maze, the ruins, the forest's honey, the second eye, the rings lock ----
        beyondTheMaze(Row("16:maze").After({"14:bunny"}).Uses({"inventory_piece_of_coal"}).Sets(16, "m_iCurState", 2)),
        beyondTheMaze(Row("18:bowl_and_trowel").After({"16:maze"}).Gives({"inventory_bowl", "inventory_trowel"})),
        // The way into the maze stays one while the crane handle lies in the ruins.
        Row("18:scutch")
            .After({"16:maze"})
            .Uses({"inventory_scutch"})
            .Gives({"inventory_crane_handle"})
            .Sets(18, "m_bCraneHandleTaken"),
        beyondTheMaze(Row("18:musket").After({"16:maze"}).Uses({"inventory_sturdy_musket"}).Sets(18, "m_bMusketUsed")),
        Row("14:honey")
            .After({"11:lantern_way"})
            .Uses({"inventory_lantern", "inventory_bowl"})
            .Gives({"inventory_honey_bowl"}),
        beyondTheMaze(Row("18:honey").After({"18:musket"}).Uses({"inventory_honey_bowl"}).Sets(18, "m_bHoneyBowlUsed")),
        Row("17:search2")
            .After({"17:search1"})
            .Requires(kTent, "m_bWrenchPlayed")
            .Gives({"inventory_crystal_eye2"})
            .Sets(17, "m_iCurState", 3),
        beyondTheMaze(Row("18:eyes_and_code")
                          .After({"18:honey"})
                          .Uses({"inventory_crystal_eye1", "inventory_crystal_eye2"})
                          .Requires(kTent, "m_bMagnifyingGlassUsed")
                          .Gives({"inventory_bas-relief_piece_2"})
                          .Sets(18, "m_bEye1Set")
                          .Sets(18, "m_bEye2Set")),
        beyondTheMaze(Row("19:rings")
                          .After({"18:eyes_and_code"})
                          .Uses({"inventory_hatchet", "inventory_bas-relief_piece_1", "inventory_bas-relief_piece_2",
                                 "inventory_bas-relief_piece_3"})
                          .Sets(19, "m_iCurState", 2)
                          .Closes(kRemoved, kTent, kTentCloseUp3)),
        // ---- the flooded cave, the celtic cross, the gate ----
        Row("33:spring")
            .After({"19:rings"})
            .Uses({"inventory_empty_bucket"})
            .Gives({"inventory_bucket_with_water"})
            .Through(kMummyCave, kSpring),
        Row("33:snowflake")
            .After({"33:spring"})
            .Uses({"inventory_bucket_with_water"})
            .Gives({"inventory_snowflake_puzzle"}),
        Row("33:cross").After({"19:rings"}).Gives({"inventory_holy_cross"}),
        Row("15:cross")
            .After({"11:lantern_way"})
            .Needs({"inventory_trowel"})
            .Uses({"inventory_snowflake_puzzle"})
            .Gives({"inventory_lockpick"}),
        Row("24:pried").After({"23:story"}).Uses({"inventory_tin-opener"}).Sets(24, "m_iTinOpenerCnt", 2),
        Row("24:lock")
            .After({"24:pried"})
            .Uses({"inventory_lockpick"})
            .Sets(24, "m_iCurState", 4)
            .Closes(kRemoved, kRiver, kToTheLock),
        // ---- the bridge, the island, the chest, the levee ----
        Row("25:wedge").Requires(24, "m_iCurState", 4).Gives({"inventory_wedge"}),
        Row("25:board").Requires(24, "m_iCurState", 4).Sets(25, "m_bBoardSet"),
        Row("25:moss").Requires(24, "m_iCurState", 4).Uses({"inventory_trowel"}).Gives({"inventory_long_rope"}),
        Row("25:rope").After({"25:board"}).Uses({"inventory_long_rope"}).Sets(25, "m_bScr10Opened"),
        Row("28:search1").After({"25:rope"}).Gives({"inventory_hatchet2"}).Sets(28, "m_iCurState", 1),
        Row("26:levee")
            .After({"25:rope"})
            .Needs({"inventory_hatchet2"})
            .Sets(26, "m_bHatchetUsed")
            .Closes(kWhileFalse, kMummyCave, kSpring),
        // ---- the caves after the rockfall, the stone lock ----
        Row("33:rockfall")
            .After({"19:rings"})
            .Requires(26, "m_bHatchetUsed")
            .Sets(kMummyCave, "m_iCurState", 1)
            .Closes(StoryGateKind::kWayLeadsElsewhere, kForest, kToTheMaze),
        Row("33:archaeologist").After({"33:rockfall"}).Gives({"inventory_detonator", "inventory_flint_and_steel"}),
        Row("33:bunny").After({"33:rockfall"}).Uses({"inventory_torn_toy_bunny"}).Gives({"inventory_toy_bunny"}),
        Row("34:ghost").After({"33:rockfall"}).Uses({"inventory_holy_cross"}).Sets(34, "m_iCurState", 2),
        Row("34:web")
            .After({"34:ghost"})
            .Uses({"inventory_flint_and_steel"})
            .Gives({"inventory_pick_blade", "inventory_small_statuette"}),
        Row("34:wire_and_knife").After({"34:ghost"}).Gives({"inventory_copper_wire", "inventory_knife"}),
        Row("34:pick")
            .After({"34:ghost"})
            .Uses({"inventory_pick_blade", "inventory_copper_wire"})
            .Gives({"inventory_pick"}),
        Row("34:statuette").After({"34:ghost"}).Uses({"inventory_pick"}).Gives({"inventory_leaden_statuette"}),
        Row("34:detonation").After({"34:ghost"}).Uses({"inventory_detonator"}).Sets(34, "m_bBadaBoomPlayed"),
        Row("35:bait").After({"34:detonation"}).Uses({"inventory_toy_bunny"}).Sets(35, "m_bToyBunnyUsed"),
        Row("35:stalactite")
            .After({"35:bait"})
            .Uses({"inventory_pick"})
            .Gives({"inventory_cannon-ball"})
            .Sets(35, "m_bMassiveStalactite"),
        Row("35:wrench").After({"35:stalactite"}).Gives({"inventory_wrench2"}),
        Row("33:crack")
            .After({"33:rockfall"})
            .Uses({"inventory_pick", "inventory_pick"})
            .Gives({"inventory_heavy_stone"}),
        Row("36:weights")
            .After({"34:detonation"})
            .Uses({"inventory_small_statuette", "inventory_leaden_statuette", "inventory_heavy_stone",
                   "inventory_cannon-ball"})
            .Sets(36, "m_iCurState", 3),
        // ---- the clearing: the altar, the tree, the webs ----
        Row("38:search1").Requires(36, "m_iCurState", 3).Gives({"inventory_seeds"}).Sets(38, "m_iCurState", 1),
        Row("47:mistletoe")
            .Requires(36, "m_iCurState", 3)
            .Gives({"inventory_poisonous_mistletoe"})
            .Through(kClearing, kToTheTree),
        Row("47:bird")
            .Requires(36, "m_iCurState", 3)
            .Uses({"inventory_seeds"})
            .Gives({"inventory_nail-file"})
            .Through(kClearing, kToTheTree)
            .Sets(47, "m_bSeedsUsed"),
        Row("47:poison").After({"47:bird"}).Uses({"inventory_poisonous_mistletoe"}).Through(kClearing, kToTheTree),
        Row("47:crystal")
            .After({"47:bird"})
            .Uses({"inventory_nail-file"})
            .Gives({"inventrory_crystal_shard_cnt2", "inventory_naildrawer"})
            .Through(kClearing, kToTheTree)
            .Sets(47, "m_bNaildrawerTaken"),
        Row("47:planks")
            .After({"47:crystal"})
            .Needs({"inventory_naildrawer"})
            .Gives({"inventory_wooden_planks_1"})
            .Sets(47, "m_bNailDrawerUsed")
            .Sets(47, "m_bWoodenPlanksTaken")
            .Closes(kWhileFalse, kClearing, kToTheTree),
        Row("38:search2")
            .After({"38:search1"})
            .Requires(47, "m_bNailDrawerUsed")
            .Gives({"inventory_firebowl"})
            .Sets(38, "m_iCurState", 3),
        Row("37:webs").Requires(36, "m_iCurState", 3).Needs({"inventory_firebowl"}).Sets(kClearing, "m_bFirebowlUsed"),
        Row("9:crane").After({"9:story"}).Uses({"inventory_crane_handle"}).Sets(9, "m_bCraneHandleUsed"),
        Row("9:knife")
            .After({"9:crane"})
            .Uses({"inventory_knife"})
            .Gives({"inventrory_crystal_shard_cnt1"})
            .Sets(9, "m_bCrystalTaken"),
        // ---- the bridge's late chain, the vines, the road, the station ----
        Row("25:crate")
            .Requires(24, "m_iCurState", 4)
            .Uses({"inventory_naildrawer"})
            .Gives({"inventory_wooden_hammer"}),
        Row("25:bolt")
            .Requires(24, "m_iCurState", 4)
            .Uses({"inventory_wedge", "inventory_wooden_hammer", "inventory_wrench2"})
            .Gives({"inventory_brush"}),
        Row("25:glove").After({"25:bolt"}).Uses({"inventory_brush"}).Gives({"inventory_glove"}),
        Row("27:vines").After({"25:rope"}).Uses({"inventory_glove"}).Sets(27, "m_iCurState", 2),
        Row("27:tree")
            .After({"27:vines"})
            .Uses({"inventory_hatchet2"})
            .Sets(27, "m_bHatchedUsed")
            .Sets(27, "m_iCurState", 3),
        Row("28:search2")
            .After({"28:search1"})
            .Requires(27, "m_bHatchedUsed")
            .Gives({"inventory_spade"})
            .Sets(28, "m_iCurState", 3),
        Row("29:cart").Requires(27, "m_bHatchedUsed").Gives({"inventory_steel_axle", "inventory_weighty_yoke"}),
        Row("29:hat").Requires(27, "m_bHatchedUsed").Through(29, "Target_zoom_3").Sets(29, "m_bHatClicked"),
        Row("30:story").Requires(27, "m_bHatchedUsed").Sets(30, "m_iCurState", 1),
        Row("30:switch").After({"30:story"}).Sets(30, "m_bCurrentSwitched"),
        Row("30:clamp")
            .After({"30:story"})
            .Gives({"inventory_clamp"})
            .Sets(30, "m_bSkeletonClicked")
            .Sets(30, "m_bClampTaken"),
        Row("48:basket").After({"30:story"}).Gives({"inventory_bast-basket"}),
        Row("48:shards").After({"30:story"}).Gives({"inventory_glass_shards"}),
        Row("48:cloth").After({"30:story"}).Gives({"inventory_cloth_wrapping"}),
        Row("48:acid").After({"30:story"}).Gives({"inventory_acid"}),
        Row("48:lantern").After({"30:story"}).Uses({"inventory_acid"}).Gives({"inventory_lantern2"}),
        Row("49:penknife").After({"30:story"}).Gives({"inventory_penknife"}).Sets(49, "m_bPenknifeTaken"),
        Row("29:clay").Requires(27, "m_bHatchedUsed").Uses({"inventory_bast-basket"}).Gives({"inventory_red_stuff"}),
        Row("29:pumpkin").After({"29:hat"}).Uses({"inventory_penknife"}).Through(29, "Target_zoom_3"),
        Row("29:butterflies")
            .Requires(27, "m_bHatchedUsed")
            .Uses({"inventory_lantern2"})
            .Gives({"inventory_butterflyes"})
            .Closes(kEmptied, 29, "Target_zoom_3")
            .Sets(29, "m_bButterfliesTaken"),
        Row("48:frog").After({"30:story"}).Uses({"inventory_butterflyes"}).Gives({"inventory_locker_key"}),
        Row("49:key_in").After({"30:story"}).Uses({"inventory_locker_key"}).Sets(49, "m_bKeyInLock"),
        Row("49:key_turn").After({"49:key_in"}).Requires(49, "m_bKeyInLock").Sets(49, "m_bLockerKeyTurned"),
        Row("49:door").After({"49:key_turn"}).Gives({"inventory_metal-working_saw"}).Sets(49, "m_bDoorOpened"),
        Row("30:outhouse")
            .After({"30:story"})
            .Uses({"inventory_metal-working_saw"})
            .Gives({"inventory_lifting_jack", "inventory_hammer", "inventory_saw_handle", "inventory_oiler"}),
        Row("30:pipe")
            .After({"30:story"})
            .Uses({"inventory_cloth_wrapping", "inventory_oiler", "inventory_clamp"})
            .Sets(30, "m_bWaterStarted"),
        Row("30:lever").After({"30:story"}).Uses({"inventory_oiler"}).Sets(30, "m_bZ3OilerUsed"),
        Row("29:trolley")
            .Requires(27, "m_bHatchedUsed")
            .Uses({"inventory_lifting_jack", "inventory_steel_axle", "inventory_spade"})
            .Gives({"inventory_coal"}),
        Row("30:fire").After({"30:pipe", "30:lever"}).Uses({"inventory_coal"}).Sets(30, "m_bFireStarted"),
        Row("30:yoke").After({"30:fire"}).Uses({"inventory_weighty_yoke"}).Sets(30, "m_bWeightyYokeUsed"),
        Row("31:search1").Requires(30, "m_bFireStarted").Gives({"inventory_metal_puzzle"}).Sets(31, "m_iCurState", 1),
        Row("49:metal").After({"49:door"}).Uses({"inventory_metal_puzzle"}).Sets(49, "m_iCurState", 1),
        Row("49:clock")
            .After({"49:metal"})
            .Gives({"inventory_train_lever"})
            .Sets(49, "m_bTrainLeverTaken")
            .Sets(49, "m_iCurState", 2),
        Row("32:bars").After({"30:clamp"}).Sets(32, "m_iCurState"),
        Row("32:lever")
            .After({"32:bars"})
            .Uses({"inventory_train_lever"})
            .Requires(30, "m_bWeightyYokeUsed")
            .Requires(30, "m_bCurrentSwitched")
            .Sets(32, "m_iCurState", 2),
        Row("30:departure").Requires(32, "m_iCurState", 2).Sets(30, "m_bTrainGoPlayed"),
        Row("31:search2")
            .After({"31:search1"})
            .Requires(30, "m_bTrainGoPlayed")
            .Gives({"inventrory_crystal_shard_cnt4"})
            .Sets(31, "m_iCurState", 3),
        // ---- the hill's saw and bonfire, the fake crystal ----
        Row("45:saw_handle")
            .After({"7:ladder"})
            .Uses({"inventory_saw_handle"})
            .Through(kHill, kSawCloseUp)
            .Sets(45, "m_bSawHandleUsed"),
        Row("45:strokes").After({"45:saw_handle"}).Through(kHill, kSawCloseUp).Sets(45, "m_iSawClickCnt", 3),
        Row("45:firewood")
            .After({"45:strokes"})
            .Gives({"inventory_firewood"})
            .Through(kHill, kSawCloseUp)
            .Sets(45, "m_bFirewoodTaken"),
        Row("45:saw")
            .After({"45:strokes"})
            .Gives({"inventory_saw"})
            .Through(kHill, kSawCloseUp)
            .Sets(45, "m_iSawClickCnt", 4),
        Row("45:bonfire")
            .After({"7:ladder"})
            .Uses({"inventory_firewood", "inventory_firebowl"})
            .Sets(kHill, "m_bFirebowlUsed"),
        Row("45:glass_shards").After({"7:ladder"}).Uses({"inventory_glass_shards"}).Sets(45, "m_bGlassShardsUsed"),
        Row("45:molten_glass")
            .After({"45:bonfire", "45:glass_shards"})
            .Uses({"inventory_red_stuff"})
            .Gives({"inventory_molten_red_glass"}),
        Row("23:fake_crystal")
            .After({"23:sieve"})
            .NeedsOneOf({kShards[0], kShards[1], kShards[2], kShards[3], kShards[4]})
            .Uses({"inventory_molten_red_glass"})
            .Gives({"inventrory_fake_crystal"})
            .Sets(kRiver, "m_bFakeCrystalTaken"),
        // ---- the swamp's saw, the ford, the village, the house, the cellar ----
        Row("12:saw")
            .After({"9:story"})
            .Uses({"inventory_saw"})
            .Gives({"inventory_wooden_planks_2"})
            .Sets(12, "m_iSawUsed", 2),
        Row("13:ford")
            .After({"9:story"})
            .Uses({"inventory_wooden_planks_1", "inventory_wooden_planks_2"})
            .Gives({kShards[4]}),
        Row("40:pliers").After({"12:saw"}).Gives({"inventory_pliers"}),
        Row("40:boat_hook")
            .After({"40:pliers"})
            .Uses({"inventory_pliers", "inventory_hammer"})
            .Gives({"inventory_boat-hook"}),
        Row("40:winch").After({"12:saw"}).Sets(40, "m_bWellGoUpPlayed"),
        Row("40:horn").After({"40:winch"}).Uses({"inventory_boat-hook"}).Gives({"inventory_horn"}),
        Row("40:dog").After({"12:saw"}).Uses({"inventory_horn"}).Sets(40, "m_bHornUsed"),
        Row("40:catch").After({"40:dog"}).Gives({"inventory_rusty_nippers"}),
        Row("40:wire").After({"40:catch"}).Uses({"inventory_rusty_nippers"}).Sets(40, "m_bRustyNippersUsed"),
        Row("40:door")
            .After({"40:wire"})
            .NeedsOneOf({kShards[0], kShards[1], kShards[2], kShards[3], kShards[4], "inventrory_fake_crystal"})
            .Sets(40, "m_bScr18Opened"),
        Row("41:visit").After({"40:door"}).Sets(41, "m_iCurState", 1),
        Row("41:room")
            .After({"41:visit"})
            .Gives({"inventory_chair", "inventory_ovenfork", "inventory_daydream_flower"})
            .Sets(41, "m_bOvenForkTaken"),
        Row("41:chair").After({"41:visit"}).Uses({"inventory_chair"}).Sets(41, "m_bChairUsed"),
        Row("41:hatch").After({"41:chair"}).Uses({"inventory_ovenfork"}).Sets(41, "m_bOvenforkUsed"),
        Row("41:fan_and_kindling").After({"41:hatch"}).Gives({"inventrory_fan", "inventrory_kindling"}),
        Row("43:search1").After({"41:visit"}).Gives({"inventory_red_candle"}).Sets(43, "m_iCurState", 1),
        Row("41:candle").After({"41:hatch"}).Uses({"inventory_red_candle"}).Sets(41, "m_bRedCandleUsed"),
        Row("41:cupboard").After({"41:visit"}).Gives({"inventory_kerchief", "inventory_tea_brick"}),
        // The fan lights the fire; the kindling and the tea both need it, in either order.
        // The stove's close-up closes once both the burning splinter and the tea are taken.
        Row("41:fire").After({"41:visit"}).Uses({"inventrory_fan"}).Through(41, "Target_zoom_1").Sets(41, "m_bFanUsed"),
        Row("41:stove_fire")
            .After({"41:fire"})
            .Uses({"inventrory_kindling"})
            .Gives({"inventory_burning_kindling"})
            .Closes(kEmptied, 41, "Target_zoom_1", {"41:tea"})
            .Sets(41, "m_bKindlingUsed"),
        Row("41:tea")
            .After({"41:fire"})
            .Uses({"inventory_daydream_flower", "inventory_tea_brick"})
            .Gives({"inventory_sleeping_tea"})
            .Closes(kEmptied, 41, "Target_zoom_1", {"41:stove_fire"})
            .Sets(41, "m_bSleepingTeaTaken"),
        Row("41:cellar_handle")
            .After({"41:candle"})
            .Uses({"inventory_burning_kindling"})
            .Gives({"inventory_cellar_handle"}),
        Row("41:old_man")
            .After({"41:visit"})
            .Uses({"inventory_sleeping_tea"})
            .Gives({"inventory_soporific"})
            .Sets(41, "m_bCarperRemoved"),
        Row("43:search2")
            .After({"43:search1"})
            .Requires(41, "m_bRedCandleUsed")
            .Gives({"inventrory_cup_of_water"})
            .Sets(43, "m_iCurState", 3),
        Row("42:handle").After({"41:old_man"}).Uses({"inventory_cellar_handle"}).Sets(42, "m_iCurState", 1),
        Row("42:board").After({"42:handle"}).Sets(42, "m_iCurState", 2),
        Row("42:open").After({"42:board"}).Sets(42, "m_iCurState", 3),
        Row("44:lemon").Requires(42, "m_iCurState", 3).Gives({"inventory_lemon"}),
        Row("44:eyes")
            .Requires(42, "m_iCurState", 3)
            .Uses({"inventory_lemon", "inventory_kerchief"})
            .Sets(44, "m_bUseKerchief"),
        Row("44:sleep").After({"44:eyes"}).Uses({"inventory_soporific"}).Gives({kShards[2]}),
        // ---- the ritual and the end ----
        Row("39:lay")
            .Requires(36, "m_iCurState", 3)
            .Requires(kRiver, "m_bFakeCrystalTaken")
            .Uses({kShards[0], kShards[1], kShards[2], kShards[3], kShards[4], "inventrory_fake_crystal"})
            .Sets(39, "m_bCrystalsSet")
            .Sets(39, "m_bFakeCrystalSet")
            .Sets(39, "m_iCurState", 1),
        // The place clicked first of an exchange is not saved: after a load it is clicked again.
        Row("39:first_place")
            .After({"39:lay"})
            .Sets(39, "SelectedPlace")
            .Closes(StoryGateKind::kNotSaved, 39, "SelectedPlace"),
        Row("39:exchanges").After({"39:lay"}).Requires(39, "SelectedPlace").Sets(39, "m_iCurState", 2),
        Row("37:ending").Requires(39, "m_iCurState", 2).Sets(kClearing, "m_iCurState", 1),
    };
    // The pick serves the mummy cave twice and each of the other caves once; the oiler the
    // pipe and the lever.
    t.charges = {{"inventory_pick", 4}, {"inventory_oiler", 2}};
    // After the rockfall the caves' only way out is the clearing's webs.
    t.enclosures = {{"33:rockfall", "37:webs", {33, 34, 35, 36, 37, 38, 39, 47}}};
    // Reaching this step is what the searches count as success. It waits for "39:exchanges", which
    // waits for "39:lay", and that uses all five shards and the fake crystal, so a play that loses
    // the source of any one of them is dead. "39:first_place" may lose its member in a reload
    // without harm, because it uses no item and removes no target and can be taken again.
    t.end = "37:ending";
    return t;
}

// Gives the variants a row they can change. An id that no row has ends the whole run at once, so
// renaming a row cannot leave a variant working through a null pointer. The reference points into
// the table's own steps and holds only until that list grows or the table goes.
StoryStep& StepOf(StoryTable& table, const char* id) {
    StoryStep* step = table.Find(id);
    if (!step)
        std::abort();
    return *step;
}

} // namespace story_table

// Looks through the rows from the top and returns the first match, or null for an unknown id. Ids
// are expected to be unique, which a test checks; a second row with the same id would never be
// found here.
const StoryStep* StoryTable::Find(const std::string& id) const {
    // The loop variable has to be a reference, since its address is returned; the address of a
    // copy would be left dangling.
    for (const StoryStep& step : steps)
        if (step.id == id)
            return &step;
    return nullptr;
}

StoryStep* StoryTable::Find(const std::string& id) {
    // The cast to a const pointer selects the other overload; without it this function would call
    // itself without end. Casting const away again is allowed because this overload runs only on a
    // table that is not const.
    return const_cast<StoryStep*>(static_cast<const StoryTable*>(this)->Find(id));
}

// Built on the first call and kept until the program ends, so the tests can hold on to the
// reference. It is const because they all share it: the variants take their table by value and
// change only that copy.
const StoryTable& GameStory() {
    static const StoryTable table = story_table::MakeStory();
    return table;
}

// The closing names no other step, so the close-up shuts as soon as the firewood is taken. Taking
// the saw first does no harm. With the firewood first, "45:saw" can no longer be reached, "12:saw"
// gives no second planks, and "13:ford" never yields the fifth shard. The search finds this
// without any reload.
StoryTable WithFirewoodClosingTheSaw(StoryTable table) {
    story_table::StepOf(table, "45:firewood")
        .closes.push_back({StoryGateKind::kCloseUpEmptied, {story_table::kHill, story_table::kSawCloseUp}});
    return table;
}

// Makes "18:scutch" depend on the passage that the rockfall closes, as the wrapped rows do. If the
// caves fall in before it is taken, the crane handle is lost, and with it "9:crane", "9:knife" and
// the first shard. The rows still play through in their written order, so only a search over other
// orders shows the dead end.
StoryTable WithTheMazeClosedByTheRockfall(StoryTable table) {
    story_table::StepOf(table, "18:scutch").through.push_back({story_table::kForest, story_table::kToTheMaze});
    return table;
}

StoryTable WithRangeFinderWinNotSaved(StoryTable table) {
    // Added to the removal of "video" that the row already has, and the two are harmful only
    // together. A reload right after the controls drops m_bAllCorrect, the removed target keeps
    // the step from being taken again, and "46:win" waits for the member forever. Without a reload
    // the member stays set, so the search without reloads finds nothing.
    story_table::StepOf(table, "46:controls").closes.push_back({StoryGateKind::kNotSaved, {46, "m_bAllCorrect"}});
    return table;
}

StoryTable WithLockerKeyNotSaved(StoryTable table) {
    // "49:key_in" has already used up the locker key when a reload drops m_bKeyInLock, so the step
    // cannot be repeated and "49:key_turn" never gets its member. Here the spent item blocks the
    // repeat, not a removed target. The door then gives no metal-working saw, and the outhouse
    // stays shut.
    story_table::StepOf(table, "49:key_in").closes.push_back({StoryGateKind::kNotSaved, {49, "m_bKeyInLock"}});
    return table;
}

} // namespace testing_support
