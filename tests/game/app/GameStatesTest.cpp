// The game states on the sample data: the logos, the intro, the main menu's start numbers,
// quitting, and the saves around a change of state.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/cache/hxResourceCache.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/app/WinMain.h"
#include "platform/DebugOutput.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"

#include <climits>
#include <tinyxml.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::GameDriver;
using testing_support::GameProfile;

// What the game traces: "enter"/"save" with their state, update steps by name.
struct Trace {
    explicit Trace(GameApp& app) : app_(app) { app.SetTraceObserver(&Note, this); }
    ~Trace() {
        if (gGameApp == &app_) // the game may have ended first
            app_.SetTraceObserver(nullptr, nullptr);
    }
    static void Note(const char* event, int value, void* self) {
        auto* trace = static_cast<Trace*>(self);
        std::string name = event;
        if (name == "save")
            trace->saves.push_back(value);
        else if (name == "enter")
            trace->entered.push_back(value);
        trace->events.push_back(name == "save" || name == "enter" ? name + " " + std::to_string(value) : name);
    }
    GameApp& app_;
    std::vector<int> saves, entered;
    std::vector<std::string> events;
};

// A player who plays in a window, the quickest to draw.
GameDriver::Options Player(const std::string& arguments = std::string()) {
    GameDriver::Options options;
    options.player = "Tester";
    options.arguments = arguments;
    return options;
}

// Milliseconds of the game's clock until the state changes from the current one.
int64_t MsInState(GameDriver& game) {
    const int state = game.State();
    const int64_t start = game.ElapsedMs();
    for (int i = 0; i < 2000 && game.State() == state; ++i)
        game.RunFrames(1);
    return game.ElapsedMs() - start;
}

} // namespace

TEST(GameStates, TheLogosFollowTheirAnimationsToTheMainMenu) {
    GameDriver game(Player());
    ASSERT_EQ(game.State(), STATE_INIT);
    EXPECT_TRUE(game.HasWidget("LOGO_publisher"));
    // Frames at 30 a second: the publisher's 0-20, Larkspire's 0-90, Corvath's 0-30.
    EXPECT_NEAR(MsInState(game), 667, 50);
    ASSERT_EQ(game.State(), STATE_LARKSPIRE_LOGO);
    EXPECT_TRUE(game.HasWidget("LOGO_larkspire"));
    EXPECT_FALSE(game.HasWidget("LOGO_publisher"));
    EXPECT_NEAR(MsInState(game), 3000, 50);
    ASSERT_EQ(game.State(), STATE_CORVATH_LOGO);
    EXPECT_NEAR(MsInState(game), 1000, 50);
    ASSERT_EQ(game.State(), STATE_MAIN_MENU);
    EXPECT_EQ(game.App().GetCurrentScreen(), game.App().mMenu.get());
    EXPECT_TRUE(game.HasWidget("MAINMENU_play"));
}

TEST(GameStates, APressEndsTheSecondAndThirdLogoButNotTheFirst) {
    GameDriver game(Player());
    game.ClickAt(512, 384);
    EXPECT_EQ(game.State(), STATE_INIT);
    ASSERT_TRUE(game.RunUntilState(STATE_LARKSPIRE_LOGO));
    game.ClickAt(512, 384);
    ASSERT_EQ(game.State(), STATE_CORVATH_LOGO);
    // The stopped logo's end never comes: the Corvath logo runs its full second.
    EXPECT_NEAR(MsInState(game), 1000, 50);
    ASSERT_EQ(game.State(), STATE_MAIN_MENU);
    game.AdvanceMs(4000);
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);

    GameDriver again(Player());
    again.RunUntilState(STATE_CORVATH_LOGO);
    again.Click("LOGO_corvath");
    EXPECT_EQ(again.State(), STATE_MAIN_MENU);
}

TEST(GameStates, TheIntroEndsOrIsSkippedIntoTheFirstScene) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played");
        GameDriver game(Player());
        game.EnterState(STATE_INTRO);
        Trace trace(game.App());
        if (skip) {
            game.AdvanceMs(1000);
            game.Click("INTRO_skip");
            EXPECT_TRUE(game.App().mIntroSkipped);
        }
        const int64_t start = game.ElapsedMs();
        ASSERT_TRUE(game.RunUntilState(STATE_SCREEN_01));
        // An animation ends after its last frame: the intro's 0-150 then the fade-out's
        // 0-15; skipped, the fade-out alone.
        EXPECT_NEAR(game.ElapsedMs() - start, skip ? 533 : 5567, 40);
        // Past the intro's own end: the first scene is entered once.
        game.AdvanceMs(6000);
        EXPECT_EQ(trace.entered, std::vector<int>{STATE_SCREEN_01});
    }
}

