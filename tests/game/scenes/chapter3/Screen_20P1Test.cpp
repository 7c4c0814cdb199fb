// The range-finder played by presses: the sign and the ring refused before the camp's
// lantern, then sign 3 and the ring dragged into its window; the five controls set and
// checked, the story, the task, the two rewards and the way back to the hill. A partial
// check, the crystal eye refused while the controls are played, the reset, the skip, and
// the check whose win was cut short by a leave or a restart.
#include "framework/MissingData.h"
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "game/scenes/chapter3/Screen_20P1.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"

namespace screen_20p1_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kCamp = 9, kHill = 45, kRangeFinder = 46;
const char* const kCorrect[5] = {
    "screen\\Screen_20_p1\\A_correct.xml", "screen\\Screen_20_p1\\B_correct.xml", "screen\\Screen_20_p1\\C_correct.xml",
    "screen\\Screen_20_p1\\D_correct.xml", "screen\\Screen_20_p1\\E_correct.xml",
};

class RangeFinderTest : public SceneFixture {
protected:
    explicit RangeFinderTest(int difficulty = 1) : SceneFixture({"Player", 3, false, ""}) { SetDifficulty(difficulty); }
    TScreen_20P1& Finder() { return SceneOf<TScreen_20P1>(kRangeFinder); }
    void TakeLantern() { SceneOf<TScreen_02>(kCamp).m_bLatternTaken = true; }
    // Entered with the lantern taken, the controls' stage started.
    void EnterControls() {
        TakeLantern();
        Enter(kRangeFinder);
        Run(RangeFinderLensPath());
        ASSERT_EQ(Finder().m_iCurState, 1);
    }
    std::vector<bool> CorrectPlaying() {
        std::vector<bool> playing;
        for (const char* path : kCorrect)
            playing.push_back(Playing(path));
        return playing;
    }
};

class RangeFinderProfessional : public RangeFinderTest {
protected:
    RangeFinderProfessional() : RangeFinderTest(3) {}
};

TEST_F(RangeFinderTest, TheLensTheControlsAndTheCheckGiveTheMagnifyingGlass) {
    Enter(kRangeFinder);
    game.Click("signs_s");
    EXPECT_EQ(Message().rfind("I'd better know the correct sign", 0), 0u);
    game.ClickAt(606, 257);
    EXPECT_EQ(Message().rfind("I don't know the correct focal number", 0), 0u);
    EXPECT_EQ(Finder().m_iSignID, 1);
    std::vector<int> visited;
    EXPECT_FALSE(Finder().HasOpenTask(visited));

    TakeLantern();
    const std::vector<DriverStep> lens = RangeFinderLensPath();
    size_t next = 0;
    RunThrough(lens, next, "press signs_s");
    RunThrough(lens, next, "press signs_s");
    EXPECT_EQ(Finder().m_iSignID, 3);
    EXPECT_EQ(Finder().m_iCurState, 0) << "the ring is not in its window";
    Run({lens.begin() + long(next), lens.end()});
    EXPECT_EQ(Finder().m_iCurState, 1);
    EXPECT_FLOAT_EQ(Finder().m_fObodAngle, kLensSnapAngle);
    EXPECT_NEAR(Float("LENS_obod", "Rotate"), 159.0f, 0.01f);
    EXPECT_FALSE(Registered("signs_s"));
    EXPECT_FALSE(Registered("LENS_obod"));
    EXPECT_TRUE(Registered("video"));
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_20P1_skip");
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction.rfind("This intricate range-finder", 0), 0u);

    Run(RangeFinderControlsPath());
    EXPECT_EQ(Finder().m_iARotID, 1);
    EXPECT_EQ(Finder().m_iBState, 3);
    EXPECT_FLOAT_EQ(Float("B_krut", "Top"), 254.5f);
    EXPECT_EQ(Finder().m_iCState, 0);
    EXPECT_EQ(Float("0_c", "TileAnimFrameIndex"), 0.0f);
    EXPECT_EQ(Float("1_c", "TileAnimFrameIndex"), 1.0f);
    EXPECT_EQ(Finder().m_iDRotID, 1);
    EXPECT_TRUE(Finder().m_bEState);

    const std::vector<DriverStep> win = RangeFinderWinPath();
    next = 0;
    RunThrough(win, next, "press video");
    EXPECT_FALSE(Registered("video"));
    EXPECT_EQ(CorrectPlaying(), std::vector<bool>(5, true));
    RunWhile([&] { return Finder().m_iCurState == 1; });
    EXPECT_EQ(Finder().m_iCurState, 2);
    EXPECT_TRUE(Finder().StoryPlays());
    EXPECT_FALSE(Hints().m_bSkipMode);
    RunWhile([&] { return Finder().m_iCurState == 2; }, 600);
    EXPECT_EQ(Finder().m_iCurState, 3);
    EXPECT_TRUE(game.App().HasTask("task_loc_20_way_to_cave"));
    RunThrough(win, next, "wait 2500 ms");
    RunThrough(win, next, "press magnifying_glass");
    EXPECT_TRUE(Carries("inventory_magnifying_glass"));
    RunThrough(win, next, "press crystal_eye_1");
    EXPECT_TRUE(Carries("inventory_crystal_eye1"));
    const float taken = hxGetGameTime();
    WaitUntil(taken, 1.8f);
    EXPECT_EQ(game.State(), kRangeFinder);
    Run({win.begin() + long(next), win.end()});
    EXPECT_EQ(game.State(), kHill);
    EXPECT_FALSE(Visible("Target_Screen_20_p1"));
    EXPECT_FALSE(Visible("crystal_eye"));
}

