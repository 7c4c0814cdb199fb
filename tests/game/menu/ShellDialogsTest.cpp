// The shell's dialogs on the sample data: the options acting on the sound, the screen and
// the cursor and kept in the player's file, the difficulty boxes as radio buttons, the
// yes/no question with its titles and callbacks, and the help's pages.
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/sound/SoundEngine.h"
#include "framework/widgets/Slider.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "tests/support/GameDriver.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace shell_dialogs_test {

using testing_support::GameDriver;
using testing_support::GameProfile;

GameDriver::Options Player() {
    GameDriver::Options options;
    options.player = "Tester";
    return options;
}

// The options dialog, drawn once (a slider takes presses once its pictures are drawn).
void OpenOptions(GameDriver& game) {
    game.OpenMainMenu();
    game.Click("MAINMENU_options");
    ASSERT_TRUE(game.HasWidget("options_panel"));
    game.AdvanceMs(200);
}

float Volume(int category) { return Zestra::SoundCategoryVolumes[category].load(); }
int Muted() { return Zestra::SoundMuteMask.load() & 0xF; }

double SliderValue(GameDriver& game, const std::string& name) {
    hxWidget* widget = game.FindWidget(name);
    auto* slider = widget ? dynamic_cast<Zestra::Slider*>(widget->GetFrameworkWidget()) : nullptr;
    return slider ? slider->value : -1.0;
}

std::string IniFile(GameDriver& game) { return game.App().PlayerSettingsFile(); }
int IniValue(const std::string& file, const char* key) { return platform::GetPrivateProfileInt("Game", key, -99, file); }

// The names of the widgets among these that show.
std::vector<std::string> Shown(GameDriver& game, const std::vector<std::string>& widgets) {
    std::vector<std::string> shown;
    for (const std::string& widget : widgets)
        if (game.Property(widget, "Visible") == "1")
            shown.push_back(widget);
    return shown;
}

// Every test checks that nothing it looked up was missing from the sample data.
class ShellDialogs : public ::testing::Test {
protected:
    void SetUp() override { Zestra::ClearMissingData(); }
    void TearDown() override { EXPECT_EQ(testing_support::MissingDataReport(), ""); }
};

TEST_F(ShellDialogs, OptionsActAtOnceAndOkWritesThePlayersFile) {
    auto profile = std::make_shared<GameProfile>();
    {
        GameDriver game(profile, Player()); // plays in a window
        OpenOptions(game);
        EXPECT_EQ(game.Property("MAINMENU_Text", "Visible"), "0");
        EXPECT_EQ(game.Property("options_checkbox_muteall", "IsChecked"), "0");
        EXPECT_EQ(game.Property("options_checkbox_fullscreen", "IsChecked"), "0");
        EXPECT_EQ(game.Property("options_checkbox_customcursor", "IsChecked"), "1");
        EXPECT_FLOAT_EQ(float(SliderValue(game, "options_music_slider")), Volume(1));
        EXPECT_FLOAT_EQ(float(SliderValue(game, "options_sfx_slider")), Volume(0));
        const float ambience = Volume(3);

        game.Click("options_sfx_slider"); // the middle of the track
        EXPECT_FLOAT_EQ(Volume(0), 0.5f);
        // A tenth down moves the slider only; the sound follows the next control.
        const float music = Volume(1);
        game.Click("options_music_down");
        EXPECT_FLOAT_EQ(Volume(1), music);
        EXPECT_NEAR(SliderValue(game, "options_music_slider"), music - 0.1, 1e-6);
        game.Click("options_checkbox_muteall");
        EXPECT_EQ(Muted(), 0xF);
        EXPECT_NEAR(Volume(1), music - 0.1, 1e-6);
        game.Click("options_checkbox_muteall"); // unticked: heard again, volumes kept
        EXPECT_EQ(Muted(), 0);
        EXPECT_FLOAT_EQ(Volume(0), 0.5f);
        game.Click("options_checkbox_fullscreen");
        EXPECT_FALSE(game.App().mConfig.windowed);
        game.Click("options_checkbox_fullscreen");
        EXPECT_TRUE(game.App().mConfig.windowed);
        game.Click("options_checkbox_fullscreen");
        game.Click("options_checkbox_customcursor");
        EXPECT_FALSE(game.App().mCustomCursor);

        game.Click("options_ok");
        EXPECT_FALSE(game.HasWidget("options_panel"));
        EXPECT_FALSE(game.App().mMenu->m_Options.IsShown());
        game.RunFrames(1);
        EXPECT_EQ(game.Property("MAINMENU_Text", "Visible"), "1");
        const std::string file = IniFile(game);
        EXPECT_EQ(IniValue(file, "Sound Volume"), 50);
        EXPECT_EQ(IniValue(file, "Music Volume"), std::lround(music * 100) - 10);
        EXPECT_EQ(IniValue(file, "Ambient Volume"), std::lround(ambience * 100));
        EXPECT_EQ(IniValue(file, "MuteAll"), 0);
        EXPECT_EQ(IniValue(file, "Windowed"), 0);
        EXPECT_EQ(IniValue(file, "CustomCursor"), 0);
    }
    // The next start of the same player.
    GameDriver again(profile, GameDriver::Options());
    EXPECT_FLOAT_EQ(Volume(0), 0.5f);
    EXPECT_FALSE(again.App().mConfig.windowed);
    EXPECT_FALSE(again.App().mCustomCursor);
}

