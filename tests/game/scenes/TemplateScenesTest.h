#pragma once
// A fixture: the game on the sample data with the three template scenes in their states,
// a player logged in who plays in a window, and the template location entered. Whatever
// the game looked up and did not find fails the test.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "tests/game/scenes/Screen_90.h"
#include "tests/game/scenes/Screen_90H1.h"
#include "tests/game/scenes/Screen_90P1.h"
#include "tests/game/scenes/TemplateScenes.h"
#include "tests/support/GameDriver.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class TemplateScenesTest : public ::testing::Test {
protected:
    TemplateScenesTest() : TemplateScenesTest(std::make_shared<testing_support::GameProfile>(), "Tester") {}
    // On the player's files in profile.
    TemplateScenesTest(std::shared_ptr<testing_support::GameProfile> profile, const char* player)
        : game(std::move(profile), Player(player)) {
        Zestra::ClearMissingData();
        InstallTemplates();
        game.EnterState(kState90);
    }
    ~TemplateScenesTest() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static testing_support::GameDriver::Options Player(const char* name) {
        testing_support::GameDriver::Options options;
        options.player = name;
        return options;
    }
    // Made anew, as choosing a player makes every scene anew.
    void InstallTemplates() {
        location = Install<TScreen_90>(kState90);
        search = Install<TScreen_90H1>(kState90H1);
        puzzle = Install<TScreen_90P1>(kState90P1);
    }
    // The scene there goes first, so that the new one takes the names it had.
    template <class Scene>
    Scene* Install(int state) {
        game.App().InstallScene(state, nullptr, nullptr);
        auto scene = std::make_unique<Scene>();
        Scene* made = scene.get();
        game.App().InstallScene(state, std::move(scene), made);
        return made;
    }

    // Presses a target and runs until the game is in state (a failed test if it never is).
    void LeaveBy(const std::string& target, int state) {
        game.Click(target);
        ASSERT_TRUE(game.RunUntilState(state, 200)) << target;
        game.RunFrames(1);
    }
    bool Visible(const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
    std::string Callback(const std::string& widget) { return game.Property(widget, "OnClickCallback"); }
    bool Playing(const char* path) {
        AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path);
        return animation && animation->IsPlaying();
    }

    testing_support::GameDriver game;
    TScreen_90* location = nullptr;
    TScreen_90H1* search = nullptr;
    TScreen_90P1* puzzle = nullptr;
};
