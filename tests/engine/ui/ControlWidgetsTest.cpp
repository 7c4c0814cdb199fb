/*
 * Drives the check box, slider, edit box and list the way a game does: properties are written and
 * read as text, pointer and key input is fed in, and single pixels are read back. The fixture
 * writes pictures and a font into a temporary folder, opens that folder as the file system and
 * starts the engine. Each test then makes its widget by class name. Listeners and callback targets
 * are locals of the test body, so they go before the widgets, which last until TearDown; links to
 * them have to be undone in the test.
 */
#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxCheckBox.h"
#include "engine/ui/hxEditWidget.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxListWidget.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxSlider.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "tests/engine/cache/CacheFixtures.h"
#include "tools/sampledata/FontMaker.h"
#include "tests/support/UiHarness.h"
#include "tests/support/WidgetText.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testing_support::WidgetText;

// One expected row of a property table: name, text before any write, text to write, and the text
// read afterwards. The pointers are not owned. Those taken from std::to_string temporaries hold
// only until the ExpectTable call that contains them returns.
struct Prop {
    const char* name;
    const char* initial;
    const char* written;
    const char* readBack;
};

// The engine on a headless screen, with pictures and a font in the program folder.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes differ on purpose of the pixel checks: green is 10 wide and blue 20, so at x
        // 15 blue shows where green no longer covers it.
        cache_fixtures::WritePng(dir, "red.png", 30, 10, 0xFFFF0000);
        cache_fixtures::WritePng(dir, "green.png", 10, 6, 0xFF00FF00);
        cache_fixtures::WritePng(dir, "blue.png", 20, 8, 0xFF0000FF);
        font = sampledata::MakeBitmapFont(dir.Path(), "", "edit");
        // The files have to be in the folder and the file system open on it before the engine
        // starts and looks for them.
        Zestra::InitGroupFileSystem(dir.Path());
        hxInit(&ui.App(), false);
        g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    }
    void TearDown() override {
        // Reverse order of SetUp: the engine stops while the file system is still there.
        hxShutdown();
        Zestra::ReleaseGroupFileSystem();
    }
    template <class T>
    T* Make(const char* cls, const char* name) {
        // Gives null if the widget made is not a T. The tests use the pointer at once, so cls and
        // T have to agree.
        return dynamic_cast<T*>(g_pHxManager->CreateWidget(cls, name, nullptr, ""));
    }
    static void ExpectTable(hxWidget* w, const std::vector<Prop>& props) {
        // Row order and count must match the widget's table exactly. The ASSERT leaves only this
        // helper, not the calling test, but it does keep the loops from running on a wrong count.
        ASSERT_EQ(w->PropertyCount(), int(props.size()));
        // All initial texts are read before the first write, so a write that also changes another
        // property cannot spoil a default.
        for (size_t i = 0; i < props.size(); ++i) {
            EXPECT_STREQ(w->PropertyName(int(i)), props[i].name);
            EXPECT_EQ(WidgetText(w, props[i].name), props[i].initial) << props[i].name;
        }
        for (const Prop& p : props) {
            // Written and read back one at a time, in table order; the values stay on the widget
            // for the checks that follow the call.
            w->SetPropertyByName(p.name, p.written, 0);
            EXPECT_EQ(WidgetText(w, p.name), p.readBack) << p.name;
        }
    }
    // Within two steps per channel: pictures pass the blender.
    static bool Near(uint32_t a, uint32_t b) {
        // Compares the four bytes, alpha included. 0xFFFF0000 and 0xFFFD0200 differ by 2 in two
        // channels and still match; 0xFFFC0000 differs by 3 and does not.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)) > 2)
                return false;
        return true;
    }
    bool At(int x, int y, uint32_t argb) { return Near(ui.Pixel(x, y), argb); }
    bool AnyPixel(uint32_t argb, int x0, int y0, int w, int h) {
        // The far edges are excluded: 0, 0, 300, 10 covers x 0 to 299 and y 0 to 9.
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (At(x, y, argb))
                    return true;
        return false;
    }
    void Repaint() {
        // One update, then one drawing. Pictures that arrive late need this twice.
        ui.Tick();
        ui.Paint();
    }
    // Declared first and so destroyed last: the folder outlasts the application in ui.
    testing_support::TempDir dir;
    testing_support::UiHarness ui;
    sampledata::BitmapFontFiles font;
};

