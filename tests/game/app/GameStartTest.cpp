// The game's start on its data: the main menu's start numbers, the editor's start, a
// data folder with files missing, the scenes made anew, the root widget's zoom.
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/sound/MusicPlayer.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/menu/StartNumbers.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "platform/DebugOutput.h"
#include "platform/WindowMessages.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::GameDriver;
using testing_support::GameProfile;

GameDriver::Options AsPlayer(const std::string& arguments = std::string(), const std::string& data = std::string()) {
    GameDriver::Options options;
    options.player = "Tester";
    options.arguments = arguments;
    options.dataFolder = data;
    return options;
}

// Play in the main menu once its fade-in is over.
void PressPlay(GameDriver& game) {
    game.SkipLogos();
    ASSERT_EQ(game.State(), STATE_MAIN_MENU);
    for (int i = 0; i < 100 && game.App().mMenu->IsBusy(); ++i)
        game.RunFrames(1);
    game.Click("MAINMENU_play");
}

} // namespace

TEST(GameStart, AStartNumberEntersItsStateAtPlayInPlaceOfTheSave) {
    auto profile = std::make_shared<GameProfile>();
    {
        GameDriver first(profile, AsPlayer());
        first.EnterState(9); // saved there on entering
    }
    // Number, the state Play enters, whether the saved game was read. A number of the
    // table comes last: its scene's entry saves over the player's game. (A number of no
    // scene ends the program at its start.)
    struct Case {
        const char* arguments;
        int state;
        bool loaded;
    } cases[] = {{"", 9, true}, {"-screen105", 14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        GameDriver game(profile, AsPlayer(c.arguments));
        PressPlay(game);
        EXPECT_TRUE(game.App().mMenu->IsBusy()); // the fade-out
        ASSERT_TRUE(game.RunUntilState(c.state, 120)); // the fade-out: frames 0-30
        EXPECT_EQ(!game.SaveSection("Screen_02_State").empty(), c.loaded);
    }
}

TEST(GameStart, TheMenuTableOfStartNumbers) {
    struct Case {
        int number, state;
    } cases[] = {{1, 51}, {2, 50}, {99, 50}, {101, 7}, {105, 14}, {122, 48}, {1011, 8}, {1122, 31},
                 {1221, 49}, {0, 0}, {7, 0}, {100, 0}, {123, 0}, {1222, 0}, {-101, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StateOfStartNumber(c.number), c.state) << c.number;
}

TEST(GameStart, TheEditorRunsWindowedWithoutMusicOrLogos) {
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "-editor" : "game");
        GameDriver::Options options;
        options.arguments = editor ? "-editor" : "";
        GameDriver game(options); // nobody logged in: the game itself runs full screen
        game.RunFrames(5);
        EXPECT_EQ(game.App().mConfig.windowed, editor);
        EXPECT_EQ(game.App().Screen().actualWindowed, editor);
        EXPECT_EQ(game.App().MusicTrackCount(), editor ? 0 : 15);
        EXPECT_EQ(game.App().AmbienceTrackCount(), editor ? 0 : 8);
        EXPECT_EQ(game.State(), editor ? STATE_NONE : STATE_INIT);
        EXPECT_TRUE(game.HasWidget("Screen"));
    }
}

