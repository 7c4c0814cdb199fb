// The archaeologists' camp: its click rules as tables, and the scene played through the
// game driver.
#include "game/scenes/chapter1/CampRules.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/menu/Menu.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_01.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace camp_test {

using A = TCampAction;

// Progress points along the three chains.
TCampProgress Fresh() { return {}; }
// The builders follow the order of play and extend one another, so a later point contains the
// earlier ones. The hoist and the lantern start from separate empty values because neither chain
// needs the other.
TCampProgress HandleSet() {
    TCampProgress p;
    p.handleSet = true;
    return p;
}
TCampProgress HandleTurned() {
    TCampProgress p = HandleSet();
    p.handleTurned = true;
    return p;
}
TCampProgress Fuelled() {
    TCampProgress p;
    p.fuelled = true;
    return p;
}
TCampProgress Lit() {
    TCampProgress p = Fuelled();
    p.lit = true;
    return p;
}
// Fuelled and lit are set here as well, as the lantern can be lifted only when lit. The note can
// be read and the wire cutter's work is announced from this point on.
TCampProgress LanternTaken() {
    TCampProgress p = Lit();
    p.lanternTaken = true;
    return p;
}

// One press and the answer expected for it. An empty held means an empty hand, and number is 0
// unless the action needs to say which close-up or fastening it concerns.
struct ClickCase {
    const char* what;
    TCampProgress progress;
    const char* target;
    const char* held;
    TCampAction action;
    int number;
    const char* messageStart; // null: no message
};

