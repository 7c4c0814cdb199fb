#pragma once
// The scene tests' fixture: the real game on the sample data with a player logged in and a
// seeded random source; for a tester, the developer setting that unlocks the tester keys
// (naming the second tester, who is granted a scene's items as it is entered). Helpers
// enter and leave scenes, run driver steps, and read the widgets, the hand, the inventory,
// the hint manager and the saved game. Whatever the game looked up and did not find fails
// the test.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "framework/sound/SoundEngine.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "game/gameplay/SceneObjects.h"
#include "game/menu/Menu.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/support/GameDriver.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <utility>
#include <vector>

struct ScenePlayer {
    std::string name = "Player";
    unsigned seed = 1;
    // The developer setting that unlocks the tester keys, naming the second tester (empty:
    // none named).
    bool testerKeys = false;
    std::string secondTester;
    // In a window (the loop updating every step) or full screen (at the display's rate).
    bool windowed = true;
};

class SceneFixture : public ::testing::Test {
protected:
    explicit SceneFixture(const ScenePlayer& player)
        : profile(MakeProfile(player)), game(profile, Options(player.name, player.seed, player.windowed)) {
        Zestra::ClearMissingData();
    }
    ~SceneFixture() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static std::shared_ptr<testing_support::GameProfile> MakeProfile(const ScenePlayer& player) {
        auto made = std::make_shared<testing_support::GameProfile>();
        if (player.testerKeys)
            WriteTesterSetting(*made, true, player.secondTester);
        return made;
    }
    static testing_support::GameDriver::Options Options(const std::string& player, unsigned seed,
                                                        bool windowed = true) {
        testing_support::GameDriver::Options options;
        options.player = player;
        options.seed = seed;
        options.windowed = windowed;
        return options;
    }

    // ---- the game ----
    void SetDifficulty(int level) { game.App().mMenu->m_Difficulty.m_iDifficulty = level; }
    template <class Scene>
    Scene& SceneOf(int state) {
        Scene* scene = dynamic_cast<Scene*>(game.App().GetScene(state));
        EXPECT_NE(scene, nullptr) << state;
        return *scene;
    }
    // The scene of that state with the items (inventory widget, name) carried, entered and
    // its fade-in over.
    void Enter(int state, const std::vector<std::pair<const char*, const char*>>& items = {}) {
        for (const auto& [widget, name] : items)
            game.App().mInventory.AddItem(name, widget);
        game.EnterState(state);
        game.AdvanceMs(600);
    }
    // Presses a target and runs until the game is in state (a failed test if it never is).
    void LeaveBy(const std::string& target, int state) {
        game.Click(target);
        ASSERT_TRUE(game.RunUntilState(state, 400)) << target;
        game.RunFrames(1);
    }
    void Run(const std::vector<testing_support::DriverStep>& steps) { testing_support::RunSteps(game, steps); }
    // Runs the path on from step next through the next step so described; next then
    // indexes the step after it.
    void RunThrough(const std::vector<testing_support::DriverStep>& path, size_t& next, const std::string& described) {
        const size_t at = testing_support::StepIndex(path, described, next);
        Run({path.begin() + long(next), path.begin() + long(std::min(at + 1, path.size()))});
        next = at + 1;
    }
    // Updates while the condition holds, at most frames of them.
    template <class Condition>
    void RunWhile(Condition condition, int frames = 300) {
        for (int i = 0; i < frames && condition(); ++i)
            game.RunFrames(1);
    }
    // Updates until the game clock is seconds past since; long waits jump most of the way.
    void WaitUntil(float since, float seconds) { game.RunGameSeconds(since, seconds); }

