// Every game state on the sample data: entered, run for three seconds, saved, the game
// quit and started again on the same player's files, the save loaded: the state's element
// of the saved game comes back unchanged (but for the frames of animations still running
// and the hint window's message), and nothing the game looked up was missing.
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

using testing_support::GameDriver;
using testing_support::GameProfile;

// The element a state's screen writes into the saved game; empty for states without one.
std::string SaveElementOf(int state) {
    static const char* const kParts[] = {"01",   "01P1", "02",   "02H1", "03",   "04",   "04P1", "05",   "05P1",
                                         "05P2", "05H1", "06",   "06P1", "07",   "07P1", "07H1", "08",   "08P1",
                                         "09",   "10",   "10P1", "10H1", "11",   "12",   "12H1", "12P1", "13",
                                         "14",   "15",   "15P1", "16",   "16H1", "16P1", "17",   "18",   "18P1",
                                         "18H1", "19",   "20",   "20P1", "21",   "22",   "22P1"};
    if (state >= STATE_SCREEN_01 && state <= STATE_SCREEN_22P1)
        return std::string("Screen_") + kParts[state - STATE_SCREEN_01] + "_State";
    if (state == STATE_DEMOEND)
        return "ScreenDemoEndState";
    if (state == STATE_GAMEEND)
        return "ScreenGameEndState";
    return std::string();
}

// The saved text as a load brings it back: without the frames of animations still
// running, which move on while the game runs after the load, and without the hint
// window's message, which a load never shows again.
std::string AsReloaded(const std::string& saved) {
    static const std::regex running("(bPaused=\"0\"[^>]*) currentFrame=\"[^\"]*\" m_fCurrentFrame=\"[^\"]*\"");
    static const std::regex hintWindow(R"(\s*<HintWindow[\s\S]*?</HintWindow>)");
    return std::regex_replace(std::regex_replace(saved, hintWindow, ""), running, "$1");
}

} // namespace

// One case per state, so the test program's shards share the states out.
class Smoke : public testing::TestWithParam<int> {};

TEST_P(Smoke, EveryStateEntersRunsSavesAndComesBack) {
    {
        const int state = GetParam();
        SCOPED_TRACE("state " + std::to_string(state));
        Zestra::ClearMissingData();
        auto profile = std::make_shared<GameProfile>();
        const std::string element = SaveElementOf(state);
        std::string saved;
        int savedState = 0;
        {
            GameDriver::Options options;
            options.player = "Smoke";
            GameDriver game(profile, options);
            game.EnterState(state);
            game.RunFrames(300);
            ASSERT_TRUE(game.Running());
            savedState = game.State();
            ASSERT_TRUE(game.Save());
            saved = game.SaveSection(element);
            EXPECT_EQ(saved.empty(), element.empty() || savedState != state);
        }
        GameDriver again(profile, GameDriver::Options());
        // The game saves itself only from the first scene on: a save of an earlier state
        // (logos, menu, intro, trailer) is no game to resume.
        const bool resumable = savedState >= kFirstSceneState;
        ASSERT_EQ(again.Reload(), resumable);
        if (resumable) {
            EXPECT_EQ(again.State(), savedState);
            again.RunFrames(10);
            ASSERT_TRUE(again.Save());
            EXPECT_EQ(AsReloaded(again.SaveSection(element)), AsReloaded(saved));
        }
        // Everything the game looked up is in the sample data.
        EXPECT_EQ(testing_support::MissingDataReport(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(States, Smoke, testing::Range(int(STATE_INIT), int(STATE_GAMEEND) + 1),
                         [](const testing::TestParamInfo<int>& info) { return "State" + std::to_string(info.param); });
