/*
 * Converts between a value from 0 to 1 and the thumb's pixel position along the track. A press on
 * the thumb records where it was gripped and starts a drag; OnPointerDrag then reports each change
 * until a release ends the drag. A press elsewhere sets the value without starting a drag. Hit
 * testing and painting compute the thumb's position by the same formula, and they must stay equal
 * or the thumb could not be gripped where it is seen.
 */
#include "framework/widgets/Slider.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Zestra {

namespace {
double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
} // namespace

Slider::Slider(SliderListener* sliderListener) : listener(sliderListener) {}

int Slider::ThumbSize() const {
    if (!thumbImage)
        return 0;
    return horizontal ? thumbImage->GetWidth() : thumbImage->GetHeight();
}

void Slider::SetValue(double v) {
    value = Clamp01(v);
    InvalidateFully();
}

// Widget::OnPointerDown calls this hook, and here the hook calls OnPointerDown. The override below
// must therefore not call the base version, or the two would call each other without end.
void Slider::OnPointerDownButton(int px, int py, int, int clicks) { OnPointerDown(px, py, clicks); }

void Slider::OnPointerDown(int px, int py, int) {
    if (!thumbImage)
        return;
    const int p = horizontal ? px : py;
    const int size = ThumbSize();
    // The thumb's leading edge. A track of 200 with a thumb of 20 at value 0.5 puts it at 90, so
    // presses from 90 to 109 grip it, and one at 95 stores an offset of 5.
    const int t = int(value * double(Length() - size));
    if (t <= p && p < t + size) {
        RefreshCursor();
        dragging = true;
        (horizontal ? dragOffsetX : dragOffsetY) = p - t;
    } else if (Length() != 0) {
        SetValue(double(p) / double(Length())); // reported when the button comes up
    }
}

void Slider::OnPointerDrag(int px, int py) {
    if (!thumbImage || !dragging)
        return;
    const int travel = Length() - ThumbSize();
    if (travel <= 0)
        return; // a thumb as long as the track has nowhere to go
    // Taking off the grip offset keeps the thumb from jumping under the pointer. In the example
    // above, dragging to 140 gives 135 / 180 = 0.75.
    const int p = horizontal ? px - dragOffsetX : py - dragOffsetY;
    double v = Clamp01(double(p) / double(travel));
    // Dragging on past either end gives the same clamped value, so nothing more is reported.
    if (v == value)
        return;
    value = v;
    if (listener)
        listener->OnSliderMoved(id, value);
    InvalidateFully();
}

void Slider::OnPointerUpButton(int px, int py, int, int) { OnPointerUpAt(px, py); }

// Reports the value even if it did not change, since a press beside the thumb relies on this call
// to reach the listener.
void Slider::OnPointerUpAt(int, int) {
    dragging = false;
    RefreshCursor();
    if (listener)
        listener->OnSliderMoved(id, value);
}

void Slider::OnPointerMove(int, int) {
    if (thumbImage)
        RefreshCursor();
}

void Slider::OnPointerLeave() {
    if (!dragging)
        RefreshCursor();
}

void Slider::Paint(Graphics& graphics) {
    if (trackImage) {
        if (horizontal) {
            // The image holds a start cap, a repeatable middle and an end cap, each a third of its
            // length.
            const int a = trackImage->GetWidth() / 3, b = trackImage->GetHeight();
            const int y0 = (height - b) / 2;
            graphics.DrawImageRegion(trackImage, 0, y0, IntRect(0, 0, a, b));
            // An image under three pixels wide has a third of 0, which the division below could
            // not take.
            if (a > 0) {
                Graphics middle(graphics);
                middle.IntersectClip(a, y0, width - 2 * a, b);
                // Enough copies to fill the gap, with the clip cutting the surplus. Thirds of 10
                // in a width of 95 give 8 copies, 80 pixels for a gap of 75.
                const int copies = (width - a - 1) / a;
                for (int k = 0; k < copies; ++k)
                    middle.DrawImageRegion(trackImage, a * (k + 1), y0, IntRect(a, 0, a, b));
            }
            graphics.DrawImageRegion(trackImage, width - a, y0, IntRect(2 * a, 0, a, b));
        } else {
            const int a = trackImage->GetWidth(), b = trackImage->GetHeight() / 3;
            graphics.DrawImageRegion(trackImage, 0, 0, IntRect(0, 0, a, b));
            if (b > 0) {
                Graphics middle(graphics);
                middle.IntersectClip(0, b, a, height - 2 * b);
                const int copies = (height - b - 1) / b;
                for (int k = 0; k < copies; ++k)
                    middle.DrawImageRegion(trackImage, 0, b * (k + 1), IntRect(0, b, a, b));
            }
            graphics.DrawImageRegion(trackImage, 0, height - b, IntRect(0, 2 * b, a, b));
        }
    }
    if (thumbImage) {
        const int tw = thumbImage->GetWidth(), th = thumbImage->GetHeight();
        if (horizontal)
            graphics.DrawImage(thumbImage, int(double(width - tw) * value), (height - th) / 2);
        else
            graphics.DrawImage(thumbImage, (width - tw) / 2, int(double(height - th) * value));
    }
}

} // namespace Zestra
