#pragma once
// The widget tree as far as the application object drives it: containers with children,
// and widgets that take input, tick and paint. The toolkit fills in the full behaviour.
#include <vector>

namespace Zestra {

class Widget;
class WidgetManager;

// Flag bits handed down the tree: what a widget may do in this traversal.
enum WidgetFlags : int {
    kWidgetUpdate = 1,
    kWidgetMarkDirty = 2,
    kWidgetDraw = 4,
    kWidgetClip = 8,
    kWidgetAllowMouse = 16,
    kWidgetAllowFocus = 32,
};
// What every widget may do unless a modal widget says otherwise.
constexpr int kDefaultWidgetFlags = kWidgetUpdate | kWidgetDraw | kWidgetClip | kWidgetAllowMouse | kWidgetAllowFocus;

// Flag changes handed down the tree (modal widgets take Mouse and Focus from those behind).
struct FlagsChange {
    int add = 0;
    int remove = 0;
};

class WidgetContainer {
public:
    virtual ~WidgetContainer() = default;

    // Adds on top of the children / removes (a detached widget is not painted, ticked or hit).
    void AttachChild(Widget* widget);
    void DetachChild(Widget* widget);
    void InvalidateAll();
    void OnSystemColorsChangedTree();
    void TickTree(int flags);
    void TickTreeFraction(int flags, float fraction);
    // The topmost visible child under a point, or none.
    Widget* ChildAt(int x, int y) const;

    const std::vector<Widget*>& Children() const { return children_; }

protected:
    std::vector<Widget*> children_;
};

class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override;

    void Resize(int x, int y, int width, int height);
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    void MarkDirty() { dirty = true; }

    virtual void Tick() {}
    virtual void TickFraction(float) {}
    virtual void Paint() {}
    virtual void OnSystemColorsChanged() {}
    virtual void OnKeyPressed(int) {}
    virtual void OnKeyReleased(int) {}
    virtual void OnChar(int) {}
    virtual void OnWheel(int) {}
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerLeave() {}
    virtual void OnPointerMove(int, int) {}
    virtual void OnPointerDrag(int, int) {}
    virtual void OnPointerDown(int, int, int) {}
    virtual void OnPointerUp(int, int, int) {}

    int x = 0, y = 0, width = 0, height = 0;
    bool visible = true;
    bool disabled = false;
    bool dirty = true;
    bool acceptsFocus = false;
    bool isOver = false;
    bool handCursor = false;
    WidgetManager* manager = nullptr;
    WidgetContainer* parent = nullptr;
};

} // namespace Zestra
