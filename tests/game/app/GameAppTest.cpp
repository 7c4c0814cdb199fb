/*
 * Checks the application's configuration and first window, then how the command line is handled
 * before a game runs: data folder, tool switches and start numbers. The application tests use
 * HeadlessGame, which exposes the headless window service and settings store. The command-line
 * tests hand their text straight to WinMain, ReadStartNumber or PrepareGame, and judge by exit
 * codes, returned values and captured debug output.
 */
#include "framework/files/GroupFileSystem.h"
#include "game/app/GameApp.h"
#include "game/app/WinMain.h"
#include "platform/DebugOutput.h"
#include "platform/Process.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/WindowService.h"
#include "tests/support/HeadlessServices.h"
#include "tests/support/TestSupport.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Headless services are installed before the game is made.
class HeadlessGame : private testing_support::HeadlessServices, public GameApp {
public:
    // HeadlessServices is the first base, so it is built before GameApp and destroyed after it.
    explicit HeadlessGame(bool editor) : GameApp(editor) {
        platform::SetCommandLineText("\"vesperin3\"");
    }
    bool ChangeFolderHook(const std::string&) override { return true; }
    platform::HeadlessWindowService& Headless() { return window; }
    platform::SettingsStore& Store() { return store; }
};

} // namespace

TEST(GameApp, SettingsOfTheGame) {
    HeadlessGame game(false);
    EXPECT_EQ(gGameApp, &game);
    EXPECT_EQ(Zestra::gZestraApp.load(), &game);
    EXPECT_EQ(game.mConfig.productName, "Game");
    EXPECT_EQ(game.mConfig.productVersion, "1.0");
    EXPECT_EQ(game.mConfig.title, "Vesperin 3");
    EXPECT_EQ(game.mConfig.regKey, "Brightfold\\ZestraAppFramework\\Vesperin3_QV");
    EXPECT_EQ(game.mConfig.width, 1024);
    EXPECT_EQ(game.mConfig.height, 768);
    EXPECT_EQ(game.mConfig.designWidth, 1024);
    EXPECT_TRUE(game.mConfig.matchDesktopAspect);
    EXPECT_TRUE(game.mConfig.wideScreenAdaptation);
    EXPECT_TRUE(game.mConfig.smoothUpdates);
    EXPECT_FALSE(game.mConfig.windowed);
    EXPECT_FALSE(game.KeyDown('A', false, false));
}

TEST(GameApp, InitGameOpensTheWindowOnAWideDesktop) {
    // Only the editor opens in a window; in both cases the configured width of 1024 becomes 1280
    // on this desktop.
    struct Case {
        bool editor;
        bool windowed;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        HeadlessGame game(c.editor);
        // The desktop size has to be set before InitGame, which chooses the window's size from it.
        game.Headless().screenWidth = 1920;
        game.Headless().screenHeight = 1080;
        game.mConfig.waitForVSync = false;
        game.InitGame(c.editor, 0);
        EXPECT_TRUE(game.mConfig.want3D);
        EXPECT_TRUE(game.mConfig.waitForVSync); // switched on after Init, whatever the settings held
        EXPECT_EQ(game.mConfig.windowed, c.windowed);
        EXPECT_EQ(game.mConfig.width, 1280);
        ASSERT_EQ(game.Headless().created.size(), 1u);
        EXPECT_EQ(game.Headless().created[0].spec.fullScreen, !c.windowed);
        EXPECT_EQ(game.Headless().created[0].spec.titleUtf8, "Vesperin 3");
        EXPECT_TRUE(game.Store().KeyExists("SOFTWARE\\Brightfold\\ZestraAppFramework\\Vesperin3_QV"));
    }
    // The games of the loop are gone by now, and the last one's destruction has cleared the global
    // pointer.
    EXPECT_EQ(gGameApp, nullptr);
}

TEST(WinMain, DataFolderFromChangeDirKeepsBlanks) {
    testing_support::TempDir dir;
    dir.Write("a b/x.txt", "x");
    for (const std::string& form : {"\"-changedir=" + dir.Path() + "a b/\"", "-changedir=\"" + dir.Path() + "a b/\""}) {
        // Without "group.cfg" the tool ends at once, after the file system was set up.
        EXPECT_NE(WinMain("\"vesperin3\" " + form + " -makegroup"), 0) << form;
        EXPECT_EQ(Zestra::GetGroupBaseFolder(), dir.Path() + "a b/") << form;
    }
}