// While the intro fades out, the first scene's pictures and the panel's game menu, which
// no screen before it showed, are decoded ahead: the first frame of the first location
// decodes none itself.
TEST(GameStates, TheFirstLocationsFirstFrameTakesItsPicturesDecodedAhead) {
    GameDriver::Options options = Player();
    options.keepReadData = false; // every picture read and decoded as the program does
    GameDriver game(options);
    game.EnterState(STATE_INTRO);
    ASSERT_TRUE(game.RunUntilState(STATE_SCREEN_01));
    const int decoded = g_pHxResourceCache->DecodedOnRequest();
    game.Present();
    EXPECT_EQ(g_pHxResourceCache->DecodedOnRequest(), decoded);
}

TEST(GameStates, SavesAroundAChangeOfState) {
    // From, to, "no save", the states the saves record (before leaving, after entering).
    struct Case {
        int from, to;
        bool noSave;
        std::vector<int> saves;
    } cases[] = {
        {7, 9, false, {7, 9}},  {9, 7, false, {9, 7}},   {4, 7, false, {7}},  {7, 4, false, {7}},
        {9, 42, false, {9}},    {42, 43, false, {}},     {43, 41, false, {41}}, {7, 7, false, {}},
        {0, 9, true, {}},       {3, 4, false, {}},       {4, 5, false, {}},   {5, 7, false, {7}},
        {49, 50, false, {49}},  {50, 51, false, {}},     {51, 4, false, {}},
    };
    GameDriver game(Player());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        game.EnterState(c.from);
        ASSERT_EQ(game.State(), c.from);
        Trace trace(game.App());
        game.App().SetState(c.to, c.noSave);
        EXPECT_EQ(trace.saves, c.saves);
        if (!c.saves.empty()) {
            TiXmlDocument file;
            ASSERT_TRUE(file.LoadFile(game.App().mMenu->GetSaveFilePath().c_str()));
            EXPECT_EQ(file.FirstChildElement("GameApp")->Attribute("state"), std::to_string(c.saves.back()));
        }
    }
}

TEST(GameStates, NobodyLoggedInSavesNothing) {
    GameDriver game(GameDriver::Options{});
    Trace trace(game.App());
    game.EnterState(7);
    game.App().SetState(9);
    EXPECT_TRUE(trace.saves.empty());
    EXPECT_FALSE(std::filesystem::exists(game.Profile()->DataFolder() + "Corvath/Vesperin3"));
}

TEST(GameStates, AClosedWindowSavesOnlyWhereTheGameSavesItself) {
    // Not in the puzzles of states 42 and 43, the end screens or the menu: the next start
    // could not resume there.
    for (int state : {9, 42, 43, 50, 4}) {
        SCOPED_TRACE(state);
        GameDriver game(Player());
        game.EnterState(state);
        Trace trace(game.App());
        game.Close();
        EXPECT_EQ(trace.saves, state == 9 ? std::vector<int>{9} : std::vector<int>{});
    }
}

TEST(GameStates, TheQuitRequestEndsTheLoop) {
    GameDriver game(Player());
    game.EnterState(STATE_MAIN_MENU);
    game.App().SetState(STATE_QUIT);
    EXPECT_TRUE(game.App().IsShuttingDown());
    const int updates = game.App().UpdateCount();
    game.RunFrames(10);
    EXPECT_EQ(game.App().UpdateCount(), updates);
    game.Quit();
    EXPECT_FALSE(game.Running());
}

TEST(GameStates, UpdatesRunTheirStepsInOrder) {
    GameDriver game(Player());
    game.RunUntilState(STATE_CORVATH_LOGO);
    Trace trace(game.App());
    game.RunUntilState(STATE_MAIN_MENU);
    const std::vector<std::string> steps = {"counter",   "cache",     "event 18",     "animations", "screen",
                                            "trailer",   "menu",      "cursor",       "in-game menu", "inventory",
                                            "hint window", "tutorial", "zoom frames", "clock pause", "crystal shards"};
    // The last update: the logo's end callback enters the menu inside the animations' step,
    // and the menu's screen is updated in the same update.
    ASSERT_GE(trace.events.size(), steps.size() + 1);
    std::vector<std::string> last(trace.events.end() - long(steps.size() + 1), trace.events.end());
    std::vector<std::string> expected = steps;
    expected.insert(expected.begin() + 4, "enter 4");
    EXPECT_EQ(last, expected);
}

TEST(GameStates, StatesThatChangeInALoopAreStoppedAndReported) {
    GameDriver game(Player());
    game.EnterState(STATE_MAIN_MENU);
    // Each scene's entry changes to the other at once, for ever.
    struct PingPong {
        static void Note(const char* event, int value, void* app) {
            if (std::string(event) == "enter")
                static_cast<GameApp*>(app)->SetState(value == 7 ? 9 : 7);
        }
    };
    platform::ScopedDebugCapture debug;
    game.App().SetTraceObserver(&PingPong::Note, &game.App());
    game.App().SetState(7);
    game.App().SetTraceObserver(nullptr, nullptr);
    EXPECT_TRUE(debug.Contains("the states change in a loop"));
    game.RunFrames(10);
    EXPECT_TRUE(game.State() == 7 || game.State() == 9);
}
