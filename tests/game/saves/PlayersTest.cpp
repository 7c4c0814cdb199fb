// Player profiles: the first start's name entry, the one name validator for typed,
// pasted, remembered and listed names, new names, the limit of seven players and the
// switch from one player to another.
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/saves/PlayerProfiles.h"
#include "framework/Utilities.h"
#include "platform/Files.h"
#include "platform/WindowMessages.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace players_test {

using testing_support::GameDriver;

const auto ReadFile = testing_support::ReadFileBytes;
const auto WriteFile = testing_support::WriteFileBytes;

std::string SettingsFolder(GameDriver& game) { return game.Profile()->DataFolder() + "Corvath/Vesperin3/"; }

// Every file below the profile's data folder, relative to it.
std::set<std::string> DataFiles(GameDriver& game) {
    std::set<std::string> files;
    const std::filesystem::path base = game.Profile()->DataFolder();
    if (std::filesystem::exists(base))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base))
            if (!entry.is_directory())
                files.insert(std::filesystem::relative(entry.path(), base).string());
    return files;
}

std::vector<std::string> ListedPlayers(GameDriver& game) {
    hxWidget* widget = game.FindWidget("PlayersList");
    auto* list = widget ? dynamic_cast<Zestra::ListWidget*>(widget->GetFrameworkWidget()) : nullptr;
    return list ? list->lines : std::vector<std::string>();
}

std::string NameBoxText(GameDriver& game) {
    hxWidget* widget = game.FindWidget("LoginName");
    auto* box = widget ? dynamic_cast<Zestra::EditWidget*>(widget->GetFrameworkWidget()) : nullptr;
    return box ? box->text : std::string();
}

TMenu& Menu(GameDriver& game) { return *game.App().mMenu; }

// The main menu with its fade-in over.
void ToMainMenu(GameDriver& game) {
    game.SkipLogos();
    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU));
    game.AdvanceMs(1000);
}

// The last player of an earlier session, logged in at the start.
GameDriver::Options LoggedIn(const std::string& name) {
    GameDriver::Options options;
    options.player = name;
    return options;
}

void ClearNameBox(GameDriver& game) {
    for (int i = 0; i < 16; ++i)
        game.PressKey(platform::VK_BACK);
}

TEST(Players, TheFirstStartAsksForANameAndMakesTheProfile) {
    GameDriver game;
    game.SkipLogos();
    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU));
    EXPECT_FALSE(Menu(game).m_Login.IsShown()); // not before the menu has faded in
    game.AdvanceMs(1000);
    ASSERT_TRUE(Menu(game).m_Login.IsShown());
    EXPECT_EQ(game.Property("Login_welcome_text", "Visible"), "1");
    EXPECT_EQ(game.Property("Login_newplayer_text", "Visible"), "0");
    game.TypeText("\r"); // Enter: the prompt is no name
    EXPECT_TRUE(Menu(game).m_Login.IsShown());

    game.TypeText("  Ann   Lee ");
    game.Click("Login_OK");
    EXPECT_FALSE(Menu(game).m_Login.IsShown());
    EXPECT_EQ(Menu(game).m_Login.GetPlayerName(), "Ann Lee");
    const std::string folder = SettingsFolder(game);
    EXPECT_EQ(ReadFile(folder + "Ann Lee.xml"), "");
    EXPECT_EQ(ReadFile(folder + "Ann Lee.ini").substr(0, 13), "[Game]\nSound ");
    EXPECT_NE(ReadFile(folder + "Ann Lee.ini").find("\nCustomCursor="), std::string::npos);
    EXPECT_EQ(ReadFile(folder + "game.ini"), "[Game]\nPlayerName=Ann Lee\n");
    // The game's own files (the debug log, demos, screenshots) go beside the players'.
    EXPECT_EQ(platform::ShownPath(Zestra::GetAppDataFolder()), folder);
    EXPECT_NE(game.Property("MAINMENU_Text", "Text").find("Ann Lee"), std::string::npos);
}

