/*
 * Tests the bitmap widget from its text properties through to the pixels it paints. The first
 * fixture starts the engine over a folder of prepared pictures and asks the widget directly for
 * its frames, transform, size and mask hits. The second adds a headless screen with a grey
 * background, where a test sets properties, repaints and reads pixels, or moves and presses the
 * pointer. In both, the group file system is set up before the engine starts and released after it
 * shuts down. Properties are set with a flag argument: hxSetDependents also updates what depends
 * on the value, such as the size, while 0 does not.
 */
#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxAnimationLink.h"
#include "engine/ui/hxBitmapWidget.h"
#include "engine/ui/hxRegisterCallback.h"
#include "framework/MissingData.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/Transform2D.h"
#include "tests/engine/cache/CacheFixtures.h"
#include "tests/engine/ui/EngineUiFixture.h"
#include "tests/support/UiHarness.h"
#include "tests/support/WidgetText.h"

#include <cmath>

namespace {

using testing_support::WidgetText;

// A program folder of pictures the cache reads, made before the engine starts.
class BitmapWidget : public EngineUi {
protected:
    void SetUp() override {
        // As a strip of four frames, this picture has frames of 100 x 100.
        cache_fixtures::WritePng(dir, "strip.png", 400, 100, 0xFFFFFFFF);
        // Left half solid.
        std::vector<uint32_t> pixels(100 * 100, 0);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 50; ++x)
                pixels[size_t(y * 100 + x)] = 0xFFFFFFFF;
        cache_fixtures::WritePixels(dir, "mask.png", 100, 100, pixels);
        Zestra::InitGroupFileSystem(dir.Path());
        EngineUi::SetUp();
    }
    // Undoes SetUp in reverse, so the engine is gone before the file system it reads from.
    void TearDown() override {
        EngineUi::TearDown();
        Zestra::ReleaseGroupFileSystem();
    }
    // Gives null if the manager makes no bitmap widget of that name. The tests use the pointer but
    // do not delete it.
    hxBitmapWidget* MakeBitmap(const char* name = "b") {
        return dynamic_cast<hxBitmapWidget*>(g_pHxManager->CreateWidget("Bitmap", name, nullptr, ""));
    }
    testing_support::TempDir dir;
};

// One row of the property table: the text read before any write, the text written, and the text
// read afterwards. The last two differ where the value is normalized: "0x20" reads back as "32",
// and the flag IgnoreMouseClicks turns "5" into "1".
struct PropertyCase {
    const char* name;
    const char* initial;
    const char* written;
    const char* readBack;
};

