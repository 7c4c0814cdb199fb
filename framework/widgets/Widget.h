#pragma once
// A widget: a container with visibility, the disabled, focus, pressed and hover states,
// a colour table, hit insets, Tab chaining and the input callbacks, whose defaults every
// control, engine widget and the game cursor inherit.
#include "framework/widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Zestra {

class Font;
class Image;

struct RgbaEntry {
    int r, g, b, a;
};
struct RgbEntry {
    int r, g, b;
};

class Widget : public WidgetContainer {
public:
    Widget();
    // Leaves its parent and lets its children go, so that neither keeps a dangling link.
    ~Widget() override;

    virtual void OnRestacked();
    virtual void SetShown(bool shown);
    virtual void SetColorsRgba(const RgbaEntry* entries, int count);
    virtual void SetColorsRgb(const RgbEntry* entries, int count);
    virtual void SetColorAt(int index, const Color& color);
    virtual Color ColorAtOr(int index, const Color& fallback) const;
    virtual Color ColorAt(int index) const;
    virtual void SetInactive(bool inactive);
    virtual void ShowHandCursor(bool show);
    virtual void SetBounds(const IntRect& rect);
    virtual void SetBoundsXYWH(float x, float y, int width, int height);
    virtual void SetPosition(float x, float y);
    // Visible, as is every widget it lies in, up to its manager.
    bool ShowsOnManager() const;
    virtual bool AcceptsFocus() const;
    virtual void PaintOverlayPriority(Graphics& graphics, int priority);
    virtual void PaintOverlay(Graphics& graphics);
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    virtual void OnChar(char character);
    virtual void OnKeyPressed(int key);
    virtual void OnKeyReleased(int key);
    virtual void OnPointerEnter();
    virtual void OnPointerLeave();
    virtual void OnPointerMove(int x, int y);
    virtual void OnPointerDownButton(int x, int y, int button, int clicks);
    // Codes: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
    virtual void OnPointerDown(int x, int y, int code);
    virtual void OnPointerUpButton(int x, int y, int button, int clicks);
    virtual void OnPointerUp(int x, int y, int code);
    virtual void OnPointerUpAt(int x, int y);
    virtual void OnPointerDrag(int x, int y);
    virtual void OnWheel(int delta);
    virtual bool IsOpaqueAt(int x, int y) const;
    // Text drawn with the graphics' font.
    virtual IntRect DrawCenteredLineShadowed(Graphics& graphics, int y, const std::string& text, const Color& color,
                                             const Color& shadowColor, IntPoint shadowOffset);
    virtual IntRect DrawCenteredLine(Graphics& graphics, int y, const std::string& text);
    virtual int DrawText(Graphics& graphics, const std::string& text, int x, int y, int width, int justification,
                         bool justify, int start, int length);
    virtual int DrawWrappedText(Graphics& graphics, const IntRect& box, const std::string& text, int lineSpacing,
                                int justification);
    virtual int WrappedTextHeight(Graphics& graphics, int width, const std::string& text, int lineSpacing);
    virtual int DigitCount(int n) const;
    // n from a strip of the ten digits side by side.
    virtual void DrawDigitStripNumber(Graphics& graphics, int n, int x, int y, Image* strip, int spacing);
    // (px, py) in the parent's coordinates.
    virtual bool ContainsPoint(int px, int py) const;
    virtual IntRect InnerBounds() const;
    virtual std::string GetWidgetName() const;
    virtual void GetScreenTransform(float& x, float& y, float& scale) const;

    // Queues this widget's overlay for the end of the paint pass.
    void DeferOverlay(int priority);

    bool visible = true;
    bool hittable = true;
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;
    bool isOver = false;
    bool translucent = false;
    std::vector<Color> colors;
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    bool handCursor = false;
    bool acceptsFocus = false;
    Widget* tabPrevious = nullptr; // not owned
    Widget* tabNext = nullptr;     // not owned
};

} // namespace Zestra
