// A place the player has used something on leaves the scene with its use: drawn up to the
// use, it is afterwards neither drawn nor found by a press at its middle (also inside a
// close-up that stays open). The way into a close-up the scene is done with goes too, and
// stays gone after a re-entry and a load, under the ordinary pointer.
#include "framework/widgets/WidgetManager.h"
#include "game/gameplay/LocationScene.h"
#include "game/scenes/chapter1/Screen_07H1.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "game/scenes/chapter2/Screen_12.h"
#include "platform/WindowService.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/chapter2/Screen_10Paths.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"
#include "tests/game/scenes/chapter3/Screen_17Paths.h"
#include "tests/game/scenes/chapter3/Screen_18Paths.h"
#include "tests/game/scenes/chapter3/Screen_19Paths.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"
#include "tests/game/scenes/chapter3/Screen_21Paths.h"
#include "tests/game/scenes/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace used_targets_test {

using testing_support::DriverStep;
using namespace testing_support::steps;

// Milliseconds left after a press or carry so that the animation it starts can run before the next
// step. Presses puts it after each step but the last.
const int64_t kBeat = 1500;

// One row of the first test. The scene is entered with the carried items, play runs up to its last
// step, the names in used are checked, then that last step runs and they are checked again. A name
// listed in used therefore has to stay drawn through all the steps before the last one.
struct UsedCase {
    // Becomes the last part of the gtest name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // The state the test enters before play starts. A play may move on by itself: MummyCaveCrack
    // starts in 26 and enters 33 from there.
    int state;
    // Carried into the scene besides the second tester's own grants: inventory widget, name.
    std::vector<std::pair<const char*, const char*>> carried;
    // The play from the entry up to the use; the last step is the use itself.
    std::function<std::vector<DriverStep>()> play;
    // Gone after the use.
    std::vector<std::string> used;
};

// gtest prints a row through this in its messages; without it a struct holding vectors and a
// std::function would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const UsedCase& used) { return out << used.name; }

// The entry's stories and question passed, then presses with a pause after each; an
// inventory item is carried to the press that follows it.
std::vector<DriverStep> Presses(const std::vector<std::string>& presses) {
    // This first step stands at index 0 of the result. Several rows rely on that and insert their
    // own setup at begin() + 1, after the entry is passed and before the first press.
    std::vector<DriverStep> play = {Call("pass the entry", [](testing_support::GameDriver& game) {
        panel_tests::PassStoriesAndQuestion(game);
        // The tutorial window does not open on every entry, so it is closed only when found open,
        // and then given 800 ms to go away.
        if (game.App().mTutorialWindow.m_bOpened) {
            game.App().mTutorialWindow.Close();
            game.AdvanceMs(800);
        }
    })};
    // For {"inventory_trowel", "Target_use_trowel", "Target_use_trowel"} the result is: pass the
    // entry, carry the trowel to the target, wait, press the target. The second string is consumed
    // by the carry, the third is a press of its own.
    for (size_t i = 0; i < presses.size(); ++i) {
        // rfind with position 0 matches at the start of the name alone. An inventory name at the
        // end of the list has no target after it and is pressed like any other widget.
        if (presses[i].rfind("inventory_", 0) == 0 && i + 1 < presses.size()) {
            play.push_back(Carry(presses[i], presses[i + 1]));
            ++i;
        } else {
            play.push_back(Press(presses[i]));
        }
        play.push_back(Wait(kBeat));
    }
    // Drops the pause added after the final press, because the tests split off the last step as
    // the use. The list must hold at least one press: with none, this would remove the entry step
    // and leave the play empty.
    play.pop_back(); // the use is last
    return play;
}

