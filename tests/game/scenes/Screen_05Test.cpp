// The forest with the bee hollow, played by presses: the bunny, the hollow lit and its
// honey taken, the ways out, what its widgets show from its neighbours' progress, its
// hints, and a close-up that comes back open.
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_05.h"
#include "game/scenes/chapter1/Screen_05P1.h"
#include "game/scenes/chapter1/Screen_05P2.h"
#include "game/scenes/chapter1/Screen_06.h"
#include "game/scenes/chapter2/Screen_16.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/ForestScenesTest.h"

#include <functional>

namespace forest_test {

using namespace forest_states;
using testing_support::DriverStep;
using namespace testing_support::steps;

// These three animations mark the hollow's stages: the lantern being used, the light that loops
// afterwards, and the bowl being used. The tests tell a finished step from a running one by which
// of them is playing.
const char* const kUseLantern = "screen\\screen_05\\zoom_1\\z1_use_lantern.xml";
const char* const kLightLoop = "screen\\screen_05\\zoom_1\\z1_loop_after_start.xml";
const char* const kUseBowl = "screen\\screen_05\\zoom_1\\z1_use_bowl.xml";

class ForestTest : public ForestScenesTest {
protected:
    // gtest builds the fixture anew for each test, so every test starts from the main menu and has
    // to enter the forest itself.
    ForestTest() { game.OpenMainMenu(); }
    // Looked up at each call rather than kept, so a test that reloads the game reads the scene the
    // app holds at that moment.
    TScreen_05& Forest() { return SceneOf<TScreen_05>(kForest); }
    TZoomScreenFrame& Frame() { return *game.App().mZoomFrame; }
};

// The steps build on each other, so their order matters: the bowl is first tried in the dark and
// refused, the lantern then lights the hollow, and only after that is the same bowl accepted at
// the same target.
TEST_F(ForestTest, TheBunnyThenTheHollowLitAndItsHoneyTaken) {
    Enter(kForest);
    ASSERT_TRUE(Carries("inventory_lantern"));
    ASSERT_TRUE(Carries("inventory_bowl"));
    EXPECT_TRUE(game.App().HasTask("task_loc_05_bunny_boy"));

    // The way into the maze is no way before the bunny is taken.
    game.Click("Target_Screen_05_p2");
    // The wait gives a wrongly opened way time to change the state; checked right after the press,
    // the next line could pass too early.
    game.AdvanceMs(600);
    EXPECT_EQ(game.State(), kForest);

    Run(testing_support::ForestBunnyPath());
    EXPECT_TRUE(Forest().m_bBunnyTaken);
    EXPECT_TRUE(Carries("inventory_torn_toy_bunny"));
    EXPECT_EQ(Message(), "Jacob's bunny! But it is torn. Who could do this to a toy?");

    game.Click("Target_zoom_1");
    game.AdvanceMs(600);
    EXPECT_TRUE(Forest().m_bZoom1);
    EXPECT_TRUE(Visible("z1_Target_use_bowl"));
    game.Click("z1_Target_use_bowl");
    EXPECT_EQ(Message(), "How dark. Even dim light would be enough to see what's in here.");

    // The bowl in the dark is not taken: it goes back to the strip.
    Run({Carry("inventory_bowl", "z1_Target_use_bowl"), Wait(600)});
    EXPECT_FALSE(Forest().m_bBowlUsed);
    EXPECT_TRUE(Carries("inventory_bowl"));
    // Being back in the strip is not enough: the hand must be empty too, or the next press would
    // still carry the bowl.
    EXPECT_EQ(Held(), "");

    Run({Carry("inventory_lantern", "z1_Target_use_bowl")});
    EXPECT_TRUE(Forest().m_bLanternUsed);
    // The lantern is spent as soon as it is used, while its animation is still playing.
    EXPECT_FALSE(Carries("inventory_lantern"));
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Playing(kUseLantern));
    EXPECT_TRUE(Visible("duplo_light"));
    // The loop starts only when the lantern's animation has ended, so time has to pass before it
    // can be seen.
    game.AdvanceMs(1000);
    EXPECT_TRUE(Playing(kLightLoop));
    game.Click("z1_Target_use_bowl");
    EXPECT_EQ(Message(),
              "Ow - honey! A bowl would would be perfect to collect it, but where could I find it in this woods?");

