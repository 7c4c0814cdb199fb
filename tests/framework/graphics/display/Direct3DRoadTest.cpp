// The display drawing through its 3D device (SDL's software renderer) against the 2D road.
#include "tests/framework/graphics/display/DisplayFixtures.h"

#include "framework/graphics/display/D3DInterface.h"
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/fonts/SysFont.h"
#include "platform/Device3D.h"
#include "platform/SystemFonts.h"
#include "tests/framework/graphics/fonts/FontFixtures.h"
#include "tools/sampledata/FontMaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using Zestra::Color;
using Zestra::DDInterface;
using Zestra::IntRect;
using platform::PixelFormat;

namespace {

// The lines of the golden scene alone, on black: the roads put line pixels apart.
void DrawSceneLines(DDInterface& display) {
    // The black ground makes this frame a mask: any pixel that is not black belongs to a line. The
    // lines must stay the same as those in DrawGoldenScene, or the comparison would skip the wrong
    // pixels.
    Zestra::DDImage& screen = *display.screenImage;
    screen.FillRect(IntRect(0, 0, screen.GetWidth(), screen.GetHeight()), Color(0, 0, 0), 0);
    screen.DrawLine(2, 60, 90, 30, Color(255, 255, 255), 0);
    screen.DrawLine(5.5, 2, 20.25, 58, Color(0, 255, 128, 180), 0);
    screen.DrawLine(60, 2, 94, 40, Color(200, 50, 50), 1);
    screen.DrawLineAntialiased(50, 60, 93, 45, Color(255, 255, 0), 0);
}

// A scene presented by a display of the app's window on one road.
std::vector<uint32_t> SceneFrame(DisplayApp& app, bool threeD,
                                 const std::function<void(DDInterface&)>& scene = DrawGoldenScene) {
    // Each call builds its own display on the app's window, and is3D is set before Setup because
    // Setup chooses the road from it. The frame is returned as a copy, since the next call
    // presents through the same presenter.
    DDInterface display(&app);
    display.is3D = threeD;
    EXPECT_EQ(display.Setup(app.MainWindow(), true), DDInterface::RESULT_OK) << display.errorText;
    scene(display);
    EXPECT_TRUE(display.Redraw(nullptr));
    return app.Presenter().frame;
}

// The largest difference in any one colour channel, ignoring the top byte. 0xFF102030 against
// 0x00122430 differs by 2, 4 and 0, so the result is 4.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
        d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return d;
}

} // namespace

TEST(Direct3DRoad, GoldenSceneMatchesTheSoftwareRoad) {
    DisplayApp app(96, 64, PixelFormat::Rgb32());
    // Four frames: the scene on both roads, then its lines alone on both roads. The last two only
    // tell which pixels to leave out.
    auto soft = SceneFrame(app, false);
    auto hard = SceneFrame(app, true);
    auto softLines = SceneFrame(app, false, DrawSceneLines);
    auto hardLines = SceneFrame(app, true, DrawSceneLines);
    ASSERT_EQ(soft.size(), hard.size());
    // Off the lines, every channel within 4 of the 2D road.
    int off = 0, lines = 0;
    for (size_t i = 0; i < soft.size(); ++i) {
        // A pixel is left out if either road put a line there, since the two may place the same
        // line on neighbouring pixels.
        if ((softLines[i] | hardLines[i]) & 0xFFFFFF) {
            ++lines;
            continue;
        }
        if (Distance(soft[i], hard[i]) > 4) {
            ++off;
            // Every mismatch is counted, but only the first 19 are printed.
            if (off < 20)
                ADD_FAILURE() << i % 96 << "," << i / 96 << " " << std::hex << soft[i] << " " << hard[i];
        }
    }
    EXPECT_EQ(off, 0);
    // The frame has 96 * 64 = 6144 pixels. Without this bound, line frames that were lit all over
    // would leave nothing to compare and the test would pass.
    EXPECT_LT(lines, 400); // most of the picture is compared
}

// The two roads need not light the same pixels for an antialiased line, so this compares position
// within one pixel and length instead of colours.
TEST(Direct3DRoad, AntialiasedLineReachesTheScreen) {
    DisplayApp app(96, 64, PixelFormat::Rgb32());
    auto aa = [](DDInterface& display) {
        display.screenImage->FillRect(IntRect(0, 0, 96, 64), Color(0, 0, 0), 0);
        // The line keeps at least 10 pixels from every edge, so the neighbours read below for its
        // pixels lie inside the frame.
        display.screenImage->DrawLineAntialiased(10, 50, 80, 20, Color(255, 255, 0), 0);
    };
    auto soft = SceneFrame(app, false, aa);
    auto hard = SceneFrame(app, true, aa);
    // Every lit pixel of the 3D line lies next to one of the 2D line, and it is as long.
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            if ((hard[size_t(y * 96 + x)] & 0xFFFFFF) == 0)
                continue;
            ++lit;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || (soft[size_t((y + dy) * 96 + x + dx)] & 0xFFFF00) != 0;
            EXPECT_TRUE(near) << x << "," << y;
        }
    // The line runs from x = 10 to x = 80, about one lit pixel or more per column. This also fails
    // when the 3D road draws nothing, which the loop above would let through.
    EXPECT_GE(lit, 70);
}

