#pragma once
// A fixture for the first chapter's mini-games: the real game on the sample data with a
// player logged in at difficulty 1 (the skip button fills in 45 s) and a seeded random
// source; the scene entered with the items it needs carried. Whatever the game looked up
// and did not find fails the test.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "framework/MissingData.h"
#include "framework/sound/SoundEngine.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/support/GameDriver.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <tinyxml.h>
#include <utility>
#include <vector>

class MiniGameTest : public ::testing::Test {
protected:
    MiniGameTest() : game(Player()) {
        Zestra::ClearMissingData();
        game.App().mMenu->m_Difficulty.m_iDifficulty = 1;
    }
    ~MiniGameTest() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static testing_support::GameDriver::Options Player() {
        testing_support::GameDriver::Options options;
        options.player = "Player";
        options.seed = 5;
        return options;
    }

    // The scene of that state with the items (inventory widget, name) carried, entered and
    // its fade-in over.
    void Enter(int state, const std::vector<std::pair<const char*, const char*>>& items = {}) {
        for (const auto& [widget, name] : items)
            game.App().mInventory.AddItem(name, widget);
        game.EnterState(state);
        game.AdvanceMs(600);
    }
    // Enters the state by leaving for it, as a transition does.
    void LeaveBy(const std::string& target, int state) {
        game.Click(target);
        ASSERT_TRUE(game.RunUntilState(state, 300)) << target;
        game.RunFrames(1);
    }
    void Run(const std::vector<testing_support::DriverStep>& steps) { testing_support::RunSteps(game, steps); }
    // Runs the path on from step next through the next step so described; next then
    // indexes the step after it.
    void RunThrough(const std::vector<testing_support::DriverStep>& path, size_t& next, const std::string& described) {
        for (; next < path.size(); ++next) {
            Run({path[next]});
            if (path[next].Describe() == described) {
                ++next;
                return;
            }
        }
        ADD_FAILURE() << "no step " << described;
    }

    bool Visible(const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
    float Float(const std::string& widget, const char* property) {
        return float(std::atof(game.Property(widget, property).c_str()));
    }
    bool Playing(const char* path) {
        AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path);
        return animation && animation->IsPlaying();
    }
    bool EffectPlaying(int effect) {
        const TSoundBankEntry* entry = game.App().mSoundBank.Find(effect);
        Zestra::SoundInstance* sound = entry ? Zestra::FindSound(entry->soundId) : nullptr;
        return sound && (sound->flags & Zestra::SOUND_PLAYING);
    }
    std::string Message() { return game.App().mHintWindow.Message(); }
    std::string Held() {
        hxWidget* held = game.App().mCursor.GetAttachedWidget();
        return held ? held->GetName() : std::string();
    }
    bool Carries(const char* item) { return game.App().mInventory.HasItem(item); }
    THintManager& Hints() { return game.App().mHintManager; }
    // Updates until the game clock is seconds past since; long waits jump most of the way.
    void WaitUntil(float since, float seconds) { game.RunGameSeconds(since, seconds); }
    // The full skip button pressed.
    void Skip() {
        WaitUntil(Hints().m_fSkipStartTime, 45.1f);
        game.Click("GAMEMENU_skip_button");
    }
    // The player's game saved and loaded again, as the main menu's Play loads it.
    void SaveAndReload() {
        ASSERT_TRUE(game.Save());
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

    testing_support::GameDriver game;
};
