// Bitmap fonts: layer selection by point size and tags, scaling, kerning, orders,
// colours, the language folder, wide-character pages, and text drawn into memory images
// from a font generated from a free system font.
#include "framework/TextLanguage.h"
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/fonts/FontFixtures.h"
#include "tools/sampledata/FontMaker.h"

#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Zestra::Color;
using Zestra::ImageFont;
using Zestra::IntRect;
using Zestra::MemoryImage;

// 'A' and 'V' are 4 x 8 white boxes advancing 5, 'X' a 4 x 4 box advancing 2.
const char* const kBoxes = "CreateLayer Main;\n"
                           "LayerSetImage Main 'glyphs.png';\n"
                           "LayerSetImageMap Main ('A' 'V' 'X') ((0 0 4 8) (4 0 4 8) (8 0 4 4));\n"
                           "LayerSetCharWidths Main ('A' 'V' 'X') (5 5 2);\n"
                           "LayerSetAscent Main 8;\n"
                           "LayerSetHeight Main 10;\n";

// Fonts are loaded as fonts\name.txt but their files lie in fonts/LANG0, because language 0 picks
// that folder. The language is a global setting, so it is put back after each test. The picture is
// plain white, so colours seen on a canvas come from the text colour and the layers.
class ImageFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zestra::SetTextLanguage(0);
        folder.WriteImage("fonts/LANG0/glyphs.png", 16, 8, 0xFFFFFFFF);
    }
    void TearDown() override { Zestra::SetTextLanguage(0); }

    std::unique_ptr<ImageFont> Font(const std::string& descriptor, const std::string& name = "f") {
        folder.Write("fonts/LANG0/" + name + ".txt", descriptor);
        auto font = std::make_unique<ImageFont>(&app, "fonts\\" + name + ".txt");
        EXPECT_TRUE(font->GetDescription()->loaded) << (app.popups.empty() ? "" : app.popups[0]);
        return font;
    }
    // A transparent canvas with the text drawn on it, baseline at y.
    std::unique_ptr<MemoryImage> Draw(ImageFont& font, const std::string& text, int x, int y,
                                      const Color& color = Color(255, 255, 255), int width = 64,
                                      int height = 32) {
        auto image = std::make_unique<MemoryImage>(&app);
        image->Create(width, height);
        Zestra::Graphics g(image.get());
        // The clip is the whole canvas, so glyphs are cut only at its edges. With an ascent of 8,
        // a baseline at 8 puts the top of the boxes on row 0.
        font.DrawString(&g, x, y, text, color, IntRect(0, 0, width, height));
        return image;
    }
    // Pixels are rows of 32-bit values with alpha in the top byte. Nothing checks the position, so
    // x and y have to lie on the canvas.
    static uint32_t Pixel(MemoryImage& image, int x, int y) { return image.GetBits()[y * image.width + x]; }
    // Columns (or rows) [first, last] that hold any visible pixel; {-1, -1} when none.
    static std::pair<int, int> Ink(MemoryImage& image, bool columns) {
        // Both ends are inclusive: a box 4 wide at 0 gives {0, 3}. The minimum is needed for rows,
        // since a later column can hold ink higher up than the first one.
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x)
            for (int y = 0; y < image.height; ++y)
                if (Pixel(image, x, y) >> 24) {
                    int at = columns ? x : y;
                    first = first < 0 ? at : std::min(first, at);
                    last = std::max(last, at);
                }
        return {first, last};
    }
    static std::pair<int, int> InkColumns(MemoryImage& image) { return Ink(image, true); }
    static std::pair<int, int> InkRows(MemoryImage& image) { return Ink(image, false); }

    FontTestApp app;
    FontDataFolder folder;
};

