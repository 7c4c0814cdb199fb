/*
 * Supplies test doubles for widget tests: application hooks that record calls or return fixed
 * answers, and a widget that logs the calls it gets. Widgets given the same log write to it in
 * call order, each entry starting with the widget's name, so a test can check order across
 * widgets. Public fields switch on extra behaviour such as a fill, queued overlays, a hole in the
 * hit area or a tick callback.
 */
#pragma once
// A manager on stand-in application hooks and widgets that write what happens to them
// into one shared log.
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <functional>
#include <string>
#include <vector>

struct FakeHooks : Zestra::WidgetManagerHooks {
    // Records the press before answering, so consumed presses are listed too. Each entry is x, y,
    // button, clicks.
    bool MouseDownHook(int x, int y, int button, int clicks) override {
        downs.push_back({x, y, button, clicks});
        return consumeDowns;
    }
    bool MouseUpHook(int, int, int, int) override { return false; }
    void MouseMoveHook(int, int) override {}
    // Reports no offset, only the zoom, which a test can change through the field.
    void GetScreenTransform(float* x, float* y, float* scale) override {
        *x = 0;
        *y = 0;
        *scale = zoom;
    }
    void SetCursorNumber(int number) override { cursor = number; }
    void RefreshCursor() override { ++cursorRefreshes; }
    bool DisplayUses3D() const override { return false; }

    std::vector<std::vector<int>> downs;
    float zoom = 1; // the whole-screen zoom
    bool consumeDowns = false;
    int cursor = 0, cursorRefreshes = 0;
};

class LogWidget : public Zestra::Widget {
public:
    // A null log makes a silent widget. The log is not owned and must outlive the widget.
    LogWidget(std::vector<std::string>* log, std::string name, int x = 0, int y = 0, int w = 0, int h = 0)
        : log_(log), name_(std::move(name)) {
        // The parameters hide the members of the same name, hence this->.
        this->x = float(x);
        this->y = float(y);
        width = w;
        height = h;
    }
    const std::string& Name() const { return name_; }

    // The base class ticks first, and the callback runs after the entry is logged, so whatever it
    // triggers is logged later.
    void Tick() override {
        Zestra::Widget::Tick();
        Note([&] { return std::string("tick"); });
        if (onTick)
            onTick();
    }
    // Overlays are queued anew at each paint, one per listed level. The default fill has zero
    // alpha, so nothing is drawn unless a test sets a colour.
    void Paint(Zestra::Graphics& g) override {
        Note([&] { return std::string("paint"); });
        for (int level : overlays)
            DeferOverlay(level);
        if (fill.a) {
            g.SetColor(fill);
            g.FillRect(0, 0, width, height);
        }
    }
    void PaintOverlayPriority(Zestra::Graphics&, int priority) override {
        Note([&] { return std::string("overlay " + std::to_string(priority)); });
    }
    // Opaque everywhere but at one point. The default hole, -1000,-1000, lies far outside a
    // widget's own area.
    bool IsOpaqueAt(int x, int y) const override { return !(holeX == x && holeY == y); }
    bool PaintStaysInItsArea() const override { return staysInArea; }
    void OnFocusGained() override {
        Widget::OnFocusGained();
        Note([&] { return std::string("focus"); });
    }
    void OnFocusLost() override {
        Widget::OnFocusLost();
        Note([&] { return std::string("focus lost"); });
    }
    // Going through uint8_t keeps characters above 127 positive where char is signed: 0xE9 is
    // logged as 233, not -23.
    void OnChar(char c) override { Note([&] { return std::string("char " + std::to_string(int(uint8_t(c)))); }); }
    // Logs before calling the base class, which may move the focus on Tab. That keeps "key 9"
    // ahead of "focus lost".
    void OnKeyPressed(int key) override {
        Note([&] { return std::string("key " + std::to_string(key)); });
        Widget::OnKeyPressed(key);
    }
    void OnKeyReleased(int key) override { Note([&] { return std::string("key up " + std::to_string(key)); }); }
    void OnPointerEnter() override { Note([&] { return std::string("enter"); }); }
    void OnPointerLeave() override { Note([&] { return std::string("leave"); }); }
    void OnPointerMove(int x, int y) override { Note([&] { return std::string("move " + Pos(x, y)); }); }
    void OnPointerDrag(int x, int y) override { Note([&] { return std::string("drag " + Pos(x, y)); }); }
    void OnPointerDown(int x, int y, int code) override { Note([&] { return std::string("down " + Pos(x, y) + " " + std::to_string(code)); }); }
    void OnPointerUp(int x, int y, int code) override { Note([&] { return std::string("up " + Pos(x, y) + " " + std::to_string(code)); }); }
    void OnWheel(int delta) override { Note([&] { return std::string("wheel " + std::to_string(delta)); }); }

    std::function<void()> onTick;
    std::vector<int> overlays; // queued at every paint
    Zestra::Color fill{0, 0, 0, 0};
    int holeX = -1000, holeY = -1000; // a point IsOpaqueAt refuses
    bool staysInArea = false;           // says its paint stays in its own area

private:
    static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // Builds the entry only when logging, so quiet widgets paint without allocating.
    template <class Make>
    void Note(Make make) {
        // Every entry is the name, a space and the event, for example "a move 10,10".
        if (log_)
            log_->push_back(name_ + " " + make());
    }
    std::vector<std::string>* log_;
    std::string name_;
};

// The names of a container's children, back to front.
inline std::string Order(const Zestra::WidgetContainer& c) {
    std::string s;
    // The cast is unchecked, so each child must be a LogWidget. Children a and b give "a b", and
    // an empty container gives an empty string.
    for (const Zestra::Widget* w : c.children)
        s += (s.empty() ? "" : " ") + static_cast<const LogWidget*>(w)->Name();
    return s;
}