TEST_F(BitmapWidget, EveryPropertyStartsAtItsDefaultAndReadsBackWhatWasWritten) {
    const PropertyCase cases[] = {
        {"Top", "0.000000", "12.5", "12.500000"},
        {"Left", "0.000000", "-3", "-3.000000"},
        {"Width", "100", "64", "64"},
        {"Height", "100", "0x20", "32"},
        {"zOrder", "1", "7", "7"},
        {"Color", "0xffffffff", "0x80102030", "0x80102030"},
        {"Image", "", "missing.png", "missing.png"},
        {"HoverImage", "", "h.png", "h.png"},
        {"MaskImage", "", "m.png", "m.png"},
        {"OnClickCallback", "", "Click", "Click"},
        {"IgnoreMouseClicks", "0", "5", "1"},
        {"AdditiveBlending", "0", "1", "1"},
        {"Visible", "1", "0", "0"},
        {"OnMouseEnterCallback", "", "In", "In"},
        {"OnMouseLeaveCallback", "", "Out", "Out"},
        {"Rotate", "0.00000", "45", "45.00000"},
        {"Scale", "1.00000", "0.5", "0.50000"},
        {"TileAnimFramesCount", "1", "-4", "-4"},
        {"TileAnimFrameIndex", "0.00000", "2.25", "2.25000"},
        {"TileAnimFramesList", "", "0,1,2", "0,1,2"},
        {"HoverAnimation", "", "anims\\glow.anim", "anims\\glow.anim"},
        {"HoverAnimationStartFrame", "0", "3", "3"},
        {"HoverAnimationEndFrame", "0", "9", "9"},
        {"GenerateTileFrames", "0", "2", "2"},
        {"LangDependent", "0", "1", "1"},
        {"Layer", "0", "4", "4"},
        {"OnMouseDragCallback", "", "Drag", "Drag"},
        {"OnMouseMoveCallback", "", "Move", "Move"},
        {"OnMouseUpCallback", "", "Up", "Up"},
        {"OffsetTop", "0.000000", "2.5", "2.500000"},
        {"OffsetLeft", "0.000000", "-1.5", "-1.500000"},
        {"PointerX", "0.000000", "4", "4.000000"},
        {"PointerY", "0.000000", "5", "5.000000"},
        {"AnimScale", "1.000000", "2", "2.000000"},
        {"AnimColor", "0xffffffff", "0x7f000000", "0x7f000000"},
        {"NoClipping", "0", "1", "1"},
        {"Distortion1x", "0.000000", "0.25", "0.250000"},
        {"Distortion1y", "0.000000", "0.5", "0.500000"},
        {"Distortion2x", "0.000000", "0.1", "0.100000"},
        {"Distortion2y", "0.000000", "0.2", "0.200000"},
        {"Distortion3x", "0.000000", "0.3", "0.300000"},
        {"Distortion3y", "0.000000", "0.4", "0.400000"},
        {"Distortion4x", "0.000000", "0.6", "0.600000"},
        {"Distortion4y", "0.000000", "0.7", "0.700000"},
        {"ChromaKeyColor", "0x00ff00ff", "0xff00ff00", "0xff00ff00"},
        {"ChromaKeyThreshold", "0.500000", "0.25", "0.250000"},
        {"ChromaKeyAlphaAdjust", "1.000000", "2", "2.000000"},
        {"RotateX", "0.000000", "50", "50.000000"},
        {"RotateY", "0.000000", "-8", "-8.000000"},
    };
    hxBitmapWidget* b = MakeBitmap();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->PropertyCount(), 49);
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), 49u);
    // The index of a property is checked as well as its name, so the table above has to stay in
    // the widget's own order. The two asserts on 49 keep this loop inside both lists.
    for (int i = 0; i < 49; ++i)
        EXPECT_STREQ(b->PropertyName(i), cases[i].name);
    // The defaults are read in a pass of their own, before any write, so that one property's write
    // cannot hide another's wrong default.
    for (const auto& c : cases)
        EXPECT_EQ(WidgetText(b, c.name), c.initial) << c.name;
    for (const auto& c : cases) {
        // The flag 0 stores the picture names without applying them to the size, so files that do
        // not exist do no harm to the Width and Height cases.
        b->SetPropertyByName(c.name, c.written, 0);
        EXPECT_EQ(WidgetText(b, c.name), c.readBack) << c.name;
    }
    // The written values also have to reach the plain fields: IgnoreMouseClicks clears hittable,
    // Visible clears visible, and OffsetLeft sets offsetX.
    EXPECT_FALSE(b->hittable);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(b->offsetX, -1.5f);
}

TEST_F(BitmapWidget, FrameListsExpandRangesBothWays) {
    struct Case {
        const char* text;
        std::vector<int> frames;
    } cases[] = {
        {"0,1,2,5-8", {0, 1, 2, 5, 6, 7, 8}},
        {"3-1", {3, 2, 1}},
        {"1-3-5", {1, 2, 3, 4, 5}},
        {"4", {4}},
        {"-2,3", {2, 3}}, // a leading minus separates, it never makes a negative frame
        {"", {}},
    };
    // In "1-3-5" the second range starts from the 3 already listed, so it adds 4 and 5 without
    // repeating it. "3-1" counts down.
    hxBitmapWidget* b = MakeBitmap();
    for (const auto& c : cases) {
        b->SetPropertyByName("TileAnimFramesList", c.text, 0);
        EXPECT_EQ(b->FrameList(), c.frames) << c.text;
    }
    // The range asks for 1001 frames, but the list stops at 200, so a mistyped range cannot grow
    // without limit.
    b->SetPropertyByName("TileAnimFramesList", "0-1000", 0);
    EXPECT_EQ(b->FrameList().size(), 200u);
}

