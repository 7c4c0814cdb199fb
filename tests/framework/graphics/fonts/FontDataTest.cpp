// Font descriptions: the font commands, their errors as the user sees them, and
// descriptions made from a glyph strip and a widths file.
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/fonts/FontFixtures.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Zestra::Color;
using Zestra::FontData;
using Zestra::GlyphEntry;

class FontDataTest : public ::testing::Test {
protected:
    // The 32 x 16 size is what the image rectangle cases below are measured against.
    void SetUp() override { folder.WriteImage("fonts/strip.png", 32, 16, 0xFFFFFFFF); }

    // LoadDescription returning true only says that this was the first load; whether the text was
    // accepted is in loaded, which the tests check themselves. Popups are cleared first, so
    // Messages covers the latest load alone.
    std::unique_ptr<FontData> Load(const std::string& text) {
        folder.Write("fonts/f.txt", text);
        app.popups.clear();
        auto data = std::make_unique<FontData>();
        EXPECT_TRUE(data->LoadDescription(&app, "fonts\\f.txt"));
        return data;
    }
    // The popups without their common prefix and line part.
    std::vector<std::string> Messages() const {
        // What is left is the bare message, such as Invalid Paramater Type out of a popup that
        // goes on with the line and the command. A popup without the prefix keeps its start, so an
        // unexpected one shows up in the comparison.
        std::vector<std::string> out;
        const std::string prefix = "Font Descriptor Error in fonts\\f.txt\r\n";
        for (std::string p : app.popups) {
            if (p.compare(0, prefix.size(), prefix) == 0)
                p.erase(0, prefix.size());
            size_t on = p.find(" on Line ");
            out.push_back(on == std::string::npos ? p : p.substr(0, on));
        }
        return out;
    }
    static std::string Rect(const GlyphEntry& e) {
        return std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.width) + " " +
               std::to_string(e.height);
    }

    FontTestApp app;
    FontDataFolder folder;
};

