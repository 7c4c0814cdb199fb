/*
 * Sets displays up on a headless window and checks the mode they choose, the rectangle the picture
 * is scaled into and the pixels that reach the presenter. Most tests change the headless desktop
 * or the app's configuration first and then set the screen mode again, because those values are
 * read when the display is set up. They then draw into the screen image, redraw, and read the
 * presenter's frame. The rest cover pixel formats, refresh rate, result names, failed set-ups and
 * presents, and a cursor moved from a second thread.
 */
#include "tests/framework/graphics/display/DisplayFixtures.h"

#include "platform/Device3D.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Zestra::DDInterface;
using Zestra::IntRect;
using platform::PixelFormat;

namespace {

// Two configuration switches and what they must lead to: the logical width, the aspect ratio and
// the rectangle on the desktop. The height is 768 in every case.
struct ModeCase {
    bool matchAspect, wideAdaptation;
    int drawWidth, aspectX, aspectY;
    IntRect dest;
};

class DisplayModes : public testing::TestWithParam<ModeCase> {};

TEST_P(DisplayModes, FullScreenDestinationOnA1080pDesktop) {
    const ModeCase& c = GetParam();
    DisplayApp app(1024, 768, PixelFormat::Rgb32(), true);
    app.mConfig.matchDesktopAspect = c.matchAspect;
    app.mConfig.wideScreenAdaptation = c.wideAdaptation;
    // The app starts in a window; the switch to full screen makes the display apply the two
    // settings just changed.
    app.ChangeScreenModeWindowed(false);
    DDInterface& d = app.Display();
    ASSERT_TRUE(d.IsInitialized());
    EXPECT_TRUE(d.fullScreen);
    EXPECT_EQ(d.drawWidth, c.drawWidth);
    EXPECT_EQ(d.drawHeight, 768);
    EXPECT_EQ(d.drawAspectX, c.aspectX);
    EXPECT_EQ(d.drawAspectY, c.aspectY);
    EXPECT_EQ(d.destRect, c.dest);
    // The widgets' coordinates follow: the window's middle is the logical screen's middle.
    int x = c.dest.x + c.dest.width / 2, y = 540;
    app.GetWidgetManager()->WindowToAppCoords(x, y);
    EXPECT_NEAR(x, 512, 1);
    EXPECT_NEAR(y, 384, 1);
}

// A 4:3 picture 1080 high is 1440 wide, which leaves (1920 - 1440) / 2 = 240 on each side. Without
// the adaptation the width grows to 768 * 16 / 9 = 1365 and the picture fills the desktop.
INSTANTIATE_TEST_SUITE_P(Table, DisplayModes,
                         testing::Values(ModeCase{true, true, 1024, 16, 9, IntRect(240, 0, 1440, 1080)},
                                         ModeCase{true, false, 1365, 16, 9, IntRect(0, 0, 1920, 1080)},
                                         ModeCase{false, false, 1024, 4, 3, IntRect(240, 0, 1440, 1080)}));

TEST(Display, AWideWidthKeepsItsShapeOnADesktopOfAnotherOne) {
    // The width a 1366 x 768 desktop gets (1280) shown at its size between bars: a square
    // stays square.
    DisplayApp app(1280, 768, PixelFormat::Rgb32(), true);
    app.Headless().screenWidth = 1366;
    app.Headless().screenHeight = 768;
    app.mConfig.matchDesktopAspect = true;
    app.mConfig.wideScreenAdaptation = true;
    app.ChangeScreenModeWindowed(false);
    // (1366 - 1280) / 2 = 43 columns of bar on the left, and the picture is not scaled.
    EXPECT_EQ(app.Display().destRect, IntRect(43, 0, 1280, 768));
    app.ScreenImage().FillRect(IntRect(590, 334, 100, 100), Zestra::Color(255, 255, 255), 0);
    ASSERT_TRUE(app.Display().Redraw(nullptr));
    auto& p = app.Presenter();
    // Anything but opaque black counts as lit, so the test does not depend on the exact white that
    // is presented.
    auto white = [&p](int x, int y) { return p.frame[size_t(y) * size_t(p.width) + size_t(x)] != 0xFF000000u; };
    int wide = 0, high = 0;
    for (int x = 0; x < p.width; ++x)
        wide += white(x, 384);
    // Row 384 and column 43 + 640 both cross the square, which covers 590 to 689 across and 334 to
    // 433 down in the picture's own coordinates.
    for (int y = 0; y < p.height; ++y)
        high += white(43 + 640, y);
    EXPECT_EQ(wide, 100);
    EXPECT_EQ(high, 100);
    EXPECT_FALSE(white(42, 384)); // the bar
}

TEST(Display, ADesktopNarrowerThanThePictureGetsBarsAboveAndBelow) {
    DisplayApp app(1024, 768, PixelFormat::Rgb32(), true);
    app.Headless().screenWidth = 1280;
    app.Headless().screenHeight = 1024;
    app.ChangeScreenModeWindowed(false);
    // 1280 wide at 4:3 is 960 high, so (1024 - 960) / 2 = 32 rows stay black above and below. The
    // picture takes rows 32 to 991, and the checks read the rows on both sides of each border.
    EXPECT_EQ(app.Display().destRect, IntRect(0, 32, 1280, 960));
    app.ScreenImage().FillRect(IntRect(0, 0, 1024, 768), Zestra::Color(255, 255, 255), 0);
    ASSERT_TRUE(app.Display().Redraw(nullptr));
    auto& p = app.Presenter();
    EXPECT_EQ(p.frame[size_t(31) * 1280], 0xFF000000u);
    EXPECT_EQ(p.frame[size_t(32) * 1280], 0xFFFEFEFEu);
    EXPECT_EQ(p.frame[size_t(991) * 1280 + 1279], 0xFFFEFEFEu);
    EXPECT_EQ(p.frame[size_t(992) * 1280], 0xFF000000u);
}

TEST(Display, ASmallWindowShowsTheWholeFrameStretched) {
    DisplayApp app(1024, 768, PixelFormat::Rgb32(), false);
    app.Headless().workArea = {0, 0, 1000, 760}; // no room for 1024 x 768 and a frame
    app.ChangeScreenModeWindowed(true);
    DDInterface& d = app.Display();
    ASSERT_TRUE(d.IsInitialized());
    EXPECT_EQ(d.drawWidth, 1024);
    EXPECT_LT(d.modeWidth, 1024);
    EXPECT_EQ(d.destRect, IntRect(0, 0, d.modeWidth, d.modeHeight));
    // The red square fills the last 8 x 8 pixels of the logical picture. Finding it in the
    // window's last pixel shows that the frame was shrunk to fit, not cut off.
    app.ScreenImage().FillRect(IntRect(1016, 760, 8, 8), Zestra::Color(255, 0, 0), 0);
    ASSERT_TRUE(d.Redraw(nullptr));
    auto& p = app.Presenter();
    EXPECT_EQ(p.frame[size_t(p.height - 1) * size_t(p.width) + size_t(p.width - 1)], 0xFFFE0000u);
    EXPECT_EQ(p.frame[0], 0xFF000000u);
}

TEST(Display, RefreshRateIsKeptBetween60And100) {
    struct {
        int monitor;
        unsigned rate;
        int period;
        bool clamped;
    } cases[] = {{0, 60, 16, true}, {120, 100, 10, true}, {75, 75, 13, false}};
    for (auto& c : cases) {
        DisplayApp app(64, 48, PixelFormat::Rgb32());
        app.Headless().refreshRate = c.monitor;
        // The display is initialised again because the fixture has already set it up with the
        // earlier monitor rate.
        ASSERT_EQ(app.InitDisplay(), 0);
        EXPECT_EQ(app.Display().refreshRate, c.rate) << c.monitor;
        EXPECT_EQ(app.Display().refreshPeriod, c.period) << c.monitor;
        EXPECT_EQ(app.ScreenImage().GetWidth(), 64);
        EXPECT_EQ(app.Loop().smoothSteppingDisabled, c.clamped) << c.monitor;
        EXPECT_EQ(app.Screen().refreshRate, int(c.rate));
    }
}

TEST(Display, PixelFormatsAndSaturationTables) {
    DisplayApp app565(64, 48, PixelFormat::Rgb565());
    DDInterface& a = app565.Display();
    EXPECT_EQ(a.bitsPerPixel, 16);
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits}), (std::vector<int>{5, 6, 5}));
    EXPECT_EQ((std::vector<int>{a.redShift, a.greenShift, a.blueShift}), (std::vector<int>{11, 5, 0}));
    // A table is indexed by the sum of two channel values, so n bits need 2 * (2^n - 1) + 1
    // entries: 63 for five bits, 127 for six, 511 for eight. Sums above the channel's maximum give
    // the maximum, so green 100 becomes 63 while 40 stays 40.
    EXPECT_EQ(a.redSaturation.size(), 63u);
    EXPECT_EQ(a.greenSaturation.size(), 127u);
    EXPECT_EQ(a.blueSaturation.size(), 63u);
    EXPECT_EQ(a.greenSaturation[100], 63);
    EXPECT_EQ(a.greenSaturation[40], 40);
    EXPECT_TRUE(Zestra::gDisplayChannelOrder);

    DisplayApp app32(64, 48, PixelFormat::Rgb32());
    DDInterface& b = app32.Display();
    EXPECT_EQ(b.bitsPerPixel, 32);
    EXPECT_EQ((std::vector<int>{b.redBits, b.greenBits, b.blueBits}), (std::vector<int>{8, 8, 8}));
    EXPECT_EQ((std::vector<int>{b.redShift, b.greenShift, b.blueShift}), (std::vector<int>{16, 8, 0}));
    EXPECT_EQ(b.redSaturation.size(), 511u);
    EXPECT_EQ(b.redSaturation[510], 255);

    // A full-screen display of 16 bits is an emulated 565 one.
    DisplayApp full16(64, 48, PixelFormat::Rgb32(), false, 16);
    EXPECT_EQ(full16.Display().bitsPerPixel, 16);
    EXPECT_EQ(full16.Display().greenMask, 0x7E0u);
}