TEST(Players, TheFirstNameEntryTakesEveryClickUntilANameIsAccepted) {
    GameDriver game;
    ToMainMenu(game);
    ASSERT_TRUE(Menu(game).m_Login.IsShown());
    // Play at a corner the name box does not cover, the others at their centres.
    const struct {
        const char* button;
        int x, y;
    } presses[] = {{"MAINMENU_play", 416, 356}, {"MAINMENU_options", 512, 410}, {"MAINMENU_extras", 512, 490},
                   {"MAINMENU_exit", 512, 570}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.button);
        game.ClickAt(press.x, press.y);
        game.AdvanceMs(1000);
        EXPECT_EQ(game.State(), STATE_MAIN_MENU);
        EXPECT_FALSE(Menu(game).IsBusy());
        EXPECT_FALSE(game.HasWidget("difficulty_panel")) << "no game without a player";
        EXPECT_FALSE(Menu(game).m_Options.IsShown());
        EXPECT_FALSE(game.HasWidget("YN_Yes"));
        EXPECT_NE(game.Property("EXTRAS_background", "Visible"), "1");
        EXPECT_TRUE(Menu(game).m_Login.IsShown());
    }
    // The box still takes the name, and the menu acts once it is accepted.
    game.TypeText("Ann");
    game.Click("Login_OK");
    ASSERT_EQ(Menu(game).m_Login.GetPlayerName(), "Ann");
    game.Click("MAINMENU_play");
    EXPECT_TRUE(game.HasWidget("difficulty_panel"));
}

// Most people click into the box before they type: wherever the click lands in the
// prompt, and after a double click on one of its words, the typed name is the name.
TEST(Players, AClickIntoTheNameBoxBeforeTypingGivesTheTypedName) {
    const struct {
        const char* where;
        int x; // play-area x on the box's middle line ("LoginName": 337 to 687)
        bool twice;
    } clicks[] = {{"the middle", 512, false}, {"the right end", 680, false}, {"the left end", 342, false},
                  {"a double click on a word", 512, true}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.where);
        GameDriver game;
        ToMainMenu(game);
        ASSERT_TRUE(Menu(game).m_Login.IsShown());
        game.ClickAt(click.x, 330);
        if (click.twice) {
            game.MouseMessageAt(platform::WM_LBUTTONDBLCLK, click.x, 330);
            game.MouseMessageAt(platform::WM_LBUTTONUP, click.x, 330);
        }
        game.TypeText("Ann");
        EXPECT_EQ(NameBoxText(game), "Ann");
        game.Click("Login_OK");
        EXPECT_FALSE(Menu(game).m_Login.IsShown());
        EXPECT_EQ(Menu(game).m_Login.GetPlayerName(), "Ann");
    }
}

TEST(Players, OneValidatorDecidesTypedPastedRememberedAndListedNames) {
    const struct {
        std::string input;
        std::string typed, pasted; // the player made, or empty when refused
        bool onDisk;               // can be a file name in the folder
        bool remembered;           // logs in as "PlayerName" of "game.ini"
        bool listed;               // listed as "<input>.xml"
    } cases[] = {
        {"../x", "", "", false, false, false},
        {"a/b", "ab", "", false, false, false},     // pasted: "ab" is taken by then
        {"a\\b", "", "", true, false, false},       // "ab" is taken
        {".hidden", "", "", true, false, false},
        {"game", "", "", true, false, false},
        {"GAME", "", "", true, false, false},
        {"abcdefghijklmnop", "abcdefghijklmno", "", true, false, false}, // 16: the 16th does not fit
        {"a\tb\x01" "c", "abc", "", true, false, false},
        {"ANN", "", "", true, true, false}, // the player Ann in other letters
    };
    GameDriver game(LoggedIn("Ann"));
    const std::string folder = SettingsFolder(game);
    WriteFile(folder + "Ann.xml", "");
    ToMainMenu(game);
    game.Click("MAINMENU_Text");
    ASSERT_TRUE(Menu(game).m_SelPlr.IsShown());
    std::set<std::string> players = {"Ann"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        for (bool paste : {false, true}) {
            if (!Menu(game).m_Login.IsShown())
                game.Click("SelPlr_New");
            ASSERT_TRUE(Menu(game).m_Login.IsShown());
            ClearNameBox(game);
            if (paste)
                game.PasteText(c.input);
            else
                game.TypeText(c.input);
            game.Click("Login_OK");
            const std::string& made = paste ? c.pasted : c.typed;
            EXPECT_EQ(!Menu(game).m_Login.IsShown(), !made.empty()) << (paste ? "pasted" : "typed");
            if (!made.empty())
                players.insert(made);
            std::vector<std::string> listed = ListedPlayers(game);
            EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), players);
        }
    }
    EXPECT_EQ(Menu(game).m_Login.GetPlayerName(), "Ann"); // nobody else logged in meanwhile

    // Remembered as the last player.
    for (const auto& c : cases) {
        WriteFile(folder + "game.ini", "[Game]\nPlayerName=" + c.input + "\n");
        Menu(game).m_Login.ReadPlayerName();
        EXPECT_EQ(Menu(game).m_Login.GetPlayerName(), c.remembered ? c.input : "") << c.input;
    }

    // Names of files in the folder.
    for (const auto& c : cases)
        if (c.onDisk)
            WriteFile(folder + c.input + ".xml", "<x/>");
    Menu(game).m_SelPlr.Show();
    std::vector<std::string> listed = ListedPlayers(game);
    std::set<std::string> folded;
    for (const std::string& name : listed)
        folded.insert(std::string(1, char(std::tolower(name[0]))) + name.substr(1));
    EXPECT_EQ(folded.size(), listed.size()); // no two differ only in case
    for (const auto& c : cases)
        if (c.onDisk && c.input != "ANN") {
            EXPECT_EQ(std::count(listed.begin(), listed.end(), c.input), 0) << c.input;
        }

    // Nothing reached a file outside the settings folder.
    for (const std::string& file : DataFiles(game))
        EXPECT_EQ(file.rfind("Corvath/Vesperin3/", 0), 0u) << file;
}

