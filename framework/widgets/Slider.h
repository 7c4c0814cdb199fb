#pragma once
// A value from 0 to 1 chosen by dragging a thumb along a three-part track, horizontal or
// vertical. A press beside the thumb jumps there; the value is reported on release and
// on every change while dragging.
#include "framework/widgets/Widget.h"

namespace Zestra {

class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void OnSliderMoved(int, double) {}
};

class Slider : public Widget {
public:
    explicit Slider(SliderListener* listener);

    void Paint(Graphics& graphics) override;
    void OnPointerLeave() override;
    void OnPointerMove(int x, int y) override;
    void OnPointerDownButton(int x, int y, int button, int clicks) override;
    void OnPointerDown(int x, int y, int code) override;
    void OnPointerUpButton(int x, int y, int button, int clicks) override;
    void OnPointerUpAt(int x, int y) override;
    void OnPointerDrag(int x, int y) override;

    // Clamped to 0..1; the listener is not told.
    virtual void SetValue(double value);

    SliderListener* listener; // not owned
    double value = 0;
    int id = 1;
    Image* trackImage = nullptr, *thumbImage = nullptr; // not owned
    bool dragging = false;
    int dragOffsetX = 0, dragOffsetY = 0;
    bool horizontal = true;

private:
    int Length() const { return horizontal ? width : height; }
    int ThumbSize() const;
    void RefreshCursor() { ShowHandCursor(true); }
};

} // namespace Zestra
