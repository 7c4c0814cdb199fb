// The first location played through the game driver on the sample data: the colonel's
// story and the demonic cart, the tutorial's ten steps, the way without it, the rest of the
// location with the tester's items, its click rules, saves in the middle of its story and
// tutorial, and its place in the hint graph.
#include "engine/anim/hxAnimationRegistry.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/panels/TutorialWindow.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_01.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace screen_01_test {

using namespace testing_support;
using namespace testing_support::steps;

// Plays the location in a real GameDriver and reads the outcome from scene fields, widget
// properties, the shown message and the animation registry. Start builds a game on a profile; a
// test then typically runs FirstLocationOpeningPath to get past the story and adds its own steps
// before asserting. The profile outlives the driver: SaveAndReload throws the game away and builds
// another on the same files, so references into the old game end there. Helpers such as Scene and
// Tutorial look their object up again at every call, which keeps them usable after a reload. The
// last test skips the story and sets the progress flags by hand, to ask HasOpenTask about one
// situation after another.
const int kFirstLocation = 7, kArrowBoard = 8, kCamp = 9, kHill = 45;
// Key of the cart's roll in the animation registry. Tests step frame by frame until Playing
// reports it, which catches the moment the roll begins instead of guessing a time.
const char* const kTelegaOut = "screen\\screen_01\\telega_out.xml";
// Where the cart's way out ends in the sample data: off the widest screen.
const float kCartAside = -640.f;

// Where the tutorial's arrow points at each step (none at 8).
const char* const kStepTargets[] = {"GAMEMENU_BookTarget", "journal_exit1", "wheel",
                                    "wheel",               "Target_zoom_2", "inventory_wheel",
                                    "z2_Target_use_wheel", "Target_close_zoom", "",
                                    "Target_Screen_02"};

// Fixture with the player's files and the running game. One test body may go through several
// games: SaveAndReload keeps the profile and replaces the game, while a profile.reset() followed
// by Start begins with new files.
class FirstLocation : public ::testing::Test {
protected:
    // The list of missing data is shared by the whole process, so it is emptied first; otherwise
    // entries left by an earlier test would be reported against this one.
    FirstLocation() { Zestra::ClearMissingData(); }
    // Turns each entry recorded during the test into a failure. The body runs before the members
    // are destroyed, so games dropped earlier by Start or SaveAndReload are covered in full, but
    // the last game's own teardown happens after this check.
    ~FirstLocation() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }

    // A game of the player's files in profile at that difficulty; the second tester
    // carries the wooden bars, the wheel and the slingshot.
    GameDriver& Start(int difficulty, bool tester = false) {
        // An existing profile is kept, and the tester's setting is written only when a profile is
        // created. A test that loops over several rounds therefore resets profile before Start;
        // without that, the second round would play on the files of the first.
        if (!profile) {
            profile = std::make_shared<GameProfile>();
            if (tester)
                WriteTesterSetting(*profile, true, "");
        }
        GameDriver::Options options;
        options.player = tester ? "Tester2" : "Tester";
        // The explicit reset matters: with the assignment alone, make_unique would construct the
        // new driver while the old one was still alive, because the old one is freed only when the
        // assignment takes place.
        game.reset(); // one game at a time
        game = std::make_unique<GameDriver>(profile, options);
        // Set straight in the menu before a step is run, so the location is entered at this
        // difficulty. The reference returned below holds until the next Start or SaveAndReload.
        game->App().mMenu->m_Difficulty.m_iDifficulty = difficulty;
        return *game;
    }
    // Saved, then the game started again on the same files and the save loaded.
    void SaveAndReload() {
        // The ASSERT macros need a function returning void and leave only this function. A caller
        // that must not go on after a failed reload has to ask HasFatalFailure itself.
        ASSERT_TRUE(game->Save());
        // Copied out before the reset, since the login belongs to the game about to be destroyed.
        // The new game must have the same player name to find that player's save.
        const std::string player = game->App().mMenu->m_Login.GetPlayerName();
        game.reset();
        GameDriver::Options options;
        options.player = player;
        game = std::make_unique<GameDriver>(profile, options);
        ASSERT_TRUE(game->Reload());
        ASSERT_EQ(game->State(), kFirstLocation);
    }

    // Fetched by number, not as the current scene, so its fields can also be read after the player
    // has gone on to another location. Do not keep the reference across SaveAndReload.
    TScreen_01& Scene() { return *dynamic_cast<TScreen_01*>(game->App().GetScene(kFirstLocation)); }
    TTutorialWindow& Tutorial() { return game->App().mTutorialWindow; }
    bool Playing(const char* path) {
        // A path the registry does not know gives false, the same answer as an animation standing
        // still. That is why tests wait for true first and check for false afterwards.
        AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path);
        return animation && animation->IsPlaying();
    }
    // Looks in the scene's own list of click targets, which is a different question from Visible:
    // that one reads the widget's property.
    bool Targeted(const std::string& widget) {
        const auto& targets = Scene().targetObjects;
        return std::any_of(targets.begin(), targets.end(), [&](const TTargetObject& t) { return t.widgetName == widget; });
    }
    std::string Message() { return game->App().mHintWindow.Message(); }
    // A message nobody shows, to see whether the next one comes.
    void ForgetMessage() { game->App().mHintWindow.ShowText("-"); }
    bool Carries(const char* item) { return game->App().mInventory.HasItem(item); }
    // Properties come back as text; anything other than "1" counts as not visible.
    bool Visible(const std::string& widget) { return game->Property(widget, "Visible") == "1"; }

    // Held here as well as passed to the driver, so the saved files are still there when the game
    // is gone.
    std::shared_ptr<GameProfile> profile;
    std::unique_ptr<GameDriver> game;
};

