/*
 * Checks the game application's settings after construction, the window InitGame asks for on a
 * wide desktop, and the data folder read from the command line. HeadlessGame joins headless
 * services with a GameApp, so a test can set the desktop size before InitGame and afterwards read
 * back the windows created and the settings keys written.
 */
#include "framework/files/GroupFileSystem.h"
#include "game/GameApp.h"
#include "game/WinMain.h"
#include "platform/Process.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/WindowService.h"
#include "tests/support/HeadlessServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Headless services are installed before the game is made.
class HeadlessGame : private testing_support::HeadlessServices, public GameApp {
public:
    // Base classes are built in the order listed, so the services exist before GameApp's
    // constructor runs and outlive its destructor. The command line is set after both.
    explicit HeadlessGame(bool editor) : GameApp(editor) {
        platform::SetCommandLineText("\"vesperin3\"");
    }
    // Reports success without changing any folder.
    bool ChangeFolderHook(const std::string&) override { return true; }
    platform::HeadlessWindowService& Headless() { return window; }
    platform::SettingsStore& Store() { return store; }
};

} // namespace

TEST(GameApp, SettingsOfTheGame) {
    HeadlessGame game(false);
    EXPECT_EQ(gGameApp, &game);
    EXPECT_EQ(Zestra::gZestraApp.load(), &game);
    EXPECT_EQ(game.mProductName, "Game");
    EXPECT_EQ(game.mProductVersion, "1.0");
    EXPECT_EQ(game.mTitle, "Vesperin 3");
    EXPECT_EQ(game.mRegKey, "Brightfold\\ZestraAppFramework\\Vesperin3_QV");
    EXPECT_EQ(game.mWidth, 1024);
    EXPECT_EQ(game.mHeight, 768);
    EXPECT_EQ(game.mDesignWidth, 1024);
    EXPECT_TRUE(game.mMatchDesktopAspect);
    EXPECT_TRUE(game.mWideScreenAdaptation);
    EXPECT_TRUE(game.mSmoothUpdates);
    EXPECT_FALSE(game.mIsWindowed);
    EXPECT_FALSE(game.KeyDown('A', false, false));
}

TEST(GameApp, InitGameOpensTheWindowOnAWideDesktop) {
    struct Case {
        bool editor;
        bool windowed;
    } cases[] = {{false, false}, {true, true}};
    // Each game is destroyed at the end of its round, which is why gGameApp is null after the
    // loop.
    for (const Case& c : cases) {
        HeadlessGame game(c.editor);
        game.Headless().screenWidth = 1920;
        game.Headless().screenHeight = 1080;
        // Starts from false so that the later check shows InitGame turning it on.
        game.mWaitForVSync = false;
        game.InitGame(c.editor, 0);
        EXPECT_TRUE(game.mWant3D);
        EXPECT_TRUE(game.mWaitForVSync); // switched on after Init, whatever the settings held
        EXPECT_EQ(game.mIsWindowed, c.windowed);
        EXPECT_EQ(game.mWidth, 1280);
        ASSERT_EQ(game.Headless().created.size(), 1u);
        EXPECT_EQ(game.Headless().created[0].spec.fullScreen, !c.windowed);
        EXPECT_EQ(game.Headless().created[0].spec.titleUtf8, "Vesperin 3");
        EXPECT_TRUE(game.Store().KeyExists("SOFTWARE\\Brightfold\\ZestraAppFramework\\Vesperin3_QV"));
    }
    EXPECT_EQ(gGameApp, nullptr);
}

TEST(WinMain, DataFolderFromChangeDirKeepsBlanks) {
    testing_support::TempDir dir;
    dir.Write("a b/x.txt", "x");
    // The quotes may enclose the whole argument or just its value; either way the blank stays in
    // the folder's name.
    for (const std::string& form : {"\"-changedir=" + dir.Path() + "a b/\"", "-changedir=\"" + dir.Path() + "a b/\""}) {
        // Without "group.cfg" the tool ends at once, after the file system was set up.
        EXPECT_NE(WinMain("\"vesperin3\" " + form + " -makegroup"), 0) << form;
        EXPECT_EQ(Zestra::GetGroupBaseFolder(), dir.Path() + "a b/") << form;
    }
}
