#pragma once
// A fixture: the game on the sample data in its first location with the bottom panel's
// layout, the location's scene object pointed at the application's services as a scene's
// entry points it, and the scene's widgets made where a layout would have put them.
// Whatever the game looked up and did not find fails the test.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/GameApp.h"
#include "game/GameStates.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "tests/support/GameDriver.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

class SceneTest : public ::testing::Test {
protected:
    SceneTest() : game(Player()) {
        Zestra::ClearMissingData();
        game.EnterState(STATE_SCREEN_01);
        g_pHxManager->LoadLayout("screen\\gamemenu\\layout.xml", false);
        scene = game.App().GetScene(STATE_SCREEN_01);
        scene->objectsList = &game.App().mObjectList;
        scene->cursor = &game.App().mCursor;
    }
    ~SceneTest() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static testing_support::GameDriver::Options Player() {
        testing_support::GameDriver::Options options;
        options.player = "Tester";
        return options;
    }
    // A 60 x 40 picture widget at (left, top), shown.
    hxWidget* Widget(const std::string& name, int left = 100, int top = 100) {
        hxWidget* widget = g_pHxManager->CreateWidget("Bitmap", name.c_str(), nullptr, "");
        widget->SetIntByName("Left", left, 0);
        widget->SetIntByName("Top", top, 0);
        widget->SetIntByName("Width", 60, 0);
        widget->SetIntByName("Height", 40, 0);
        widget->SetIntByName("zOrder", 40, 0);
        return widget;
    }
    // The widget and its shade.
    void WidgetWithShade(const std::string& name, int left = 100, int top = 100) {
        Widget(name, left, top);
        Widget(name + "_sh", left, top);
    }
    std::string Text(const std::string& widget, const char* property) { return game.Property(widget, property); }
    int Int(const std::string& widget, const char* property) { return std::atoi(Text(widget, property).c_str()); }
    int CursorKind() { return game.App().mCursor.GetKind(); }

    testing_support::GameDriver game;
    THiddenObjectGame* scene = nullptr;
};