    // ---- what shows and sounds ----
    bool Visible(const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
    float Float(const std::string& widget, const char* property) {
        return float(std::atof(game.Property(widget, property).c_str()));
    }
    int Int(const std::string& widget, const char* property) {
        return std::stoi("0" + game.Property(widget, property));
    }
    // A registered target carries the scene's click callback.
    bool Registered(const std::string& widget) { return !game.Property(widget, "OnClickCallback").empty(); }
    bool Playing(const std::string& path) {
        AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path.c_str());
        return animation && animation->IsPlaying();
    }
    bool EffectPlaying(int effect) {
        const TSoundBankEntry* entry = game.App().mSoundBank.Find(effect);
        Zestra::SoundInstance* sound = entry ? Zestra::FindSound(entry->soundId) : nullptr;
        return sound && (sound->flags & Zestra::SOUND_PLAYING);
    }
    const std::string& Message() { return game.App().mHintWindow.Message(); }
    // The cursor kind of the scene's target, -1 when it is not registered.
    static int TargetKind(THiddenObjectGame& scene, const std::string& target) {
        for (const TTargetObject& t : scene.targetObjects)
            if (t.widgetName == target)
                return t.cursorKind;
        return -1;
    }

    // ---- the hand and the inventory ----
    std::string Held() {
        hxWidget* held = game.App().mCursor.GetAttachedWidget();
        return held ? held->GetName() : std::string();
    }
    bool Carries(const std::string& item) { return game.App().mInventory.HasItem(item); }
    // Into the items the player carries, as a pickable brings them.
    void Give(const char* item) { game.App().mInventory.AddItem(item, item); }

    // ---- hints and skips ----
    THintManager& Hints() { return game.App().mHintManager; }
    // The hint button pressed once charged; true when its particle set out.
    bool AskHint() {
        if (!Hints().m_bHintAvailable)
            game.JumpMs(int64_t(Hints().GetRechargeTime() * 1000) + 200);
        EXPECT_TRUE(Hints().m_bHintAvailable);
        game.Click("GAMEMENU_hint_button");
        return Visible("particle1_hint_line");
    }
    // The full skip button pressed (difficulty 1: it fills in 45 s).
    void Skip() {
        WaitUntil(Hints().m_fSkipStartTime, 45.1f);
        game.Click("GAMEMENU_skip_button");
    }

    // ---- the saved game ----
    // The player's game saved and loaded again, as the main menu's Play loads it.
    void SaveAndReload() {
        ASSERT_TRUE(game.Save());
        ASSERT_TRUE(game.Reload());
        game.AdvanceMs(600);
    }
    // The game saved and quit, then started again on another random source and the
    // player's game loaded, as the main menu's Play loads it.
    void SaveAndRestart(const std::string& player, unsigned seed) {
        ASSERT_TRUE(game.Save());
        game.Restart(Options(player, seed));
        ASSERT_TRUE(game.Reload());
        game.AdvanceMs(600);
    }
    // The saved scene element's attribute; empty when it is missing.
    std::string SavedAttribute(const std::string& scene, const char* name) {
        TiXmlDocument document;
        document.Parse(game.SaveSection(scene + "_State").c_str());
        TiXmlElement* state = document.FirstChildElement();
        TiXmlElement* element = state ? state->FirstChildElement(scene.c_str()) : nullptr;
        const char* value = element ? element->Attribute(name) : nullptr;
        return value ? value : "";
    }
    // The player's saved game with attributes of the scene element replaced, then loaded
    // (the game waits in the main menu meanwhile, since leaving a scene saves).
    void ReloadEdited(const std::string& scene, const std::vector<std::pair<std::string, std::string>>& attributes) {
        ASSERT_TRUE(game.Save());
        game.App().SetState(STATE_MAIN_MENU);
        const std::string path = game.App().mMenu->GetSaveFilePath();
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(path.c_str()));
        TiXmlElement* state = document.FirstChildElement("GameApp")->FirstChildElement((scene + "_State").c_str());
        ASSERT_NE(state, nullptr);
        TiXmlElement* element = state->FirstChildElement(scene.c_str());
        ASSERT_NE(element, nullptr);
        for (const auto& [name, value] : attributes)
            element->SetAttribute(name.c_str(), value.c_str());
        ASSERT_TRUE(document.SaveFile(path.c_str()));
        ASSERT_TRUE(game.Reload());
        game.AdvanceMs(600);
    }

    std::shared_ptr<testing_support::GameProfile> profile;
    testing_support::GameDriver game;
};