TEST_F(FontDataTest, EveryCommandTakesEffect) {
    // The order inside the text matters: the image is set before the rectangles that are checked
    // against it, defines come before their use, and Shadow is copied from Main after Main is
    // complete. Commands, layers and defines are named in mixed case and must be found all the
    // same.
    auto data = Load("SetDefaultPointSize 16;\n"
                     "Define Letters ('A' 'B' 'C');\n"
                     "CreateHorzSpanRectList Rects (10 0 0 16) (5 7 3);\n"
                     "SetCharMap ('a' 'b') ('A' 'B');\n"
                     "CreateLayer Main;\n"
                     "LayerSetImage main 'strip.png';\n"
                     "layersetimagemap Main Letters Rects;\n"
                     "LayerSetImageMap MAIN ('0x20AC' 'Z') ((0 0 3 3) (0 0 32 16));\n"
                     "LayerSetCharWidths Main ('A' 'B' '0x20AC' '0x41') (6 8 9 7);\n"
                     "LayerRequireTags Main ('bold');\n"
                     "LayerExcludeTags Main ('Small' 'x');\n"
                     "LayerPointRange Main 10 20;\n"
                     "LayerSetPointSize Main 12;\n"
                     "LayerSetHeight Main 11;\n"
                     "LayerSetDrawMode Main 1;\n"
                     "LayerSetColorMult Main 0x00FFFFFF;\n"
                     "LayerSetColorAdd Main (1 0.5 0 0);\n"
                     "LayerSetAscent Main 9;\n"
                     "LayerSetAscentPadding Main 2;\n"
                     "LayerSetLineSpacingOffset Main -1;\n"
                     "LayerSetOffset Main (1 -2);\n"
                     "LayerSetSpacing Main 3;\n"
                     "LayerSetCharOffsets Main ('A' 'B') ((1 2) (3 4));\n"
                     "LayerSetKerningPairs Main ('AV' 'BA') (-2 255);\n"
                     "LayerSetBaseOrder Main -1;\n"
                     "LayerSetCharOrders Main ('A') (5);\n"
                     "CreateLayerFrom Shadow Main;\n"
                     "LayerSetColorMult Shadow (0 0 0 1);\n"
                     "Define Title 'My Font';\nDefine Alias Title;\nDefine Word plain;\n");
    EXPECT_TRUE(app.popups.empty()) << app.popups[0];
    ASSERT_TRUE(data->loaded);
    EXPECT_EQ(data->defaultPointSize, 16);
    EXPECT_EQ(data->charMap['a'], 'A');
    // A character that SetCharMap does not name maps to itself.
    EXPECT_EQ(data->charMap['c'], 'c');
    // Each rectangle starts where the one before ends: 10, 10 + 5 = 15, 15 + 7 = 22. Top and
    // height come from the start rectangle, and its width of 0 is replaced by the widths in the
    // list.
    EXPECT_EQ(Zestra::DescParser::FormatElement(data->LookupDefine("rects")),
              "((10, 0, 5, 16), (15, 0, 7, 16), (22, 0, 3, 16))");

    // A single define value keeps its quotes; naming a define copies its value.
    EXPECT_EQ(Zestra::DescParser::FormatElement(data->LookupDefine("alias")), "'My Font'");
    EXPECT_EQ(Zestra::DescParser::FormatElement(data->LookupDefine("WORD")), "plain");

    ASSERT_EQ(data->layers.size(), 2u);
    const Zestra::FontLayerSpec& main = *data->layers[0];
    EXPECT_EQ(Rect(main.glyphs['A']), "10 0 5 16");
    EXPECT_EQ(Rect(main.glyphs['B']), "15 0 7 16");
    EXPECT_EQ(Rect(main.glyphs['C']), "22 0 3 16");
    // The widths list names this character twice, first with 6 and then by its code with 7; the
    // later entry wins.
    EXPECT_EQ(main.glyphs['A'].advance, 7); // '0x41' is 'A'
    EXPECT_EQ(main.glyphs['B'].advance, 8);
    // Codes above 0xFF live in pages of 256: 0x20AC is entry 0xAC of page 0x20.
    ASSERT_NE(main.GetPage(0x20), nullptr);
    EXPECT_EQ((*main.GetPage(0x20))[0xAC].advance, 9);
    EXPECT_EQ(Rect((*main.GetPage(0x20))[0xAC]), "0 0 3 3");
    EXPECT_EQ(main.defaultHeight, 16);
    EXPECT_EQ(main.requiredTags, (std::vector<std::string>{"BOLD"}));
    EXPECT_EQ(main.excludedTags, (std::vector<std::string>{"SMALL", "X"}));
    EXPECT_EQ(main.lowestPointSize, 10);
    EXPECT_EQ(main.highestPointSize, 20);
    EXPECT_EQ(main.pointSize, 12);
    EXPECT_EQ(main.height, 11);
    EXPECT_EQ(main.drawMode, 1);
    EXPECT_EQ(main.colorMult, Color(255, 255, 255, 255)); // alpha 0 means opaque
    // Colour lists are fractions of 255, cut rather than rounded: 0.5 x 255 = 127.5 gives 127. An
    // alpha of 0 stays 0 here, unlike in the hexadecimal form above.
    EXPECT_EQ(main.colorAdd, Color(255, 127, 0, 0));
    EXPECT_EQ(main.ascent, 9);
    EXPECT_EQ(main.ascentPadding, 2);
    EXPECT_EQ(main.lineSpacingOffset, -1);
    EXPECT_EQ(main.offsetX, 1);
    EXPECT_EQ(main.offsetY, -2);
    EXPECT_EQ(main.spacing, 3);
    EXPECT_EQ(main.glyphs['B'].offsetX, 3);
    EXPECT_EQ(main.glyphs['B'].offsetY, 4);
    EXPECT_EQ(main.glyphs['A'].kerning['V'], -2);
    // The 255 in the list reads back as -1, as a signed byte holds it.
    EXPECT_EQ(main.glyphs['B'].kerning['A'], -1);
    EXPECT_EQ(main.glyphs['A'].order, 5);
    EXPECT_EQ(main.baseOrder, -1);

    // The image is the palettized shared image, held by both layers.
    auto* image = dynamic_cast<Zestra::MemoryImage*>(main.GetImage());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsPalettized());
    const Zestra::FontLayerSpec& shadow = *data->layers[1];
    EXPECT_EQ(shadow.GetImage(), image);
    // One count for each layer: CreateLayerFrom shares the loaded image instead of loading it
    // again.
    EXPECT_EQ(main.image.shared->refCount, 2);
    EXPECT_EQ(shadow.glyphs['B'].advance, 8);
    EXPECT_EQ(shadow.GetPage(0x20), nullptr); // pages are not copied
    EXPECT_EQ(shadow.colorMult, Color(0, 0, 0, 255));
}

