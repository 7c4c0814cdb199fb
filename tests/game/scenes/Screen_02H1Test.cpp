// The excavation: its two searches, the amphora's shards, the sling, the scutch and the
// tutorial's steps, played through the game driver.
#include "engine/ui/GameClock.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/gameplay/SceneObjects.h"
#include "game/scenes/chapter1/Screen_01.h"
#include "game/scenes/chapter1/Screen_02H1.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace excavation_test {

using testing_support::GameDriver;
using testing_support::RunSteps;

// State numbers, used both to fetch a scene with GetScene and to compare with State(). The range
// finder is not entered here; the tests write its m_iCurState, because that value decides when the
// excavation's second search may begin.
const int kFirstLocation = 7, kCamp = 9, kExcavation = 10, kRangeFinder = 46;

// Thirteen names, of which a first search lists nine. Which nine depends on the draw, so the tests
// count the members that were listed and do not expect particular names.
const std::set<std::string> kPool1 = {"Italy", "Nika",  "Bay Leaf", "Brush", "Bull", "Chain",   "Claw",
                                      "Coin",  "Cross", "Crown",    "Ear",   "Five", "Gallipot"};
// Sixteen names for the second search, which lists eight of them beside its four fixed entries. No
// name stands in both pools, so an entry left over from the first search fails in CountFrom.
const std::set<std::string> kPool2 = {"Heart",  "Knight", "Lion Head", "Moon",       "Night Butterfly", "Noose",
                                      "Pawn",   "Pencil", "Pipe",      "Pisces",     "Poppy",           "Ruler",
                                      "Rusty Ring", "Snail", "Star",   "Ticket"};

class ExcavationTest : public ::testing::Test {
protected:
    // The driver is a member, so it is built before this body runs. Clearing here drops whatever
    // its start-up recorded, as well as lines left by earlier tests, and the destructor then
    // reports what this test itself caused.
    ExcavationTest() : game(Player()) { Zestra::ClearMissingData(); }
    ~ExcavationTest() override {
        // ADD_FAILURE does not stop the loop, so one run reports the whole list. The body runs
        // before the driver is destroyed, so nothing recorded during its teardown is counted.
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    // The fixed seed makes the random draw of the list repeatable from run to run. The save test
    // starts from these options too and changes only the seed.
    static GameDriver::Options Player() {
        GameDriver::Options options;
        options.player = "Tester";
        options.seed = 7;
        return options;
    }
    // The excavation entered, with or without the first location's tutorial running.
    void Enter(bool tutorial) {
        game.SkipLogos();
        // The excavation takes its tutorial from this flag of another scene, so it has to be
        // written before EnterState. With true the scene starts at step 0. Casting to a reference
        // throws if the state holds another scene type, so a wrong number cannot go unnoticed.
        dynamic_cast<TScreen_01&>(*game.App().GetScene(kFirstLocation)).m_bTutorialStarted = tutorial;
        game.EnterState(kExcavation);
        game.AdvanceMs(600);
    }
    TScreen_02H1& Scene() { return dynamic_cast<TScreen_02H1&>(*game.App().GetScene(kExcavation)); }
    // Properties are read as text, and anything but "1" counts as hidden. A test that expects
    // false therefore gains from a matching check that the same widget can be visible.
    bool Visible(const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
    std::string TutorialTarget() { return game.App().mTutorialWindow.Target(); }
    // The listed names, and those among them found.
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const THiddenObject& object : Scene().hiddenObjects)
            names.push_back(object.displayName);
        return names;
    }
    // Returns the first piece with this widget name, or null when no listed object has it. The
    // callers dereference the result at once, so they may ask only for pieces that the current
    // search is sure to list. The pointer leads into the scene's own list and should not be kept
    // across a new draw.
    const THiddenObjectPiece* Piece(const std::string& widget) {
        for (const THiddenObject& object : Scene().hiddenObjects)
            for (const THiddenObjectPiece& piece : object.pieces)
                if (piece.widgetName == widget)
                    return &piece;
        return nullptr;
    }
    // Listed entries from pool, and whether every other listed entry is one of extra.
    int CountFrom(const std::set<std::string>& pool, const std::set<std::string>& extra) {
        // Counts entries and not distinct names, so a name listed twice counts twice. Together
        // with the check on the list's size, the returned number also fixes how many entries came
        // from extra: twelve listed and nine from the pool leaves three.
        int n = 0;
        for (const std::string& name : Listed()) {
            if (pool.count(name))
                ++n;
            else
                EXPECT_TRUE(extra.count(name)) << name;
        }
        return n;
    }
    // An ASSERT in a helper returns from the helper alone. The test that called it goes on after a
    // failure here, with the game possibly still in the excavation.
    void Leave() {
        game.Click("Target_Back");
        ASSERT_TRUE(game.RunUntilState(kCamp));
    }
    // Back in from the camp, as the camp's entrance leads in.
    void ReEnter() {
        game.App().SetState(kExcavation);
        game.AdvanceMs(600);
    }

