/*
 * Supplies the default behaviour of a widget: its place in the tree, colours, bounds, focus and
 * input hooks, and helpers for drawing text and numbers. Input arrives at broad hooks such as
 * OnPointerDown, which translate it and call narrower ones that subclasses override; many of those
 * do nothing here. Changes to visibility or bounds update the fields and request repainting before
 * the manager looks again for the widget under the pointer. Most helpers that need a manager, a
 * font or an image return quietly without one.
 */
#include "framework/widgets/Widget.h"

#include "framework/graphics/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/PointerButtons.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Zestra {

namespace {
const int kTabKey = 9, kShiftKey = 16;

// Switches colour codes on for one call.
class ColorCodesOn {
public:
    // Remembers the earlier setting and puts that back instead of plain false, so a caller that
    // already had the codes on keeps them. Copying is barred because each copy would restore the
    // setting once more.
    explicit ColorCodesOn(Graphics& g) : g_(g), was_(g.colorCodes) { g.colorCodes = true; }
    ~ColorCodesOn() { g_.colorCodes = was_; }
    ColorCodesOn(const ColorCodesOn&) = delete;
    ColorCodesOn& operator=(const ColorCodesOn&) = delete;

private:
    Graphics& g_;
    bool was_;
};
} // namespace

Widget::Widget() = default;

// Whoever deletes a parent before its children, or a widget still in a tree, leaves no
// link behind: the widget leaves its parent and every child forgets it.
Widget::~Widget() {
    if (parent)
        parent->DetachChild(this);
    // Ends only because DetachChild takes the child out of the list. Subclass parts are already
    // destroyed here, so virtual calls on this widget reach Widget's own versions.
    while (!children.empty())
        DetachChild(children.front());
}

void Widget::OnRestacked() {}

void Widget::SetShown(bool shown) {
    if (visible == shown)
        return;
    visible = shown;
    if (shown)
        Invalidate();
    else
        InvalidateFully();
    // Comes after the flag has changed, so the search for the widget under the pointer sees the
    // new state.
    if (manager)
        manager->RefreshHover();
}

void Widget::SetColorsRgba(const RgbaEntry* entries, int count) {
    // Old entries go first, so a shorter table leaves none of them behind and the missing colours
    // read as opaque black.
    colors.clear();
    for (int k = 0; k < count; ++k)
        SetColorAt(k, Color(entries[k].r, entries[k].g, entries[k].b, entries[k].a));
    Invalidate();
}

void Widget::SetColorsRgb(const RgbEntry* entries, int count) {
    colors.clear();
    for (int k = 0; k < count; ++k)
        SetColorAt(k, Color(entries[k].r, entries[k].g, entries[k].b, 255));
    Invalidate();
}

void Widget::SetColorAt(int index, const Color& color) {
    if (index < 0)
        return;
    // Fills any gap with opaque black: setting index 3 on an empty list creates 0 to 2 as well.
    // Negative indexes are ignored.
    if (colors.size() <= size_t(index))
        colors.resize(size_t(index) + 1, Color(0, 0, 0, 255));
    colors[size_t(index)] = color;
    Invalidate();
}

Color Widget::ColorAtOr(int index, const Color& fallback) const {
    return index >= 0 && size_t(index) < colors.size() ? colors[size_t(index)] : fallback;
}

Color Widget::ColorAt(int index) const { return ColorAtOr(index, Color(0, 0, 0, 255)); }

void Widget::SetInactive(bool inactive) {
    if (disabled == inactive)
        return;
    // The flag is set before the manager is told, so whatever it calls back already finds the
    // widget disabled.
    disabled = inactive;
    if (inactive && manager)
        manager->OnChildDisabled(this);
    Invalidate();
    // A widget enabled under a resting pointer gets its hover at once, without waiting for the
    // next move.
    if (!inactive && manager && ContainsPoint(manager->lastPointerX, manager->lastPointerY))
        manager->TrackHover(manager->lastPointerX, manager->lastPointerY);
}

// The argument has no effect here: both values choose the same game-drawn cursor.
void Widget::ShowHandCursor(bool) {
    if (!manager || !manager->application)
        return;
    manager->application->SetCursorNumber(kCursorGameDrawn);
    manager->application->RefreshCursor();
}