// A scene's happy path cut after the step so described.
std::function<std::vector<DriverStep>()> Through(std::vector<DriverStep> (*path)(), const char* use) {
    // Nothing is built here. The path function is called when the test runs the play, not while
    // the table is being initialized. The text in use is kept as a pointer, so it has to outlive
    // the row; the rows pass string literals.
    return [path, use] {
        std::vector<DriverStep> play = path();
        // Keeps the described step itself as the last one: found at index 5, it leaves six steps,
        // 0 to 5. The text has to match the step's description exactly as the path words it, such
        // as "press chains_up" or "carry inventory_saw_handle to z2_Target_use_saw_handle".
        play.resize(testing_support::StepIndex(play, use) + 1);
        return play;
    };
}

// Steps run first, then a path cut after the step so described.
std::function<std::vector<DriverStep>()> After(std::vector<DriverStep> first, std::vector<DriverStep> (*path)(),
                                               const char* use) {
    // The first steps are copied into the closure, since the vector passed in is gone by the time
    // the test runs. Unlike the path, they are already built when the table is initialized: the
    // cellar rows call CellarItemsPath() there.
    return [first, path, use] {
        std::vector<DriverStep> play = first;
        // The cut path follows the first steps directly, so its last step, the use, is also the
        // last of the whole play.
        for (const DriverStep& step : Through(path, use)())
            play.push_back(step);
        return play;
    };
}

// HillBonfirePath takes an argument, while Through accepts a pointer to a function without
// parameters; this wrapper binds the argument so that the path can go into a row.
std::vector<DriverStep> HillBonfireShardsFirst() { return testing_support::HillBonfirePath(true); }

// Holds its own copy of the names and builds the steps when called, so a row stores a recipe and
// not a list of finished steps.
std::function<std::vector<DriverStep>()> Play(std::vector<std::string> presses) {
    return [presses] { return Presses(presses); };
}

