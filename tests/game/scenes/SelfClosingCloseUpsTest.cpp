// Every close-up that closes by itself once its last thing is taken (or its last work is
// done), played through the game driver to that moment, the game saved while the close-up
// still closes, then loaded: it comes back as if the closing had ended. No close-up is
// open, the emptied one's spot is neither drawn nor pressed, and another close-up's spot
// opens at the first press.
#include "game/gameplay/LocationScene.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_05P2.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/ChapterRun.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_08Paths.h"
#include "tests/game/scenes/chapter2/Screen_11Paths.h"
#include "tests/game/scenes/chapter2/Screen_12Paths.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"
#include "tests/game/scenes/chapter2/Screen_14Paths.h"
#include "tests/game/scenes/chapter2/Screen_15Paths.h"
#include "tests/game/scenes/chapter3/Screen_17Paths.h"
#include "tests/game/scenes/chapter3/Screen_18Paths.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"
#include "tests/game/scenes/chapter3/Screen_21Paths.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace self_closing_test {

using namespace testing_support;
using namespace testing_support::steps;

// State numbers of the scenes. A row uses one either in its state field or in an Enter step at the
// head of its path.
const int kCamp = 9, kForestEdge = 11, kSwamp = 12, kForest = 14, kMaze = 16, kRuins = 18,
          kTent = 20, kRiver = 23, kBridge = 25, kIsland = 26, kRoad = 29, kYard = 30, kControls = 32,
          kMummyCave = 33, kDynamiteCave = 34, kCrystalCave = 35, kVillage = 40, kHouse = 41, kHill = 45,
          kTree = 47, kStationHall = 48;

// One close-up to test. The fields are filled by position, so a row that needs a late field must
// spell out the ones before it: MazeMap writes difficulty 1 only to reach spotDrawn.
struct SelfClosing {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    ScenePlayer player;
    // With 0 the fixture's Enter is skipped, and the items with it, so such a row leaves items
    // empty.
    int state; // entered, its fade-in over, before the path; 0: the path enters
    std::vector<std::pair<const char*, const char*>> items; // carried on entry: widget, name
    // The story elsewhere as the scene's own tests set it, before the entry.
    std::function<void(GameDriver&)> before;
    // Must hold at least one step, because the test runs the last one apart from the rest. No Wait
    // may follow the take: the closing is looked for right after that step.
    std::vector<DriverStep> path; // its last step is the take after which the close-up closes
    // Null also skips the checks that the spot is gone, as for CrystalCaveWrench.
    const char* spot;             // the close-up's spot, done for good; null: it stays open to a press
    const char* other;            // a spot of another close-up, open to a press; null: none
    // Set by the fixture's constructor, before anything is entered; CartWheel alone asks for 2.
    int difficulty = 1;
    bool spotDrawn = false; // the spot stays in the picture, only no longer pressed
};

// Players as the scenes' own tests play them: a player, the second tester who is granted
// each scene's items on entry, a tester of the forest's scenes.
const ScenePlayer kPlayer{"Player", 3, false, ""};
const ScenePlayer kTester{"Tester", 1, false, ""};
// The last field repeats the name, which is what has the items granted. The rows of this player
// therefore list none, though their paths carry some: BridgeRailing carries a trowel it never
// names as an item.
const ScenePlayer kSecondTester{"Mara", 1, true, "Mara"};
const ScenePlayer kForestTester{"Tester2", 3, true, ""};

// Must run before the cave is entered, since the two rows using it begin with the rockfall.
// MummyCaveHollow leaves the levee whole and plays the flooded cave instead.
void CutLevee(GameDriver& game) {
    // The flag lives in another scene than the one under test, so it is set on that scene's object
    // directly instead of playing the island.
    if (auto* island = dynamic_cast<TScreen_10*>(game.App().GetScene(kIsland)))
        island->m_bHatchetUsed = true;
}
// The control puzzle solved: the train has moved on the yard's next entry.
void TrainMoves(GameDriver& game) { game.App().GetScene(kControls)->m_iCurState = 2; }
void MainMenu(GameDriver& game) { game.OpenMainMenu(); }
// TentBars enters the tent from its path, so the seed is in place before that entry.
void TentSeed(GameDriver& game) { game.SetSeed(7); }

