// Buttons, check boxes and sliders driven by pointer messages through the application.
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "tests/framework/widgets/ControlsFixture.h"

#include <string>

using Strings = std::vector<std::string>;

namespace {

// Sends pointer presses, moves and ticks through the headless application to widgets the tests
// own, then compares what the listeners recorded and what was painted with exact expectations. The
// log structs append one entry per callback, so a comparison of the whole list checks order and
// count together. The fixtures attach their widget when built and detach it when destroyed, and
// tests with a local check box do the same by hand. Appearance is read back from screen pixels,
// which needs a Paint after each change of state.
struct ButtonLog : Zestra::ButtonListener {
    Strings events;
    void OnButtonPressedSimple(int id) override { events.push_back("pressed " + std::to_string(id)); }
    void OnButtonReleased(int id) override { events.push_back("released " + std::to_string(id)); }
    void OnButtonHeld(int id) override { events.push_back("held " + std::to_string(id)); }
    void OnButtonHoverStart(int id) override { events.push_back("hover " + std::to_string(id)); }
    void OnButtonHoverEnd(int id) override { events.push_back("unhover " + std::to_string(id)); }
};

// The log stands before the button because the button is built with its address. The box covers x
// 100 to 139 and y 100 to 119, and the pixel checks rely on those edges.
struct Buttons : ControlsFixture {
    ButtonLog log;
    Zestra::ButtonWidget button{7, &log};
    Buttons() {
        button.SetBoundsXYWH(100, 100, 40, 20);
        ui.Manager().AttachChild(&button);
    }
    // Members of this struct die before the base's ui, so the button has to leave the manager
    // here, while both still exist.
    ~Buttons() override { ui.Manager().DetachChild(&button); }
};

} // namespace

TEST_F(Buttons, AClickIsAReleaseOverTheButton) {
    ui.Click(110, 105);
    // The pointer was elsewhere before, so the click first brings a hover; press and release
    // follow.
    EXPECT_EQ(log.events, (Strings{"hover 7", "pressed 7", "released 7"}));

    // The pointer still rests on the button after the click, which is why the second list begins
    // with a press and no new hover.
    log.events.clear();
    ui.PressPointer(110, 105);
    // Each tick with the button held down gives one "held". The tick after the pointer has left
    // adds none.
    ui.Tick(2);
    ui.MovePointer(200, 200); // dragged off: no click, and no longer held
    ui.Tick();
    ui.ReleasePointer(200, 200);
    EXPECT_EQ(log.events, (Strings{"pressed 7", "held 7", "held 7", "unhover 7"}));
}

TEST_F(Buttons, ThePlainLookIsABevelledFaceThatSinksWhenPressed) {
    ui.Paint();
    // Up: light top and left edge, dark bottom and right edge, a shadow line inside them.
    EXPECT_EQ(ui.Pixel(120, 100), 0xFFFFFFFFu);
    EXPECT_EQ(ui.Pixel(100, 110), 0xFFFFFFFFu);
    // The last row is 100 + 20 - 1 = 119 and the last column 100 + 40 - 1 = 139. The shadow line
    // lies one pixel further in, at 118 and 138.
    EXPECT_EQ(ui.Pixel(120, 119), 0xFF000000u);
    EXPECT_EQ(ui.Pixel(139, 110), 0xFF000000u);
    EXPECT_EQ(ui.Pixel(120, 118), 0xFF848484u);
    EXPECT_EQ(ui.Pixel(138, 110), 0xFF848484u);
    EXPECT_EQ(ui.Pixel(120, 110), 0xFFD4D4D4u);

    ui.PressPointer(120, 110);
    ui.Paint();
    // Down: the edges swap and the shadow line runs along the top and left.
    EXPECT_EQ(ui.Pixel(120, 100), 0xFF000000u);
    EXPECT_EQ(ui.Pixel(120, 119), 0xFFFFFFFFu);
    EXPECT_EQ(ui.Pixel(120, 101), 0xFF848484u);
    EXPECT_EQ(ui.Pixel(101, 110), 0xFF848484u);
    // Row 118 carried the shadow while the button was up; now it is plain face.
    EXPECT_EQ(ui.Pixel(120, 118), 0xFFD4D4D4u);
    ui.ReleasePointer(120, 110);

    // Inverted: drawn down while nobody presses it.
    button.inverted = true;
    // The flag is a plain field, so the repaint has to be asked for by hand.
    button.Invalidate();
    ui.Paint();
    EXPECT_EQ(ui.Pixel(120, 100), 0xFF000000u);
}

