// The developer keys that draw or write: screenshots, the image report, the video
// statistics, the profiler key, the constant reload and the overlays on the screen image.
#include "framework/Utilities.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "platform/Device3D.h"
#include "platform/GraphicsCard.h"
#include "platform/MessageBox.h"
#include "platform/Services.h"
#include "tests/framework/graphics/display/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace Zestra;

namespace {

struct DevToolsTest : ::testing::Test {
    DevToolsTest() {
        SetAppDataFolder(data.Path() + "appdata/");
        platform::SetMessageBoxService(&boxes);
    }
    ~DevToolsTest() override {
        platform::SetMessageBoxService(nullptr);
        SetAppDataFolder(saved);
    }
    std::string saved = GetAppDataFolder();
    testing_support::TempDir data;
    platform::HeadlessMessageBoxes boxes;
};

// Modifier keys reach the application as the keyboard sends them.
struct ToolsApp : DisplayApp {
    using DisplayApp::DisplayApp;
    void Press(uint32_t message, uintptr_t key) {
        Headless().Inject(message, key);
        PumpWindowMessages();
    }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(DevToolsTest, ScreenshotTakesTheNextNumberAndHoldsThePresentedFrame) {
    DisplayApp app(64, 48, platform::PixelFormat::Rgb32());
    Graphics g(&app.ScreenImage());
    g.SetColor(Color(10, 200, 30, 255));
    g.FillRect(0, 0, 64, 48);
    g.SetColor(Color(250, 20, 40, 255));
    g.FillRect(5, 6, 7, 8);
    app.Display().Redraw(nullptr);

    app.TakeScreenshot();
    EXPECT_TRUE(data.Exists("appdata/_screenshots/image1.png"));
    data.Write("appdata/_screenshots/image7.png", "x");
    data.Write("appdata/_screenshots/notes.png", "x");
    app.TakeScreenshot();
    ASSERT_TRUE(data.Exists("appdata/_screenshots/image8.png"));

    std::string bytes = ReadFile(data.Path() + "appdata/_screenshots/image8.png");
    auto png = ImageLib::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(png);
    ASSERT_EQ(64, png->width);
    ASSERT_EQ(48, png->height);
    const std::vector<uint32_t>& frame = app.Presenter().frame;
    ASSERT_EQ(size_t(64 * 48), frame.size());
    for (size_t i = 0; i < frame.size(); ++i)
        ASSERT_EQ(frame[i], png->pixels[i]) << i;
    EXPECT_NE(png->pixels[0], png->pixels[6 * 64 + 5]); // the drawn rectangle is there
}

TEST_F(DevToolsTest, ImageReportListsImagesLargestFirstAndWritesTheirFiles) {
    DisplayApp app(32, 32, platform::PixelFormat::Rgb32());
    data.Write("appdata/_dump/old.txt", "earlier report");
    MemoryImage small(&app), large(&app);
    std::vector<uint32_t> pixels(200 * 50, 0xFF336699);
    small.SetBits(pixels.data(), 100, 50, true);
    large.SetBits(pixels.data(), 200, 50, true);
    large.filePath = "images\\large.png";

    app.WriteImageReport();
    EXPECT_FALSE(data.Exists("appdata/_dump/old.txt"));
    std::string page = ReadFile(data.Path() + "appdata/_dump/imagelist.html");
    ASSERT_EQ(0u, page.find("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>"));
    size_t largeRow = page.find("200 x 50<BR>40,000 bytes"), smallRow = page.find("100 x 50<BR>20,000 bytes");
    ASSERT_NE(std::string::npos, largeRow);
    ASSERT_NE(std::string::npos, smallRow);
    EXPECT_LT(largeRow, smallRow);
    EXPECT_NE(std::string::npos, page.find("<TD>mBits<BR>20,000</TD>\n<TD>&nbsp;</TD>\n"));
    EXPECT_NE(std::string::npos, page.find("<TD>images\\large.png</TD>\n</TR>\n"));
    EXPECT_NE(std::string::npos, page.find("<TR>\n<TD>Totals</TD>\n"));
    EXPECT_EQ(page.size() - 32, page.rfind("</TABLE></CENTER></BODY></HTML>\n"));

    std::string bytes = ReadFile(data.Path() + "appdata/_dump/img0000.png");
    auto full = ImageLib::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(full);
    EXPECT_EQ(200, full->width);
    EXPECT_EQ(0xFF336699u, full->pixels[0]);
    EXPECT_TRUE(data.Exists("appdata/_dump/thumb0001.jpg"));
}

TEST_F(DevToolsTest, ImageReportStaysInsideTheApplicationDataFolder) {
    DisplayApp app(32, 32, platform::PixelFormat::Rgb32());
    // A folder that does not exist yet is made, with "_dump" inside it.
    SetAppDataFolder(data.Path() + "missing/deeper/");
    app.WriteImageReport();
    EXPECT_TRUE(data.Exists("missing/deeper/_dump/imagelist.html"));
    // Unknown: nothing is deleted or written anywhere.
    data.Write("_dump/keep.txt", "x");
    SetAppDataFolder("");
    app.WriteImageReport();
    app.TakeScreenshot();
    EXPECT_TRUE(data.Exists("_dump/keep.txt"));
}

TEST_F(DevToolsTest, VideoStatsProfilerAndConstantReloadKeys) {
    ToolsApp app(32, 32, platform::PixelFormat::Rgb32());
    app.DeveloperKeyDown(platform::VK_F8);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("Video Stats", boxes.shown[0].caption);
    EXPECT_EQ(0u, boxes.shown[0].text.find("3D-Mode is Off (3D is Unsupported on this system)\r\n\r\nNum Images: "));
    EXPECT_NE(std::string::npos, boxes.shown[0].text.find("\r\nPalette8: 0 - 0 KB\r\n"));

    app.DeveloperKeyDown(platform::VK_F2);
    EXPECT_EQ(1u, boxes.shown.size());
    app.DeveloperKeyDown(platform::VK_F2);
    ASSERT_EQ(2u, boxes.shown.size());
    EXPECT_EQ("Perf Results", boxes.shown[1].caption);
    EXPECT_EQ(0u, boxes.shown[1].text.find("Total Time: "));

    // Alt+R with nothing tagged: the warning, and every key reads as up.
    app.GetWidgetManager()->keyTable['A'] = true;
    app.Press(platform::WM_SYSKEYDOWN, platform::VK_MENU);
    app.DeveloperKeyDown('R');
    ASSERT_EQ(3u, boxes.shown.size());
    EXPECT_EQ("MODVAL WARNING!", boxes.shown[2].caption);
    EXPECT_FALSE(app.GetWidgetManager()->keyTable['A']);
}

namespace {

// The display's 3D device: draws nothing, tells 64 MiB of video memory.
struct CardDevice : platform::RecordingDevice3D {
    using RecordingDevice3D::RecordingDevice3D;
    bool VideoMemory(uint64_t& bytes) const override {
        bytes = uint64_t(64) << 20;
        return true;
    }
};

} // namespace

TEST_F(DevToolsTest, VideoStatsOfThe3DRoad) {
    // The capability test draws on SDL's software renderer, which passes it.
    platform::HeadlessGraphicsCard card;
    card.identity.description = "Acme";
    card.makeDevice = [](int w, int h, std::string* error) {
        return platform::CreateSdlDevice3D(w, h, error, platform::Renderer3D::Software);
    };
    platform::Services cards;
    cards.graphicsCard = &card;
    platform::ScopedServices installed(cards);
    ToolsApp app(64, 48, platform::PixelFormat::Rgb32());
    app.Display().makeDevice3D = [](int w, int h, std::string*) { return std::make_unique<CardDevice>(w, h); };
    app.mConfig.want3D = true; // as the game asks: the capability test runs with the set-up
    app.Set3DMode(true, true);
    ASSERT_TRUE(app.Display().d3d != nullptr);

    // A 64 x 64 picture drawn on the 3D screen is held as one texture of 16 KB.
    MemoryImage picture(&app);
    std::vector<uint32_t> pixels(64 * 64, 0xFF336699);
    picture.SetBits(pixels.data(), 64, 64, true);
    Graphics g(&app.ScreenImage());
    g.DrawImage(&picture, 0, 0);

    app.DeveloperKeyDown(platform::VK_F8);
    ASSERT_EQ(1u, boxes.shown.size());
    const std::string& text = boxes.shown[0].text;
    EXPECT_EQ(0u, text.find("3D-Mode is On (3D is Recommended on this system)\r\n\r\nNum Images: ")) << text;
    // In use: the texture and the device's 64 x 48 target.
    EXPECT_NE(std::string::npos, text.find("\r\nVideo Memory: 28/65,536 KB\r\nTexture Memory: 16 KB\r\n"
                                           "A8R8G8B8: 1 - 16 KB\r\nA4R4G4B4: 0 - 0 KB\r\n"))
        << text;
    // The image report names the texture too.
    app.WriteImageReport();
    std::ifstream in(data.Path() + "appdata/_dump/imagelist.html");
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, page.find("<TD>Texture<BR>A8R8G8B8<BR>16,384</TD>"));

