// Saved games on disk: the document's round trip and section order, files the game cannot
// use moved aside with their bytes intact, numbers out of their ranges held, failed writes
// and killed processes that never cost the last complete save, and the player's options
// file.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "framework/sound/SoundEngine.h"
#include "game/app/GameApp.h"
#include "game/gameplay/MiniGameScene.h"
#include "game/menu/Menu.h"
#include "game/saves/PlayerSettings.h"
#include "game/saves/SaveFile.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>
#include <vector>

namespace saved_game_test {

using testing_support::GameDriver;

const auto ReadFile = testing_support::ReadFileBytes;
const auto WriteFile = testing_support::WriteFileBytes;

// The files of a folder by name.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names of the root's children in the saved file.
std::vector<std::string> SectionsOf(const std::string& path) {
    TiXmlDocument file;
    std::vector<std::string> names;
    if (!file.LoadFile(path.c_str()))
        return names;
    for (TiXmlElement* e = file.FirstChildElement("GameApp")->FirstChildElement(); e; e = e->NextSiblingElement())
        names.push_back(e->Value());
    return names;
}

GameDriver::Options Player(const std::string& name = "Ann") {
    GameDriver::Options options;
    options.player = name;
    return options;
}

// The main menu with its fade-in over, so that Play answers.
void ToMainMenu(GameDriver& game) {
    if (game.State() < STATE_MAIN_MENU)
        game.SkipLogos();
    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU));
    game.AdvanceMs(1000);
}

TEST(SavedGame, SavedLoadedAndSavedAgainIsTheSameFile) {
    GameDriver game(Player());
    game.EnterState(7);
    game.App().SetState(9);
    game.App().AddTask("task_find_the_key");
    ASSERT_TRUE(game.Save());
    const std::string path = game.App().mMenu->GetSaveFilePath();
    const std::string first = ReadFile(path);
    ASSERT_TRUE(game.Reload());
    ASSERT_EQ(game.State(), 9);
    ASSERT_TRUE(game.Save());
    EXPECT_EQ(ReadFile(path), first);
}

TEST(SavedGame, SectionsStandInTheOrderOfTheirLatestWrites) {
    GameDriver game(Player());
    game.EnterState(7);
    game.App().SetState(9);
    game.App().SetState(7);
    // The scene left last follows the older one; the game-wide sections of that save
    // come after both, the task list last.
    const std::vector<std::string> sections = SectionsOf(game.App().mMenu->GetSaveFilePath());
    ASSERT_GE(sections.size(), 3u);
    EXPECT_EQ(sections[0], "Screen_02_State");
    EXPECT_EQ(sections[1], "Screen_01_State");
    EXPECT_EQ(sections.back(), "taskObjectsFoundList");
}

const char kBinary[] = "PK\3\4 not a saved game\0\1\2";