// ---- the happy paths ----

TEST_F(FirstLocation, TheStoryThenTheTutorialsTenStepsToTheCamp) {
    Start(1);
    std::vector<DriverStep> path = FirstLocationOpeningPath(TutorialAnswer::kAccept);
    // The position is searched again for each insertion, because inserting shifts the later steps
    // and invalidates iterators into the vector. Steps are found by their description, so a
    // reworded step in the shared path has to be reworded here too.
    auto before = [&path](const char* described) { return path.begin() + long(StepIndex(path, described)); };
    // Before the vision: the colonel in, his story told, the panel hidden meanwhile.
    path.insert(before("press Target_Colonel"), Call("the colonel waits", [this](GameDriver& g) {
                    EXPECT_EQ(Scene().m_iCurState, 1);
                    EXPECT_TRUE(g.App().mInventory.IsPanelHidden());
                }));
    path.insert(before("press tr011_background"), Call("his story", [this](GameDriver& g) {
                    EXPECT_EQ(Scene().m_iCurState, 2);
                    EXPECT_TRUE(g.HasWidget("tr011_background"));
                }));
    path.insert(before("press YN_Yes"), Call("the offer", [this](GameDriver& g) {
                    // The state goes 1 while the colonel waits, 2 while his story is told, and is
                    // already 3 when the offer appears, so 3 does not mean that the offer has been
                    // answered.
                    EXPECT_EQ(Scene().m_iCurState, 3);
                    EXPECT_TRUE(Scene().m_bDemonicCartAnimPlayed);
                    EXPECT_FLOAT_EQ(
                        g_pHxAnimationRegistry->GetAnimation("screen\\screen_01\\demonic_cart.xml")->speedFactor,
                        0.8333333f);
                    EXPECT_EQ(g.App().mDlgYN.GetKind(), TDlgYN::kTutorial);
                    EXPECT_TRUE(g.HasWidget("YN_Yes"));
                    const std::vector<std::string> tasks = g.App().GetTasks();
                    EXPECT_NE(std::find(tasks.begin(), tasks.end(), "task_loc_01_demon_cart"), tasks.end());
                    EXPECT_FALSE(Visible("Target_Colonel"));
                    EXPECT_TRUE(Visible("Particle_zoom_2")) << "sparkles at difficulty 1";
                }));
    RunSteps(*game, path);
    // A fatal failure inside RunSteps returns from RunSteps alone. Without this line the tutorial
    // path would run on a scene that never reached its start.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Scene().m_bTutorialStarted);
    EXPECT_FALSE(game->App().mInventory.IsPanelHidden());

    RunSteps(*game, FirstLocationTutorialPath([this](GameDriver& g, int step) {
        EXPECT_EQ(Scene().m_iCurrentMessage, step);
        // kStepTargets has ten entries, 0 to 9, so the bound must be tested before the array is
        // read. A step without a target is skipped by the second condition.
        if (step < 10 && *kStepTargets[step]) {
            EXPECT_EQ(Tutorial().Target(), kStepTargets[step]);
        }
        if (step == 6) {
            // Let go inside the close-up: back to step 5 once the wheel has flown home.
            g.Click("z2_background");
            // Leaves the wheel time to get back to the strip; the step number is read only after
            // that.
            g.AdvanceMs(1500);
            EXPECT_EQ(Scene().m_iCurrentMessage, 5);
            EXPECT_EQ(Tutorial().Target(), "inventory_wheel");
            // Puts the wheel back in the hand and the tutorial back at step 6, the situation in
            // which the rest of the path expects to go on.
            g.PickUpItem("inventory_wheel");
            EXPECT_EQ(Scene().m_iCurrentMessage, 6);
        }
        if (step == 7) {
            // With the tutorial running, fitting the wheel leaves the close-up open, because
            // closing it is the player's next lesson. In the test that declines the tutorial the
            // same fitting closes it by itself.
            EXPECT_TRUE(Scene().m_bWheelSet);
            EXPECT_TRUE(Scene().m_bZoom2) << "the close-up waits for the player";
            EXPECT_FALSE(Carries("inventory_wheel"));
            // A press elsewhere only hides the window; the step stays.
            g.Click("z2_background");
            g.AdvanceMs(500);
            EXPECT_FALSE(Tutorial().m_bOpened);
            EXPECT_EQ(Scene().m_iCurrentMessage, 7);
            EXPECT_TRUE(Scene().m_bZoom2);
        }
        if (step == 9) {
            EXPECT_FALSE(Scene().m_bZoom2);
            EXPECT_TRUE(Targeted("Target_Screen_02"));
        }
    }));
    EXPECT_EQ(game->State(), kCamp);
}

