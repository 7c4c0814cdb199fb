// Every mini-game with a reset, won by its skip: a press where its reset stood, once the
// win has come to rest, changes nothing drawn, and the puzzle looks as won when the player
// comes back and when the game is loaded, as a game saved at the win loads.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/gameplay/Scene.h"
#include "game/menu/Menu.h"
#include "platform/WindowMessages.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/game/scenes/chapter2/Screen_08P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_15P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace won_puzzles_test {

using namespace testing_support;
using namespace testing_support::steps;

const char* const kTester = "Mara"; // the second tester, granted a scene's items on entry

// What the puzzle's own layout draws, widget by widget: shown or not, its tile frame, place
// and turn. Widgets a looping animation moves are left out: they never stand still.
std::map<std::string, std::string> Look(int state) {
    std::map<std::string, std::string> look;
    auto* scene = dynamic_cast<TScene*>(gGameApp->GetScene(state));
    std::set<hxWidget*>* widgets = scene ? g_pHxManager->GetLayoutWidgets(scene->LayoutFile()) : nullptr;
    if (!widgets || gGameApp->GetState() != state)
        return look;
    std::set<std::string> looping;
    for (const auto& [name, entry] : g_pHxAnimationRegistry->Entries())
        if (entry.container && entry.container->IsPlaying() && entry.container->bLoop)
            for (const auto& [track, keys] : entry.container->Tracks())
                looping.insert(track.substr(0, track.find('|')));
    for (hxWidget* widget : *widgets) {
        if (looping.count(widget->GetName()))
            continue;
        std::ostringstream drawn;
        drawn << "Visible " << widget->GetIntByName("Visible");
        if (widget->GetIntByName("Visible") != 0) {
            drawn << ", frame " << widget->GetIntByName("TileAnimFrameIndex");
            for (const char* property : {"Left", "Top", "Rotate"})
                drawn << ", " << property << " " << std::lround(widget->GetFloatByName(property));
        }
        look[widget->GetName()] = drawn.str();
    }
    return look;
}

// The look once it has stood still for a moment (the win's and the entry's animations
// over, and its story told), or the last one seen before the game left the puzzle by
// itself.
std::map<std::string, std::string> SettledLook(GameDriver& game, int state) {
    const auto* scene = dynamic_cast<const TScene*>(gGameApp->GetScene(state));
    for (int frames = 0; frames < 3000 && scene && scene->StoryPlays() && game.State() == state; ++frames)
        game.RunFrames(1);
    std::map<std::string, std::string> look = Look(state), before;
    for (int step = 0; step < 40 && look != before && game.State() == state; ++step) {
        before = look;
        game.AdvanceMs(150);
        if (game.State() == state)
            look = Look(state);
    }
    return look;
}

void ExpectLookOf(const std::map<std::string, std::string>& won, const std::map<std::string, std::string>& seen) {
    EXPECT_FALSE(won.empty());
    for (const auto& [widget, drawn] : won) {
        auto at = seen.find(widget);
        EXPECT_EQ(at == seen.end() ? std::string("not drawn") : at->second, drawn) << widget;
    }
}

struct Puzzle {
    const char* what;
    int state, location;
    int won; // the progress word from which it is won
    bool tester;
    std::vector<std::pair<const char*, const char*>> items; // carried in: widget, English name
    std::vector<DriverStep> opening; // from the entry to the puzzle open, its skip button filling
};

std::vector<DriverStep> CelticCrossOpening() {
    std::vector<DriverStep> path = CelticCrossPath();
    path.resize(StepIndex(path, "press " + CelticCrossSolvingMoves()[0].first));
    return path;
}

std::vector<DriverStep> RingsOpening() {
    std::vector<DriverStep> path = RingsLockPath();
    auto isTurn = [](const DriverStep& step) { return step.kind == DriverStep::Kind::kCall; };
    path.erase(std::find_if(path.begin(), path.end(), isTurn), path.end()); // the rings' turns
    return path;
}

std::vector<DriverStep> GateLockOpening() {
    std::vector<DriverStep> path = LockPath();
    path.resize(StepIndex(path, "press " + LockSolution(1)[0]));
    return path;
}

std::vector<DriverStep> StoneLockOpening() {
    std::vector<DriverStep> path = WeightsPlacingPath({1, 2, 3, 4});
    path.push_back(Wait(4000)); // the pans sink: the snake's stage
    return path;
}

