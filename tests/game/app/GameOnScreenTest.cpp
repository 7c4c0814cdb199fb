// The game in a real X window (under xvfb-run, the game_xvfb, game_screens_xvfb and
// game_seen_xvfb tests): its title, and the generated logos, main menu, options dialog and
// the panels over a scene where their layouts put them; then the first chapter played as a
// person plays it, with presses into the window; then a location, a search and a puzzle of
// each chapter, the arrow board won, a close-up of the first two, the journal, the map, the
// end, the name entry, the range-finder (refused, focused, its controls) with the journal's
// page on it, the river's hook spot, the inventory's panel lowered and raised with nine
// items on a wide screen, and every chapter's puzzles with their clues. The menu, the
// dialog and each panel are kept as "game_*.png" in the
// test's working folder, the played screens in its "screens" folder, the wide ones in the
// folder VESPERIN_SCREENSHOTS names.
#include "engine/ui/hxWidget.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/gameplay/LocationScene.h"
#include "game/menu/Menu.h"
#include "platform/WindowMessages.h"
#include "platform/WindowService.h"
#include "tests/game/PlainScene.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/DriverSteps.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "tests/game/scenes/chapter2/Screen_08P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_10Paths.h"
#include "tests/game/scenes/chapter2/Screen_12P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"
#include "tests/game/scenes/chapter3/Screen_16P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"
#include "tests/support/GameDriver.h"
#include "tests/support/XCapture.h"
#include "tools/sampledata/BoxPainter.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <utility>

namespace {

using testing_support::GameDriver;

// The window's picture once the X server shows the latest frame. The window's surface is
// sent with a round trip to the server, so a capture right after the present sees it; only
// a window not yet there (a busy server may take a few seconds to map it) is waited for.
testing_support::Capture Shot(GameDriver& game) {
    for (int i = 0; i < 10; ++i) {
        game.RunFrames(1); // takes the window's messages
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    testing_support::Capture picture;
    for (int attempt = 0; attempt < 20 && picture.pixels.empty(); ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        game.Present();
        testing_support::CaptureWindow("Vesperin 3", picture);
    }
    EXPECT_FALSE(picture.pixels.empty()) << "no window titled \"Vesperin 3\"";
    return picture;
}

// Whether the pixel shows the colour (each channel within 8).
bool Shows(const testing_support::Capture& picture, int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return false;
    const uint32_t v = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((v >> shift) & 0xFF) - int((argb >> shift) & 0xFF)) > 8)
            return false;
    return true;
}

// The picture into a PNG file of the working folder, for people to look at.
void Keep(const testing_support::Capture& picture, const std::string& file) {
    ImageLib::Image image;
    image.Allocate(picture.width, picture.height);
    std::copy(picture.pixels.begin(), picture.pixels.end(), image.pixels.get());
    EXPECT_TRUE(ImageLib::SavePngImage(file, image)) << file;
}

// The panels over a scene, entered from the faded-in main menu (a scene stub has no
// fade-in of its own); opened as their callers open them, the presses needing the
// headless window.
void CheckPanels(GameDriver& game) {
    EnterPlainScene(game);
    GameApp& app = game.App();
    const uint32_t panel = sampledata::RoleColour("panel"), button = sampledata::RoleColour("button");
    // The tutorial points at the case with its centre at (300, 200): its box at 473, 275.
    hxWidget* target = game.FindWidget("GAMEMENU_case");
    ASSERT_NE(target, nullptr);
    struct Box {
        int x, y;
        uint32_t colour;
    };
    const struct {
        const char* file;
        std::function<void()> open, close;
        Box boxes[2];
    } panels[] = {
        // The hint window over the game menu (4:3: the journal button moved in to the left).
        {"game_panel_hint.png", [&] { app.mHintWindow.ShowText("A hint"); }, [] {},
         {{12, 2, panel}, {-128 + 128, 672, button}}}, // "hint_top", "GAMEMENU_BookTarget"
        {"game_panel_found.png", [&] { app.mFoundWindow.Show(nullptr, {"GAMEMENU_case"}); },
         [&] { app.mFoundWindow.OnOk(nullptr); },
         {{262, 234, panel}, {437, 460, button}}}, // "sof_background", "sof_ok"
        {"game_panel_journal.png", [&] { app.mInGameMenu.OnMenuBookButtonClick(nullptr); },
         [&] { app.mInGameMenu.CloseJournal(nullptr); },
         {{162, 84, panel}, {812, 94, button}}}, // "journal_book", "journal_close"
        {"game_panel_fastmenu.png", [&] { app.mInGameMenu.OpenFastMenu(); },
         [&] { app.mInGameMenu.OnFastMenuResume(nullptr); },
         {{362, 184, panel}, {412, 224, button}}}, // "FastMenu_panel", "FastMenu_resume"
        {"game_panel_tutorial.png",
         [&] {
             target->SetIntByName("Left", 300 - target->GetIntByName("Width") / 2, 0);
             target->SetIntByName("Top", 200 - target->GetIntByName("Height") / 2, 0);
             app.mTutorialWindow.ShowStep("Open the case.", "GAMEMENU_case", nullptr);
         },
         // "tut_frame" right of where the arrow ends, "tut_skip"
         [] {}, {{424 + 300, 275, panel}, {424 + 512, 275 + 19, button}}},
    };
    for (const auto& shown : panels) {
        SCOPED_TRACE(shown.file);
        shown.open();
        game.AdvanceMs(1000);
        testing_support::Capture picture = Shot(game);
        Keep(picture, shown.file);
        for (const Box& box : shown.boxes) // inside, past the border
            EXPECT_TRUE(Shows(picture, box.x + 4, box.y + 4, box.colour)) << box.x << ", " << box.y;
        shown.close();
    }
}

} // namespace