TEST_F(BitmapWidget, CrossFadesBetweenStripFramesByMode) {
    using Draws = std::vector<std::pair<int, int>>;
    // Asks for the draws at an overall alpha of 200 and reduces them to pairs of frame and alpha,
    // which compare and print easily.
    auto draws = [](hxBitmapWidget* b) {
        Draws out;
        for (const auto& d : b->FrameDraws(200))
            out.emplace_back(d.frame, d.alpha);
        return out;
    };
    hxBitmapWidget* b = MakeBitmap();
    b->SetPropertyByName("TileAnimFramesCount", "4", 0);
    b->SetPropertyByName("TileAnimFrameIndex", "5.25", 0);
    b->SetPropertyByName("GenerateTileFrames", "1", 0);
    // Index 5.25 wraps around the four frames to 1.25. Mode 1 shares the alpha by the fraction:
    // frame 1 gets 200 x 0.75 = 150 and frame 2 gets 200 x 0.25 = 50.
    EXPECT_EQ(draws(b), (Draws{{1, 150}, {2, 50}}));
    b->SetPropertyByName("GenerateTileFrames", "2", 0);
    // Mode 2 keeps the current frame at the full 200 and lays the next one over it at 50, so the
    // picture does not turn thinner halfway through a fade. Mode 0 draws the current frame alone.
    EXPECT_EQ(draws(b), (Draws{{1, 200}, {2, 50}}));
    b->SetPropertyByName("GenerateTileFrames", "0", 0);
    EXPECT_EQ(draws(b), (Draws{{1, 200}}));

    b->SetPropertyByName("TileAnimFramesCount", "3", 0);
    b->SetPropertyByName("GenerateTileFrames", "1", 0);
    b->SetPropertyByName("TileAnimFramesList", "2,0", 0);
    b->SetPropertyByName("TileAnimFrameIndex", "1.5", 0);
    // The index now counts positions in the list "2,0". Position 1 is frame 0, the next position
    // wraps back to frame 2, and the fraction 0.5 gives each 100.
    EXPECT_EQ(draws(b), (Draws{{0, 100}, {2, 100}}));
    // List entries beyond the strip are clamped to its last frame.
    b->SetPropertyByName("TileAnimFramesList", "9", 0);
    b->SetPropertyByName("GenerateTileFrames", "0", 0);
    EXPECT_EQ(draws(b), (Draws{{2, 200}}));
}

TEST_F(BitmapWidget, TheTurnKeepsThePivotInPlace) {
    hxBitmapWidget* b = MakeBitmap();
    // The centre of the 100 x 100 frame is (50, 50) and RotateX puts the pivot 50 to its right, at
    // (100, 50). A quarter turn moves the centre from 50 left of the pivot to 50 below it, so the
    // translation has to be (100, 100).
    b->SetPropertyByName("Rotate", "90", 0);
    b->SetPropertyByName("RotateX", "50", 0);
    Zestra::Transform2D t;
    b->FrameTransform(100, 100, t);
    const Zestra::Matrix3x3& m = t.GetMatrix();
    EXPECT_NEAR(m.m[0][2], 50 + 50, 1e-3);
    EXPECT_NEAR(m.m[1][2], 50 + 50, 1e-3);
}