TEST(Display, ResultNames) {
    const char* names[] = {"RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL",
                           "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH",
                           "RESULT_UNKNOWN"};
    // The index is the numeric result code, so the order of the names is part of the check. A code
    // outside the range gives the last name.
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(DDInterface::GetResultName(i), names[i]);
    EXPECT_STREQ(DDInterface::GetResultName(-1), "RESULT_UNKNOWN");
}

// Takes one display through its states: not set up, failed in 3D, then set up in 2D. The failed
// attempt must not keep the same object from being set up later.
TEST(Display, NothingIsPresentedBeforeASuccessfulSetup) {
    DisplayApp app(64, 48, PixelFormat::Rgb32());
    DDInterface fresh(&app);
    EXPECT_FALSE(fresh.Redraw(nullptr));
    // A 3D set-up fails without a Direct3D device and leaves the display uninitialised.
    fresh.is3D = true;
    // A factory that returns no device stands for a machine without one. Its message has to come
    // back behind the "3D init error: " prefix.
    fresh.makeDevice3D = [](int, int, std::string* error) {
        *error = "no device";
        return std::unique_ptr<platform::Device3D>();
    };
    EXPECT_EQ(fresh.Setup(app.MainWindow(), true), DDInterface::RESULT_UNKNOWN);
    EXPECT_EQ(fresh.errorText.rfind("3D init error: ", 0), 0u);
    EXPECT_FALSE(fresh.IsInitialized());
    EXPECT_FALSE(fresh.Redraw(nullptr));
    fresh.is3D = false;
    EXPECT_EQ(fresh.Setup(app.MainWindow(), true), DDInterface::RESULT_OK);
    EXPECT_TRUE(fresh.Redraw(nullptr));
    // In 3D the draw surface belongs to the Direct3D device: no processor lock of the screen image.
    fresh.is3D = true;
    EXPECT_FALSE(fresh.screenImage->LockSurface());
    fresh.is3D = false;
    EXPECT_TRUE(fresh.screenImage->LockSurface());
    fresh.screenImage->UnlockSurface();
}

