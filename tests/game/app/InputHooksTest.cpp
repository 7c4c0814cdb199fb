// The game's answers to the framework's input and window hooks, driven through the window
// service's queue: keys to the engine's widgets, the tester keys and their setting,
// Alt+Enter, focus loss, a close request during the found window, and the presses that
// dismiss a hint message.
#include "engine/ui/GameClock.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "framework/sound/SoundEngine.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HintMakerInterface.h"
#include "platform/Profile.h"
#include "platform/SettingsStore.h"
#include "platform/WindowMessages.h"
#include "tests/game/PlainScene.h"
#include "tests/game/TesterSetting.h"
#include "tests/support/GameDriver.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace input_hooks_test {

using testing_support::GameDriver;
using testing_support::GameProfile;

GameDriver::Options Player(const std::string& name) {
    GameDriver::Options options;
    options.player = name;
    return options;
}

// The engine events 44 the widgets see, recorded where the editor library would listen.
std::vector<hxKeyEvent> g_keys;
int RecordKeys(hxEvent* event, int, const char*) {
    if (event->code == hxEvKeyDown)
        g_keys.push_back(*static_cast<hxKeyEvent*>(event));
    return 0;
}

TEST(InputHooks, KeysReachTheEngineWidgetsAsEvent44) {
    GameDriver game(Player("Tester"));
    game.EnterState(STATE_SCREEN_01);
    g_keys.clear();
    g_pHxManager->SetEditorHook(&RecordKeys);
    game.PressKey('A');
    game.PressKeyWith(platform::VK_CONTROL, 'S');
    g_pHxManager->SetEditorHook(nullptr);
    // Key, Ctrl held, Alt held.
    const std::vector<std::vector<int>> expected = {{'A', 0, 0}, {platform::VK_CONTROL, 1, 0}, {'S', 1, 0}};
    std::vector<std::vector<int>> seen;
    for (const hxKeyEvent& key : g_keys)
        seen.push_back({key.key, key.ctrl, key.alt});
    EXPECT_EQ(seen, expected);
}

struct CountingHintMaker : THintMakerInterface {
    int hints = 0;
    bool MakeHint() override {
        ++hints;
        return true;
    }
};

struct SkipTarget {
    int runs = 0;
    void Skip(void*) { ++runs; }
};

TEST(InputHooks, TesterKeysOnlyWhereTheSettingAllowsThem) {
    // The setting, the second tester's name there, the player, the state, whether the
    // tester keys work.
    const struct {
        bool setting;
        const char* secondName;
        const char* player;
        int state;
        bool keys;
    } cases[] = {
        {false, "", "Tester1", STATE_SCREEN_01, false},  // a name alone unlocks nothing
        {true, "", "Tester1", STATE_SCREEN_01, true},
        {true, "", "Tester2", STATE_SCREEN_01, true},
        {true, "", "tester1", STATE_SCREEN_01, false},   // the letter case counts
        {true, "", "Tester10", STATE_SCREEN_01, false},  // and the whole name
        {true, "Alice", "Alice", STATE_SCREEN_01, true}, // the names are a setting
        {true, "Alice", "Tester2", STATE_SCREEN_01, false},
        {true, "", "Tester1", STATE_MAIN_MENU, false},   // not in the main menu
        {true, "", "Tester1", STATE_INTRO, false},       // nor without a screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " in state " + std::to_string(c.state) +
                     (c.setting ? " with the setting" : ""));
        auto profile = std::make_shared<GameProfile>();
        WriteTesterSetting(*profile, c.setting, c.secondName);
        GameDriver game(profile, Player(c.player));
        game.EnterState(c.state);
        CountingHintMaker maker;
        game.App().mHintManager.SetHintMaker(&maker);
        SkipTarget skip;
        hxCallbackNames names;
        names.Add("s_test_skip", &skip, &SkipTarget::Skip);
        game.App().mHintManager.m_bSkipMode = true;
        game.App().mHintManager.m_CallBackName = "s_test_skip";

        game.PressKey(platform::VK_TAB);
        EXPECT_EQ(game.App().mDebugOverlay, c.keys);
        game.PressKey('H');
        EXPECT_EQ(maker.hints, c.keys ? 1 : 0);
        const TSoundBankEntry* hintSound = game.App().mSoundBank.Find(11);
        Zestra::SoundInstance* sound = Zestra::FindSound(hintSound->soundId);
        EXPECT_EQ(sound && (sound->flags & Zestra::SOUND_PLAYING), c.keys);
        game.PressKey('S');
        EXPECT_EQ(skip.runs, c.keys ? 1 : 0);
        game.PressKey(platform::VK_SPACE);
        game.PressKey(platform::VK_TAB);
        EXPECT_FALSE(game.App().mDebugOverlay);
        game.App().mHintManager.SetHintMaker(nullptr);
        game.App().mHintManager.m_bSkipMode = false;
    }
}