TEST(GameOnScreen, TheLogosTheMainMenuAndThePanelsShowTheirBoxes) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the game_xvfb test)";
    std::unique_ptr<platform::WindowService> sdl = platform::CreateSdlWindowService();
    ASSERT_TRUE(sdl->Available());
    GameDriver::Options options;
    options.player = "Tester"; // plays in a window
    options.window = sdl.get();
    GameDriver game(options);

    // Inside a box: a few pixels in from its corner, past the border and off the name.
    ASSERT_TRUE(game.RunUntilState(STATE_LARKSPIRE_LOGO));
    game.AdvanceMs(1000); // fully faded in
    testing_support::Capture logo = Shot(game);
    ASSERT_EQ(logo.width, 1024);
    ASSERT_EQ(logo.height, 768);
    EXPECT_TRUE(Shows(logo, 262 + 4, 234 + 4, sampledata::RoleColour("decor"))); // "LOGO_larkspire"
    EXPECT_TRUE(Shows(logo, 262 + 495, 234 + 295, sampledata::RoleColour("decor")));
    EXPECT_TRUE(Shows(logo, 100, 100, 0xFF000000));

    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU));
    game.AdvanceMs(1000); // past the fade-in
    testing_support::Capture menu = Shot(game);
    EXPECT_TRUE(Shows(menu, 20, 20, sampledata::RoleColour("background")));
    for (int top : {300, 380, 460, 540}) // Play, options, extras, exit
        EXPECT_TRUE(Shows(menu, 412 + 4, top + 4, sampledata::RoleColour("button"))) << top;
    Keep(menu, "game_main_menu.png");

    // The options over the menu, which a shade darkens (opened as its button opens it: the
    // driver's presses need the headless window).
    game.App().mMenu->OnOptions(nullptr);
    game.AdvanceMs(500);
    testing_support::Capture dialog = Shot(game);
    EXPECT_TRUE(Shows(dialog, 212 + 4, 134 + 4, sampledata::RoleColour("panel"))); // "options_panel"
    EXPECT_TRUE(Shows(dialog, 632 + 4, 560 + 4, sampledata::RoleColour("button"))); // "options_ok"
    EXPECT_TRUE(Shows(dialog, 412 + 4, 390 + 16, sampledata::RoleColour("text"))); // the unticked full screen
    const uint32_t background = sampledata::RoleColour("background");
    EXPECT_TRUE(Shows(dialog, 20, 20, 0xFF000000 | (background & 0xFEFEFE) >> 1)); // half dark
    Keep(dialog, "game_options.png");

    // One window for all: a second one in the process is not always found by a busy server.
    game.App().mMenu->m_Options.OnOK(nullptr);
    CheckPanels(game);
}

namespace {

// The window's picture into the "screens" folder, for people to look at.
testing_support::Capture KeepScreen(GameDriver& game, const std::string& name) {
    std::filesystem::create_directories("screens");
    testing_support::Capture picture = Shot(game);
    Keep(picture, "screens/" + name + ".png");
    return picture;
}

// The part of the picture around a point (outside it black), for a strip of crops.
void CopyAround(const testing_support::Capture& picture, int x, int y, int size, std::vector<uint32_t>& strip,
                int stripWidth, int at) {
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) {
            const int px = x + dx, py = y + dy;
            const bool inside = px >= 0 && py >= 0 && px < picture.width && py < picture.height;
            strip[size_t(dy) * size_t(stripWidth) + size_t(at + dx)] =
                inside ? picture.pixels[size_t(py) * size_t(picture.width) + size_t(px)] : 0xFF000000u;
        }
}

} // namespace

