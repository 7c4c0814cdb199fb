// The main menu on the sample data, played with the mouse: Play with a save, without one
// and with one the game refuses; the menu waiting while it fades; the exit question; the
// extras screen and its links; the labels lit over their buttons.
#include "engine/ui/hxWidgetCore.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "platform/DebugOutput.h"
#include "platform/LinkLauncher.h"
#include "tests/support/GameDriver.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace main_menu_test {

using testing_support::GameDriver;
using testing_support::GameProfile;

// Only the player's name is set; the other options keep the defaults of GameDriver::Options.
GameDriver::Options Player() {
    GameDriver::Options options;
    options.player = "Tester";
    return options;
}

// Any property text other than "1" counts as hidden, so an expected false is worth something only
// next to an expected true for the same widget.
bool Visible(GameDriver& game, const std::string& widget) { return game.Property(widget, "Visible") == "1"; }

// A label that isn't found, or isn't an hxWidgetCore, also gives false. The hover test therefore
// expects true once for each label as well.
bool Hovered(GameDriver& game, const std::string& label) {
    auto* core = dynamic_cast<hxWidgetCore*>(game.FindWidget(label));
    return core && core->hovered;
}

// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// the game goes on. Binary mode keeps the bytes as given.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The game states entered, in order.
struct Entered {
    // The app is handed this object's address, so the observer must be taken off before the object
    // goes out of scope.
    explicit Entered(GameApp& app) { app.SetTraceObserver(&Note, this); }
    // Static, so that it can be passed as a plain function; self brings back the object registered
    // in the constructor. Events other than "enter" are dropped.
    static void Note(const char* event, int value, void* self) {
        if (std::string(event) == "enter")
            static_cast<Entered*>(self)->states.push_back(value);
    }
    std::vector<int> states;
};

// Every test checks that nothing it looked up was missing from the sample data.
class MainMenu : public ::testing::Test {
protected:
    // Cleared first, so that a test doesn't answer for what an earlier one missed.
    void SetUp() override { Zestra::ClearMissingData(); }
    // Runs after the test's body, when its local GameDriver objects are already gone, so lookups
    // made while they close count too.
    void TearDown() override { EXPECT_EQ(testing_support::MissingDataReport(), ""); }
};

