#pragma once
// What the widget manager asks of the object above it (the application) before the
// widgets see pointer input. Defined here so that the widgets never depend on the
// application.
namespace Zestra {

class WidgetManagerHooks {
public:
    virtual ~WidgetManagerHooks() = default;
    // Coordinates are application coordinates; button 0 left, 1 right, 2 middle.
    virtual void MouseMoveHook(int x, int y) = 0;
    // True: the press or release is taken and the widgets do not see it.
    virtual bool MouseDownHook(int x, int y, int button, int clicks) = 0;
    virtual bool MouseUpHook(int x, int y, int button, int clicks) = 0;
};

} // namespace Zestra