TEST_F(FontDataTest, ErrorsStopTheDescriptionAndReachTheUser) {
    struct Case {
        std::string text;
        bool loaded;
        std::vector<std::string> messages;
    };
    // A layer with the 32 x 16 image, so that a case gets past the layer and image checks to the
    // parameter it is about.
    const std::string layer = "CreateLayer M;\nLayerSetImage M 'strip.png';\n";
    // Messages come in the order they are reported. An undefined layer gives two, one from the
    // lookup and one from the command that needed it. A layer that already exists is reported but
    // does not stop the reading, so loaded stays true and the next command still finds it. For the
    // rectangles the edges decide: 0 + 32 still fits the width, 1 + 32 does not, and 1 + 16 passes
    // the height.
    const Case cases[] = {
        {"CreateLayer Main;\nCreateLayer main;\nLayerSetHeight MAIN 3;", true, {"Layer Already Exists"}},
        {"Bogus 1;", false, {"Unknown Command"}},
        {"CreateLayer;", false, {"Invalid Number of Parameters"}},
        {"SetDefaultPointSize x;", false, {"Invalid Paramater Type"}},
        {"LayerSetHeight Nope 3;", false, {"Undefined Layer", "Invalid Paramater Type"}},
        {"CreateLayerFrom N Nope;", false, {"Undefined Layer", "Invalid Paramater Type"}},
        {"Define 5 (1);", false, {"Invalid Paramater Type"}},
        {"Define D (1 Nope);", false, {"Unable to Dereference \"Nope\""}},
        {layer + "LayerSetDrawMode M 2;", false, {"Invalid Paramater Type"}},
        {layer + "LayerSetDrawMode M -1;", false, {"Invalid Paramater Type"}},
        {layer + "LayerSetOffset M (1 2 3);", false, {"Invalid Paramater Type"}},
        {"CreateLayer M;\nLayerSetImageMap M ('A') ((0 0 1 1));", false, {"Layer image not set"}},
        {layer + "LayerSetImageMap M ('A') ((0 0 32 16));", true, {}},
        {layer + "LayerSetImageMap M ('A') ((1 0 32 16));", false, {"Image rectangle out of bounds"}},
        {layer + "LayerSetImageMap M ('A') ((0 1 32 16));", false, {"Image rectangle out of bounds"}},
        {layer + "LayerSetImageMap M ('A') ((-1 0 2 2));", false, {"Image rectangle out of bounds"}},
        {layer + "LayerSetImageMap M ('A') ((0 0 2147483647 1));", false, {"Image rectangle out of bounds"}},
        {layer + "LayerSetImageMap M ('A') ((0 0 1));", false, {"Invalid Paramater Type"}},
        {layer + "LayerSetImageMap M ('A' 'B') ((0 0 1 1));", false, {"List Size Mismatch"}},
        {layer + "LayerSetCharWidths M ('A' 'B') (1);", false, {"List Size Mismatch"}},
        {"CreateLayer M;\nLayerSetImage M 'missing.png';", false, {"Failed to Load Image"}},
        {"SetCharMap ('a' 'bc') ('A' 'B');", false, {"Invalid Paramater Type"}},
        {"SetCharMap ('a') ('A' 'B');", false, {"List Size Mismatch"}},
        {layer + "LayerSetKerningPairs M ('AV' 'X') (-3 1);", false, {"Invalid Paramater Type"}},
        {layer + "LayerSetCharOffsets M ('A' 'B') ((1 2) (3));", false, {"Invalid Paramater Type"}},
        {layer + "LayerSetCharOrders M ('AB') (1);", false, {"Invalid Paramater Type"}},
        {layer + "LayerSetColorMult M (1 1 1);", false, {"Invalid Paramater Type"}},
        {"Bogus;\nCreateLayer Never;", false, {"Unknown Command"}},
    };
    for (const Case& c : cases) {
        auto data = Load(c.text);
        EXPECT_EQ(data->loaded, c.loaded) << c.text;
        EXPECT_EQ(Messages(), c.messages) << c.text;
    }
}