// The box switches the mode on its press; the window of the new mode is made once the
// button is up, so that the release reaches the window that took the press (the window
// system would otherwise drop the next press, taking the button for still down).
TEST_F(ShellDialogs, TheFullScreenBoxMakesTheNewWindowOnceTheButtonIsUp) {
    GameDriver::Options options = Player();
    options.windowed = false;
    GameDriver game(options);
    OpenOptions(game);
    ASSERT_EQ(game.Property("options_checkbox_fullscreen", "IsChecked"), "1");
    const platform::WindowHandle fullScreen = game.App().MainWindow();
    game.Press("options_checkbox_fullscreen");
    game.RunFrames(3);
    EXPECT_EQ(game.Property("options_checkbox_fullscreen", "IsChecked"), "0");
    EXPECT_TRUE(game.App().mConfig.windowed) << "asked for at once";
    EXPECT_EQ(game.App().MainWindow(), fullScreen) << "the window the button went down in stays";
    EXPECT_FALSE(game.App().Screen().actualWindowed);
    game.Release();
    game.RunFrames(1);
    EXPECT_NE(game.App().MainWindow(), fullScreen);
    EXPECT_TRUE(game.App().Screen().actualWindowed);
    game.Click("options_checkbox_fullscreen"); // and back, in the new window
    EXPECT_EQ(game.Property("options_checkbox_fullscreen", "IsChecked"), "1");
    EXPECT_FALSE(game.App().Screen().actualWindowed);
    game.Click("options_ok");
    EXPECT_EQ(IniValue(IniFile(game), "Windowed"), 0);
}

TEST_F(ShellDialogs, AltEnterWithTheOptionsOpenMovesTheirFullScreenBox) {
    // Closed by OK or by cancel: the mode Alt+Enter chose stays either way.
    for (const char* close : {"options_ok", "options_cancel"}) {
        SCOPED_TRACE(close);
        GameDriver game(Player()); // plays in a window
        OpenOptions(game);
        ASSERT_EQ(game.Property("options_checkbox_fullscreen", "IsChecked"), "0");
        game.PressKeyWith(platform::VK_MENU, platform::VK_RETURN);
        EXPECT_FALSE(game.App().mConfig.windowed);
        EXPECT_EQ(game.Property("options_checkbox_fullscreen", "IsChecked"), "1");
        game.Click(close);
        EXPECT_FALSE(game.App().mConfig.windowed);
        EXPECT_EQ(IniValue(IniFile(game), "Windowed"), 0);
    }
}