TEST(GameScreens, TheFirstChapterAsAPlayerSeesIt) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the game_screens_xvfb test)";
    std::unique_ptr<platform::WindowService> sdl = platform::CreateSdlWindowService();
    ASSERT_TRUE(sdl->Available());
    GameDriver::Options options;
    options.window = sdl.get(); // nobody has played yet: the name entry opens
    GameDriver game(options);
    using namespace testing_support::steps;

    game.OpenMainMenu();
    game.AdvanceMs(1000);
    ASSERT_TRUE(game.App().mMenu->m_Login.IsShown());
    game.TypeText("Ann");
    KeepScreen(game, "name_entry");
    game.Click("Login_OK");
    game.AdvanceMs(500);
    KeepScreen(game, "main_menu");

    // A new game: the difficulty, the intro skipped, the colonel's story in the first
    // location, then the question of the tutorial.
    game.Click("MAINMENU_play");
    game.AdvanceMs(800);
    game.Click("difficulty_button");
    ASSERT_TRUE(game.RunUntilState(STATE_INTRO));
    game.AdvanceMs(500);
    game.Click("INTRO_skip");
    ASSERT_TRUE(game.RunUntilState(STATE_SCREEN_01));
    testing_support::RunSteps(game, {Wait(1600), Press("Target_Colonel"), Wait(800)});
    KeepScreen(game, "first_location_story");
    testing_support::RunSteps(game, {Press("tr011_background"), Press("tr011_background"), Wait(2400)});
    ASSERT_EQ(game.Property("YN_panel", "Visible"), "1");
    KeepScreen(game, "tutorial_question");
    testing_support::RunSteps(game, {Press("YN_Yes"), Wait(800)});
    KeepScreen(game, "tutorial_first_step");
    testing_support::RunSteps(game, {Press("GAMEMENU_BookTarget"), Wait(800)});
    KeepScreen(game, "journal");
    // The tutorial skipped: the scenes below show themselves as a player who knows them sees them.
    testing_support::RunSteps(game, {Press("journal_close"), Wait(800), Press("tut_skip"), Wait(800)});

    // A search with its list, the arrow board with its objective, a close-up of the camp.
    game.EnterState(10);
    game.AdvanceMs(2000);
    KeepScreen(game, "search_with_list");
    game.EnterState(8);
    game.AdvanceMs(2000);
    KeepScreen(game, "arrow_board_objective");
    game.EnterState(9);
    game.AdvanceMs(2000);
    game.Click("tr021_skip"); // the camp's story on the first visit
    game.AdvanceMs(2000);
    game.Click("Target_zoom_1");
    game.AdvanceMs(800);
    KeepScreen(game, "close_up");
    game.ClickAt(60, 300); // beside the close-up: it closes
    game.AdvanceMs(800);

    // The fourteen pointers, each at the same point of the camp's sky, side by side.
    game.App().mCustomCursor = true;
    const int size = 96, kinds = 14, x = 960, y = 60;
    std::vector<uint32_t> strip(size_t(size) * size_t(size * kinds), 0xFF000000u);
    for (int kind = 1; kind <= kinds; ++kind) {
        game.MoveToAt(x, y);
        game.App().mCursor.SetKind(kind);
        game.RunFrames(2);
        EXPECT_EQ(game.App().mCursor.GetKind(), kind);
        // The point in the window's pixels (the play area is scaled into the full screen);
        // the pointer's picture lies within 48 of them.
        const Zestra::WidgetManager& manager = *game.App().GetWidgetManager();
        const int wx = (x - manager.appRect.x) * manager.windowRect.width / manager.appRect.width + manager.windowRect.x;
        const int wy = (y - manager.appRect.y) * manager.windowRect.height / manager.appRect.height + manager.windowRect.y;
        CopyAround(Shot(game), wx - size / 2, wy - size / 2, size, strip, size * kinds, (kind - 1) * size);
    }
    testing_support::Capture cursors;
    cursors.width = size * kinds;
    cursors.height = size;
    cursors.pixels = strip;
    Keep(cursors, "screens/pointer_kinds.png");
}

namespace {

// The folder the test command keeps the players' screenshots in.
std::string ScreenshotFolder() {
    const char* folder = std::getenv("VESPERIN_SCREENSHOTS");
    std::filesystem::create_directories(folder ? folder : "screenshots");
    return std::string(folder ? folder : "screenshots") + "/";
}

// The window's picture kept under the name, after a check that it shows something: a few
// colours at least, not one blank.
void KeepSeen(GameDriver& game, const std::string& name) {
    SCOPED_TRACE(name);
    testing_support::Capture picture = Shot(game);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < picture.pixels.size(); i += 997)
        colours.insert(picture.pixels[i]);
    EXPECT_GE(colours.size(), 4u) << "the screen is nearly blank";
    Keep(picture, ScreenshotFolder() + name + ".png");
}

// The scene entered as a "-screen" start enters it; its story windows skipped and the
// question at its entry answered no, as a player who knows them does.
void EnterSeen(GameDriver& game, int state) {
    game.EnterState(state);
    game.AdvanceMs(2000);
    panel_tests::PassStoriesAndQuestion(game);
}

