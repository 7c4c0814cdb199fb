#pragma once
// A fixture: the game on the sample data in a plain scene in the first location's place, a
// player logged in who plays in a window (the quickest to draw). Whatever the game looked
// up and did not find fails the test.
#include "framework/MissingData.h"
#include "game/GameStates.h"
#include "tests/game/PlainScene.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <utility>

class FirstLocationTest : public ::testing::Test {
protected:
    explicit FirstLocationTest(testing_support::GameDriver::Options options = Player()) : game(std::move(options)) {
        Zestra::ClearMissingData();
        EnterPlainScene(game);
    }
    ~FirstLocationTest() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static testing_support::GameDriver::Options Player() {
        testing_support::GameDriver::Options options;
        options.player = "Tester";
        return options;
    }

    testing_support::GameDriver game;
};