    GameDriver game;
};

TEST_F(ExcavationTest, FirstSearchListsTwelveAndGivesTheSlingshot) {
    Enter(false);
    ASSERT_EQ(Listed().size(), 12u);
    EXPECT_EQ(CountFrom(kPool1, {"Cuneiform", "Slingshot", "Amphora"}), 9);
    // The three fixed entries are listed from the start but cannot be found yet. Each becomes
    // findable through its own work: the scutch on the tablet, the sling on its handle, the four
    // shards on the amphora.
    for (const char* interactive : {"i_cuneiform", "i_slingshot", "i_amphora"})
        EXPECT_FALSE(Piece(interactive)->bAccesible) << interactive;
    EXPECT_FALSE(Visible("i_scutch"));
    // With all bytes zero the whole amphora is in place but not drawn. It turns to 0xffffffff once
    // the fourth shard is on, which is checked after the first part of the path.
    EXPECT_EQ(game.Property("i_amphora", "Color"), "0x00000000");

    std::vector<testing_support::DriverStep> path = testing_support::ExcavationSearch1Path();
    // The path must end in the wait for the camp, because the next line removes that step. Without
    // it the run stops right after the OK, where the delay before leaving can still be seen.
    ASSERT_EQ(path.back().kind, testing_support::DriverStep::Kind::kUntilState);
    path.pop_back(); // the found window's OK is the last step
    // StepsUntil leaves in next the index at which it stopped, and the second RunSteps starts from
    // that same index, so the split neither repeats nor skips a step.
    size_t next = 0;
    RunSteps(game, testing_support::StepsUntil(path, next, "press u_sling")); // the shards
    EXPECT_EQ(game.Property("i_amphora", "Color"), "0xffffffff");
    EXPECT_TRUE(Piece("i_amphora")->bAccesible);
    RunSteps(game, std::vector<testing_support::DriverStep>(path.begin() + long(next), path.end()));
    TScreen_02H1& scene = Scene();
    // One bit for each shard: 1 + 2 + 4 + 8 = 15 means that all four are on.
    EXPECT_EQ(scene.m_iAmphoraFlags, 15);
    EXPECT_TRUE(scene.m_bSlingSet);
    EXPECT_EQ(scene.m_iCurState, 1);
    EXPECT_FALSE(Visible("amphora"));
    EXPECT_FALSE(Visible("Target_amphora"));
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_slingshot"));
    EXPECT_TRUE(game.App().HasTask("task_loc_02_glowing_from_hole"));
    // A game second after the OK the scene goes back to the camp.
    EXPECT_NEAR(scene.PendingLeaveTime(), hxGetGameTime() + 1.0f, 0.05f);
    // This has to come before RunUntilState. It shows that the leave is only pending and that the
    // scene did not change at the press itself.
    EXPECT_EQ(game.State(), kExcavation);
    EXPECT_TRUE(game.RunUntilState(kCamp));
    // Nothing left here until the range finder has gone on.
    std::vector<int> visited;
    EXPECT_FALSE(game.App().GetScene(kExcavation)->HasOpenTask(visited));
    EXPECT_FALSE(Visible("Target_Screen_02_h1"));
}

TEST_F(ExcavationTest, TheHintButtonShowsAnObjectStillToFindAndSpendsTheHint) {
    Enter(false);
    // The pressed hint may point at any object that is still open, and the list is drawn at
    // random. So the loops below accept every accessible, unfound piece in place of one fixed
    // name.
    const testing_support::HintSeen seen = testing_support::PressHintButton(game);
    EXPECT_TRUE(seen.used);
    bool onAPiece = false;
    for (const THiddenObject& object : Scene().hiddenObjects)
        for (const THiddenObjectPiece& piece : object.pieces)
            if (piece.bAccesible && !piece.bFound && seen.At(game, piece.widgetName))
                onAPiece = true;
    EXPECT_TRUE(onAPiece) << "at " << seen.x[0] << ", " << seen.y[0];
}

