// The tutorial window over a scene of the sample data: where its box and arrow stand for a
// target in each quarter of the screen, skipping it for good (kept in the saved game), and
// the done callbacks of its steps.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <string>

namespace tutorial_window_test {

using panel_tests::Player;
using panel_tests::Runs;
using testing_support::GameDriver;

bool TutorialShown() { return g_pHxManager->Layouts().count("screen\\Tutorial\\layout.xml") > 0; }

class Tutorial : public panel_tests::NothingMissing {};

TEST_F(Tutorial, TheBoxAndArrowStandByTheQuarterOfTheTarget) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    TTutorialWindow& tutorial = game.App().mTutorialWindow;
    // The target's centre, the arrow's "Rotate", the 600 x 74 box's place; the text and
    // skip button keep their places in the box (10, 1 and 512, 19).
    struct Case {
        int cx, cy;
        int rotate, fx, fy;
    } cases[] = {
        {200, 200, -210, 373, 275}, // 373.205, 275.0000132
        {900, 700, -30, 126, 550},  // 126.795, 550.9999981
        {200, 600, 210, 373, 450},  // 373.205, 450.9999868
        {900, 200, 30, 126, 275},   // 126.795, 275.0000019
        {300, 200, -210, 424, 275}, // 473.205 would leave the screen: 1024 - 600
    };
    hxWidget* target = game.FindWidget("GAMEMENU_case");
    ASSERT_NE(target, nullptr);
    const int halfWidth = target->GetIntByName("Width") / 2, halfHeight = target->GetIntByName("Height") / 2;
    tutorial.ShowStep("Open the case.", "GAMEMENU_case", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + ", " + std::to_string(c.cy));
        target->SetPropertyByName("Left", std::to_string(c.cx - halfWidth).c_str(), 0);
        target->SetPropertyByName("Top", std::to_string(c.cy - halfHeight).c_str(), 0);
        game.RunFrames(1);
        EXPECT_EQ(game.FindWidget("tut_arrow")->GetIntByName("Rotate"), c.rotate);
        EXPECT_EQ(game.FindWidget("tut_frame")->GetIntByName("OffsetLeft"), c.fx);
        EXPECT_EQ(game.FindWidget("tut_frame")->GetIntByName("OffsetTop"), c.fy);
        EXPECT_EQ(game.FindWidget("tut_text")->GetIntByName("Left"), c.fx + 10);
        EXPECT_EQ(game.FindWidget("tut_skip")->GetIntByName("Top"), c.fy + 19);
        EXPECT_EQ(game.FindWidget("tut_anticlick")->GetIntByName("Left"), c.cx - 40);
    }
    EXPECT_EQ(game.Property("tut_text", "Text"), "Open the case.");
}

// The box stands where its offsets put it; it is drawn there and a press there is its own
// (not the scene's under its layout place), on a 4:3 window and a 16:10 screen.
TEST_F(Tutorial, APressOnTheBoxWhereItIsDrawnIsTheBoxs) {
    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "1024 x 768 window" : "1280 x 800 screen");
        GameDriver::Options options = Player();
        options.windowed = windowed;
        if (!windowed) {
            options.desktopWidth = 1280;
            options.desktopHeight = 800;
        }
        GameDriver game(options);
        game.EnterState(STATE_SCREEN_01);
        game.App().mTutorialWindow.ShowStep("Open the case.", "GAMEMENU_case", nullptr);
        game.AdvanceMs(500);
        hxWidget* box = game.FindWidget("tut_frame");
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->GetIntByName("OffsetLeft") + box->GetIntByName("OffsetTop"), 0) << "placed by its offsets";
        if (windowed) {
            int x = 0, y = 0;
            ASSERT_TRUE(game.WidgetCentre("tut_frame", x, y));
            EXPECT_EQ(x, box->GetIntByName("OffsetLeft") + 300);
            EXPECT_EQ(y, box->GetIntByName("OffsetTop") + 37);
        }
        game.Press("tut_frame");
        const Zestra::Widget* pressed = game.App().GetWidgetManager()->pressed;
        EXPECT_EQ(pressed, box->GetFrameworkWidget());
        game.Release();
    }
}

TEST_F(Tutorial, SkipDisablesEveryLaterStepAndIsSaved) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    TTutorialWindow& tutorial = game.App().mTutorialWindow;
    int first = 0, second = 0, replaced = 0, later = 0;
    tutorial.ShowStep("Step one", "GAMEMENU_case", new Runs(first));
    game.AdvanceMs(500);
    // A step shown over one still waiting: the waiting one is done.
    tutorial.ShowStep("Step two", "GAMEMENU_task", new Runs(second));
    EXPECT_EQ(first, 1);
    game.AdvanceMs(500); // faded in
    game.Click("tut_skip");
    EXPECT_TRUE(tutorial.m_bDisabled);
    game.AdvanceMs(500); // faded out
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(tutorial.m_bOpened);
    EXPECT_FALSE(TutorialShown());
    EXPECT_TRUE(game.App().mInventory.IsHudRaised());

    tutorial.ShowStep("Step three", "GAMEMENU_case", new Runs(replaced));
    EXPECT_EQ(replaced, 1) << "done at once";
    EXPECT_FALSE(TutorialShown());

    ASSERT_TRUE(game.Save());
    EXPECT_EQ(game.SaveSection("TutorialWindow"), "<TutorialWindow version=\"1\" m_bOpened=\"0\" m_bDisabled=\"1\" />\n");
    game.Quit();
    GameDriver again(game.Profile(), Player());
    ASSERT_TRUE(again.Reload());
    EXPECT_TRUE(again.App().mTutorialWindow.m_bDisabled);
    again.App().mTutorialWindow.ShowStep("Step four", "GAMEMENU_case", new Runs(later));
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(TutorialShown());
}

} // namespace tutorial_window_test