TEST_F(FontDataTest, DescriptionsThatWouldGrowWithoutBoundAreRefused) {
    // Each define sixteen times the one before: a few hundred bytes would make 16^7
    // elements.
    std::string doubling = "Define D0 (1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1);\n";
    // A define is resolved when it is stored, so naming D0 puts a copy of its 16 values into each
    // of the 16 places of D1, 256 in all, and D2 would hold 4096.
    for (int level = 1; level < 8; ++level) {
        std::string previous = "D" + std::to_string(level - 1);
        doubling += "Define D" + std::to_string(level) + " (";
        for (int i = 0; i < 16; ++i)
            doubling += previous + " ";
        doubling += ");\n";
    }
    // Each define nests the one before eight lists deeper.
    std::string deep = "Define N0 1;\n";
    // No command here writes more than eight nested lists, but N9 would be 9 x 8 = 72 deep once
    // the names are replaced, so the limit has to count the resolved depth.
    for (int level = 1; level < 10; ++level)
        deep += "Define N" + std::to_string(level) + " ((((((((N" + std::to_string(level - 1) + "))))))));\n";
    std::string layers;
    // The bound is inclusive, so this is one layer more than the limit.
    for (size_t i = 0; i <= FontData::kMaxLayers; ++i)
        layers += "CreateLayer L" + std::to_string(i) + ";\n";
    // Five layers of 255 glyph pages each.
    std::string pages;
    // This asks for 5 x 255 = 1275 pages, one character on each, from 0x0100 to 0xFF00. Page 0 is
    // left out because its characters sit in the layer's own table.
    for (int layer = 0; layer < 5; ++layer) {
        pages += "CreateLayer P" + std::to_string(layer) + ";\nLayerSetCharWidths P" + std::to_string(layer) + " (";
        for (int page = 1; page < 256; ++page) {
            char code[16];
            std::snprintf(code, sizeof code, "'0x%02X00' ", page);
            pages += code;
        }
        pages += ") (";
        for (int page = 1; page < 256; ++page)
            pages += "1 ";
        pages += ");\n";
    }
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {doubling, "Too Many Elements"},
        {deep, "List Nesting Too Deep"},
        {layers, "Too Many Layers"},
        {pages, "Too Many Glyph Pages"},
    };
    for (const auto& c : cases) {
        auto data = Load(c.text);
        EXPECT_FALSE(data->loaded);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages()[0], c.message);
    }
}

TEST_F(FontDataTest, NumbersPastTheirRangeSaturate) {
    // The second rectangle would start at 2147483000 + 2147483647; the sum stops at the largest
    // int instead of wrapping to a negative x.
    auto data = Load("CreateHorzSpanRectList R (2147483000 0 0 16) (2147483647 5);\n"
                     "CreateLayer M;\nLayerSetHeight M 2147483647;\nLayerSetBaseOrder M -2147483648;\n"
                     "LayerSetColorMult M (99999999999999999999.0 -99999999999999999999.0 2 0);\n"
                     "LayerSetCharWidths M ('A') (2147483647);\nLayerSetCharOffsets M ('A') ((-2147483648 7));\n");
    ASSERT_TRUE(data->loaded);
    EXPECT_EQ(Zestra::DescParser::FormatElement(data->LookupDefine("R")),
              "((2147483000, 0, 2147483647, 16), (2147483647, 0, 5, 16))");
    const Zestra::FontLayerSpec& layer = *data->layers[0];
    // Layer measures are held within 65536 either way, while the offset of 7 below is in range and
    // stays.
    EXPECT_EQ(layer.height, 1 << 16);
    EXPECT_EQ(layer.baseOrder, -(1 << 16));
    // Colour factors above 1 are allowed: 2 x 255 = 510 is kept, and only the huge ones stop at
    // the bound.
    EXPECT_EQ(layer.colorMult, Color(1 << 16, -(1 << 16), 510, 0));
    EXPECT_EQ(layer.glyphs['A'].advance, 1 << 16);
    EXPECT_EQ(layer.glyphs['A'].offsetX, -(1 << 16));
    EXPECT_EQ(layer.glyphs['A'].offsetY, 7);
}

TEST_F(FontDataTest, SkippedPairsStillApplyTheOthers) {
    // 'bc' is not one character, so its pair is skipped and the description fails, but the pairs
    // on both sides of it are applied.
    auto data = Load("SetCharMap ('a' 'bc' 'd') ('A' 'B' 'D');\n");
    EXPECT_FALSE(data->loaded);
    EXPECT_EQ(data->charMap['a'], 'A');
    EXPECT_EQ(data->charMap['d'], 'D');
    data = Load("CreateLayer M;\nLayerSetKerningPairs M ('AV' 'X') (-3 1);\nCreateLayer Never;");
    // The good pair is stored although the command as a whole fails, and that failure ends the
    // reading, so Never is not created.
    EXPECT_EQ(data->layers[0]->glyphs['A'].kerning['V'], -3);
    EXPECT_EQ(data->layers.size(), 1u); // nothing after the failing command
}