TEST_F(ExcavationTest, ShardsGoOntoTheAmphoraInAnyOrderAndOnlyThere) {
    Enter(false);
    game.Click("Target_amphora"); // nothing held: the message only
    EXPECT_EQ(Scene().m_iAmphoraFlags, 0);
    game.Click("u_amphora2");
    // A press on the wrong target does not use up the shard. The next press on the amphora places
    // it without picking it up again, which proves that it was still held.
    game.Click("Target_slingshot"); // elsewhere: it stays in the hand
    EXPECT_EQ(Scene().m_iAmphoraFlags, 0);
    game.Click("Target_amphora");
    // Shard n sets the bit 1 << (n - 1), so shard 2 gives 2. Shard 4 then adds 8, which makes the
    // 10 expected below, whatever the order of the shards.
    EXPECT_EQ(Scene().m_iAmphoraFlags, 2);
    EXPECT_FALSE(Visible("u_amphora2"));
    EXPECT_TRUE(Visible("amphora2"));
    EXPECT_FALSE(Visible("amphora1"));
    game.Click("u_amphora4");
    game.Click("Target_amphora");
    EXPECT_EQ(Scene().m_iAmphoraFlags, 10);
    // Two shards of four are not enough: the whole amphora becomes findable only when the flags
    // reach 15.
    EXPECT_FALSE(Piece("i_amphora")->bAccesible);
    game.Click("u_sling"); // another item: nothing
    game.Click("Target_amphora");
    EXPECT_EQ(Scene().m_iAmphoraFlags, 10);
}

TEST_F(ExcavationTest, TutorialStepsFollowTheSlingAndBackIsRefusedEarly) {
    Enter(true);
    TScreen_02H1& scene = Scene();
    EXPECT_EQ(scene.m_iCurrentMessage, 0);
    EXPECT_EQ(TutorialTarget(), "GAMEMENU_coulisse");
    EXPECT_TRUE(Visible("Target_Blocker"));
    // Called directly, since a press on the back target would land on the cover and end the step.
    // During step 0 the call must leave the state as it is, even after 600 ms.
    scene.GoBack();
    game.AdvanceMs(600);
    EXPECT_EQ(game.State(), kExcavation);

    game.ClickAt(600, 640); // anywhere
    EXPECT_EQ(scene.m_iCurrentMessage, 1);
    EXPECT_EQ(TutorialTarget(), "u_sling");
    EXPECT_FALSE(Visible("Target_Blocker"));
    game.Click("u_sling");
    // The step is read after two frames here, whereas the press that ends step 0 is checked at
    // once.
    game.RunFrames(2);
    EXPECT_EQ(scene.m_iCurrentMessage, 2);
    EXPECT_EQ(TutorialTarget(), "Target_slingshot");
    game.ClickAt(600, 640); // dropped: it flies back, and the step with it
    game.AdvanceMs(1500);
    EXPECT_EQ(game.App().mCursor.GetAttachedWidget(), nullptr);
    // The step goes backwards with the item: 2 while the sling is held, 1 again when it has flown
    // back. So the step number does not only grow.
    EXPECT_EQ(scene.m_iCurrentMessage, 1);
    EXPECT_EQ(TutorialTarget(), "u_sling");
    game.Click("u_sling");
    game.RunFrames(2);
    game.Click("Target_slingshot");
    EXPECT_TRUE(scene.m_bSlingSet);
    EXPECT_EQ(scene.m_iCurrentMessage, 3);
    EXPECT_EQ(TutorialTarget(), "i_slingshot");
    // Setting the sling makes the listed slingshot findable, and step 3 points at it. Taking it
    // leads to step 4, which has no target and so clears the tutorial window.
    EXPECT_TRUE(Piece("i_slingshot")->bAccesible);
    game.Click("i_slingshot");
    EXPECT_EQ(scene.m_iCurrentMessage, 4);
    EXPECT_EQ(TutorialTarget(), "");
    game.AdvanceMs(3000); // its flight to the list
    EXPECT_TRUE(Piece("i_slingshot")->bFound);
}