TEST_F(BitmapWidget, SizeFromTheImageReportsTheRealSize) {
    hxBitmapWidget* b = MakeBitmap();
    // Without bit 3 the image is only loaded.
    b->SetPropertyByName("Image", "strip", 0);
    EXPECT_EQ(b->width, 100);
    EXPECT_EQ(b->height, 100);

    // The picture is 400 x 100. A positive count divides its width, so 4 gives 100, and 0 counts
    // as one frame. Order matters here: each case starts from the size the previous one left.
    struct Case {
        const char* count;
        int width, height;
    } cases[] = {{"-4", 100, 100}, {"1", 400, 100}, {"-2", 100, 200}, {"4", 100, 100},
                 {"0", 400, 100},  {"-2", 100, 200}, {"-1", 400, 100}};
    for (const auto& c : cases) {
        // A notice is expected only for a side that changes. Going from "-4" to "1" reports
        // Width=400 and nothing for the height, while the first "-2" reports both sides.
        int oldWidth = b->width, oldHeight = b->height;
        Seen().clear();
        b->SetPropertyByName("TileAnimFramesCount", c.count, hxSetDependents);
        EXPECT_EQ(b->width, c.width) << c.count;
        EXPECT_EQ(b->height, c.height) << c.count;
        // The notices carry the widget's new size, not the picture's.
        std::vector<std::string> expected, reported;
        if (c.width != oldWidth)
            expected.push_back("b.Width=" + std::to_string(c.width));
        if (c.height != oldHeight)
            expected.push_back("b.Height=" + std::to_string(c.height));
        // Filters out notices of other properties, so the comparison covers the two sizes and
        // their order, width before height.
        for (const auto& e : SeenWithCode(hxEvPropertyChanged))
            if (e.a == "b.Width" || e.a == "b.Height")
                reported.push_back(e.a + "=" + e.c);
        EXPECT_EQ(reported, expected) << c.count;
    }
}

TEST_F(BitmapWidget, EditorPointNearACornerMovesIt) {
    hxBitmapWidget* b = MakeBitmap();
    b->SetBoundsXYWH(10, 10, 200, 100);
    // The event's dx and dy carry the pointer's position here, not a distance moved.
    auto send = [&](int x, int y) {
        hxMoveEvent event;
        event.code = hxEvMoveDistortion;
        event.dx = x;
        event.dy = y;
        b->HandleEvent(&event, 0, nullptr);
    };
    // 20 px left of the bottom-right corner (210, 110).
    send(190, 110);
    // A corner's offset is a share of the widget's size and positive values point inwards: 20 of
    // 200 pixels gives 0.1. The point is level with the corner, so y stays 0.
    EXPECT_EQ(WidgetText(b, "Distortion3x"), "0.100000");
    EXPECT_EQ(WidgetText(b, "Distortion3y"), "0.000000");
    // 31 px off every corner: nothing moves.
    hxBitmapWidget* c = MakeBitmap("c");
    c->SetBoundsXYWH(0, 0, 200, 100);
    hxMoveEvent far;
    far.code = hxEvMoveDistortion;
    far.dx = 31;
    far.dy = 0;
    c->HandleEvent(&far, 0, nullptr);
    for (const char* d : {"Distortion1x", "Distortion1y", "Distortion2x", "Distortion2y"})
        EXPECT_EQ(WidgetText(c, d), "0.000000") << d;
}

TEST_F(BitmapWidget, MaskHitsFollowTheTurnScaleAndCorners) {
    hxBitmapWidget* b = MakeBitmap();
    EXPECT_TRUE(b->IsOpaqueAt(90, 50)); // no mask: the whole rectangle
    b->SetPropertyByName("MaskImage", "mask.png", 0);
    EXPECT_TRUE(b->IsOpaqueAt(10, 50));
    // The mask is solid for x from 0 to 49. The next check, at x = 100, is already outside the 100
    // pixel wide widget.
    EXPECT_FALSE(b->IsOpaqueAt(90, 50));
    EXPECT_FALSE(b->IsOpaqueAt(100, 50));

    b->SetPropertyByName("Rotate", "180", 0);
    // Half a turn about the centre swaps the solid and the empty half, so the two answers above
    // are reversed.
    EXPECT_FALSE(b->IsOpaqueAt(10, 50));
    EXPECT_TRUE(b->IsOpaqueAt(90, 50));

    // Half size about the centre: the solid half now spans 25..50.
    b->SetPropertyByName("Rotate", "0", 0);
    b->SetPropertyByName("Scale", "0.5", 0);
    // At half size the picture spans 25 to 75, so x = 10 now misses it altogether.
    EXPECT_FALSE(b->IsOpaqueAt(10, 50));
    EXPECT_TRUE(b->IsOpaqueAt(30, 50));
    b->SetPropertyByName("Scale", "1", 0);
    // AnimScale shrinks the hit area just as Scale does, so the same point misses again.
    b->SetPropertyByName("AnimScale", "0.5", 0);
    EXPECT_FALSE(b->IsOpaqueAt(10, 50));
    b->SetPropertyByName("AnimScale", "1", 0);

    // The left edge pulled in to the middle: the solid half is squeezed into 50..75.
    b->SetPropertyByName("Distortion1x", "0.5", 0);
    // Corners 1 and 4 make up the left edge. Moving both by 0.5 of the 100 pixel width puts that
    // edge at x = 50 and leaves the picture 50 pixels wide.
    b->SetPropertyByName("Distortion4x", "0.5", 0);
    EXPECT_FALSE(b->IsOpaqueAt(10, 50));
    EXPECT_TRUE(b->IsOpaqueAt(60, 50));
    EXPECT_FALSE(b->IsOpaqueAt(90, 50));
}