TEST(SavedGame, AFileTheGameCannotUseIsMovedAsideAndNeverOverwritten) {
    const std::string good = "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"9\" m_iDifficulty=\"2\" />\n";
    const struct {
        const char* what;
        std::string content;
        int64_t sparseSize; // grown to this size without writing
    } cases[] = {
        {"version 29", "<?xml version=\"1.0\" ?>\n<GameApp version=\"29\" state=\"9\" />\n", 0},
        {"version 31", "<?xml version=\"1.0\" ?>\n<GameApp version=\"31\" state=\"9\" />\n", 0},
        {"truncated", good.substr(0, good.size() - 8), 0},
        {"not XML", std::string(kBinary, sizeof kBinary - 1), 0},
        {"100 MB", good, int64_t(100) << 20},
        {"quit state", "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"52\" />\n", 0},
        // Never saved by the game: a black screen (0 and 6) or the menu again (4) at every Play.
        {"state 0", "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"0\" m_iDifficulty=\"2\" />\n", 0},
        {"state 4", "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"4\" m_iDifficulty=\"2\" />\n", 0},
        {"state 6", "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"6\" m_iDifficulty=\"2\" />\n", 0},
        {"difficulty 0", "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"9\" m_iDifficulty=\"0\" />\n", 0},
    };
    GameDriver game(Player());
    const std::string path = game.App().mMenu->GetSaveFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (game.State() > STATE_MAIN_MENU)
            game.App().SetState(STATE_MAIN_MENU); // after the scene's last autosave
        ToMainMenu(game);
        WriteFile(path, c.content);
        if (c.sparseSize)
            std::filesystem::resize_file(path, uint64_t(c.sparseSize));
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        const std::string bytes = c.sparseSize ? std::string() : ReadFile(path);
        game.Click("MAINMENU_play");
        game.AdvanceMs(1000);
        // No game started: a new one begins after the difficulty is chosen.
        EXPECT_EQ(game.State(), STATE_MAIN_MENU);
        EXPECT_TRUE(game.HasWidget("difficulty_text"));
        const std::string aside = path + ".rejected1";
        struct stat moved;
        ASSERT_EQ(stat(aside.c_str(), &moved), 0);
        EXPECT_EQ(moved.st_ino, before.st_ino); // the same file, so the same bytes
        EXPECT_EQ(moved.st_size, before.st_size);
        if (!c.sparseSize) {
            EXPECT_EQ(ReadFile(aside), bytes);
        }
        EXPECT_EQ(ReadFile(path), ""); // the player stays, without a game

        game.EnterState(7); // its autosave
        EXPECT_NE(ReadFile(path).find("version=\"30\""), std::string::npos);
        ASSERT_EQ(stat(aside.c_str(), &moved), 0);
        EXPECT_EQ(moved.st_ino, before.st_ino);
        EXPECT_EQ(moved.st_size, before.st_size);
        std::filesystem::remove(aside); // the next case's copy takes the first number again
    }
}

TEST(SavedGame, OnlyTheStatesAndLevelsTheGameSavesInAreResumed) {
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "Ann.xml";
    for (int state = -1; state <= STATE_QUIT + 1; ++state)
        for (int difficulty = -1; difficulty <= 4; ++difficulty) {
            // As the game writes it; -1 leaves the level out (the menu's level stays).
            std::string root = "<GameApp version=\"30\" state=\"" + std::to_string(state) + "\" stateStr=\"" +
                               GameStateName(state) + "\"";
            if (difficulty >= 0)
                root += " m_iDifficulty=\"" + std::to_string(difficulty) + "\"";
            WriteFile(path, "<?xml version=\"1.0\" ?>\n" + root + " />\n");
            TiXmlDocument doc;
            const bool usable = state >= STATE_SCREEN_01 && state <= STATE_GAMEEND && difficulty != 0 && difficulty != 4;
            EXPECT_EQ(SaveFile::Read(path, doc) == SaveFile::Check::Usable, usable)
                << "state " << state << ", difficulty " << difficulty;
        }
}

