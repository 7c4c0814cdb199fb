// The loop paints and presents a frame only when something on the screen changed, and
// never faster than the display shows frames; what the player sees is the same as when
// every update painted the whole screen.
#include "game/app/GameApp.h"
#include "platform/WindowService.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/support/GameDriver.h"
#include "tests/support/XCapture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using testing_support::Chapter1RunLegs;
using testing_support::GameDriver;
using testing_support::GameProfile;

// The second tester's game, as the chapter's run plays it.
std::unique_ptr<GameDriver> ChapterGame(GameDriver::Options options) {
    auto profile = std::make_shared<GameProfile>();
    WriteTesterSetting(*profile, true, "Mara");
    options.player = "Mara";
    return std::make_unique<GameDriver>(profile, options);
}

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Loop steps until a draw has followed the last update: the screen image holds what the
// loop last painted of the state as it is now.
void RunToADraw(GameDriver& game) {
    game.App().LoopStep(nullptr);
    for (int guard = 0; game.App().Loop().updatedSinceDraw && guard < 100; ++guard)
        game.App().LoopStep(nullptr);
}

// The pixels that differ between two pictures of one size; -1 for none or two sizes.
int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size() || a.empty())
        return -1;
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    return differing;
}

// The pixels of the picture the loop last presented that a full repaint of the screen
// now paints differently.
int DifferingPixels(GameDriver& game) {
    RunToADraw(game);
    const std::vector<uint32_t> shown = game.ShownFrame();
    game.Present(); // everything painted afresh
    const std::vector<uint32_t> whole = game.ShownFrame();
    return Differing(shown, whole);
}

// The first hidden-object search, the excavation.
const int kSearchState = 10;

// A moment of play, reached from the one before.
struct Moment {
    const char* what;
    std::function<void(GameDriver&)> reach;
};

} // namespace

TEST(StillScreens, WhatTheLoopShowsIsWhatAFullRepaintShows) {
    GameDriver::Options options;
    options.paintEveryFrame = true;
    std::unique_ptr<GameDriver> game = ChapterGame(options);
    const std::vector<testing_support::Chapter1Leg>& legs = Chapter1RunLegs();
    const Moment moments[] = {
        {"the main menu fading in", [](GameDriver& g) { g.SkipLogos(); }},
        {"the main menu at rest", [](GameDriver& g) { g.OpenMainMenu(); g.RunAsProgramMs(1500); }},
        {"a menu button under the pointer", [](GameDriver& g) { g.MoveTo("MAINMENU_play"); g.RunAsProgramMs(300); }},
        {"the pointer gone again", [](GameDriver& g) { g.MoveToAt(5, 5); g.RunAsProgramMs(300); }},
        // Small changes whose old and new places both show: the pointer over a button's
        // edge and off it, a glow and the title's colours part-way through their cycles.
        {"the pointer on a button's edge", [](GameDriver& g) { g.MoveTo("MAINMENU_play"); g.RunAsProgramMs(40); }},
        {"the pointer just past it", [](GameDriver& g) { g.MoveToAt(3, 700); g.RunAsProgramMs(30); }},
        {"the title mid-cycle", [](GameDriver& g) { g.RunAsProgramMs(730); }},
        {"the first location", [&legs](GameDriver& g) { testing_support::RunSteps(g, legs[0].steps); }},
        {"the first location's particles a moment on", [](GameDriver& g) { g.RunAsProgramMs(170); }},
        {"the first location a while later", [](GameDriver& g) { g.RunAsProgramMs(1500); }},
        {"the arrow board", [&legs](GameDriver& g) { testing_support::RunSteps(g, legs[1].steps); }},
        {"the arrow board at rest", [](GameDriver& g) { g.RunAsProgramMs(1500); }},
        // A search: its dust, the hint button's light, the panel's labels.
        {"a search", [](GameDriver& g) { g.App().SetState(kSearchState); g.RunAsProgramMs(1500); }},
        {"a search a moment on", [](GameDriver& g) { g.RunAsProgramMs(170); }},
        {"a search at rest", [](GameDriver& g) { g.RunAsProgramMs(1500); }},
        {"a search's hint button under the pointer", [](GameDriver& g) { g.MoveTo("GAMEMENU_hint_zone"); g.RunAsProgramMs(300); }},
    };
    for (const Moment& m : moments) {
        m.reach(*game);
        EXPECT_EQ(DifferingPixels(*game), 0) << m.what;
    }
}

