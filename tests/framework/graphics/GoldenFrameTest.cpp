// A scene of every drawing road presented through the display: its frame matches stored
// checksums at 32 and 16 bits, and under an X server the real window shows the same.
//
// To regenerate the checksums on purpose (after a deliberate change of the drawing
// arithmetic), run the test with VESPERIN_PRINT_GOLDEN=1 and copy the printed values.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Matrix3x3.h"
#include "platform/WindowService.h"
#include "tests/support/XCapture.h"
#include "tests/framework/graphics/display/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

using Zestra::Color;
using Zestra::DDImage;
using Zestra::IntRect;
using platform::PixelFormat;

// The stored checksums depend on each call, coordinate and colour here and on their order, since
// later drawing blends with what is already on the screen. Changing anything means regenerating
// them.
void DrawGoldenScene(Zestra::DDInterface& display) {
    DDImage& screen = *display.screenImage;
    const int w = screen.GetWidth(), h = screen.GetHeight();
    screen.FillRect(IntRect(0, 0, w, h), Color(20, 30, 90), 0);
    screen.FillRect(IntRect(4, 4, 40, 20), Color(250, 200, 10, 140), 0);
    screen.FillRect(IntRect(30, 10, 30, 30), Color(90, 40, 200), 1);
    screen.DrawLine(2, 60, 90, 30, Color(255, 255, 255), 0);
    // Fractional end points bring the rounding of line coordinates into the checksum.
    screen.DrawLine(5.5, 2, 20.25, 58, Color(0, 255, 128, 180), 0);
    screen.DrawLine(60, 2, 94, 40, Color(200, 50, 50), 1);
    screen.DrawLineAntialiased(50, 60, 93, 45, Color(255, 255, 0), 0);

    // Three kinds of alpha: opaque has 255 throughout, keyed has only 255 or 0, and soft rises
    // from 5 at the left to 230 at the right.
    std::vector<uint32_t> opaque(16 * 12), keyed(12 * 12), soft(10 * 10);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            opaque[size_t(y * 16 + x)] = 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 20) << 8 | 0x40;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            keyed[size_t(y * 12 + x)] = (x - 6) * (x - 6) + (y - 6) * (y - 6) < 30 ? 0xFFE04020u : 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            soft[size_t(y * 10 + x)] = uint32_t(x * 25 + 5) << 24 | 0x30F0A0u;
    std::unique_ptr<DDImage> a(MakeSurfaceImage(display, 16, 12, opaque));
    std::unique_ptr<DDImage> b(MakeSurfaceImage(display, 12, 12, keyed));
    std::unique_ptr<DDImage> c(MakeSurfaceImage(display, 10, 10, soft));
    // Only a and b get this call; c is drawn without it, so the frame covers images in both
    // conditions.
    a->CreateSurface();
    b->CreateSurface();
    screen.DrawImage(a.get(), 64, 44, IntRect(0, 0, 16, 12), Color::White, 0);
    screen.DrawImage(b.get(), 70, 8, IntRect(0, 0, 12, 12), Color::White, 0);
    // The same sprite as above, now with a tint and an alpha of 200 that has to combine with the
    // sprite's own alpha.
    screen.DrawImage(b.get(), 80, 20, IntRect(0, 0, 12, 12), Color(100, 255, 100, 200), 0);
    screen.DrawImage(c.get(), 10, 40, IntRect(0, 0, 10, 10), Color::White, 0);
    screen.DrawImage(c.get(), 22, 40, IntRect(0, 0, 10, 10), Color(128, 128, 128), 0);
    screen.DrawImageMirrored(a.get(), 40, 48, IntRect(0, 0, 16, 12), Color::White, 0);
    // Takes an inner part of the source, 12 by 8 from (2, 2), so a wrong source offset would show
    // up in the frame.
    screen.DrawImage(a.get(), 4, 26, IntRect(2, 2, 12, 8), Color::White, 1);
}

