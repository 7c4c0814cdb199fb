#pragma once
// A fixture for the forest and its maze: the real game on the sample data, the second
// tester logged in (the scenes grant the tester's items on entry) at difficulty 1, a
// seeded random source. Whatever the game looked up and did not find fails the test.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "framework/MissingData.h"
#include "framework/sound/SoundEngine.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <utility>
#include <vector>

namespace forest_states {
constexpr int kForestEdge = 11, kForest = 14, kCelticCross = 15, kMaze = 16, kRuins = 18, kCave = 33,
              kClearing = 37;
} // namespace forest_states

class ForestScenesTest : public ::testing::Test {
protected:

    ForestScenesTest() : profile(TesterProfile()), game(profile, Player()) {
        Zestra::ClearMissingData();
        SetDifficulty(1);
    }
    ~ForestScenesTest() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static std::shared_ptr<testing_support::GameProfile> TesterProfile() {
        auto made = std::make_shared<testing_support::GameProfile>();
        WriteTesterSetting(*made, true, "");
        return made;
    }
    static testing_support::GameDriver::Options Player() {
        testing_support::GameDriver::Options options;
        options.player = "Tester2";
        options.seed = 3;
        return options;
    }
    void SetDifficulty(int level) { game.App().mMenu->m_Difficulty.m_iDifficulty = level; }

    template <class Scene>
    Scene& SceneOf(int state) {
        Scene* scene = dynamic_cast<Scene*>(game.App().GetScene(state));
        EXPECT_NE(scene, nullptr) << state;
        return *scene;
    }
    // The state entered and its fade-in over.
    void Enter(int state) {
        game.EnterState(state);
        game.AdvanceMs(600);
    }
    void Run(const std::vector<testing_support::DriverStep>& steps) { testing_support::RunSteps(game, steps); }
    // Presses a target and runs until the game is in state (a failed test if it never is).
    void LeaveBy(const std::string& target, int state) {
        game.Click(target);
        ASSERT_TRUE(game.RunUntilState(state, 300)) << target;
        game.RunFrames(1);
    }

    bool Visible(const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
    bool Playing(const std::string& path) {
        AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path.c_str());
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
    // The hint button pressed once charged; true when its particle set out.
    bool AskHint() {
        if (!Hints().m_bHintAvailable)
            game.JumpMs(int64_t(Hints().GetRechargeTime() * 1000) + 200);
        EXPECT_TRUE(Hints().m_bHintAvailable);
        game.Click("GAMEMENU_hint_button");
        return Visible("particle1_hint_line");
    }
    // The player's game saved and loaded again, as the main menu's Play loads it.
    void SaveAndReload() {
        ASSERT_TRUE(game.Save());
        ASSERT_TRUE(game.Reload());
        game.AdvanceMs(600);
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
