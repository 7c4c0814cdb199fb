// System fonts drawn into memory images: coverage becomes per-pixel alpha, with shadow,
// simulated bold, clip and the sizes asked of the installed faces.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "platform/SystemFonts.h"
#include "tests/framework/graphics/fonts/FontFixtures.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Zestra::Color;
using Zestra::IntRect;
using Zestra::MemoryImage;
using Zestra::SysFont;

// Fixture for fonts drawn into memory images. Used directly, it leaves the font service alone, so
// those tests run on the installed faces and can check only ranges and relations; the headless
// fixture below allows exact pixels.
class SysFontTest : public ::testing::Test {
protected:
    // A fresh canvas is expected to be fully transparent: the tests compare untouched pixels with
    // 0.
    std::unique_ptr<MemoryImage> Canvas(int w, int h) {
        auto image = std::make_unique<MemoryImage>(&app);
        image->Create(w, h);
        return image;
    }
    // Reads row-major with no bounds check, so x and y must lie inside the image.
    static uint32_t Pixel(MemoryImage& image, int x, int y) { return image.GetBits()[y * image.width + x]; }
    FontTestApp app;
};

// The headless boxes give exact pixels: at 6 points (8 pixels) a character is a 4 x 8 box
// whose last column is half covered, advancing 5; ascent 8, height 10.
class HeadlessSysFontTest : public SysFontTest {
protected:
    // Runs before the test body, so the boxes are in place when the body constructs its SysFont.
    void SetUp() override { platform::SetFontService(&boxes); }
    // Runs after the body's fonts are gone but before boxes is destroyed, so the service pointer
    // never dangles.
    void TearDown() override { platform::SetFontService(nullptr); }
    platform::HeadlessFontService boxes;
};

// MulDiv rounds to the nearest integer: 11 * 96 / 72 is 14.67 and gives 15, where plain integer
// division would give 14.
TEST(SysFontSize, PointsToPixels) {
    EXPECT_EQ(Zestra::MulDiv(12, 96, 72), 16);
    EXPECT_EQ(Zestra::MulDiv(12, 120, 72), 20);
    EXPECT_EQ(Zestra::MulDiv(10, 96, 72), 13); // 13.33
    EXPECT_EQ(Zestra::MulDiv(11, 96, 72), 15); // 14.67
    EXPECT_EQ(Zestra::MulDiv(-9, 96, 72), -12);
    // A zero divisor yields -1 instead of a division fault.
    EXPECT_EQ(Zestra::MulDiv(1, 2, 0), -1);
}

// The face found may be a substitute, so ascent and height are held to a band around the 16 pixels
// that 12 points make at 96 dpi, not to exact values.
TEST_F(SysFontTest, InstalledSubstituteHasSaneMetrics) {
    for (const char* face : {"Arial Unicode MS", "Tahoma"}) {
        SysFont font(&app, face, 12, 0);
        EXPECT_EQ(font.GetPixelHeight(), 16);
        EXPECT_GE(font.GetAscent(), 11) << face;
        EXPECT_LE(font.GetAscent(), 17) << face;
        EXPECT_GE(font.GetHeight(), 16) << face;
        EXPECT_LE(font.GetHeight(), 22) << face;
        EXPECT_GT(font.GetDescent(), 0) << face;
        EXPECT_EQ(font.GetAscentPadding(), 0);
        EXPECT_EQ(font.GetLineSpacingOffset(), 0);
        EXPECT_GT(font.StringWidth("Hello"), font.StringWidth("Hell"));
        EXPECT_EQ(font.CharWidthKern('A', 'V'), font.CharWidth('A')); // no kerning
    }
    // A default-constructed font set up through Init must reach the same pixel size as one built
    // by the constructor.
    SysFont big;
    big.Init(&app, "Tahoma", 12, 0, true, false, false, false);
    EXPECT_EQ(big.GetPixelHeight(), 16);
}

// Black on a transparent canvas leaves coverage visible in the alpha byte alone: 0xFF000000 is a
// fully covered pixel and 0 an untouched one.
TEST_F(SysFontTest, BlackTextHasOpaqueCoresAndTransparentSurround) {
    SysFont font(&app, "Tahoma", 12, 0);
    auto image = Canvas(80, 30);
    Zestra::Graphics g(image.get());
    font.DrawString(&g, 5, 20, "HIH", Color(0, 0, 0), IntRect(0, 0, 80, 30));
    int opaque = 0, partial = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            uint32_t p = Pixel(*image, x, y);
            // The text cell starts at x 5 and is as wide as StringWidth; its top is the baseline
            // 20 less the ascent, and it runs down for GetHeight rows. A single pixel outside it
            // fails the test.
            bool inside = x >= 5 && x < 5 + font.StringWidth("HIH") && y >= 20 - font.GetAscent() &&
                          y < 20 - font.GetAscent() + font.GetHeight();
            if (!inside) {
                EXPECT_EQ(p, 0u) << x << "," << y;
            }
            opaque += p == 0xFF000000u;
            partial += (p >> 24) != 0 && (p >> 24) != 255;
        }
    // The bound is loose because the exact count depends on the installed face.
    EXPECT_GT(opaque, 20); // the stems
    EXPECT_EQ(Pixel(*image, 0, 0), 0u);
    (void)partial;
}