TEST_F(MainMenu, PlayContinuesAUsableSaveElseTheDifficultyComesFirst) {
    // The player's save: continued after the fade-out, or a new game at the intro once
    // the difficulty is chosen (a file the game would refuse counts as none).
    struct Case {
        const char* name;
        const char* save; // null: the game's own save in state 9; "": no file
        int state;
    } cases[] = {
        {"saved in state 9", nullptr, 9},
        {"no save", "", STATE_INTRO},
        {"not XML", "this is not a saved game", STATE_INTRO},
        {"another version", "<?xml version=\"1.0\" ?><GameApp version=\"31\" state=\"9\" />", STATE_INTRO},
        {"quit as its state", "<?xml version=\"1.0\" ?><GameApp version=\"30\" state=\"52\" />", STATE_INTRO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new profile for each case keeps the save of one from reaching the next.
        auto profile = std::make_shared<GameProfile>();
        // The first game is destroyed at the end of this block; the second one, on the same
        // profile, then finds the save it left.
        if (!c.save) {
            GameDriver first(profile, Player());
            first.EnterState(9);
        }
        GameDriver game(profile, Player());
        // Null is tested before the text is read. The path comes from the game itself, so the file
        // can only be written once the game exists, but it must be there before Play is clicked.
        if (c.save && *c.save)
            WriteText(game.App().mMenu->GetSaveFilePath(), c.save);
        game.OpenMainMenu();
        game.Click("MAINMENU_play");
        const bool newGame = c.state == STATE_INTRO;
        EXPECT_EQ(game.HasWidget("difficulty_panel"), newGame);
        if (newGame) {
            EXPECT_FALSE(game.App().mMenu->IsBusy()); // the dialog waits for its OK
            // Twice the length of the fade-out: had Play started one behind the dialog, the state
            // would have changed by now.
            game.RunFrames(60);
            EXPECT_EQ(game.State(), STATE_MAIN_MENU);
            game.Click("difficulty_button");
            EXPECT_FALSE(game.HasWidget("difficulty_panel"));
        }
        // Both ways meet here: the fade was started by Play itself with a usable save, or by the
        // dialog's button without one. The state changes only when it ends.
        EXPECT_TRUE(game.App().mMenu->IsBusy()); // the fade-out
        EXPECT_EQ(game.State(), STATE_MAIN_MENU);
        ASSERT_TRUE(game.RunUntilState(c.state, 120)); // frames 0-30 of the fade-out
        // No difficulty box was clicked, so the level is still the one the dialog opens with.
        if (newGame)
            EXPECT_EQ(game.App().mMenu->m_Difficulty.m_iDifficulty, 1);
        else
            EXPECT_FALSE(game.SaveSection("Screen_02_State").empty()); // the save was read
    }
}

TEST_F(MainMenu, PlayOptionsAndExitWaitWhileTheMenuFades) {
    auto profile = std::make_shared<GameProfile>();
    {
        GameDriver first(profile, Player());
        first.EnterState(9);
    }
    GameDriver game(profile, Player());
    // Stops at the first sign of the menu state, while the fade-in still runs; the other tests go
    // through OpenMainMenu and click straight away.
    game.SkipLogos();
    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU, 200));
    // Fading in, then fading out after Play: no button does anything.
    for (bool fadingIn : {true, false}) {
        SCOPED_TRACE(fadingIn ? "fading in" : "fading out");
        if (!fadingIn) {
            // Waits for the fade-in to end, since Play would be ignored before that. The limit of
            // 100 frames keeps a menu that stays busy from hanging the test.
            for (int i = 0; i < 100 && game.App().mMenu->IsBusy(); ++i)
                game.RunFrames(1);
            game.Click("MAINMENU_play");
        }
        // Made after the click on Play, so the list holds only what the fade-out leads to.
        Entered entered(game.App());
        for (const char* button : {"MAINMENU_play", "MAINMENU_options", "MAINMENU_exit"}) {
            // Checked before each click: once the fade is over, a missing dialog would prove
            // nothing.
            ASSERT_TRUE(game.App().mMenu->IsBusy()) << button;
            game.Click(button);
        }
        EXPECT_FALSE(game.HasWidget("options_panel"));
        EXPECT_FALSE(game.HasWidget("YN_panel"));
        EXPECT_FALSE(game.HasWidget("difficulty_panel"));
        if (!fadingIn) { // one fade-out, one entry
            ASSERT_TRUE(game.RunUntilState(9, 120));
            // Time for a second fade-out to finish, had the extra clicks started one; the list
            // would then read 9, 9.
            game.RunFrames(60);
            EXPECT_EQ(entered.states, std::vector<int>{9});
        }
        // The observer points at entered, which ends with this pass while the game runs on into
        // the next.
        game.App().SetTraceObserver(nullptr, nullptr);
    }
}

TEST_F(MainMenu, ExitAsksAndYesEndsTheGame) {
    GameDriver game(Player());
    game.OpenMainMenu();
    // No comes first, because yes ends the game.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        game.Click("MAINMENU_exit");
        ASSERT_TRUE(game.HasWidget("YN_panel"));
        EXPECT_TRUE(Visible(game, "YN_Back1"));
        // The four titles share one panel, so the other three must be hidden. The std::string
        // makes the comparison one of text, not of pointers.
        for (const char* title : {"YN_TextDelPlr", "YN_TextExit", "YN_TextTutorial", "YN_TextVesperin1"})
            EXPECT_EQ(Visible(game, title), std::string(title) == "YN_TextExit") << title;
        game.Click(yes ? "YN_Yes" : "YN_No");
        EXPECT_FALSE(game.HasWidget("YN_panel"));
        EXPECT_EQ(game.App().IsShuttingDown(), yes);
        EXPECT_EQ(game.State(), yes ? STATE_QUIT : STATE_MAIN_MENU);
    }
    game.Quit();
    EXPECT_FALSE(game.Running());
}