TEST_F(ImageFontTest, GeneratedFontDrawsWhatItMeasures) {
    sampledata::BitmapFontSpec spec;
    auto files = sampledata::MakeBitmapFont(folder.Path(), "fonts/LANG0", "sans", spec);
    // MakeBitmapFont writes straight to disk, so the table of files has to be read again before
    // the font can be opened.
    folder.Rescan();
    ImageFont font(&app, "fonts\\sans.txt");
    ASSERT_TRUE(font.GetDescription()->loaded) << (app.popups.empty() ? "" : app.popups[0]);
    EXPECT_EQ(font.GetAscent(), files.ascent);
    EXPECT_EQ(font.GetHeight(), files.height);

    const std::string text = "Hi there";
    // The widths stand in the order of spec.chars, so a character's place there finds its width;
    // the space has its own field and is left out of the loop.
    int expected = files.spaceWidth;
    for (char c : std::string("Hithere"))
        expected += files.widthsInOrder[spec.chars.find(c)];
    EXPECT_EQ(font.StringWidth(text), expected);

    auto image = std::make_unique<MemoryImage>(&app);
    image->Create(200, 40);
    Zestra::Graphics g(image.get());
    std::vector<IntRect> rects;
    int drawn = -1;
    font.DrawStringSingleByte(&g, 10, 30, text, Color(0, 0, 0), IntRect(0, 0, 200, 40), &rects, &drawn);
    EXPECT_EQ(drawn, expected);
    ASSERT_EQ(rects.size(), text.size());
    EXPECT_EQ(rects[0].x, 10);
    EXPECT_EQ(rects[0].y, 30 - files.ascent);
    auto cols = InkColumns(*image);
    auto rows = InkRows(*image);
    EXPECT_GE(cols.first, 10);
    EXPECT_LT(cols.second, 10 + expected);
    EXPECT_GE(rows.first, 30 - files.ascent);
    EXPECT_LT(rows.second, 30 - files.ascent + files.height);
    EXPECT_EQ(Pixel(*image, 0, 0), 0u);
}

TEST_F(ImageFontTest, GlyphStripFontDraws) {
    sampledata::BitmapFontSpec spec;
    spec.chars = "AB";
    auto files = sampledata::MakeBitmapFont(folder.Path(), "strips", "ab", spec);
    folder.Rescan();
    std::unique_ptr<ImageLib::Image> png = ImageLib::LoadImageByName(files.image, false);
    ASSERT_TRUE(png);
    // The strip is declared before the font, which borrows it and so has to go first.
    MemoryImage strip(&app);
    strip.SetBits(png->pixels.get(), png->width, png->height, true);
    ImageFont font(&strip, files.widths);
    EXPECT_EQ(font.GetAscent(), files.ascent);
    EXPECT_EQ(font.StringWidth("ab"), files.widthsInOrder[0] + files.widthsInOrder[1]); // mapped to A, B
    auto image = Draw(font, "AB", 0, files.ascent, Color(255, 255, 255), 64, 32);
    EXPECT_GE(InkColumns(*image).first, 0);
}

TEST_F(ImageFontTest, LayersSelectedByPointSizeAndTags) {
    // Four layers in the order Main, Open, Bold, Plain. Open drops the range copied from Main, and
    // Bold and Plain are copied from Open, so only Main depends on the size. Bold needs the tag
    // and Plain is turned off by it, so exactly one of the two is active.
    auto font = Font(std::string(kBoxes) + "SetDefaultPointSize 20;\n"
                     "LayerPointRange Main 10 20;\n"
                     "CreateLayerFrom Open Main;\nLayerPointRange Open -1 -1;\n"
                     "CreateLayerFrom Bold Open;\nLayerRequireTags Bold ('BOLD');\n"
                     "CreateLayerFrom Plain Open;\nLayerExcludeTags Plain ('bold');\n");
    auto count = [&] {
        font->Prepare();
        return font->GetActiveLayers().size();
    };
    EXPECT_EQ(font->GetPointSize(), 20);
    // Both ends of the range belong to it: 20 is still in Main, while 21 and 9 are not.
    EXPECT_EQ(count(), 3u); // Main, Open, Plain
    font->SetPointSize(21);
    EXPECT_EQ(count(), 2u);
    font->SetPointSize(9);
    EXPECT_EQ(count(), 2u);
    EXPECT_TRUE(font->AddTag("bold"));
    EXPECT_FALSE(font->AddTag("Bold"));
    EXPECT_TRUE(font->HasTag("BOLD"));
    ASSERT_EQ(count(), 2u); // Open, Bold
    EXPECT_EQ(font->GetActiveLayers()[1]->layer, font->GetDescription()->layers[2].get());
    EXPECT_TRUE(font->RemoveTag("BOLD"));
    EXPECT_FALSE(font->RemoveTag("bold"));
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(font->GetActiveLayers()[1]->layer, font->GetDescription()->layers[3].get());
}