// To add a row, choose the last step of play so that it is the use itself, with no pause behind
// it, and list in used what must be drawn just before that step and gone after it. When a path
// function already reaches the use, cut it with Through; otherwise list the presses with Play.
const UsedCase kCases[] = {
    {"CelticCrossThirdDig",
     15,
     {{"inventory_trowel", "Trowel"}},
     Play({"inventory_trowel", "Target_use_trowel", "Target_use_trowel", "Target_use_trowel"}),
     {"Target_use_trowel"}},
    {"CelticCrossSnowflake",
     15,
     {{"inventory_trowel", "Trowel"}, {"inventory_snowflake_puzzle", "Snowflake Puzzle"}},
     Play({"inventory_trowel", "Target_use_trowel", "Target_use_trowel", "Target_use_trowel",
           "inventory_snowflake_puzzle", "Target_use_snowflake_puzzle"}),
     {"Target_use_snowflake_puzzle"}},
    {"TentSearchPliers",
     22,
     {},
     Play({"dvertsa2", "u_schiptsi", "Target_use_schiptsi"}),
     {"u_schiptsi", "Target_use_schiptsi"}},
    {"GateLockCover",
     24,
     {{"inventory_tin-opener", "Tin Opener"}},
     Play({"inventory_tin-opener", "Target_use_tin-opener", "Target_use_tin-opener"}),
     {"Target_use_tin-opener", "krishk", "Target_lock"}},
    {"GateLockBoltBar",
     24,
     {{"inventory_tin-opener", "Tin Opener"}, {"inventory_lockpick", "Lockpick"}},
     Play({"inventory_tin-opener", "Target_use_tin-opener", "Target_use_tin-opener", "inventory_lockpick", "pole"}),
     {"pole"}},
    // The rod lifted, then the hook fitted: the rod is there to be taken, the hook's place goes.
    {"RiverRodHook",
     23,
     {{"inventory_fish-hook", "Fish Hook"}},
     Play({"Target_use_fish-hook", "inventory_fish-hook", "Target_use_fish-hook"}),
     {"Target_use_fish-hook"}},
    // The tent's second search, open once the first list is done and the tin opener taken:
    // the rag wipes the blot away.
    {"TentSearchRag",
     22,
     {},
     [] {
         // The test has already entered state 22 when this runs. The members are set first and the
         // state is entered a second time, so that this entry takes place with the first list
         // done.
         std::vector<DriverStep> play = {Call("first list done, tin opener taken",
                                              [](testing_support::GameDriver& game) {
                                                  // The casts are to references, so a state holding a
                                                  // scene of another class throws std::bad_cast
                                                  // instead of letting the play go on with the wrong
                                                  // object.
                                                  dynamic_cast<TScreen_07H1&>(*game.App().GetScene(22)).m_iCurState = 1;
                                                  dynamic_cast<TScreen_20&>(*game.App().GetScene(45)).m_bTinOpenerTaken =
                                                      true;
                                              }),
                                         Enter(22), Wait(600)};
         // Presses brings its own entry step, which here passes whatever the second entry has
         // opened.
         for (const DriverStep& step : Presses({"u_trjapk", "klaksa"}))
             play.push_back(step);
         return play;
     },
     {"klaksa", "u_trjapk"}},
    {"IslandSearchLaces", 28, {}, Play({"Target_use_laces"}), {"Target_use_laces"}},
    // Under the tree: the claw put on the paw, the nail pulled with the pliers; in the
    // excavation the scutch used on the tablet.
    {"TreeSearchPaw", 17, {}, Play({"u_claw", "Target_clawpaw"}), {"Target_clawpaw", "u_claw"}},
    {"TreeSearchNail", 17, {}, Play({"u_nippers", "Target_nail"}), {"Target_nail", "u_nippers"}},
    {"ExcavationCuneiform", 10, {}, Play({"u_scutch", "Target_cuneiform"}), {"Target_cuneiform", "u_scutch"}},
    // The chest's chains pulled: the bas-relief piece lies free.
    {"ArrowBoardChains",
     8,
     {{"inventory_chest_key", "Chest Key"}},
     Through(testing_support::ArrowBoardPath, "press chains_up"),
     {"chains_up"}},
    // From the island, its levee cut: the rocks fall into the cave and lay the crack open.
    {"MummyCaveCrack",
     26,
     {},
     [] {
         // The flag belongs to the scene of state 26, the one the test entered, and is set before
         // the play moves on to 33.
         std::vector<DriverStep> play = {Call("cut the levee",
                                              [](testing_support::GameDriver& game) {
                                                  dynamic_cast<TScreen_10&>(*game.App().GetScene(26)).m_bHatchetUsed =
                                                      true;
                                              }),
                                         Enter(33), Wait(600)};
         // The rockfall path is played in full and the crack path after it is cut at the pick, so
         // the second starts from what the first has left in the cave.
         for (const DriverStep& step : testing_support::MummyRockfallPath())
             play.push_back(step);
         for (const DriverStep& step : Through(testing_support::MummyCrackPath, "press Target_use_pick")())
             play.push_back(step);
         return play;
     },
     {"Target_use_pick"}},
    // The knife taken: its glint goes with it. (The ghost shows up after the fade-in.)
    {"DynamiteCaveKnife",
     34,
     {},
     [] {
         std::vector<DriverStep> play = Presses({"inventory_holy_cross", "ghost_boy", "knife"});
         // Gives the order: pass the entry, wait, carry the cross to the ghost, wait, press the
         // knife. The added wait has to stand before the carry, whose target is the ghost.
         play.insert(play.begin() + 1, Wait(kBeat));
         return play;
     },
     {"knife_blik"}},
    // The bait laid: the snake leaves the spot where it was pressed.
    {"CrystalCaveSnake",
     35,
     {{"inventory_toy_bunny", "Toy Bunny"}},
     Play({"inventory_toy_bunny", "Target_use_toy_bunny"}),
     {"Target_click_snake"}},
    {"CrystalCaveStalactite",
     35,
     {{"inventory_toy_bunny", "Toy Bunny"}, {"inventory_pick", "Pick"}},
     Play({"inventory_toy_bunny", "Target_use_toy_bunny", "inventory_pick", "Target_use_pick"}),
     {"Target_use_pick"}},
    {"AltarFire", 38, {}, Play({"u_pine_branch", "Target_use_pine_branch"}), {"Target_use_pine_branch"}},
    {"AltarPumpkin", 38, {}, Play({"u_knife", "Target_use_knife_pumpkin"}), {"Target_use_knife_pumpkin"}},
    {"OakPlanks",
     47,
     {{"inventory_naildrawer", "Naildrawer"}},
     Play({"inventory_naildrawer", "Target_use_naildrawer"}),
     {"Target_use_naildrawer"}},
    {"CampShovel", 9, {}, Through(testing_support::CampPath, "press z2_Target_use_showel"), {"z2_Target_use_showel"}},
    {"CampFastening", 9, {}, Through(testing_support::CampPath, "press z3_ts3c"), {"z3_ts3c"}},
    {"CampHandle",
     9,
     {},
     Through(testing_support::CampPath, "press z1_Target_use_crane_handle"),
     {"z1_Target_use_crane_handle"}},
    {"CampRope",
     9,
     {},
     Through(testing_support::CampPath, "carry inventory_knife to z1_Target_use_knife"),
     {"z1_Target_use_knife"}},
    {"SwampBread",
     12,
     {{"inventory_stale_bread", "Stale Bread"}},
     Through(testing_support::SwampPath, "carry inventory_stale_bread to z1_Target_use_stale_bread"),
     {"z1_Target_use_stale_bread"}},
    {"SwampMusket",
     12,
     {{"inventory_stale_bread", "Stale Bread"}, {"inventory_rusty_saber", "Rusty Saber"}},
     Through(testing_support::SwampPath, "carry inventory_rusty_saber to z1_Target_musket"),
     {"z1_Target_musket"}},
    {"BridgeHammer",
     25,
     {{"inventory_naildrawer", "Nail Drawer"}},
     Play({"inventory_naildrawer", "Target_use_naildrawer", "Target_take_wooden_hammer"}),
     {"Target_take_wooden_hammer"}},
    {"RoadHat", 29, {}, Play({"Target_zoom_3", "z3_hat"}), {"z3_hat"}},
    {"RoadPumpkinCut",
     29,
     {{"inventory_penknife", "Penknife"}},
     Play({"Target_zoom_3", "inventory_penknife", "z3_Target_use_penknife_lantern", "z3_pumpkin_cut"}),
     {"z3_pumpkin_cut"}},
    {"TentPeg", 20, {}, Play({"Target_zoom_1", "z1_prish_up"}), {"z1_furajk", "z1_prish_up"}},
    {"CaveDoorVines",
     19,
     {},
     Play({"inventory_hatchet", "Target_use_hatchet", "Target_use_hatchet", "Target_use_hatchet"}),
     {"Target_use_hatchet"}},
    {"CaveDoorNiche",
     19,
     {},
     Play({"inventory_hatchet", "Target_use_hatchet", "Target_use_hatchet", "Target_use_hatchet",
           "inventory_bas-relief_piece_2", "Target_use_bas-relief_piece_2"}),
     {"Target_use_bas-relief_piece_2"}},
    {"SafeLock", 21, {}, Play({"inventory_seal_ring", "Target_use_seal_ring"}), {"Target_use_seal_ring"}},
    {"SwampTree",
     12,
     {{"inventory_stale_bread", "Stale Bread"},
      {"inventory_rusty_saber", "Rusty Saber"},
      {"inventory_empty_teapot", "Empty Teapot"},
      {"inventory_saw", "Saw"}},
     Through(testing_support::SwampPath, "press Target_use_saw"),
     {"Target_use_saw"}},
    // Things that stay where they were used: the thrown switch, the opened valve, the skeleton
    // looked at, the fire lever pulled, the weighed-down handle, the turned key's hole, the
    // socket the lever stands in.
    {"YardSwitch", 30, {}, Play({"Target_perevedistrelki"}), {"Target_perevedistrelki"}},
    {"TrainValve", 31, {}, Play({"valve"}), {"valve"}},
    {"CabSkeleton", 30, {}, Play({"Target_zoom_3", "z3_ani_skeleton"}), {"z3_ani_skeleton"}},
    {"CabFireLever", 30, {}, [] {
         std::vector<DriverStep> play = Presses({"Target_zoom_3", "z3_Target_use_oiler_click_richag"});
         // Inserted at index 1, so the three flags are set after the entry and before the close-up
         // is opened. The lever's press stays last and is the use.
         play.insert(play.begin() + 1, Call("oil, coal and water", [](testing_support::GameDriver& game) {
             auto& yard = dynamic_cast<TScreen_12&>(*game.App().GetScene(30));
             yard.m_bZ3OilerUsed = yard.m_bCoalUsed = yard.m_bWaterStarted = true;
         }));
         return play;
     },
     {"z3_Target_use_oiler_click_richag"}},
    {"CabSteamHandle", 30, {}, [] {
         // Here the lever's press is a step on the way, followed by a pause, and the use is the
         // carry of the yoke to the handle. The same three flags are set before the close-up is
         // opened.
         std::vector<DriverStep> play =
             Presses({"Target_zoom_3", "z3_Target_use_oiler_click_richag", "inventory_weighty_yoke", "z3_tutu_handle"});
         play.insert(play.begin() + 1, Call("oil, coal and water", [](testing_support::GameDriver& game) {
             auto& yard = dynamic_cast<TScreen_12&>(*game.App().GetScene(30));
             yard.m_bZ3OilerUsed = yard.m_bCoalUsed = yard.m_bWaterStarted = true;
         }));
         return play;
     },
     {"z3_tutu_handle"}},
    {"LockerKeyhole",
     49,
     {},
     Play({"penknife", "inventory_locker_key", "Target_use_locker_key", "Target_use_locker_key"}),
     {"Target_use_locker_key"}},
    {"LocomotiveSocket", 32, {}, [] {
         // The skip button full (45 s at difficulty 1) clears the bars.
         std::vector<DriverStep> play =
             Presses({"GAMEMENU_skip_button", "inventory_train_lever", "Target_use_train_lever"});
         // The wait of 46 s stands before the skip button's press and leaves one second to spare
         // over the 45 s the button takes to fill.
         play.insert(play.begin() + 1, Wait(46000));
         // Index 3 counts the wait just inserted: entry 0, long wait 1, skip press 2. The 3000 ms
         // thus land right after the skip press and add to the usual 1500, so the lever is carried
         // 4500 ms after it.
         play.insert(play.begin() + 3, Wait(3000));
         return play;
     },
     {"Target_use_train_lever"}},
    {"IslandLevee", 26, {}, Through(testing_support::IslandLeveePath, "carry inventory_hatchet2 to Target_use_hatchet2"),
     {"Target_use_hatchet2"}},
    {"MummyHollowSnowflake", 33, {}, Through(testing_support::MummyFloodedPath, "press z3_Target_use_bucket_with_water"),
     {"z3_Target_use_bucket_with_water"}},
    {"VillageWell", 40, {{"inventory_boat-hook", "Boat Hook"}},
     Through(testing_support::VillageWellPath, "carry inventory_boat-hook to z1_Target_use_boat-hook"),
     {"z1_Target_use_boat-hook", "z1_Target_use_ruchka_kolodets_30"}},
    {"HouseChair", 41, {}, Through(testing_support::HouseRoomPath, "carry inventory_chair to Target_use_chair_left"),
     {"Target_use_chair_left"}},
    {"HouseOldManTea", 41, {{"inventory_sleeping_tea", "Sleeping Tea"}}, Play({"inventory_sleeping_tea", "Target_oldman"}),
     {"Target_oldman"}},
    // The dog gone, the catch opened, the wire cut: the crystal shown at the window.
    {"VillageWindow",
     40,
     {{"inventory_horn", "Horn"}, {"inventrory_fake_crystal", "Fake Crystal"}},
     [] {
         // The fake crystal cannot go into this list: its widget name does not begin with
         // "inventory_", so Presses would press it instead of carrying it.
         std::vector<DriverStep> play =
             Presses({"inventory_horn", "dog_idle", "Target_zoom_3", "z3_Target_click", "z3_Target_click",
                      "z3_Target_click", "z3_Target_click", "z3_cutting_pliers", "inventory_rusty_nippers",
                      "z3_Target_oldman"});
         // Puts back the pause that Presses removed from its end, since the carry of the nippers
         // is not the use here.
         play.push_back(Wait(kBeat));
         play.push_back(Carry("inventrory_fake_crystal", "z3_Target_oldman"));
         return play;
     },
     {"z3_Target_oldman"}},
    {"CellarBigEye", 44, {}, After(testing_support::CellarItemsPath(), testing_support::CellarEyesPath,
                                   "carry inventory_lemon to Target_eye_4"),
     {"Target_eye_4"}},
    {"CellarSpookyEye", 44, {}, After(testing_support::CellarItemsPath(), testing_support::CellarEyesPath,
                                      "carry inventory_kerchief to Target_use_kerchief"),
     {"Target_use_kerchief"}},
    {"HillSawBlade", 45, {}, Through(testing_support::HillSawPath, "carry inventory_saw_handle to z2_Target_use_saw_handle"),
     {"z2_Target_use_saw_handle"}},
    {"HillPot", 45, {}, Through(HillBonfireShardsFirst, "carry inventory_red_stuff to z1_dixy_red"), {"z1_dixy_red"}},
    {"TreeCrystal", 47, {},
     Through(testing_support::TreePath, "carry inventory_poisonous_mistletoe to Target_use_nail-file_omella"),
     {"Target_use_nail-file_omella"}},
};