TEST(InputHooks, AltEnterSwitchesTheWindowAndThePlayersChoice) {
    GameDriver game(Player("Tester")); // plays in a window
    game.EnterState(STATE_SCREEN_01);
    for (bool windowed : {false, true}) {
        game.PressKeyWith(platform::VK_MENU, platform::VK_RETURN);
        EXPECT_EQ(game.App().mConfig.windowed, windowed);
        EXPECT_EQ(game.App().Screen().actualWindowed, windowed);
        EXPECT_EQ(platform::GetPrivateProfileInt("Game", "Windowed", -1, game.App().PlayerSettingsFile()), windowed ? 1 : 0);
    }
    EXPECT_EQ(game.State(), STATE_SCREEN_01);
}

bool FastMenuLoaded() { return g_pHxManager->GetLayoutWidgets("screen\\FastMenu\\layout.xml") != nullptr; }

TEST(InputHooks, LosingTheFocusInASceneOpensTheFastMenu) {
    // The state, whether the found window is open, whether losing the focus opens the
    // fast menu (and so stops the game clock).
    const struct {
        int state;
        bool foundWindow, opens;
    } cases[] = {
        {STATE_SCREEN_01, false, true},  {STATE_SCREEN_01 + 3, false, true}, {STATE_SCREEN_01, true, false},
        {STATE_MAIN_MENU, false, false}, {STATE_INTRO, false, false},        {STATE_GAMEEND, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.foundWindow ? " with the found window" : ""));
        GameDriver game(Player("Tester"));
        if (c.state == STATE_SCREEN_01)
            InstallPlainScene(game);
        game.EnterState(c.state);
        if (c.foundWindow)
            game.App().mFoundWindow.Show(nullptr, {});
        game.SetActive(false);
        game.AdvanceMs(500); // the menu's opening
        EXPECT_EQ(FastMenuLoaded(), c.opens);
        EXPECT_EQ(hxIsGameTimePaused(), c.opens);
        game.SetActive(true);
        EXPECT_EQ(FastMenuLoaded(), c.opens) << "it waits for the player";
        hxPauseGameTime(false);
    }
}

// The found window's continuation: the scene hands out its reward.
struct Reward {
    void Give(void*) { gGameApp->AddTask("task_found_reward"); }
};

// Whether each save the game writes already holds the reward.
void NoteSave(const char* event, int, void* saves) {
    if (std::string(event) == "save")
        static_cast<std::vector<bool>*>(saves)->push_back(gGameApp->HasTask("task_found_reward"));
}

TEST(InputHooks, ClosingDuringTheFoundWindowGrantsTheRewardThenSaves) {
    auto profile = std::make_shared<GameProfile>();
    Reward reward;
    std::vector<bool> saves;
    {
        GameDriver game(profile, Player("Tester"));
        game.EnterState(STATE_SCREEN_01);
        game.App().mFoundWindow.Show(hxMakeFunctor(&reward, &Reward::Give), {});
        game.RunFrames(1);
        ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
        game.App().SetTraceObserver(&NoteSave, &saves);
        game.Close();
    }
    ASSERT_FALSE(saves.empty());
    EXPECT_TRUE(saves.front()) << "saved before the reward was given";
    GameDriver again(profile, Player("Tester"));
    ASSERT_TRUE(again.Reload());
    EXPECT_TRUE(again.App().HasTask("task_found_reward"));
}

TEST(InputHooks, OnlyPressesDismissAHintMessage) {
    GameDriver game(Player("Tester"));
    game.EnterState(STATE_SCREEN_01);
    THintWindow& hint = game.App().mHintWindow;
    // A mouse message 2.5 s after the message came up, and whether it closes it.
    const struct {
        uint32_t message;
        bool closes;
    } cases[] = {
        {platform::WM_LBUTTONUP, false},    {platform::WM_RBUTTONUP, false},   {platform::WM_MBUTTONUP, false},
        {platform::WM_LBUTTONDOWN, true},   {platform::WM_LBUTTONDBLCLK, true}, {platform::WM_RBUTTONDOWN, true},
        {platform::WM_RBUTTONDBLCLK, true}, {platform::WM_MBUTTONDOWN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        hint.ShowText("Look behind the cart.");
        game.AdvanceMs(2500);
        game.MouseMessageAt(c.message, 512, 300);
        game.AdvanceMs(500);
        EXPECT_EQ(hint.IsVisible(), !c.closes);
        // Buttons still held are let go.
        for (uint32_t up : {platform::WM_LBUTTONUP, platform::WM_RBUTTONUP, platform::WM_MBUTTONUP})
            game.MouseMessageAt(up, 512, 300);
    }
}

} // namespace input_hooks_test
