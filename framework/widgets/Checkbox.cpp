/*
 * Flips a two-state box on each press or sets it from code, tells the listener, if there is one,
 * and asks for a repaint, in which Paint reads the checked flag.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"

namespace Zestra {

Checkbox::Checkbox(CheckboxListener* checkListener) : listener(checkListener) { handCursor = true; }

void Checkbox::OnPointerDownButton(int, int, int, int) {
    checked = !checked;
    if (listener)
        listener->OnCheckChanged(id, checked);
    Invalidate();
}

void Checkbox::SetChecked(bool value, bool notify) {
    checked = value;
    // The listener is called even when value equals the state the box already had.
    if (notify && listener)
        listener->OnCheckChanged(id, value);
    Invalidate();
}

void Checkbox::Paint(Graphics& graphics) {
    // The width of checkedRect picks the look: zero with both images set means two separate
    // pictures, non-zero with an unchecked image means two cells of that one sheet.
    if (checkedRect.width == 0 && uncheckedImage && checkedImage) {
        graphics.DrawImage(checked ? checkedImage : uncheckedImage, 0, 0);
        return;
    }
    if (checkedRect.width != 0 && uncheckedImage) {
        graphics.DrawImageRegion(uncheckedImage, 0, 0, checked ? checkedRect : uncheckedRect);
        return;
    }
    if (uncheckedImage || checkedImage)
        return; // one image alone shows nothing
    const int w = width, h = height;
    graphics.SetColor(outlineColor);
    graphics.FillRect(0, 0, w, h);
    graphics.SetColor(innerColor);
    graphics.FillRect(1, 1, w - 2, h - 2);
    if (checked) {
        graphics.SetColor(crossColor);
        graphics.DrawLine(1, 1, w - 2, h - 2);
        graphics.DrawLine(w - 1, 1, 1, h - 2);
    }
}

} // namespace Zestra
