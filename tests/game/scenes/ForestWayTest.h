#pragma once
// A fixture: the game on the sample data, a player logged in who plays in a window, with
// the forest edge (state 11) and the swamp (state 12) at hand. Whatever the game looked up
// and did not find fails the test.
#include "engine/anim/hxAnimationRegistry.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_03.h"
#include "game/scenes/chapter1/Screen_04.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <string>

class ForestWayTest : public ::testing::Test {
protected:
    static constexpr int kForestEdge = 11, kSwamp = 12;

    ForestWayTest() : game(Player()) { Zestra::ClearMissingData(); }
    ~ForestWayTest() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static testing_support::GameDriver::Options Player() {
        testing_support::GameDriver::Options options;
        options.player = "Tester";
        return options;
    }

    TScreen_03& Edge() { return *dynamic_cast<TScreen_03*>(game.App().GetScene(kForestEdge)); }
    TScreen_04& Swamp() { return *dynamic_cast<TScreen_04*>(game.App().GetScene(kSwamp)); }
    TZoomScreenFrame& Frame() { return *game.App().mZoomFrame; }
    const std::string& Message() { return game.App().mHintWindow.Message(); }

    // Into the items the player carries, as a pickable brings them.
    void Give(const char* item) { game.App().mInventory.AddItem(item, item); }
    bool Carries(const std::string& item) { return game.App().mInventory.HasItem(item); }
    std::string Held() {
        hxWidget* held = game.App().mCursor.GetAttachedWidget();
        return held ? held->GetName() : std::string();
    }
    bool Visible(const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
    bool Playing(const char* path) {
        AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path);
        return animation && animation->IsPlaying();
    }
    // The cursor kind of the scene's target, -1 when it is not registered.
    static int TargetKind(THiddenObjectGame& scene, const std::string& target) {
        for (const TTargetObject& t : scene.targetObjects)
            if (t.widgetName == target)
                return t.cursorKind;
        return -1;
    }
    // Updates while the condition holds, at most frames of them.
    template <class Condition>
    void RunWhile(Condition condition, int frames = 300) {
        for (int i = 0; i < frames && condition(); ++i)
            game.RunFrames(1);
    }
    void SettleFrame() {
        RunWhile([&] { return Frame().IsAnimating(); });
        ASSERT_FALSE(Frame().IsAnimating());
    }
    void Run(const std::vector<testing_support::DriverStep>& steps) { testing_support::RunSteps(game, steps); }

    testing_support::GameDriver game;
};