// The number comes from the target's name: Target_zoom_2 gives 2 and z3_ts3c gives 3, while
// z3_ts4c lies outside the three fastenings and gives no action. An action and a message do not
// exclude each other, as pulling the chain has both. A row with neither means that the press is
// ignored.
const ClickCase kClicks[] = {
    // The ways out and the close-ups.
    {"back", Fresh(), "Target_Back", "", A::kToFirstLocation, 0, nullptr},
    {"excavation", Fresh(), "Target_Screen_02_h1", "inventory_knife", A::kToExcavation, 0, nullptr},
    {"forest edge", Fresh(), "Target_Screen_03", "", A::kToForestEdge, 0, nullptr},
    {"tent", Fresh(), "Target_Screen_07", "", A::kToTent, 0, nullptr},
    {"zoom 2", Fresh(), "Target_zoom_2", "", A::kOpenZoom, 2, nullptr},
    {"into the tent", Fresh(), "z3_back", "", A::kEnterTent, 0, nullptr},
    {"no rule for the info sign", Fresh(), "Target_info_1", "", A::kNone, 0, nullptr},
    // Close-up 1: handle set, turned, rope cut; the knife is taken before the turn too.
    {"hoist without handle", Fresh(), "z1_Target_use_crane_handle", "", A::kNone, 0, "I wonder why"},
    {"handle set", Fresh(), "z1_Target_use_crane_handle", "inventory_crane_handle", A::kSetHandle, 0, nullptr},
    {"handle turned", HandleSet(), "z1_Target_use_crane_handle", "", A::kTurnHandle, 0, nullptr},
    {"other item on hoist", HandleSet(), "z1_Target_use_crane_handle", "inventory_knife", A::kNone, 0, nullptr},
    {"rope, nothing set", Fresh(), "z1_Target_use_knife", "", A::kNone, 0, "I think there is something heavy"},
    {"rope, handle set", HandleSet(), "z1_Target_use_knife", "", A::kNone, 0, "What's that?"},
    {"rope, shard up", HandleTurned(), "z1_Target_use_knife", "", A::kNone, 0, "Now I may cut it down."},
    {"knife", HandleTurned(), "z1_Target_use_knife", "inventory_knife", A::kCutRope, 0, nullptr},
    {"knife before the turn", Fresh(), "z1_Target_use_knife", "inventory_knife", A::kCutRope, 0, nullptr},
    {"hatchet on the rope", HandleTurned(), "z1_Target_use_knife", "inventory_hatchet", A::kNone, 0, "Could not chop"},
    {"second hatchet", HandleTurned(), "z1_Target_use_knife", "inventory_hatchet2", A::kNone, 0, "Could not chop"},
    // Close-up 2: the chain pulled, dug with the shovel.
    {"chain pulled", Fresh(), "z2_Target_use_showel", "", A::kPullChain, 0, "It is too hard"},
    {"dig", Fresh(), "z2_Target_use_showel", "inventory_showel", A::kDig, 0, nullptr},
    {"other item on chain", Fresh(), "z2_Target_use_showel", "inventory_knife", A::kNone, 0, nullptr},
    // Close-up 3: gas, lighter, lantern; the fastenings.
    {"lantern, empty", Fresh(), "z3_lantern", "", A::kNone, 0, "Hmm... a lantern."},
    {"lantern, fuelled", Fuelled(), "z3_lantern", "", A::kNone, 0, "Now I can light it up"},
    {"lantern lifted", Lit(), "z3_lantern", "", A::kLiftLantern, 0, nullptr},
    {"gas", Fresh(), "z3_lantern", "inventory_raw_gas", A::kFuelLantern, 0, nullptr},
    {"lighter before gas", Fresh(), "z3_lantern", "inventory_lighter", A::kNone, 0, "I'd better fuel it"},
    {"lighter", Fuelled(), "z3_lantern", "inventory_lighter", A::kLightLantern, 0, nullptr},
    {"empty teapot", Fresh(), "z3_lantern", "inventory_empty_teapot", A::kNone, 0, "This teapot is empty"},
    {"note in the dark", Fresh(), "z3_note", "", A::kNone, 0, "A note."},
    {"note read", LanternTaken(), "z3_note", "", A::kNone, 0, "Archeologist's note."},
    {"chain of the tent", Fresh(), "z3_ts2c", "", A::kNone, 0, "Strange, colonel said"},
    {"tin opener on the chain", Fresh(), "z3_ts1c", "inventory_tin-opener", A::kNone, 0, "The chain sags"},
    {"cut 1", Fresh(), "z3_ts1c", "inventory_wire-cutter", A::kCutFastening, 1, nullptr},
    {"cut 3, lantern still there", Fresh(), "z3_ts3c", "inventory_wire-cutter", A::kCutFastening, 3, nullptr},
    {"no fourth fastening", Fresh(), "z3_ts4c", "inventory_wire-cutter", A::kNone, 0, nullptr},
    {"no number at all", Fresh(), "z3_ts", "inventory_wire-cutter", A::kNone, 0, nullptr},
};

TEST(CampRules, ClicksFollowEachChainAndAnswerEarlyItems) {
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.what);
        // The rule gets progress, target and held item as plain values and returns its answer, so
        // these rows need neither a scene nor a driver.
        const TCampAnswer answer = CampClickRule(c.progress, c.target, c.held);
        EXPECT_EQ(answer.action, c.action);
        EXPECT_EQ(answer.number, c.number);
        if (c.messageStart) {
            // The pointer has to be checked before a string is made from it. As an ASSERT it ends
            // the whole test, so the rows after a failing one are not run.
            ASSERT_NE(answer.message, nullptr);
            // With 0 as the last position, rfind looks at the very start only, which makes this a
            // test for a prefix. "Hmm... a lantern." passes if the message begins so, whatever
            // follows.
            EXPECT_EQ(std::string(answer.message).rfind(c.messageStart, 0), 0u) << answer.message;
        } else {
            // No message means a null pointer. An empty string would fail here.
            EXPECT_EQ(answer.message, nullptr);
        }
    }
}

// Progress and bag together decide closeUp, the number of the close-up that has something to do
// now. Zero means none.
struct WorkCase {
    const char* what;
    TCampProgress progress;
    std::set<std::string> inventory;
    int closeUp;
};

