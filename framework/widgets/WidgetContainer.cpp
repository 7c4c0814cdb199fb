/*
 * Keeps the links of a widget tree and runs the shared walks over it: ticking, painting, dirty
 * marking and the search for the widget under a point. Flags go down from parent to child, while
 * dirty marks climb through the parents to the container without one, which then compares the
 * areas of its children. The child list runs back to front; ticking and painting follow it, and
 * the point search takes it from the end, so that what was painted last is found first. On
 * detaching, the manager lets go of a widget before the widget's links are cut.
 */
#include "framework/widgets/WidgetContainer.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace Zestra {

namespace {

// Stands for "not in the list"; as the largest size_t it cannot be mistaken for an index.
const size_t kNone = size_t(-1);

// Applies a widget's flag change to both words of a traversal and restores them on
// every way out.
class FlagsScope {
public:
    FlagsScope(TraversalFlags& rec, const FlagsChange& change)
        : rec_(rec), flags_(rec.flags), below_(rec.belowModalFlags) {
        // pastModal is left out of the saved state on purpose: once the modal widget is met deep
        // in one subtree, the widgets visited after it must still count as in front of it.
        rec.flags = change.Apply(rec.flags);
        rec.belowModalFlags = change.Apply(rec.belowModalFlags);
    }
    ~FlagsScope() {
        rec_.flags = flags_;
        rec_.belowModalFlags = below_;
    }
    FlagsScope(const FlagsScope&) = delete;
    FlagsScope& operator=(const FlagsScope&) = delete;

private:
    TraversalFlags& rec_;
    int flags_, below_;
};

// 1: a comes first in paint order, 2: b does, 0: neither is in the subtree.
int PaintOrderWalk(const WidgetContainer* container, const Widget* a, const Widget* b) {
    // Depth first, a parent ahead of its own children. With children [P, Q] and R inside P the
    // order is P, R, Q, so an ancestor counts as behind its descendants.
    for (const Widget* child : container->children) {
        if (child == a)
            return 1;
        if (child == b)
            return 2;
        if (int r = PaintOrderWalk(child, a, b))
            return r;
    }
    return 0;
}

// Clears the flags below as well as the widget's own: a child left dirty would make
// InvalidateChild return early and swallow its next change.
void ClearDirtyTree(WidgetContainer* widget) {
    widget->dirty = false;
    for (Widget* child : widget->children)
        ClearDirtyTree(child);
}

} // namespace

WidgetContainer::WidgetContainer() = default;

WidgetContainer::~WidgetContainer() = default;

// The float position is cut toward zero, so x = 10.7 gives 10 and x = -0.5 gives 0.
IntRect WidgetContainer::Bounds() const { return IntRect(int(x), int(y), width, height); }

bool WidgetContainer::Overlaps(const WidgetContainer* other) const {
    IntRect a = Bounds(), b = other->Bounds();
    // Strict comparisons: with a at 0 and 10 wide, b at 10 does not overlap, because 10 < 10
    // fails.
    return b.x < a.x + a.width && a.x < b.x + b.width && b.y < a.y + a.height && a.y < b.y + b.height;
}

size_t WidgetContainer::IndexOf(const Widget* widget) const {
    // From the end: a widget leaving its list, or one just added, is most often there.
    for (size_t i = children.size(); i-- > 0;)
        if (children[i] == widget)
            return i;
    return kNone;
}

// Only AttachChild and DetachChild change the list, and they keep each child's parent.
bool WidgetContainer::ContainsChild(const Widget* widget) const { return widget && widget->parent == this; }

void WidgetContainer::RemoveAt(size_t index) {
    children.erase(children.begin() + long(index));
    if (!ticking_)
        return;
    // Erasing ahead of the cursor moves the child being visited down by one. With the cursor at 2
    // and index 0 removed, that child is now at 1.
    if (index < tickCursor_)
        --tickCursor_;
    else if (index == tickCursor_)
        childrenChanged_ = true; // the cursor now stands on the following child
}

