// Dialogs as the application inserts them: size, buttons, dragging and waiting for an answer.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "platform/Clock.h"
#include "platform/WindowService.h"
#include "tests/framework/widgets/ControlsFixture.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <string>

namespace {

// Checks dialogs in two ways: built on the stack for the arithmetic of height and layout, and
// inserted through the application for pointer input, dragging, waiting and painting. AnswerLog
// keeps presses and releases with the dialog's and the button's number, so an abandoned press can
// be told from an answer. WaitForResult runs the application's loop and returns only when the wait
// is over, so the tests of it attach a widget whose tick callback acts from inside that loop.
struct AnswerLog : Zestra::DialogListener {
    std::vector<std::string> events;
    void OnDialogButtonPressed(int dialog, int button) override {
        events.push_back("pressed " + std::to_string(dialog) + " " + std::to_string(button));
    }
    void OnDialogButtonReleased(int dialog, int button) override {
        events.push_back("released " + std::to_string(dialog) + " " + std::to_string(button));
    }
};

struct Dialogs : ControlsFixture {
    Zestra::Dialog* Show(int id, int mode, const std::string& footer = "") {
        return ui.App().ShowDialogById(id, true, "Header", "First line of the body.\nSecond line.", footer, mode);
    }
    // Widget positions are floats, while pointer messages need whole pixels.
    int CentreX(Zestra::Widget* w) { return int(w->x) + w->width / 2; }
    int CentreY(Zestra::Widget* w) { return int(w->y) + w->height / 2; }
};

} // namespace

TEST_F(Dialogs, PreferredHeightAddsHeaderBodyFooterAndButtons) {
    // The expected heights are built from fonts made here, so they follow the font service's
    // metrics instead of fixed numbers.
    Zestra::SysFont header(nullptr, "Arial Unicode MS", 14, 0), body(nullptr, "Arial Unicode MS", 12, 0);
    Zestra::Graphics measure;
    measure.SetFont(&body);
    const std::string lines = "First line of the body.\nSecond line.";
    // The body wraps at 512 - 48 - 4 = 460 pixels. The dialog must use the same width, or the two
    // could count different lines.
    const int wrapped = measure.GetWordWrappedHeight(lines, 512 - 48 - 4, body.GetLineSpacing());
    ASSERT_GT(wrapped, body.GetLineSpacing()); // two lines

    Zestra::Dialog yesNo(1, true, "Header", lines, "", Zestra::Dialog::kYesNo);
    // The last 24 + 16 come from the button row; the dialog of mode 0 below lacks them.
    EXPECT_EQ(yesNo.GetPreferredHeight(512),
              24 + 24 + header.GetHeight() - header.GetAscentPadding() + 10 + wrapped + 24 + 16);
    // A footer line adds the header font's line spacing and 8; as the one button it adds nothing.
    Zestra::Dialog footer(2, true, "Header", lines, "Footer", 0);
    EXPECT_EQ(footer.GetPreferredHeight(512),
              24 + 24 + header.GetHeight() - header.GetAscentPadding() + 10 + wrapped + header.GetLineSpacing() + 8);
    // An empty header and body drop out with their gap, leaving 24 + 24 + 24 + 8 = 80.
    Zestra::Dialog footerButton(3, true, "", "", "Continue", Zestra::Dialog::kFooterButton);
    EXPECT_EQ(footerButton.GetPreferredHeight(512), 24 + 24 + 24 + 8);
    EXPECT_EQ(footerButton.yesButton->label, "Continue");
    EXPECT_EQ(footerButton.noButton, nullptr);
}