// After the second dig the key lies open, so the close-up has work even without the shovel. Once
// the key is taken, a shovel still in the bag no longer counts.
TCampProgress Dug(int digs, bool keyTaken) {
    TCampProgress p;
    p.digs = digs;
    p.chestKeyTaken = keyTaken;
    return p;
}
// With the rope cut, the shard alone keeps close-up 1 open for work: it is 1 while the shard lies
// there and 0 once it is taken, even with the knife in the bag.
TCampProgress RopeCut(bool crystalTaken) {
    TCampProgress p = HandleTurned();
    p.ropeCut = true;
    p.crystalTaken = crystalTaken;
    return p;
}
// All three chains at their end. The last row of the table adds three tools to this, to show that
// finished work outweighs a tool in the bag.
TCampProgress AllDone() {
    TCampProgress p = RopeCut(true);
    p.digs = 2;
    p.chestKeyTaken = true;
    p.fuelled = p.lit = p.lanternTaken = true;
    p.fasteningCut[0] = p.fasteningCut[1] = p.fasteningCut[2] = true;
    return p;
}

// When several close-ups have work the lower number wins: a lit lantern and a crane handle give 1,
// not 3. The wire cutter counts only after the lantern is taken, although the click rule lets it
// cut earlier. So this table says where to send the player, not what is allowed.
const WorkCase kWork[] = {
    {"nothing to use", Fresh(), {}, 0},
    {"crane handle in the bag", Fresh(), {"inventory_crane_handle"}, 1},
    {"handle set, not turned", HandleSet(), {}, 1},
    {"knife before the turn", Fresh(), {"inventory_knife"}, 1},
    {"shard lying", RopeCut(false), {}, 1},
    {"shard taken", RopeCut(true), {"inventory_knife"}, 0},
    {"shovel", Dug(1, false), {"inventory_showel"}, 2},
    {"key up", Dug(2, false), {}, 2},
    {"key taken", Dug(2, true), {"inventory_showel"}, 0},
    {"gas", Fresh(), {"inventory_raw_gas"}, 3},
    {"lighter without gas in the lantern", Fresh(), {"inventory_lighter"}, 0},
    {"lighter", Fuelled(), {"inventory_lighter"}, 3},
    {"lit lantern", Lit(), {}, 3},
    {"wire cutter waits for the lantern", Fresh(), {"inventory_wire-cutter"}, 0},
    {"wire cutter", LanternTaken(), {"inventory_wire-cutter"}, 3},
    {"hoist before tent", Lit(), {"inventory_crane_handle"}, 1},
    {"everything done", AllDone(), {"inventory_wire-cutter", "inventory_showel", "inventory_knife"}, 0},
};

TEST(CampRules, TheFirstCloseUpWithWorkFollowsProgressAndInventory) {
    for (const WorkCase& c : kWork) {
        SCOPED_TRACE(c.what);
        // The bag is passed as a question about one item, which lets the rule work with a plain
        // set here. The lambda refers to the current row, which outlives the call.
        EXPECT_EQ(CampCloseUpWithWork(c.progress, [&](const char* item) { return c.inventory.count(item) > 0; }),
                  c.closeUp);
    }
}

