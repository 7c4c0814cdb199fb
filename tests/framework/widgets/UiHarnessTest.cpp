// Input that reaches the widgets the way the window delivers it, and the frame they paint.
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowMessages.h"
#include "tests/framework/widgets/WidgetProbes.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

namespace {

// Declared in this order so that ui and log outlive the two widgets, which keep a pointer to the
// log. The destructor body runs before members are destroyed, so both widgets leave the manager
// while they still exist.
struct ThroughTheWindow : testing::Test {
    testing_support::UiHarness ui{320, 240};
    Strings log;
    LogWidget button{&log, "button", 100, 100, 40, 20};
    LogWidget edit{&log, "edit", 10, 10, 80, 20};
    ThroughTheWindow() {
        edit.acceptsFocus = true;
        button.fill = Zestra::Color(0, 128, 255);
        ui.Manager().AttachChild(&edit);
        ui.Manager().AttachChild(&button);
    }
    ~ThroughTheWindow() override {
        ui.Manager().DetachChild(&button);
        ui.Manager().DetachChild(&edit);
    }
};

} // namespace

// Every pointer message is also a move, so a release first drags the pressed widget in place.
TEST_F(ThroughTheWindow, ClicksKeysCharactersAndTheWheelReachTheirWidgets) {
    // The button sits at 100,100, so a click at 110,105 is logged as 10,5.
    ui.Click(110, 105);
    EXPECT_EQ(log, (Strings{"button enter", "button move 10,5", "button down 10,5 1", "button drag 10,5",
                            "button up 10,5 1"}));
    log.clear();
    // The press carries the click code 2, while its release is logged with code 1.
    ui.PressPointer(20, 15, 2); // a double click
    ui.ReleasePointer(20, 15);
    // Shift is not released here, which is why the deactivation below reports "edit key up 16".
    ui.KeyDown(platform::VK_SHIFT);
    ui.TypeChar('A');
    ui.TypeChar(char(22)); // Ctrl+V as the window sends it
    ui.TypeChar(char(0xE9));
    ui.Wheel(-1);
    EXPECT_EQ(log, (Strings{"button leave", "edit enter", "edit move 10,5", "edit focus", "edit down 10,5 2",
                            "edit drag 10,5", "edit up 10,5 1", "edit key 16", "edit char 65", "edit char 22", "edit char 233",
                            "edit wheel -1"}));
    log.clear();
    // The held key is released before the focus goes, so the widget still hears of it.
    ui.SetActive(false);
    EXPECT_EQ(log, (Strings{"edit key up 16", "edit focus lost"}));
    log.clear();
    ui.SetActive(true);
    EXPECT_EQ(log, (Strings{"edit focus"}));
}

TEST_F(ThroughTheWindow, AHandCursorWidgetSetsTheApplicationsCursor) {
    button.handCursor = true;
    ui.MovePointer(110, 105);
    EXPECT_EQ(ui.App().Life().cursorKind, Zestra::kCursorGameDrawn);
}

TEST_F(ThroughTheWindow, TheDirtyWidgetsPaintIntoTheScreenImage) {
    EXPECT_TRUE(ui.Paint());
    // The fill 0, 128, 255 reads back as alpha FF, then 00, 80, FF. The pixel at 99 is one column
    // left of the button and stays untouched.
    EXPECT_EQ(ui.Pixel(110, 105), 0xFF0080FFu);
    EXPECT_EQ(ui.Pixel(99, 105), 0u);
    EXPECT_FALSE(ui.Paint());
    // Hiding makes the manager dirty again, yet the hidden button still gets its tick.
    button.SetShown(false);
    EXPECT_TRUE(ui.Manager().dirty);
    ui.Tick();
    EXPECT_EQ(log.back(), "button tick");
}