// Text of a bitmap font and of a system font (fixed boxes), drawn through a context.
TEST(Direct3DRoad, TextMatchesTheSoftwareRoad) {
    DisplayApp app(96, 64, PixelFormat::Rgb32());
    FontDataFolder folder;
    // The font files have to be written before the rescan, and the rescan has to come before
    // ImageFont opens them by name.
    sampledata::MakeBitmapFont(folder.Path(), "fonts/LANG0", "sans");
    folder.Rescan();
    Zestra::ImageFont bitmapFont(&app, "fonts\\sans.txt");
    ASSERT_TRUE(bitmapFont.GetDescription()->loaded);
    platform::HeadlessFontService boxes;
    // The fixed-box service is in place only while the system font is built, so the glyphs do not
    // depend on the machine's fonts. It is taken out again because it is a local of this test.
    platform::SetFontService(&boxes);
    Zestra::SysFont systemFont(&app, "Tahoma", 9, 0);
    systemFont.shadow = true;
    platform::SetFontService(nullptr);

    auto text = [&](DDInterface& display) {
        display.screenImage->FillRect(IntRect(0, 0, 96, 64), Color(20, 30, 90), 0);
        Zestra::Graphics g(display.screenImage.get());
        // The context must have picked up the road of the display that owns the image it draws on.
        EXPECT_EQ(g.is3D, display.is3D);
        g.Translate(2, 1);
        g.SetColor(Color(255, 220, 120));
        g.SetFont(&bitmapFont);
        g.DrawString("Hello, 3D!", 2, 22);
        g.SetColor(Color(230, 240, 255));
        g.SetFont(&systemFont);
        g.DrawString("Ab c", 4, 48);
    };
    auto soft = SceneFrame(app, false, text);
    auto hard = SceneFrame(app, true, text);
    int off = 0, ink = 0;
    for (size_t i = 0; i < soft.size(); ++i) {
        // 0xFF141E5A is the ground colour (20, 30, 90). Counting the pixels that differ from it
        // proves that text was drawn at all; two empty frames would match.
        if (Distance(soft[i], 0xFF141E5Au) > 4)
            ++ink;
        // The increment sits behind the && so that it runs for each mismatch, while only the first
        // 19 are reported.
        if (Distance(soft[i], hard[i]) > 4 && ++off < 20)
            ADD_FAILURE() << i % 96 << "," << i / 96 << " " << std::hex << soft[i] << " " << hard[i];
    }
    EXPECT_EQ(off, 0);
    EXPECT_GT(ink, 200);
}

TEST(Direct3DRoad, DeviceErrorHandsTheNextFrameToTheSoftwareRoad) {
    DisplayApp app(32, 16, PixelFormat::Rgb32());
    DDInterface display(&app, nullptr, &app);
    display.is3D = true;
    platform::RecordingDevice3D* recording = nullptr;
    // Replaces the device factory, which must happen before Setup calls it. The display owns the
    // device; recording only borrows it and is read until the end of the test, so the device has
    // to outlive the switch to the 2D road.
    display.makeDevice3D = [&recording](int w, int h, std::string*) {
        auto d = std::make_unique<platform::RecordingDevice3D>(w, h);
        recording = d.get();
        return std::unique_ptr<platform::Device3D>(std::move(d));
    };
    ASSERT_EQ(display.Setup(app.MainWindow(), true), DDInterface::RESULT_OK);
    ASSERT_TRUE(recording);
    // Makes the next draw fail. The fill then leaves its message in direct3DError, and the same
    // text must be found in the registry.
    recording->failDraws = 1;
    display.screenImage->FillRect(IntRect(0, 0, 32, 16), Color(255, 0, 0), 0);
    // rfind with position 0 returns 0 only when the text starts with this prefix; what follows it
    // is left open.
    EXPECT_EQ(display.direct3DError.rfind("DrawPrimitive (Rect): ", 0), 0u) << display.direct3DError;
    uint32_t type = 0, size = 256;
    char text[256] = {};
    ASSERT_TRUE(app.RegistryRead("Test3D\\RuntimeError", &type, text, &size));
    EXPECT_EQ(std::string(text), display.direct3DError);

    EXPECT_FALSE(display.Redraw(nullptr)); // this frame is dropped, 3D is off
    EXPECT_FALSE(display.is3D);
    // The count is taken after 3D went off. It must not move during the next fill and redraw,
    // while the presented frame turns green: the picture then came from the 2D road.
    const size_t drawsBefore = recording->Draws().size();
    display.screenImage->FillRect(IntRect(0, 0, 32, 16), Color(0, 255, 0), 0);
    ASSERT_TRUE(display.Redraw(nullptr));
    EXPECT_EQ(recording->Draws().size(), drawsBefore);
    EXPECT_LE(Distance(app.Presenter().frame[5 * 32 + 5], 0xFF00FF00u), 4);
}
