#pragma once
// The root of the widget tree and the one entry of input, updates and painting: pointer
// and key input in application coordinates, hover, press and focus, the modal stack,
// fixed and fractional ticks, and painting of the dirty top-level widgets with the
// overlays queued during the pass.
#include "framework/graphics/RectSet.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManagerHooks.h"

#include <vector>

namespace Zestra {

class Image;

class WidgetManager : public WidgetContainer {
public:
    enum : int { kNoOverlay = 2147483647, kKeyCount = 255 };

    struct ModalEntry {
        Widget* widget;
        Widget* previousModal;
        Widget* previousFocus;
        FlagsChange previousBelowModal;
    };

    explicit WidgetManager(WidgetManagerHooks* application);
    ~WidgetManager() override;

    // ---- what the application drives ----
    void SetCoordTransform(const IntRect& appRect, const IntRect& windowRect);
    void WindowToAppCoords(int& x, int& y) const;
    bool OnPointerMoved(int x, int y);
    bool OnPointerDown(int x, int y, int code);
    bool OnPointerUp(int x, int y, int code);
    bool OnPointerLeftWindow();
    void OnWheel(int delta);
    bool OnKeyPressed(int key);
    bool OnKeyReleased(int key);
    bool OnCharTyped(char character);
    void OnInputActivated();
    void OnInputDeactivated();
    void ReleaseHeldButtons(Widget* widget, int buttons);
    bool TickWidgets();
    bool TickWidgetsFraction(float fraction);
    bool PaintDirtyWidgets();
    // Something that shows only through the whole tree changed (an engine widget's value,
    // its hover, a picture its paint steps on): the next pass paints every top-level
    // widget. Asked during a pass, it holds for the next one.
    void RepaintAll() {
        repaintAll_ = true;
        area_.Clear();
    }
    bool RepaintPending() const { return repaintAll_; }
    // Paint passes so far: an area asked for since the last one is still to be painted.
    int PassCount() const { return passCount_; }
    // The pass being painted; -1 outside the manager's passes.
    int PassInProgress() const { return inPass_ ? passCount_ : -1; }
    // A part of the screen image (its own coordinates) whose widgets changed: the next pass
    // paints the top-level widgets there, each once per part; most of the screen becomes
    // a whole repaint.
    void InvalidateArea(const IntRect& area);
    // Said by what moves on each time it is painted (an effect) when it has moved on, with
    // the part of the screen image it shows now: painted in this pass where the pass does
    // not paint yet, and again at the next one, which runs even when nothing else asks.
    void PaintsEachPass(const IntRect& reach);
    // The next pass runs even when nothing else asks: what moves on when painted changed.
    void WantPass() { passWanted_ = true; }
    // Drawn over the painted picture outside the widgets (the loading text): painted afresh
    // with the next pass, which it does not ask for by itself.
    void NoteOverdrawn(const IntRect& area);
    // The parts of the screen image holding every change since the last call; false when
    // that is not known (a whole widget painted): all of it.
    bool TakeChangedArea(std::vector<IntRect>& areas);
    void PushModal(Widget* widget, FlagsChange belowModal);
    void PopModal(Widget* widget);

    // ---- what widgets and the game use ----
    // The enabled widget under an application point, or null.
    Widget* HitTest(int x, int y, int* localX, int* localY);
    void RefreshHover();
    void TrackHover(int x, int y);
    // While held (a whole layout being loaded), moves only note that the pointer's widget
    // may have changed; the last release looks once. Holds nest.
    void HoldHover() { ++hoverHeld_; }
    void ReleaseHover();
    void FlushOverlays(int limit);
    void OnChildDisabled(Widget* widget) override;
    void FocusChild(Widget* widget) override;

    // The flags every traversal starts from, as in effect now.
    int EffectiveFlags() const { return active ? defaultFlags : lostFocusChange.Apply(defaultFlags); }
    TraversalFlags StartFlags() const;
    bool IsKeyDown(int key) const { return key >= 0 && key < kKeyCount && keyTable[key]; }
    const std::vector<ModalEntry>& ModalStack() const { return modalStack_; }
    // The detach procedure forgets a widget in the saved modal entries and the overlay queue.
    void ForgetInModalStack(Widget* widget);
    void QueueOverlay(Widget* widget, int priority);
    int LowestQueuedOverlay() const { return lowestOverlay_; }
    WidgetManagerHooks* Hooks() const { return application; }

    Widget* defaultWidget = nullptr;
    Graphics* currentGraphics = nullptr;
    WidgetManagerHooks* application;
    Image* screenImage = nullptr;
    bool active = true;
    Widget* focus = nullptr;
    Widget* pressed = nullptr;
    Widget* hovered = nullptr;
    Widget* modal = nullptr;
    FlagsChange lostFocusChange;
    FlagsChange belowModalChange;
    FlagsChange defaultBelowModalChange{0, WidgetFlag::Mouse | WidgetFlag::Focus};
    IntRect appRect;
    IntRect windowRect;
    bool pointerInWindow = false;
    int lastPointerX = 0, lastPointerY = 0;
    int heldButtons = 0; // buttons whose press went to the pressed widget
    int rawButtons = 0;  // buttons down, whoever got them
    bool keyTable[kKeyCount] = {};
    int defaultFlags = WidgetFlag::Default;
    int lastInputUpdate = 0;
    bool hover = false; // set by a move without buttons

private:
    struct Overlay {
        Widget* widget;
        int priority;
        IntRect bound; // of the pass that queued it
    };
    Widget* EnabledHit(int x, int y, int& lx, int& ly);
    void Leave(Widget* widget);
    void Enter(Widget* widget);
    void DragPressed(int x, int y);
    void SetModalState(FlagsChange change, Widget* widget);
    void PrepareGraphics(Graphics& graphics, bool use3D) const;
    IntRect ImageRect() const;
    bool PaintPassPart(Graphics& graphics, const IntRect& part, bool wanted, bool use3D);

    std::vector<ModalEntry> modalStack_;
    std::vector<Overlay> overlays_;
    int lowestOverlay_ = kNoOverlay;
    bool repaintAll_ = false;
    int passCount_ = 0;
    bool inPass_ = false;
    int hoverHeld_ = 0;
    bool hoverStale_ = false;
    bool passWanted_ = false;
    bool paintingWhole_ = false; // the top-level widget being painted is dirty
    RectSet area_;               // to paint at the next pass
    RectSet passRects_;          // the parts the pass paints, in order
    RectSet overdrawn_;          // to paint with the next pass
    IntRect passBound_ = IntRect::Everything(); // of the top-level widget being painted
    RectSet changed_;            // of the screen image since TakeChangedArea
    bool changedUnknown_ = true; // changed_ says nothing
};

// Holds the hover of a manager (if any) for a scope.
class HoverHold {
public:
    explicit HoverHold(WidgetManager* manager) : manager_(manager) {
        if (manager_)
            manager_->HoldHover();
    }
    ~HoverHold() {
        if (manager_)
            manager_->ReleaseHover();
    }
    HoverHold(const HoverHold&) = delete;
    HoverHold& operator=(const HoverHold&) = delete;

private:
    WidgetManager* manager_;
};

} // namespace Zestra
