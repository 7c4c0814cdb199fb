#pragma once
// A fixture: the plain scene in the first location's place with the bottom panel's layout,
// its scene object pointed at the application's services as a scene's entry points it, and
// the scene's widgets made where a layout would have put them.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "tests/game/FirstLocationTest.h"

#include <cstdlib>
#include <string>
#include <utility>

class SceneTest : public FirstLocationTest {
protected:
    explicit SceneTest(testing_support::GameDriver::Options options = Player()) : FirstLocationTest(std::move(options)) {
        g_pHxManager->LoadLayout("screen\\gamemenu\\layout.xml", false);
        scene = game.App().GetScene(STATE_SCREEN_01);
        scene->objectsList = &game.App().mObjectList;
        scene->cursor = &game.App().mCursor;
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

    THiddenObjectGame* scene = nullptr;
};