TEST_F(HeadlessSysFontTest, EdgeAlphaIsTheSmallestChannelCoverage) {
    SysFont font(&app, "Any", 6, 0);
    ASSERT_EQ(font.GetAscent(), 8);
    auto image = Canvas(20, 12);
    // A white background makes partial alpha readable as a shade of grey.
    for (int i = 0; i < 20 * 12; ++i)
        image->GetBits()[i] = 0xFFFFFFFF;
    // The pixels were written straight through GetBits, so the image is told of the change before
    // it is drawn on.
    image->MarkBitsChanged();
    Zestra::Graphics g(image.get());
    // The top row is 10 - 8 = 2. The first box takes columns 2 to 5 with 5 half covered, column 6
    // is the gap, and the advance of 5 puts the second box at column 7.
    font.DrawString(&g, 2, 10, "ab", Color(0, 0, 0), IntRect(0, 0, 20, 12));
    EXPECT_TRUE(Close(Pixel(*image, 2, 2), 0xFF000000u));  // core
    EXPECT_TRUE(Close(Pixel(*image, 1, 2), 0xFFFFFFFFu));  // left of the text
    EXPECT_TRUE(Close(Pixel(*image, 6, 2), 0xFFFFFFFFu));  // the gap between the boxes
    EXPECT_TRUE(Close(Pixel(*image, 7, 2), 0xFF000000u));  // second box
    uint32_t edge = Pixel(*image, 5, 2);          // half covered: black at alpha 128 over white
    // Black at alpha 128 leaves 255 * (255 - 128) / 255 = 127 of the white; the tolerance of 1
    // allows for rounding in the blend.
    EXPECT_NEAR(int(edge & 0xFF), 127, 1);
}

TEST_F(HeadlessSysFontTest, ShadowAndSimulatedBold) {
    SysFont font(&app, "Any", 6, 0);
    font.shadow = true;
    auto image = Canvas(20, 12);
    Zestra::Graphics g(image.get());
    // The glyph box fills rows 0 to 7 from column 0. A mark in row 8 can therefore come only from
    // the shadow, and the empty column 0 of that row shows that the shadow is moved right as well
    // as down.
    font.DrawString(&g, 0, 8, "a", Color(255, 255, 255), IntRect(0, 0, 20, 12));
    EXPECT_TRUE(Close(Pixel(*image, 0, 0), 0xFFFFFFFFu)); // the glyph, opaque white
    EXPECT_TRUE(Close(Pixel(*image, 1, 8), 0xFF000000u)); // the shadow below it, opaque black
    EXPECT_EQ(Pixel(*image, 0, 8), 0u);
    EXPECT_EQ(Pixel(*image, 5, 3), 0u);           // beyond the width the shadow is cut off

    // The flags take effect at the next draw without another Init. The shadow goes off and a new
    // canvas is used so that the bold result is seen by itself.
    font.shadow = false;
    font.simulatedBold = true;
    auto bold = Canvas(20, 12);
    Zestra::Graphics gb(bold.get());
    font.DrawString(&gb, 0, 8, "a", Color(0, 0, 255), IntRect(0, 0, 20, 12));
    // Column 3 is the half covered one in the plain box; with simulated bold it must come out as
    // full blue.
    EXPECT_TRUE(Close(Pixel(*bold, 3, 0), 0xFF0000FFu)); // the half column covered again
    EXPECT_EQ(font.StringWidth("a"), 5);        // bold adds nothing to the width
}

TEST_F(HeadlessSysFontTest, ClipEmptyTextAndTranslation) {
    SysFont font(&app, "Any", 6, 0);
    auto image = Canvas(20, 12);
    Zestra::Graphics g(image.get());
    // The clip is set before the translation and stays on columns 0 and 1. The text moves to
    // column 1, so just its first column shows; had the clip moved too, column 2 would be black.
    g.SetClipRect(IntRect(0, 0, 2, 12));
    g.Translate(1, 0);
    font.DrawString(&g, 0, 8, "a", Color(0, 0, 0), IntRect(0, 0, 2, 12));
    EXPECT_EQ(Pixel(*image, 0, 0), 0u);
    EXPECT_TRUE(Close(Pixel(*image, 1, 0), 0xFF000000u));
    EXPECT_EQ(Pixel(*image, 2, 0), 0u); // clipped

    auto empty = Canvas(4, 4);
    Zestra::Graphics ge(empty.get());
    font.DrawString(&ge, 0, 8, "", Color(0, 0, 0), IntRect(0, 0, 4, 4));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(empty->GetBits()[i], 0u);
    // Nothing is asserted here: the check is that drawing through a Graphics without an image
    // returns normally.
    Zestra::Graphics none(nullptr);
    font.DrawString(&none, 0, 8, "a", Color(0, 0, 0), IntRect()); // no target: nothing
}

// A copy keeps the size and the measurements but starts with shadow and simulatedBold off, so code
// that duplicates a font has to set them again.
TEST_F(SysFontTest, DuplicateMeasuresAlikeWithoutTheFlags) {
    SysFont font;
    font.Init(&app, "Tahoma", 14, 0, true, true, true, true);
    font.shadow = font.simulatedBold = true;
    // Duplicate returns a plain Font pointer that the caller owns; the downcast is valid because
    // the source is a SysFont.
    std::unique_ptr<Zestra::Font> copy(font.Duplicate());
    auto* sys = static_cast<SysFont*>(copy.get());
    EXPECT_EQ(sys->GetAscent(), font.GetAscent());
    EXPECT_EQ(sys->GetHeight(), font.GetHeight());
    EXPECT_EQ(sys->GetPixelHeight(), font.GetPixelHeight());
    EXPECT_EQ(sys->StringWidth("Mixed Text"), font.StringWidth("Mixed Text"));
    EXPECT_FALSE(sys->shadow);
    EXPECT_FALSE(sys->simulatedBold);
}

} // namespace