TEST_F(Dialogs, ResizePlacesTheButtonsAlongTheBottom) {
    Zestra::Dialog two(1, false, "", "", "", Zestra::Dialog::kOkCancel);
    two.Resize(100, 50, 512, 200);
    // The inner width is 512 - 2 * 24 = 464. Two buttons with a gap of 8 get (464 - 8) / 2 = 228
    // each, the second starting at 124 + 228 + 8 = 360. Their top is 50 + 200 - 24 - 24 = 202.
    EXPECT_EQ(two.yesButton->Bounds(), Zestra::IntRect(124, 202, 228, 24));
    EXPECT_EQ(two.noButton->Bounds(), Zestra::IntRect(360, 202, 228, 24));
    EXPECT_EQ(two.yesButton->label, "OK");
    EXPECT_EQ(two.noButton->label, "CANCEL");
    two.buttonSideMargin = 10;
    two.Resize(100, 50, 512, 200);
    // The margin comes off both outer ends: (464 - 2 * 10 - 8) / 2 = 218, starting at 124 + 10 =
    // 134.
    EXPECT_EQ(two.yesButton->Bounds(), Zestra::IntRect(134, 202, 218, 24));

    Zestra::Dialog one(2, false, "", "", "Go", Zestra::Dialog::kFooterButton);
    one.Resize(100, 50, 512, 200);
    EXPECT_EQ(one.yesButton->Bounds(), Zestra::IntRect(124, 202, 464, 24));
}

TEST_F(Dialogs, OnlyAReleaseOverAButtonIsTheAnswer) {
    AnswerLog log;
    Zestra::Dialog* d = Show(4, Zestra::Dialog::kYesNo);
    d->listener = &log;
    EXPECT_EQ(d->result, Zestra::Dialog::kNoResult);
    EXPECT_EQ(d->noButton->label, "NO");
    // The buttons stand in front of the dialog as widgets of their own.
    EXPECT_EQ(ui.Manager().Children().size(), 3u);

    Zestra::Widget* no = d->noButton;
    ui.PressPointer(CentreX(no), CentreY(no));
    ui.MovePointer(5, 5);
    ui.ReleasePointer(5, 5);
    // The press is reported at once, but letting go elsewhere gives neither a release event nor a
    // result.
    EXPECT_EQ(log.events, (std::vector<std::string>{"pressed 4 1001"}));
    EXPECT_EQ(d->result, Zestra::Dialog::kNoResult);

    ui.Click(CentreX(no), CentreY(no));
    // Only the last entry is compared, since this click adds a press of its own before the
    // release.
    EXPECT_EQ(log.events.back(), "released 4 1001");
    EXPECT_EQ(d->result, 1001);
    ui.App().RemoveDialogById(4);
    // Removing the dialog takes its two buttons out of the manager as well.
    EXPECT_TRUE(ui.Manager().Children().empty());
}

TEST_F(Dialogs, ColoursThreeAndFourAreTheButtonLabels) {
    Zestra::Dialog d(1, false, "", "", "", Zestra::Dialog::kYesNo);
    d.SetColorAt(3, Zestra::Color(1, 2, 3));
    d.SetColorAt(4, Zestra::Color(4, 5, 6));
    // The dialog hands its colours 3 and 4 down to the buttons as their colours 0 and 1.
    EXPECT_EQ(d.noButton->ColorAt(0), Zestra::Color(1, 2, 3));
    EXPECT_EQ(d.yesButton->ColorAt(1), Zestra::Color(4, 5, 6));
}

TEST_F(Dialogs, DraggingThePanelStopsEightPixelsPastTheEdge) {
    Zestra::Dialog* d = Show(5, Zestra::Dialog::kYesNo);
    d->Resize(100, 60, 160, 120);
    ui.PressPointer(150, 70); // on the panel, 50 in and 10 down
    ui.MovePointer(-400, 70);
    // Following the pointer would put the panel at -400 - 50 = -450; it is held at -8.
    EXPECT_EQ(d->x, -8.0f);
    // The grab point was pulled inside the panel: the pointer now holds it 8 pixels in.
    ui.MovePointer(30, 70);
    EXPECT_EQ(d->x, 22.0f);
    // The buttons are (160 - 48 - 8) / 2 = 52 wide, so NO begins 24 + 52 + 8 = 84 into the panel.
    EXPECT_EQ(d->noButton->x, 22.0f + 24 + 52 + 8); // the buttons follow
    ui.MovePointer(1000, 1000);
    EXPECT_EQ(d->x, 320.0f - 160 + 8);
    EXPECT_EQ(d->y, 240.0f - 120 + 8);
    ui.ReleasePointer(1000, 1000);
    EXPECT_FALSE(d->dragging);
    ui.MovePointer(0, 0);
    // After the release the pointer no longer moves the panel.
    EXPECT_EQ(d->x, 320.0f - 160 + 8);
}