// A game frame in little: a background through a matrix, a soft layer, rotated and
// float-placed sprites, smooth additive and mirrored stretches and palettized glyphs,
// all through the drawing context.
void DrawCompositeScene(Zestra::DDInterface& display) {
    DDImage& screen = *display.screenImage;
    // The context keeps its blend, draw mode, stretch and colour settings from call to call, so
    // the order of the Set calls below is part of the scene.
    Zestra::Graphics g(&screen);
    std::vector<uint32_t> sky(32 * 24), layer(40 * 20), sprite(12 * 12), spark(6 * 6), glyphs(24 * 8);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            sky[size_t(y * 32 + x)] = 0xFF000000u | uint32_t(40 + y * 6) << 16 | uint32_t(x * 7) << 8 | 0x90;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            layer[size_t(y * 40 + x)] = uint32_t((x * 6 + y * 3) & 0xFF) << 24 | 0x2060A0u;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            sprite[size_t(y * 12 + x)] =
                (x - 6) * (x - 6) + (y - 6) * (y - 6) < 25 ? 0xFFE0C040u ^ uint32_t(x * 0x0A0000) : 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            spark[size_t(y * 6 + x)] = uint32_t(std::max(0, 255 - 40 * ((x - 3) * (x - 3) + (y - 3) * (y - 3))))
                                           << 24 |
                                       0xFFC080u;
    for (int i = 0; i < 24 * 8; ++i)
        glyphs[size_t(i)] = (i * 7) % 5 < 2 ? 0xFFFFFFFFu : (i % 3 ? 0x80FFFFFFu : 0);
    std::unique_ptr<DDImage> skyImage(MakeSurfaceImage(display, 32, 24, sky));
    std::unique_ptr<DDImage> layerImage(MakeSurfaceImage(display, 40, 20, layer));
    std::unique_ptr<DDImage> spriteImage(MakeSurfaceImage(display, 12, 12, sprite));
    std::unique_ptr<DDImage> sparkImage(MakeSurfaceImage(display, 6, 6, spark));
    std::unique_ptr<DDImage> glyphImage(MakeSurfaceImage(display, 24, 8, glyphs));
    glyphImage->Palettize();
    skyImage->CreateSurface();

    Zestra::Matrix3x3 m;
    // Scales the 32 by 24 sky to 96 by about 64 pixels, the size of the frame; (48, 32) is the
    // frame's middle.
    m.m[0][0] = 3.0f, m.m[1][1] = 2.67f;
    Zestra::Matrix3x3::Translate(m, 48, 32);
    g.SetLinearBlend(true);
    g.DrawImageMatrix(skyImage.get(), m, IntRect(0, 0, 32, 24));
    g.DrawImage(layerImage.get(), 50, 40);
    // Six sprites from x = 4 to 74, alternating between y = 6 and 14, turned by 0 to 2 radians
    // around their own middle (6, 6).
    for (int i = 0; i < 6; ++i)
        g.DrawImageRotated(spriteImage.get(), 4.0f + i * 14, 6.0f + (i % 2) * 8, 0.4 * i, 6, 6);
    g.DrawImageAtFloat(spriteImage.get(), 70.5f, 30.25f, IntRect(0, 0, 12, 12));
    g.SetDrawMode(1);
    // Each 6 by 6 spark is stretched to 10 by 10 at steps of 9, so neighbours share a column where
    // the additive drawing adds up.
    for (int i = 0; i < 5; ++i)
        g.DrawImageRegionStretched(IntRect(10 + i * 9, 30, 10, 10), sparkImage.get(), IntRect(0, 0, 6, 6));
    // Back to normal drawing; otherwise the remaining calls would be additive too.
    g.SetDrawMode(0);
    g.SetFastStretch(true);
    g.DrawImageRegionStretchedMirror(IntRect(2, 44, 20, 16), IntRect(0, 0, 12, 12), spriteImage.get(), true);
    // From here on the current colour tints images, which concerns the glyphs and also the last
    // rotated sprite, drawn with an alpha of 160.
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 230, 120));
    // Eight glyphs from four source cells of 6 pixels each, used twice, and placed 7 apart so a
    // one-pixel gap stays between them.
    for (int i = 0; i < 8; ++i)
        g.DrawImageRegion(glyphImage.get(), 26 + i * 7, 54, IntRect((i % 4) * 6, 0, 6, 8));
    g.SetColor(Color(120, 200, 255, 160));
    g.DrawImageRotated(spriteImage.get(), 60, 8, 1.1, 6, 6);
}

namespace {

// Folds in each pixel's four bytes, lowest first, by XOR and multiplication in the manner of
// FNV-1a. Shifting the bytes out makes the result independent of the machine's byte order. The
// stored sums hold only for this start value, multiplier and byte order.
uint64_t Checksum(const std::vector<uint32_t>& frame) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t v : frame)
        for (int i = 0; i < 4; ++i)
            h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    return h;
}