    Run({Carry("inventory_bowl", "z1_Target_use_bowl")});
    EXPECT_TRUE(Forest().m_bBowlUsed);
    EXPECT_TRUE(EffectPlaying(158));
    EXPECT_TRUE(Playing(kUseBowl));
    EXPECT_FALSE(Carries("inventory_bowl"));
    // The bowl leaves the inventory at once, but the honey bowl arrives and the close-up shuts
    // only after the animation, which this wait covers.
    game.AdvanceMs(3000);
    EXPECT_TRUE(Forest().m_bHoneyBowlTaken);
    EXPECT_TRUE(Carries("inventory_honey_bowl"));
    EXPECT_FALSE(Forest().m_bZoom1);
    EXPECT_FALSE(Visible("global_zoom_frame"));
    EXPECT_FALSE(Visible("Particle_zoom_1"));

    // Closed for good: its way in is gone.
    EXPECT_FALSE(Visible("Target_zoom_1"));
    EXPECT_FALSE(Forest().m_bZoom1);
}

// Plays the shared paths back to back without looking inside them, so a path that leaves the
// forest in a state the next cannot start from fails here. The bunny comes first because the way
// into the maze needs it.
TEST_F(ForestTest, ItsHappyPathsPlayInTurn) {
    Enter(kForest);
    Run(testing_support::ForestBunnyPath());
    Run(testing_support::ForestHoneyPath());
    EXPECT_TRUE(Carries("inventory_honey_bowl"));
    Run(testing_support::ForestToMazePath());
    EXPECT_EQ(game.State(), kMaze);
}

// One way out of the forest: the progress set up beforehand, the widget pressed and the state it
// must lead to.
struct Exit {
    const char* what;
    std::function<void(GameApp&)> before; // the neighbours' progress
    bool bunnyTaken;
    const char* target;
    int state;
};

class ForestExits : public ForestTest, public ::testing::WithParamInterface<Exit> {};

// The same widget can lead to different places. Target_Screen_05_p2 goes to the maze at first,
// still to the maze when the cave was entered without the crane handle, and to the clearing once
// both are done.
TEST_P(ForestExits, LeadWhereTheStoryStands) {
    const Exit& exit = GetParam();
    // Rows that need no progress pass nullptr, and calling an empty std::function throws. The
    // setup runs before the forest is entered, so the scene meets it on entry.
    if (exit.before)
        exit.before(game.App());
    Enter(kForest);
    if (exit.bunnyTaken)
        Run(testing_support::ForestBunnyPath());
    // Stops here if the way is hidden, so that a missing widget is not mistaken for one that leads
    // to the wrong place.
    ASSERT_TRUE(Visible(exit.target));
    LeaveBy(exit.target, exit.state);
}

void CaveEntered(GameApp& app) { app.GetScene(kCave)->m_iCurState = 1; }

void CaveEnteredWithTheCraneHandle(GameApp& app) {
    CaveEntered(app);
    // A cast to a reference throws std::bad_cast if the scene is of another type, where a pointer
    // cast would give null.
    dynamic_cast<TScreen_06&>(*app.GetScene(kRuins)).m_bCraneHandleTaken = true;
}

void VineBurnt(GameApp& app) {
    dynamic_cast<TScreen_16&>(*app.GetScene(kClearing)).m_bFirebowlUsed = true;
}