// A callback target that notes the position it was called with, such as "100,45". The sender must
// be a hxCallbackArgs, as the cast is unchecked.
struct Counter {
    void Hit(void* sender) {
        auto* args = static_cast<hxCallbackArgs*>(sender);
        seen.push_back(std::to_string(args->x) + "," + std::to_string(args->y));
    }
    std::vector<std::string> seen;
};

TEST_F(Controls, CheckBoxDefaultsAndReadBacks) {
    auto* box = Make<hxCheckBox>("CheckBox", "c");
    // IsChecked is written as "5" and read as "1": any such number is reduced to a flag.
    ExpectTable(box, {{"Top", "0.000000", "3", "3.000000"},
                      {"Left", "0.000000", "4", "4.000000"},
                      {"Width", std::to_string(box->width).c_str(), "40", "40"},
                      {"Height", std::to_string(box->height).c_str(), "30", "30"},
                      {"zOrder", "1", "2", "2"},
                      {"OnClickCallback", "", "Hit", "Hit"},
                      {"Visible", "1", "0", "0"},
                      {"CheckedImage", "", "red.png", "red.png"},
                      {"UnCheckedImage", "", "blue.png", "blue.png"},
                      {"IsChecked", "0", "5", "1"},
                      {"Layer", "0", "3", "3"},
                      {"Color", "0xffffffff", "0x80102030", "0x80102030"},
                      {"ID", "1", "9", "9"}});
}

TEST_F(Controls, ACheckBoxClickFlipsItAndRunsNoCallback) {
    Counter calls;
    // Declared after calls, so it is destroyed first and the name is unregistered while its target
    // still exists.
    hxCallbackNames names;
    names.Add("Hit", &calls, &Counter::Hit);
    auto* box = Make<hxCheckBox>("CheckBox", "c");
    box->SetPropertyByName("Width", "30", 0);
    box->SetPropertyByName("Height", "10", 0);
    box->SetPropertyByName("OnClickCallback", "Hit", 0);
    box->SetPropertyByName("CheckedImage", "red.png", 0);
    box->SetPropertyByName("UnCheckedImage", "blue.png", 0);
    Repaint();
    // Unchecked at the start, so the blue picture is expected inside the 30 by 10 box.
    EXPECT_TRUE(At(5, 5, 0xFF0000FFu));
    ui.Click(5, 5);
    EXPECT_EQ(WidgetText(box, "IsChecked"), "1");
    EXPECT_TRUE(calls.seen.empty());
    Repaint();
    EXPECT_TRUE(At(5, 5, 0xFFFF0000u)); // the checked picture, at once

    // Game code listens in place of the box itself.
    struct Listener : Zestra::CheckboxListener {
        // Packs both arguments into one number: id 1 with checked false gives 10, with checked
        // true 11.
        void OnCheckChanged(int id, bool checked) override { heard.push_back(id * 10 + checked); }
        std::vector<int> heard;
    } game;
    box->listener = &game;
    ui.Click(5, 5);
    // The second click turns the checked box off again, hence 1 * 10 + 0.
    EXPECT_EQ(game.heard, std::vector<int>{10});
    // The box outlives game, so it gets itself back as listener before game goes out of scope.
    box->listener = box;
}

