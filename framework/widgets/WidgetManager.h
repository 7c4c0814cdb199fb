#pragma once
// The root of the widget tree and the one entry of input, updates and painting, in the
// form the application object drives it: pointer and key input in application
// coordinates, fixed and fractional ticks, painting of dirty widgets, modality.
#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <vector>

namespace Zestra {

class ZestraAppBase;
class Image;

class WidgetManager : public WidgetContainer {
public:
    explicit WidgetManager(ZestraAppBase* application);
    ~WidgetManager() override;

    bool TickWidgets();
    bool TickWidgetsFraction(float fraction);
    bool PaintDirtyWidgets();
    void SetCoordTransform(const IntRect& appRect, const IntRect& windowRect);
    void WindowToAppCoords(int& x, int& y) const;

    bool OnPointerMoved(int x, int y);
    bool OnPointerDown(int x, int y, int code);
    bool OnPointerUp(int x, int y, int code);
    bool OnPointerLeftWindow();
    void OnWheel(int delta);
    bool OnCharTyped(int character);
    bool OnKeyPressed(int key);
    bool OnKeyReleased(int key);
    void OnInputDeactivated();
    void ReleaseHeldButtons(Widget* widget, int buttons);
    void PushModal(Widget* widget, FlagsChange change);
    void PopModal(Widget* widget);

    // Drops every reference to a widget that leaves the tree.
    void ForgetWidget(Widget* widget);

    Widget* defaultWidget = nullptr;
    ZestraAppBase* application;
    Image* screenImage = nullptr;
    bool active = true; // the application has the input focus
    Widget* focus = nullptr;
    Widget* pressed = nullptr;
    Widget* hovered = nullptr;
    Widget* modal = nullptr;
    FlagsChange belowModalChange;
    FlagsChange defaultBelowModalChange{0, kWidgetAllowMouse | kWidgetAllowFocus};
    IntRect appRect{0, 0, 0, 0};
    IntRect windowRect{0, 0, 0, 0};
    bool pointerInWindow = false;
    int lastPointerX = 0, lastPointerY = 0;
    int heldButtons = 0;   // buttons whose press went to the pressed widget
    int rawButtons = 0;    // buttons down, whoever got them
    bool keyTable[255] = {};
    int defaultFlags = kDefaultWidgetFlags;
    int updateCount = 0;
    int lastInputUpdate = 0;
    bool hover = false;
    int width = 0, height = 0;

private:
    struct ModalEntry {
        Widget* widget;
        Widget* previousModal;
        Widget* previousFocus;
        FlagsChange change;
    };
    void TrackHover(int x, int y);
    void SetFocus(Widget* widget);
    Widget* HitWidget(int x, int y) const;

    std::vector<ModalEntry> modalStack_;
};

} // namespace Zestra