TEST_F(RangeFinderTest, APartialCheckTheRefusedEyeTheResetAndTheSkip) {
    EnterControls();
    // Only C and E right.
    Run({Press("0_c"), Press("tumblr"), Press("video"), Wait(100)});
    EXPECT_EQ(CorrectPlaying(), (std::vector<bool>{false, false, true, false, true}));
    Run({Wait(2000)});
    EXPECT_TRUE(Registered("video"));
    EXPECT_EQ(Finder().m_iCurState, 1);

    // The eye is refused while the controls are played, and the hint is not spent on it.
    game.Click("crystal_eye_1");
    EXPECT_EQ(Message(), "I need to solve puzzle first...");
    EXPECT_FALSE(Carries("inventory_crystal_eye1"));
    EXPECT_TRUE(Visible("crystal_eye_1"));
    EXPECT_FALSE(Finder().MakeHint());

    // The reset keeps the ring and the stage.
    Run({Press("A_krut"), Wait(500)});
    Finder().ResetPuzzle();
    EXPECT_EQ(Finder().m_iARotID, 5);
    EXPECT_EQ(Finder().m_iCState, 1);
    EXPECT_FALSE(Finder().m_bEState);
    EXPECT_EQ(Finder().m_iCurState, 1);
    EXPECT_FLOAT_EQ(Finder().m_fObodAngle, kLensSnapAngle);

    // The skip solves: the knobs turn right and the story follows.
    Skip();
    EXPECT_EQ(Finder().m_iCurState, 2);
    EXPECT_EQ(Finder().m_iARotID, 1);
    EXPECT_EQ(Finder().m_iDRotID, 1);
    EXPECT_TRUE(Playing("screen\\Screen_20_p1\\A_krut2.xml"));
    EXPECT_TRUE(Finder().StoryPlays());
    // Leaving while it is told: an entry in stage 2 tells it again.
    LeaveBy("Target_Back", kHill);
    Enter(kRangeFinder);
    EXPECT_TRUE(Finder().StoryPlays());
    RunWhile([&] { return Finder().m_iCurState == 2; }, 600);
    EXPECT_EQ(Finder().m_iCurState, 3);
    EXPECT_TRUE(Registered("magnifying_glass"));
}

// All five right, then away before a correct animation has ended: the win comes on the
// next entry.
TEST_F(RangeFinderTest, ALeaveBeforeTheWinStillSolvesOnReentry) {
    EnterControls();
    Run(RangeFinderControlsPath());
    Run({Press("video")});
    ASSERT_FALSE(Registered("video"));
    LeaveBy("Target_Back", kHill);
    Enter(kRangeFinder);
    RunWhile([&] { return Finder().m_iCurState == 1; });
    EXPECT_EQ(Finder().m_iCurState, 2);
    EXPECT_TRUE(Finder().StoryPlays());
}

TEST_F(RangeFinderProfessional, ARestartBeforeTheWinStillSolves) {
    EnterControls();
    Run(RangeFinderControlsPath());
    Run({Press("video")});
    ASSERT_FALSE(Registered("video"));
    SaveAndRestart("Player", 5);
    ASSERT_EQ(game.State(), kRangeFinder);
    EXPECT_EQ(SavedAttribute("Screen_20P1", "m_fObodAngle"), "2.775074");
    RunWhile([&] { return Finder().m_iCurState == 1; });
    EXPECT_EQ(Finder().m_iCurState, 2);
    // The knobs' end frames are shown as saved.
    EXPECT_EQ(Finder().m_iARotID, 1);
    EXPECT_EQ(Finder().m_iDRotID, 1);
}

// Without the story's files the win's story ends at once: the panel it hid comes back with
// the rewards, also after a restart in the story's stage.
TEST(RangeFinderStory, WithoutItsFilesThePanelComesBackWithTheRewards) {
    GameDriver::Options options;
    options.player = "Player";
    options.missingFiles = {"screen/Trailer_20_p1"};
    GameDriver game(options);
    dynamic_cast<TScreen_02&>(*game.App().GetScene(kCamp)).m_bLatternTaken = true;
    game.EnterState(kRangeFinder);
    game.AdvanceMs(1000);
    RunSteps(game, RangeFinderLensPath());
    RunSteps(game, RangeFinderControlsPath());
    RunSteps(game, {Press("video"), Wait(5000)});
    auto& finder = dynamic_cast<TScreen_20P1&>(*game.App().GetScene(kRangeFinder));
    EXPECT_EQ(finder.m_iCurState, 3);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());

    finder.m_iCurState = 2; // restarted while the story was told
    game.App().SetState(kHill);
    game.RunFrames(1);
    game.App().SetState(kRangeFinder);
    game.AdvanceMs(1000);
    EXPECT_EQ(finder.m_iCurState, 3);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    Zestra::ClearMissingData();
}

} // namespace screen_20p1_test
