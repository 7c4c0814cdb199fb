#pragma once
// An engine widget made of the framework widget class T (first base) and the shared
// engine part. T's own handlers run first, then the engine's work.
#include "engine/ui/hxWidgetCore.h"
#include "framework/widgets/Widget.h"

#include <string>
#include <utility>

template <class T>
class hxWidgetEx : public T, public hxWidgetCore {
public:
    // Further arguments go to the framework class (a control's listener).
    template <class... Args>
    hxWidgetEx(const hxPropertyDesc* table, const hxWidgetCreateInfo* info, Args&&... args)
        : T(std::forward<Args>(args)...), hxWidgetCore(table, info) {
        // Engine widgets never count as opaque covers: what lies behind is always painted.
        this->visible = true;
        this->transparent = true;
    }
    ~hxWidgetEx() override = default;

    Zestra::Widget* GetFrameworkWidget() override { return this; }
    bool PaintsBeyondOwnArea() const override { return PaintsBeyondItsArea(); }
    using hxWidgetCore::GetScreenTransform;

    void Paint(Zestra::Graphics& graphics) override {
        T::Paint(graphics);
        PaintWidget(graphics);
    }
    void PaintOverlay(Zestra::Graphics& graphics) override {
        T::PaintOverlay(graphics);
        PaintWidgetOverlay(graphics);
    }
    void OnPointerEnter() override {
        T::OnPointerEnter();
        PointerEntered();
    }
    void OnPointerLeave() override {
        T::OnPointerLeave();
        PointerLeft();
    }
    void OnPointerMove(int x, int y) override {
        T::OnPointerMove(x, y);
        PointerMoved(x, y);
    }
    void OnPointerDownButton(int x, int y, int button, int clicks) override {
        T::OnPointerDownButton(x, y, button, clicks);
        PointerPressed(x, y, button, clicks);
    }
    void OnPointerDown(int x, int y, int code) override { T::OnPointerDown(x, y, code); }
    void OnPointerUpButton(int x, int y, int button, int clicks) override {
        T::OnPointerUpButton(x, y, button, clicks);
        PointerReleased(x, y, button, clicks);
    }
    void OnPointerDrag(int x, int y) override {
        T::OnPointerDrag(x, y);
        PointerDragged(x, y);
    }
    // Below a top-level widget only the part of the screen it paints is painted afresh.
    void Invalidate() override {
        if (!InvalidateOwnArea())
            T::Invalidate();
    }
    void InvalidateFully() override {
        if (!InvalidateOwnArea())
            T::InvalidateFully();
    }
    std::string GetWidgetName() const override { return name_; }
    void GetScreenTransform(float& x, float& y, float& scale) const override {
        const_cast<hxWidgetEx*>(this)->hxWidgetCore::GetScreenTransform(&x, &y, &scale);
    }
};

namespace hxProp {
inline constexpr hxPropertyDesc Visible = Field<&Zestra::Widget::visible>("Visible");
} // namespace hxProp