TEST_F(Buttons, TheOverImageFadesOutAfterThePointerLeaves) {
    auto normal = Solid(40, 20, 0xFFFF0000);
    auto over = Solid(40, 20, 0xFF0000FF);
    button.buttonImage = normal.get();
    button.overImage = over.get();
    // A step of 0.25 takes the over image from full strength to nothing in four ticks: 0.75, 0.5,
    // 0.25, 0.
    button.fadeOutStep = 0.25;

    ui.MovePointer(110, 105);
    ui.Paint();
    EXPECT_TRUE(Near(110, 105, 0xFF0000FF)); // over: the over image at once
    ui.MovePointer(10, 10);
    ui.Paint();
    EXPECT_TRUE(Near(110, 105, 0xFF0000FF)); // the fade starts from full strength
    // The first three ticks must each lower the blue while some red already shows through, so the
    // two images are mixed rather than switched.
    int lastBlue = 255;
    for (int k = 0; k < 3; ++k) {
        ui.Tick();
        ui.Paint();
        int blue = Blue(110, 105);
        EXPECT_LT(blue, lastBlue);
        EXPECT_GT(Red(110, 105), 0);
        lastBlue = blue;
    }
    // The fourth tick brings the strength to 0, leaving only the normal image.
    ui.Tick();
    ui.Paint();
    EXPECT_TRUE(Near(110, 105, 0xFFFF0000));

    // Half-way through a fade, coming back shows the over image at once.
    ui.MovePointer(110, 105);
    ui.MovePointer(10, 10);
    // Two ticks leave the over image at 1 - 2 * 0.25 = 0.5.
    ui.Tick(2);
    ui.MovePointer(110, 105);
    ui.Paint();
    EXPECT_TRUE(Near(110, 105, 0xFF0000FF));
}

TEST_F(Buttons, ADisabledButtonShowsItsDisabledImageAndIsNeverDown) {
    auto normal = Solid(40, 20, 0xFFFF0000);
    auto grey = Solid(40, 20, 0xFF808080);
    auto down = Solid(40, 20, 0xFF00FF00);
    button.buttonImage = normal.get();
    button.disabledImage = grey.get();
    button.downImage = down.get();
    button.SetInactive(true);
    ui.Click(110, 105);
    ui.Paint();
    EXPECT_TRUE(Near(110, 105, 0xFF808080));
    // Not even a hover is reported, though the same click on an active button begins with one.
    EXPECT_TRUE(log.events.empty());
}

namespace {
struct CheckLog : Zestra::CheckboxListener {
    Strings events;
    void OnCheckChanged(int id, bool checked) override {
        events.push_back(std::to_string(id) + (checked ? " on" : " off"));
    }
};
} // namespace

TEST_F(ControlsFixture, ACheckBoxFlipsOnEveryPressAndDrawsItsCross) {
    CheckLog log;
    Zestra::Checkbox box(&log);
    box.SetBoundsXYWH(20, 20, 10, 10);
    // The box is local to the test, so it must be detached before the end, or the manager would be
    // left with a widget that no longer exists.
    ui.Manager().AttachChild(&box);
    ui.Paint();
    EXPECT_EQ(ui.Pixel(20, 20), 0xFFFFFFFFu); // outline
    EXPECT_EQ(ui.Pixel(23, 22), 0xFF505050u); // inside, no cross

    ui.Click(25, 25);
    ui.PressPointer(25, 25, -1); // any button
    ui.ReleasePointer(25, 25, -1);
    ui.Click(25, 25);
    EXPECT_EQ(log.events, (Strings{"1 on", "1 off", "1 on"}));
    ui.Paint();
    // The two points are 3 right and 3 down, and 3 right and 6 down, in a box of 10: one on each
    // diagonal, as 3 + 6 = 9.
    EXPECT_TRUE(Near(23, 23, 0xFFFFFF00)); // the cross
    EXPECT_TRUE(Near(23, 26, 0xFFFFFF00));

    box.SetChecked(false, false);
    EXPECT_FALSE(box.IsChecked());
    // The second argument false suppresses the callback, so the count stays at the three presses.
    EXPECT_EQ(log.events.size(), 3u);
    ui.Manager().DetachChild(&box);
}

namespace {
struct SliderLog : Zestra::SliderListener {
    std::vector<double> values;
    void OnSliderMoved(int, double value) override { values.push_back(value); }
};

// The track is 200 pixels long from x = 10 and the thumb 20, which leaves the thumb's left edge
// 180 pixels of travel.
struct Sliders : ControlsFixture {
    SliderLog log;
    Zestra::Slider slider{&log};
    std::unique_ptr<Zestra::MemoryImage> thumb = Solid(20, 10, 0xFF00FF00);
    Sliders() {
        slider.thumbImage = thumb.get();
        slider.SetBoundsXYWH(10, 50, 200, 20);
        ui.Manager().AttachChild(&slider);
    }
    ~Sliders() override { ui.Manager().DetachChild(&slider); }
};
} // namespace