// The third chapter's puzzles and their clues as a person meets them: the ritual's
// crystals and lines, then an exchange with its glows; the cellar door's board, then its
// token holding two stones; the cupboard's locks after one press; the cellar monster's eyes,
// the curtain drawn over the ones behind it and the glasses blinded by the sphere's light;
// the station yard's stopped clock and the journal's page on it; the soldier's diary; the
// station clock's pieces on their boards.
void KeepChapter3Puzzles(GameDriver& game) {
    using namespace testing_support::steps;
    auto* river = dynamic_cast<TScreen_08*>(game.App().GetScene(23));
    ASSERT_NE(river, nullptr);
    river->m_bFakeCrystalTaken = true;
    EnterSeen(game, 39);
    game.App().mInventory.AddItem("Fake Crystal", "inventrory_fake_crystal");
    for (const char* shard : {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2",
                              "inventrory_crystal_shard_cnt3", "inventrory_crystal_shard_cnt4",
                              "inventrory_crystal_shard_cnt5"})
        game.App().mInventory.AddItem("Crystal Shard", shard);
    testing_support::RunSteps(game, testing_support::RitualLayingPath());
    KeepSeen(game, "chapter3_ritual");
    testing_support::RunSteps(game, {Press("c1"), Press("c7"), Wait(1000)});
    game.MoveToAt(990, 600);
    KeepSeen(game, "chapter3_ritual_exchanged");

    EnterSeen(game, 42);
    game.App().mInventory.AddItem("Cellar Handle", "inventory_cellar_handle");
    testing_support::RunSteps(game, testing_support::CellarDoorHandlePath());
    KeepSeen(game, "chapter3_cellar_door");
    testing_support::RunSteps(game, {Press("affector"), Wait(800), Press("rotate"), Wait(800)});
    game.MoveToAt(990, 600);
    KeepSeen(game, "chapter3_cellar_door_token");

    EnterSeen(game, 41);
    testing_support::RunSteps(game, {Press("Target_zoom_3"), Wait(1000), Press("z3_Target_lock2"), Wait(800)});
    game.MoveToAt(990, 600);
    KeepSeen(game, "chapter3_cupboard_locks");

    EnterSeen(game, 44);
    testing_support::RunSteps(game, {Press("click_shtorka"), Wait(1000), Press("Target_click_sphere"), Wait(1500)});
    game.MoveToAt(990, 600);
    KeepSeen(game, "chapter3_cellar_eyes");

    EnterSeen(game, 30);
    testing_support::RunSteps(game, {Press("clock"), Wait(500)});
    KeepSeen(game, "chapter3_yard_clock");
    testing_support::RunSteps(game, {Press("GAMEMENU_BookTarget"), Wait(1000)});
    ASSERT_TRUE(game.HasWidget("journal_clock"));
    KeepSeen(game, "chapter3_clock_page");
    testing_support::RunSteps(game, {Press("journal_close"), Wait(800)});

    EnterSeen(game, 48);
    testing_support::RunSteps(game, testing_support::HallSkeletonPath());
    testing_support::RunSteps(game, {Press("Target_zoom_1"), Wait(1500), Press("z1_cloth_wrapping"), Wait(1500),
                                     Press("z1_Target_next_page"), Wait(800)});
    game.MoveToAt(990, 600);
    KeepSeen(game, "chapter3_diary");
    testing_support::RunSteps(game, {Press("global_zoom_frame_close_button"), Wait(1500)});

    EnterSeen(game, 49);
    game.App().mInventory.AddItem("Locker Key", "inventory_locker_key");
    game.App().mInventory.AddItem("Metal Puzzle", "inventory_metal_puzzle");
    testing_support::RunSteps(game, testing_support::ClockLockerPath());
    testing_support::RunSteps(game, {testing_support::DropClockPiece(0, 1, 641, 438)});
    game.MoveToAt(990, 600);
    KeepSeen(game, "chapter3_station_clock");
}

} // namespace