TEST(Display, The3DRoadWaitsForACardThatRasterisesUnlessAskedForOnTheProcessor) {
    for (bool software3D : {false, true}) {
        // Uses TestApp directly, because DisplayApp sets the screen mode in its constructor,
        // before want3D and software3D could be filled in.
        TestApp app;
        app.mConfig.width = 64;
        app.mConfig.height = 48;
        app.mConfig.want3D = true;
        app.mConfig.software3D = software3D;
        app.ChangeScreenMode(true, false, true);
        // The expected road depends on the machine when the processor was not asked for, so the
        // test holds with and without a suitable card.
        const bool road3D = software3D || platform::HardwareRasteriser3D();
        EXPECT_EQ(app.Screen().display3D, road3D) << software3D;
        EXPECT_EQ(app.GetDisplay()->d3d != nullptr, road3D) << software3D;
    }
}

TEST(Display, AFailedPresentSetsTheDisplayUpAgain) {
    DisplayApp app(64, 48, PixelFormat::Rgb32());
    app.ScreenImage().FillRect(IntRect(0, 0, 64, 48), Zestra::Color(0, 0, 255), 0);
    // The failed present sets the flag and the display is set up again within the same call; only
    // the next present that succeeds clears the flag.
    app.Presenter().fail = true;
    app.Redraw(nullptr);
    EXPECT_TRUE(app.Screen().presentFailed);
    EXPECT_EQ(app.GetWidgetManager()->screenImage, &app.ScreenImage()); // set up again at once (active)
    app.Presenter().fail = false;
    app.Redraw(nullptr);
    EXPECT_FALSE(app.Screen().presentFailed);
}