TEST_F(FirstLocation, DeclinedTheWheelClosesItsCloseUpAndTheCartRollsAside) {
    Start(1);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kDecline));
    EXPECT_TRUE(Tutorial().m_bDisabled);
    EXPECT_FALSE(Scene().m_bTutorialStarted);
    RunSteps(*game, {Press("wheel"), Wait(1000), Press("Target_zoom_2"), Wait(500),
                     Carry("inventory_wheel", "z2_Target_use_wheel")});
    // The fitting's end closes the close-up with its flourish; the cart rolls once it has hidden.
    for (int i = 0; i < 500 && !Playing(kTelegaOut); ++i)
        game->RunFrames(1);
    // The loop above ends either when the roll starts or after 500 frames; this tells the two
    // apart. The checks that follow are made on the first frame of the roll, so they prove that
    // the close-up and its frame were gone before the cart moved.
    ASSERT_TRUE(Playing(kTelegaOut));
    EXPECT_FALSE(Scene().m_bZoom2);
    EXPECT_FALSE(game->App().mZoomFrame->IsAnimating());
    EXPECT_FALSE(Visible("global_zoom_frame"));
    RunSteps(*game, {Wait(1500)});
    EXPECT_FALSE(Playing(kTelegaOut));
    EXPECT_TRUE(Targeted("Target_Screen_02"));
    // The step number stays at -1 when the tutorial was declined: no step has been shown.
    EXPECT_EQ(Scene().m_iCurrentMessage, -1);
    EXPECT_FALSE(Tutorial().m_bOpened);
    EXPECT_TRUE(Visible("Particle_zoom_3")) << "the chest sparkles once the way is free";
    RunSteps(*game, FirstLocationToCampPath());
}

TEST_F(FirstLocation, AtDifficultyTwoNoOfferNoStepAndNoSparkle) {
    Start(2);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    EXPECT_FALSE(game->HasWidget("YN_Yes"));
    // Without an offer the tutorial ends up disabled just as after a refusal, so later code needs
    // to look at one flag for both cases.
    EXPECT_TRUE(Tutorial().m_bDisabled);
    EXPECT_FALSE(game->App().mInventory.IsPanelHidden());
    for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3"})
        EXPECT_FALSE(Visible(sparkle)) << sparkle;
    RunSteps(*game, FirstLocationWheelPath());
    EXPECT_FALSE(Tutorial().m_bOpened);
    EXPECT_TRUE(Targeted("Target_Screen_02"));
    RunSteps(*game, FirstLocationChestPath());
    EXPECT_EQ(game->State(), kArrowBoard);
}

TEST_F(FirstLocation, TheTestersItemsShootTheTeapotAndMendTheLadderToTheHill) {
    Start(2, true);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    for (const char* item : {"inventory_wooden_bars", "inventory_wheel", "inventory_slingshot"})
        EXPECT_TRUE(Carries(item)) << item;
    const std::vector<std::string> tasks = game->App().GetTasks();
    EXPECT_EQ(tasks.size(), 3u) << "the tester's three tasks, the cart's among them";
    RunSteps(*game, FirstLocationTeapotPath());
    EXPECT_TRUE(Scene().m_bSlingshotUsed);
    EXPECT_TRUE(Scene().m_bTeapotTaken);
    EXPECT_FALSE(Carries("inventory_slingshot"));
    EXPECT_TRUE(Carries("inventory_empty_teapot"));
    RunSteps(*game, FirstLocationHillPath());
    EXPECT_EQ(game->State(), kHill);
    // The game is at the hill by now, yet the first location's scene still exists and keeps its
    // progress, so its flags can be read from here.
    TScreen_01& first = Scene();
    EXPECT_TRUE(first.m_bScr20Opened);
    EXPECT_TRUE(first.m_bWoodenBarsPlayed);
    EXPECT_FALSE(first.m_bZoom1);
    EXPECT_FALSE(Carries("inventory_wooden_bars"));
}

