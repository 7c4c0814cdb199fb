/*
 * Draws a push button and turns pointer events into listener calls. The pointer handlers report
 * and ask for a repaint, Tick repeats the held report and moves the fade strength, and Paint reads
 * the resulting state. With a button or down image set, Paint picks the picture for that state and
 * falls back when one is missing; otherwise it draws a bevelled box. The handlers, Tick and Paint
 * share overAlpha, the strength of the over image from 0 to 1.
 */
#include "framework/widgets/ButtonWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/WidgetManager.h"

namespace Zestra {

namespace {
// The position in this table is the index Paint hands to ColorAt. The constructor passes the count
// separately, so a new entry needs that 6 raised.
const RgbEntry kButtonColors[] = {
    {0, 0, 0},       // label
    {0, 0, 0},       // label while hovered
    {0, 0, 0},       // outer edge, dark side
    {255, 255, 255}, // outer edge, light side
    {132, 132, 132}, // inner shadow
    {212, 212, 212}, // face
};
const int kAnsiCharset = 0;

// Drawing the over image with a strength from 0 to 1.
class Fade {
public:
    Fade(Graphics& g, double alpha) : g_(g) {
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, int(alpha * 255)));
    }
    ~Fade() { g_.SetColorizeImages(false); }
    Fade(const Fade&) = delete;
    Fade& operator=(const Fade&) = delete;

private:
    Graphics& g_;
};
} // namespace

ButtonWidget::ButtonWidget(int buttonId, ButtonListener* buttonListener) : id(buttonId), listener(buttonListener) {
    transparent = true;
    SetColorsRgb(kButtonColors, 6);
}

ButtonWidget::~ButtonWidget() { delete font; }

// The first size and charset win, since an existing font is returned as it is. An empty label with
// no font set gives null, which Paint checks for.
Font* ButtonWidget::LabelFont(int pointSize, int charset) {
    if (!font && !label.empty())
        font = new SysFont(nullptr, "Arial Unicode MS", pointSize, charset);
    return font;
}

void ButtonWidget::DrawButtonImage(Graphics& graphics, Image* image, const IntRect& rect, int px, int py) {
    if (rect.width != 0)
        graphics.DrawImageRegion(buttonImage, px, py, rect);
    else if (image)
        graphics.DrawImage(image, px, py);
}

void ButtonWidget::SetFont(const Font& newFont) {
    delete font;
    font = newFont.Duplicate();
}

// Dragging the pointer off a held button makes it look released until the pointer returns.
bool ButtonWidget::IsButtonDown() const { return isDown && isOver && !disabled; }

void ButtonWidget::Paint(Graphics& graphics) {
    if (paintNothing)
        return;
    LabelFont(10, kAnsiCharset);
    graphics.SetFont(font);
    const bool down = IsButtonDown() != inverted;
    int lx = 0, ly = 0;
    if (font) {
        int w = font->StringWidth(label);
        lx = labelJustification == 0 ? (width - w) / 2 : labelJustification == 1 ? width - w : 0;
        int ascent = font->GetAscent();
        // An ascent of 12 in a height of 30 gives (12 + 30 - 2 - 1) / 2 = 19.
        ly = (ascent + height - ascent / 6 - 1) / 2;
    }
    const Color labelColor = ColorAt(isOver ? 1 : 0);

    if (buttonImage || downImage) {
        const bool hasNormal = buttonImage || normalRect.width != 0;
        if (down) {
            // Lacking a down picture, the over or else the normal one is shifted by a pixel to
            // look pressed.
            if (downImage || downRect.width != 0)
                DrawButtonImage(graphics, downImage, downRect, 0, 0);
            else if (HasOverState())
                DrawButtonImage(graphics, overImage, overRect, 1, 1);
            else
                DrawButtonImage(graphics, buttonImage, normalRect, 1, 1);
            if (font)
                font->DrawString(&graphics, lx + 1, ly + 1, label, ColorAt(1), graphics.clip);
            return;
        }
        if (disabled && (disabledImage || disabledRect.width != 0)) {
            DrawButtonImage(graphics, disabledImage, disabledRect, 0, 0);
        } else if (overAlpha > 0 && HasOverState()) {
            // Below full strength the over image blends with what lies beneath, so the normal one
            // goes first; at full strength that step is skipped.
            if (overAlpha < 1 && hasNormal)
                DrawButtonImage(graphics, buttonImage, normalRect, 0, 0);
            Fade fade(graphics, overAlpha);
            DrawButtonImage(graphics, overImage, overRect, 0, 0);
        } else if ((isOver || isDown) && HasOverState()) {
            DrawButtonImage(graphics, overImage, overRect, 0, 0);
        } else if (hasNormal) {
            DrawButtonImage(graphics, buttonImage, normalRect, 0, 0);
        }
        if (font)
            font->DrawString(&graphics, lx, ly, label, labelColor, graphics.clip);
        return;
    }

    // The plain look: a face with a two-pixel bevel.
    const int w = width, h = height;
    auto bar = [&](int index, int bx, int by, int bw, int bh) {
        graphics.SetColor(ColorAt(index));
        graphics.FillRect(bx, by, bw, bh);
    };
    if (!noFrame) {
        bar(5, 0, 0, w, h);
        // Pressing swaps the two edge colours and moves the inner shadow from bottom right to top
        // left, so the box looks sunken.
        int light = down ? 2 : 3, dark = down ? 3 : 2;
        bar(light, 0, 0, w - 1, 1);
        bar(light, 0, 0, 1, h - 1);
        bar(dark, 0, h - 1, w, 1);
        bar(dark, w - 1, 0, 1, h);
        if (down) {
            bar(4, 1, 1, w - 3, 1);
            bar(4, 1, 1, 1, h - 3);
        } else {
            bar(4, 1, h - 2, w - 2, 1);
            bar(4, w - 2, 1, 1, h - 2);
        }
    }
    if (font) {
        int shift = down ? 1 : 0;
        font->DrawString(&graphics, lx + shift, ly + shift, label, labelColor, graphics.clip);
    }
}