TEST_F(Controls, SliderDefaultsAndItsPicturesOneDrawingLate) {
    auto* slider = Make<hxSlider>("Slider", "s");
    // Unlike the check box, the slider has no Color property.
    EXPECT_EQ(slider->FindPropertyIndex("Color"), -1);
    ExpectTable(slider, {{"Top", "0.000000", "0", "0.000000"},
                         {"Left", "0.000000", "0", "0.000000"},
                         {"Width", std::to_string(slider->width).c_str(), "300", "300"},
                         {"Height", std::to_string(slider->height).c_str(), "10", "10"},
                         {"zOrder", "1", "1", "1"},
                         {"OnClickCallback", "", "Hit", "Hit"},
                         {"Visible", "1", "1", "1"},
                         {"TrackImage", "", "red.png", "red.png"},
                         {"ThumbImage", "", "green.png", "green.png"},
                         {"Layer", "0", "0", "0"}});
    Repaint();
    EXPECT_FALSE(AnyPixel(0xFFFF0000u, 0, 0, 300, 10)); // fetched after this drawing
    Repaint();
    EXPECT_TRUE(AnyPixel(0xFFFF0000u, 0, 0, 300, 10));
    // A changed picture is late in the same way: the next drawing still shows the red track, and
    // only the one after it the blue.
    slider->SetPropertyByName("TrackImage", "blue.png", 0);
    Repaint();
    EXPECT_TRUE(AnyPixel(0xFFFF0000u, 0, 0, 300, 10));
    Repaint();
    // The whole strip is searched, so not one pixel of the old track may be left.
    EXPECT_FALSE(AnyPixel(0xFFFF0000u, 0, 0, 300, 10));
    EXPECT_TRUE(AnyPixel(0xFF0000FFu, 0, 0, 300, 10));
}

TEST_F(Controls, DraggingTheThumbMovesItAndTellsOnlyAGameListener) {
    auto* slider = Make<hxSlider>("Slider", "s");
    slider->SetPropertyByName("Width", "300", 0);
    slider->SetPropertyByName("Height", "10", 0);
    struct Listener : Zestra::SliderListener {
        void OnSliderMoved(int, double value) override { last = value; }
        double last = -1;
    } game;
    slider->SetPropertyByName("TrackImage", "red.png", 0);
    slider->SetPropertyByName("ThumbImage", "green.png", 0);
    // Two rounds, since the pictures show only from the second drawing on.
    Repaint();
    Repaint();
    ui.PressPointer(2, 5);
    ui.MovePointer(150, 5);
    ui.ReleasePointer(150, 5);
    // Read while the slider has no game listener: the drag alone has to move the value.
    double moved = slider->value;
    EXPECT_GT(moved, 0.2);
    slider->listener = &game;
    // Grabs the thumb where the first drag left it: the value as a share of the 300 pixel width,
    // so 0.5 would give x 150.
    ui.PressPointer(int(moved * 300), 5);
    ui.MovePointer(280, 5);
    ui.ReleasePointer(280, 5);
    EXPECT_GT(slider->value, moved);
    // The last value told must be the final one; the initial -1 would remain if the listener were
    // not called.
    EXPECT_DOUBLE_EQ(game.last, slider->value);
    // Undone before game goes out of scope, as the slider lives until TearDown.
    slider->listener = slider;
}