TEST_F(ImageFontTest, ScalingToThePointSize) {
    // The factor is the font's point size over the layer's: 24 / 12 = 2 turns the advance 5 into
    // 10, the ascent 8 into 16 and the 4 x 8 box into 8 x 16. At factor 1 the layer draws from the
    // shared picture, at factor 2 from a scaled one of its own.
    auto font = Font(std::string(kBoxes) + "SetDefaultPointSize 12;\nLayerSetPointSize Main 12;\n");
    EXPECT_EQ(font->CharWidth('A'), 5);
    auto small = Draw(*font, "A", 0, 8);
    EXPECT_EQ(InkColumns(*small), std::make_pair(0, 3));
    EXPECT_EQ(InkRows(*small), std::make_pair(0, 7));
    EXPECT_FALSE(font->GetActiveLayers()[0]->ownsImage);

    font->SetPointSize(24);
    EXPECT_EQ(font->CharWidth('A'), 10);
    EXPECT_EQ(font->StringWidth("AV"), 20);
    EXPECT_EQ(font->GetAscent(), 16);
    EXPECT_EQ(font->GetHeight(), 20);
    ASSERT_TRUE(font->GetActiveLayers()[0]->ownsImage);
    auto big = Draw(*font, "A", 0, 16);
    EXPECT_EQ(InkColumns(*big), std::make_pair(0, 7));
    EXPECT_EQ(InkRows(*big), std::make_pair(0, 15));

    // Scale below a thousandth changes nothing; above it rebuilds.
    font->SetPointSize(12);
    font->Prepare();
    font->SetScale(1.0005);
    EXPECT_EQ(font->GetScale(), 1.0);
    font->SetScale(2.0);
    EXPECT_EQ(font->CharWidth('A'), 10);
}