TEST(SavedGame, ASaveEndingInsideACharacterIsReadWithinItsBuffer) {
    // The text of an element ends with a UTF-8 lead byte: the parser takes the next bytes
    // for the character's rest. Under the sanitizers a read past the file's bytes fails.
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "Ann.xml";
    for (const char* tail : {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xF0"}) {
        WriteFile(path, std::string("<?xml version=\"1.0\" ?><GameApp version=\"30\" state=\"9\"><t>x") + tail);
        TiXmlDocument doc;
        EXPECT_EQ(SaveFile::Read(path, doc), SaveFile::Check::Rejected);
    }
}

TEST(SavedGame, ASaveThatIsNoRegularFileIsMovedAsideUnopened) {
    const std::string usable = "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"9\" m_iDifficulty=\"2\" />\n";
    testing_support::TempDir elsewhere;
    const std::string outside = elsewhere.Write("outside.xml", usable);
    GameDriver game(Player());
    const std::string path = game.App().mMenu->GetSaveFilePath();
    const struct {
        const char* what;
        mode_t kind; // of the name itself
        std::string linkTo;
    } cases[] = {
        {"a named pipe", S_IFIFO, ""},
        {"a link to a character device", S_IFLNK, "/dev/null"},
        {"a link to a usable save elsewhere", S_IFLNK, outside},
    };
    auto kindOf = [](const std::string& name) {
        struct stat st;
        return lstat(name.c_str(), &st) == 0 ? mode_t(st.st_mode & S_IFMT) : mode_t(0);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (game.State() > STATE_MAIN_MENU)
            game.App().SetState(STATE_MAIN_MENU);
        ToMainMenu(game);
        std::filesystem::remove(path);
        if (c.linkTo.empty())
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink(c.linkTo, path);
        platform::ScopedDebugCapture debug;
        game.Click("MAINMENU_play");
        game.AdvanceMs(1000);
        // Not read (the save elsewhere would start at state 9): a new game.
        EXPECT_EQ(game.State(), STATE_MAIN_MENU);
        EXPECT_TRUE(game.HasWidget("difficulty_text"));
        EXPECT_TRUE(debug.Contains("Saved game refused (not a regular file)"));
        const std::string aside = path + ".rejected1";
        EXPECT_EQ(kindOf(aside), c.kind);
        EXPECT_EQ(kindOf(path), mode_t(S_IFREG));
        EXPECT_EQ(ReadFile(path), "");

        game.EnterState(7); // its autosave
        EXPECT_EQ(kindOf(aside), c.kind);
        EXPECT_EQ(kindOf(path), mode_t(S_IFREG));
        EXPECT_NE(ReadFile(path).find("state=\"7\""), std::string::npos);
        EXPECT_EQ(ReadFile(outside), usable);
        std::filesystem::remove(aside);
    }
}

TEST(SavedGame, LinksPlantedAtTheNextTemporaryNamesLeaveTheFileTheyNameAlone) {
    testing_support::TempDir elsewhere;
    const std::string outside = elsewhere.Write("outside", "outside");
    GameDriver game(Player());
    game.EnterState(7);
    const std::string save = game.App().mMenu->GetSaveFilePath();
    const std::string folder = save.substr(0, save.find_last_of('/') + 1);
    const std::string options = game.App().PlayerSettingsFile();
    for (const std::string& file : {save, folder + "game.ini", options})
        ASSERT_FALSE(testing_support::PlantLinksAtTemporaryNames(file, outside).empty()) << file;
    game.App().SetState(9); // the autosaves write the save and "game.ini"
    ASSERT_TRUE(game.App().mMenu->m_Options.WritePlayerSettings());
    EXPECT_EQ(ReadFile(outside), "outside");
    for (const std::string& file : {save, folder + "game.ini", options}) {
        struct stat st;
        ASSERT_EQ(lstat(file.c_str(), &st), 0) << file;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << file;
    }
    TiXmlDocument doc;
    EXPECT_EQ(SaveFile::Read(save, doc), SaveFile::Check::Usable);
    EXPECT_NE(ReadFile(save).find("state=\"9\""), std::string::npos);
    EXPECT_EQ(ReadFile(folder + "game.ini"), "[Game]\nPlayerName=Ann\n");
}

TEST(SavedGame, LoadingAFileTheGameCannotUseMovesItAsideToo) {
    GameDriver game(Player());
    const std::string path = game.App().mMenu->GetSaveFilePath();
    const std::string hostile = "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"-7\" />\n";
    WriteFile(path, hostile);
    game.App().mMenu->m_Difficulty.m_iDifficulty = 2;
    EXPECT_FALSE(game.Reload());
    EXPECT_EQ(ReadFile(path + ".rejected1"), hostile);
    EXPECT_EQ(game.App().SaveRoot()->FirstChild(), nullptr); // a new game's document
    // A second bad file finds the first copy taken.
    WriteFile(path, "<GameApp version=\"30\" state=\"9\" m_iDifficulty=\"7\" />");
    EXPECT_FALSE(game.Reload());
    EXPECT_EQ(ReadFile(path + ".rejected1"), hostile);
    EXPECT_TRUE(std::filesystem::exists(path + ".rejected2"));
    EXPECT_EQ(game.App().mMenu->m_Difficulty.m_iDifficulty, 2);
}

// The element at a path of names ("a/b/c", the first of each name) under the root.
TiXmlElement* ElementAt(TiXmlElement* root, const std::string& path) {
    TiXmlElement* e = root;
    for (size_t start = 0; e && start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        e = e->FirstChildElement(path.substr(start, end - start).c_str());
        start = end + 1;
    }
    return e;
}

// A saved number out of its range, loaded as Play loads the file: the game uses it held
// within its range, and the next save writes what the game holds.
TEST(SavedGame, NumbersOutOfTheirRangesAreHeldOnLoadingAndSavedHeld) {
    const int kLocomotive = 32, kUnderTheTrain = 31; // a mini-game and a search
    auto scene = [](GameDriver& game) { return game.App().GetScene(game.State()); };
    auto loop = [](GameDriver&) {
        return g_pHxAnimationRegistry->GetAnimation("screen\\Screen_12_p1\\loop_after_start.xml");
    };
    auto targetBack = [&](GameDriver& game) {
        for (const TTargetObject& target : scene(game)->targetObjects)
            if (target.widgetName == "Target_Back")
                return double(target.cursorKind);
        return -1.0;
    };
    // Elements of the two scenes' sections.
    const char* const kLoop = "Screen_12P1_State/Screen_12P1/loop_after_start";
    const char* const kPuzzle = "Screen_12P1_State/Screen_12P1";
    const char* const kBase = "Screen_12P1_State/Screen_12P1/HiddenObjectGame";
    const char* const kTarget = "Screen_12P1_State/Screen_12P1/HiddenObjectGame/TargetObject";
    const char* const kObject = "Screen_12H1_State/Screen_12H1/HiddenObjectGame/HiddenObject";
    const char* const kListItem = "Screen_12H1_State/HiddenObjectsList/Item";
    // A shard of the excavation in the hand, which flies home when let go.
    const int kExcavation = 10;
    auto takeShard = [](GameDriver& game) {
        game.AdvanceMs(600);
        game.Click("u_amphora1");
    };
    // Let go where nothing takes it: its flight home is no longer than the way across the
    // play area, and it lands where the home was held to. Taken again after, so that the
    // next save has a home to write.
    auto shardHome = [](const char* property) {
        return [property](GameDriver& game) {
            game.ClickAt(600, 500);
            game.RunFrames(4); // the cursor lets go a few updates after the press
            const AnimationContainer* flight = g_pHxAnimationRegistry->GetAnimation("u_amphora1|flyout");
            EXPECT_NE(flight, nullptr);
            if (flight) {
                EXPECT_LE(flight->endFrame, 60);
            }
            game.AdvanceMs(1000);
            const double home = std::atof(game.Property("u_amphora1", property).c_str());
            game.Click("u_amphora1");
            return home;
        };
    };
    struct Row {
        std::string what;
        int state;
        std::string path; // under the root
        const char* attribute;
        const char* saved;
        double low, high; // the range held to
        std::function<double(GameDriver&)> used; // null: only written
        std::function<void(GameDriver&)> before = nullptr; // after the entry, before the save
    };
    std::vector<Row> rows = {
        {"an animation's first frame", kLocomotive, kLoop, "startFrame", "-7", 0, 0,
         [&](GameDriver& game) { return double(loop(game)->startFrame); }},
        {"an animation's last frame", kLocomotive, kLoop, "endFrame", "1000000", 60, 60,
         [&](GameDriver& game) { return double(loop(game)->endFrame); }},
        {"an animation's frame", kLocomotive, kLoop, "currentFrame", "2147483647", 0, 60,
         [&](GameDriver& game) { return double(loop(game)->currentFrame); }},
        {"a fly-out point's x", kLocomotive, kBase, "flyOut_x", "1000000", 1023, 1023,
         [&](GameDriver& game) { return double(scene(game)->flyOut_x); }},
        {"a fly-out point's y", kLocomotive, kBase, "flyOut_y", "-7", 0, 0,
         [&](GameDriver& game) { return double(scene(game)->flyOut_y); }},
        {"the inventory fly-out point's x", kLocomotive, kBase, "inventory_flyOut_x", "-2147483648", 0, 0,
         [&](GameDriver& game) { return double(scene(game)->inventory_flyOut_x); }},
        {"the inventory fly-out point's y", kLocomotive, kBase, "inventory_flyOut_y", "99999999999", 767, 767,
         [&](GameDriver& game) { return double(scene(game)->inventory_flyOut_y); }},
        {"a target's cursor kind", kLocomotive, kTarget, "Cursor", "1000000", 14, 14, targetBack},
        {"a target's cursor kind below none", kLocomotive, kTarget, "Cursor", "-7", 0, 0, targetBack},
        {"the skip's passed time below zero", kLocomotive, kPuzzle, "m_fSkipPassedTime", "-7", 0, 0,
         [&](GameDriver& game) {
             // The skip fills from the load on, not seven seconds later.
             EXPECT_LE(game.App().mHintManager.m_fSkipStartTime, hxGetGameTime());
             return double(dynamic_cast<TMiniGameScene&>(*scene(game)).m_fSkipPassedTime);
         }},
        {"an object's list order", kUnderTheTrain, kObject, "sortOrder", "2147483647", 12, 12,
         [&](GameDriver& game) { return double(scene(game)->hiddenObjects.at(0).sortOrder); }},
        {"a list item's order", kUnderTheTrain, kListItem, "sortOrder", "-7", 0, 0, nullptr},
        {"a held item's home x", kExcavation, "Cursor", "iAttachmentOnLevelX", "1000000", 0, 1023, shardHome("Left"),
         takeShard},
        {"a held item's home y", kExcavation, "Cursor", "iAttachmentOnLevelY", "-2147483648", 0, 767,
         shardHome("Top"), takeShard},
        {"a held item's home depth behind the backdrop", kExcavation, "Cursor", "iAttachmentOnLevelZ", "-2147483648",
         1, 250, shardHome("zOrder"), takeShard},
        {"a held item's home depth over the pointer", kExcavation, "Cursor", "iAttachmentOnLevelZ", "2147483647", 1,
         250, shardHome("zOrder"), takeShard},
    };
    // Each mini-game's skip time (past the time the button takes to fill, 45 s at this
    // level, it is full all the same) and progress word.
    const struct {
        int state;
        const char* scene;
        bool skipTime;  // the safe saves none
        int lastStage;  // of the progress word; 0: its scene held it already
    } puzzles[] = {{8, "Screen_01P1", true, 3},   {13, "Screen_04P1", true, 3},  {15, "Screen_05P1", true, 3},
                   {16, "Screen_05P2", true, 2},  {19, "Screen_06P1", true, 2},  {21, "Screen_07P1", false, 3},
                   {24, "Screen_08P1", true, 0},  {27, "Screen_10P1", true, 0},  {32, "Screen_12P1", true, 0},
                   {36, "Screen_15P1", true, 0},  {39, "Screen_16P1", true, 0},  {42, "Screen_18P1", true, 0},
                   {46, "Screen_20P1", true, 0},  {49, "Screen_22P1", true, 0}};
    // The cellar door is not saved on the way by itself.
    const std::function<void(GameDriver&)> saved = [](GameDriver& game) { EXPECT_TRUE(game.Save()); };
    for (const auto& puzzle : puzzles) {
        const std::string element = std::string(puzzle.scene) + "_State/" + puzzle.scene;
        if (puzzle.skipTime)
            rows.push_back({puzzle.scene + std::string("'s skip time"), puzzle.state, element, "m_fSkipPassedTime",
                            "1000000", 0, 45,
                            [&](GameDriver& game) {
                                return double(dynamic_cast<TMiniGameScene&>(*scene(game)).m_fSkipPassedTime);
                            },
                            puzzle.state == 42 ? saved : nullptr});
        if (puzzle.lastStage)
            rows.push_back({puzzle.scene + std::string("'s progress word"), puzzle.state, element + "/HiddenObjectGame",
                            "m_iCurState", "1000000", double(puzzle.lastStage), double(puzzle.lastStage),
                            [&](GameDriver& game) { return double(scene(game)->m_iCurState); }});
    }
    GameDriver game(Player());
    const std::string path = game.App().mMenu->GetSaveFilePath();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        game.EnterState(row.state);
        if (row.before)
            row.before(game);
        game.App().SetState(STATE_MAIN_MENU); // saved on the way
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(path.c_str()));
        TiXmlElement* element = ElementAt(document.RootElement(), row.path);
        ASSERT_NE(element, nullptr) << ReadFile(path);
        ASSERT_NE(element->Attribute(row.attribute), nullptr);
        element->SetAttribute(row.attribute, row.saved);
        ASSERT_TRUE(document.SaveFile(path.c_str()));

        ASSERT_TRUE(game.Reload());
        ASSERT_EQ(game.State(), row.state);
        if (row.used) {
            const double used = row.used(game);
            EXPECT_GE(used, row.low);
            EXPECT_LE(used, row.high);
        }
        ASSERT_TRUE(game.Save());
        TiXmlDocument written;
        ASSERT_TRUE(written.LoadFile(path.c_str()));
        const TiXmlElement* again = ElementAt(written.RootElement(), row.path);
        ASSERT_NE(again, nullptr);
        const char* text = again->Attribute(row.attribute);
        ASSERT_NE(text, nullptr);
        EXPECT_GE(std::stod(text), row.low) << text;
        EXPECT_LE(std::stod(text), row.high) << text;
    }
}

