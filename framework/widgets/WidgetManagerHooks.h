#pragma once
// What the widget manager asks of the object above it (the application) before the
// widgets see pointer input, and for painting and cursors. Defined here so that the
// widgets never depend on the application.
namespace Zestra {

class WidgetManagerHooks {
public:
    // The cursor a widget asks for when the pointer enters or leaves it.
    enum : int { kWidgetCursor = 11 };

    virtual ~WidgetManagerHooks() = default;
    // Coordinates are application coordinates; button 0 left, 1 right, 2 middle.
    virtual void MouseMoveHook(int x, int y) = 0;
    // True: the press or release is taken and the widgets do not see it.
    virtual bool MouseDownHook(int x, int y, int button, int clicks) = 0;
    virtual bool MouseUpHook(int x, int y, int button, int clicks) = 0;
    // The whole-screen zoom: a scale point and a scale.
    virtual void GetScreenTransform(float* x, float* y, float* scale) = 0;
    // Sets the application's current cursor number; RefreshCursor then applies it.
    virtual void SetCursorNumber(int number) = 0;
    virtual void RefreshCursor() = 0;
    // The display draws through its 3D device: paint passes blend linearly.
    virtual bool DisplayUses3D() const = 0;
};

} // namespace Zestra