void Widget::SetBounds(const IntRect& rect) { SetBoundsXYWH(float(rect.x), float(rect.y), rect.width, rect.height); }

void Widget::SetBoundsXYWH(float nx, float ny, int w, int h) {
    if (nx == x && ny == y && w == width && h == height)
        return;
    // A widget that does not show (it or a widget it lies in is hidden, or it is not
    // attached) paints nothing where it was nor where it goes: a hidden picture moved by a
    // looping animation leaves the screen still. Showing it again asks for its area.
    const bool shows = ShowsOnManager();
    // The old area must be requested before the fields change, as afterwards its position is lost.
    // The new area follows below.
    if (shows)
        InvalidateFully();
    x = nx;
    y = ny;
    width = w;
    height = h;
    if (shows)
        Invalidate();
    // Nothing hidden is hit where it was nor where it goes: the pointer's widget stays.
    if (manager && shows)
        manager->RefreshHover();
}

// Climbs the parents until it meets the manager, and stops with false at the first hidden widget.
// A detached tree ends at a root without a parent, which also gives false.
bool Widget::ShowsOnManager() const {
    for (const Widget* w = this;;) {
        if (!w->visible)
            return false;
        const WidgetContainer* up = w->parent;
        if (!up)
            return false;
        // This test has to come before the cast below, which would be undefined for the manager.
        if (up == w->manager)
            return true;
        w = static_cast<const Widget*>(up); // only the manager is no widget
    }
}

void Widget::SetPosition(float nx, float ny) { SetBoundsXYWH(nx, ny, width, height); }

bool Widget::AcceptsFocus() const { return acceptsFocus; }

// Ignores the priority by default, so a widget with a single overlay need only override
// PaintOverlay.
void Widget::PaintOverlayPriority(Graphics& graphics, int) { PaintOverlay(graphics); }

void Widget::PaintOverlay(Graphics&) {}

void Widget::OnFocusGained() { hasFocus = true; }

void Widget::OnFocusLost() { hasFocus = false; }

void Widget::OnChar(char) {}

// Tab moves the focus along the tab links, backwards with Shift. A missing link leaves the focus
// where it is. Overrides that want this must call the base version.
void Widget::OnKeyPressed(int key) {
    if (key != kTabKey || !manager)
        return;
    Widget* target = manager->IsKeyDown(kShiftKey) ? tabPrevious : tabNext;
    if (target)
        manager->FocusChild(target);
}

void Widget::OnKeyReleased(int) {}
void Widget::OnPointerEnter() {}
void Widget::OnPointerLeave() {}
void Widget::OnPointerMove(int, int) {}
void Widget::OnPointerDownButton(int, int, int, int) {}

void Widget::OnPointerDown(int px, int py, int code) {
    // Splits the signed code into index and count: -2, a right double click, becomes button 1 with
    // 2 clicks.
    OnPointerDownButton(px, py, PointerButtonIndex(code), PointerClickCount(code));
}

void Widget::OnPointerUpButton(int, int, int, int) {}

void Widget::OnPointerUp(int px, int py, int code) {
    // The plain position hook runs before the one with the button, so a subclass overriding both
    // gets them in this order.
    OnPointerUpAt(px, py);
    OnPointerUpButton(px, py, PointerButtonIndex(code), PointerClickCount(code));
}

void Widget::OnPointerUpAt(int, int) {}
void Widget::OnPointerDrag(int, int) {}
void Widget::OnWheel(int) {}

bool Widget::IsOpaqueAt(int, int) const { return true; }