TEST_F(Dialogs, WaitForResultSleepsInTheLoopUntilAButtonIsChosen) {
    Zestra::Dialog* d = Show(6, Zestra::Dialog::kYesNo);
    Zestra::Widget* no = d->noButton;
    // Taken before the wait, because the click is sent from a callback while this function is
    // still blocked.
    const int x = CentreX(no), y = CentreY(no);
    // Half a second after the wait begins the player clicks NO.
    int ticks = 0;
    LogWidget clock(nullptr, "clock");
    clock.onTick = [&] {
        // The comparison is for equality, so the click is sent once even if more ticks follow.
        if (++ticks == 50) {
            ui.Window().Inject(platform::WM_LBUTTONDOWN, 0, platform::MakeLParam(x, y));
            ui.Window().Inject(platform::WM_LBUTTONUP, 0, platform::MakeLParam(x, y));
        }
    };
    ui.Manager().AttachChild(&clock);
    const int sleepsBefore = ui.App().Loop().sleepCount;
    const uint32_t before = platform::timeGetTime();

    EXPECT_EQ(d->WaitForResult(true), 1001);

    const int waitedMs = int(platform::timeGetTime() - before);
    // Fifty updates at 10 ms make about 500 ms; the bounds leave room for the loop's timing.
    EXPECT_GE(waitedMs, 490);
    EXPECT_LE(waitedMs, 600);
    // The loop slept between its updates rather than spinning.
    EXPECT_GE(ui.App().Loop().sleepCount - sleepsBefore, ticks / 2);
    // The wait was called with true and the dialog is gone from the application afterwards, so d
    // must not be used any more.
    EXPECT_EQ(ui.App().FindDialog(6), nullptr);
    ui.Manager().DetachChild(&clock);
}

TEST_F(Dialogs, ADialogRemovedWhileWaitingEndsTheWaitWithoutAnAnswer) {
    Zestra::Dialog* d = Show(7, Zestra::Dialog::kOkCancel);
    int ticks = 0;
    LogWidget clock(nullptr, "clock");
    clock.onTick = [&] {
        // The dialog is removed from within its own wait, which must notice that and return
        // instead of looping on.
        if (++ticks == 3)
            ui.App().RemoveDialogById(7);
    };
    ui.Manager().AttachChild(&clock);
    EXPECT_EQ(d->WaitForResult(false), Zestra::Dialog::kNoResult);
    ui.Manager().DetachChild(&clock);
}

TEST_F(Dialogs, TheBuiltInLookIsAnOutlinedPanelWithAShadow) {
    Zestra::Dialog* d = ui.App().ShowDialogById(8, false, "", "", "", 0);
    d->Resize(40, 40, 200, 120);
    ui.Paint();
    EXPECT_EQ(ui.Pixel(40 + 12, 40 + 60), 0xFFFFFFFFu);  // outline
    EXPECT_EQ(ui.Pixel(40 + 187, 40 + 60), 0xFFFFFFFFu); // its right edge: x 12 + 200 - 25
    EXPECT_EQ(ui.Pixel(40 + 13, 40 + 13), 0xFF505050u);  // face
    // The panel is smaller than the dialog's bounds: 12 columns stay free on the left, and the
    // shadow falls into those right of column 187.
    EXPECT_EQ(ui.Pixel(40 + 5, 40 + 5), 0u);             // outside the panel nothing is drawn
    EXPECT_NE(ui.Pixel(40 + 195, 40 + 60), 0u);          // the shadow on the right
    ui.App().RemoveDialogById(8);
}