// Writes of this process fail past the limit, as on a full disk.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(SavedGame, AScreenStartKeepsACopyOfTheSaveItsAutosaveReplaces) {
    GameDriver::Options options = Player();
    options.arguments = "-screen103";
    GameDriver game(options);
    const std::string path = game.App().mMenu->GetSaveFilePath();
    const std::string earlier = "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"9\" m_iDifficulty=\"1\" />\n";
    WriteFile(path, earlier);
    ToMainMenu(game);
    game.Click("MAINMENU_play");
    ASSERT_TRUE(game.RunUntilState(11));
    EXPECT_EQ(ReadFile(path + ".screen1"), earlier);
    EXPECT_NE(ReadFile(path).find("state=\"11\""), std::string::npos);
}

TEST(SavedGame, AScreenStartOverASaveKeepsItsLevel) {
    GameDriver::Options options = Player();
    options.arguments = "-screen103";
    GameDriver game(options);
    const std::string path = game.App().mMenu->GetSaveFilePath();
    WriteFile(path, "<?xml version=\"1.0\" ?>\n<GameApp version=\"30\" state=\"9\" m_iDifficulty=\"2\" />\n");
    ToMainMenu(game);
    game.Click("MAINMENU_play");
    EXPECT_FALSE(game.HasWidget("difficulty_panel")) << "the level is the save's";
    ASSERT_TRUE(game.RunUntilState(11));
    EXPECT_EQ(game.App().mMenu->m_Difficulty.m_iDifficulty, 2);
    EXPECT_NE(ReadFile(path).find("m_iDifficulty=\"2\""), std::string::npos);
}