// Labels sharing a font at different scales switch it back and forth at every paint: each
// switch draws and measures as a font made for that scale, size and tags, also after the
// glyph picture changed under layers made before.
TEST_F(ImageFontTest, SwitchingScalesSizesAndTagsDrawsAsAFreshFont) {
    // Bold has another ascent and height than Main, so a layer list left over from an earlier key
    // shows in the measures and not only in the pixels.
    const std::string descriptor = std::string(kBoxes) + "SetDefaultPointSize 12;\nLayerSetPointSize Main 12;\n"
                                   "CreateLayerFrom Bold Main;\nLayerRequireTags Bold ('BOLD');\n"
                                   "LayerSetAscent Bold 11;\nLayerSetHeight Bold 14;\n";
    auto font = Font(descriptor);
    struct Key {
        double scale;
        int size;
        bool bold;
    };
    const Key keys[] = {{1.0, 12, false}, {2.0, 12, false}, {1.5, 12, false}, {2.0, 12, false},
                        {1.0, 12, false}, {1.5, 24, false}, {1.5, 24, true},  {2.0, 12, false},
                        {1.5, 24, true},  {1.5, 24, false}, {0.5, 12, true},  {1.0, 12, false}};
    auto pixels = [](MemoryImage& image) {
        return std::vector<uint32_t>(image.GetBits(), image.GetBits() + image.width * image.height);
    };
    auto playKeys = [&](const char* when) {
        // The one font lives through all keys while fresh is made anew for each of them, from the
        // same text under its own file name; the two must agree in measures and in pixels.
        for (const Key& k : keys) {
            font->SetScale(k.scale);
            font->SetPointSize(k.size);
            k.bold ? font->AddTag("bold") : font->RemoveTag("bold");
            auto fresh = Font(descriptor, "fresh");
            fresh->SetScale(k.scale);
            fresh->SetPointSize(k.size);
            if (k.bold)
                fresh->AddTag("bold");
            const std::string what = std::string(when) + ", scale " + std::to_string(k.scale) + ", size " +
                                     std::to_string(k.size) + (k.bold ? ", bold" : "");
            EXPECT_EQ(font->StringWidth("AVXA"), fresh->StringWidth("AVXA")) << what;
            EXPECT_EQ(font->GetAscent(), fresh->GetAscent()) << what;
            EXPECT_EQ(font->GetHeight(), fresh->GetHeight()) << what;
            EXPECT_EQ(font->GetActiveLayers().size(), fresh->GetActiveLayers().size()) << what;
            auto drawn = Draw(*font, "AVXA", 1, 30, Color(255, 255, 255), 96, 48);
            auto expected = Draw(*fresh, "AVXA", 1, 30, Color(255, 255, 255), 96, 48);
            // The comparison is reduced to a bool, so a failure names the key instead of printing
            // thousands of pixels.
            EXPECT_TRUE(pixels(*drawn) == pixels(*expected)) << what;
        }
    };
    playKeys("first");
    // The glyph picture changes (as a reloaded file would): 'A' turns red at its top.
    auto* glyphs = dynamic_cast<MemoryImage*>(font->GetActiveLayers()[0]->layer->GetImage());
    ASSERT_NE(glyphs, nullptr);
    {
        Zestra::Graphics g(glyphs);
        g.SetColor(Color(255, 0, 0));
        g.FillRect(0, 0, 4, 3);
    }
    playKeys("after the picture changed");
}

TEST_F(ImageFontTest, ScalingIsBoundedInFactorAndPixels) {
    // A huge size over a layer made at size 1: the factor stops at 64.
    auto font = Font(std::string(kBoxes) + "SetDefaultPointSize 100000;\nLayerSetPointSize Main 1;\n");
    // The factor 100000 / 1 is cut to 64, so the advance is 5 x 64 = 320 and the picture 8 x 64 =
    // 512 high.
    EXPECT_EQ(font->CharWidth('A'), 5 * 64);
    ASSERT_TRUE(font->GetActiveLayers()[0]->image);
    EXPECT_EQ(font->GetActiveLayers()[0]->image->GetHeight(), 8 * 64);
    // Three layers of 256 glyphs scaled that far would be gigabytes: past the budget a
    // layer keeps its measures and draws nothing.
    std::string all = "Define R (";
    std::string chars = "(";
    // Codes 1 to 255 all name the same 4 x 8 box. Scaled by 64, one glyph takes 256 x 512 = 131072
    // pixels, so the bound of 2^21 checked below has room for 16 of them.
    for (int c = 1; c < 256; ++c) {
        all += "(0 0 4 8) ";
        char code[16];
        std::snprintf(code, sizeof code, "'0x%02X' ", c);
        chars += code;
    }
    all += ");\n";
    chars += ")";
    for (const char* layer : {"A", "B", "C"})
        all += std::string("CreateLayer ") + layer + ";\nLayerSetImage " + layer + " 'glyphs.png';\nLayerSetPointSize " +
               layer + " 1;\nLayerSetImageMap " + layer + " " + chars + " R;\n";
    font = Font(all + "SetDefaultPointSize 64;\n", "many");
    ASSERT_EQ(font->GetActiveLayers().size(), 3u);
    int64_t pixels = 0;
    for (const auto& active : font->GetActiveLayers())
        if (active->image)
            pixels += int64_t(active->image->GetWidth()) * active->image->GetHeight();
    EXPECT_LE(pixels, int64_t(1) << 21);
    EXPECT_FALSE(font->GetActiveLayers()[2]->image);
    // There is no result to compare: drawing has to cope with the layer that has no picture.
    Draw(*font, "ABC", 0, 8);
}