// The second tester, granted each scene's items as it is entered.
class UsedTargetsFixture : public SceneFixture {
protected:
    UsedTargetsFixture() : SceneFixture({"Mara", 1, true, "Mara"}) {}

    // Null when the game finds no widget of that name. Drawn takes that as not drawn; the tests
    // assert against it before they ask for a box.
    Zestra::Widget* Frame(const std::string& name) {
        hxWidget* widget = game.FindWidget(name);
        return widget ? widget->GetFrameworkWidget() : nullptr;
    }
    // Shown alone is not enough, because a widget can be left visible but faded out. The colour is
    // text such as "0xffffffff"; base 0 lets strtoul read the prefix, and the shift leaves the top
    // byte, the opacity. 0x00ffffff gives 0 and counts as not drawn, 0x80ffffff gives 0x80 and
    // counts as drawn.
    bool Drawn(const std::string& name) {
        Zestra::Widget* frame = Frame(name);
        return frame && panel_tests::Shown(frame) &&
               (std::strtoul(game.Property(name, "Color").c_str(), nullptr, 0) >> 24) != 0;
    }
};

// The parameter comes through WithParamInterface because the fixture already derives from gtest's
// Test; TestWithParam would bring in a second Test base.
class UsedTargets : public UsedTargetsFixture, public ::testing::WithParamInterface<UsedCase> {};