TEST(GameStart, MissingFilesLeaveNoGap) {
    // The optional first logo, the Corvath logo's animation, a music and an ambience
    // track are missing.
    testing_support::TempDir data;
    std::filesystem::copy(VESPERIN_SAMPLE_DATA_DIR, data.Path(), std::filesystem::copy_options::recursive);
    for (const char* gone : {"Logo/Publisher", "Logo/Corvath/animation.xml", "music/intro.ogg",
                             "sounds/amb/house1_ambience.ogg"})
        std::filesystem::remove_all(data.Path() + gone);
    platform::ScopedDebugCapture debug;
    GameDriver game(AsPlayer("", data.Path()));
    EXPECT_TRUE(debug.Contains("Music track 2, music\\intro.ogg, cannot be played")) << debug.Text();
    EXPECT_TRUE(debug.Contains("Ambience track 3, sounds\\amb\\house1_ambience.ogg, cannot be played"));
    EXPECT_EQ(game.State(), STATE_LARKSPIRE_LOGO); // the first logo skipped at once
    // The press ends the second logo; the third, without its animation, ends at the next
    // update, within the click.
    game.ClickAt(512, 384);
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);
    // The tracks keep their numbers: the menu's music is still track 3.
    ASSERT_EQ(game.App().MusicTrackCount(), 15);
    ASSERT_EQ(game.App().AmbienceTrackCount(), 8);
    EXPECT_EQ(game.App().GetMusicPlayer()->GetTrack(1).size, 0); // the silent track 2
    EXPECT_EQ(game.App().GetMusicPlayer()->GetTrack(2).size,
              int(std::filesystem::file_size(data.Path() + "music/menu.ogg")));
    game.App().PlayMusic(2);
    game.RunFrames(1);
    EXPECT_EQ(game.App().GetMusicPlayer()->NextTrack(), 2);
    game.App().PlayAmbience(3);
    game.RunFrames(1);
    EXPECT_EQ(game.App().GetAmbiencePlayer()->NextTrack(), 3);
    // The tracks after a gap play their own files.
    game.App().PlayMusic(4);
    game.RunFrames(1);
    EXPECT_EQ(game.App().GetMusicPlayer()->GetTrack(3).size,
              int(std::filesystem::file_size(data.Path() + "music/search_openair.ogg")));
}

TEST(GameStart, ScenesMadeAnewAfterTheOldOnesAreGone) {
    GameDriver game(AsPlayer());
    game.EnterState(STATE_MAIN_MENU);
    const int firstInstance = game.App().GetScene(STATE_SCREEN_01)->InstanceNumber();
    for (int round = 1; round <= 2; ++round) {
        game.App().RecreateScenes();
        // Each scene takes a new instance number, in state order.
        EXPECT_EQ(game.App().GetScene(STATE_SCREEN_01)->InstanceNumber(), firstInstance + round * kSceneCount);
        EXPECT_EQ(game.App().GetScene(STATE_GAMEEND)->InstanceNumber(), firstInstance + (round + 1) * kSceneCount - 1);
    }
    // The end screens' fixed callback names belong to the newest scenes: had a new scene
    // been made before the old one went, the old one's end would have removed the name.
    for (const char* name : {"GAMEEND_MENU_EXIT", "DemoEnd_url", "DemoEnd_no"})
        EXPECT_EQ(hxRegisterCallback::GetMap().count(name), 1u) << name;
    game.EnterState(STATE_GAMEEND);
    game.Click("GAMEEND_exit");
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);
}

TEST(GameStart, TheSceneZoomFollowsTheRootWidget) {
    GameDriver::Options wide = AsPlayer();
    wide.desktopWidth = 1920;
    wide.desktopHeight = 1200;
    GameDriver game(wide); // the window widens to 1280 for a 16:10 desktop
    ASSERT_EQ(game.App().mConfig.width, 1280);
    float x = -1, y = -1, scale = -1;
    hxWidget* screen = game.FindWidget("Screen");
    ASSERT_NE(screen, nullptr);
    screen->SetPropertyByName("Scale", "1.2", 0);
    screen->SetPropertyByName("ScalePointX", "100", 0);
    screen->SetPropertyByName("ScalePointY", "50", 0);
    game.App().GetScreenTransform(&x, &y, &scale);
    EXPECT_FLOAT_EQ(scale, 1.2f);
    EXPECT_FLOAT_EQ(x, 100.0f + 128.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    screen->SetPropertyByName("Scale", "0.001", 0); // no zoom below 0.01
    game.App().GetScreenTransform(&x, &y, &scale);
    EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST(GameStart, TheEngineAndTheShellMeetWhereTheyShould) {
    GameDriver game(AsPlayer());
    game.EnterState(STATE_MAIN_MENU);
    // Clearing the layouts ends the hint button's skip mode.
    game.App().mHintManager.m_bSkipMode = true;
    g_pHxManager->ClearLayouts();
    EXPECT_FALSE(game.App().mHintManager.m_bSkipMode);
    // The fast menu's request holds the game clock.
    EXPECT_FALSE(hxIsGameTimePaused());
    game.App().mInGameMenu.m_bPauseGameTime = true;
    game.RunFrames(1);
    EXPECT_TRUE(hxIsGameTimePaused());
    hxPauseGameTime(false);
    game.App().mInGameMenu.m_bPauseGameTime = false;
    // The window's title is the localised "Vesperin 3".
    EXPECT_EQ(game.App().mConfig.title, "Vesperin 3");
}