// BridgeRailing works on this one target four times in a row: wedge, wooden hammer and wrench are
// carried to it, then it is pressed.
const char* const kBolt = "z1_Target_use_wrench_wedge";
// Both swamp rows start with the whole set, whichever close-up they play; SwampTeapot carries only
// the teapot from it.
const std::vector<std::pair<const char*, const char*>> kSwampItems = {
    {"inventory_stale_bread", "inventory_stale_bread"},
    {"inventory_rusty_saber", "inventory_rusty_saber"},
    {"inventory_empty_teapot", "inventory_empty_teapot"},
    {"inventory_saw", "inventory_saw"}};
// Shared by both hill rows. HillBonfire plays the saw's path first, so it needs the saw's things
// as well as its own.
const std::vector<std::pair<const char*, const char*>> kHillItems = {{"inventory_fishing-rod", "Fishing Rod"},
                                                                     {"inventory_saw_handle", "Saw Handle"},
                                                                     {"inventory_firebowl", "Firebowl"},
                                                                     {"inventory_glass_shards", "Glass Shards"},
                                                                     {"inventory_red_stuff", "Red Stuff"}};

// The house up to the sleeping tea: the room, the hatch's candle, the stove's fire, the cupboard.
std::vector<DriverStep> HouseToTheTea() {
    // The order is the story's: the later paths count on what the earlier ones left behind.
    // HouseStove and HouseHatch go on from here, while HouseCupboard takes a shorter way that
    // leaves out the candle and the fire.
    return JoinPaths({HouseFirstVisitPath(), HouseRoomPath(), HouseHatchCandlePath(), HouseFirePath(),
                      HouseCupboardPath()});
}

