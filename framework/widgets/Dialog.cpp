/*
 * Lays out and paints a message panel, moves it under the pointer and turns the release of a
 * button into a result. GetPreferredHeight measures with the fonts and margins that Paint draws
 * with, and Resize places the panel and its buttons. The buttons are separate widgets in the
 * manager, so attaching, detaching, restacking and moving the dialog are each passed on to them.
 * They report back through the ButtonListener calls, and a release stores the result that ends the
 * loop in WaitForResult.
 */
#include "framework/widgets/Dialog.h"

#include "framework/graphics/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace Zestra {

namespace {
const RgbEntry kDialogColors[] = {
    {255, 255, 255}, // header text
    {255, 255, 0},   // body text
    {255, 255, 255}, // footer text
    {0, 0, 0},       // button label
    {0, 0, 0},       // button label while hovered
    {80, 80, 80},    // face of the built-in look
    {255, 255, 255}, // outline of the built-in look
};
const int kAnsiCharset = 0;
// How far the panel may be dragged past the manager's edges.
const int kDragOverhang = 8;
} // namespace

Dialog::Dialog(int dialogId, bool isModal, const std::string& headerText, const std::string& linesText,
               const std::string& footerText, int mode)
    : header(headerText), footer(footerText), lines(linesText), buttonMode(mode), id(dialogId), modal(isModal) {
    // In any mode not handled here both button pointers stay null, so the other methods test each
    // pointer before using it.
    if (mode == kYesNo || mode == kOkCancel) {
        yesButton = new DialogButton(kButtonYes, this);
        noButton = new DialogButton(kButtonNo, this);
        yesButton->label = mode == kYesNo ? "YES" : "OK";
        noButton->label = mode == kYesNo ? "NO" : "CANCEL";
    } else if (mode == kFooterButton) {
        yesButton = new DialogButton(kButtonYes, this);
        yesButton->label = footer;
    }
    transparent = true;
    translucent = true;
    overlayLevel = 1; // overlays queued below a dialog paint before it
    SetColorsRgb(kDialogColors, 7);
}

Dialog::~Dialog() {
    *destroyed_ = true;
    // Buttons still in a tree leave it through their own destructor.
    delete yesButton;
    // Modes with fewer buttons and fonts that were never needed leave null pointers, on which
    // delete does nothing.
    delete noButton;
    delete headerFont;
    delete linesFont;
}

void Dialog::SetButtonFont(const Font& font) {
    if (yesButton)
        yesButton->SetFont(font);
    if (noButton)
        noButton->SetFont(font);
}

void Dialog::SetHeaderFont(const Font& font) {
    delete headerFont;
    headerFont = font.Duplicate();
}

void Dialog::SetLinesFont(const Font& font) {
    delete linesFont;
    linesFont = font.Duplicate();
}

// Called by both measuring and painting, so either may come first. A font set by the caller is
// kept.
void Dialog::EnsureFonts() {
    if (!headerFont)
        headerFont = new SysFont(nullptr, "Arial Unicode MS", 14, kAnsiCharset);
    if (!linesFont)
        linesFont = new SysFont(nullptr, "Arial Unicode MS", 12, kAnsiCharset);
}

// With the default margins and no text, a dialog with buttons needs 24 + 24 + 24 + 8 = 80 pixels;
// with text the gap above the buttons grows from 8 to 16.
int Dialog::GetPreferredHeight(int w) {
    EnsureFonts();
    int h = contentTop + contentBottom + backgroundTop + backgroundBottom;
    bool content = false;
    if (!header.empty()) {
        h += headerFont->GetHeight() - headerFont->GetAscentPadding();
        content = true;
    }
    if (!lines.empty()) {
        if (content)
            h += spaceAfterHeader;
        Graphics measure;
        measure.SetFont(linesFont);
        // The wrap width must match the one in Paint, or the text would break into a different
        // number of lines than was measured. The 4 is two spare pixels on either side: a width of
        // 300 with default margins leaves 248.
        h += WrappedTextHeight(measure, w - contentLeft - contentRight - backgroundLeft - backgroundRight - 4, lines,
                               linesFont->GetLineSpacing() + lineSpacingAdjust);
        content = true;
    }
    // In footer-button mode the footer is the button's label and takes no line of its own.
    if (!footer.empty() && buttonMode != kFooterButton) {
        h += headerFont->GetLineSpacing();
        if (content)
            h += 8;
        content = true;
    }
    if (yesButton)
        h += buttonHeight + (content ? 16 : 8);
    return h;
}

