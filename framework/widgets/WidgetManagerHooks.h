#pragma once
// What the widget manager and its widgets ask of the application that owns them. The
// application implements it, so the widget library never depends on the application.
namespace Zestra {

class WidgetManagerHooks {
public:
    // The cursor a widget asks for when the pointer enters or leaves it.
    enum : int { kWidgetCursor = 11 };

    // Asked before every pointer event reaches a widget (button 0 left, 1 right, 2 middle;
    // clicks 1 or 2); true consumes a press or release.
    virtual bool MouseDownHook(int x, int y, int button, int clicks) = 0;
    virtual bool MouseUpHook(int x, int y, int button, int clicks) = 0;
    virtual void MouseMoveHook(int x, int y) = 0;
    // The whole-screen zoom: a scale point and a scale.
    virtual void GetScreenTransform(float* x, float* y, float* scale) = 0;
    // Sets the application's current cursor number; RefreshCursor then applies it.
    virtual void SetCursorNumber(int number) = 0;
    virtual void RefreshCursor() = 0;
    // The display draws through its 3D device: paint passes blend linearly.
    virtual bool DisplayUses3D() const = 0;

protected:
    ~WidgetManagerHooks() = default;
};

} // namespace Zestra