// The first visit as a new player makes it, the tutorial accepted: its first step covers the
// scene, and the press that ends the step reaches nothing under the cover wherever it falls.
TEST_F(ExcavationTest, ThePressThatEndsTheFirstStepReachesNothingUnderTheCover) {
    using namespace testing_support::steps;
    game.App().mMenu->m_Difficulty.m_iDifficulty = 1; // the tutorial is offered
    RunSteps(game, testing_support::FirstLocationOpeningPath(testing_support::TutorialAnswer::kAccept));
    RunSteps(game, testing_support::FirstLocationTutorialPath());
    RunSteps(game, {Wait(1000), Press("tr021_skip"), Wait(1000), Press("Target_Screen_02_h1"),
                    UntilState(kExcavation), Wait(1500)});
    // Taken while step 0 is still showing. The bytes are kept in memory, because the loop plays on
    // in the same profile and later saves overwrite the file.
    ASSERT_TRUE(game.Save());
    const std::string path = game.App().mMenu->GetSaveFilePath();
    const std::string firstVisit = testing_support::ReadFileBytes(path);
    bool live = true; // the first row on the visit itself, the others on its save
    // The shards, the sling and its handle, each under the cover.
    for (const char* under : {"u_amphora1", "u_amphora2", "u_amphora3", "u_amphora4", "u_sling", "Target_slingshot"}) {
        // Names the widget in failure messages, since the same checks run for six of them.
        SCOPED_TRACE(under);
        if (!live) {
            game.App().SetState(STATE_MAIN_MENU); // saves on the way: the visit's save goes back after
            testing_support::WriteFileBytes(path, firstVisit);
            ASSERT_TRUE(game.Reload());
            game.AdvanceMs(1500);
        }
        live = false;
        TScreen_02H1& scene = Scene();
        ASSERT_EQ(scene.m_iCurrentMessage, 0);
        ASSERT_TRUE(Visible("Target_Blocker"));
        ASSERT_EQ(TutorialTarget(), "GAMEMENU_coulisse");
        // Empties the hint text first, so that a message found after the press can only come from
        // that press.
        game.App().mHintWindow.ShowText("");
        game.Click(under);
        EXPECT_EQ(scene.m_iCurrentMessage, 1);
        EXPECT_EQ(TutorialTarget(), "u_sling");
        EXPECT_FALSE(Visible("Target_Blocker"));
        // From here to the end of the block the checks cover what a press getting through could
        // do: fill the hand, show a message, hide the widget, place a shard or set the sling.
        EXPECT_EQ(game.App().mCursor.GetAttachedWidget(), nullptr);
        EXPECT_EQ(game.App().mHintWindow.Message(), "");
        EXPECT_TRUE(Visible(under));
        EXPECT_EQ(scene.m_iAmphoraFlags, 0);
        EXPECT_FALSE(scene.m_bSlingSet);
        // The next press is the player's own: the sling goes into the hand.
        game.Click("u_sling");
        game.RunFrames(2);
        hxWidget* held = game.App().mCursor.GetAttachedWidget();
        // An empty hand becomes an empty string, so the comparison fails with a readable message
        // and no null pointer is followed.
        EXPECT_EQ(held ? std::string(held->GetName()) : std::string(), "u_sling");
        EXPECT_EQ(scene.m_iCurrentMessage, 2);
    }
}

