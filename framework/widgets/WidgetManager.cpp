/*
 * Acts as the root of the widget tree: it turns window input into widget callbacks, holds the
 * modal state, and drives ticking and painting. Pointer input goes to the widget under the
 * pointer, or to the pressed one while a button is held; keys and the wheel go to the focus. The
 * links to these widgets are dropped before the matching callbacks run, because a callback may
 * detach widgets or come back into the manager. A paint pass draws dirty top-level widgets whole
 * and the others only inside the changed parts, with queued overlays painted in order of priority.
 */
#include "framework/widgets/WidgetManager.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/display/LockableSurface.h"
#include "framework/widgets/PointerButtons.h"

#include <algorithm>
#include <cstdint>

namespace Zestra {

namespace {
const int kTabKey = 9, kControlKey = 17;
} // namespace

WidgetManager::WidgetManager(WidgetManagerHooks* app) : application(app) {
    // The root is its own manager: AttachChild copies this link to new children, and the tick and
    // hit walks read it.
    manager = this;
    overlays_.reserve(64); // a paint pass queues into this without allocating
}

WidgetManager::~WidgetManager() {
    // Children are let go, not deleted, while the manager's state is still alive for their
    // callbacks.
    while (!children.empty())
        DetachChild(children.front());
    manager = nullptr;
}

// The walks start at the back, hence with the reduced flags, and switch to the full ones at the
// modal widget. Without a modal widget pastModal is true from the start and the reduced flags play
// no part.
TraversalFlags WidgetManager::StartFlags() const {
    TraversalFlags rec;
    rec.flags = EffectiveFlags();
    rec.belowModalFlags = belowModalChange.Apply(rec.flags);
    rec.pastModal = modal == nullptr;
    return rec;
}

void WidgetManager::SetCoordTransform(const IntRect& app, const IntRect& window) {
    appRect = app;
    windowRect = window;
    // Adds the same margin on both sides: an app area at x = 80, 640 wide, gives a width of 800.
    width = app.width + 2 * app.x;
    height = app.height + 2 * app.y;
}

void WidgetManager::WindowToAppCoords(int& px, int& py) const {
    // The application sets the transform before any input; a zero-sized window maps nothing.
    if (windowRect.width != 0)
        px = (px - windowRect.x) * appRect.width / windowRect.width + appRect.x;
    if (windowRect.height != 0)
        py = (py - windowRect.y) * appRect.height / windowRect.height + appRect.y;
}

Widget* WidgetManager::EnabledHit(int px, int py, int& lx, int& ly) {
    bool found = false;
    Widget* w = HitTestChildren(px, py, EffectiveFlags(), found, lx, ly);
    // A disabled widget gives null instead of the widget behind it, so it still blocks the
    // pointer.
    return (w && !w->disabled) ? w : nullptr;
}

Widget* WidgetManager::HitTest(int px, int py, int* localX, int* localY) {
    int lx = 0, ly = 0;
    Widget* w = EnabledHit(px, py, lx, ly);
    // The outputs may be null, and stay untouched when nothing is hit.
    if (w && localX)
        *localX = lx;
    if (w && localY)
        *localY = ly;
    return w;
}

// The link goes first, so a hover refresh inside the callback does not leave the widget twice. The
// widget is read again afterwards, so OnPointerLeave must not delete it.
void WidgetManager::Leave(Widget* widget) {
    if (hovered == widget)
        hovered = nullptr;
    widget->isOver = false;
    widget->OnPointerLeave();
    if (widget->handCursor)
        widget->ShowHandCursor(false);
}

void WidgetManager::Enter(Widget* widget) {
    // Set ahead of the callback, so that a nested hover check already finds the widget entered.
    hovered = widget;
    widget->isOver = true;
    widget->OnPointerEnter();
    if (widget->handCursor)
        widget->ShowHandCursor(true);
}

bool WidgetManager::OnPointerMoved(int px, int py) {
    lastInputUpdate = updateCount;
    if (application)
        application->MouseMoveHook(px, py);
    // heldButtons holds presses that got past the application's hook; after a press the hook took,
    // moves still count as hovering.
    if (heldButtons) {
        DragPressed(px, py);
    } else {
        pointerInWindow = true;
        hover = true;
        TrackHover(px, py);
    }
    return true;
}

void WidgetManager::TrackHover(int px, int py) {
    // Kept to tell a real move from a repeated check: RefreshHover passes the last position again,
    // and a widget that stays hovered then gets no OnPointerMove.
    int oldX = lastPointerX, oldY = lastPointerY;
    lastPointerX = px;
    lastPointerY = py;
    int lx = 0, ly = 0;
    Widget* w = EnabledHit(px, py, lx, ly);
    if (w != hovered) {
        if (hovered)
            Leave(hovered);
        if (w) {
            Enter(w);
            w->OnPointerMove(lx, ly);
        }
    } else if (w && (px != oldX || py != oldY)) {
        w->OnPointerMove(lx, ly);
    }
}

void WidgetManager::DragPressed(int px, int py) {
    pointerInWindow = true;
    lastPointerX = px;
    lastPointerY = py;
    // While a button is held, no widget but the pressed one may stay hovered.
    if (hovered && hovered != pressed)
        Leave(hovered);
    if (!pressed)
        return;
    IntPoint p = pressed->ScreenPosition();
    // Local to the pressed widget and free to lie outside it: a widget at screen position (100,
    // 50) with the pointer at (130, 45) gets (30, -5).
    pressed->OnPointerDrag(px - p.x, py - p.y);
    if (!pressed)
        return; // the drag let it go
    int lx = 0, ly = 0;
    Widget* w = EnabledHit(px, py, lx, ly);
    // The hover of the pressed widget follows the pointer off it and back on, while the drag goes
    // on in both cases.
    if (w == pressed) {
        if (!hovered)
            Enter(pressed);
    } else if (hovered) {
        Leave(hovered);
    }
}

bool WidgetManager::OnPointerDown(int px, int py, int code) {
    lastInputUpdate = updateCount;
    rawButtons |= PointerButtonBit(code);
    // Brings the hover up to date first, so a widget is entered before it is pressed.
    TrackHover(px, py);
    if (application && application->MouseDownHook(px, py, PointerButtonIndex(code), PointerClickCount(code)))
        return true;
    int lx = 0, ly = 0;
    Widget* w = EnabledHit(px, py, lx, ly);
    // Set even when no widget is hit: the following moves are then drags that reach nobody, and do
    // not hover over widgets on the way.
    heldButtons |= PointerButtonBit(code);
    // A second button goes to the widget that already holds the first, wherever the pointer is
    // now.
    Widget* target = pressed ? pressed : w;
    pressed = target;
    if (!target)
        return true;
    // Moving the focus runs callbacks that may detach the target; OnChildDisabled then clears
    // pressed, which the check below notices.
    if (target->AcceptsFocus())
        FocusChild(target);
    if (target != pressed)
        return true; // focus handling let it go
    target->isDown = true;
    // lx and ly belong to the widget under the pointer, so another target needs its own.
    if (target != w) {
        IntPoint p = target->ScreenPosition();
        lx = px - p.x;
        ly = py - p.y;
    }
    target->OnPointerDown(lx, ly, code);
    return true;
}

bool WidgetManager::OnPointerUp(int px, int py, int code) {
    lastInputUpdate = updateCount;
    if (application && application->MouseUpHook(px, py, PointerButtonIndex(code), PointerClickCount(code)))
        return true;
    int bit = PointerButtonBit(code);
    rawButtons &= ~bit;
    // A release counts for the widget only if the press of the same button was recorded in
    // heldButtons.
    if (pressed && (heldButtons & bit)) {
        Widget* w = pressed;
        heldButtons &= ~bit;
        // The widget stays pressed until the last button is up: after left and right go down,
        // releasing right keeps it for the left. It is cleared ahead of the callback, which thus
        // sees the finished state.
        if (!heldButtons)
            pressed = nullptr;
        w->isDown = false;
        // Relative to the widget's own position, as callers expect (not its screen position).
        w->OnPointerUp(int(float(px) - w->x), int(float(py) - w->y), code);
    } else {
        heldButtons &= ~bit;
    }
    // Hovering was limited to the pressed widget during the drag; now the widget under the pointer
    // can be entered.
    TrackHover(px, py);
    return true;
}

// Gives a widget that loses the press one OnPointerUp for each held button, at the last known
// position. Callers clear pressed and heldButtons first and pass the old buttons in, so a nested
// call does not release them again.
void WidgetManager::ReleaseHeldButtons(Widget* widget, int buttons) {
    if (!widget)
        return;
    for (int code : {kPointerLeft, kPointerRight, kPointerMiddle}) {
        if (!(buttons & PointerButtonBit(code)))
            continue;
        widget->isDown = false;
        widget->OnPointerUp(int(float(lastPointerX) - widget->x), int(float(lastPointerY) - widget->y), code);
    }
}

void WidgetManager::RefreshHover() {
    // While held, requests fold into one flag, and ReleaseHover does a single refresh at the end.
    if (hoverHeld_ > 0) {
        hoverStale_ = true;
        return;
    }
    // With a widget pressed the hover may be lost here but not gained; DragPressed enters it again
    // on the next move.
    if (pressed) {
        if (hovered && HitTest(lastPointerX, lastPointerY, nullptr, nullptr) != pressed)
            Leave(hovered);
    } else if (pointerInWindow) {
        TrackHover(lastPointerX, lastPointerY);
    }
}

void WidgetManager::ReleaseHover() {
    // Holds nest: after two of them the first release only counts down to 1, and the second
    // refreshes if a request came in between. A release without a hold does nothing.
    if (hoverHeld_ > 0 && --hoverHeld_ == 0 && hoverStale_) {
        hoverStale_ = false;
        RefreshHover();
    }
}

bool WidgetManager::OnPointerLeftWindow() {
    // pressed is kept, so a drag can go on outside the window.
    pointerInWindow = false;
    if (hovered)
        Leave(hovered);
    return true;
}

void WidgetManager::OnWheel(int delta) {
    lastInputUpdate = updateCount;
    // The wheel follows the focus, not the widget under the pointer.
    if (focus)
        focus->OnWheel(delta);
}

bool WidgetManager::OnKeyPressed(int key) {
    lastInputUpdate = updateCount;
    // A code outside the table is not recorded, but still reaches the focus.
    if (key >= 0 && key < kKeyCount)
        keyTable[key] = true;
    if (focus)
        focus->OnKeyPressed(key);
    return true;
}

bool WidgetManager::OnKeyReleased(int key) {
    lastInputUpdate = updateCount;
    if (key >= 0 && key < kKeyCount)
        keyTable[key] = false;
    // The release of Tab is kept from the focus while Control is down, as Ctrl+Tab belongs to the
    // default widget; see OnCharTyped.
    if (!(key == kTabKey && keyTable[kControlKey]) && focus)
        focus->OnKeyReleased(key);
    return true;
}

bool WidgetManager::OnCharTyped(char character) {
    lastInputUpdate = updateCount;
    // Ctrl+Tab goes to the default widget and is dropped if there is none; it does not fall back
    // to the focus.
    if (character == char(kTabKey) && keyTable[kControlKey]) {
        if (defaultWidget)
            defaultWidget->OnChar(char(kTabKey));
    } else if (focus) {
        focus->OnChar(character);
    }
    return true;
}

void WidgetManager::OnInputActivated() {
    if (active)
        return;
    active = true;
    if (focus)
        focus->OnFocusGained();
}

void WidgetManager::OnInputDeactivated() {
    if (!active)
        return;
    rawButtons = 0;
    // Releases what is still marked as down, so no key stays stuck while input is inactive. Tab
    // (9) comes before Control (17) in this loop, so a held Ctrl+Tab is still recognised at Tab's
    // turn.
    for (int key = 0; key < kKeyCount; ++key) {
        if (!keyTable[key])
            continue;
        lastInputUpdate = updateCount;
        keyTable[key] = false;
        if (!(key == kTabKey && keyTable[kControlKey]) && focus)
            focus->OnKeyReleased(key);
    }
    active = false;
    if (focus)
        focus->OnFocusLost(); // it stays the focus for the next activation
}

// Makes the manager let go of a widget in each of its roles, on detachment as well. A widget that
// is hovered, pressed and focused gets the leave, the releases and the focus loss in that order.
void WidgetManager::OnChildDisabled(Widget* widget) {
    if (!widget)
        return;
    if (hovered == widget)
        Leave(widget);
    if (pressed == widget) {
        pressed = nullptr;
        int buttons = heldButtons;
        heldButtons = 0;
        ReleaseHeldButtons(widget, buttons);
    }
    if (focus == widget) {
        focus = nullptr;
        widget->OnFocusLost();
    }
    // belowModalChange may stay as it is: with no modal widget StartFlags and the hit search do
    // not let it take effect.
    if (modal == widget)
        modal = nullptr;
    if (defaultWidget == widget)
        defaultWidget = nullptr;
}

// Entries are emptied, not erased: PopModal goes on past a lost modal widget, and FlushOverlays
// may be stepping through the overlays by index. The entry's own widget field is kept, so its
// PopModal still matches.
void WidgetManager::ForgetInModalStack(Widget* widget) {
    for (ModalEntry& e : modalStack_) {
        if (e.previousModal == widget)
            e.previousModal = nullptr;
        if (e.previousFocus == widget)
            e.previousFocus = nullptr;
    }
    // A queued overlay of a widget that left the tree is not painted.
    for (Overlay& o : overlays_)
        if (o.widget == widget)
            o.widget = nullptr;
}

void WidgetManager::FocusChild(Widget* widget) {
    // Asking for the present focus again sends no events. Null passes this test and takes the
    // focus away.
    if (widget && widget == focus)
        return;
    Widget* old = focus;
    focus = nullptr;
    if (old)
        old->OnFocusLost();
    // Checked after OnFocusLost, which may have detached the widget. While input is inactive the
    // focus is only noted, and OnInputActivated reports it later.
    if (widget && widget->manager == this) {
        focus = widget;
        if (active)
            widget->OnFocusGained();
    }
}

void WidgetManager::SetModalState(FlagsChange change, Widget* widget) {
    modal = widget;
    belowModalChange = change;
    if (!widget)
        return; // nothing lies behind no modal widget
    // Widgets behind the modal one lose just the roles whose bit the change removes. If Mouse
    // stays allowed, hover and press survive; if Focus does, so does the focus.
    bool noMouse = (change.remove & WidgetFlag::Mouse) != 0;
    bool noFocus = (change.remove & WidgetFlag::Focus) != 0;
    if (hovered && noMouse && IsChildBehind(hovered, widget))
        Leave(hovered);
    if (pressed && noMouse && IsChildBehind(pressed, widget)) {
        Widget* w = pressed;
        int buttons = heldButtons;
        pressed = nullptr;
        heldButtons = 0;
        ReleaseHeldButtons(w, buttons);
    }
    if (focus && noFocus && IsChildBehind(focus, widget)) {
        Widget* w = focus;
        focus = nullptr;
        w->OnFocusLost();
    }
}

void WidgetManager::PushModal(Widget* widget, FlagsChange change) {
    // Saved before SetModalState, which may take the focus away; PopModal gives it back from here.
    modalStack_.push_back(ModalEntry{widget, modal, focus, belowModalChange});
    SetModalState(change, widget);
}

void WidgetManager::PopModal(Widget* widget) {
    // Only the top entry can be popped; a call for another widget changes nothing.
    if (modalStack_.empty() || modalStack_.back().widget != widget)
        return;
    for (;;) {
        ModalEntry e = modalStack_.back();
        // A null previous modal above other entries means that widget has left the tree. Push A,
        // push B, detach A, pop B: B's entry gives null with two entries left, so A's entry is
        // unwound too and the state from before A returns.
        bool more = e.previousModal == nullptr && modalStack_.size() > 1;
        SetModalState(e.previousBelowModal, e.previousModal);
        // A focus that is still held wins over the saved one.
        if (!focus && e.previousFocus) {
            focus = e.previousFocus;
            focus->OnFocusGained();
        }
        modalStack_.pop_back();
        if (!more)
            break;
    }
}

bool WidgetManager::TickWidgets() {
    TraversalFlags rec = StartFlags();
    ++updateCount;
    // Marks the manager as ticked already: otherwise TickTree would call its own Tick, and the
    // base Tick would raise updateCount a second time.
    lastTickedUpdate = updateCount;
    TickTree(rec);
    // The manager's own flag, which an Invalidate from further down the tree climbs to.
    return dirty;
}

bool WidgetManager::TickWidgetsFraction(float fraction) {
    TraversalFlags rec = StartFlags();
    TickTreeFraction(rec, fraction);
    return dirty;
}

void WidgetManager::PrepareGraphics(Graphics& graphics, bool use3D) const {
    graphics.SetLinearBlend(use3D);
    graphics.SetFastStretch(!use3D);
}

IntRect WidgetManager::ImageRect() const {
    // Without an image the rectangle is empty, so areas cut to it come out empty.
    return screenImage ? IntRect(0, 0, screenImage->width, screenImage->height) : IntRect();
}

void WidgetManager::InvalidateArea(const IntRect& area) {
    if (repaintAll_)
        return;
    const IntRect whole = ImageRect();
    // For an 800 by 600 image, 480000 pixels, a collected area above 240000 turns into a full
    // repaint.
    area_.Add(area.IntersectWith(whole));
    // Past half the screen a whole pass costs about as much.
    if (area_.Area() * 2 > int64_t(whole.width) * whole.height)
        RepaintAll();
}

void WidgetManager::PaintsEachPass(const IntRect& reach) {
    // Makes the next pass run even if nothing is dirty. The area goes to that pass, and also to
    // the running one unless the current top-level widget is painted whole.
    passWanted_ = true;
    const IntRect r = reach.IntersectWith(ImageRect());
    InvalidateArea(r);
    // What the top-level widget being painted whole shows is painted already.
    if (inPass_ && !paintingWhole_)
        passRects_.AddUncovered(r);
}

// Reports the area as changed and keeps it for repainting. On its own it starts no pass; the next
// pass that runs takes it along.
void WidgetManager::NoteOverdrawn(const IntRect& area) {
    const IntRect r = area.IntersectWith(ImageRect());
    overdrawn_.Add(r);
    changed_.Add(r);
}

bool WidgetManager::TakeChangedArea(std::vector<IntRect>& areas) {
    // False if a top-level widget was painted whole since the last call: the rectangles then do
    // not tell everything that changed. Reading starts a new record.
    const bool known = !changedUnknown_;
    areas = changed_.Rects();
    changed_.Clear();
    changedUnknown_ = false;
    return known;
}

bool WidgetManager::PaintDirtyWidgets() {
    const bool use3D = application && application->DisplayUses3D();
    // The 3D road draws whole widgets only.
    if (use3D && !area_.Empty())
        RepaintAll();
    if (repaintAll_) {
        repaintAll_ = false;
        for (Widget* w : children)
            w->dirty = true;
    }
    bool anyDirty = false;
    for (Widget* w : children)
        anyDirty = anyDirty || w->dirty;
    const bool wanted = passWanted_;
    // Reset before painting, so that a request made during this pass counts for the next.
    passWanted_ = false;
    // Asked for during the pass, an area holds for the next one.
    ++passCount_;
    passRects_.Clear();
    if (anyDirty || !area_.Empty() || wanted) {
        for (const IntRect& r : overdrawn_.Rects())
            area_.Add(r);
        overdrawn_.Clear();
    }
    // Beside a dirty widget painted whole, the others are painted around all the parts at once.
    if (anyDirty)
        passRects_.Add(area_.Bounds());
    else
        passRects_ = area_;
    // Already copied into passRects_; an area reported while painting is collected afresh.
    area_.Clear();

    overlays_.clear();
    lowestOverlay_ = kNoOverlay;

    Graphics graphics(screenImage);
    currentGraphics = &graphics;
    LockableSurface* surface = dynamic_cast<LockableSurface*>(screenImage);
    // Locked once around the whole pass, if the image is a lockable surface, and unlocked below
    // only if the lock succeeded.
    bool locked = surface && surface->LockSurface();

    bool painted = false;
    if (anyDirty || !passRects_.Empty() || wanted) {
        inPass_ = true;
        // One pass at least, in which what steps when painted steps; the parts of the screen
        // it then asks for come after the others (the index loop sees them).
        if (passRects_.Empty())
            painted = PaintPassPart(graphics, IntRect(), wanted, use3D) || painted;
        // The rectangle is copied since painting may add to passRects_ and move its storage. The
        // call stands before the || so that it runs even when painted is already true.
        for (size_t i = 0; i < passRects_.Rects().size(); ++i)
            painted = PaintPassPart(graphics, IntRect(passRects_.Rects()[i]), wanted, use3D) || painted;
        inPass_ = false;
    }
    FlushOverlays(kNoOverlay);

    if (locked)
        surface->UnlockSurface();
    // It points to a local object and must not outlive this call.
    currentGraphics = nullptr;
    return painted;
}

// Every top-level widget once: a dirty one whole, the others clipped to the part (an empty
// part paints them only when asked to, for what steps when painted).
bool WidgetManager::PaintPassPart(Graphics& graphics, const IntRect& part, bool wanted, bool use3D) {
    // Fresh for each part, because pastModal changes along the way.
    TraversalFlags rec = StartFlags();
    Graphics screen(graphics);
    // Takes the margin off again: with appRect.x = 80, a widget at x = 80 lands on column 0 of the
    // image.
    screen.Translate(float(-appRect.x), float(-appRect.y));
    bool painted = false;
    for (size_t i = 0; i < children.size(); ++i) {
        Widget* w = children[i];
        if (w == modal)
            rec.pastModal = true;
        if (!w->visible)
            continue;
        Graphics copy(screen);
        paintingWhole_ = w->dirty;
        if (w->dirty) {
            // The extent of a whole paint is not recorded as rectangles, so TakeChangedArea has to
            // report the area as unknown.
            changedUnknown_ = true;
            passBound_ = copy.bound;
            painted = true;
        } else {
            const bool empty = RectSet::IsEmpty(part);
            if (empty && !wanted)
                continue;
            copy.bound = part;
            copy.clip = copy.clip.IntersectWith(part);
            // QueueOverlay stores this bound, which keeps an overlay painted later inside the same
            // part.
            passBound_ = part;
            if (!empty) {
                changed_.Add(part);
                painted = true;
            }
        }
        PrepareGraphics(copy, use3D);
        copy.Translate(w->x, w->y);
        // Cleared first: what the painting asks for is painted at the next pass.
        w->dirty = false;
        w->PaintTree(rec, copy);
    }
    paintingWhole_ = false;
    passBound_ = IntRect::Everything();
    // The overlays queued for this part, before the next part is painted.
    FlushOverlays(kNoOverlay);
    return painted;
}

void WidgetManager::QueueOverlay(Widget* widget, int level) {
    overlays_.push_back(Overlay{widget, level, passBound_});
    if (level < lowestOverlay_)
        lowestOverlay_ = level;
}

// Paints round by round, lowest priority first. With 3, 1 and 2 queued and a limit of 2, it paints
// 1 and stops with 2 as the lowest; a later call with kNoOverlay paints 2, then 3. The first round
// does not look at the limit, so PaintTree compares before calling.
void WidgetManager::FlushOverlays(int limit) {
    for (;;) {
        int current = lowestOverlay_, next = kNoOverlay;
        if (current == kNoOverlay) {
            overlays_.clear(); // an entry at the highest priority is dropped unpainted
            return;
        }
        // Index loop: a painted overlay may queue another.
        for (size_t i = 0; i < overlays_.size(); ++i) {
            Overlay& o = overlays_[i];
            if (!o.widget)
                continue;
            if (o.priority != current) {
                if (o.priority < next)
                    next = o.priority;
                continue;
            }
            // Copied out and emptied before painting: an overlay queued meanwhile may move the
            // array and with it o, and an emptied entry is not painted twice.
            Widget* w = o.widget;
            int level = o.priority;
            const IntRect bound = o.bound;
            o.widget = nullptr;
            Graphics g = currentGraphics ? Graphics(*currentGraphics) : Graphics();
            g.bound = bound;
            g.clip = g.clip.IntersectWith(bound);
            PrepareGraphics(g, g.is3D);
            g.Translate(float(-appRect.x) + w->x, float(-appRect.y) + w->y);
            w->PaintOverlayPriority(g, level);
        }
        // Found in the loop, which also saw entries added during the round, so it replaces what
        // QueueOverlay noted meanwhile.
        lowestOverlay_ = next;
        if (next >= limit && next != kNoOverlay)
            return;
    }
}

} // namespace Zestra