TEST(WonPuzzles, AWonPuzzlesResetUndoesNothingAndItStaysWonOnReturnAndLoad) {
    const Puzzle puzzles[] = {
        {"the arrow board", 8, 7, 1, false, {}, {}},
        {"the celtic cross", 15, 14, 2, false,
         {{"inventory_trowel", "Trowel"}, {"inventory_snowflake_puzzle", "Snowflake Puzzle"}}, CelticCrossOpening()},
        {"the rings lock", 19, 18, 2, true, {}, RingsOpening()},
        {"the gate lock", 24, 23, 4, false,
         {{"inventory_tin-opener", "Tin Opener"}, {"inventory_lockpick", "Lockpick"}}, GateLockOpening()},
        {"the vines", 27, 26, 2, false, {{"inventory_glove", "Glove"}}, {Carry("inventory_glove", "Target_use_glove")}},
        {"the control box", 32, 30, 1, false, {}, {}},
        {"the stone lock", 36, 35, 3, true, {}, StoneLockOpening()},
        {"the cellar door", 42, 41, 2, false, {{"inventory_cellar_handle", "Cellar Handle"}}, CellarDoorHandlePath()},
        {"the range-finder", 46, 45, 2, true, {}, RangeFinderLensPath()},
        {"the station clock", 49, 48, 2, false,
         {{"inventory_locker_key", "Locker Key"}, {"inventory_metal_puzzle", "Metal Puzzle"}}, ClockLockerPath()},
    };
    for (const Puzzle& puzzle : puzzles) {
        SCOPED_TRACE(puzzle.what);
        auto profile = std::make_shared<GameProfile>();
        if (puzzle.tester)
            WriteTesterSetting(*profile, true, kTester);
        GameDriver::Options options;
        options.player = puzzle.tester ? kTester : "Player";
        GameDriver game(profile, options);
        GameApp& app = game.App();
        app.mMenu->m_Difficulty.m_iDifficulty = 1; // the skip button fills in 45 s
        for (const auto& [widget, name] : puzzle.items)
            app.mInventory.AddItem(name, widget);
        game.EnterState(puzzle.state);
        game.AdvanceMs(600);
        RunSteps(game, puzzle.opening);
        const auto& scene = dynamic_cast<const TScene&>(*app.GetScene(puzzle.state));
        THintManager& hints = app.mHintManager;
        ASSERT_TRUE(hints.m_bSkipMode) << "the puzzle is open";
        // The reset's place while the puzzle offers it; pressed there later, whatever it
        // shows then.
        int resetX = 0, resetY = 0;
        game.RunFrames(1);
        ASSERT_TRUE(game.WidgetCentre("GAMEMENU_reset_button", resetX, resetY)) << "the reset offered";
        auto PressReset = [&] {
            game.QueueMouse(platform::WM_MOUSEMOVE, resetX, resetY);
            game.QueueMouse(platform::WM_LBUTTONDOWN, resetX, resetY);
            game.RunFrames(1);
            game.QueueMouse(platform::WM_LBUTTONUP, resetX, resetY);
            game.RunFrames(2);
        };
        // Won by the skip (twice where a stage comes before the last).
        for (int skips = 0; scene.m_iCurState < puzzle.won && hints.m_bSkipMode && skips < 3; ++skips) {
            game.RunGameSeconds(hints.m_fSkipStartTime, 45.1f);
            game.Click("GAMEMENU_skip_button");
            for (int frames = 0; frames < 1500 && scene.m_iCurState < puzzle.won; ++frames)
                game.RunFrames(1);
        }
        ASSERT_GE(scene.m_iCurState, puzzle.won);
        ASSERT_EQ(game.State(), puzzle.state);
        // Saved as won: loaded without any reset, it gives the won look.
        ASSERT_TRUE(game.Save());
        const std::string path = app.mMenu->GetSaveFilePath();
        const std::string wonSave = ReadFileBytes(path);

        // Looked at once the win has come to rest, then the reset pressed where it stood.
        const std::map<std::string, std::string> atRest = SettledLook(game, puzzle.state);
        ASSERT_EQ(game.State(), puzzle.state) << "gone back before the win came to rest";
        PressReset();
        {
            SCOPED_TRACE("after the reset's press");
            ExpectLookOf(atRest, SettledLook(game, puzzle.state));
        }
        EXPECT_GE(scene.m_iCurState, puzzle.won);
        // Left, and entered again.
        game.EnterState(puzzle.location);
        game.AdvanceMs(600);
        game.EnterState(puzzle.state);
        const std::map<std::string, std::string> entered = SettledLook(game, puzzle.state);
        // Saved, and loaded by the program started again (the puzzle entered again where the
        // game is not saved in it); the quit saves too, so a save of the test's own goes
        // into place after it.
        auto load = [&](const std::string* save) {
            game.Restart();
            if (save)
                WriteFileBytes(path, *save);
            ASSERT_TRUE(game.Reload());
            if (game.State() != puzzle.state)
                game.EnterState(puzzle.state);
        };
        ASSERT_TRUE(game.Save());
        load(nullptr);
        const std::map<std::string, std::string> loaded = SettledLook(game, puzzle.state);
        load(&wonSave);
        const std::map<std::string, std::string> won = SettledLook(game, puzzle.state);
        {
            SCOPED_TRACE("entered again");
            ExpectLookOf(won, entered);
        }
        {
            SCOPED_TRACE("saved and loaded");
            ExpectLookOf(won, loaded);
        }
    }
}

} // namespace won_puzzles_test