// The number is read after skip characters and must lie from lo to hi. In z3_ts1c five characters
// are skipped, 1 is read and the letter after it does not matter. Zero is the answer for no
// number, an end of text, a minus sign, a value out of range or one too long for an int. It cannot
// be mistaken for a real number, because every lo here is 1.
TEST(CampRules, NumbersInNamesAreBounded) {
    struct Case {
        const char* name;
        size_t skip;
        int lo, hi, expected;
    } const cases[] = {
        {"z3_ts1c", 5, 1, 3, 1},        {"z3_ts3c", 5, 1, 3, 3},        {"z3_ts0c", 5, 1, 3, 0},
        {"z3_ts4c", 5, 1, 3, 0},        {"z3_tsc", 5, 1, 3, 0},         {"z3_ts", 5, 1, 3, 0},
        {"u_amphora4", 9, 1, 4, 4},     {"u_amphora5", 9, 1, 4, 0},     {"u_amphora-1", 9, 1, 4, 0},
        {"u_amphora99999999999999", 9, 1, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberInName(c.name, c.skip, c.lo, c.hi), c.expected) << c.name;
}

// ---- the scene through the driver ----

using testing_support::GameDriver;
using testing_support::HintSeen;
using testing_support::PressHintButton;
using testing_support::RunSteps;
namespace steps = testing_support::steps;

const int kCampState = 9;

// The camp entered by the second tester, who is given the camp's items.
class CampTest : public ::testing::Test {
protected:
    // The setting goes into the profile before the driver is built on it, which is why game is a
    // pointer filled in the body and not a plain member. The missing data is cleared last, so that
    // start-up does not count.
    CampTest() : profile(std::make_shared<testing_support::GameProfile>()) {
        WriteTesterSetting(*profile, true, "Mara");
        GameDriver::Options options;
        options.player = "Mara";
        game = std::make_unique<GameDriver>(profile, options);
        Zestra::ClearMissingData();
    }
    // The camp entered, with or without the first location's tutorial running.
    void Enter(bool tutorial = false) {
        game->SkipLogos();
        // Written before the camp is entered, as the camp's own tutorial depends on it. The
        // default of false keeps tutorial steps out of the tests that are about something else.
        dynamic_cast<TScreen_01&>(*game->App().GetScene(7)).m_bTutorialStarted = tutorial;
        game->EnterState(kCampState);
    }
    ~CampTest() override {
        // Runs while the driver still exists, so what its teardown might record is left out.
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    // The cast result is dereferenced unchecked, so the state number must belong to this scene
    // type.
    TScreen_02& Camp() { return *dynamic_cast<TScreen_02*>(game->App().GetScene(kCampState)); }
    bool Visible(const std::string& widget) { return game->Property(widget, "Visible") == "1"; }
    bool Has(const char* item) { return game->App().mInventory.HasItem(item); }

    // Shared, so that a test can quit the first driver and start another on the same saved files.
    // It is declared before game and is therefore released after it.
    std::shared_ptr<testing_support::GameProfile> profile;
    std::unique_ptr<GameDriver> game;
};

TEST_F(CampTest, HappyPathOpensTheTentAndGivesKeyLanternAndShard) {
    Enter();
    EXPECT_TRUE(game->App().mInventory.IsPanelHidden()); // during the story
    RunSteps(*game, testing_support::CampPath());
    TScreen_02& camp = Camp();
    // The path plays all three chains to the end, so the checks below cover state, tasks, items
    // and widgets in one go. A change in the order of play belongs in CampPath and not here.
    EXPECT_EQ(camp.m_iCurState, 1);
    EXPECT_FALSE(game->App().mInventory.IsPanelHidden());
    for (const char* task : {"task_loc_02_archeologists_camp", "task_loc_02_z1_1st_crystal",
                             "task_loc_02_z1_1st_crystal_take", "task_loc_02_code1_range_finder"})
        EXPECT_TRUE(game->App().HasTask(task)) << task;
    EXPECT_EQ(camp.m_iShowelID, 2);
    EXPECT_TRUE(camp.m_bChestKeyTaken && camp.m_bLatternTaken && camp.m_bTentOpened && camp.m_bCrystalTaken);
    for (const char* item : {"inventory_chest_key", "inventory_lantern", "inventrory_crystal_shard_cnt1"})
        EXPECT_TRUE(Has(item)) << item;
    // Tools leave the bag when their work is finished. The wire cutter is among them, although it
    // comes back to the hand after a first cut.
    for (const char* item : {"inventory_showel", "inventory_raw_gas", "inventory_lighter", "inventory_wire-cutter",
                             "inventory_crane_handle", "inventory_knife"})
        EXPECT_FALSE(Has(item)) << item;
    EXPECT_EQ(game->App().mCursor.GetAttachedWidget(), nullptr);
    // The close-ups with their work done stay shut.
    EXPECT_FALSE(camp.m_bZoom1 || camp.m_bZoom2 || camp.m_bZoom3);
    // With no work left in close-ups 1 and 2, their sparkles must be gone too.
    EXPECT_FALSE(Visible("Particle_zoom_1"));
    EXPECT_FALSE(Visible("Particle_zoom_2"));
    EXPECT_TRUE(Visible("jamk1") && Visible("jamk2"));
    // Into the tent.
    game->Click("Target_Screen_07");
    // State 20 is the tent. It can be reached from the camp itself now that the fastenings are
    // cut.
    EXPECT_TRUE(game->RunUntilState(20));
}

TEST_F(CampTest, WithTheTutorialTheStoryEndPointsAtTheExcavationWhoseEntranceClosesIt) {
    Enter(true);
    // Skipping the story is what starts the step, so the step number is checked after the second
    // wait and not on entry.
    RunSteps(*game, {steps::Wait(600), steps::Press("tr021_skip"), steps::Wait(600)});
    EXPECT_EQ(Camp().m_iCurrentMessage, 0);
    EXPECT_EQ(game->App().mTutorialWindow.Target(), "Target_Screen_02_h1");
    game->Click("Target_Screen_02_h1");
    // The press on the pointed target does two things: it ends the step at once and starts the way
    // to state 10. The step is checked first, while the camp is still there.
    EXPECT_EQ(Camp().m_iCurrentMessage, 1);
    EXPECT_EQ(game->App().mTutorialWindow.Target(), "");
    EXPECT_TRUE(game->RunUntilState(10));
}

TEST_F(CampTest, WithoutTheTutorialTheStoryEndShowsNoStep) {
    Enter(false);
    RunSteps(*game, {steps::Wait(600), steps::Press("tr021_skip"), steps::Wait(600)});
    // Minus one means that no step was ever started, which differs from step 0. The task is still
    // given, so it must not hang on the tutorial.
    EXPECT_EQ(Camp().m_iCurrentMessage, -1);
    EXPECT_FALSE(game->App().mTutorialWindow.m_bOpened);
    EXPECT_TRUE(game->App().HasTask("task_loc_02_archeologists_camp"));
}

TEST_F(CampTest, ASavedOpenCloseUpOpensAgainWithoutAnimation) {
    Enter();
    RunSteps(*game, {steps::Wait(600), steps::Press("tr021_skip"), steps::Wait(600), steps::Press("Target_zoom_3"),
                     steps::Wait(600)});
    // An ASSERT, because without an open close-up in the save the rest would prove nothing.
    ASSERT_TRUE(Camp().m_bZoom3);
    ASSERT_TRUE(game->Save());
    game->Quit();

    GameDriver::Options options;
    options.player = "Mara";
    GameDriver again(profile, options);
    ASSERT_TRUE(again.Reload());
    ASSERT_EQ(again.State(), kCampState);
    auto& camp = dynamic_cast<TScreen_02&>(*again.App().GetScene(kCampState));
    EXPECT_TRUE(camp.m_bZoom3);
    EXPECT_FALSE(camp.m_bZoom1 || camp.m_bZoom2);
    // Checked right after the load with no time passed. A close-up that was opened by the usual
    // animation would still be moving here.
    EXPECT_FALSE(again.App().mZoomFrame->IsAnimating());
    EXPECT_EQ(again.Property("z3_lantern", "Visible"), "1");
    EXPECT_EQ(again.Property("global_zoom_frame", "Visible"), "1");
    // The other close-ups have to stay hidden, as the saved one is the only one restored.
    EXPECT_EQ(again.Property("z1_background", "Visible"), "0");
    EXPECT_FALSE(again.App().mInventory.IsPanelHidden()); // the story is not told again
}

TEST_F(CampTest, EarlyItemsAnswerAndStayInTheHand) {
    Enter();
    RunSteps(*game, {steps::Wait(600), steps::Press("tr021_skip"), steps::Wait(600), steps::Press("Target_zoom_3"),
                     steps::Wait(600), steps::Carry("inventory_lighter", "z3_lantern")});
    // The lantern has no gas yet, so the lighter gets a message as its answer. The lantern's
    // state, the bag and the hand must all be unchanged by it.
    EXPECT_FALSE(Camp().m_bLighterUsed);
    EXPECT_TRUE(Has("inventory_lighter"));
    ASSERT_NE(game->App().mCursor.GetAttachedWidget(), nullptr);
    // The wire cutter comes back after a cut, the lantern still there.
    game->ClickAt(230, 570); // let go in the close-up: it flies back
    RunSteps(*game, {steps::Wait(1500), steps::Carry("inventory_wire-cutter", "z3_ts2c"), steps::Wait(600)});
    // The array counts from zero while the names count from one, so the cut on z3_ts2c is found at
    // index 1.
    EXPECT_TRUE(Camp().m_bWireCut[1]);
    EXPECT_TRUE(Has("inventory_wire-cutter"));
    hxWidget* held = game->App().mCursor.GetAttachedWidget();
    // Checked before the name is read, since an empty hand gives null.
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::string(held->GetName()), "inventory_wire-cutter");
}

TEST_F(CampTest, SparklesFollowTheDifficultyAndTheEntranceTheExcavation) {
    Enter();
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE("difficulty " + std::to_string(level));
        // The level is written before the scene is entered again, because the sparkles are set up
        // on entry. Entering anew for each level also shows that sparkles from level 1 are taken
        // away again.
        game->App().mMenu->m_Difficulty.m_iDifficulty = level;
        game->EnterState(kCampState);
        for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3", "Particle_Screen_02_h1"})
            EXPECT_EQ(Visible(sparkle), level == 1) << sparkle;
        EXPECT_TRUE(Visible("Target_Screen_02_h1"));
    }
    // The excavation's first search done, the range finder not yet on: no way in.
    game->App().GetScene(10)->m_iCurState = 1;
    game->EnterState(kCampState);
    EXPECT_FALSE(Visible("Target_Screen_02_h1"));
    game->App().GetScene(46)->m_iCurState = 2;
    game->EnterState(kCampState);
    EXPECT_TRUE(Visible("Target_Screen_02_h1"));
    EXPECT_FALSE(Visible("Target_zoom_3")); // the range finder has passed its first state
}