INSTANTIATE_TEST_SUITE_P(
    Forest, ForestExits,
    ::testing::Values(Exit{"back", nullptr, false, "Target_Back", kForestEdge},
                      Exit{"cross", nullptr, false, "Target_Screen_05_p1", kCelticCross},
                      Exit{"maze", nullptr, true, "Target_Screen_05_p2", kMaze},
                      Exit{"clearing past the cave", CaveEnteredWithTheCraneHandle, true, "Target_Screen_05_p2",
                           kClearing},
                      // The camp's shard needs the crane handle the ruins still hold.
                      Exit{"maze past the cave for the crane handle", CaveEntered, true, "Target_Screen_05_p2",
                           kMaze},
                      Exit{"clearing", VineBurnt, false, "Target_Screen_16", kClearing}),
    [](const ::testing::TestParamInfo<Exit>& info) {
        // gtest accepts only letters, digits and underscores in these names, and they must differ
        // within the suite. "clearing past the cave" becomes "clearing_past_the_cave".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// One row of the widget table: the neighbours' progress to set, then what must be visible in the
// forest.
struct Refresh {
    const char* what;
    int difficulty;
    int crossState, trowelStrokes;
    bool firebowlUsed;
    int caveState;
    // Visible after entering:
    bool moss, hole, crossWay, vine, clearingWay, shred, hollowSparkle;
};

TEST_F(ForestTest, ItsWidgetsFollowTheNeighboursProgress) {
    // Each later row changes one neighbour from the fresh, easy one. With the cross at state 2 the
    // hole shows and the way stays; at state 3 the hole remains but the way is gone. The hollow's
    // sparkle shows on difficulty 1 and not on 2 or 3.
    const Refresh cases[] = {
        {"fresh, easy", 1, 0, 0, false, 0, true, false, true, true, false, true, true},
        {"fresh, expert", 3, 0, 0, false, 0, true, false, true, true, false, true, false},
        {"fresh, medium", 2, 0, 0, false, 0, true, false, true, true, false, true, false},
        {"moss scraped", 1, 1, 1, false, 0, false, false, true, true, false, true, true},
        {"cross opened", 1, 2, 3, false, 0, false, true, true, true, false, true, true},
        {"cross done", 1, 3, 3, false, 0, false, true, false, true, false, true, true},
        {"vine burnt", 1, 0, 0, true, 0, true, false, true, false, true, true, true},
        {"cave entered", 1, 0, 0, false, 1, true, false, true, true, false, false, true},
    };
    auto& cross = SceneOf<TScreen_05P1>(kCelticCross);
    auto& clearing = SceneOf<TScreen_16>(kClearing);
    for (const Refresh& c : cases) {
        SCOPED_TRACE(c.what);
        // Every input is written for every row, since one game serves them all and a skipped value
        // would carry over from the row before.
        SetDifficulty(c.difficulty);
        cross.m_iCurState = c.crossState;
        cross.m_iTrowelCnt = c.trowelStrokes;
        clearing.m_bFirebowlUsed = c.firebowlUsed;
        game.App().GetScene(kCave)->m_iCurState = c.caveState;
        Enter(kForest);
        EXPECT_EQ(Visible("krest_moh"), c.moss);
        EXPECT_EQ(Visible("krest_dira"), c.hole);
        EXPECT_EQ(Visible("Target_Screen_05_p1"), c.crossWay);
        EXPECT_EQ(Visible("loza_tseaja"), c.vine);
        EXPECT_EQ(Visible("Target_Screen_16"), c.clearingWay);
        EXPECT_EQ(Visible("loskut"), c.shred);
        EXPECT_EQ(Visible("Particle_zoom_1"), c.hollowSparkle);
        // The way under the tree and its sparkle follow that scene's answer to the forest.
        const bool underTheTreeOpen = game.App().GetScene(17)->HasOpenTaskFrom(105);
        EXPECT_EQ(Visible("Target_Screen_05_h1"), underTheTreeOpen);
        // The sparkle needs both the open way and difficulty 1, so on 2 and 3 it stays hidden even
        // over an open way.
        EXPECT_EQ(Visible("Particle_Screen_05_h1"), underTheTreeOpen && c.difficulty == 1);
        // Leaves the forest so that the next row enters it afresh with its own progress.
        game.App().SetState(STATE_MAIN_MENU);
        game.RunFrames(1);
    }
}

TEST_F(ForestTest, TheShredAnswersAndHintsPointOnlyWhereSomethingIsOpen) {
    Enter(kForest);
    game.Click("loskut");
    EXPECT_EQ(Message(),
              "Ow!... this may be a shred from Jacob's shirt. He was definitely taken to this deep wood.");
    // The bunny is the only pickable: the hint points at it and is used up.
    EXPECT_TRUE(AskHint());
    EXPECT_FALSE(Hints().m_bHintAvailable);
    Run(testing_support::ForestBunnyPath());
    Run(testing_support::ForestHoneyPath());
    // Lets the earlier hint line fade, so that a line seen later can only come from a later hint.
    game.AdvanceMs(4000);
    ASSERT_FALSE(Visible("particle1_hint_line"));
    // The coal is for the maze: the way there.
    ASSERT_TRUE(Carries("inventory_piece_of_coal"));
    EXPECT_TRUE(AskHint());
    // Showing a way to another scene keeps the charge, unlike pointing at the bunny above.
    EXPECT_TRUE(Hints().m_bHintAvailable);
    game.AdvanceMs(4000);
    ASSERT_FALSE(Visible("particle1_hint_line"));
    // Without it the maze has nothing open, and asking it, as the forest and its other
    // neighbours do, points no hint anywhere.
    game.App().mInventory.RemoveItem("inventory_piece_of_coal");
    EXPECT_FALSE(game.App().GetScene(kMaze)->HasOpenTaskFrom(105));
    // Gives a line wrongly started by the question time to appear.
    game.RunFrames(2);
    EXPECT_FALSE(Visible("particle1_hint_line"));
}

TEST_F(ForestTest, TheHollowPointsAtTheItemsItWants) {
    Enter(kForest);
    Run(testing_support::ForestBunnyPath());
    // Closed: at the close-up, and the charge stays.
    EXPECT_TRUE(AskHint());
    EXPECT_TRUE(Hints().m_bHintAvailable);
    game.AdvanceMs(4000);
    game.Click("Target_zoom_1");
    game.AdvanceMs(600);
    // Open: the lantern, which uses the hint up.
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(Message(), "I should use lantern here...");
    EXPECT_FALSE(Hints().m_bHintAvailable);
}

// The save falls right after the lantern is used, while its animation still runs, so the reload
// has to bring back the flags, the open frame and the unfinished animation together.
TEST_F(ForestTest, AnOpenHollowComesBackOpenAfterAReload) {
    Enter(kForest);
    game.Click("Target_zoom_1");
    game.AdvanceMs(600);
    Run({Carry("inventory_lantern", "z1_Target_use_bowl")});
    SaveAndReload();
    ASSERT_EQ(game.State(), kForest);
    EXPECT_TRUE(Forest().m_bZoom1);
    EXPECT_TRUE(Forest().m_bLanternUsed);
    EXPECT_TRUE(Visible("z1_Target_use_bowl"));
    EXPECT_TRUE(Visible("global_zoom_frame"));
    // The frame is already fully open after the load and does not play its opening again.
    EXPECT_FALSE(Frame().IsAnimating());
    // The frame belongs to the app, not to the scene, so its close button must be tied to this
    // close-up again; the press on it below depends on that.
    EXPECT_EQ(game.Property("global_zoom_frame_close_button", "OnClickCallback"), "S05_ZOOM1_CLOSE");
    // The lantern's animation resumed: its end still starts the light.
    game.AdvanceMs(1000);
    EXPECT_TRUE(Playing(kLightLoop));
    game.Click("global_zoom_frame_close_button");
    game.AdvanceMs(1000);
    EXPECT_FALSE(Forest().m_bZoom1);
    EXPECT_FALSE(Visible("z1_Target_use_bowl"));
}

} // namespace forest_test
