#pragma once
// A fixture: the game on the sample data, played by the second tester (the developer
// setting on), so the tent and the safe grant their items on entry. Whatever the game
// looked up and did not find fails the test.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/scenes/chapter1/Screen_07.h"
#include "game/scenes/chapter1/Screen_07P1.h"
#include "tests/game/TesterSetting.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tent_test {

constexpr int kCamp = 9, kRingsLock = 19, kTent = 20, kSafe = 21, kTentSearch = 22, kRiver = 23;

inline std::shared_ptr<testing_support::GameProfile> TesterProfile() {
    auto profile = std::make_shared<testing_support::GameProfile>();
    WriteTesterSetting(*profile, true, "Mara");
    return profile;
}

inline testing_support::GameDriver::Options Tester() {
    testing_support::GameDriver::Options options;
    options.player = "Mara";
    return options;
}

class TentFixture : public ::testing::Test {
protected:
    TentFixture() : game(TesterProfile(), Tester()) {
        Zestra::ClearMissingData();
        game.SetSeed(7);
    }
    ~TentFixture() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }

    TScreen_07& Tent() { return *dynamic_cast<TScreen_07*>(game.App().GetScene(kTent)); }
    TScreen_07P1& Safe() { return *dynamic_cast<TScreen_07P1*>(game.App().GetScene(kSafe)); }
    bool Visible(const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
    // A registered target carries the scene's click callback.
    bool Registered(const std::string& widget) { return !game.Property(widget, "OnClickCallback").empty(); }
    const std::string& Message() { return game.App().mHintWindow.Message(); }
    bool Holds(const char* item) { return game.App().mInventory.HasItem(item); }
    std::string HeldName() {
        hxWidget* held = game.App().mCursor.GetAttachedWidget();
        return held ? held->GetName() : std::string();
    }
    void Enter(int state) {
        game.EnterState(state);
        game.AdvanceMs(600); // the fade-in
    }
    void LeaveBy(const std::string& target, int state) {
        game.Click(target);
        ASSERT_TRUE(game.RunUntilState(state, 400)) << target;
        game.RunFrames(1);
    }

    testing_support::GameDriver game;
};

} // namespace tent_test