TEST_F(MainMenu, ExtrasShowOverTheMenuAndHideAgain) {
    GameDriver game(Player());
    game.OpenMainMenu();
    const std::vector<std::string> extras = {"EXTRAS_background", "EXTRAS_link_vesperin2", "EXTRAS_back"};
    for (const std::string& widget : extras)
        EXPECT_FALSE(Visible(game, widget)) << widget;
    game.Click("MAINMENU_extras");
    for (const std::string& widget : extras)
        EXPECT_TRUE(Visible(game, widget)) << widget;
    game.Click("EXTRAS_back");
    for (const std::string& widget : extras)
        EXPECT_FALSE(Visible(game, widget)) << widget;
    game.Click("MAINMENU_options"); // the menu's buttons answer again
    EXPECT_TRUE(game.HasWidget("options_panel"));
}

TEST_F(MainMenu, OnlyWebAddressesOfTheLinksAreOpened) {
    // The program folder's "game.ini" as anyone may have edited it.
    GameDriver::Options options = Player();
    options.programFiles["game.ini"] = "[Game]\n"
                                       "Vesperin2=https://example.org/two\n"
                                       "Vesperin1=HTTP://example.org/one\n"
                                       "Moonquarry=file:///etc/passwd\n"
                                       "Halvane2=\"https://x\"; xdg-open /etc/passwd; echo \"\n"
                                       "DEMO_URL=https://example.org/demo\n";
    GameDriver game(options);
    // Notes the addresses instead of opening them. It is destroyed before the game, which was
    // declared earlier, so the launcher is set back to null at the end.
    platform::RecordingLinkLauncher launcher;
    platform::SetLinkLauncher(&launcher);
    platform::ScopedDebugCapture debug;
    game.OpenMainMenu();
    game.Click("MAINMENU_extras");
    struct Case {
        const char* button;
        const char* opened; // null: refused
    } cases[] = {
        {"EXTRAS_link_vesperin2", "https://example.org/two"},
        {"EXTRAS_link_vesperin", "HTTP://example.org/one"},
        {"EXTRAS_link_moonquarry", nullptr},
        {"EXTRAS_link_halvane2", nullptr},
        {"EXTRAS_link_driftmoor", nullptr}, // no key: empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Both records are emptied, so each click is judged by its own launches and messages.
        launcher.launched.clear();
        debug.Clear();
        game.Click(c.button);
        EXPECT_EQ(launcher.launched, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        // The message must be there for a refused link and absent for an opened one; an empty
        // address counts as refused.
        EXPECT_EQ(debug.Contains("Refused to open a link"), c.opened == nullptr);
    }
    // The demo's end opens its own link.
    launcher.launched.clear();
    game.EnterState(STATE_DEMOEND);
    game.Click("DEMOEND_url");
    EXPECT_EQ(launcher.launched, std::vector<std::string>{"https://example.org/demo"});
    platform::SetLinkLauncher(nullptr);
}

TEST_F(MainMenu, ButtonsLightTheirLabelsWhileHovered) {
    GameDriver game(Player());
    game.OpenMainMenu();
    const struct {
        const char* button;
        const char* label;
    } cases[] = {{"MAINMENU_play", "play_t"}, {"MAINMENU_options", "options_t"}, {"MAINMENU_exit", "exit_t"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        game.MoveTo(c.button);
        // All three labels are looked at after each move, which also shows that the one just left
        // has gone out. Over options the results are false, true, false. Comparing the label
        // pointers is enough, as both come from the same array.
        for (const auto& other : cases)
            EXPECT_EQ(Hovered(game, other.label), other.label == c.label) << other.label;
    }
    // From the last button to a widget that isn't one of the three: no label may stay lit.
    game.MoveTo("MAINMENU_title");
    for (const auto& c : cases)
        EXPECT_FALSE(Hovered(game, c.label)) << c.label;
}

} // namespace main_menu_test