TEST_F(ShellDialogs, CancelPutsBackWhatTheOptionsOpenedWithAndWritesNothing) {
    GameDriver game(Player());
    OpenOptions(game);
    const float effects = Volume(0), music = Volume(1);
    const std::string file = IniFile(game);
    const int windowedInFile = IniValue(file, "Windowed");
    game.Click("options_sfx_slider");
    game.Click("options_music_up");
    game.Click("options_checkbox_muteall");
    game.Click("options_checkbox_fullscreen");
    game.Click("options_checkbox_customcursor");
    ASSERT_NE(Volume(0), effects);
    ASSERT_EQ(Muted(), 0xF);
    game.Click("options_cancel");
    EXPECT_FALSE(game.HasWidget("options_panel"));
    EXPECT_FLOAT_EQ(Volume(0), effects);
    EXPECT_FLOAT_EQ(Volume(1), music);
    EXPECT_EQ(Muted(), 0);
    EXPECT_TRUE(game.App().mConfig.windowed);
    EXPECT_TRUE(game.App().mCustomCursor);
    EXPECT_EQ(IniValue(file, "Windowed"), windowedInFile);
    EXPECT_EQ(IniValue(file, "MuteAll"), -99); // never written
}

TEST_F(ShellDialogs, TheStepsOfTheVolumesStayOnTenthsBetweenNoneAndFull) {
    GameDriver game(Player());
    OpenOptions(game);
    game.Click("options_sfx_slider"); // 0.5
    for (int i = 0; i < 7; ++i)
        game.Click("options_sfx_up");
    EXPECT_EQ(SliderValue(game, "options_sfx_slider"), 1.0);
    for (int i = 0; i < 3; ++i)
        game.Click("options_sfx_down");
    EXPECT_EQ(SliderValue(game, "options_sfx_slider"), 0.7);
    for (int i = 0; i < 9; ++i)
        game.Click("options_sfx_down");
    EXPECT_EQ(SliderValue(game, "options_sfx_slider"), 0.0);
}

TEST_F(ShellDialogs, TheDifficultyBoxesActAsRadioButtons) {
    GameDriver game(Player()); // no save: Play asks for the difficulty
    game.OpenMainMenu();
    const std::vector<std::string> boxes = {"difficulty_checkbox_1", "difficulty_checkbox_2",
                                            "difficulty_checkbox_3"};
    auto checked = [&] {
        std::vector<std::string> on;
        for (const std::string& box : boxes)
            if (game.Property(box, "IsChecked") == "1")
                on.push_back(box);
        return on;
    };
    auto& difficulty = game.App().mMenu->m_Difficulty;
    for (int round = 0; round < 2; ++round) { // each opening starts at level 1
        SCOPED_TRACE(round);
        game.Click("MAINMENU_play");
        EXPECT_EQ(difficulty.m_iDifficulty, 1);
        EXPECT_EQ(checked(), std::vector<std::string>{boxes[0]});
        EXPECT_EQ(game.Property("difficulty_text", "Text"), TDifficulty::LevelText(1));
        // The box clicked, the level and box that follow (a checked box stays checked).
        const struct {
            int box, level;
        } clicks[] = {{3, 3}, {3, 3}, {2, 2}, {1, 1}, {2, 2}};
        for (const auto& click : clicks) {
            game.Click(boxes[size_t(click.box - 1)]);
            EXPECT_EQ(difficulty.m_iDifficulty, click.level) << click.box;
            EXPECT_EQ(checked(), std::vector<std::string>{boxes[size_t(click.level - 1)]}) << click.box;
            EXPECT_EQ(game.Property("difficulty_text", "Text"), TDifficulty::LevelText(click.level));
        }
        game.Click("difficulty_button");
        ASSERT_TRUE(game.RunUntilState(STATE_INTRO, 120));
        EXPECT_EQ(difficulty.m_iDifficulty, 2);
        game.App().SetState(STATE_SCREEN_01); // the intro's end, then back to the menu
        game.App().SetState(STATE_MAIN_MENU);
        std::remove(game.App().mMenu->GetSaveFilePath().c_str()); // a new game again
        game.OpenMainMenu();
    }
}