TEST_F(Controls, EditBoxDefaultsColoursAndFont) {
    auto* edit = Make<hxEditWidget>("Edit", "e");
    ExpectTable(edit, {{"Top", "0.000000", "1", "1.000000"},
                       {"Left", "0.000000", "2", "2.000000"},
                       {"Width", std::to_string(edit->width).c_str(), "200", "200"},
                       {"Height", std::to_string(edit->height).c_str(), "30", "30"},
                       {"zOrder", "1", "4", "4"},
                       {"Color", "0xff000000", "0xff102030", "0xff102030"},
                       {"FontName", "", "", ""},
                       {"OnClickCallback", "", "Hit", "Hit"},
                       {"Text", "", "abc", "abc"},
                       {"FontScale", "1.00000", "0.5", "0.50000"},
                       {"StrikeOut", "0", "3", "1"},
                       {"Visible", "1", "1", "1"},
                       {"BackColor", "0x01010101", "0xff000000", "0xff000000"},
                       {"OutlineColor", "0x01010101", "0xffffffff", "0xffffffff"},
                       {"Middle", "1", "0", "0"},
                       {"Layer", "0", "2", "2"}});
    // The selection: the text colour with the text inverted on it.
    EXPECT_EQ(edit->ColorAt(3), Zestra::Color(16, 32, 48, 255));
    // Each colour channel is 255 minus the text's: 16, 32, 48 become 239, 223, 207, while alpha
    // stays 255.
    EXPECT_EQ(edit->ColorAt(4), Zestra::Color(239, 223, 207, 255));
    // The scale set before the font is applied with it.
    edit->SetPropertyByName("FontName", font.descriptor.c_str(), 0);
    // The scale is read from the font in the resource cache, not from the widget: the 0.5 written
    // in the table above, before any font was named, has to have reached it.
    EXPECT_DOUBLE_EQ(g_pHxResourceCache->GetFont(font.descriptor)->GetScale(), 0.5);
}

TEST_F(Controls, EditBoxTypingAndAShorterText) {
    Counter calls;
    hxCallbackNames names;
    names.Add("Hit", &calls, &Counter::Hit);
    auto* edit = Make<hxEditWidget>("Edit", "e");
    edit->SetPropertyByName("Width", "200", 0);
    edit->SetPropertyByName("Height", "30", 0);
    edit->SetPropertyByName("OnClickCallback", "Hit", 0);
    Repaint();
    // The click gives the box the keyboard, so the characters typed next go to it.
    ui.Click(100, 15);
    for (char c : std::string("hello"))
        ui.TypeChar(c);
    EXPECT_EQ(WidgetText(edit, "Text"), "hello");
    // Neither the click nor the typing runs the click callback, though the name is registered and
    // set.
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_EQ(edit->cursor, 5);
    // The cursor stands at 5 but the new text has 2 characters. Cursor and anchor have to be
    // pulled back, or the next character would go in beyond the end.
    edit->SetPropertyByName("Text", "hi", 0);
    EXPECT_LE(edit->cursor, 2);
    EXPECT_LE(edit->anchor, 2);
    ui.TypeChar('!');
    // Shows more than the limits above: the cursor is at the very end and nothing is selected, or
    // the result would not be "hi!".
    EXPECT_EQ(WidgetText(edit, "Text"), "hi!");
}