// The shot brings the teapot down: where the slingshot was to be used is no more shown,
// also after a save and a new start.
TEST_F(FirstLocation, TheSlingshotsPlaceGoesWithTheShot) {
    Start(2, true);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    // Shown before the shot, or its absence afterwards would prove nothing.
    ASSERT_TRUE(Visible("Target_use_slingshot"));
    RunSteps(*game, FirstLocationTeapotPath());
    ASSERT_TRUE(Scene().m_bSlingshotUsed);
    EXPECT_FALSE(Visible("Target_use_slingshot"));
    SaveAndReload();
    game->AdvanceMs(600);
    EXPECT_FALSE(Visible("Target_use_slingshot"));
}

// ---- the rules ----

TEST_F(FirstLocation, TheWayToTheHillNeedsTheRungAndTheBarsInEitherOrder) {
    for (bool barsFirst : {false, true}) {
        SCOPED_TRACE(barsFirst ? "bars first" : "rung first");
        // New files for the second round: the bars are used up in the first, and Start hands out
        // the tester's setting only together with a new profile.
        profile.reset();
        Start(2, true);
        RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
        RunSteps(*game, {Press("Target_zoom_1"), Wait(500)});
        if (barsFirst) {
            // The first click with the bars is only the first look: no "It doesn't work
            // here...", the bars fly home unused.
            ForgetMessage();
            // Carrying the bars here twice is deliberate. The first time sets m_bWoodenBarsClicked
            // and returns the bars, the second sets m_bWoodenBarsUsed.
            RunSteps(*game, {Carry("inventory_wooden_bars", "z1_Target_use_wooden_bars"), Wait(500)});
            EXPECT_TRUE(Scene().m_bWoodenBarsClicked);
            EXPECT_FALSE(Scene().m_bWoodenBarsUsed);
            EXPECT_EQ(Message(), "-");
            EXPECT_TRUE(Carries("inventory_wooden_bars"));
            EXPECT_EQ(game->App().mCursor.GetAttachedWidget(), nullptr);
            RunSteps(*game, {Carry("inventory_wooden_bars", "z1_Target_use_wooden_bars"), Wait(1000)});
            EXPECT_TRUE(Scene().m_bWoodenBarsUsed);
            EXPECT_FALSE(Scene().m_bScr20Opened) << "the rung is still out";
            RunSteps(*game, {Press("z1_palk_niz")});
        } else {
            // The press with an empty hand already counts as the first look, so in this order a
            // single Carry further down is enough to fit the bars.
            RunSteps(*game, {Press("z1_Target_use_wooden_bars"), Press("z1_palk_niz")});
            EXPECT_TRUE(Scene().m_bLowBarFixed);
            EXPECT_FALSE(Scene().m_bScr20Opened) << "the bars are still missing";
            // Looked at again with nothing in the hand: the ladder is broken.
            RunSteps(*game, {Press("z1_Target_use_wooden_bars")});
            EXPECT_NE(Message().find("The ladder is broken"), std::string::npos);
            RunSteps(*game, {Carry("inventory_wooden_bars", "z1_Target_use_wooden_bars"), Wait(1000)});
        }
        // Both orders meet here. The way up opens with whichever repair comes second, and the
        // ladder's close-up stops being a target because the way to the hill takes its place.
        EXPECT_TRUE(Scene().m_bScr20Opened);
        EXPECT_TRUE(Targeted("Target_Screen_20"));
        EXPECT_TRUE(Targeted("z1_Target_Screen_20"));
        EXPECT_FALSE(Targeted("Target_zoom_1"));
        // This property is a number written out with five decimals, and the comparison is on the
        // text, so "2" would not match.
        EXPECT_EQ(game->Property("lestnitsa", "TileAnimFrameIndex"), "2.00000");
        // The way up inside the close-up closes it at once.
        RunSteps(*game, {Press("z1_Target_Screen_20")});
        EXPECT_FALSE(Scene().m_bZoom1);
        RunSteps(*game, {UntilState(45)});
    }
}