void Dialog::Resize(int nx, int ny, int w, int h) {
    SetBoundsXYWH(float(nx), float(ny), w, h);
    // The buttons are top-level widgets: their positions are in the dialog's coordinates' frame.
    const int by = ny + h - contentBottom - backgroundBottom - buttonHeight;
    // With w = 300 and default margins each button is (300 - 24 - 8 - 24) / 2 = 122 wide; the
    // first starts at nx + 24, the second at nx + 154, and it ends at nx + 276, on the right
    // margin.
    if (yesButton && noButton) {
        int bw = (w - 2 * buttonSideMargin - contentRight - backgroundRight - buttonSpacing - backgroundLeft -
                  contentLeft) /
                 2;
        int yx = nx + backgroundLeft + contentLeft + buttonSideMargin;
        yesButton->SetBoundsXYWH(float(yx), float(by), bw, buttonHeight);
        noButton->SetBoundsXYWH(float(yx + bw + buttonSpacing), float(by), bw, buttonHeight);
    } else if (yesButton) {
        yesButton->SetBoundsXYWH(float(nx + backgroundLeft + contentLeft), float(by),
                                 w - contentLeft - contentRight - backgroundLeft - backgroundRight, buttonHeight);
    }
}

// The destroyed flag is tested before manager and result, since a loop step may delete the dialog
// and those two are its members. The local shared pointer keeps the flag itself alive, and app is
// fetched beforehand for the same reason.
int Dialog::WaitForResult(bool autoRemove) {
    WidgetManagerHooks* app = manager ? manager->application : nullptr;
    const std::shared_ptr<bool> destroyed = destroyed_;
    // Each loop step takes input or runs the timed phase, which sleeps until an update is due.
    while (app && !*destroyed && manager && result == kNoResult && app->LoopStep(nullptr)) {
    }
    // Removed and deleted by a step of the loop: no button was chosen.
    if (*destroyed)
        return kNoResult;
    // Both values are copied first, so that nothing of the dialog is read once it has been
    // removed.
    const int chosen = result;
    const int dialogId = id;
    if (autoRemove && app)
        app->RemoveDialogById(dialogId);
    return chosen;
}

// The buttons become children of the manager beside the dialog, not children of the dialog.
void Dialog::OnAttachedToManager(WidgetManager* newManager) {
    Widget::OnAttachedToManager(newManager);
    if (yesButton)
        newManager->AttachChild(yesButton);
    if (noButton)
        newManager->AttachChild(noButton);
}

// Works with the manager passed in, so it does not matter what the base call does to the member.
void Dialog::OnDetachedFromManager(WidgetManager* oldManager) {
    Widget::OnDetachedFromManager(oldManager);
    if (yesButton)
        oldManager->DetachChild(yesButton);
    if (noButton)
        oldManager->DetachChild(noButton);
}

// Raising the panel alone would leave it covering its own buttons, so both are put in front of it
// again.
void Dialog::OnRestacked() {
    if (!manager)
        return;
    if (yesButton)
        manager->PlaceChildInFront(yesButton, this);
    if (noButton)
        manager->PlaceChildInFront(noButton, this);
}

// Entries 3 and 4 of the dialog's colours are the buttons' entries 0 and 1, the plain and the
// hovered label; other entries concern the panel alone.
void Dialog::SetColorAt(int index, const Color& color) {
    Widget::SetColorAt(index, color);
    for (DialogButton* b : {yesButton, noButton}) {
        if (!b)
            continue;
        if (index == 3)
            b->SetColorAt(0, color);
        else if (index == 4)
            b->SetColorAt(1, color);
    }
}

void Dialog::SetPosition(float nx, float ny) {
    // The shift has to be taken before the base call overwrites x and y.
    const float dx = nx - x, dy = ny - y;
    Widget::SetPosition(nx, ny);
    for (DialogButton* b : {yesButton, noButton})
        if (b)
            b->SetPosition(b->x + dx, b->y + dy);
}