// Finds the place nearest to the asked one that keeps the list sorted. For priorities [0, 0, 5], a
// new 0 asked at the end walks back to index 2, in front of its equals; a new 5 asked at 0 walks
// forward to index 2, behind its equal.
void WidgetContainer::InsertByPriority(Widget* widget, size_t asked) {
    size_t n = children.size();
    size_t i = asked > n ? n : asked;
    while (i < n && children[i]->priority < widget->priority)
        ++i;
    if (!(i < n && (children[i]->priority == widget->priority || i == 0))) {
        while (i > 0 && children[i - 1]->priority > widget->priority)
            --i;
    }
    children.insert(children.begin() + long(i), widget);
    // An insertion at or before the cursor pushes the current child up by one; the cursor follows,
    // or that child would be visited again.
    if (ticking_ && i <= tickCursor_)
        ++tickCursor_;
}

void WidgetContainer::AttachChild(Widget* widget) {
    // Null, the container itself and a child already held here are ignored, so attaching twice
    // neither duplicates nor restacks the widget.
    if (!widget || widget == this || ContainsChild(widget))
        return;
    // A widget lives in one list only: another container lets it go first.
    if (widget->parent)
        widget->parent->DetachChild(widget);
    InsertByPriority(widget, children.size());
    // Both links are set before the callbacks below, since InvalidateFully climbs through parent.
    // The hover is refreshed because the new widget may lie under a resting pointer.
    widget->manager = manager;
    widget->parent = this;
    if (manager) {
        widget->OnAttachedToManager(manager);
        widget->InvalidateFully();
        manager->RefreshHover();
    }
    Invalidate();
}

// Takes a whole subtree off its manager, deepest widgets first. The manager link is cleared last
// in each step, so the callbacks can still use it, and a widget without a manager ends the
// descent.
void WidgetContainer::DetachFromManager(Widget* widget, WidgetManager* manager) {
    if (!widget->manager)
        return;
    for (size_t i = 0; i < widget->children.size(); ++i)
        DetachFromManager(widget->children[i], manager);
    manager->OnChildDisabled(widget);
    manager->ForgetInModalStack(widget);
    widget->OnDetachedFromManager(manager);
    widget->InvalidateFully();
    widget->manager = nullptr;
}

void WidgetContainer::DetachChild(Widget* widget) {
    if (!ContainsChild(widget))
        return;
    if (widget->manager)
        DetachFromManager(widget, widget->manager);
    // Up to here the widget was still linked and listed, which InvalidateFully needs to mark what
    // it covered. The index is looked up only now because the callbacks may have changed the list.
    widget->parent = nullptr;
    size_t index = IndexOf(widget);
    if (index != kNone)
        RemoveAt(index);
}

void WidgetContainer::OnChildDisabled(Widget*) {}

// The front child is taken until none is left, so callbacks that change the list do no harm to the
// loop. A child is off the manager before its own subtree is taken apart, and is deleted last.
void WidgetContainer::DetachAllChildren(bool deleteThem, bool recursive) {
    while (!children.empty()) {
        Widget* child = children.front();
        DetachChild(child);
        if (recursive)
            child->DetachAllChildren(deleteThem, recursive);
        if (deleteThem)
            delete child;
    }
}

void WidgetContainer::FocusChild(Widget*) {}

bool WidgetContainer::IsChildBehind(const Widget* a, const Widget* b) const { return PaintOrderWalk(this, a, b) == 1; }

void WidgetContainer::InvalidateAll() {
    Invalidate();
    for (size_t i = 0; i < children.size(); ++i) {
        // Set before the call below: the child's own Invalidate then finds it dirty and stops,
        // instead of climbing and comparing areas again for each widget.
        children[i]->dirty = true;
        children[i]->InvalidateAll();
    }
}

// With equal priorities [A, B, C], placing A in front of B leaves [B, C], finds B at 0, asks for 1
// and gives [B, A, C]. If other is not a child here, the widget goes to the front of its priority.
void WidgetContainer::Restack(Widget* widget, Place place, const Widget* other) {
    size_t index = IndexOf(widget);
    if (index == kNone)
        return;
    RemoveAt(index);
    size_t asked = children.size();
    if (place == Place::Back) {
        asked = 0;
    } else if (place != Place::Front) {
        // Looked up after the removal, which may have shifted it.
        size_t at = IndexOf(other);
        if (at != kNone)
            asked = place == Place::Behind ? at : at + 1;
    }
    InsertByPriority(widget, asked);
    widget->OnRestacked();
}

