/*
 * Tests the text label from its property table to the pixels it paints. Each test starts with a
 * freshly made bitmap font, a running engine, a black screen and one label. Most set properties by
 * name, paint, and compare the bounds of the lit pixels with widths measured from the same font.
 * Comparing two paintings keeps the checks free of the exact glyph shapes. The last tests move the
 * pointer and click to try the hover growth and the callback.
 */
#include "engine/cache/hxResourceCache.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxTextLabel.h"
#include "framework/TextLanguage.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "tools/sampledata/FontMaker.h"
#include "tests/support/LocRows.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiHarness.h"
#include "tests/support/WidgetText.h"

#include <gtest/gtest.h>

// Its own namespace: the folder's test files compile as one unit.
namespace text_label_test {

namespace {

using testing_support::WidgetText;

// Inclusive bounds of lit pixels. They start inside out, so the first pixel found replaces all
// four, and a right edge still at -1 means that nothing was lit.
struct Ink {
    int left = 100000, top = 100000, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Labels with a real bitmap font on a black headless screen.
class TextLabel : public ::testing::Test {
protected:
    // The order matters: the font files are written first, the file system is opened on their
    // directory, and the label comes last because making it sets its font.
    void SetUp() override {
        fontFiles = sampledata::MakeBitmapFont(dir.Path(), "", "label");
        Zestra::InitGroupFileSystem(dir.Path());
        hxInit(&ui.App(), false);
        g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
        label = Make("t");
    }
    // The text rows and the language are shared by the whole process, so they are put back for the
    // next test. The engine is shut down before its file system is released.
    void TearDown() override {
        Loc.ClearRows();
        Zestra::SetTextLanguage(0);
        hxShutdown();
        Zestra::ReleaseGroupFileSystem();
    }
    // Sets the bitmap font on each label, so a test that wants the untouched defaults must create
    // its label without this helper. Names must differ, as the manager refuses a second widget of
    // the same name.
    hxTextLabel* Make(const char* name, const char* layout = "") {
        auto* made = dynamic_cast<hxTextLabel*>(g_pHxManager->CreateWidget("TextLabel", name, nullptr, layout));
        made->SetPropertyByName("FontName", fontFiles.descriptor.c_str(), 0);
        return made;
    }
    Zestra::ImageFont* Font() { return g_pHxResourceCache->GetFont(fontFiles.descriptor); }
    int Width(const std::string& text) {
        // The font comes from the shared cache, so the scale is set here first; the measure then
        // does not depend on what scale was used last.
        Font()->SetScale(1.0);
        Font()->Prepare();
        return Font()->StringWidth(text);
    }
    // The lit pixels of the label's area after a fresh paint.
    Ink Painted(int x0 = 0, int y0 = 0, int w = 400, int h = 200) {
        ui.Tick();
        ui.Paint();
        Ink ink;
        // Only the given rectangle is searched, and ink outside it goes unnoticed. Alpha is masked
        // off because the black background may be opaque.
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if ((ui.Pixel(x, y) & 0xffffff) != 0) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
    testing_support::TempDir dir;
    testing_support::UiHarness ui;
    sampledata::BitmapFontFiles fontFiles;
    hxTextLabel* label = nullptr;
};

// The texts for one property: its value on a new label, a value to write, and what reading gives
// back afterwards. The last two differ where the value is converted.
struct PropertyCase {
    const char* name;
    const char* initial;
    const char* written;
    const char* readBack;
};

TEST_F(TextLabel, EveryPropertyStartsAtItsDefaultAndReadsBack) {
    // The rows stand in the order of the label's own table, since names are compared by index.
    // Some values are meant to change on the way: a StrikeOut of 7 reads back as 1, an offset of
    // 0x10 as 16, and 12.7 is cut to 12.
    const PropertyCase cases[] = {
        {"Top", "0.000000", "5", "5.000000"},
        {"Left", "0.000000", "6.5", "6.500000"},
        {"Width", "100", "300", "300"},
        {"Height", "100", "50", "50"},
        {"zOrder", "1", "3", "3"},
        {"Color", "0xffffffff", "0x80ff0000", "0x80ff0000"},
        {"FontName", "", "f.txt", "f.txt"},
        {"OnClickCallback", "", "Go", "Go"},
        {"IgnoreMouseClicks", "0", "1", "1"},
        {"Text", "", "Hello", "Hello"},
        {"FontScale", "1.00000", "0.75", "0.75000"},
        {"Justification", "-1", "1", "1"},
        {"StrikeOut", "0", "7", "1"},
        {"Visible", "1", "0", "0"},
        {"Teletype", "1.00000", "0.5", "0.50000"},
        {"ScaleOnMouseOver", "0", "1", "1"},
        {"Wrapping", "0", "1", "1"},
        {"Layer", "0", "2", "2"},
        {"OffsetTop", "0.000000", "0x10", "16.000000"},
        {"OffsetLeft", "0.000000", "12.7", "12.000000"},
        {"Border", "0", "1", "1"},
        {"FitBox", "0", "0", "0"},
        {"MouseOverColor", "0x00ffffff", "0xff00ff00", "0xff00ff00"},
        {"VJustification", "-1", "0", "0"},
        {"AnimScale", "1.000000", "1.5", "1.500000"},
        {"AnimColor", "0xffffffff", "0x7f7f7f7f", "0x7f7f7f7f"},
    };
    // Created directly, because the helper would already have filled in FontName.
    hxTextLabel* t = dynamic_cast<hxTextLabel*>(g_pHxManager->CreateWidget("TextLabel", "fresh", nullptr, ""));
    ASSERT_EQ(t->PropertyCount(), 26);
    for (int i = 0; i < 26; ++i)
        EXPECT_STREQ(t->PropertyName(i), cases[i].name);
    for (const auto& c : cases)
        EXPECT_EQ(WidgetText(t, c.name), c.initial) << c.name;
    // A second pass, so that every default has been read before the first write can disturb it.
    for (const auto& c : cases) {
        t->SetPropertyByName(c.name, c.written, 0);
        EXPECT_EQ(WidgetText(t, c.name), c.readBack) << c.name;
    }
    EXPECT_FALSE(t->hittable);
    // The fraction is gone from the stored field too, not just from the text read back.
    EXPECT_EQ(t->offsetX, 12.0f);
}

TEST_F(TextLabel, TextsAreLookedUpInTheGroupOfTheLayoutFolder) {
    // The same key in two groups with different texts, so the result shows which group was
    // searched.
    Loc.InsertRow(testing_support::LocRow("Yes", "options_layout", 1, "Ja"));
    Loc.InsertRow(testing_support::LocRow("Yes", "yesno_layout", 1, "Oui"));
    hxTextLabel* fromLayout = Make("a", "Screen\\YesNo\\layout.xml");
    // The group is the folder below Screen in lower case with _layout added: YesNo gives
    // yesno_layout. The label under menus gets an empty group.
    EXPECT_EQ(fromLayout->LocGroup(), "yesno_layout");
    fromLayout->SetPropertyByName("Text", "Yes", 0);
    EXPECT_EQ(WidgetText(fromLayout, "Text"), "Oui");
    // With 1 as the last argument the text is kept as written; with 0 it is looked up.
    fromLayout->SetPropertyByName("Text", "Yes", 1); // as the editor sets it
    EXPECT_EQ(WidgetText(fromLayout, "Text"), "Yes");
    EXPECT_EQ(Make("b", "menus\\layout.xml")->LocGroup(), "");
    hxTextLabel* other = Make("c", "screen\\Options\\layout.xml");
    other->SetPropertyByName("Text", "Yes", 0);
    EXPECT_EQ(WidgetText(other, "Text"), "Ja");
    other->SetPropertyByName("Text", "Unknown", 0);
    EXPECT_EQ(WidgetText(other, "Text"), "Unknown"); // no row: the text itself
}

TEST_F(TextLabel, BackslashNBreaksLines) {
    label->SetPropertyByName("Width", "400", 0);
    label->SetPropertyByName("Height", "200", 0);
    label->SetPropertyByName("Text", "Abc", 0);
    Ink one = Painted();
    ASSERT_FALSE(one.Empty());
    // The text holds a backslash and the letter n, two characters, not a newline; the label makes
    // the break from them.
    label->SetPropertyByName("Text", "Abc\\nAbc", 0);
    Ink two = Painted();
    EXPECT_EQ(two.left, one.left);
    EXPECT_EQ(two.right, one.right);
    EXPECT_EQ(two.top, one.top);
    EXPECT_EQ(two.bottom, one.bottom + fontFiles.height);
}

TEST_F(TextLabel, JustificationPlacesEachLine) {
    label->SetPropertyByName("Width", "300", 0);
    label->SetPropertyByName("Text", "Abc", 0);
    Ink left = Painted();
    label->SetPropertyByName("Justification", "0", 0);
    Ink centre = Painted();
    label->SetPropertyByName("Justification", "1", 0);
    Ink right = Painted();
    // 2 is neither left, centre nor right, and is laid out like -1, to the left.
    label->SetPropertyByName("Justification", "2", 0);
    Ink other = Painted();
    EXPECT_LT(left.right, 100);
    // The blank edges of the glyphs can shift the ink a little from the exact middle, hence the
    // tolerance.
    EXPECT_NEAR((centre.left + centre.right) / 2, 150, 4);
    EXPECT_GT(right.right, 280);
    EXPECT_LE(right.right, 300);
    EXPECT_EQ(other.left, left.left);
}

TEST_F(TextLabel, VerticalJustificationCentresTheLines) {
    label->SetPropertyByName("Width", "300", 0);
    label->SetPropertyByName("Text", "Abc\\nAbc", 0);
    Ink top = Painted();
    label->SetPropertyByName("VJustification", "0", 0);
    Ink middle = Painted();
    label->SetPropertyByName("VJustification", "1", 0);
    Ink bottom = Painted();
    int h = fontFiles.height;
    // The label keeps its default height of 100. Two lines of height h leave 100 - 2h free: half
    // of it goes above the text when centred, all of it at the bottom setting. With h = 20 that
    // would be 30 and 60.
    EXPECT_EQ(middle.top - top.top, (100 - 2 * h) / 2);
    EXPECT_EQ(bottom.top - top.top, 100 - 2 * h);
}

TEST_F(TextLabel, TeletypeRevealsPartOfTheText) {
    label->SetPropertyByName("Width", "400", 0);
    label->SetPropertyByName("Text", "ABCDEFGHIJKLMNO", 0); // 15 bytes
    Ink all = Painted();
    // By the formula used below, 0 gives (15 + 5) * 0 - 5 = -5, so nothing shows, and 1 gives 15,
    // the whole text.
    label->SetPropertyByName("Teletype", "0", 0);
    EXPECT_TRUE(Painted().Empty());
    // (15 + 5) * 0.5 - 5 = 5 shown, four more fading in.
    label->SetPropertyByName("Teletype", "0.5", 0);
    Ink half = Painted();
    // The five typed letters must be there, less two pixels for a blank edge, and nothing may
    // reach past the ninth letter.
    EXPECT_GT(half.right, all.left + Width("ABCDE") - 2);
    EXPECT_LE(half.right, all.left + Width("ABCDEFGHI") + 1);
    EXPECT_LT(half.right, all.right);
    // The fading characters are dimmer than the typed ones.
    uint32_t strongest = 0, last = 0;
    // Column left + 2 runs through the first letter, which is fully typed. The range after the
    // eighth letter holds only the ninth, the faintest one.
    for (int y = half.top; y <= half.bottom; ++y) {
        strongest = std::max(strongest, ui.Pixel(all.left + 2, y) & 0xff);
        for (int x = all.left + Width("ABCDEFGH"); x <= half.right; ++x)
            last = std::max(last, ui.Pixel(x, y) & 0xff);
    }
    EXPECT_GT(strongest, 200u);
    EXPECT_LT(last, 120u);
}

TEST_F(TextLabel, FitBoxShrinksTheFontAndLowersTheText) {
    // Measured at scale 1, so a box of half this width needs a scale of one half.
    int w = Width("ABCDEFGH");
    label->SetPropertyByName("Text", "ABCDEFGH", 0);
    label->SetPropertyByName("Width", std::to_string(w / 2).c_str(), 0);
    label->SetPropertyByName("Height", "80", 0);
    label->SetPropertyByName("FitBox", "1", 0);
    EXPECT_NEAR(label->fontScale, 0.5f, 0.01f);
    // 20 agrees with half of the height that the smaller scale leaves free: 80 * (1 - 0.5) / 2.
    EXPECT_NEAR(label->fitOffset, 20, 1);
    label->SetPropertyByName("FontScale", "1", 0); // refitted at once
    EXPECT_NEAR(label->fontScale, 0.5f, 0.01f);
    label->SetPropertyByName("Width", std::to_string(w * 2).c_str(), 0);
    label->SetPropertyByName("Text", "ABCDEFGH", 0);
    // Given twice the room, the label returns to the scale asked for and does not grow beyond it,
    // and the lowering is dropped.
    EXPECT_EQ(label->fontScale, 1.0f);
    EXPECT_EQ(label->fitOffset, 0);
}

TEST_F(TextLabel, WrappingBreaksAtSpacesForByteAndUtf8Texts) {
    // Language 0 takes the byte path and 5 the UTF-8 path; both must break lines alike. TearDown
    // puts the language back to 0.
    for (unsigned char language : {0, 5}) {
        Zestra::SetTextLanguage(language);
        // One pixel more than two words need, so the third word has to wrap.
        label->SetPropertyByName("Width", std::to_string(Width("Abcd Abcd") + 1).c_str(), 0);
        label->SetPropertyByName("Text", "Abcd Abcd Abcd", 0);
        Ink plain = Painted();
        label->SetPropertyByName("Wrapping", "1", 0);
        Ink wrapped = Painted();
        // Switched off again, so that the next text and the next language start unwrapped.
        label->SetPropertyByName("Wrapping", "0", 0);
        EXPECT_EQ(wrapped.bottom, plain.bottom + fontFiles.height) << int(language);
        EXPECT_LT(wrapped.right, plain.left + Width("Abcd Abcd") + 1) << int(language);
        // A word longer than the box goes on, cut before the letter that did not fit.
        label->SetPropertyByName("Width", std::to_string(Width("Abc") + 1).c_str(), 0);
        label->SetPropertyByName("Text", "Abcdef", 0);
        label->SetPropertyByName("Wrapping", "1", 0);
        Ink cut = Painted();
        label->SetPropertyByName("Wrapping", "0", 0);
        // The box holds three letters, so Abcdef is split into Abc and def, again one line more
        // than the plain text.
        EXPECT_EQ(cut.bottom, plain.bottom + fontFiles.height) << int(language);
    }
}

// The height the text takes is what its painted lines take: one line a written break or
// a wrap adds.
TEST_F(TextLabel, TextHeightIsThatOfTheLinesPainted) {
    label->SetPropertyByName("Width", std::to_string(Width("Abcd Abcd") + 1).c_str(), 0);
    label->SetPropertyByName("Text", "Abcd Abcd Abcd", 0);
    // Without wrapping it counts as one line, although the text is wider than the box.
    EXPECT_EQ(label->TextHeight(), fontFiles.height);
    label->SetPropertyByName("Wrapping", "1", 0);
    EXPECT_EQ(label->TextHeight(), 2 * fontFiles.height);
    const Ink two = Painted();
    label->SetPropertyByName("Text", "Abcd Abcd Abcd\\nAbcd", 0);
    // Three lines: the first one, one more for the wrap before the third word, and one for the
    // written break.
    EXPECT_EQ(label->TextHeight(), 3 * fontFiles.height);
    EXPECT_EQ(Painted().bottom, two.bottom + fontFiles.height);
}

TEST_F(TextLabel, StrikeOutCoversTheLeadingBytes) {
    // Blanks leave no ink: what lights up is the bar.
    label->SetPropertyByName("Width", "400", 0);
    label->SetPropertyByName("Text", "          ", 0);
    label->SetPropertyByName("StrikeOut", "1", 0);
    Ink whole = Painted();
    ASSERT_FALSE(whole.Empty());
    EXPECT_EQ(whole.left, 0);
    // The right bound is the last lit column, so adding 1 gives the width, counted from column 0.
    EXPECT_EQ(whole.right + 1, Width("          "));
    EXPECT_EQ(whole.bottom - whole.top, 1); // two rows
    // The bar starts at seven tenths of the ascent, cut to a whole pixel: an ascent of 25 gives
    // row 17.
    EXPECT_EQ(whole.top, int(float(fontFiles.ascent) * 0.7f));
    // Three bytes of the ten are struck, so the bar ends after the third blank.
    label->StrikeOutLength = 3;
    Ink three = Painted();
    EXPECT_EQ(three.right + 1, Width("   "));
    label->SetPropertyByName("Justification", "0", 0);
    Ink centred = Painted();
    // The bar is centred by the width of the three struck blanks, not by that of all ten.
    EXPECT_EQ(centred.left, (400 - Width("   ")) / 2);
}

TEST_F(TextLabel, TheHoverSpringGrowsToOneTenthMore) {
    label->SetPropertyByName("Text", "Abc", 0);
    label->SetPropertyByName("ScaleOnMouseOver", "1", 0);
    ui.Paint();
    // The pointer starts outside the label, so that the next move really enters it.
    ui.MovePointer(500, 500);
    ui.MovePointer(10, 10);
    for (int i = 0; i < 100; ++i) {
        ui.Paint();
        ui.Manager().TickWidgetsFraction(0.05f);
        ui.Tick();
        // Checked at each step, because the spring must approach 1.1 without swinging past it; the
        // small margin is for rounding.
        EXPECT_LE(label->hoverSpring.position, 1.1001f);
    }
    EXPECT_NEAR(label->hoverSpring.position, 1.1f, 0.002f);
    ui.MovePointer(500, 500);
    for (int i = 0; i < 100; ++i) {
        ui.Paint();
        ui.Manager().TickWidgetsFraction(0.05f);
        ui.Tick();
        // On the way back the same holds for 1: it may not dip below the resting size.
        EXPECT_GE(label->hoverSpring.position, 0.999f);
    }
    EXPECT_NEAR(label->hoverSpring.position, 1.0f, 0.002f);
}

struct Clicks {
    void Hit(void*) { ++count; }
    int count = 0;
};

TEST_F(TextLabel, OnlyALeftClickRunsTheCallback) {
    // Declared before the names, so it is destroyed after them and the registered pointer stays
    // good for as long as the names exist.
    Clicks clicks;
    hxCallbackNames names;
    names.Add("Hit", &clicks, &Clicks::Hit);
    label->SetPropertyByName("Text", "Abc", 0);
    ui.Paint();
    // -1 stands for a button other than the left.
    ui.PressPointer(10, 10, -1);
    ui.ReleasePointer(10, 10, -1);
    EXPECT_EQ(clicks.count, 0); // and an empty name runs nothing
    label->SetPropertyByName("OnClickCallback", "Hit", 0);
    ui.PressPointer(10, 10, -1);
    ui.ReleasePointer(10, 10, -1);
    EXPECT_EQ(clicks.count, 0);
    // The same spot with a left click does run the callback, so the zero counts above were not
    // caused by a missed label.
    ui.Click(10, 10);
    EXPECT_EQ(clicks.count, 1);
    label->SetPropertyByName("IgnoreMouseClicks", "1", 0);
    ui.Click(10, 10);
    // The count stays at 1: the callback name is still set, but the label now ignores the click.
    EXPECT_EQ(clicks.count, 1);
}

} // namespace

} // namespace text_label_test