// A scene has a row for each such close-up, and a later one replays the paths before it: YardPipe
// plays the first visit, the outhouse and the cab, then the pipe up to the valve. The other spot
// must still be open at that moment. HillSaw can name Target_zoom_1, but HillBonfire comes after
// the saw has used up Target_zoom_2 and names none.
const SelfClosing kCloseUps[] = {
    // ---- the first chapter ----
    {"CartWheel", kTester, 0, {}, nullptr,
     JoinPaths({FirstLocationOpeningPath(TutorialAnswer::kNotOffered),
                {Press("wheel"), Wait(1000), Press("Target_zoom_2"), Wait(500),
                 Carry("inventory_wheel", "z2_Target_use_wheel")}}),
     "Target_zoom_2", "Target_zoom_1", 2},
    {"CampChestKey", kSecondTester, 0, {}, nullptr,
     JoinPaths({{Enter(kCamp)}, PathThrough(CampPath(), "press z2_chest_key")}), "Target_zoom_2", "Target_zoom_3"},
    {"CampCrystal", kSecondTester, 0, {}, nullptr,
     JoinPaths({{Enter(kCamp)}, PathThrough(CampPath(), "press z1_crystal_lay")}), "Target_zoom_1", "Target_zoom_3"},
    {"ForestEdgeShovel", kTester, 0, {}, nullptr,
     JoinPaths({{Enter(kForestEdge)}, PathThrough(ForestEdgeFirstVisitPath(), "press z1_showel")}), "Target_zoom_1",
     "Target_zoom_2"},
    {"ForestEdgeBread", kTester, 0, {}, nullptr,
     JoinPaths({{Enter(kForestEdge)}, PathBefore(ForestEdgeFirstVisitPath(), "press Target_zoom_1"),
                {Press("Target_zoom_2"), Wait(600), Press("z2_stale_bread")}}),
     "Target_zoom_2", "Target_zoom_1"},
    {"SwampSkeleton", kTester, kSwamp, kSwampItems, nullptr, PathThrough(SwampPath(), "press z1_sturdy_musket"),
     "Target_zoom_1", "Target_zoom_2"},
    {"SwampTeapot", kTester, kSwamp, kSwampItems, nullptr,
     {Press("Target_zoom_2"), Wait(600), Press("z2_wire-cutter"), Wait(1500),
      Carry("inventory_empty_teapot", "z2_Target_use_empty_teapot")},
     "Target_zoom_2", "Target_zoom_1"},
    {"ForestHollow", kForestTester, kForest, {}, MainMenu,
     PathThrough(ForestHoneyPath(), "carry inventory_bowl to z1_Target_use_bowl"), "Target_zoom_1", nullptr},
    {"MazeMap", kForestTester, kMaze, {}, nullptr,
     PathThrough(MazePath(), "carry inventory_piece_of_coal to z1_map"), "Target_zoom_1", nullptr, 1, true},
    {"RuinsNiche", kSecondTester, kRuins, {}, nullptr,
     PathThrough(RuinsPath(), "carry inventory_honey_bowl to z1_Target_use_honey_bowl"), "Target_zoom_1",
     "Target_zoom_3"},
    {"RuinsStatue", kSecondTester, kRuins, {}, nullptr, PathThrough(RuinsPath(), "press z3_bas-relief_piece_2"),
     "Target_zoom_3", nullptr},
    {"TentBars", kSecondTester, 0, {}, TentSeed,
     JoinPaths({{Enter(kTent)}, PathThrough(TentPath(), "press z2_wooden_bars")}), "Target_zoom_2", "Target_zoom_1"},
    // ---- the second chapter ----
    {"RiverStain", kSecondTester, 0, {}, nullptr, JoinPaths({{Enter(kRiver)}, PathThrough(RiverPath(), "press s1")}),
     "Target_zoom_1", "Target_zoom_2"},
    {"RiverSieve", kSecondTester, 0, {}, nullptr,
     JoinPaths({{Enter(kRiver)}, PathThrough(RiverPath(), "press z2_bucket")}), "Target_zoom_2", nullptr},
    {"BridgeRailing", kSecondTester, kBridge, {}, nullptr,
     {Press("Target_zoom_1"), Wait(600), Carry("inventory_trowel", "z1_Target_use_trowel"), Wait(1000),
      Press("z1_long_rope"), Wait(1500), Carry("inventory_wedge", kBolt), Wait(1500),
      Carry("inventory_wooden_hammer", kBolt), Wait(1500), Carry("inventory_wrench2", kBolt), Wait(1500),
      Press(kBolt), Wait(1000), Press("z1_use_brush"), Wait(1500), Carry("inventory_brush", "z1_Target_use_brush"),
      Wait(1000), Press("z1_glove")},
     "Target_zoom_1", nullptr},
    {"RoadTrolley", kSecondTester, kRoad, {}, nullptr,
     JoinPaths({RoadCartPath(), PathThrough(RoadTrolleyPath(), "carry inventory_spade to z1_Target_use_spade")}),
     "Target_zoom_1", "Target_zoom_3"},
    {"RoadPumpkin", kSecondTester, kRoad, {}, nullptr, PathThrough(RoadPumpkinPath(), "press z3_ani_butterflyes"),
     "Target_zoom_3", "Target_zoom_1"},
    {"YardOuthouse", kSecondTester, kYard, {}, TrainMoves,
     JoinPaths({YardFirstVisitPath(), PathThrough(YardOuthousePath(), "press z1_oiler")}), "Target_zoom_1",
     "Target_zoom_2"},
    {"YardPipe", kSecondTester, kYard, {}, nullptr,
     JoinPaths({YardFirstVisitPath(), YardOuthousePath(), YardCabPath(), PathThrough(YardPipePath(), "press z2_valve")}),
     "Target_zoom_2", "Target_zoom_1"},
    {"MummyCaveHollow", ScenePlayer{}, kMummyCave, {{"inventory_empty_bucket", "Empty Bucket"}}, nullptr,
     PathThrough(MummyFloodedPath(), "press z3_holy_cross"), "Target_zoom_3", nullptr},
    {"MummyCaveBunny", kSecondTester, kMummyCave, {}, CutLevee,
     JoinPaths({MummyRockfallPath(), PathThrough(MummyBunnyPath(), "press z1_bunny")}), "Target_zoom_1",
     "Target_zoom_2"},
    {"MummyCaveArchaeologist", kSecondTester, kMummyCave, {}, CutLevee,
     JoinPaths({MummyRockfallPath(), PathThrough(MummyArchaeologistPath(), "press z2_flint_and_steel")}),
     "Target_zoom_2", "Target_zoom_1"},
    {"DynamiteCaveWeb", kSecondTester, kDynamiteCave, {}, nullptr,
     PathThrough(DynamiteCavePath(), "press z1_small_statuette"), "Target_zoom_1", "Target_zoom_3"},
    {"DynamiteCaveBox", kSecondTester, kDynamiteCave, {}, nullptr,
     PathThrough(DynamiteCavePath(), "press z3_Target_detonator"), "Target_zoom_3", "Target_zoom_2"},
    {"DynamiteCavePick", kSecondTester, kDynamiteCave, {}, nullptr,
     PathThrough(DynamiteCavePath(), "press z2_leaden_statuette"), "Target_zoom_2", nullptr},
    {"CrystalCaveWrench", kSecondTester, kCrystalCave, {}, nullptr, PathThrough(CrystalCavePath(), "press z2_wrench2"),
     nullptr, nullptr},
    // ---- the third chapter ----
    {"VillagePole", kPlayer, kVillage, {{"inventory_hammer", "Hammer"}}, nullptr,
     JoinPaths({VillagePliersPath(), PathThrough(VillageBoatHookPath(), "press z2_boat-hook")}), "Target_zoom_2",
     "Target_zoom_1"},
    {"VillageWell", kPlayer, kVillage, {{"inventory_hammer", "Hammer"}}, nullptr,
     JoinPaths({VillagePliersPath(), VillageBoatHookPath(), PathThrough(VillageWellPath(), "press z1_horn")}),
     "Target_zoom_1", nullptr},
    {"HouseCupboard", kPlayer, kHouse, {}, nullptr,
     JoinPaths({HouseFirstVisitPath(), HouseRoomPath(), PathThrough(HouseCupboardPath(), "press z3_tea_brick")}),
     "Target_zoom_3", "Target_zoom_1"},
    {"HouseStove", kPlayer, kHouse, {}, nullptr,
     JoinPaths({HouseToTheTea(), PathThrough(HouseTeaPath(), "press z1_soporific")}), "Target_zoom_1",
     "Target_zoom_2"},
    {"HouseHatch", kPlayer, kHouse, {}, nullptr,
     JoinPaths({HouseToTheTea(), HouseTeaPath(), PathThrough(HouseHandlePath(), "press z2_cellar_handle")}),
     "Target_zoom_2", nullptr},
    {"HillSaw", kPlayer, kHill, kHillItems, nullptr, PathThrough(HillSawPath(), "press z2_firewood"), "Target_zoom_2",
     "Target_zoom_1"},
    {"HillBonfire", kPlayer, kHill, kHillItems, nullptr,
     JoinPaths({HillSawPath(), PathThrough(HillBonfirePath(true), "press z1_molten_red_glass")}), "Target_zoom_1",
     nullptr},
    {"TreeBranches", kPlayer, kTree, {{"inventory_seeds", "Seeds"}}, nullptr,
     PathThrough(TreePath(), "press z1_nail-file"), "Target_zoom_1", nullptr},
    {"StationHallFrog", kPlayer, kStationHall, {{"inventory_butterflyes", "Butterflies"}}, nullptr,
     JoinPaths({HallSkeletonPath(), PathThrough(HallFrogPath(), "press z2_locker_key")}), "Target_zoom_2",
     "Target_zoom_1"},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of SelfClosing. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const SelfClosing& c, std::ostream* os) { *os << c.name; }