void WidgetContainer::RaiseChild(Widget* widget) { Restack(widget, Place::Front, nullptr); }
void WidgetContainer::LowerChild(Widget* widget) { Restack(widget, Place::Back, nullptr); }
void WidgetContainer::PlaceChildBehind(Widget* widget, Widget* other) { Restack(widget, Place::Behind, other); }
void WidgetContainer::PlaceChildInFront(Widget* widget, Widget* other) { Restack(widget, Place::InFront, other); }

// Each level is cut to whole pixels before adding, so two nested offsets of 0.6 give 0 and not 1.
IntPoint WidgetContainer::ScreenPosition() const {
    IntPoint p{int(x), int(y)};
    if (parent) {
        IntPoint q = parent->ScreenPosition();
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

// Only a container without parent (the manager) holds widgets whose areas are compared.
void WidgetContainer::InvalidateChild(Widget* child) {
    // A dirty child has passed its mark on already. This also ends the recursion among widgets
    // that overlap one another, which is why the flag is set below before the areas are scanned.
    if (child->dirty)
        return;
    Invalidate();
    child->dirty = true;
    if (parent)
        return;
    // What lies behind shows through a transparent child, so the widgets behind it have to be
    // repainted too.
    if (child->transparent) {
        InvalidateChildFully(child);
        return;
    }
    size_t index = IndexOf(child);
    if (index != kNone)
        InvalidateInFront(index, child);
}

void WidgetContainer::InvalidateInFront(size_t index, const Widget* child) {
    for (size_t k = index + 1; k < children.size(); ++k) {
        Widget* b = children[k];
        // The marking spreads in a chain: if B overlaps A and C overlaps only B, a change of A
        // marks B, and B's own scan marks C.
        if (b->visible && b->Overlaps(child))
            InvalidateChild(b);
    }
}

void WidgetContainer::Invalidate() {
    // The cast holds because AttachChild, which sets parent, takes nothing but Widgets.
    if (parent)
        parent->InvalidateChild(static_cast<Widget*>(this));
    else
        dirty = true;
}

void WidgetContainer::InvalidateChildFully(Widget* child) {
    // Unlike InvalidateChild this goes on even when the child is already dirty: the widgets behind
    // it may not have been marked yet, for instance when it is being detached.
    InvalidateFully();
    child->dirty = true;
    if (parent)
        return;
    size_t index = IndexOf(child);
    if (index == kNone)
        return;
    // The part of the child inside the container. For a child at x = -20, 100 wide, that is
    // columns 0 to 79, and the cover test below looks at its first and last pixel, two opposite
    // corners.
    IntRect seen = IntRect(0, 0, width, height).IntersectWith(child->Bounds());
    for (size_t k = index; k-- > 0;) {
        Widget* b = children[k];
        if (!b->visible)
            continue;
        if (!b->transparent && !b->translucent && b->ContainsPoint(seen.x, seen.y) &&
            b->ContainsPoint(seen.x + seen.width - 1, seen.y + seen.height - 1)) {
            b->Invalidate(); // it covers all that shows of the child: nothing further back shows
            break;
        }
        if (b->Overlaps(child))
            InvalidateChild(b);
    }
    InvalidateInFront(index, child);
}

void WidgetContainer::InvalidateFully() {
    if (parent)
        parent->InvalidateChildFully(static_cast<Widget*>(this));
    else
        dirty = true;
}

// Hands the manager down level by level. An override that does not call this leaves its subtree
// without a manager.
void WidgetContainer::OnAttachedToManager(WidgetManager* newManager) {
    for (size_t i = 0; i < children.size(); ++i) {
        Widget* child = children[i];
        child->manager = newManager;
        child->OnAttachedToManager(newManager);
        Invalidate();
    }
}

// DetachFromManager has already been through the children when it calls this, so an override may
// run more than once for one detachment and has to bear it.
void WidgetContainer::OnDetachedFromManager(WidgetManager* oldManager) {
    for (size_t i = 0; i < children.size(); ++i) {
        Widget* child = children[i];
        oldManager->OnChildDisabled(child);
        child->OnDetachedFromManager(oldManager);
        child->manager = nullptr;
    }
}

void WidgetContainer::Tick() { ++updateCount; }

// Through the update cursor, so that children leaving or moving during the visit are
// neither skipped nor visited twice in a row.
template <class Visit>
void WidgetContainer::VisitChildren(TraversalFlags& rec, Visit visit) {
    // Saved because a visit may start another walk over this same container; the outer walk then
    // finds its own place again.
    size_t savedCursor = tickCursor_;
    bool savedTicking = ticking_, savedChanged = childrenChanged_;
    ticking_ = true;
    tickCursor_ = 0;
    while (tickCursor_ < children.size()) {
        childrenChanged_ = false;
        Widget* child = children[tickCursor_];
        // Set before the visit, so that the modal widget itself already gets the flags of the
        // front part.
        if (manager && child == manager->modal)
            rec.pastModal = true;
        visit(child);
        // If the child at cursor 1 of [A, B, C] detaches itself, C slides to 1; the cursor stays
        // there and C is next.
        if (!childrenChanged_)
            ++tickCursor_;
    }
    tickCursor_ = savedCursor;
    ticking_ = savedTicking;
    childrenChanged_ = savedChanged;
}

void WidgetContainer::TickTree(TraversalFlags& rec) {
    FlagsScope scope(rec, flagsChange);
    int flags = rec.InEffect();
    if (flags & WidgetFlag::RepaintEachUpdate)
        Invalidate();
    if (!manager)
        return;
    // The stored count lets a widget tick once per update, even when it moves to the front during
    // its visit and is met a second time.
    if ((flags & WidgetFlag::Update) && manager->updateCount != lastTickedUpdate) {
        lastTickedUpdate = manager->updateCount;
        Tick();
    }
    // Children are visited even where Update is off, since a child's own add bits can switch it on
    // again.
    VisitChildren(rec, [&rec](Widget* child) { child->TickTree(rec); });
}

void WidgetContainer::TickFraction(float) {}

void WidgetContainer::TickTreeFraction(TraversalFlags& rec, float fraction) {
    FlagsScope scope(rec, flagsChange);
    if (rec.InEffect() & WidgetFlag::Update)
        TickFraction(fraction);
    VisitChildren(rec, [&rec, fraction](Widget* child) { child->TickTreeFraction(rec, fraction); });
}

void WidgetContainer::Paint(Graphics&) {}

void WidgetContainer::PaintTree(TraversalFlags& rec, Graphics& graphics) {
    // Queued overlays of a lower level belong beneath this widget and are painted before it.
    if (manager && manager->LowestQueuedOverlay() < overlayLevel)
        manager->FlushOverlays(overlayLevel);
    FlagsScope scope(rec, flagsChange);
    int flags = rec.InEffect();
    if (clipChildren && (flags & WidgetFlag::Clip)) {
        // The widget's own area, scaled with the whole-screen zoom about its centre.
        float px = 0, py = 0, s = 1.0f;
        if (manager && manager->application)
            manager->application->GetScreenTransform(&px, &py, &s);
        // For a width of 200 and a zoom of 1.5 the clip runs from -50 over 300 pixels, to 250,
        // still centred on 100. At zoom 1 it is the plain area.
        graphics.IntersectClip(int(float(-width) * (s - 1) * 0.5f), int(float(-height) * (s - 1) * 0.5f),
                               int(float(width) * s), int(float(height) * s));
    }
    if (children.empty()) {
        if (flags & WidgetFlag::Paint)
            Paint(graphics);
        return;
    }
    if (flags & WidgetFlag::Paint) {
        // A plain copy of the state rather than the state stack: painting allocates nothing.
        GraphicsState saved = graphics;
        Paint(graphics);
        // Puts back what Paint changed, so the children start from the state this widget was
        // given.
        static_cast<GraphicsState&>(graphics) = saved;
    }
    float zoom = 0; // the whole-screen zoom, asked for once
    for (size_t i = 0; i < children.size(); ++i) {
        Widget* child = children[i];
        if (!child->visible) {
            // Hidden, it is painted as it stands when shown; a dirty flag kept meanwhile
            // would stop its later changes from reaching the widgets it lies in.
            ClearDirtyTree(child);
            continue;
        }
        if (manager && child == manager->modal)
            rec.pastModal = true;
        float dx = 0, dy = 0, scale = 1.0f;
        child->GetScreenTransform(dx, dy, scale);
        // Each child paints on its own copy, so its offset and clip do not reach the next sibling.
        Graphics copy(graphics);
        copy.Translate(dx, dy);
        if (MissesClip(*child, copy, rec, zoom)) {
            // Its own area, to which its paint would be clipped, lies wholly outside; the
            // overlays queued below it still come first.
            if (manager && manager->LowestQueuedOverlay() < child->overlayLevel)
                manager->FlushOverlays(child->overlayLevel);
            ClearDirtyTree(child);
            continue;
        }
        child->PaintTree(rec, copy);
        // Cleared after the painting: until then an Invalidate from a child that was already dirty
        // returns at once.
        child->dirty = false;
    }
}

bool WidgetContainer::MissesClip(const Widget& child, const Graphics& graphics, const TraversalFlags& rec,
                                 float& zoom) const {
    // The child may be left out only if it clips itself, the Clip bit is in effect for it and it
    // promises to stay in its area; otherwise its paint could still show.
    if (!child.clipChildren || !(child.flagsChange.Apply(rec.InEffect()) & WidgetFlag::Clip) ||
        !child.PaintStaysInItsArea())
        return false;
    // The modal widget inside it would change the flags of the widgets painted after it.
    if (manager && manager->modal && !rec.pastModal)
        for (const WidgetContainer* w = manager->modal; w; w = w->parent)
            if (w == &child)
                return false;
    // 0 means not asked yet; the value goes back through the reference and serves the remaining
    // siblings.
    if (zoom == 0) {
        float px = 0, py = 0;
        zoom = 1.0f;
        if (manager && manager->application)
            manager->application->GetScreenTransform(&px, &py, &zoom);
    }
    const float s = zoom;
    // The same rectangle that PaintTree clips to. The two must stay alike, or a child with visible
    // pixels could be skipped.
    return graphics.ClipMisses(int(float(-child.width) * (s - 1) * 0.5f), int(float(-child.height) * (s - 1) * 0.5f),
                               int(float(child.width) * s), int(float(child.height) * s));
}

void WidgetContainer::OnSystemColorsChangedTree() {
    OnSystemColorsChanged();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->OnSystemColorsChangedTree();
}

void WidgetContainer::OnSystemColorsChanged() {}

// Searches depth first from the front. A child's own children are tried before its area is tested,
// so one that reaches beyond its parent can still be hit. A disabled widget is returned like
// others.
Widget* WidgetContainer::HitTestChildren(int px, int py, int flags, bool& found, int& localX, int& localY) {
    flags = flagsChange.Apply(flags);
    bool behindModal = false;
    for (size_t k = children.size(); k-- > 0;) {
        Widget* child = children[k];
        int f = child->flagsChange.Apply(flags);
        // Applied on top of the child's own change, so a child behind the modal widget cannot add
        // back a bit that the modal change removes.
        if (behindModal && manager)
            f = manager->belowModalChange.Apply(f);
        if ((f & WidgetFlag::Mouse) && child->visible) {
            // From this container's coordinates to the child's: px = 15 with the child at x = 10
            // gives 5.
            int cx = int(float(px) - child->x), cy = int(float(py) - child->y);
            bool inner = false;
            // A widget without children has none to find: no call for it (most widgets).
            if (Widget* hit = child->children.empty() ? nullptr
                                                      : child->HitTestChildren(cx, cy, f, inner, localX, localY)) {
                found = true;
                return hit;
            }
            // A child that is not hittable lets the point through to what is behind it.
            // InnerBounds is compared in this container's coordinates, while IsOpaqueAt gets local
            // ones.
            if (child->hittable) {
                IntRect r = child->InnerBounds();
                if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height && child->IsOpaqueAt(cx, cy)) {
                    found = true;
                    localX = cx;
                    localY = cy;
                    return child;
                }
            }
        }
        // Noted after the test, as the walk goes front to back: the modal widget keeps its full
        // flags and those after it lose theirs.
        if (manager && child == manager->modal)
            behindModal = true;
    }
    found = false;
    return nullptr;
}

} // namespace Zestra