    // Back on the 2D road no 3D device holds memory, and the verdict stays.
    app.Set3DMode(false, true);
    app.DeveloperKeyDown(platform::VK_F8);
    ASSERT_EQ(2u, boxes.shown.size());
    EXPECT_EQ(0u, boxes.shown[1].text.find("3D-Mode is Off (3D is Recommended on this system)")) << boxes.shown[1].text;
    EXPECT_NE(std::string::npos, boxes.shown[1].text.find("Video Memory: 0/0 KB\r\n"));
}

TEST_F(DevToolsTest, OverlaysDrawTheirTextOverTheScreenImage) {
    ToolsApp app(200, 100, platform::PixelFormat::Rgb32());
    app.GetWidgetManager()->lastPointerX = 12;
    app.GetWidgetManager()->lastPointerY = 34;
    SysFont font(&app, "Tahoma", 8, 0);
    // What an overlay shows: black, the text in white at x 2 on the baseline, 50 pixels
    // wide or as wide as the text needs.
    auto expected = [&](const std::string& text) {
        auto image = std::make_unique<MemoryImage>(&app);
        image->Create(std::max(50, font.StringWidth(text) + 4), font.GetHeight() + 4);
        Graphics g(image.get());
        g.SetColor(Color(0, 0, 0, 255));
        g.FillRect(0, 0, image->width, image->height);
        g.SetColor(Color(255, 255, 255, 255));
        g.SetFont(&font);
        g.DrawString(text, 2, font.GetAscent());
        return image;
    };
    auto same = [](MemoryImage* a, MemoryImage* b) {
        if (a->width != b->width || a->height != b->height)
            return false;
        // Text blends may round a step apart once the image was drawn.
        for (size_t i = 0; i < a->PixelCount(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((a->GetBits()[i] >> shift) & 0xFF) - int((b->GetBits()[i] >> shift) & 0xFF)) > 2)
                    return false;
        return true;
    };

    app.DeveloperKeyDown(platform::VK_F3);
    ASSERT_TRUE(app.DemoTools().overlayOn);
    MemoryImage* rate = app.DrawFpsOverlay();
    EXPECT_TRUE(same(rate, expected("FPS: 0").get()));
    EXPECT_FALSE(same(rate, expected("FPS: 7").get()));

    app.Press(platform::WM_KEYDOWN, platform::VK_SHIFT);
    app.DeveloperKeyDown(platform::VK_F3);
    EXPECT_EQ(1, app.DemoTools().overlayKind);
    app.DrawDeveloperOverlays();
    MemoryImage* mouse = app.DrawMousePositionOverlay(12, 34);
    EXPECT_TRUE(same(mouse, expected("12,34").get()));
    // Placed 10 pixels from the right and bottom edges of the screen image.
    int x = 200 - 50 - 10, y = 100 - mouse->height - 10;
    EXPECT_EQ(0u, SurfacePixel(app.ScreenImage(), x, y) & 0xFFFFFF);
    EXPECT_EQ(0u, SurfacePixel(app.ScreenImage(), x + 49, y + mouse->height - 1) & 0xFFFFFF);
    bool white = false;
    for (int yy = y; yy < y + mouse->height; ++yy)
        for (int xx = x; xx < x + 50; ++xx)
            white = white || (SurfacePixel(app.ScreenImage(), xx, yy) & 0xF0F0F0) == 0xF0F0F0;
    EXPECT_TRUE(white);
    app.DeveloperKeyDown(platform::VK_F3);
    EXPECT_EQ(0, app.DemoTools().overlayKind);
    EXPECT_TRUE(app.DemoTools().overlayOn);

    // The remaining demo time, wider than 50 pixels in this font, keeps its last digit.
    MemoryImage* time = app.DrawDemoTimeOverlay();
    EXPECT_GE(time->width, font.StringWidth("00:00:00") + 4);
    EXPECT_TRUE(same(time, expected("00:00:00").get()));
}
