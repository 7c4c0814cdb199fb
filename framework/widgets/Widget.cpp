#include "framework/widgets/Widget.h"

#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Zestra {

void WidgetContainer::AttachChild(Widget* widget) {
    if (!widget)
        return;
    if (widget->parent)
        widget->parent->DetachChild(widget);
    children_.push_back(widget);
    widget->parent = this;
    WidgetManager* manager = dynamic_cast<WidgetManager*>(this);
    if (!manager) {
        if (Widget* self = dynamic_cast<Widget*>(this))
            manager = self->manager;
    }
    widget->manager = manager;
    widget->dirty = true;
}

void WidgetContainer::DetachChild(Widget* widget) {
    auto it = std::find(children_.begin(), children_.end(), widget);
    if (it == children_.end())
        return;
    children_.erase(it);
    if (widget->manager)
        widget->manager->ForgetWidget(widget);
    widget->parent = nullptr;
    widget->manager = nullptr;
}

void WidgetContainer::InvalidateAll() {
    for (Widget* w : children_) {
        w->dirty = true;
        w->InvalidateAll();
    }
}

void WidgetContainer::OnSystemColorsChangedTree() {
    for (Widget* w : children_) {
        w->OnSystemColorsChanged();
        w->OnSystemColorsChangedTree();
    }
}

void WidgetContainer::TickTree(int flags) {
    std::vector<Widget*> copy = children_; // a tick may attach or detach
    for (Widget* w : copy) {
        if (std::find(children_.begin(), children_.end(), w) == children_.end())
            continue;
        w->Tick();
        w->TickTree(flags);
    }
}

void WidgetContainer::TickTreeFraction(int flags, float fraction) {
    std::vector<Widget*> copy = children_;
    for (Widget* w : copy) {
        if (std::find(children_.begin(), children_.end(), w) == children_.end())
            continue;
        w->TickFraction(fraction);
        w->TickTreeFraction(flags, fraction);
    }
}

Widget* WidgetContainer::ChildAt(int x, int y) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->visible && (*it)->Contains(x, y))
            return *it;
    return nullptr;
}

Widget::~Widget() {
    if (parent)
        parent->DetachChild(this);
    for (Widget* child : std::vector<Widget*>(children_))
        DetachChild(child);
}

void Widget::Resize(int nx, int ny, int w, int h) {
    x = nx;
    y = ny;
    width = w;
    height = h;
    dirty = true;
}

} // namespace Zestra