TEST_F(CampTest, HintsInACloseUpNameTheStepWithTheItemCarried) {
    Enter();
    RunSteps(*game, {steps::Wait(600), steps::Press("tr021_skip"), steps::Wait(600)});
    // Outside the close-ups only a way is pointed at: the hint is kept.
    HintSeen seen = PressHintButton(*game);
    // A hint that merely points out a way is free, while one that names a step in a close-up is
    // spent.
    EXPECT_FALSE(seen.Nowhere());
    EXPECT_FALSE(seen.used);
    // The granted crane handle: close-up 1's step.
    RunSteps(*game, {steps::Press("Target_zoom_1"), steps::Wait(600)});
    seen = PressHintButton(*game);
    EXPECT_TRUE(seen.At(*game, "z1_Target_use_crane_handle"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(game->App().mHintWindow.Message(), "The crane handle should be set here...");
    RunSteps(*game, {steps::Press("global_zoom_frame_close_button"), steps::Wait(600), steps::Press("Target_zoom_3"),
                     steps::Wait(600)});
    // The crane handle is still unused, so close-up 1 has work as well, yet the hint belongs to
    // the close-up that is open. It names the gas and not the lighter, since the lantern has to be
    // fuelled first.
    seen = PressHintButton(*game);
    EXPECT_TRUE(seen.At(*game, "z3_lantern"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(game->App().mHintWindow.Message(), "I should use gas here...");
}

} // namespace camp_test
