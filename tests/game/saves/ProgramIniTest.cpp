// The program folder's "game.ini": the demo end's link.
#include "game/GameStates.h"
#include "platform/LinkLauncher.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

namespace program_ini_test {

TEST(ProgramIni, TheDemoEndOpensItsLink) {
    testing_support::GameDriver game;
    platform::RecordingLinkLauncher launcher;
    platform::SetLinkLauncher(&launcher);
    game.EnterState(STATE_DEMOEND);
    game.Click("DEMOEND_url");
    platform::SetLinkLauncher(nullptr);
    EXPECT_EQ(launcher.launched, (std::vector<std::string>{"https://example.org/demo"}));
    EXPECT_TRUE(game.RunUntilState(STATE_MAIN_MENU, 200)); // then back to the menu
}

} // namespace program_ini_test
