#include "framework/widgets/WidgetManager.h"

#include "framework/ZestraAppBase.h"
#include "framework/widgets/PointerButtons.h"

#include <algorithm>

namespace Zestra {

namespace {
const int kTab = 9, kControl = 17;

} // namespace

WidgetManager::WidgetManager(ZestraAppBase* app) : application(app) {}

WidgetManager::~WidgetManager() {
    for (Widget* child : std::vector<Widget*>(children_))
        DetachChild(child);
}

bool WidgetManager::TickWidgets() {
    ++updateCount;
    TickTree(defaultFlags);
    for (Widget* w : children_)
        if (w->dirty)
            return true;
    return false;
}

bool WidgetManager::TickWidgetsFraction(float fraction) {
    TickTreeFraction(defaultFlags, fraction);
    return false;
}

bool WidgetManager::PaintDirtyWidgets() {
    bool painted = false;
    for (Widget* w : std::vector<Widget*>(children_)) {
        if (!w->visible || !w->dirty)
            continue;
        w->Paint();
        w->dirty = false;
        painted = true;
    }
    return painted;
}

void WidgetManager::SetCoordTransform(const IntRect& app, const IntRect& window) {
    appRect = app;
    windowRect = window;
    width = 2 * app.x + app.width;
    height = 2 * app.y + app.height;
}

void WidgetManager::WindowToAppCoords(int& x, int& y) const {
    if (windowRect.width != 0)
        x = (x - windowRect.x) * appRect.width / windowRect.width + appRect.x;
    if (windowRect.height != 0)
        y = (y - windowRect.y) * appRect.height / windowRect.height + appRect.y;
}

Widget* WidgetManager::HitWidget(int x, int y) const {
    Widget* w = ChildAt(x, y);
    return (w && !w->disabled) ? w : nullptr;
}

void WidgetManager::TrackHover(int x, int y) {
    Widget* now = ChildAt(x, y);
    if (now != hovered) {
        if (hovered) {
            hovered->isOver = false;
            hovered->OnPointerLeave();
        }
        hovered = now;
        if (hovered) {
            hovered->isOver = true;
            hovered->OnPointerEnter();
        }
    }
    if (hovered)
        hovered->OnPointerMove(x - hovered->x, y - hovered->y);
}

void WidgetManager::SetFocus(Widget* widget) {
    if (widget == focus)
        return;
    if (focus)
        focus->OnFocusLost();
    focus = widget;
    if (focus && active)
        focus->OnFocusGained();
}

bool WidgetManager::OnPointerMoved(int x, int y) {
    lastInputUpdate = updateCount;
    lastPointerX = x;
    lastPointerY = y;
    application->MouseMoveHook(x, y);
    if (heldButtons && pressed) {
        pressed->OnPointerDrag(x - pressed->x, y - pressed->y);
        pressed->isOver = pressed->Contains(x, y);
    } else {
        hover = true;
        TrackHover(x, y);
    }
    return true;
}

bool WidgetManager::OnPointerDown(int x, int y, int code) {
    lastInputUpdate = updateCount;
    rawButtons |= PointerButtonBit(code);
    TrackHover(x, y);
    if (application->MouseDownHook(x, y, PointerButtonIndex(code), PointerClickCount(code)))
        return true;
    heldButtons |= PointerButtonBit(code);
    if (!pressed) {
        pressed = HitWidget(x, y);
        if (pressed && pressed->acceptsFocus)
            SetFocus(pressed);
    }
    if (pressed)
        pressed->OnPointerDown(x - pressed->x, y - pressed->y, code);
    return true;
}

bool WidgetManager::OnPointerUp(int x, int y, int code) {
    lastInputUpdate = updateCount;
    if (application->MouseUpHook(x, y, PointerButtonIndex(code), PointerClickCount(code)))
        return true;
    int bit = PointerButtonBit(code);
    bool held = (heldButtons & bit) != 0;
    rawButtons &= ~bit;
    heldButtons &= ~bit;
    if (pressed && held) {
        Widget* w = pressed;
        if (!heldButtons)
            pressed = nullptr;
        w->OnPointerUp(x - w->x, y - w->y, code);
    }
    TrackHover(x, y);
    return true;
}

bool WidgetManager::OnPointerLeftWindow() {
    if (hovered) {
        hovered->isOver = false;
        hovered->handCursor = false;
        hovered->OnPointerLeave();
    }
    hovered = nullptr;
    return true;
}

void WidgetManager::OnWheel(int delta) {
    lastInputUpdate = updateCount;
    if (focus)
        focus->OnWheel(delta);
}

bool WidgetManager::OnCharTyped(int character) {
    lastInputUpdate = updateCount;
    if (character == kTab && keyTable[kControl]) {
        if (defaultWidget)
            defaultWidget->OnChar(kTab);
    } else if (focus) {
        focus->OnChar(character);
    }
    return true;
}

bool WidgetManager::OnKeyPressed(int key) {
    lastInputUpdate = updateCount;
    if (key >= 0 && key < 255)
        keyTable[key] = true;
    if (focus)
        focus->OnKeyPressed(key);
    return true;
}

bool WidgetManager::OnKeyReleased(int key) {
    lastInputUpdate = updateCount;
    if (key >= 0 && key < 255)
        keyTable[key] = false;
    if (!(key == kTab && keyTable[kControl]) && focus)
        focus->OnKeyReleased(key);
    return true;
}

void WidgetManager::OnInputDeactivated() {
    if (!active)
        return;
    rawButtons = 0;
    for (int key = 0; key < 255; ++key) {
        if (!keyTable[key])
            continue;
        lastInputUpdate = updateCount;
        keyTable[key] = false;
        if (!(key == kTab && keyTable[kControl]) && focus)
            focus->OnKeyReleased(key);
    }
    active = false;
    if (focus)
        focus->OnFocusLost();
}

void WidgetManager::ReleaseHeldButtons(Widget* widget, int buttons) {
    if (!widget)
        return;
    for (int code : {kPointerLeft, kPointerRight, kPointerMiddle})
        if (buttons & PointerButtonBit(code))
            widget->OnPointerUp(lastPointerX - widget->x, lastPointerY - widget->y, code);
}

void WidgetManager::PushModal(Widget* widget, FlagsChange change) {
    modalStack_.push_back({widget, modal, focus, change});
    modal = widget;
    belowModalChange = change;
    if (hovered && hovered != widget) {
        hovered->isOver = false;
        hovered = nullptr;
    }
    if (pressed && pressed != widget) {
        pressed = nullptr;
        heldButtons = 0;
    }
    if (focus && focus != widget)
        SetFocus(nullptr);
}

void WidgetManager::PopModal(Widget* widget) {
    bool onStack = false;
    for (const ModalEntry& e : modalStack_)
        onStack = onStack || e.widget == widget;
    if (!onStack)
        return;
    while (!modalStack_.empty()) {
        ModalEntry entry = modalStack_.back();
        modalStack_.pop_back();
        modal = entry.previousModal;
        belowModalChange = modalStack_.empty() ? FlagsChange{} : modalStack_.back().change;
        if (entry.widget == widget) {
            SetFocus(entry.previousFocus);
            break;
        }
    }
}

void WidgetManager::ForgetWidget(Widget* widget) {
    if (focus == widget)
        focus = nullptr;
    if (pressed == widget) {
        pressed = nullptr;
        heldButtons = 0;
    }
    if (hovered == widget)
        hovered = nullptr;
    if (defaultWidget == widget)
        defaultWidget = nullptr;
    for (ModalEntry& e : modalStack_) {
        if (e.previousFocus == widget)
            e.previousFocus = nullptr;
    }
}

} // namespace Zestra