// The mended ladder's way up is the location's one exit to the hill: the close-up's own
// shows only while the close-up is open, whether the location is come back to or loaded.
TEST_F(FirstLocation, TheLaddersWayUpShowsInItsCloseUpOnly) {
    const std::vector<DriverStep> path = FirstLocationHillPath();
    // Takes the path up to and including its one-second wait, hence the + 1: if the wait stood at
    // index 4, the first five steps would be kept. The close-up is then still open on a mended
    // ladder.
    const std::vector<DriverStep> mended(path.begin(), path.begin() + long(StepIndex(path, "wait 1000 ms") + 1));
    // Two ways of coming back, run through the same checks. The lambdas capture the fixture, not
    // the game, so they act on whichever game is current when they are called.
    const struct {
        const char* what;
        std::function<void()> back;
    } comings[] = {
        {"entered again from the hill",
         [this] {
             RunSteps(*game, {Press("Target_Screen_20"), UntilState(kHill), Wait(600)});
             game->EnterState(kFirstLocation);
             game->AdvanceMs(1000);
         }},
        {"saved and loaded", [this] { SaveAndReload(); }},
    };
    for (const auto& coming : comings) {
        SCOPED_TRACE(coming.what);
        profile.reset();
        Start(2, true);
        RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
        RunSteps(*game, mended);
        ASSERT_TRUE(Scene().m_bZoom1);
        EXPECT_TRUE(Visible("z1_Target_Screen_20")) << "in the open close-up";
        RunSteps(*game, {Press("global_zoom_frame_close_button"), Wait(1000)});
        coming.back();
        // SaveAndReload can fail inside the lambda, which ends only the lambda; the checks below
        // would then run on a game that was not loaded.
        if (HasFatalFailure())
            return;
        game->AdvanceMs(600);
        EXPECT_TRUE(Visible("Target_Screen_20"));
        EXPECT_FALSE(Visible("z1_Target_Screen_20")) << "the closed close-up's way up";
        RunSteps(*game, {Press("wheel"), Wait(1500)}); // taken, and the location drawn again
        EXPECT_FALSE(Visible("z1_Target_Screen_20"));
    }
    // Saved with the close-up open, it opens again with its way up, which goes with it.
    profile.reset();
    Start(2, true);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    RunSteps(*game, mended);
    SaveAndReload();
    game->AdvanceMs(1000);
    ASSERT_TRUE(Scene().m_bZoom1);
    EXPECT_TRUE(Visible("z1_Target_Screen_20"));
    RunSteps(*game, {Press("global_zoom_frame_close_button"), Wait(1000), Press("wheel"), Wait(1500)});
    EXPECT_FALSE(Visible("z1_Target_Screen_20"));
    EXPECT_TRUE(Visible("Target_Screen_20"));
}

TEST_F(FirstLocation, TheCartStaysAsideAfterAReturnAndARestart) {
    Start(2);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    RunSteps(*game, FirstLocationWheelPath());
    // Kept as text and compared as text below, so the cart must come back to exactly the same
    // place, with no tolerance.
    const std::string aside = game->Property("telega", "Left");
    ASSERT_EQ(std::stof(aside), kCartAside) << "rolled to the end of its way";
    RunSteps(*game, {Wait(500), Press("Target_Screen_02"), UntilState(kCamp), Wait(600),
                     Press("tr021_skip"), Wait(600), Press("Target_Back"),
                     UntilState(kFirstLocation), Wait(1000)});
    EXPECT_EQ(game->Property("telega", "Left"), aside) << "back from the camp";
    SaveAndReload();
    game->AdvanceMs(1000);
    EXPECT_EQ(game->Property("telega", "Left"), aside) << "after a restart";
    EXPECT_TRUE(Targeted("Target_Screen_02"));
}

TEST_F(FirstLocation, SavedWhileTheWheelsCloseUpClosesTheCartStillRollsAside) {
    // The flourish (the close-up still open) and the shrinking (closed, the frame busy).
    for (bool shrinking : {false, true}) {
        SCOPED_TRACE(shrinking ? "saved while it shrinks" : "saved during the flourish");
        profile.reset();
        Start(2);
        RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
        RunSteps(*game, {Press("wheel"), Wait(1000), Press("Target_zoom_2"), Wait(500),
                         Carry("inventory_wheel", "z2_Target_use_wheel")});
        // The cart waits for the frame to have hidden.
        TZoomScreenFrame& frame = *game->App().mZoomFrame;
        // Stops with onClosed set and the close-up in the state wanted for this round. With
        // shrinking false that is while m_bZoom2 is still true; with shrinking true the loop runs
        // on until m_bZoom2 has turned false and the frame is still busy.
        for (int i = 0; i < 500 && !(frame.onClosed && Scene().m_bZoom2 != shrinking); ++i)
            game->RunFrames(1);
        ASSERT_TRUE(frame.onClosed);
        ASSERT_EQ(frame.IsAnimating(), shrinking);
        ASSERT_FALSE(Playing(kTelegaOut));
        // The frame and its onClosed go with the old game, so the reference above must not be used
        // after this. The loaded game has to get the cart aside without that callback.
        SaveAndReload();
        game->AdvanceMs(1000);
        // A save made during the flourish may bring the close-up back open, and then the player
        // closes it; otherwise there is nothing to press. The test accepts both, as what counts is
        // where the cart ends.
        if (Scene().m_bZoom2)
            RunSteps(*game, {Press("global_zoom_frame_close_button")});
        RunSteps(*game, {Wait(2000)});
        EXPECT_EQ(std::stof(game->Property("telega", "Left")), kCartAside);
        RunSteps(*game, FirstLocationToCampPath());
        EXPECT_EQ(game->State(), kCamp);
    }
}