TEST_F(ImageFontTest, MeasuresAndPensSaturate) {
    auto font = Font(std::string(kBoxes) + "LayerSetCharWidths Main ('A') (2147483647);\n"
                                           "LayerSetSpacing Main 2147483647;\n"
                                           "LayerSetColorMult Main (99999999999.0 9 9 9);\n"
                                           "LayerSetColorAdd Main (-99999999999.0 0 0 0);\n");
    // Scale, width, spacing and colours are all far out of range, and the text is long enough for
    // a plain int sum to overflow. The measure stops at INT_MAX.
    font->SetScale(1e300);
    const std::string text(100000, 'A');
    EXPECT_EQ(font->StringWidth(text), INT_MAX);
    int width = 0;
    auto image = std::make_unique<MemoryImage>(&app);
    image->Create(8, 8);
    Zestra::Graphics g(image.get());
    // The pen starts 10 short of INT_MAX and stops there, so the width drawn is 10 and not the
    // measured one.
    font->DrawStringSingleByte(&g, INT_MAX - 10, 4, text, Color(255, 255, 255), IntRect(), nullptr, &width);
    EXPECT_EQ(width, 10);
}

TEST_F(ImageFontTest, KerningSpacingAndOffsets) {
    auto font = Font(std::string(kBoxes) + "LayerSetKerningPairs Main ('AV') (-2);\n"
                                           "LayerSetCharOffsets Main ('A' 'V') ((3 0) (1 0));\n");
    // The pair takes 2 off the A in front of V: 5 - 2 + 5 = 8. VA is another pair and stays 10,
    // and the x offsets move glyphs without counting in widths.
    EXPECT_EQ(font->StringWidth("AV"), 8);
    EXPECT_EQ(font->StringWidth("VA"), 10);
    // The character comes first and the one before it second, so this is V after A: 5 - 2 = 3.
    EXPECT_EQ(font->CharWidthKern('V', 'A'), 3);
    auto image = std::make_unique<MemoryImage>(&app);
    image->Create(32, 16);
    Zestra::Graphics g(image.get());
    std::vector<IntRect> rects;
    int width = 0;
    font->DrawStringSingleByte(&g, 0, 8, "AVA", Color::White, IntRect(), &rects, &width);
    EXPECT_EQ(width, font->StringWidth("AVA"));
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].x, 0);     // the first glyph ignores its x offset
    EXPECT_EQ(rects[1].x, 3 + 1); // after the kerned A
    EXPECT_EQ(rects[2].x, 8 + 3);

    auto spaced = Font(std::string(kBoxes) + "LayerSetSpacing Main 2;\n", "spaced");
    EXPECT_EQ(spaced->StringWidth("AAA"), 5 + 7 + 7);
}