// Looked up as widgets by name, apart from the frame objects, so a frame still drawn is noticed
// even when the scene's flags say closed.
const char* const kFrames[] = {"global_zoom_frame", "global_minizoom_frame", "global_minizoom2_frame"};

// Each row gets a fixture of its own, and so a game of its own: nothing played in one row reaches
// the next.
class SelfClosingCloseUp : public SceneFixture, public ::testing::WithParamInterface<SelfClosing> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the row can already be
    // read here.
    SelfClosingCloseUp() : SceneFixture(GetParam().player) { SetDifficulty(GetParam().difficulty); }

    // The app owns the frames and any of them may be null, so callers check. The pointers are
    // fetched anew on each call and not kept, because the test reloads the game between calls.
    std::vector<TZoomScreenFrame*> Frames() {
        GameApp& app = game.App();
        return {app.mZoomFrame.get(), app.mSmallZoomFrame.get(), app.mSmallZoomFrame2.get()};
    }
    // A row does not say which frame its close-up uses, so all three are asked.
    bool SomeFrameClosesByItself() {
        for (TZoomScreenFrame* frame : Frames())
            if (frame && frame->ClosesByItself())
                return true;
        return false;
    }
    // A close-up of the scene is open, by its flags and by what shows.
    bool SomeCloseUpOpen(int state) {
        // Fetched by state on each call, so that no scene pointer is held across the reload.
        THiddenObjectGame* scene = game.App().GetScene(state);
        bool open = false;
        if (auto* location = dynamic_cast<TLocationScene*>(scene)) {
            for (int k = 0; k < int(location->CloseUps().size()); ++k)
                open = open || location->IsZoomOpen(k);
        } else if (auto* maze = dynamic_cast<TScreen_05P2*>(scene)) {
            // The maze is handled apart from the location scenes: it has no list of close-ups to
            // go through, just this one flag.
            open = maze->m_bZoom1;
        }
        // Flags and picture are joined by or. A false result therefore means that both agree
        // nothing is open, while a true one may come from either alone.
        for (const char* frame : kFrames)
            open = open || Visible(frame);
        return open;
    }
};