TEST(SavedGame, AFailedWriteKeepsTheLastCompleteSave) {
    GameDriver game(Player());
    game.EnterState(7);
    const std::string path = game.App().mMenu->GetSaveFilePath();
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    const std::string saved = ReadFile(path);
    const std::vector<std::string> files = FilesIn(folder);
    platform::ScopedDebugCapture debug;
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxService(&boxes);
    {
        FullDisk full(64);
        game.App().AddTask("task_new");
        EXPECT_FALSE(game.Save());
        game.App().SetState(9); // two autosaves fail; the game goes on
    }
    platform::SetMessageBoxService(nullptr);
    EXPECT_EQ(game.State(), 9);
    EXPECT_TRUE(game.Running());
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_EQ(FilesIn(folder), files); // no temporary file left behind
    EXPECT_TRUE(debug.Contains("The game could not be saved in " + path));
    // Told once in the run, not at every save.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Not saved");
    EXPECT_EQ(boxes.shown[0].text, "The game could not be saved in " + path);
    // The document kept what was not written: the next save writes it.
    ASSERT_TRUE(game.Save());
    EXPECT_NE(ReadFile(path).find("task_new"), std::string::npos);
}

TEST(SavedGame, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile) {
    GameDriver game(Player());
    game.EnterState(7);
    const std::string path = game.App().mMenu->GetSaveFilePath();
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    // Two documents of a few hundred kilobytes, so that kills land inside writes.
    auto tasks = [](char letter) {
        std::vector<std::string> list;
        for (int i = 0; i < 1000; ++i)
            list.push_back(std::string(200, letter) + std::to_string(i));
        return list;
    };
    const std::vector<std::string> tasksA = tasks('a'), tasksB = tasks('b');
    game.App().mTasks = tasksB;
    ASSERT_TRUE(game.App().SaveGame(path));
    const std::string documentB = ReadFile(path);
    game.App().mTasks = tasksA;
    ASSERT_TRUE(game.App().SaveGame(path));
    const std::string documentA = ReadFile(path);
    ASSERT_NE(documentA, documentB);

    platform::Srand(39);
    int sawA = 0, sawB = 0, leftovers = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool b = false;; b = !b) {
                game.App().mTasks = b ? tasksB : tasksA;
                game.App().SaveGame(path);
            }
        }
        usleep(useconds_t(2000 + platform::Rand() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string file = ReadFile(path);
        ASSERT_TRUE(file == documentA || file == documentB) << "attempt " << attempt << ": " << file.size() << " bytes";
        (file == documentA ? sawA : sawB)++;
        for (const std::string& name : FilesIn(folder))
            if (name.find(".tmp") != std::string::npos) {
                ++leftovers; // a write the kill cut short
                std::filesystem::remove(folder + name);
            }
    }
    std::printf("killed saves: %d found A, %d found B, %d cut short\n", sawA, sawB, leftovers);
}

