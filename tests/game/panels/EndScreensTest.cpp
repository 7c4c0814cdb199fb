// The end screens on the sample data: the demo end's gallery, its way back to the main menu
// after the fade-out, the game end's exit, and their sections of the saved game.
#include "game/app/GameApp.h"
#include "game/panels/ScreenDemoEnd.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <string>

namespace end_screens_test {

using panel_tests::Player;
using testing_support::GameDriver;

// The picture shown large; 0 when none or more than one is.
int LargePicture(GameDriver& game) {
    int shown = 0;
    for (int k = 1; k <= 8; ++k) {
        const std::string thumb = "i" + std::to_string(k);
        const bool large = game.Property(thumb + "_big", "Visible") == "1";
        EXPECT_EQ(game.Property(thumb, "Visible"), large ? "0" : "1") << "the thumbnail gives way: " << thumb;
        if (large)
            shown = shown ? -1 : k;
    }
    return shown > 0 ? shown : 0;
}

class EndScreens : public panel_tests::NothingMissing {};

TEST_F(EndScreens, TheDemoEndShowsItsGalleryAndFadesOutToTheMenu) {
    GameDriver game(Player());
    game.EnterState(STATE_DEMOEND);
    EXPECT_EQ(LargePicture(game), 1);
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    for (int k : {3, 8, 2}) {
        game.Click("Target_S" + std::to_string(k));
        EXPECT_EQ(LargePicture(game), k);
    }
    ASSERT_TRUE(game.Save());
    EXPECT_NE(game.SaveSection("ScreenDemoEndState").find("<ScreenDemoEnd version=\"1\" />"), std::string::npos);

    game.Click("DEMOEND_no");
    EXPECT_EQ(game.State(), STATE_DEMOEND) << "until the fade-out has ended";
    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU, 100));

    // Loaded again, the gallery starts at the first picture.
    game.Quit();
    GameDriver again(game.Profile(), Player());
    ASSERT_TRUE(again.Reload());
    ASSERT_EQ(again.State(), STATE_DEMOEND);
    EXPECT_EQ(LargePicture(again), 1);
}

TEST_F(EndScreens, TheDemoEndEnteredAgainInOneRunStaysUntilItsOwnFadeOut) {
    GameDriver game(Player());
    game.EnterState(STATE_DEMOEND);
    game.Click("Target_S5");
    ASSERT_TRUE(game.Save());
    game.Click("DEMOEND_no");
    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU, 100));
    // Entered again, and then through a load of the game saved there.
    for (bool load : {false, true}) {
        SCOPED_TRACE(load ? "loaded" : "entered");
        if (load)
            ASSERT_TRUE(game.Reload());
        else
            game.EnterState(STATE_DEMOEND);
        game.RunFrames(30);
        ASSERT_EQ(game.State(), STATE_DEMOEND);
        EXPECT_EQ(LargePicture(game), load ? 1 : 5);
        game.Click("DEMOEND_no");
        EXPECT_EQ(game.State(), STATE_DEMOEND);
        ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU, 100));
    }
}

TEST_F(EndScreens, TheGameEndsExitIsTheMenuAtOnce) {
    GameDriver game(Player());
    game.EnterState(STATE_GAMEEND);
    game.Click("GAMEEND_exit");
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);
    EXPECT_NE(game.SaveSection("ScreenGameEndState").find("<ScreenGameEnd version=\"1\" />"), std::string::npos)
        << "written when it was left";
}

} // namespace end_screens_test