TEST_F(ExcavationTest, PressesPastTheLastStepAndSavedStrayStepsShowNothing) {
    Enter(true);
    TScreen_02H1& scene = Scene();
    game.ClickAt(600, 640);
    game.Click("u_sling");
    game.RunFrames(2);
    ASSERT_EQ(scene.m_iCurrentMessage, 2);
    game.Click("i_slingshot"); // not findable yet; the step still moves on
    EXPECT_EQ(scene.m_iCurrentMessage, 3);
    game.Click("Target_slingshot");
    // Presses on the two targets move the step on whether or not they achieve anything: 2 to 3, 3
    // to 4, and then 5, which lies past the last step. The window has to stay closed for 4 and 5
    // alike.
    EXPECT_EQ(scene.m_iCurrentMessage, 4);
    EXPECT_EQ(TutorialTarget(), "");
    game.Click("i_slingshot");
    EXPECT_EQ(scene.m_iCurrentMessage, 5);
    game.AdvanceMs(600);
    EXPECT_EQ(TutorialTarget(), "");
    EXPECT_FALSE(game.App().mTutorialWindow.m_bOpened);

    Leave();
    // Leaving the scene writes its section, so it can be changed here before the way back in reads
    // it again.
    TiXmlElement* section = game.App().FindSaveSection("Screen_02H1_State");
    ASSERT_NE(section, nullptr);
    // Seven is further than play reached above, so it stands for a step without any entry. Loading
    // it must show neither a target nor the cover.
    section->FirstChildElement("Screen_02H1")->SetAttribute("m_iCurrentMessage", 7);
    ReEnter();
    EXPECT_EQ(TutorialTarget(), "");
    EXPECT_FALSE(game.App().mTutorialWindow.m_bOpened);
    EXPECT_FALSE(Visible("Target_Blocker"));
}

TEST_F(ExcavationTest, SecondSearchFollowsTheRangeFinderAndGivesTheScutch) {
    Enter(false);
    // Stands in for a finished first search, which has its own test. Going out and in again is
    // what lets the scene compare its state with the range finder's.
    Scene().m_iCurState = 1;
    Leave();
    ReEnter();
    EXPECT_EQ(Scene().m_iCurState, 1); // the range finder has not gone on
    Leave();
    // At 2 the range finder lets the excavation go from state 1 to 2 on the next entry, and that
    // entry draws the second list.
    game.App().GetScene(kRangeFinder)->m_iCurState = 2;
    ReEnter();
    TScreen_02H1& scene = Scene();
    EXPECT_EQ(scene.m_iCurState, 2);
    ASSERT_EQ(Listed().size(), 12u);
    // Eight from the pool and the four fixed entries make the twelve. A first-search name would be
    // reported by CountFrom itself.
    EXPECT_EQ(CountFrom(kPool2, {"Scutch", "Centripede", "Deer", "Sword Tip"}), 8);
    EXPECT_FALSE(Visible("u_scutch"));
    for (const char* interactive : {"i_centripede", "i_deer", "i_sword_tip"})
        EXPECT_FALSE(Piece(interactive)->bAccesible) << interactive;

    RunSteps(game, testing_support::ExcavationSearch2Path());
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_scutch"));
    EXPECT_EQ(scene.m_iCurState, 3);
    EXPECT_TRUE(scene.m_bStoneClicked && scene.m_bSwordTipClicked && scene.m_bRogaUsed);
    EXPECT_FALSE(Visible("Target_Screen_02_h1"));
}

TEST_F(ExcavationTest, OpenTaskFollowsTheSearchAndTheRangeFinder) {
    Enter(false);
    // In state 1 the answer depends on the range finder: closed at 0 and 1, open at 2 and 3.
    // States 0 and 2 are open even at 0, and state 3 is closed even at 2.
    struct Row {
        int state, rangeFinder;
        bool open;
    } const rows[] = {{0, 0, true}, {1, 0, false}, {1, 1, false}, {1, 2, true},
                      {1, 3, true}, {2, 0, true},  {3, 2, false}};
    for (const Row& row : rows) {
        Scene().m_iCurState = row.state;
        game.App().GetScene(kRangeFinder)->m_iCurState = row.rangeFinder;
        std::vector<int> visited;
        EXPECT_EQ(Scene().HasOpenTask(visited), row.open) << row.state << " " << row.rangeFinder;
        // The call records the scene in visited, and a second call with the same list answers
        // false even for an open row. Each row therefore needs a fresh list.
        EXPECT_EQ(visited, std::vector<int>{1021});
        EXPECT_FALSE(Scene().HasOpenTask(visited)); // asked once per walk
    }
}

// Once on the tablet the scutch is gone from its place, also after the way back in.
TEST_F(ExcavationTest, TheScutchUsedOnTheTabletIsNoLongerShown) {
    Enter(false);
    ASSERT_TRUE(Visible("u_scutch"));
    game.Click("u_scutch");
    game.Click("Target_cuneiform");
    game.AdvanceMs(1000);
    EXPECT_TRUE(Piece("i_cuneiform")->bAccesible);
    // The scutch must stay hidden after re-entry as well, so its use has to be part of the state
    // that is kept and not just a change to the widget.
    EXPECT_FALSE(Visible("u_scutch"));
    Leave();
    ReEnter();
    EXPECT_FALSE(Visible("u_scutch"));
}