TEST_F(Controls, ListDefaultsIntervalAndTheLineColourRead) {
    auto* list = Make<hxListWidget>("List", "l");
    EXPECT_EQ(list->lines, (std::vector<std::string>{"Test 1", "Test 2", "Test 3"}));
    EXPECT_EQ(list->lineHeight, 20);
    // Same colour as the Color_TEXT default 0xc8ffc8c8, whose alpha comes first: c8 is 200, ff is
    // 255. Color takes red, green, blue, alpha.
    for (const auto& c : list->lineColors)
        EXPECT_EQ(c, Zestra::Color(255, 200, 200, 200));
    ExpectTable(list, {{"Top", "0.000000", "0", "0.000000"},
                       {"Left", "0.000000", "0", "0.000000"},
                       {"Width", "100", "120", "120"},
                       {"Height", "100", "120", "120"},
                       {"zOrder", "1", "1", "1"},
                       {"Color", "0xffffffff", "0x11223344", "0x11223344"},
                       {"ItemImage", "", "", ""},
                       {"HoverImage", "", "h.png", "h.png"},
                       {"SelectImage", "", "", ""},
                       {"OnClickCallback", "", "", ""},
                       {"IgnoreMouseClicks", "0", "0", "0"},
                       {"Visible", "1", "1", "1"},
                       {"OnMouseEnterCallback", "", "In", "In"},
                       {"OnMouseLeaveCallback", "", "Out", "Out"},
                       {"FontName", "", font.descriptor.c_str(), font.descriptor.c_str()},
                       {"Interval", "20", "30", "30"},
                       {"Centered", "0", "2", "1"},
                       {"Layer", "0", "0", "0"},
                       {"Color_BKG", "0x00ffffff", "0xff000000", "0xff000000"},
                       {"Color_OUTLINE", "0x00ffffff", "0x00ffffff", "0x00ffffff"},
                       {"Color_TEXT", "0xc8ffc8c8", "0xc8ffc8c8", "0xc8ffc8c8"},
                       {"Color_HILITE", "0xffffffff", "0xffffffff", "0xffffffff"},
                       {"Color_SELECT", "0x00ffffff", "0x00ffffff", "0x00ffffff"},
                       {"Color_SELECT_TEXT", "0xffffffff", "0xffffffff", "0xffffffff"}});
    // Left by the table's writes: Interval "30" sets the line height, and Centered "2", read back
    // as "1", sets the justification.
    EXPECT_EQ(list->lineHeight, 30);
    EXPECT_EQ(list->justification, 1);

    // A new line colour reaches the lines only once it has been read.
    list->SetPropertyByName("Color_TEXT", "0xff00ff00", 0);
    // Has to stay ahead of the WidgetText call, since that read is what passes the new colour on
    // to the lines.
    EXPECT_EQ(list->lineColors[0], Zestra::Color(255, 200, 200, 200));
    EXPECT_EQ(WidgetText(list, "Color_TEXT"), "0xff00ff00");
    for (const auto& c : list->lineColors)
        EXPECT_EQ(c, Zestra::Color(0, 255, 0, 255));
}

TEST_F(Controls, ListPicturesFollowTheIntervalAndAClickSelects) {
    Counter calls;
    hxCallbackNames names;
    names.Add("Pick", &calls, &Counter::Hit);
    auto* list = Make<hxListWidget>("List", "l");
    list->SetPropertyByName("FontName", font.descriptor.c_str(), 0);
    list->SetPropertyByName("Width", "150", 0);
    list->SetPropertyByName("Height", "120", 0);
    list->SetPropertyByName("Interval", "30", 0);
    list->SetPropertyByName("ItemImage", "green.png", 0);
    list->SetPropertyByName("SelectImage", "blue.png", 0);
    list->SetPropertyByName("OnClickCallback", "Pick", 0);
    Repaint();
    // Line 2's picture at y 2 * 30 + 4.
    EXPECT_TRUE(At(2, 64, 0xFF00FF00u));
    // One row higher there is no picture yet, which pins its top edge to y 64.
    EXPECT_FALSE(At(2, 63, 0xFF00FF00u));
    EXPECT_FALSE(At(15, 35, 0xFF0000FFu));

    ui.MovePointer(100, 45);
    // The same press and release with -1 must not run the callback.
    ui.PressPointer(100, 45, -1);
    ui.ReleasePointer(100, 45, -1);
    EXPECT_TRUE(calls.seen.empty());
    ui.Click(100, 45);
    EXPECT_EQ(list->selectedLine, 1);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"100,45"});
    Repaint();
    EXPECT_TRUE(At(2, 36, 0xFF00FF00u)); // the item picture over the selection picture
    EXPECT_TRUE(At(15, 36, 0xFF0000FFu)); // the selection picture beyond it

    // Game code takes the clicks: the list no longer selects by itself.
    struct Listener : Zestra::ListListener {
        void OnListClicked(int, int line, int) override { clicked = line; }
        int clicked = -1;
    } game;
    list->listener = &game;
    ui.MovePointer(100, 75);
    ui.Click(100, 75);
    EXPECT_EQ(game.clicked, 2);
    EXPECT_EQ(list->selectedLine, 1);
    // The list outlives game and must not keep a pointer to it.
    list->listener = nullptr;
}

} // namespace
