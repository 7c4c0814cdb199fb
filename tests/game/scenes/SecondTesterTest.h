#pragma once
// A fixture: the game on the sample data with the tester keys on and the player logged in
// as the second tester, who is granted a scene's items as it is entered; then a state
// entered. Whatever the game looked up and did not find fails the test.
#include "engine/ui/GameClock.h"
#include "framework/MissingData.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class SecondTesterTest : public ::testing::Test {
protected:
    explicit SecondTesterTest(int state) : game(TesterProfile(), Player()) {
        Zestra::ClearMissingData();
        game.EnterState(state);
        game.AdvanceMs(600); // the fade-in
    }
    ~SecondTesterTest() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static constexpr const char* kTester = "Mara";
    static std::shared_ptr<testing_support::GameProfile> TesterProfile() {
        auto profile = std::make_shared<testing_support::GameProfile>();
        WriteTesterSetting(*profile, true, kTester);
        return profile;
    }
    static testing_support::GameDriver::Options Player() {
        testing_support::GameDriver::Options options;
        options.player = kTester;
        return options;
    }

    bool Visible(const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
    int Int(const std::string& widget, const char* property) { return std::stoi("0" + game.Property(widget, property)); }
    bool Has(const char* item) { return game.App().mInventory.HasItem(item); }
    std::string Held() {
        hxWidget* held = game.App().mCursor.GetAttachedWidget();
        return held ? held->GetName() : std::string();
    }
    const std::string& Message() { return game.App().mHintWindow.Message(); }
    void Run(const std::vector<testing_support::DriverStep>& steps) { testing_support::RunSteps(game, steps); }

    testing_support::GameDriver game;
};