TEST_F(FirstLocation, CloseUpsStayShutWhileTheCartRolls) {
    Start(2);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    RunSteps(*game, {Press("wheel"), Wait(1000), Press("Target_zoom_2"), Wait(500),
                     Carry("inventory_wheel", "z2_Target_use_wheel")});
    for (int i = 0; i < 500 && !Playing(kTelegaOut); ++i)
        game->RunFrames(1);
    ASSERT_TRUE(Playing(kTelegaOut));
    game->Click("Target_zoom_1");
    game->Click("Target_zoom_3");
    game->RunFrames(10);
    EXPECT_FALSE(Scene().m_bZoom1);
    EXPECT_FALSE(Scene().m_bZoom3);
    // Once it stands aside they open again.
    RunSteps(*game, {Wait(1500), Press("Target_zoom_1"), Wait(500)});
    // Shows that the refusal above was temporary; a close-up that could not be opened at all would
    // have passed the earlier checks as well.
    EXPECT_TRUE(Scene().m_bZoom1);
}

TEST_F(FirstLocation, CloseUpTwoSpeaksOnceEvenAcrossSavesAndCloseUpThreeEveryTime) {
    Start(2);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    const std::string once = "What was that?! An accident or somebody wants to threaten us?";
    RunSteps(*game, {Press("Target_zoom_2"), Wait(500)});
    EXPECT_EQ(Message(), once);
    RunSteps(*game, {Press("global_zoom_frame_close_button"), Wait(1000)});
    SaveAndReload();
    game->AdvanceMs(1000);
    // With "-" in the window, an unchanged "-" afterwards means that nothing was said. The check
    // on m_bZoom2 makes sure the close-up really opened, as a missed click would leave the same
    // "-".
    ForgetMessage();
    RunSteps(*game, {Press("Target_zoom_2"), Wait(500)});
    EXPECT_TRUE(Scene().m_bZoom2);
    EXPECT_EQ(Message(), "-");

    // The cart put right; the chest's close-up speaks at every opening, also a restored one.
    const std::string chest = "Let's examine this strange chest. I think something important is locked in it.";
    RunSteps(*game, {Press("global_zoom_frame_close_button"), Wait(1000), Press("wheel"), Wait(1000),
                     Press("Target_zoom_2"), Wait(500), Carry("inventory_wheel", "z2_Target_use_wheel"), Wait(3500)});
    for (int opening = 0; opening < 2; ++opening) {
        ForgetMessage();
        RunSteps(*game, {Press("Target_zoom_3"), Wait(500)});
        EXPECT_EQ(Message(), chest) << opening;
        EXPECT_EQ(game->Property("z3_sunduk_glow", "Visible"), "1");
        // Closed after the first opening only. The second is left open so that the save below is
        // made with the chest's close-up showing.
        if (opening == 0)
            RunSteps(*game, {Press("global_zoom_frame_close_button"), Wait(1000)});
    }
    game->App().mHintWindow.ShowText("-");
    SaveAndReload();
    EXPECT_TRUE(Scene().m_bZoom3);
    // No step or frame is run between the reload and this check, so the text must have been spoken
    // while the save was being loaded.
    EXPECT_EQ(Message(), chest);
}

TEST_F(FirstLocation, NoHintBeforeTheStoryIsOver) {
    Start(1, true); // the panel with the button is hidden meanwhile: the tester's H asks
    RunSteps(*game, {Enter(kFirstLocation), Wait(1600)});
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(PressTesterHintKey(*game).Nowhere());
    RunSteps(*game, {Press("Target_Colonel")});
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_TRUE(PressTesterHintKey(*game).Nowhere());
    // Two presses take the story to its end, the wait covers the demonic cart, and the offer is
    // turned down. Only then is the story over and the panel back, so the real hint button can be
    // used next.
    RunSteps(*game, {Press("tr011_background"), Press("tr011_background"), Wait(2400), Press("YN_No")});
    EXPECT_EQ(Scene().m_iCurState, 3);
    const HintSeen seen = PressHintButton(*game);
    EXPECT_TRUE(seen.At(*game, "wheel")) << "the wheel to pick up";
    EXPECT_TRUE(seen.used);
}