// Draws the shadow first so that the text covers it; ly is the baseline. The result encloses both:
// text 40 wide in a widget of 100 starts at 30, and an offset of (-2, 3) gives a box from 28, 42
// wide and 3 higher than the font. Without a font nothing is drawn and the box is empty. The
// graphics keep the text colour afterwards.
IntRect Widget::DrawCenteredLineShadowed(Graphics& graphics, int ly, const std::string& text, const Color& color,
                                         const Color& shadowColor, IntPoint offset) {
    Font* font = graphics.font;
    if (!font)
        return IntRect();
    int w = font->StringWidth(text);
    int lx = (width - w) / 2;
    graphics.color = shadowColor;
    font->DrawString(&graphics, lx + offset.x, ly + offset.y, text, graphics.color, graphics.clip);
    graphics.color = color;
    font->DrawString(&graphics, lx, ly, text, graphics.color, graphics.clip);
    return IntRect(lx + std::min(offset.x, 0), ly + std::min(offset.y, 0) - font->GetAscent(), w + std::abs(offset.x),
                   font->GetHeight() + std::abs(offset.y));
}

IntRect Widget::DrawCenteredLine(Graphics& graphics, int ly, const std::string& text) {
    Font* font = graphics.font;
    if (!font)
        return IntRect();
    int w = font->StringWidth(text);
    int lx = (width - w) / 2;
    font->DrawString(&graphics, lx, ly, text, graphics.color, graphics.clip);
    return IntRect(lx, ly - font->GetAscent(), w, font->GetHeight());
}

int Widget::DrawText(Graphics& graphics, const std::string& text, int tx, int ty, int w, int justification,
                     bool justify, int start, int length) {
    ColorCodesOn codes(graphics);
    return graphics.DrawColorCodedString(text, tx, ty, w, justification, justify, start, length, -1);
}

int Widget::DrawWrappedText(Graphics& graphics, const IntRect& box, const std::string& text, int lineSpacing,
                            int justification) {
    ColorCodesOn codes(graphics);
    return graphics.DrawWordWrapped(text, box, lineSpacing, justification);
}

int Widget::WrappedTextHeight(Graphics& graphics, int w, const std::string& text, int lineSpacing) {
    return graphics.GetWordWrappedHeight(text, w, lineSpacing);
}

// Zero and negative numbers count as one digit.
int Widget::DigitCount(int n) const {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

void Widget::DrawDigitStripNumber(Graphics& graphics, int n, int dx, int dy, Image* strip, int spacing) {
    if (!strip || n < 0)
        return;
    // The strip holds the digits 0 to 9 side by side in cells of equal width.
    int cell = strip->GetWidth() / 10;
    int count = DigitCount(n);
    int divisor = 1;
    // Becomes the place value of the first digit: 100 for 305, which then yields 3, 0 and 5.
    for (int k = 1; k < count; ++k)
        divisor *= 10;
    for (int k = 0; k < count; ++k, divisor /= 10) {
        int digit = (n / divisor) % 10;
        int cx = dx + k * (cell + spacing);
        // A fresh copy for each digit, because clips only intersect: a second cell on the same
        // graphics would leave nothing visible.
        Graphics cellGraphics(graphics);
        cellGraphics.IntersectClip(cx, dy, cell, strip->GetHeight());
        // Shifts the whole strip left so that the wanted digit falls in the clipped cell. With
        // cells of 12, digit 5 at 36 draws the strip from -24.
        cellGraphics.DrawImage(strip, cx - digit * cell, dy);
    }
}

bool Widget::ContainsPoint(int px, int py) const {
    float fx = float(px), fy = float(py);
    // The right and bottom edges are excluded, so of two touching widgets just one contains a
    // point on their border, and an empty widget contains none.
    return x <= fx && fx < x + float(width) && y <= fy && fy < y + float(height);
}

IntRect Widget::InnerBounds() const {
    // The fractions are added up before the cut to whole pixels; cutting each part first could
    // land a pixel off.
    return IntRect(int(offsetX + x + float(insetLeft)), int(offsetY + y + float(insetTop)),
                   width - insetLeft - insetRight, height - insetTop - insetBottom);
}

std::string Widget::GetWidgetName() const { return std::string(); }

// Gives the widget's own position at scale 1, without adding the offsets of its parents.
void Widget::GetScreenTransform(float& sx, float& sy, float& scale) const {
    sx = x;
    sy = y;
    scale = 1.0f;
}

// Without a manager the request is dropped.
void Widget::DeferOverlay(int level) {
    if (manager)
        manager->QueueOverlay(this, level);
}

} // namespace Zestra