// Renders one scene in a fresh application without a real window and returns what its presenter
// received. Each call builds its own TestApp, so no state passes from one frame to the next.
std::vector<uint32_t> HeadlessFrame(const PixelFormat& format, int depth, bool windowed, int screenW = 1920,
                                    int screenH = 1080, void (*scene)(Zestra::DDInterface&) = DrawGoldenScene) {
    TestApp app;
    // Size, depth and desktop have to be set before ChangeScreenMode, which sets up the display
    // from them.
    app.mConfig.width = 96;
    app.mConfig.height = 64;
    app.mConfig.colorDepth = depth;
    app.Headless().desktopFormat = format;
    app.Headless().screenWidth = screenW;
    app.Headless().screenHeight = screenH;
    app.ChangeScreenMode(windowed, false, true);
    scene(*app.GetDisplay());
    EXPECT_TRUE(app.GetDisplay()->Redraw(nullptr));
    // Returned by value: the copy outlives app and its presenter, which are gone after the return.
    return app.Headless().GetPresenter(app.MainWindow())->frame;
}

struct Golden {
    const char* name;
    PixelFormat format;
    int depth;
    bool windowed;
    uint64_t checksum;
    uint64_t composite; // 0: no composite frame at this format
};

class GoldenFrames : public testing::TestWithParam<Golden> {};

TEST_P(GoldenFrames, MatchTheStoredChecksum) {
    const Golden& g = GetParam();
    std::vector<uint32_t> frame = HeadlessFrame(g.format, g.depth, g.windowed);
    uint64_t sum = Checksum(frame);
    // Prints before comparing, so a changed frame still shows its new sum.
    if (std::getenv("VESPERIN_PRINT_GOLDEN"))
        std::printf("golden %s: 0x%016llxull\n", g.name, (unsigned long long)sum);
    EXPECT_EQ(sum, g.checksum) << "the " << g.name
                               << " frame changed; if on purpose, regenerate with VESPERIN_PRINT_GOLDEN=1";
}

// In the 565 and 555 cases the configured depth stays 32 and the 16 bits come from the desktop
// format; FullScreen16 does it the other way round, with a 32-bit desktop and depth 16. The lambda
// turns the names into test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Scenes, GoldenFrames,
                         testing::Values(Golden{"Window32", PixelFormat::Rgb32(), 32, true, 0x3b1f0a109be4c606ull, 0x4e867071693cf083ull},
                                         Golden{"Window565", PixelFormat::Rgb565(), 32, true, 0x16846386976cae18ull, 0x945978c83846187eull},
                                         Golden{"Window555", PixelFormat::Rgb555(), 32, true, 0x7acbc185ee456bcfull, 0},
                                         Golden{"FullScreen32", PixelFormat::Rgb32(), 32, false, 0x6c8f1fc773e06d91ull, 0},
                                         Golden{"FullScreen16", PixelFormat::Rgb32(), 16, false, 0xfad0dc1720cac349ull, 0xb823ab41f61ac20dull}),
                         [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

TEST_P(GoldenFrames, TheCompositeFrameMatchesTheStoredChecksum) {
    const Golden& g = GetParam();
    // Returning here counts as passed, so formats without a composite sum, Window555 and
    // FullScreen32, are not reported as failures.
    if (g.composite == 0)
        return;
    const uint64_t sum = Checksum(HeadlessFrame(g.format, g.depth, g.windowed, 1920, 1080, DrawCompositeScene));
    if (std::getenv("VESPERIN_PRINT_GOLDEN"))
        std::printf("golden composite %s: 0x%016llxull\n", g.name, (unsigned long long)sum);
    EXPECT_EQ(sum, g.composite) << "the composite " << g.name << " frame changed";
}

// ---- the real window ----

// Pixels of the capture that match no pixel of the 3 x 3 neighbourhood of the reference
// (the scaling filters may pick a neighbouring source pixel at an edge).
size_t Mismatches(const testing_support::Capture& shot, const std::vector<uint32_t>& reference, bool exact) {
    // Pictures of different size can't be compared; one more than the pixel count is above any
    // real result and not zero even for an empty capture.
    if (reference.size() != shot.pixels.size())
        return shot.pixels.size() + 1;
    size_t bad = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            uint32_t v = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
            bool found = false;
            // With exact set, both offsets run only over 0 and the pixel itself must match.
            // Otherwise nine candidates are tried until one fits.
            for (int dy = exact ? 0 : -1; dy <= (exact ? 0 : 1) && !found; ++dy)
                for (int dx = exact ? 0 : -1; dx <= (exact ? 0 : 1) && !found; ++dx) {
                    int rx = x + dx, ry = y + dy;
                    // The bounds are tested first, so the index is never formed for a neighbour
                    // outside the picture.
                    found = rx >= 0 && ry >= 0 && rx < shot.width && ry < shot.height &&
                            reference[size_t(ry) * size_t(shot.width) + size_t(rx)] == v;
                }
            bad += !found;
        }
    }
    return bad;
}