TEST_F(FirstLocation, TheHintButtonInTheCloseUpsAndTowardTheWorkLeft) {
    Start(2);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    RunSteps(*game, {Press("wheel"), Wait(1000)});
    // Outside: the wheel carried, toward its close-up; the hint kept.
    HintSeen seen = PressHintButton(*game);
    EXPECT_TRUE(seen.At(*game, "Target_zoom_2"));
    // Pointing toward a close-up that still has to be opened does not spend the hint. Pointing at
    // the very place or item to click, as in the checks below, does.
    EXPECT_FALSE(seen.used);
    RunSteps(*game, {Press("Target_zoom_2"), Wait(500)});
    seen = PressHintButton(*game);
    EXPECT_TRUE(seen.At(*game, "z2_Target_use_wheel"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(game->App().mHintWindow.Message(), "The wheel should be used here...");
    RunSteps(*game, {Press("global_zoom_frame_close_button"), Wait(1000), Press("Target_zoom_1"), Wait(500)});
    seen = PressHintButton(*game);
    // The wheel is still carried and has work elsewhere, but with this close-up open the hint
    // stays inside it and shows what can be done here.
    EXPECT_TRUE(seen.At(*game, "z1_Target_use_wooden_bars")) << "the ladder not looked at";
    EXPECT_TRUE(seen.used);
}

TEST_F(FirstLocation, LeftDuringTheColonelsStoryItIsToldAgain) {
    Start(1);
    RunSteps(*game, {Enter(kFirstLocation), Wait(1600), Press("Target_Colonel")});
    ASSERT_EQ(Scene().m_iCurState, 2);
    SaveAndReload();
    // Read straight after loading, before time passes: the save itself holds state 2, and the
    // story is started again from there.
    EXPECT_EQ(Scene().m_iCurState, 2);
    game->AdvanceMs(1000); // the fade-in
    EXPECT_TRUE(game->App().mInventory.IsPanelHidden());
    ASSERT_TRUE(game->HasWidget("tr011_background"));
    RunSteps(*game, {Press("tr011_background"), Press("tr011_background"), Wait(2400)});
    EXPECT_EQ(Scene().m_iCurState, 3);
    EXPECT_TRUE(Scene().m_bDemonicCartAnimPlayed);
    EXPECT_TRUE(game->HasWidget("YN_Yes"));
}

TEST_F(FirstLocation, SavedAtTheInventoryStepTheTutorialGoesOn) {
    Start(1);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kAccept));
    std::vector<DriverStep> tutorial = FirstLocationTutorialPath();
    const auto at6 = std::find_if(tutorial.begin(), tutorial.end(),
                                  [](const DriverStep& s) { return s.Describe() == "tutorial step 6"; });
    ASSERT_NE(at6, tutorial.end());
    // The range stops before the check called "tutorial step 6", so the scene is left at that step
    // with the wheel just picked up, and the save is made at that point.
    RunSteps(*game, std::vector<DriverStep>(tutorial.begin(), at6));
    ASSERT_EQ(Scene().m_iCurrentMessage, 6);
    SaveAndReload();
    game->AdvanceMs(1000);
    EXPECT_TRUE(Scene().m_bTutorialStarted);
    EXPECT_TRUE(Scene().m_bZoom2);
    EXPECT_TRUE(Tutorial().m_bOpened);
    // The wheel in the hand again, or back in the strip: the step that asks for it shows.
    if (game->App().mCursor.GetAttachedWidget()) {
        EXPECT_EQ(Scene().m_iCurrentMessage, 6);
    } else {
        // If the wheel came back to the strip, the tutorial has to step back to 5, or it would ask
        // for a wheel to be fitted that the player does not hold. Both branches leave the wheel in
        // the hand for the press below.
        EXPECT_EQ(Scene().m_iCurrentMessage, 5);
        EXPECT_EQ(Tutorial().Target(), "inventory_wheel");
        game->PickUpItem("inventory_wheel");
        EXPECT_EQ(Scene().m_iCurrentMessage, 6);
    }
    EXPECT_EQ(Tutorial().Target(), "z2_Target_use_wheel");
    RunSteps(*game, {Press("z2_Target_use_wheel"), Wait(1000)});
    EXPECT_EQ(Scene().m_iCurrentMessage, 7);
    EXPECT_EQ(Tutorial().Target(), "Target_close_zoom");
}