TEST(PlayerScreens, EveryChapterTheJournalTheEndAndTheNameEntryOnAWideScreen) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the game_seen_xvfb test)";
    std::unique_ptr<platform::WindowService> sdl = platform::CreateSdlWindowService();
    ASSERT_TRUE(sdl->Available());
    GameDriver::Options options;
    options.window = sdl.get(); // nobody has played yet: the name entry opens
    options.arguments = "-16:10";
    GameDriver game(options);

    game.OpenMainMenu();
    game.AdvanceMs(1000);
    ASSERT_TRUE(game.App().mMenu->m_Login.IsShown());
    game.Click("LoginName"); // where most people click first
    game.AdvanceMs(300);
    KeepSeen(game, "name_entry_clicked");
    // Whatever the box holds around the caret goes before the name is typed.
    for (int key = 0; key < 20; ++key) {
        game.PressKey(platform::VK_BACK);
        game.PressKey(platform::VK_DELETE);
    }
    game.TypeText("Ann");
    game.Click("Login_OK");
    game.AdvanceMs(500);
    ASSERT_FALSE(game.App().mMenu->m_Login.IsShown());

    // A new game: the intro's words, then the first location.
    game.Click("MAINMENU_play");
    game.AdvanceMs(800);
    game.Click("difficulty_button");
    ASSERT_TRUE(game.RunUntilState(STATE_INTRO));
    game.AdvanceMs(1000);
    KeepSeen(game, "intro");
    game.Click("INTRO_skip");
    ASSERT_TRUE(game.RunUntilState(STATE_SCREEN_01));
    // The colonel's story, told over the first location when he is pressed, as it is read.
    bool toldAStory = false;
    game.AdvanceMs(3000); // he walks in
    panel_tests::PassStoriesAndQuestion(game);
    if (game.App().mTutorialWindow.m_bOpened) {
        game.App().mTutorialWindow.Close();
        game.AdvanceMs(800);
    }
    game.Click("Target_Colonel");
    game.AdvanceMs(1500);
    panel_tests::PassStoriesAndQuestion(game, [&] {
        if (!std::exchange(toldAStory, true))
            KeepSeen(game, "story");
    });
    EXPECT_TRUE(toldAStory) << "the colonel tells no story";

    const struct {
        int state;
        const char* name;
    } scenes[] = {
        {7, "chapter1_location"},  {10, "chapter1_search"}, {8, "chapter1_puzzle"},
        {26, "chapter2_location"}, {28, "chapter2_search"}, {36, "chapter2_puzzle"},
        {40, "chapter3_location"}, {43, "chapter3_search"}, {49, "chapter3_puzzle"},
    };
    for (const auto& scene : scenes) {
        EnterSeen(game, scene.state);
        ASSERT_EQ(game.State(), scene.state) << scene.name;
        KeepSeen(game, scene.name);
    }

    // The arrow board played to its win: its slots, and nothing left of the pieces that
    // went through them.
    EnterSeen(game, 8);
    std::vector<testing_support::DriverStep> board = testing_support::ArrowBoardPath();
    board.resize(testing_support::StepIndex(board, "wait 10000 ms") + 1);
    testing_support::RunSteps(game, board);
    EXPECT_EQ(game.App().GetScene(8)->m_iCurState, 1) << "the arrow board is not won";
    KeepSeen(game, "chapter1_puzzle_won");

    // A close-up of the first and of the second chapter opened before their steps: only
    // what can be pressed there now shows.
    const struct {
        int state, closeUp;
        const char* name;
    } closeUps[] = {{12, 0, "chapter1_close_up"}, {34, 2, "chapter2_close_up"}};
    for (const auto& closeUp : closeUps) {
        EnterSeen(game, closeUp.state);
        auto* location = dynamic_cast<TLocationScene*>(game.App().GetScene(closeUp.state));
        ASSERT_TRUE(location && location->OpenZoom(closeUp.closeUp, true, true)) << closeUp.name;
        game.AdvanceMs(800);
        KeepSeen(game, closeUp.name);
        location->OpenZoom(closeUp.closeUp, false, true);
        game.AdvanceMs(1200);
    }

    // The range-finder before the camp's lantern: the sign refused, and why.
    EnterSeen(game, 46);
    game.Click("signs_s");
    game.AdvanceMs(800);
    KeepSeen(game, "chapter3_range_finder");

    // The river's hook spot: its words say what it takes now, a hand to lift the rod, then
    // the hook.
    EnterSeen(game, 23);
    KeepSeen(game, "river_hook_spot");
    game.Click("Target_use_fish-hook");
    game.AdvanceMs(2500);
    KeepSeen(game, "river_hook_spot_lifted");

    // The journal open on a page, and the case, over a location.
    EnterSeen(game, 9);
    if (game.App().GetTasks().empty())
        game.App().AddTask("task_loc_02_archeologists_camp");
    game.Click("GAMEMENU_BookTarget");
    game.AdvanceMs(800);
    ASSERT_TRUE(game.HasWidget("journal_book"));
    KeepSeen(game, "journal_page");
    game.Click("journal_close");
    game.AdvanceMs(800);
    game.Click("GAMEMENU_map"); // the clock turns into the map, and back
    game.AdvanceMs(800);
    KeepSeen(game, "map");
    game.Click("GAMEMENU_map");
    game.AdvanceMs(800);
    game.Click("GAMEMENU_case");
    game.AdvanceMs(500);
    KeepSeen(game, "case");
    game.Click("case_close");
    game.AdvanceMs(500);

    // Nine items carried: the panel lowered shows only its edge with the raise button; raised
    // from the bottom edge, the strip and its arrows; the right arrow brings the ninth in.
    std::vector<testing_support::DriverStep> nine;
    for (const char* item : {"Saw", "Knife", "Bowl", "Wheel", "Trowel", "Wrench", "Spade", "Scutch", "Hatchet"}) {
        std::string widget = std::string("inventory_") + item;
        std::transform(widget.begin(), widget.end(), widget.begin(), ::tolower);
        nine.push_back(testing_support::steps::Grant(widget, item));
    }
    testing_support::RunSteps(game, nine);
    game.MoveToAt(512, 300);
    game.AdvanceMs(1500);
    EXPECT_FALSE(game.App().mInventory.IsHudRaised());
    KeepSeen(game, "panel_lowered_nine_items");
    game.MoveToAt(300, 760);
    game.AdvanceMs(800);
    EXPECT_TRUE(game.App().mInventory.IsHudUp());
    KeepSeen(game, "panel_raised_nine_items");
    game.Click("GAMEMENU_RArrow");
    game.AdvanceMs(300);
    KeepSeen(game, "panel_raised_ninth_item");

    // The lantern taken in the tent's close-up: the journal opens on the range-finder's
    // code, the page that came with it.
    game.App().mInventory.AddItem("Raw Gas", "inventory_raw_gas");
    game.App().mInventory.AddItem("Lighter", "inventory_lighter");
    testing_support::RunSteps(game, {testing_support::steps::Press("Target_zoom_3"), testing_support::steps::Wait(1500),
                                     testing_support::steps::Carry("inventory_raw_gas", "z3_lantern"),
                                     testing_support::steps::Wait(1500),
                                     testing_support::steps::Carry("inventory_lighter", "z3_lantern"),
                                     testing_support::steps::Wait(1500), testing_support::steps::Press("z3_lantern"),
                                     testing_support::steps::Wait(2500)});
    ASSERT_TRUE(game.App().HasTask("task_loc_02_code1_range_finder"));
    game.Click("GAMEMENU_BookTarget");
    game.AdvanceMs(800);
    ASSERT_TRUE(game.HasWidget("journal_range_finder_sign"));
    KeepSeen(game, "journal_range_finder");
    game.Click("journal_close");
    game.AdvanceMs(800);
    // The range-finder it opens: the ring turned into its window, where it glows; the right
    // sign, then the controls.
    EnterSeen(game, 46);
    testing_support::RunSteps(game, {testing_support::TurnLensRing(), testing_support::steps::Wait(500)});
    KeepSeen(game, "chapter3_range_finder_focused");
    testing_support::RunSteps(game, {testing_support::steps::Press("signs_s"), testing_support::steps::Wait(500),
                                     testing_support::steps::Press("signs_s"), testing_support::steps::Wait(800)});
    testing_support::RunSteps(game, {testing_support::steps::Press("0_c"), testing_support::steps::Press("tumblr"),
                                     testing_support::steps::Wait(500)});
    game.MoveToAt(990, 200); // off the switch's words
    KeepSeen(game, "chapter3_range_finder_controls");

    KeepChapter3Puzzles(game);

    // The second chapter's puzzles and their clues. The gate lock's first board, its
    // pushers flipped by three steps up, and the third board's sliders.
    using namespace testing_support::steps;
    auto carry = [&](std::initializer_list<std::pair<const char*, const char*>> items) {
        for (const auto& [widget, name] : items)
            game.App().mInventory.AddItem(name, widget);
    };
    carry({{"inventory_tin-opener", "Tin Opener"}, {"inventory_lockpick", "Lockpick"}});
    EnterSeen(game, 24);
    const std::vector<testing_support::DriverStep> lock = testing_support::LockPath();
    size_t next = 0;
    testing_support::RunSteps(game, testing_support::StepsUntil(lock, next, "press u_arrow"));
    KeepSeen(game, "chapter2_gate_lock");
    testing_support::RunSteps(game, {Press("u_arrow"), Press("u_arrow"), Press("u_arrow"), Wait(300)});
    KeepSeen(game, "chapter2_gate_lock_flipped");
    for (int level = 1; level <= 2; ++level) {
        std::vector<std::string> arrows = testing_support::LockSolution(level);
        if (level == 1)
            arrows.erase(arrows.begin(), arrows.begin() + 3);
        for (const std::string& arrow : arrows)
            game.Click(arrow);
        game.AdvanceMs(1600);
    }
    KeepSeen(game, "chapter2_gate_lock_sliders");
    // The vines, crossing ones red and free ones green.
    carry({{"inventory_glove", "Glove"}});
    EnterSeen(game, 27);
    testing_support::RunSteps(game, {Carry("inventory_glove", "Target_use_glove"), Wait(800)});
    KeepSeen(game, "chapter2_vines");
    // The machinist's manual opened in the yard's outhouse, and its journal page.
    carry({{"inventory_metal-working_saw", "Metal Working Saw"}});
    EnterSeen(game, 30);
    testing_support::RunSteps(game, {Press("Target_zoom_1"), Wait(800),
                                     Carry("inventory_metal-working_saw", "z1_Target_use_metal-working_saw"), Wait(800),
                                     Press("z1_door"), Wait(800), Press("z1_instructions_for_train"), Wait(800)});
    KeepSeen(game, "chapter2_train_manual");
    testing_support::RunSteps(game, {Press("z1_instructions"), Wait(800), Press("global_zoom_frame_close_button"),
                                     Wait(800), Press("GAMEMENU_BookTarget"), Wait(800)});
    ASSERT_TRUE(game.HasWidget("journal_train_manual_step1"));
    KeepSeen(game, "chapter2_journal_train_manual");
    testing_support::RunSteps(game, {Press("journal_close"), Wait(800)});
    // The control box's bars with their teeth and the frame's openings, then the socket.
    EnterSeen(game, 32);
    KeepSeen(game, "chapter2_control_box");
    testing_support::RunSteps(game, testing_support::ControlBarsPath());
    KeepSeen(game, "chapter2_control_box_cleared");
    // The stone lock: the weights with their pounds in the slots, then the snake's field.
    carry({{"inventory_small_statuette", "Small Statuette"}, {"inventory_leaden_statuette", "Leaden Statuette"},
           {"inventory_heavy_stone", "Heavy Stone"}, {"inventory_cannon-ball", "Massive Stalactite"}});
    EnterSeen(game, 36);
    testing_support::RunSteps(game, {Carry("inventory_small_statuette", "Target_weight4"),
                                     Carry("inventory_leaden_statuette", "Target_weight2"),
                                     Carry("inventory_heavy_stone", "Target_weight1"),
                                     Carry("inventory_cannon-ball", "Target_weight3"), Wait(1600)});
    KeepSeen(game, "chapter2_stone_lock_weights");
    // Sorted by two exchanges; one snake piece on its outline, one beside its own.
    testing_support::RunSteps(game, {Press("weight3"), Press("weight1"), Wait(300), Press("weight4"),
                                     Press("weight3"), Wait(2000), Press("snake3"), PressAt(434, 345), Wait(300),
                                     Press("snake4"), PressAt(494, 345), Wait(300)});
    KeepSeen(game, "chapter2_stone_lock_snake");
    // The toy bunny laid in the mummy cave after the rockfall: the head on, two limbs
    // stuffed and their seams drawn, one of them on its seam.
    carry({{"inventory_hatchet2", "Hatchet"}, {"inventory_torn_toy_bunny", "Torn Toy Bunny"}});
    EnterSeen(game, 26);
    testing_support::RunSteps(game, testing_support::IslandLeveePath());
    game.EnterState(33);
    game.AdvanceMs(600);
    testing_support::RunSteps(game, testing_support::MummyRockfallPath());
    testing_support::RunSteps(game, {Press("Target_zoom_1"), Wait(800),
                                     Carry("inventory_torn_toy_bunny", "z1_Target_use_bunny"), Wait(600),
                                     Press("z1_Head"), Press("z1_Target_Head"), Wait(600), Press("z1_padding"),
                                     Press("z1_Larm_sd"), Press("z1_Rleg_sd"), Wait(600), PressAt(230, 120), Wait(600),
                                     Press("z1_Larm"), Press("z1_Target_Larm"), Wait(800)});
    game.MoveToAt(900, 650);
    KeepSeen(game, "chapter2_toy_bunny");
    // The wall painting of the crystal cave, and the journal's page it gives.
    EnterSeen(game, 35);
    auto* cave = dynamic_cast<TLocationScene*>(game.App().GetScene(35));
    ASSERT_TRUE(cave && cave->OpenZoom(0, true, true));
    game.AdvanceMs(800);
    KeepSeen(game, "chapter2_wall_painting");
    cave->OpenZoom(0, false, true);
    game.AdvanceMs(1200);
    game.Click("GAMEMENU_BookTarget");
    game.AdvanceMs(800);
    ASSERT_TRUE(game.HasWidget("journal_map_of_crystal_panel1"));
    KeepSeen(game, "chapter2_journal_wall_painting");
    game.Click("journal_close");
    game.AdvanceMs(800);

    game.EnterState(STATE_GAMEEND);
    game.AdvanceMs(2000);
    KeepSeen(game, "game_end");
}