// ---- painting and input on the headless screen ----

class BitmapPainting : public ::testing::Test {
protected:
    void SetUp() override {
        cache_fixtures::WritePng(dir, "white.png", 128, 128, 0xFFFFFFFF);
        Zestra::InitGroupFileSystem(dir.Path());
        hxInit(&ui.App(), false);
        // The grey screen lies behind the bitmap, so a pixel that reads 0xff808080 means the
        // bitmap drew nothing there.
        hxWidget* screen = g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
        screen->SetPropertyByName("Color", "0xff808080", 0);
        bitmap = dynamic_cast<hxBitmapWidget*>(g_pHxManager->CreateWidget("Bitmap", "b", nullptr, ""));
        // With the default size of 100 x 100 the bitmap covers x from 10 to 109 and y from 20 to
        // 119; the pixel checks below count on this.
        bitmap->SetPropertyByName("Left", "10", 0);
        bitmap->SetPropertyByName("Top", "20", 0);
    }
    // The engine shuts down before the file system is released, the reverse of SetUp.
    void TearDown() override {
        hxShutdown();
        Zestra::ReleaseGroupFileSystem();
    }
    // Runs an update before painting, so property changes made since the last frame are in the
    // pixels a test reads next.
    void Repaint() {
        ui.Tick();
        ui.Paint();
    }
    testing_support::TempDir dir;
    testing_support::UiHarness ui;
    hxBitmapWidget* bitmap = nullptr;
};

TEST_F(BitmapPainting, WithoutAnImageTheWidgetIsAColouredRectangle) {
    bitmap->SetPropertyByName("Color", "0xff000000", 0);
    Repaint();
    EXPECT_EQ(ui.Pixel(15, 25), 0xff000000u);
    // The last pixel inside the rectangle; the next check lies just past its far corner.
    EXPECT_EQ(ui.Pixel(109, 119), 0xff000000u);
    EXPECT_EQ(ui.Pixel(111, 121), 0xff808080u);
    // A transparent colour draws nothing.
    bitmap->SetPropertyByName("Color", "0x00000000", 0);
    Repaint();
    EXPECT_EQ(ui.Pixel(15, 25), 0xff808080u);
}

TEST_F(BitmapPainting, BothTintsMultiply) {
    bitmap->SetPropertyByName("Image", "white.png", 0);
    bitmap->SetPropertyByName("Width", "128", 0);
    bitmap->SetPropertyByName("Height", "128", 0);
    bitmap->SetPropertyByName("Color", "0xffff0000", 0);
    Repaint();
    uint32_t tinted = ui.Pixel(70, 80); // the picture, tinted
    // Red stays nearly full, while green and blue together have to stay below 0x0505, so white
    // times red leaves almost nothing but red.
    EXPECT_GT(tinted >> 16 & 0xff, 250u);
    EXPECT_LT(tinted & 0xffff, 0x0505u);
    bitmap->SetPropertyByName("Color", "0xffffffff", 0);
    // 128 x 128 / 255 = alpha 64: white at a quarter over grey.
    bitmap->SetPropertyByName("Color", "0x80ffffff", 0);
    bitmap->SetPropertyByName("AnimColor", "0x80ffffff", 0);
    Repaint();
    int red = int(ui.Pixel(70, 80) >> 16 & 0xff);
    // 128 + 127 x 64 / 255 comes to 159 in whole numbers. The margin of 2 allows for rounding in
    // the blend.
    EXPECT_NEAR(red, 128 + (255 - 128) * 64 / 255, 2);
}