TEST_P(UsedTargets, AreNeitherDrawnNorFoundByAPressAfterTheirUse) {
    const UsedCase& used = GetParam();
    Enter(used.state, used.carried);
    std::vector<DriverStep> play = used.play();
    // A copy, not a reference: the pop_back on the next line destroys the element.
    const DriverStep use = play.back();
    play.pop_back();
    Run(play);
    // Without this check a misspelt name, or a widget that had not appeared at all, would count as
    // gone afterwards and the row would prove nothing.
    for (const std::string& name : used.used)
        ASSERT_TRUE(Drawn(name)) << name << " is not drawn before its use";
    // The pause lets a fade or animation started by the use finish before the widgets are looked
    // at.
    Run({use, Wait(2500)});
    Zestra::WidgetManager& manager = *game.App().GetWidgetManager();
    for (const std::string& name : used.used) {
        Zestra::Widget* frame = Frame(name);
        // The widget has to exist still; gone means hidden and deaf to presses, not deleted.
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_FALSE(Drawn(name)) << name << " is still drawn after its use";
        // Being undrawn does not prove that a press passes through, so the hit test is asked as
        // well. A box at x 100 with width 40 is probed at x 120. Hitting some other widget there,
        // or none, is fine; the comparison rejects this one alone.
        const Zestra::IntRect box = panel_tests::DrawnBox(frame);
        EXPECT_NE(manager.HitTest(box.x + box.width / 2, box.y + box.height / 2, nullptr, nullptr), frame)
            << name << " still takes a press at its middle";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, UsedTargets, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UsedCase>& info) { return std::string(info.param.name); });