TEST_F(Sliders, APressBesideTheThumbJumpsAndReportsOnRelease) {
    ui.PressPointer(10 + 50, 60);
    // A press beside the thumb is measured against the whole track: 50 / 200 = 0.25.
    EXPECT_DOUBLE_EQ(slider.value, 0.25);
    EXPECT_TRUE(log.values.empty());
    ui.ReleasePointer(10 + 50, 60);
    ASSERT_FALSE(log.values.empty());
    // The number of reports is left open; each one must carry the final value.
    for (double v : log.values)
        EXPECT_DOUBLE_EQ(v, 0.25);
    ui.Paint();
    EXPECT_TRUE(Near(10 + 45, 60, 0xFF00FF00)); // thumb at int(0.25 * 180)
    EXPECT_FALSE(Near(10 + 44, 60, 0xFF00FF00));
}

TEST_F(Sliders, DraggingTheThumbReportsEveryChange) {
    // Puts the thumb at 0.25 * 180 = 45, so it covers 45 to 64 and the press at 50 takes hold of
    // it instead of jumping.
    slider.SetValue(0.25);
    ui.PressPointer(10 + 50, 60); // on the thumb, 5 pixels into it
    ui.MovePointer(10 + 95, 60);
    ui.MovePointer(10 + 95, 65); // across: no change
    ui.MovePointer(10 + 500, 60);
    // The drag keeps the 5 pixels of grab: (95 - 5) / 180 = 0.5. At 500 the result is far past the
    // end and is held at 1.0.
    ASSERT_EQ(log.values.size(), 2u);
    EXPECT_DOUBLE_EQ(log.values[0], 0.5);
    EXPECT_DOUBLE_EQ(log.values[1], 1.0);
    ui.ReleasePointer(10 + 500, 60);
    EXPECT_DOUBLE_EQ(log.values.back(), 1.0);
    EXPECT_FALSE(slider.dragging);
}

TEST_F(Sliders, SetValueClampsWithoutNotifying) {
    slider.SetValue(1.7);
    EXPECT_DOUBLE_EQ(slider.value, 1.0);
    slider.SetValue(-3);
    EXPECT_DOUBLE_EQ(slider.value, 0.0);
    EXPECT_TRUE(log.values.empty());
}

TEST_F(Sliders, AThumbAsLongAsTheTrackStaysPut) {
    auto longThumb = Solid(200, 10, 0xFF00FF00);
    // The thumb leaves 200 - 200 = 0 pixels of travel, so there is no range to turn a position
    // into a value, and the value must stay at 0.
    slider.thumbImage = longThumb.get();
    ui.PressPointer(10 + 50, 60);
    ui.MovePointer(10 + 80, 60);
    ui.ReleasePointer(10 + 80, 60);
    EXPECT_DOUBLE_EQ(slider.value, 0.0);
}

TEST_F(ControlsFixture, ACheckBoxShowsItsImagesOrCellsAndNothingWithOneImage) {
    Zestra::Checkbox box(nullptr);
    box.SetBoundsXYWH(20, 20, 10, 10);
    ui.Manager().AttachChild(&box);
    auto off = Solid(10, 10, 0xFFFF0000);
    auto on = Solid(10, 10, 0xFF0000FF);
    box.uncheckedImage = off.get();
    box.checkedImage = on.get();
    // With a null listener, a change that asks for notification must still go through.
    box.SetChecked(true, true);
    ui.Paint();
    EXPECT_TRUE(Near(25, 25, 0xFF0000FF));

    // Cells of one sheet: the checked cell is the right half.
    std::vector<uint32_t> sheet(20 * 10, 0xFFFF0000);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            sheet[size_t(y * 20 + x)] = 0xFF00FF00;
    Zestra::MemoryImage cells(&ui.App());
    cells.SetBits(sheet.data(), 20, 10, true);
    box.uncheckedImage = &cells;
    // Without a checked image the box takes its checked look from the unchecked image, cut out by
    // checkedRect. The box is still checked, so the green half shows.
    box.checkedImage = nullptr;
    box.uncheckedRect = Zestra::IntRect(0, 0, 10, 10);
    box.checkedRect = Zestra::IntRect(10, 0, 10, 10);
    box.Invalidate();
    ui.Paint();
    EXPECT_TRUE(Near(25, 25, 0xFF00FF00));

    // One image and no cells: nothing is drawn over what was there.
    box.checkedRect = Zestra::IntRect();
    box.uncheckedImage = off.get();
    box.SetChecked(false, false);
    ui.Paint();
    // The green is left from the paint before. Had the unchecked image been drawn, the pixel would
    // be red.
    EXPECT_TRUE(Near(25, 25, 0xFF00FF00));
    ui.Manager().DetachChild(&box);
}