TEST(RealWindow, ShowsTheGoldenSceneWindowedAndFullScreenAcrossAltEnter) {
    if (!std::getenv("VESPERIN_X_CAPTURE"))
        GTEST_SKIP() << "runs under xvfb-run (the display_xvfb test)";
    // Declared before app and therefore destroyed after it, since app is given only the bare
    // pointer.
    std::unique_ptr<platform::WindowService> sdl = platform::CreateSdlWindowService();
    ASSERT_TRUE(sdl->Available());
    TestApp app;
    app.SetWindowService(sdl.get());
    app.mConfig.title = "Golden Scene";
    app.mConfig.width = 96;
    app.mConfig.height = 64;
    // Used after each mode change: it empties the message queue 20 times at 20 ms intervals, about
    // 0.4 s in all, then draws the scene anew and waits 200 ms before the capture.
    auto present = [&] {
        // Let the X server map the window, then show the frame.
        platform::WindowMessage m;
        for (int i = 0; i < 20; ++i) {
            while (sdl->PeekMessage(m)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        DrawGoldenScene(*app.GetDisplay());
        EXPECT_TRUE(app.GetDisplay()->Redraw(nullptr));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };

    app.ChangeScreenMode(true, false, true);
    present();
    testing_support::Capture shot;
    ASSERT_TRUE(testing_support::CaptureWindow(app.mConfig.title, shot));
    ASSERT_EQ(shot.width, 96);
    ASSERT_EQ(shot.height, 64);
    // In a window the picture is not scaled, so each captured pixel has to equal the headless
    // frame.
    EXPECT_EQ(Mismatches(shot, HeadlessFrame(PixelFormat::Rgb32(), 32, true), true), 0u);

    // Alt+Enter: to the desktop's full screen, where the picture is scaled with bars.
    app.MainWindowProc(platform::WindowMessage{app.MainWindow(), platform::WM_SYSKEYDOWN, platform::VK_RETURN,
                                               platform::LPARAM(1) << 29});
    // The queue has to be worked off before the screen mode is looked at.
    while (app.DispatchQueuedMessage()) {
    }
    ASSERT_FALSE(app.Screen().actualWindowed);
    present();
    ASSERT_TRUE(testing_support::CaptureWindow(app.mConfig.title, shot));
    ASSERT_EQ(shot.width, sdl->ScreenWidth());
    // The reference uses the real screen's size as its headless screen, so that both pictures are
    // scaled alike and have the same number of pixels.
    std::vector<uint32_t> reference = HeadlessFrame(PixelFormat::Rgb32(), 32, false, shot.width, shot.height);
    // Allows fewer than one pixel in 200 to differ even from its neighbours: on a 1920 by 1080
    // screen, fewer than 10368.
    EXPECT_LT(Mismatches(shot, reference, false), size_t(shot.width) * size_t(shot.height) / 200);

    // And back: the next present shows the picture again.
    app.MainWindowProc(platform::WindowMessage{app.MainWindow(), platform::WM_SYSKEYDOWN, platform::VK_RETURN,
                                               platform::LPARAM(1) << 29});
    while (app.DispatchQueuedMessage()) {
    }
    ASSERT_TRUE(app.Screen().actualWindowed);
    present();
    ASSERT_TRUE(testing_support::CaptureWindow(app.mConfig.title, shot));
    // Exact again: the way through full screen and back must leave no trace in the window's size
    // or colours.
    EXPECT_EQ(Mismatches(shot, HeadlessFrame(PixelFormat::Rgb32(), 32, true), true), 0u);
}

} // namespace