TEST(Display, AWindowTooLargeForTheDesktopTurnsIntoFullScreenWhenPresentingFails) {
    DisplayApp app(1360, 768, PixelFormat::Rgb32());
    // The window is 1360 wide and the work area 1280, so it cannot fit. The presenter keeps
    // failing, and the app must answer by leaving windowed mode.
    app.Headless().workArea = {0, 0, 1280, 1000};
    app.Presenter().fail = true;
    app.Redraw(nullptr);
    EXPECT_TRUE(app.Screen().autoSwitchedToFullScreen);
    EXPECT_FALSE(app.Screen().actualWindowed);
    EXPECT_TRUE(app.Display().fullScreen);
}

TEST(Display, TheCursorPositionArrivesFromAnotherThreadWhilePresenting) {
    DisplayApp app(64, 48, PixelFormat::Rgb32());
    std::atomic<bool> stop{false};
    // One thread moves the cursor without pause while this one presents. i % 64 keeps x inside the
    // 64-pixel width.
    std::thread cursor([&] {
        for (int i = 0; !stop; ++i)
            app.Display().SetCursorPos(i % 64, 7);
    });
    // EXPECT, not ASSERT, matters here: an early return would destroy a thread that is still
    // joinable, which ends the whole process.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(app.Display().Redraw(nullptr));
    stop = true;
    // The thread must be finished before the last position is set, or it could overwrite (5, 6)
    // before the checks read it.
    cursor.join();
    app.Display().SetCursorPos(5, 6);
    EXPECT_EQ(app.Display().drawnCursorX, 5);
    EXPECT_EQ(app.Display().drawnCursorY, 6);
    EXPECT_FALSE(app.Display().cursorDrawn);
}

TEST(Display, DrawBufferInVideoMemoryMovesTheScreenImage) {
    DisplayApp app(64, 48, PixelFormat::Rgb32());
    app.SetDrawBufferInVideoMemory(true);
    EXPECT_TRUE(app.ScreenImage().noCpuAccess);
    // The widget manager holds its own pointer to the screen image, so it has to follow when the
    // setting changes. ScreenImage() is asked anew each time for the same reason.
    EXPECT_EQ(app.GetWidgetManager()->screenImage, &app.ScreenImage());
    EXPECT_TRUE(app.Display().Redraw(nullptr));
    app.SetDrawBufferInVideoMemory(false);
    EXPECT_FALSE(app.ScreenImage().noCpuAccess);
}

} // namespace