TEST(PlayerOptions, KeysMatchInAnyCaseAndVolumesAreClamped) {
    testing_support::TempDir dir;
    const std::string file =
        dir.Write("p.ini", "[GAME]\nsound volume=150\nMUSIC VOLUME=-5\nambient Volume=40\nmuteall=1\n");
    TPlayerSettings present;
    present.windowed = true;
    present.customCursor = false;
    const TPlayerSettings read = TPlayerSettings::Read(file, present);
    EXPECT_FLOAT_EQ(read.soundVolume, 1.0f);
    EXPECT_FLOAT_EQ(read.musicVolume, 0.0f); // a negative volume is silence, not the loudest
    EXPECT_FLOAT_EQ(read.ambientVolume, 0.4f);
    EXPECT_TRUE(read.muteAll);
    EXPECT_FALSE(read.windowed);    // missing: full screen
    EXPECT_TRUE(read.customCursor); // missing: the drawn cursor
    // Missing volumes keep the present ones.
    present.musicVolume = 0.3f;
    EXPECT_FLOAT_EQ(TPlayerSettings::Read(dir.Path() + "none.ini", present).musicVolume, 0.3f);
}

TEST(PlayerOptions, AnOptionsFileOrGameIniThatIsNoRegularFileIsMovedAsideUnread) {
    testing_support::TempDir elsewhere;
    const std::string outside = elsewhere.Write("outside.ini", "[Game]\nMusic Volume=7\nPlayerName=Bob\n");
    GameDriver game(Player());
    TMenu& menu = *game.App().mMenu;
    const std::string options = game.App().PlayerSettingsFile();
    const std::string gameIni = options.substr(0, options.find_last_of('/') + 1) + "game.ini";
    auto isLink = [](const std::string& name) { return std::filesystem::is_symlink(name); };

    std::filesystem::remove(options);
    std::filesystem::create_symlink(outside, options);
    Zestra::SoundCategoryVolumes[1] = 0.5f;
    menu.m_Options.LoadPlayerSettings();
    EXPECT_FLOAT_EQ(Zestra::SoundCategoryVolumes[1], 0.5f); // not the linked file's 7
    EXPECT_TRUE(isLink(options + ".rejected1"));
    ASSERT_TRUE(menu.m_Options.WritePlayerSettings());
    EXPECT_FALSE(isLink(options));

    for (bool pipe : {true, false}) {
        std::filesystem::remove(gameIni);
        if (pipe)
            ASSERT_EQ(mkfifo(gameIni.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink(outside, gameIni);
        menu.m_Login.ReadPlayerName();
        EXPECT_EQ(menu.m_Login.GetPlayerName(), ""); // nobody, and not Bob
        const std::string aside = gameIni + ".rejected" + (pipe ? "1" : "2");
        EXPECT_TRUE(pipe ? std::filesystem::is_fifo(std::filesystem::symlink_status(aside)) : isLink(aside));
        menu.m_Login.SetPlayerName("Ann");
        ASSERT_TRUE(menu.m_Login.WritePlayerName());
        EXPECT_EQ(ReadFile(gameIni), "[Game]\nPlayerName=Ann\n");
    }
    EXPECT_EQ(ReadFile(outside), "[Game]\nMusic Volume=7\nPlayerName=Bob\n");
}

TEST(PlayerOptions, EveryWholeVolumeIsWrittenBackUnchanged) {
    testing_support::TempDir dir;
    const std::string file = dir.Path() + "p.ini";
    for (int percent = 0; percent <= 100; ++percent) {
        WriteFile(file, "[Game]\nMusic Volume=" + std::to_string(percent) + "\n");
        ASSERT_TRUE(TPlayerSettings::Read(file, TPlayerSettings()).Write(file));
        EXPECT_EQ(platform::GetPrivateProfileInt("Game", "Music Volume", -1, file), percent);
    }
}

TEST(PlayerOptions, TheGameReadsThePlayersFileAndWritesItInItsOrder) {
    GameDriver::Options options = Player();
    options.windowed = false;
    GameDriver game(options);
    // The start applied the player's file: the window mode its only key.
    EXPECT_FALSE(game.App().mConfig.windowed);
    const std::string file = game.App().PlayerSettingsFile();
    WriteFile(file, "[game]\nambient volume=25\nSOUND VOLUME=70\n");
    game.App().mMenu->m_Options.LoadPlayerSettings();
    EXPECT_FLOAT_EQ(Zestra::SoundCategoryVolumes[0], 0.7f);
    EXPECT_FLOAT_EQ(Zestra::SoundCategoryVolumes[3], 0.25f);
    std::filesystem::remove(file);
    Zestra::SoundCategoryVolumes[1] = 0.5f;
    ASSERT_TRUE(game.App().mMenu->m_Options.WritePlayerSettings());
    EXPECT_EQ(ReadFile(file), "[Game]\nSound Volume=70\nMusic Volume=50\nAmbient Volume=25\nMuteAll=0\n"
                              "Windowed=0\nCustomCursor=1\n");
}

} // namespace saved_game_test