struct Calls {
    // The pointer passed in holds the callback's arguments, whatever the parameter's name says.
    // The position is stored as text so that a whole run of calls compares in one step.
    void Hit(void* sender) {
        auto* args = static_cast<hxCallbackArgs*>(sender);
        seen.push_back(std::to_string(args->x) + "," + std::to_string(args->y));
    }
    std::vector<std::string> seen;
};

TEST_F(BitmapPainting, OnlyALeftPressRunsTheClickCallback) {
    Calls calls;
    hxCallbackNames names;
    // The property holds just a name, and this table links that name to the object and method to
    // call. Both locals stay alive until the last press and release of the test.
    names.Add("Hit", &calls, &Calls::Hit);
    bitmap->SetPropertyByName("OnClickCallback", "Hit", 0);
    ui.Paint();
    // Button -1 must not run the callback, neither on the press nor on the release.
    ui.PressPointer(15, 25, -1);
    ui.ReleasePointer(15, 25, -1);
    EXPECT_TRUE(calls.seen.empty());
    ui.PressPointer(15, 25, 1);
    // The callback gets a position relative to the widget: 15 - 10 and 25 - 20. The release that
    // follows adds no second call.
    EXPECT_EQ(calls.seen, std::vector<std::string>{"5,5"});
    ui.ReleasePointer(15, 25, 1);
    EXPECT_EQ(calls.seen.size(), 1u);
}

} // namespace

