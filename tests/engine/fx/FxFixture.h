/*
 * Drives effect widgets through the widget manager and turns what they paint into records a test
 * can compare. SetUp builds the clock, the pictures, the widget classes, the application, the file
 * system and the image cache in that order; a test then sets properties as text, moves the clock
 * forward and calls Paint, which gives the widget a fresh target and hands back its draws.
 * Property changes take another path, through the manager's editor hook into one static list that
 * SetUp empties.
 */
#pragma once
// Effect widgets on a headless application: the engine started on a hand-stepped clock,
// an image cache on a folder of tiny pictures, and a drawing target that records the
// image draws it receives instead of drawing them.
#include "engine/cache/hxResourceCache.h"
#include "engine/fx/hxFxWidgetClasses.h"
#include "engine/fx/hxParticleSource.h"
#include "engine/fx/hxRope.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "engine/ui/hxWidgetEx.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/Matrix3x3.h"
#include "platform/Clock.h"
#include "platform/FolderWatcher.h"
#include "platform/Random.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WidgetText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::WidgetText;

class FxTestApp : public TestApp {
public:
    void GetScreenTransform(float* x, float* y, float* scale) override {
        *x = zoomX;
        *y = zoomY;
        *scale = zoom;
    }
    float zoomX = 0, zoomY = 0, zoom = 1;
};

// One image draw: where its centre landed, its size, tint and mode.
struct DrawRecord {
    enum Kind { kStretched, kRotated, kMatrix } kind;
    float centreX, centreY;
    int width, height;
    Zestra::Color tint;
    int drawMode;
};

class RecordingImage : public Zestra::Image {
public:
    RecordingImage() {
        width = 12000;
        height = 800;
    }
    void DrawImageStretched(Zestra::Image*, const Zestra::IntRect& d, const Zestra::IntRect&, const Zestra::IntRect&,
                            const Zestra::Color& tint, int mode, bool) override {
        // Halves are taken in floats, so an odd size keeps its half pixel: x 10 with width 5 gives
        // a centre of 12.5.
        draws.push_back({DrawRecord::kStretched, d.x + d.width / 2.0f, d.y + d.height / 2.0f, d.width, d.height,
                         tint, mode});
    }
    void DrawImageRotated(Zestra::Image* source, float x, float y, const Zestra::IntRect&, const Zestra::IntRect&,
                          const Zestra::Color& tint, int mode, double, float cx, float cy) override {
        // The pivot offset turns the corner into a centre. Width and height are the source
        // picture's, so scaling does not show in them.
        draws.push_back({DrawRecord::kRotated, x + cx, y + cy, source->width, source->height, tint, mode});
    }
    void DrawImageMatrix(Zestra::Image* source, float x, float y, const Zestra::Matrix3x3& m, const Zestra::IntRect&,
                         const Zestra::Color& tint, int mode, const Zestra::IntRect&, bool) override {
        // The translation sits in the third column of the matrix and is added to the position; the
        // size is again the source's.
        draws.push_back({DrawRecord::kMatrix, x + m.m[0][2], y + m.m[1][2], source->width, source->height, tint,
                         mode});
    }
    void DrawLine(double, double, double, double, const Zestra::Color&, int) override { ++lines; }

    std::vector<DrawRecord> draws;
    int lines = 0;
};

class FxTest : public ::testing::Test {
protected:
    void SetUp() override {
        hxStartClock();
        Seconds(1); // game time 0 means "not started yet" to the widgets
        // The file table is read when the group file system starts, so both pictures have to be on
        // disk before that.
        WritePicture("dot.png", 8, 8);
        WritePicture("segment.png", 24, 4);
        hxRegisterFxWidgetClasses();
        app = std::make_unique<FxTestApp>();
        hxInit(app.get(), false);
        Zestra::InitGroupFileSystem(dir.Path());
        hxResourceCacheOptions options;
        options.folder = dir.Path();
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        // A cache already held by the pointer is deleted before the pointer is overwritten;
        // deleting null does nothing.
        delete g_pHxResourceCache;
        g_pHxResourceCache = new hxResourceCache(std::move(options));
        g_pHxManager->SetEditorHook(&Record);
        // The list outlives the fixture, so notices left by an earlier test would be counted in
        // this one.
        Notices().clear();
        platform::Srand(7);
    }
    void TearDown() override {
        // The engine was started with a plain pointer to the application, so it is shut down while
        // that object still exists.
        hxShutdown();
        app.reset();
        Zestra::ReleaseGroupFileSystem();
        hxUnregisterWidgetClass("Particle Source");
        hxUnregisterWidgetClass("Rope");
    }

    void WritePicture(const std::string& name, int w, int h) {
        dir.Write(name, "");
        ImageLib::Image picture;
        picture.Allocate(w, h);
        std::fill(picture.pixels.get(), picture.pixels.get() + w * h, 0xFFFFFFFFu);
        ASSERT_TRUE(ImageLib::SavePngImage(dir.Path() + name, picture));
    }
    // The cast cuts to whole nanoseconds: 1.0 / 30 advances the clock by 33333333 ns.
    void Seconds(double s) { clock.AdvanceNs(int64_t(s * 1e9)); }
    hxWidget* Make(const char* className, const char* name) {
        return g_pHxManager->CreateWidget(className, name, nullptr, "");
    }
    // One frame painted as the widget tree paints it; returns what was drawn.
    std::vector<DrawRecord> Paint(hxWidget* widget) {
        RecordingImage target;
        Zestra::Graphics graphics(&target);
        widget->GetFrameworkWidget()->Paint(graphics);
        // Copied into the fixture because the target is gone once Paint returns.
        lines = target.lines;
        return target.draws;
    }
    // Flags of 0 leave out hxSetDependents; a test that wants dependent properties to follow
    // passes that flag itself.
    static void Set(hxWidget* w, const char* property, const char* value) { w->SetPropertyByName(property, value, 0); }

    // "widget.property old->new" of every change notice.
    static std::vector<std::string>& Notices() {
        static std::vector<std::string> notices;
        return notices;
    }
    // Static because the hook is a plain function without an object, which is why the notice list
    // is static too.
    static int Record(hxEvent* event, int, const char*) {
        if (event->code == hxEvPropertyChanged) {
            auto* p = static_cast<hxPropertyChangedEvent*>(event);
            Notices().push_back(std::string(p->widget) + "." + p->property + " " + p->oldValue + "->" + p->newValue);
        }
        return 0;
    }

    // Declared before the scope that is given its address: members are destroyed in reverse order,
    // so the clock outlives the scope.
    platform::ManualClock clock{5000};
    platform::ScopedClock scope{&clock};
    testing_support::TempDir dir;
    std::unique_ptr<FxTestApp> app;
    int lines = 0;
};