// Covers what hovering can change in Paint. The default label colours are equal, so an unpressed
// button without an over picture skips the repaint.
bool ButtonWidget::RepaintsOnHover() const { return isDown || HasOverState() || ColorAt(1) != ColorAt(0); }

void ButtonWidget::OnPointerEnter() {
    // Without a fade-in, strength left from a fade-out is dropped and Paint shows the over image
    // in full at once.
    if (fadeInStep == 0 && overAlpha > 0)
        overAlpha = 0;
    if (RepaintsOnHover())
        Invalidate();
    if (listener)
        listener->OnButtonHoverStart(id);
}

void ButtonWidget::OnPointerLeave() {
    if (fadeOutStep == 0 && overAlpha > 0)
        overAlpha = 0;
    else if (fadeOutStep > 0 && overAlpha == 0)
        overAlpha = 1; // the fade-out starts from full strength
    if (RepaintsOnHover())
        Invalidate();
    if (listener)
        listener->OnButtonHoverEnd(id);
}

void ButtonWidget::OnPointerMove(int px, int py) {
    if (listener)
        listener->OnButtonHoverMove(id, px, py);
}

void ButtonWidget::OnPointerDownButton(int, int, int, int clicks) {
    if (listener)
        listener->OnButtonPressed(id, clicks);
    Invalidate();
}

void ButtonWidget::OnPointerUpButton(int, int, int, int) {
    // A release elsewhere, or under an inactive manager, reports nothing, but the repaint below
    // still follows.
    if (isOver && manager && manager->active && listener)
        listener->OnButtonReleased(id);
    Invalidate();
}

void ButtonWidget::Tick() {
    Widget::Tick();
    if (isDown && isOver && listener)
        listener->OnButtonHeld(id);
    // While the button is held with the pointer outside, neither fade branch runs and the strength
    // stays put.
    if (!isDown && !isOver && overAlpha > 0) {
        overAlpha = fadeOutStep > 0 ? overAlpha - fadeOutStep : 0;
        if (overAlpha < 0)
            overAlpha = 0;
        Invalidate();
    }
    if (isOver && fadeInStep > 0 && overAlpha < 1) {
        // A step of 0.3 goes through 0.3, 0.6 and 0.9 to 1; the limit keeps the alpha that Fade
        // derives within 255.
        overAlpha += fadeInStep;
        if (overAlpha > 1)
            overAlpha = 1;
        Invalidate();
    }
}

void ButtonWidget::SetInactive(bool inactive) {
    Widget::SetInactive(inactive);
    // The label and bevel colours do not depend on the disabled state, so this repaint is
    // requested only when there is a disabled picture.
    if (disabledImage || disabledRect.width != 0)
        Invalidate();
}

} // namespace Zestra