// The data a test program keeps for all its games (pictures shared between them) shows
// the same frames as data each game reads for itself, also to a game after one that
// played on the same pictures.
TEST(StillScreens, KeptDataShowsWhatDataReadAnewShows) {
    const std::vector<testing_support::Chapter1Leg>& legs = Chapter1RunLegs();
    auto framesOf = [&legs](bool keep) {
        GameDriver::Options options;
        options.keepReadData = keep;
        std::unique_ptr<GameDriver> game = ChapterGame(options);
        std::vector<std::vector<uint32_t>> frames;
        game->OpenMainMenu();
        game->Present();
        frames.push_back(game->ShownFrame());
        for (int leg = 0; leg < 2; ++leg) {
            testing_support::RunSteps(*game, legs[size_t(leg)].steps);
            game->Present();
            frames.push_back(game->ShownFrame());
        }
        return frames;
    };
    const std::vector<std::vector<uint32_t>> own = framesOf(false);
    ASSERT_FALSE(own.back().empty());
    EXPECT_TRUE(framesOf(true) == own);
    EXPECT_TRUE(framesOf(true) == own);
}

namespace {

// Full screen, where nothing but the loop paces the presents: the display's refresh of
// 60 Hz allows 60 frames a second. Prints the
// processor time the loop takes per second of the program's pace on each screen (the
// goals hold for an optimised build).
void ExpectFramesNoFasterThanTheDisplay(platform::WindowService* window) {
    GameDriver::Options options;
    options.windowed = false;
    options.window = window;
    options.paintEveryFrame = true; // every frame's pixels, as the program paints them
    std::unique_ptr<GameDriver> game = ChapterGame(options);
    const std::vector<testing_support::Chapter1Leg>& legs = Chapter1RunLegs();
    struct Screen {
        const char* what;
        std::function<void(GameDriver&)> reach;
        double goalPercent;
    } screens[] = {
        {"the main menu", [](GameDriver& g) { g.OpenMainMenu(); }, 5},
        {"the first location", [&legs](GameDriver& g) { testing_support::RunSteps(g, legs[0].steps); }, 5},
        {"the arrow board", [&legs](GameDriver& g) { testing_support::RunSteps(g, legs[1].steps); }, 10},
        {"a search", [](GameDriver& g) { g.App().SetState(kSearchState); }, 5},
    };
    for (const Screen& s : screens) {
        s.reach(*game);
        game->RunAsProgramMs(1000); // what was moving settles
        const int before = game->FramesPresented();
        const double cpu = CpuMs();
        game->RunAsProgramMs(3000);
        const int frames = game->FramesPresented() - before;
        std::printf("%s%s: %.1f %% of a core, %.0f frames a second (goals: under %.0f %%, at most 60)\n",
                    window ? "in an X window, " : "", s.what, (CpuMs() - cpu) / 3000 * 100, frames / 3.0,
                    s.goalPercent);
        EXPECT_LE(frames, 3000 * 60 / 1000 + 1) << s.what;
    }
}

} // namespace

TEST(StillScreens, FramesComeNoFasterThanTheDisplayShowsThem) { ExpectFramesNoFasterThanTheDisplay(nullptr); }

namespace {

// The game window's picture once the X server has taken the last frame.
std::vector<uint32_t> WindowPicture() {
    testing_support::Capture picture;
    for (int attempt = 0; attempt < 20 && picture.pixels.empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        testing_support::CaptureWindow("Vesperin 3", picture);
    }
    return picture.pixels;
}

} // namespace

// A real window written only where frames changed shows what one shown the whole frame
// shows: its surface keeps the rest. (Scaled parts: the presenter's own tests.)
TEST(StillScreensOnScreen, TheWindowShowsWhatAWholePresentShows) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the game_idle_xvfb test)";
    std::unique_ptr<platform::WindowService> sdl = platform::CreateSdlWindowService();
    ASSERT_TRUE(sdl->Available());
    GameDriver::Options options;
    options.window = sdl.get();
    std::unique_ptr<GameDriver> game = ChapterGame(options);
    const std::vector<testing_support::Chapter1Leg>& legs = Chapter1RunLegs();
    const Moment moments[] = {
        {"the main menu", [](GameDriver& g) { g.OpenMainMenu(); g.RunAsProgramMs(1500); }},
        {"a button under the pointer", [](GameDriver& g) { g.MoveTo("MAINMENU_play"); g.RunAsProgramMs(400); }},
        {"the first location", [&legs](GameDriver& g) { testing_support::RunSteps(g, legs[0].steps); g.RunAsProgramMs(700); }},
    };
    for (const Moment& m : moments) {
        m.reach(*game);
        RunToADraw(*game);
        // What the window shows once the server has taken the last frame, sent where it
        // changed...
        game->App().Redraw(nullptr);
        const std::vector<uint32_t> shown = WindowPicture();
        // ...and once the same frame is sent to it whole.
        sdl->GetPresenter(game->App().MainWindow())->Invalidate();
        game->App().Redraw(nullptr);
        EXPECT_EQ(Differing(shown, WindowPicture()), 0) << m.what;
    }
}

TEST(StillScreensOnScreen, FramesComeNoFasterThanTheDisplayShowsThem) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the game_idle_xvfb test)";
    std::unique_ptr<platform::WindowService> sdl = platform::CreateSdlWindowService();
    ASSERT_TRUE(sdl->Available());
    ExpectFramesNoFasterThanTheDisplay(sdl.get());
}