namespace {

// Records what the widget asks of the animations.
class HoverLog : public hxAnimationLink {
public:
    int HandleEditorEvent(hxEvent*) override { return 0; }
    bool PlayLoop(const char* path, int start, int end) override {
        log.push_back(std::string("play ") + path + " " + std::to_string(start) + "-" + std::to_string(end));
        return true;
    }
    void StopAtFrame(const char* path, int frame) override {
        log.push_back(std::string("stop ") + path + " " + std::to_string(frame));
    }
    void ReleaseByPath(const char* path) override { log.push_back(std::string("release ") + path); }
    // One list for all three kinds of call, so a test checks their order as well as their
    // arguments.
    std::vector<std::string> log;
};

TEST_F(BitmapPainting, TheHoverAnimationLoopsWhileThePointerIsOver) {
    HoverLog animations;
    // The manager keeps a pointer to this local object, so the link is set back to null before the
    // test ends; otherwise the shutdown in TearDown could reach an object that is gone.
    g_pHxManager->SetAnimationLink(&animations);
    bitmap->SetPropertyByName("HoverAnimation", "glow.anim", 0);
    bitmap->SetPropertyByName("HoverAnimationStartFrame", "2", 0);
    bitmap->SetPropertyByName("HoverAnimationEndFrame", "8", 0);
    ui.Paint();
    // Starts the pointer outside the widget, so that the next move counts as entering it.
    ui.MovePointer(300, 300);
    ui.MovePointer(15, 25);
    EXPECT_EQ(animations.log, std::vector<std::string>{"play glow.anim 2-8"});
    ui.MovePointer(300, 300);
    // Leaving stops the animation at its start frame, 2, and not at the frame it had reached.
    EXPECT_EQ(animations.log, (std::vector<std::string>{"play glow.anim 2-8", "stop glow.anim 2"}));
    // With bit 3 a new name is loaded afresh at the next hover.
    bitmap->SetPropertyByName("HoverAnimation", "pulse.anim", hxSetDependents);
    EXPECT_EQ(animations.log.back(), "release pulse.anim");
    g_pHxManager->SetAnimationLink(nullptr);
}

// The picture is 128 pixels wide, but the flag 0 leaves the widget at 100. With both left corners
// moved by half, it covers x from 60 to 109, so 15 and 115 show the screen and 90 shows green.
TEST_F(BitmapPainting, ABentPictureStaysInsideTheWidget) {
    bitmap->SetPropertyByName("Image", "white.png", 0);
    bitmap->SetPropertyByName("Color", "0xff00ff00", 0);
    bitmap->SetPropertyByName("Distortion1x", "0.5", 0);
    bitmap->SetPropertyByName("Distortion4x", "0.5", 0);
    Repaint();
    EXPECT_EQ(ui.Pixel(15, 70), 0xff808080u); // left of the pulled-in edge
    EXPECT_GT(ui.Pixel(90, 70) >> 8 & 0xff, 240u);
    EXPECT_EQ(ui.Pixel(115, 70), 0xff808080u);
}

// Setting the picture sizes the widget from the file; its pixels are decoded only when it
// is drawn. A missing or damaged file leaves the size and is reported as a load reports it.
TEST_F(BitmapPainting, APictureIsSizedFromItsFileAndDecodedWhenFirstDrawn) {
    cache_fixtures::WritePng(dir, "big.png", 512, 256, 0xFFFFFFFF);
    // A PNG starts with an 8 byte signature and a 25 byte header chunk that holds the size. Cut at
    // 60 bytes, this one still states 64 x 32 but has lost picture data, so a size check on the
    // header alone would accept it.
    dir.Write("broken.png", cache_fixtures::PngBytes(64, 32, 0xFF000000, true).substr(0, 60));
    // Sets the file system up again, since the two files were written after SetUp had done so.
    Zestra::InitGroupFileSystem(dir.Path());
    // While hidden the widget is never drawn, so neither a refresh nor a repaint may decode the
    // picture; the estimate of 0 below shows that.
    bitmap->SetPropertyByName("Visible", "0", 0);
    bitmap->SetPropertyByName("Image", "big", hxSetDependents);
    EXPECT_EQ(bitmap->width, 512);
    EXPECT_EQ(bitmap->height, 256);
    g_pHxManager->RefreshAllWidgets(); // as after a change of state
    Repaint();
    EXPECT_EQ(g_pHxResourceCache->EstimateMegabytes(), 0);
    bitmap->SetPropertyByName("Visible", "1", 0);
    Repaint();
    // 512 x 256 x 8 is 1,048,576 bytes, exactly one megabyte.
    EXPECT_EQ(g_pHxResourceCache->EstimateMegabytes(), 1); // 512 x 256 pixels at 8 bytes
    // White over the grey screen, from corner to corner.
    EXPECT_EQ(ui.Pixel(15, 25) & 0xF0F0F0u, 0xF0F0F0u);
    // The widget now reaches from (10, 20) to (521, 275), its last pixel. The mask ignores the low
    // four bits of each colour, which leaves room for rounding.
    EXPECT_EQ(ui.Pixel(521, 275) & 0xF0F0F0u, 0xF0F0F0u);

    Zestra::ClearMissingData();
    // Loads both names straight from the cache first, to record what a failed load reports. The
    // list is then cleared and the widget goes through the same names in the same order, so the
    // two reports can be compared whole.
    for (const char* name : {"none", "broken"})
        EXPECT_EQ(g_pHxResourceCache->GetImage(name), nullptr);
    const std::vector<std::string> loadReport = Zestra::MissingDataList();
    ASSERT_EQ(loadReport.size(), 2u);
    Zestra::ClearMissingData();
    for (const char* name : {"none", "broken"}) {
        bitmap->SetPropertyByName("Image", name, hxSetDependents);
        // Neither name may change the size: it stays at the 512 x 256 of the last good picture,
        // even though the broken file's header gives another.
        EXPECT_EQ(bitmap->width, 512) << name;
        EXPECT_EQ(bitmap->height, 256) << name;
    }
    EXPECT_EQ(Zestra::MissingDataList(), loadReport);
}

TEST_F(BitmapPainting, LanguageDependentNamesCarryTheLanguage) {
    bitmap->SetPropertyByName("LangDependent", "1", 0);
    EXPECT_EQ(bitmap->ImageName("ui\\logo"), "ui\\logo"); // language 0: the plain name
}

} // namespace
