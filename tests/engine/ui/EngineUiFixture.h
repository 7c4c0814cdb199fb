/*
 * Gives the engine UI tests their common ground. SetUp starts the engine, then registers the test
 * classes, then installs Record as the editor hook. From there each event passed to the hook is
 * copied into Seen, and the hook's answer depends on blockCode. Both are static and outlast a
 * test, so SetUp resets them. TearDown stops the engine before it frees the application and
 * finally checks that no test widget is left.
 */
#pragma once
// Engine widgets on a headless application: a property widget class registered as
// "Screen" and "Probe", an event log filled through the editor hook, and the engine
// started and ended around each test.
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "engine/ui/hxWidgetEx.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An application whose whole-screen zoom the tests set.
class EngineTestApp : public TestApp {
public:
    void GetScreenTransform(float* x, float* y, float* scale) override {
        *x = zoomX;
        *y = zoomY;
        *scale = zoom;
    }
    float zoomX = 0, zoomY = 0, zoom = 1;
};

// Notes what reaches it instead of acting on it, where the engine's mouse callbacks are concerned;
// events are noted and then handled as usual. The live count lets the fixture find widgets that
// were not deleted.
class TestWidget : public hxWidgetEx<Zestra::Widget> {
public:
    static const hxPropertyDesc kTable[];

    explicit TestWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) { ++alive; }
    ~TestWidget() override { --alive; }

    int HandleEvent(hxEvent* event, int flags, const char* target) override {
        // Noted before anything else, so the code is listed however the event is answered. onEvent
        // then runs ahead of the base class and can still change the event.
        received.push_back(event->code);
        if (onEvent)
            onEvent(event);
        return hxWidgetEx::HandleEvent(event, flags, target);
    }
    // Replaces the base version without calling it. Position 5,6 with button 0 and 1 click gives
    // "click 5,6 0 1".
    void RunClickCallback(int x, int y, int button, int clicks) override {
        hooks.push_back("click " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button) + " " +
                        std::to_string(clicks));
    }
    void RunMouseUpCallback(int, int, int button, int) override { hooks.push_back("up " + std::to_string(button)); }
    void RunMouseDragCallback(int, int) override { hooks.push_back("drag"); }

    std::string text;
    float alpha = 1;
    int count = 0;
    int layerWidth[3] = {};
    std::vector<int> received;
    std::vector<std::string> hooks;
    std::function<void(hxEvent*)> onEvent;
    static int alive;
};

// One event as the editor saw it: the code and its texts.
struct SeenEvent {
    int code;
    std::string a, b, c, d;
    int number = 0;
};

class EngineUi : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<EngineTestApp>();
        hxInit(app.get(), false);
        // After hxInit, which registers the engine's own classes.
        hxRegisterWidgetClass("Screen", &hxMakeWidget<TestWidget>);
        hxRegisterWidgetClass("Probe", &hxMakeWidget<TestWidget>);
        g_pHxManager->SetEditorHook(&Record);
        // Drops entries left by an earlier test or made while starting up.
        Seen().clear();
        blockCode() = 0;
    }
    void TearDown() override {
        // Ends the engine while the application it was given still exists.
        hxShutdown();
        app.reset();
        for (const auto& name : extraClasses)
            hxUnregisterWidgetClass(name);
        hxUnregisterWidgetClass("Screen");
        hxUnregisterWidgetClass("Probe");
        // Comes last, when the engine has let go of its widgets; a test widget that survives the
        // shutdown fails the test here.
        EXPECT_EQ(TestWidget::alive, 0);
    }

    TestWidget* Make(const char* name, hxWidget* parent = nullptr, const char* layout = "") {
        return dynamic_cast<TestWidget*>(g_pHxManager->CreateWidget("Probe", name, parent, layout));
    }
    // Null both when no widget is found and when the one found is not a TestWidget.
    TestWidget* Find(const char* name) { return dynamic_cast<TestWidget*>(g_pHxManager->FindWidget(name)); }
    // The end of an update: deferred deletions run.
    void EndUpdate() { app->ProcessDeferredDeletes(); }
    static std::vector<SeenEvent>& Seen() {
        static std::vector<SeenEvent> seen;
        return seen;
    }
    static std::vector<SeenEvent> SeenWithCode(int code) {
        std::vector<SeenEvent> out;
        for (const auto& e : Seen())
            if (e.code == code)
                out.push_back(e);
        return out;
    }
    // The hook answers 1 for this code.
    static int& blockCode() {
        // A static inside the function needs no definition elsewhere, and the files that include
        // this header share one value.
        static int code = 0;
        return code;
    }

    // Static, as the manager takes a plain function pointer; that is why the log and the blocked
    // code are static too.
    static int Record(hxEvent* event, int, const char*) {
        SeenEvent seen{event->code, "", "", "", ""};
        // A null text is logged as "(null)" and so can be told from an empty one.
        auto text = [](const char* t) { return t ? std::string(t) : std::string("(null)"); };
        switch (event->code) {
        case hxEvClassName:
        case hxEvSelected:
        case hxEvDeselected:
        case hxEvWidgetCreated: seen.a = text(static_cast<hxTextEvent*>(event)->text); break;
        case hxEvProperty: {
            auto* p = static_cast<hxPropertyEvent*>(event);
            seen.a = text(p->property);
            seen.b = text(p->value);
            seen.number = p->type;
            break;
        }
        case hxEvPropertyChanged: {
            auto* p = static_cast<hxPropertyChangedEvent*>(event);
            // Joined as widget and property, such as "w.Count"; the old value goes to b, the new
            // one to c and the type, as text, to d.
            seen.a = text(p->widget) + "." + text(p->property);
            seen.b = text(p->oldValue);
            seen.c = text(p->newValue);
            seen.d = std::to_string(p->type);
            seen.number = p->setFlags;
            break;
        }
        case hxEvWidgetInfo: {
            auto* p = static_cast<hxWidgetInfoEvent*>(event);
            seen.a = text(p->name);
            seen.b = text(p->parentName);
            // With flags of 0 or 1 this packs selected as 1, hidden as 2 and frozen as 4: selected
            // and frozen give 5.
            seen.number = p->selected | p->hidden << 1 | p->frozen << 2;
            break;
        }
        default: break;
        }
        // Outside the switch, so codes without a case are logged too, with empty texts, and a
        // blocked event is logged before it is answered.
        Seen().push_back(seen);
        return event->code == blockCode() ? 1 : 0;
    }

    std::unique_ptr<EngineTestApp> app;
    // A test that registers further classes adds their names here, and TearDown unregisters them.
    std::vector<std::string> extraClasses;
};