TEST_F(FontDataTest, ErrorTextNamesTheFileLineAndCommand) {
    Load("CreateLayer M;\n\n  LayerSetHeight\n   M x;\n");
    ASSERT_EQ(app.popups.size(), 1u);
    EXPECT_EQ(app.popups[0], "Font Descriptor Error in fonts\\f.txt\r\nInvalid Paramater Type on Line 3:\r\n\r\n"
                             "LayerSetHeight\nM x");
}

TEST_F(FontDataTest, LoadsOnlyOnce) {
    auto data = Load("CreateLayer M;");
    EXPECT_FALSE(data->LoadDescription(&app, "fonts\\f.txt"));
    EXPECT_EQ(data->layers.size(), 1u);
    FontData missing;
    // A missing file still returns true and shows no popup, so loaded is what tells that nothing
    // was read.
    EXPECT_TRUE(missing.LoadDescription(&app, "fonts\\none.txt"));
    EXPECT_FALSE(missing.loaded);
    EXPECT_TRUE(app.popups.empty());
}

TEST_F(FontDataTest, GlyphStripAndWidthsFile) {
    Zestra::MemoryImage strip(&app);
    strip.Create(21, 16);
    struct Case {
        std::string widths;
        int space, ascent;
        std::string a, b;
        uint8_t mapLowerA, mapUpperC;
    };
    // The widths text is the space's advance, the ascent, then pairs of a character and its width;
    // line breaks do not matter. Glyphs lie side by side from the left: A 10 wide puts B at 10,
    // and A 15 wide leaves B 21 - 15 = 6 columns. Without an ascent the strip's height of 16
    // stands in. A letter present in one case only serves for the other, so 'a' maps to 'A' in the
    // first case and 'C' to 'c' in the third.
    const Case cases[] = {
        {"8 12\nA 10\nB 11\n", 8, 12, "0 0 10 16", "10 0 11 16", 'A', 'C'},
        {"", 0, 16, "0 0 0 0", "0 0 0 0", 'a', 'C'},
        {"3 5 c 4\n", 3, 5, "0 0 0 0", "0 0 0 0", 'a', 'c'},
        // Glyphs past the strip's end keep the part that lies on it.
        {"8 12\nA 15\nB 11\n", 8, 12, "0 0 15 16", "15 0 6 16", 'A', 'C'},
        {"8 12\nA 99999999999\nB -3\n", 8, 12, "0 0 21 16", "21 0 0 16", 'A', 'C'},
    };
    for (const Case& c : cases) {
        folder.Write("fonts/w.txt", c.widths);
        FontData data;
        // Here the return value does report success, and the layer only borrows the strip, which
        // has to outlive the font data.
        ASSERT_TRUE(data.LoadFromGlyphStrip(&strip, "fonts\\w.txt")) << c.widths;
        EXPECT_TRUE(data.loaded);
        const Zestra::FontLayerSpec& layer = *data.layers[0];
        EXPECT_EQ(layer.glyphs[' '].advance, c.space);
        EXPECT_EQ(layer.ascent, c.ascent);
        EXPECT_EQ(layer.defaultHeight, 16);
        EXPECT_EQ(Rect(layer.glyphs['A']), c.a);
        EXPECT_EQ(Rect(layer.glyphs['B']), c.b);
        EXPECT_EQ(data.charMap['a'], c.mapLowerA);
        EXPECT_EQ(data.charMap['C'], c.mapUpperC);
        EXPECT_EQ(layer.GetImage(), &strip); // not owned
        EXPECT_FALSE(data.LoadFromGlyphStrip(&strip, "fonts\\w.txt"));
    }
    FontData missing;
    EXPECT_FALSE(missing.LoadFromGlyphStrip(&strip, "fonts\\none.txt"));
    EXPECT_FALSE(missing.LoadFromGlyphStrip(nullptr, "fonts\\w.txt"));
    EXPECT_TRUE(app.popups.empty()); // a strip font reports nothing

    // A widths file outside the data folder is read as a plain file; a missing one or a
    // folder is not loaded.
    testing_support::TempDir elsewhere;
    const std::string outside = elsewhere.Write("w.txt", "8 12\nA 10\nB 11\n");
    FontData plain;
    ASSERT_TRUE(plain.LoadFromGlyphStrip(&strip, outside));
    EXPECT_EQ(Rect(plain.layers[0]->glyphs['B']), "10 0 11 16");
    EXPECT_EQ(plain.layers[0]->ascent, 12);
    FontData none, folderPath;
    EXPECT_FALSE(none.LoadFromGlyphStrip(&strip, elsewhere.Path() + "none.txt"));
    EXPECT_FALSE(folderPath.LoadFromGlyphStrip(&strip, elsewhere.Path()));
}

} // namespace