namespace done_close_ups {

// Besides naming the rows' states, these two serve as the place to go for the re-entry: the forest
// edge for the camp's rows, the camp for the others.
const int kCamp = 9, kForestEdge = 11;

// One row of the second test. The last step of play must be one that can still be done after the
// close-up has been closed and opened again, because the test does just that before running it.
struct DoneCase {
    const char* name;
    int state;
    std::vector<std::pair<const char*, const char*>> carried;
    // The play from the entry; its last step leaves the close-up with nothing to do.
    std::function<std::vector<DriverStep>()> play;
    // The widget in the scene whose press opens the close-up. It has to be drawn as long as the
    // last step is outstanding, and it must lead to the close-up in which that step takes place.
    const char* way;
};

std::ostream& operator<<(std::ostream& out, const DoneCase& done) { return out << done.name; }

const DoneCase kDoneCases[] = {
    {"ForestEdgeShovel", kForestEdge, {}, Through(testing_support::ForestEdgeFirstVisitPath, "press z1_showel"),
     "Target_zoom_1"},
    {"ForestEdgeBread", kForestEdge, {}, Through(testing_support::ForestEdgeFirstVisitPath, "press z2_stale_bread"),
     "Target_zoom_2"},
    {"CampChestKey", kCamp, {}, Through(testing_support::CampPath, "press z2_chest_key"), "Target_zoom_2"},
    {"CampCrystal", kCamp, {}, Through(testing_support::CampPath, "press z1_crystal_lay"), "Target_zoom_1"},
    {"SwampSkeleton",
     12,
     {{"inventory_stale_bread", "Stale Bread"}, {"inventory_rusty_saber", "Rusty Saber"}},
     Through(testing_support::SwampPath, "press z1_sturdy_musket"),
     "Target_zoom_1"},
    {"BridgeRailing", 25, {{"inventory_brush", "Brush"}}, Play({"Target_zoom_1", "inventory_trowel", "z1_Target_use_trowel", "z1_long_rope",
                                    "inventory_brush", "z1_Target_use_brush", "z1_glove"}),
     "Target_zoom_1"},
};

class DoneCloseUps : public UsedTargetsFixture, public ::testing::WithParamInterface<DoneCase> {
protected:
    // Looks at all the scene's close-ups, not just the one behind the row's way, so a press that
    // opened a different one is noticed too. A state whose scene is no TLocationScene counts as
    // having none open.
    bool AnyCloseUpOpen(int state) {
        auto* scene = dynamic_cast<TLocationScene*>(game.App().GetScene(state));
        if (!scene)
            return false;
        for (int k = 0; k < int(scene->CloseUps().size()); ++k)
            if (scene->IsZoomOpen(k))
                return true;
        return false;
    }
    // Neither drawn nor hit at its middle, the ordinary pointer there, and a press there
    // opens nothing. (wx, wy): its middle in the window, as it was drawn.
    void ExpectGone(const DoneCase& done, int wx, int wy, const char* when) {
        // The same checks run three times in one test; the trace tells which of the three moments
        // a failure belongs to.
        SCOPED_TRACE(when);
        Zestra::Widget* frame = Frame(done.way);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(Drawn(done.way)) << done.way << " is still drawn";
        // The hit test takes the widget's present box, while the mouse messages below go to the
        // window position measured when the way was still drawn. The two are separate coordinates
        // and must not be swapped.
        const Zestra::IntRect box = panel_tests::DrawnBox(frame);
        EXPECT_NE(game.App().GetWidgetManager()->HitTest(box.x + box.width / 2, box.y + box.height / 2, nullptr,
                                                        nullptr),
                  frame);
        // The pointer is moved first and two frames are run, so that the cursor has been updated
        // for this spot before its kind is read.
        game.QueueMouse(platform::WM_MOUSEMOVE, wx, wy);
        game.RunFrames(2);
        EXPECT_EQ(game.App().mCursor.GetKind(), 1);
        game.QueueMouse(platform::WM_LBUTTONDOWN, wx, wy);
        game.QueueMouse(platform::WM_LBUTTONUP, wx, wy);
        game.RunFrames(2);
        // Time for a close-up to open, if the press did start one; checked at once, a late opening
        // could be missed.
        game.AdvanceMs(800);
        EXPECT_FALSE(AnyCloseUpOpen(done.state)) << "a press at its middle opened a close-up";
    }
};

TEST_P(DoneCloseUps, LeaveTheirWayInUndrawnDeafAndUnderTheOrdinaryPointerAfterAReentryAndALoad) {
    const DoneCase& done = GetParam();
    Enter(done.state, done.carried);
    std::vector<DriverStep> play = done.play();
    const DriverStep last = play.back();
    play.pop_back();
    Run(play);
    // The close-up is closed with its last step still undone, so that the way can be seen and
    // measured in the scene.
    Run({Press("global_zoom_frame_close_button"), Wait(kBeat)});
    int wx = 0, wy = 0;
    // The middle is taken now because the later checks need it when the way is no longer drawn.
    // The same wx and wy are used for all three.
    ASSERT_TRUE(game.WidgetCentre(done.way, wx, wy)) << done.way << " is not drawn before the close-up is done";
    // Goes back in through the way itself, which shows that its press worked before the last step,
    // and then runs that step.
    Run({Press(done.way), Wait(kBeat), last, Wait(3000)});
    // No step here closes the close-up after the last one, so it must have closed by itself. If it
    // were still open, the check in ExpectGone that a press opens nothing would mean nothing.
    ASSERT_FALSE(AnyCloseUpOpen(done.state));
    ExpectGone(done, wx, wy, "at the close-up's end");

    // The detour has to be a state other than the row's own, so that coming back is a real entry:
    // camp rows go by way of 11, the others by way of 9.
    game.EnterState(done.state == kCamp ? kForestEdge : kCamp);
    game.AdvanceMs(600);
    game.EnterState(done.state);
    game.AdvanceMs(1500);
    ExpectGone(done, wx, wy, "after a re-entry");

    ASSERT_TRUE(game.Save());
    // The restart stands between saving and loading so that the state checked next comes from the
    // saved game and not from the scenes just played.
    game.Restart();
    ASSERT_TRUE(game.Reload());
    // The load may already have put the game in the row's state; it is entered here only if not.
    if (game.State() != done.state)
        game.EnterState(done.state);
    game.AdvanceMs(1500);
    ExpectGone(done, wx, wy, "after a load");
}

// Each row becomes a test of its own, so one scene's failure does not stop the others, and a
// single row can be run by its name.
INSTANTIATE_TEST_SUITE_P(Scenes, DoneCloseUps, ::testing::ValuesIn(kDoneCases),
                         [](const ::testing::TestParamInfo<DoneCase>& info) { return std::string(info.param.name); });

} // namespace done_close_ups
} // namespace used_targets_test