TEST_F(ExcavationTest, ASavedSearchComesBackAsItWas) {
    Enter(false);
    const std::vector<std::string> listed = Listed();
    game.Click("u_amphora1");
    game.Click("Target_amphora");
    game.Click("u_amphora3");
    game.Click("Target_amphora");
    std::vector<std::string> found = testing_support::FindablePieces(game, kExcavation);
    // RunSteps is not used here, since the draw decides which pieces can be pressed. Three are
    // enough to tell found pieces from unfound ones after loading.
    ASSERT_GE(found.size(), 3u);
    found.resize(3);
    for (const std::string& piece : found) {
        game.Click(piece);
        game.AdvanceMs(1500);
    }
    game.AdvanceMs(1500);
    ASSERT_TRUE(game.Save());
    // The first driver is closed before a second one opens the same profile, so what the second
    // shows comes from the save.
    game.Quit();

    // Another start, whose random source would draw another list.
    GameDriver::Options options = Player();
    options.seed = 12345;
    GameDriver again(game.Profile(), options);
    ASSERT_TRUE(again.Reload());
    ASSERT_EQ(again.State(), kExcavation);
    again.AdvanceMs(600);
    auto& scene = dynamic_cast<TScreen_02H1&>(*again.App().GetScene(kExcavation));
    std::vector<std::string> names;
    for (const THiddenObject& object : scene.hiddenObjects)
        names.push_back(object.displayName);
    // Comparing the vectors checks the order of the entries as well as their names.
    EXPECT_EQ(names, listed);
    for (const THiddenObject& object : scene.hiddenObjects)
        for (const THiddenObjectPiece& piece : object.pieces) {
            const bool wasFound = std::find(found.begin(), found.end(), piece.widgetName) != found.end();
            EXPECT_EQ(piece.bFound, wasFound) << piece.widgetName;
        }
    // Shards 1 and 3 give 1 + 4 = 5. The widgets must agree with the flags: a placed shard is
    // hidden where it lay and shown on the amphora, and shard 2 is the other way round.
    EXPECT_EQ(scene.m_iAmphoraFlags, 5);
    EXPECT_EQ(again.Property("u_amphora1", "Visible"), "0");
    EXPECT_EQ(again.Property("amphora3", "Visible"), "1");
    EXPECT_EQ(again.Property("u_amphora2", "Visible"), "1");
    EXPECT_EQ(again.Property("amphora2", "Visible"), "0");
}

TEST(ExcavationLevels, InteractiveEntriesAreColouredAtTheEasiestLevelOnly) {
    // No fixture is used, because each level gets a new driver and so a list drawn for that level.
    // The difficulty has to be set before the excavation is entered.
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE("difficulty " + std::to_string(level));
        GameDriver::Options options;
        options.player = "Tester";
        GameDriver game(options);
        game.SkipLogos();
        game.App().mMenu->m_Difficulty.m_iDifficulty = level;
        game.EnterState(kExcavation);
        auto& scene = dynamic_cast<TScreen_02H1&>(*game.App().GetScene(kExcavation));
        // Looks at the first piece of each object, which is where the interactive entries keep
        // their mark. An entry that is not listed is a failure in its own right, so the false
        // returned for it cannot pass as uncoloured.
        auto coloured = [&](const std::string& widget) {
            for (const THiddenObject& object : scene.hiddenObjects)
                if (object.pieces[0].widgetName == widget)
                    return object.pieces[0].bHasDependency;
            ADD_FAILURE() << widget << " not listed";
            return false;
        };
        for (const char* interactive : {"i_cuneiform", "i_slingshot", "i_amphora"})
            EXPECT_EQ(coloured(interactive), level == 1) << interactive;
        if (level == 1) {
            // Made findable, an entry loses its colour.
            game.AdvanceMs(600);
            game.Click("u_sling");
            game.Click("Target_slingshot");
            EXPECT_FALSE(coloured("i_slingshot"));
            EXPECT_TRUE(coloured("i_cuneiform"));
        }
    }
}

} // namespace excavation_test
