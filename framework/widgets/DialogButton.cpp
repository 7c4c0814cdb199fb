/*
 * Paints a dialog button in one of three ways: the base class look when there is no picture, one
 * whole picture, or a cell picked from a sheet by the button's state. The label goes on top, and a
 * pressed button moves its contents by the down offsets.
 */
#include "framework/widgets/DialogButton.h"

#include "framework/graphics/fonts/Font.h"
#include "framework/graphics/Graphics.h"

namespace Zestra {

namespace {
const RgbEntry kDialogButtonColors[] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};
const int kDefaultCharset = 1;
} // namespace

DialogButton::DialogButton(int buttonId, ButtonListener* buttonListener) : ButtonWidget(buttonId, buttonListener) {
    handCursor = true;
    SetColorsRgb(kDialogButtonColors, 6);
}

void DialogButton::Paint(Graphics& graphics) {
    if (paintNothing)
        return;
    if (!componentImage) {
        ButtonWidget::Paint(graphics);
        return;
    }
    LabelFont(12, kDefaultCharset);
    const bool down = IsButtonDown();
    const IntRect whole(0, 0, width, height);
    bool shifted = false;
    if (normalRect.width != 0) {
        const IntRect* source = nullptr;
        // A disabled button without a disabled cell falls through to the cells of the other
        // states.
        if (disabled && disabledRect.width > 0 && disabledRect.height > 0) {
            source = &disabledRect;
        } else if (down) {
            source = &downRect;
        } else if (overAlpha > 0) {
            // During a fade the over cell is laid on the normal one with overAlpha as its opacity,
            // so 0.5 gives an alpha of 127. At full strength the normal cell is left out.
            if (overAlpha < 1)
                graphics.DrawNineSliceRegion(componentImage, whole, normalRect);
            graphics.SetColorizeImages(true);
            graphics.SetColor(Color(255, 255, 255, int(overAlpha * 255)));
            graphics.DrawNineSliceRegion(componentImage, whole, overRect);
            graphics.SetColorizeImages(false);
        } else {
            source = isOver ? &overRect : &normalRect;
        }
        if (source) {
            graphics.DrawNineSliceRegion(componentImage, whole, *source);
            if (down) {
                // The shift comes after the cell is drawn and moves just the label; in the
                // whole-picture branch it comes first, so picture and label move together.
                graphics.Translate(float(downOffsetX), float(downOffsetY));
                shifted = true;
            }
        }
    } else {
        if (down) {
            graphics.Translate(float(downOffsetX), float(downOffsetY));
            shifted = true;
        }
        graphics.DrawNineSlice(componentImage, whole);
    }
    if (font) {
        const int ascent = font->GetAscent();
        const int lx = (width - font->StringWidth(label)) / 2 + labelOffsetX;
        // With ascent 12, height 24 and no padding or offset the baseline is (12 + 24 - 2 - 0 - 1)
        // / 2 = 16.
        const int ly = (ascent + height - ascent / 6 - font->GetAscentPadding() - 1) / 2 + labelOffsetY;
        graphics.SetFont(font);
        graphics.SetColor(ColorAt(isOver ? 1 : 0));
        graphics.DrawString(label, lx, ly);
    }
    // Takes the shift back so that the caller's Graphics keeps its origin.
    if (shifted)
        graphics.Translate(float(-downOffsetX), float(-downOffsetY));
}

} // namespace Zestra