// Ann, logged in, and Bob, each with a save and options; the player selection open with
// Bob's line chosen.
void ChooseBobOfTwoPlayers(GameDriver& game) {
    const std::string folder = SettingsFolder(game);
    WriteFile(folder + "Ann.xml", "<ann/>");
    WriteFile(folder + "Ann.ini", "[Game]\nWindowed=1\n");
    WriteFile(folder + "Bob.xml", "<bob/>");
    WriteFile(folder + "Bob.ini", "[Game]\nMusic Volume=7\n");
    ToMainMenu(game);
    game.Click("MAINMENU_Text");
    ASSERT_EQ(ListedPlayers(game), (std::vector<std::string>{"Ann", "Bob"}));
    game.ClickListLine("PlayersList", 1);
}

TEST(Players, ANewNameMovesBothFilesAndNeverTakesAnotherPlayers) {
    GameDriver game(LoggedIn("Ann"));
    const std::string folder = SettingsFolder(game);
    ChooseBobOfTwoPlayers(game);
    game.Click("SelPlr_Edit");
    ASSERT_TRUE(Menu(game).m_Login.IsShown());
    EXPECT_EQ(game.Property("Login_changename_text", "Visible"), "1");
    EXPECT_EQ(NameBoxText(game), "Bob");

    const std::set<std::string> files = DataFiles(game);
    ClearNameBox(game);
    game.TypeText("aNN");
    game.Click("Login_OK");
    EXPECT_TRUE(Menu(game).m_Login.IsShown()); // refused: the dialog stays
    EXPECT_EQ(DataFiles(game), files);
    EXPECT_EQ(ReadFile(folder + "Ann.xml"), "<ann/>");
    EXPECT_EQ(ReadFile(folder + "Bob.xml"), "<bob/>");
    EXPECT_EQ(ReadFile(folder + "Ann.ini"), "[Game]\nWindowed=1\n");
    EXPECT_EQ(ReadFile(folder + "Bob.ini"), "[Game]\nMusic Volume=7\n");
    // Below the name entry's check, the move itself never replaces a player's save.
    EXPECT_FALSE(PlayerProfiles::Rename("Bob", "ann"));
    EXPECT_EQ(DataFiles(game), files);

    ClearNameBox(game);
    game.TypeText("Cid");
    game.Click("Login_OK");
    EXPECT_FALSE(Menu(game).m_Login.IsShown());
    EXPECT_EQ(ListedPlayers(game), (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_FALSE(std::filesystem::exists(folder + "Bob.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder + "Bob.ini"));
    EXPECT_EQ(ReadFile(folder + "Cid.xml"), "<bob/>");
    EXPECT_EQ(ReadFile(folder + "Cid.ini"), "[Game]\nMusic Volume=7\n");
    EXPECT_EQ(ReadFile(folder + "Ann.xml"), "<ann/>");
    EXPECT_EQ(ReadFile(folder + "Ann.ini"), "[Game]\nWindowed=1\n");
}

TEST(Players, DeletingRemovesBothFilesAndTheLastAsksForANewPlayer) {
    GameDriver game(LoggedIn("Ann"));
    const std::string folder = SettingsFolder(game);
    ChooseBobOfTwoPlayers(game);
    game.Click("SelPlr_Delete");
    EXPECT_EQ(game.Property("YN_Text", "Text"), "Bob");
    game.Click("YN_No");
    EXPECT_EQ(ListedPlayers(game), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(ReadFile(folder + "Bob.xml"), "<bob/>");

    game.Click("SelPlr_Delete");
    game.Click("YN_Yes");
    EXPECT_EQ(ListedPlayers(game), (std::vector<std::string>{"Ann"}));
    EXPECT_FALSE(std::filesystem::exists(folder + "Bob.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder + "Bob.ini"));
    EXPECT_EQ(ReadFile(folder + "Ann.xml"), "<ann/>");
    EXPECT_EQ(ReadFile(folder + "Ann.ini"), "[Game]\nWindowed=1\n");

    game.Click("SelPlr_Delete"); // the first line is selected now
    game.Click("YN_Yes");
    EXPECT_TRUE(ListedPlayers(game).empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "Ann.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder + "Ann.ini"));
    ASSERT_TRUE(Menu(game).m_Login.IsShown());
    EXPECT_EQ(game.Property("Login_newplayer_text", "Visible"), "1");
}

TEST(Players, SevenPlayersFillTheList) {
    GameDriver game(LoggedIn("P1"));
    const std::string folder = SettingsFolder(game);
    for (int i = 1; i <= 7; ++i)
        WriteFile(folder + "P" + std::to_string(i) + ".xml", "");
    ToMainMenu(game);
    game.Click("MAINMENU_Text");
    EXPECT_EQ(ListedPlayers(game).size(), 7u);
    game.Click("SelPlr_New");
    EXPECT_FALSE(Menu(game).m_Login.IsShown()); // the eighth is refused
    std::filesystem::remove(folder + "P7.xml");
    Menu(game).m_SelPlr.Show();
    game.Click("SelPlr_New");
    EXPECT_TRUE(Menu(game).m_Login.IsShown());
}

TEST(Players, TheNextPlayerNeverSeesTheFirstPlayersScenes) {
    GameDriver game(LoggedIn("Ann"));
    const std::string folder = SettingsFolder(game);
    WriteFile(folder + "Bob.xml", "");
    game.EnterState(7);
    game.App().SetState(9);
    game.App().SetState(STATE_MAIN_MENU);
    const std::string annSave = ReadFile(folder + "Ann.xml");
    ASSERT_NE(annSave.find("Screen_01_State"), std::string::npos);

    game.AdvanceMs(1000);
    game.Click("MAINMENU_Text");
    ASSERT_EQ(ListedPlayers(game), (std::vector<std::string>{"Ann", "Bob"}));
    game.ClickListLine("PlayersList", 1);
    game.Click("SelPlr_OK");
    EXPECT_FALSE(Menu(game).m_SelPlr.IsShown());
    EXPECT_EQ(Menu(game).m_Login.GetPlayerName(), "Bob");
    EXPECT_EQ(ReadFile(folder + "game.ini"), "[Game]\nPlayerName=Bob\n");

    game.EnterState(11); // its autosave is Bob's first save
    const std::string bobSave = ReadFile(folder + "Bob.xml");
    EXPECT_NE(bobSave.find("Screen_03_State"), std::string::npos);
    EXPECT_EQ(bobSave.find("Screen_01_State"), std::string::npos);
    EXPECT_EQ(bobSave.find("Screen_02_State"), std::string::npos);
    EXPECT_EQ(ReadFile(folder + "Ann.xml"), annSave);
}

} // namespace players_test