TEST_F(ImageFontTest, LayerColoursAndOrders) {
    auto red = Font(std::string(kBoxes) + "LayerSetColorMult Main (1 0 0 1);\n", "red");
    EXPECT_TRUE(Close(Pixel(*Draw(*red, "A", 0, 8), 1, 1), 0xFFFF0000u));
    auto white = Font(std::string(kBoxes) + "LayerSetColorAdd Main (1 1 1 0);\n", "white");
    EXPECT_TRUE(Close(Pixel(*Draw(*white, "A", 0, 8, Color(0, 0, 0)), 1, 1), 0xFFFFFFFFu));

    // A shadow layer listed after the text layer is still drawn under the whole string.
    auto shadowed = Font(std::string(kBoxes) + "CreateLayerFrom Shadow Main;\n"
                                               "LayerSetColorMult Shadow (0 0 0 1);\n"
                                               "LayerSetOffset Shadow (2 0);\n"
                                               "LayerSetBaseOrder Shadow -1;\n",
                         "shadowed");
    // X is 4 wide but advances 2, so the letters cover columns 0 to 3 and 2 to 5, and their
    // shadows 2 to 5 and 4 to 7. Columns 4 and 5 are white only if both shadows lie under the
    // second X; column 6 has shadow alone.
    auto image = Draw(*shadowed, "XX", 0, 8);
    EXPECT_TRUE(Close(Pixel(*image, 4, 1), 0xFFFFFFFFu)); // second X over the first's shadow
    EXPECT_TRUE(Close(Pixel(*image, 5, 1), 0xFFFFFFFFu));
    EXPECT_TRUE(Close(Pixel(*image, 6, 1), 0xFF000000u));

    // Orders beyond -128 ... 127 fall into the first and last buckets.
    auto clamped = Font(std::string(kBoxes) + "LayerSetCharOrders Main ('A' 'V') (300 127);\n"
                                              "LayerSetColorMult Main (1 1 1 1);\n"
                                              "CreateLayerFrom Low Main;\nLayerSetColorMult Low (0 0 1 1);\n"
                                              "LayerSetCharOrders Low ('A' 'V') (-128 -400);\n",
                        "clamped");
    // Low is listed after Main and would paint its blue over the white if the orders of both
    // layers fell together. Column 1 lies in A and column 6 in V, which starts at 5.
    image = Draw(*clamped, "AV", 0, 8);
    EXPECT_TRUE(Close(Pixel(*image, 1, 1), 0xFFFFFFFFu)); // high orders over the low ones
    EXPECT_TRUE(Close(Pixel(*image, 6, 1), 0xFFFFFFFFu));
}

TEST_F(ImageFontTest, LongTextsAreDrawnWhole) {
    auto font = Font(std::string(kBoxes) + "CreateLayerFrom Second Main;\n");
    std::string text(3000, 'X'); // 6000 glyph draws
    auto image = std::make_unique<MemoryImage>(&app);
    // The last X starts at 2 x 2999 = 5998 and ends on column 6001, so the canvas holds the whole
    // text.
    image->Create(6004, 8);
    Zestra::Graphics g(image.get());
    int width = 0;
    std::vector<IntRect> rects;
    font->DrawStringSingleByte(&g, 0, 8, text, Color::White, IntRect(), &rects, &width);
    EXPECT_EQ(width, 6000);
    // With two layers, 3000 characters give one rectangle for each glyph drawn, not for each
    // character.
    EXPECT_EQ(rects.size(), 6000u);
    EXPECT_TRUE(Close(Pixel(*image, 5999, 1), 0xFFFFFFFFu));
}

TEST_F(ImageFontTest, LanguageFolderOfDescriptorPaths) {
    Zestra::SetTextLanguage(3);
    folder.Write("fonts/LANG3/title.txt", "SetDefaultPointSize 7;");
    folder.Write("data/fonts/title.txt", "SetDefaultPointSize 9;");
    // A path that begins with the fonts folder is put in lower case and gets the language folder
    // after its first part; a fonts folder further down a path is left alone. The two default
    // sizes, 7 and 9, tell which file was read.
    ImageFont lang(&app, "Fonts\\Title.txt");
    EXPECT_EQ(lang.GetDescription()->path, "fonts\\LANG3\\title.txt");
    EXPECT_EQ(lang.GetDefaultPointSize(), 7);
    ImageFont other(&app, "data\\fonts\\title.txt");
    EXPECT_EQ(other.GetDescription()->path, "data\\fonts\\title.txt");
    EXPECT_EQ(other.GetPointSize(), 9);
}