// A callback that notes its call and its end.
class Answer final : public ThxFunctorBase {
public:
    Answer(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~Answer() override { log_.push_back(name_ + " deleted"); }
    void Invoke(void*) override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST_F(ShellDialogs, TheYesNoQuestionShowsItsKindsTitleAndRunsOneAnswerOnce) {
    GameDriver game(Player());
    game.OpenMainMenu();
    const std::vector<std::string> titles = {"YN_TextDelPlr", "YN_TextExit", "YN_TextTutorial", "YN_TextVesperin1"};
    struct Case {
        int kind;
        const char* text;
        const char* button;
        std::vector<std::string> log;
    } cases[] = {
        {0, "Anna", "YN_Yes", {"no deleted", "yes", "yes deleted"}},
        {1, "", "YN_No", {"yes deleted", "no", "no deleted"}},
        {2, "Main game elements will be shown to you.", "YN_Yes", {"no deleted", "yes", "yes deleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> log;
        // An earlier question replaced: its callbacks go without running.
        game.App().mDlgYN.Show(c.kind, "?", new Answer(log, "old yes"), new Answer(log, "old no"));
        game.App().mDlgYN.Show(c.kind, c.text, new Answer(log, "yes"), new Answer(log, "no"));
        EXPECT_EQ(log, (std::vector<std::string>{"old yes deleted", "old no deleted"}));
        log.clear();
        game.RunFrames(1);
        EXPECT_EQ(Shown(game, titles), std::vector<std::string>{titles[size_t(c.kind)]});
        EXPECT_EQ(game.Property("YN_Text", "Text"), c.text);
        game.Click(c.button);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(game.HasWidget("YN_panel"));
    }
    // Closed without a callback: nothing else happens.
    game.App().mDlgYN.Show(TDlgYN::kExit, "", nullptr, nullptr);
    game.Click("YN_Yes");
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);
}

TEST_F(ShellDialogs, TheHelpPagesGoRoundAndTheLastOneSeenComesBack) {
    GameDriver game(Player());
    game.OpenMainMenu();
    std::vector<std::string> pages;
    for (int i = 1; i <= 8; ++i)
        pages.push_back("help_text_" + std::to_string(i));
    THelp& help = game.App().mHelp; // nothing in the game opens it
    help.Show();
    EXPECT_TRUE(help.IsShown());
    EXPECT_EQ(Shown(game, pages), std::vector<std::string>{pages[0]});
    // The arrow clicked, the page shown then.
    const struct {
        const char* button;
        int page;
    } clicks[] = {{"help_previous", 8}, {"help_next", 1}, {"help_next", 2}, {"help_previous", 1}};
    for (const auto& click : clicks) {
        game.Click(click.button);
        EXPECT_EQ(Shown(game, pages), std::vector<std::string>{pages[size_t(click.page - 1)]}) << click.button;
    }
    for (int i = 0; i < 7; ++i)
        game.Click("help_next");
    EXPECT_EQ(help.GetPage(), 8);
    game.Click("help_next");
    EXPECT_EQ(help.GetPage(), 1);
    game.Click("help_previous");
    game.Click("help_ok");
    EXPECT_FALSE(help.IsShown());
    EXPECT_FALSE(game.HasWidget("help_panel"));
    help.Show();
    EXPECT_EQ(Shown(game, pages), std::vector<std::string>{pages[7]});
}

} // namespace shell_dialogs_test