// The path is played in two parts so that the start of the closing can be pinned to the last step.
// The save is made inside the closing, and everything after the reload is judged on the loaded
// game alone.
TEST_P(SelfClosingCloseUp, SavedWhileItClosesItLoadsClosedWithItsSpotGone) {
    const SelfClosing& c = GetParam();
    // Comes before any entry, including one made by the path, because a scene reads the story
    // elsewhere as it is entered.
    if (c.before)
        c.before(game);
    if (c.state)
        Enter(c.state, c.items);
    // All steps but the last.
    Run({c.path.begin(), c.path.end() - 1});
    // Read from the game because a row with state 0 does not name its scene; it is compared again
    // after the load.
    const int state = game.State();
    // An earlier close-up still closing here would be mistaken for the one under test.
    ASSERT_FALSE(SomeFrameClosesByItself());
    Run({c.path.back()});
    // The flourish starts with the take, or once the take's animation has played.
    RunWhile([&] { return !SomeFrameClosesByItself(); }, 400);
    // The wait above also ends when its limit runs out, so this tells a closing that began from
    // one that never did.
    ASSERT_TRUE(SomeFrameClosesByItself());
    // Moves the save away from the closing's first moment.
    game.AdvanceMs(100);
    // If the closing were over by now, the save would hold a closed close-up and the test would
    // prove nothing.
    ASSERT_TRUE(SomeFrameClosesByItself());

    ASSERT_TRUE(game.Save());
    // Asserted like the save, since every check below reads the loaded game.
    ASSERT_TRUE(game.Reload());
    ASSERT_EQ(game.State(), state);
    game.AdvanceMs(2000); // the fade-in, and what the entry plays
    EXPECT_FALSE(SomeCloseUpOpen(state));
    // Nothing of a close-up shows outside it.
    if (auto* location = dynamic_cast<TLocationScene*>(game.App().GetScene(state)))
        for (const TCloseUp& closeUp : location->CloseUps()) {
            // Goes through all the scene's close-ups, not just the emptied one. A scene that is
            // not a TLocationScene skips this.
            for (const std::string& pickable : closeUp.pickables)
                EXPECT_FALSE(Visible(pickable)) << pickable;
            for (const std::string& usable : closeUp.usables)
                EXPECT_FALSE(Visible(usable)) << usable;
        }
    if (c.spot) {
        // For MazeMap the spot must still show; for the other rows that name a spot it must be
        // hidden.
        EXPECT_EQ(Visible(c.spot), c.spotDrawn);
        // Being hidden is not enough, and a drawn spot tells nothing about presses, so the
        // callback itself must be gone.
        EXPECT_TRUE(game.Property(c.spot, "OnClickCallback").empty());
    }
    if (c.other) {
        // One click and no second try: a closing carried over by the load that swallowed the press
        // would show up here.
        game.Click(c.other);
        game.AdvanceMs(700);
        // This means something only because no close-up was open before the click, as checked
        // after the load.
        EXPECT_TRUE(SomeCloseUpOpen(state)) << c.other;
    }
}

// Names each test after its row, so one can be run alone with a filter ending in, say, CartWheel.
INSTANTIATE_TEST_SUITE_P(All, SelfClosingCloseUp, ::testing::ValuesIn(kCloseUps),
                         [](const ::testing::TestParamInfo<SelfClosing>& info) { return info.param.name; });

} // namespace self_closing_test