TEST_F(ImageFontTest, WidePagesInTheUtf8Languages) {
    const std::string wide = std::string(kBoxes) +
                             "LayerSetImageMap Main ('0x4E2D' '0x41') ((0 0 4 8) (4 0 4 8));\n"
                             "LayerSetCharWidths Main ('0x4E2D') (6);\n"
                             "LayerSetCharOffsets Main ('A') ((2 0));\n";
    // In languages 5 and 6 text is read as UTF-8, so the three bytes of zhong are one character.
    // The picture is written again for each language, since 'glyphs.png' is looked up beside the
    // descriptor.
    for (unsigned char language : {5, 6}) {
        Zestra::SetTextLanguage(language);
        folder.WriteImage("fonts/LANG" + std::to_string(language) + "/glyphs.png", 16, 8, 0xFFFFFFFF);
        folder.Write("fonts/LANG" + std::to_string(language) + "/w.txt", wide);
        ImageFont font(&app, "fonts\\w.txt");
        ASSERT_TRUE(font.GetDescription()->loaded);
        const std::string zhong = "\xE4\xB8\xAD"; // U+4E2D
        EXPECT_EQ(font.StringWidth(zhong + "A"), 6 + 5);
        auto image = std::make_unique<MemoryImage>(&app);
        image->Create(32, 16);
        Zestra::Graphics g(image.get());
        std::vector<IntRect> rects;
        int width = 0;
        font.DrawStringWide(&g, 0, 8, zhong + "A", Color::White, IntRect(), &rects, &width);
        EXPECT_EQ(width, 11);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[1].x, 6 + 2); // offsets apply to every code, no character map
        EXPECT_EQ(InkColumns(*image), std::make_pair(0, 11));
        // No layer has page 0x4F: nothing drawn, no advance.
        font.DrawStringWide(&g, 0, 8, "\xE4\xBC\x80", Color::White, IntRect(), &rects, &width);
        EXPECT_EQ(width, 0);
        EXPECT_TRUE(rects.empty());
    }
}

TEST_F(ImageFontTest, CopiesShareTheDescription) {
    auto font = Font(std::string(kBoxes) + "SetDefaultPointSize 12;\nLayerSetPointSize Main 6;\n"
                                           "Define Colors ((1 0 0 1) 'x');\n");
    // Lists are resolved when defined, so the quotes of 'x' are gone; the name is found in lower
    // case.
    EXPECT_EQ(font->GetDefine("colors"), "((1, 0, 0, 1), x)");
    std::unique_ptr<Zestra::Font> copy(font->Duplicate());
    EXPECT_EQ(font->GetDescription()->refCount, 2);
    EXPECT_EQ(copy->StringWidth("AV"), font->StringWidth("AV"));
    EXPECT_EQ(copy->GetAscent(), 16);
    auto* imageCopy = static_cast<ImageFont*>(copy.get());
    ASSERT_EQ(imageCopy->GetActiveLayers().size(), 1u);
    EXPECT_NE(imageCopy->GetActiveLayers()[0]->image, font->GetActiveLayers()[0]->image); // own scaled copy
    // The description is counted, not owned by the first font, so dropping that font leaves it
    // alive for the copy.
    font.reset();
    EXPECT_EQ(imageCopy->GetDescription()->refCount, 1);
    EXPECT_EQ(InkColumns(*Draw(*imageCopy, "A", 0, 16)), std::make_pair(0, 7));
}

TEST_F(ImageFontTest, FailedDescriptionDrawsNothing) {
    // The bad command comes after a complete layer, yet a description that failed must measure and
    // draw as empty. The Font helper is not used here because it expects the description to load.
    folder.Write("fonts/LANG0/bad.txt", std::string(kBoxes) + "Nonsense;");
    ImageFont font(&app, "fonts\\bad.txt");
    EXPECT_EQ(app.popups.size(), 1u);
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.StringWidth("AV"), 0);
    EXPECT_EQ(InkColumns(*Draw(font, "AV", 0, 8)), std::make_pair(-1, -1));
    EXPECT_EQ(font.GetDefine("none"), "");
}

} // namespace