// The arrow board's progress word: 3 once its bas-relief piece is taken.
void SetBoard(int state) { gGameApp->GetScene(kArrowBoard)->m_iCurState = state; }

// Every task of the location done, the arrow board's too.
void AllDone(TScreen_01& s) {
    s.m_bWheelTaken = s.m_bWheelSet = s.m_bDemonicCartPlayed = true;
    s.m_bWoodenBarsClicked = s.m_bLowBarFixed = s.m_bWoodenBarsUsed = s.m_bScr20Opened = true;
    s.m_bSlingshotUsed = s.m_bTeapotTaken = true;
    // The board's progress lives in another scene, reached through gGameApp, so this can be called
    // only while a game is running.
    SetBoard(3);
}

TEST_F(FirstLocation, OpenTasksOfTheLocation) {
    Start(2);
    game->EnterState(kFirstLocation);
    struct Case {
        const char* what;
        std::vector<const char*> carried;
        // A plain function pointer: the lambdas in the table convert to it because they capture
        // nothing, and get the scene as an argument instead.
        void (*progress)(TScreen_01&);
        bool open;
    };
    const Case cases[] = {
        {"the wheel lies there", {}, [](TScreen_01&) {}, true},
        {"everything done, the arrow board too", {}, AllDone, false},
        {"the slingshot carried", {"inventory_slingshot"},
         [](TScreen_01& s) {
             AllDone(s);
             s.m_bSlingshotUsed = s.m_bTeapotTaken = false;
         },
         true},
        {"the teapot shot down, not taken", {},
         [](TScreen_01& s) {
             AllDone(s);
             s.m_bTeapotTaken = false;
         },
         true},
        {"the wheel carried, not set", {"inventory_wheel"},
         [](TScreen_01& s) {
             // The wheel is in the inventory here, so fitting it is work the player can do now and
             // the location counts as open.
             AllDone(s);
             s.m_bWheelSet = false;
         },
         true},
        {"the bars carried, the rung fixed", {"inventory_wooden_bars"},
         [](TScreen_01& s) {
             AllDone(s);
             s.m_bWoodenBarsUsed = false;
         },
         true},
        {"the ladder never looked at", {},
         [](TScreen_01& s) {
             AllDone(s);
             s.m_bWoodenBarsClicked = false;
         },
         true},
        {"the arrow board not solved, the way to it free", {},
         [](TScreen_01& s) {
             AllDone(s);
             SetBoard(0);
         },
         true},
        {"the arrow board not solved, the cart still in the way", {},
         [](TScreen_01& s) {
             // Compare with the wheel carried above: the wheel is neither set nor in the
             // inventory, so it cannot be fitted, and the unsolved board does not count because
             // the cart blocks the way to it. Nothing is left to do here, hence false.
             AllDone(s);
             s.m_bWheelSet = false;
             SetBoard(0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TScreen_01& scene = Scene();
        // One scene object serves the whole table, so flags, board and items are put back before
        // each case; otherwise a case would inherit the progress of the one before. The first case
        // adds nothing and is tested on exactly this reset state.
        scene.m_bWheelTaken = scene.m_bWheelSet = scene.m_bDemonicCartPlayed = false;
        scene.m_bWoodenBarsClicked = scene.m_bLowBarFixed = scene.m_bWoodenBarsUsed = scene.m_bScr20Opened = false;
        scene.m_bSlingshotUsed = scene.m_bTeapotTaken = false;
        SetBoard(0);
        c.progress(scene);
        // The hill beyond the ladder has its own work (the coal waits from the start): done
        // here, so that only the location's own steps count.
        dynamic_cast<TScreen_20&>(*game->App().GetScene(45)).m_bCoalTaken = true;
        for (const char* item : {"inventory_slingshot", "inventory_wheel", "inventory_wooden_bars"})
            game->App().mInventory.RemoveItem(item);
        for (const char* item : c.carried)
            game->App().mInventory.AddItem(item, item);
        // The camp, a neighbour with its own tasks, counts as asked already.
        std::vector<int> visited = {102};
        // HasOpenTask also writes to the list: it starts as {102} and must contain 101 after the
        // call, whatever the answer. The second call finds 101 there and answers false even where
        // the first said true, which keeps a search through neighbouring locations from going
        // round in circles.
        EXPECT_EQ(scene.HasOpenTask(visited), c.open);
        EXPECT_NE(std::find(visited.begin(), visited.end(), 101), visited.end());
        EXPECT_FALSE(scene.HasOpenTask(visited)) << "once visited, never again";
    }
}

} // namespace screen_01_test