void Dialog::Paint(Graphics& graphics) {
    EnsureFonts();
    const IntRect back(backgroundLeft, backgroundTop, width - backgroundLeft - backgroundRight,
                       height - backgroundTop - backgroundBottom);
    if (componentImage) {
        graphics.DrawNineSliceRegion(componentImage, back,
                                     IntRect(0, 0, componentImage->GetWidth(), componentImage->GetHeight()));
    } else {
        // At a width of 300 the face fills columns 13 to 286 and the shadow columns 288 to 299.
        // The right strip stops at height - 12, where the bottom one begins, so the translucent
        // corner is not darkened twice.
        graphics.SetColor(ColorAt(6));
        graphics.DrawRect(12, 12, width - 25, height - 25);
        graphics.SetColor(ColorAt(5));
        graphics.FillRect(13, 13, width - 26, height - 26);
        graphics.SetColor(Color(0, 0, 0, 128));
        graphics.FillRect(width - 12, 24, 12, height - 36);
        graphics.FillRect(24, height - 12, width - 24, 12);
    }

    int y = contentTop + backgroundTop;
    if (!header.empty()) {
        // DrawCenteredLine takes a baseline, so y first goes down by the ascent and afterwards by
        // the rest of the font's height plus the gap.
        y += headerFont->GetAscent() - headerFont->GetAscentPadding();
        graphics.SetFont(headerFont);
        graphics.SetColor(ColorAt(0));
        DrawCenteredLine(graphics, y, header);
        y += headerFont->GetHeight() - headerFont->GetAscent() + spaceAfterHeader;
    }
    graphics.SetFont(linesFont);
    graphics.SetColor(ColorAt(1));
    y += DrawWrappedText(graphics,
                         IntRect(backgroundLeft + contentLeft + 2, y,
                                 width - contentRight - backgroundLeft - contentLeft - backgroundRight - 4, 0),
                         lines, linesFont->GetLineSpacing() + lineSpacingAdjust, linesJustification);
    if (!footer.empty() && buttonMode != kFooterButton) {
        y += headerFont->GetLineSpacing() + 8;
        graphics.SetFont(headerFont);
        graphics.SetColor(ColorAt(2));
        DrawCenteredLine(graphics, y, footer);
    }
}

void Dialog::OnPointerDownButton(int px, int py, int, int clicks) {
    // The second press of a double click does not start a drag.
    if (clicks != 1)
        return;
    ShowHandCursor(true);
    dragging = true;
    dragOffsetX = px;
    dragOffsetY = py;
}

void Dialog::OnPointerDrag(int px, int py) {
    if (!dragging)
        return;
    const int managerWidth = manager ? manager->width : 0, managerHeight = manager ? manager->height : 0;
    // The pointer comes in panel coordinates. With x = 100, a grab at 50 and the pointer now at
    // 60, the panel goes to 110.
    int nx = int(std::trunc(double(x) + double(px) - double(dragOffsetX)));
    int ny = int(std::trunc(double(y) + double(py) - double(dragOffsetY)));
    if (nx < -kDragOverhang)
        nx = -kDragOverhang;
    else if (nx + width > managerWidth + kDragOverhang)
        nx = managerWidth - width + kDragOverhang;
    if (ny < -kDragOverhang)
        ny = -kDragOverhang;
    else if (ny + height > managerHeight + kDragOverhang)
        ny = managerHeight - height + kDragOverhang;
    // The grab point stays inside the panel.
    dragOffsetX = std::max(8, std::min(int(double(px) + double(x) - double(nx)), width - 9));
    // The offsets are taken again after the clamping. If x = 500, px = 80 and the edge holds nx at
    // 508, the new offset is 72, so the panel follows at once when the pointer turns back.
    dragOffsetY = std::max(8, std::min(int(double(py) + double(y) - double(ny)), height - 9));
    SetPosition(float(nx), float(ny));
}

void Dialog::OnPointerUpButton(int, int, int, int) {
    if (!dragging)
        return;
    ShowHandCursor(false);
    dragging = false;
}

// A press is passed on but leaves result alone, so WaitForResult keeps running until the release.
void Dialog::OnButtonPressedSimple(int button) {
    if ((button == kButtonYes || button == kButtonNo) && listener)
        listener->OnDialogButtonPressed(id, button);
}

void Dialog::OnButtonReleased(int button) {
    if (button != kButtonYes && button != kButtonNo)
        return;
    // Stored before the listener is told, so the listener already finds the result, and no member
    // is touched after its call.
    result = button;
    if (listener)
        listener->OnDialogButtonReleased(id, button);
}

} // namespace Zestra