// The first chapter's puzzles and the clues that solve them, as a person sees them on a
// wide screen: the plank ford with the plank in hand turned to the next gap, the celtic
// cross half placed, the smeared map and the walk it guides, the secret note hung against
// the light and then read through the glass, the journal's page of the statue's code and
// the medallion set to it, the rings lock with one clock upright, the safe's handle half
// built, and the journal's page of the swamp-gas vision.
TEST(PlayerScreens, TheFirstChaptersPuzzlesAndTheirClues) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the game_seen_xvfb test)";
    std::unique_ptr<platform::WindowService> sdl = platform::CreateSdlWindowService();
    ASSERT_TRUE(sdl->Available());
    GameDriver::Options options;
    options.player = "Ann";
    options.window = sdl.get();
    options.arguments = "-16:10";
    GameDriver game(options);
    using namespace testing_support::steps;
    auto run = [&](const std::vector<testing_support::DriverStep>& steps) { testing_support::RunSteps(game, steps); };
    auto carry = [&](std::initializer_list<std::pair<const char*, const char*>> items) {
        for (const auto& [widget, name] : items)
            game.App().mInventory.AddItem(name, widget);
    };

    carry({{"inventory_wooden_planks_1", "Wooden Planks"}, {"inventory_wooden_planks_2", "Wooden Planks"}});
    EnterSeen(game, 13);
    run({Carry("inventory_wooden_planks_1", "Target_doski"), Wait(600), Carry("inventory_wooden_planks_2", "Target_doski"),
         Wait(600), Press("doski"), Press("Target_d1"), Press("doski"), RightPress("04p1_background"), Wait(300)});
    KeepSeen(game, "chapter1_plank_ford");
    game.Click("Target_d2");

    carry({{"inventory_trowel", "Trowel"}, {"inventory_snowflake_puzzle", "Snowflake Puzzle"}});
    EnterSeen(game, 15);
    std::vector<testing_support::DriverStep> cross = testing_support::CelticCrossPath();
    cross.resize(testing_support::StepIndex(cross, "press x3y1") + 2);
    run(cross);
    game.MoveToAt(900, 600);
    KeepSeen(game, "chapter1_celtic_cross");

    carry({{"inventory_piece_of_coal", "Piece of Coal"}});
    EnterSeen(game, 16);
    run({Press("Target_zoom_1"), Wait(1000), Press("z1_map"), Wait(800)});
    KeepSeen(game, "chapter1_smeared_map");
    run({Carry("inventory_piece_of_coal", "z1_map_big"), Wait(3000), Press("Target_01"), Wait(700), Press("Target_02"),
         Wait(700)});
    KeepSeen(game, "chapter1_maze_walk");

    carry({{"inventory_secret_note", "Secret Note"}, {"inventory_magnifying_glass", "Magnifying Glass"}});
    EnterSeen(game, 20);
    run({Press("Target_zoom_1"), Wait(1000), Press("z1_prish_up"), Wait(1000),
         Carry("inventory_secret_note", "z1_Target_use_letter"), Wait(1000)});
    KeepSeen(game, "chapter1_note_hung");
    run({Carry("inventory_magnifying_glass", "z1_letter"), Wait(1000)});
    game.MoveToAt(900, 600);
    KeepSeen(game, "chapter1_note_read");
    run({Press("GAMEMENU_BookTarget"), Wait(1000)});
    ASSERT_TRUE(game.HasWidget("journal_saint_statue_wheel1"));
    KeepSeen(game, "journal_saint_statue_code");
    run({Press("journal_close"), Wait(1000)});

    carry({{"inventory_crystal_eye1", "Crystal Eye"}, {"inventory_crystal_eye2", "Crystal Eye"}});
    EnterSeen(game, 18);
    run({Press("Target_zoom_3"), Wait(1000), Carry("inventory_crystal_eye1", "z3_Target_use_crystal"), Wait(1000),
         Carry("inventory_crystal_eye2", "z3_Target_use_crystal"), Wait(1500)});
    for (const auto& [wheel, presses] : {std::pair<const char*, int>{"z3_Target_code1", 3}, {"z3_Target_code2", 5},
                                         {"z3_Target_code3", 7}})
        for (int press = 0; press < presses; ++press)
            game.Click(wheel);
    game.AdvanceMs(1000);
    game.MoveToAt(900, 600);
    KeepSeen(game, "chapter1_saint_statue");

    carry({{"inventory_hatchet", "Hatchet"},
           {"inventory_bas-relief_piece_1", "Bas-relief piece"},
           {"inventory_bas-relief_piece_2", "Bas-relief piece"},
           {"inventory_bas-relief_piece_3", "Bas-relief piece"}});
    EnterSeen(game, 19);
    run({Carry("inventory_hatchet", "Target_use_hatchet"), Wait(600), Press("Target_use_hatchet"), Wait(600),
         Press("Target_use_hatchet"), Wait(600)});
    for (const char* n : {"1", "2", "3"})
        run({Carry(std::string("inventory_bas-relief_piece_") + n, std::string("Target_use_bas-relief_piece_") + n),
             Wait(600)});
    // The grip taken half round its ring, to the other side of the centre.
    auto at = [&](const char* property) { return std::atof(game.Property("arrow_1", property).c_str()); };
    game.DragToAt("arrow_1", int(at("Left") + at("Width") / 2 - 120), int(at("Top") + at("Height") / 2));
    game.AdvanceMs(1000);
    game.MoveToAt(900, 600);
    KeepSeen(game, "chapter1_rings_lock");

    carry({{"inventory_seal_ring", "Seal Ring"}});
    EnterSeen(game, 21);
    run({Carry("inventory_seal_ring", "Target_use_seal_ring"), Wait(1000), Press("seal_ring"), Wait(1000), Press("1bZ"),
         Press("Target_1"), Press("1cZ"), Press("Target_1"), Press("2bZ"), Press("Target_2"), Press("3bZ")});
    game.MoveToAt(740, 300);
    game.AdvanceMs(300);
    KeepSeen(game, "chapter1_safe");
    game.Click("Target_3");

    game.App().AddTask("task_loc_03_monster_takes_boy");
    game.Click("GAMEMENU_BookTarget");
    game.AdvanceMs(1000);
    ASSERT_TRUE(game.HasWidget("journal_monster_takes_boy"));
    KeepSeen(game, "journal_swamp_gas_vision");
}