// In an empty folder the two tools end differently, so the exit code tells which one decided. With
// both switches given the failure wins in either order, so their order on the command line does
// not matter.
TEST(WinMain, TheGroupArchiveToolComesBeforeThePackingOfScreens) {
    testing_support::TempDir dir; // no "group.cfg": the archive tool fails, packing succeeds
    const std::string folder = "\"vesperin3\" \"-changedir=" + dir.Path() + "\" ";
    EXPECT_EQ(WinMain(folder + "-packscr"), 0);
    EXPECT_NE(WinMain(folder + "-packscr -makegroup"), 0);
    EXPECT_NE(WinMain(folder + "-makegroup -packscr"), 0);
}

// Digits, with an optional minus, must follow the switch directly; otherwise the number is 0, as
// it is without a switch. A longer word such as -screensaver does not end the search for a later
// -screen105, and text inside a quoted argument is not a word of its own.
TEST(WinMain, TheStartNumberIsWrittenRightAfterTheScreenSwitch) {
    struct Case {
        const char* commandLine;
        int number;
    } cases[] = {
        {"vesperin3 -screen105", 105},
        {"vesperin3 -editor -screen1221 -play", 1221},
        {"vesperin3", 0},
        {"vesperin3 -screen", 0},
        {"vesperin3 -screen=7", 0},
        {"vesperin3 -screensaver", 0},
        {"vesperin3 -screen-3", -3},
        {"vesperin3 -screen99999999999999999999", INT_MAX}, // clamped, never undefined
        {"vesperin3 -screen-99999999999999999999", INT_MIN},
        // Whole words, as the framework reads them: its own switch and a folder's name are
        // no start switch.
        {"vesperin3 -screensaver -screen105", 105},
        {"vesperin3 \"-changedir=/games/my -screen5\"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadStartNumber(c.commandLine), c.number) << c.commandLine;
}

// PrepareGame tells apart forms that give no usable number: a bare -screen prints the list and
// ends with 0, -screen=105 is refused with 1, and -screensaver is not this switch, so the start
// goes on. A well-formed number is refused too when it is not in the list, as with 25.
TEST(WinMain, TheScreenSwitchTakesStartNumbersOnlyAndListsThem) {
    testing_support::TempDir dir;
    const std::string start = "\"vesperin3\" \"-changedir=" + dir.Path() + "\" ";
    // Arguments; whether the program ends there and with which code; the refusal's text.
    struct Case {
        const char* arguments;
        bool ends;
        int exitCode;
        const char* refusal;
    } cases[] = {
        {"-screen25", true, 1, "Invalid command line parameter: -screen25 (no start number)\n"},
        {"-screen0", true, 1, "Invalid command line parameter: -screen0 (no start number)\n"},
        {"-screen=105", true, 1, "Invalid command line parameter: -screen=105 (no start number)\n"},
        {"-screen", true, 0, nullptr}, // the list asked for
        {"-screen105", false, 0, nullptr},
        {"-screen1", false, 0, nullptr},
        {"-screensaver", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Must exist before PrepareGame runs to catch its output, and is new for each case so that
        // no text carries over.
        platform::ScopedDebugCapture debug;
        GameStart game = PrepareGame(start + c.arguments);
        EXPECT_EQ(game.ended, c.ends);
        EXPECT_EQ(game.exitCode, c.exitCode);
        const std::string said = debug.Warnings();
        // Before anything is loaded: the data folder is not even looked at.
        EXPECT_EQ(debug.Text().find("Data: ") == std::string::npos, c.ends) << debug.Text();
        EXPECT_EQ(said.find("Invalid command line parameter") != std::string::npos, c.refusal != nullptr) << said;
        if (c.refusal) {
            // rfind with position 0 matches at the very start only, so the refusal has to come
            // before the list.
            EXPECT_EQ(said.rfind(c.refusal, 0), 0u) << said;
        }
        // Both a refusal and the bare switch print the list, so the checks below hold for each
        // case that ends.
        if (!c.ends)
            continue;
        // The list: a location, then its searches and puzzles, on one line; the end screens.
        EXPECT_NE(said.find("The start numbers of -screen<N>"), std::string::npos) << said;
        // The line breaks at both ends make this match a whole line, so an extra or missing entry
        // fails.
        EXPECT_NE(said.find("\n  105 Screen_05   1051 Screen_05P1  1052 Screen_05P2  1053 Screen_05H1\n"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("\n  122 Screen_22   1221 Screen_22P1\n"), std::string::npos) << said;
        EXPECT_NE(said.find("\n  1 the game's end\n  2 the demo's end\n  99 the demo's end\n"), std::string::npos)
            << said;
    }
}
