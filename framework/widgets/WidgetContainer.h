#pragma once
// The retained widget tree: a container keeps its children sorted by priority, hands
// flag bits down the update and paint traversals, spreads dirty flags to what overlaps,
// and finds the widget under a point. Containers own none of their children.
#include "framework/graphics/Color.h"

#include <cstddef>
#include <vector>

namespace Zestra {

class Graphics;
class Widget;
class WidgetManager;

// Bits the traversals hand down the tree; each level may change them.
struct WidgetFlag {
    enum : int {
        Update = 1,            // Tick and TickFraction run
        RepaintEachUpdate = 2, // the widget makes itself dirty on every tick
        Paint = 4,             // Paint runs
        Clip = 8,              // painting is clipped to the widget's area
        Mouse = 16,            // the widget and its subtree can be hit
        Focus = 32,            // the widget may keep the focus while a modal widget is set
        Default = Update | Paint | Clip | Mouse | Focus,
    };
};

// Older short names of the same bits.
enum WidgetFlags : int {
    kWidgetUpdate = WidgetFlag::Update,
    kWidgetMarkDirty = WidgetFlag::RepaintEachUpdate,
    kWidgetDraw = WidgetFlag::Paint,
    kWidgetClip = WidgetFlag::Clip,
    kWidgetAllowMouse = WidgetFlag::Mouse,
    kWidgetAllowFocus = WidgetFlag::Focus,
};
constexpr int kDefaultWidgetFlags = WidgetFlag::Default;

// A change of the flags of one widget and its subtree: (flags | add) & ~remove.
struct FlagsChange {
    int add = 0;
    int remove = 0;
    int Apply(int flags) const { return (flags | add) & ~remove; }
};

// What a traversal carries down: the flags of widgets at or in front of the modal
// widget, those of widgets behind it, and whether the modal widget has been passed.
struct TraversalFlags {
    int flags = 0;
    int belowModalFlags = 0;
    bool pastModal = false;
    int InEffect() const { return pastModal ? flags : belowModalFlags; }
};

struct IntPoint {
    int x = 0, y = 0;
};

class WidgetContainer {
public:
    WidgetContainer();
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual IntRect Bounds() const;
    // The two bounds share area; touching edges do not count.
    virtual bool Overlaps(const WidgetContainer* other) const;
    virtual void AttachChild(Widget* widget);
    virtual void DetachChild(Widget* widget);
    virtual bool ContainsChild(const Widget* widget) const;
    virtual void OnChildDisabled(Widget* widget);
    // Children detached from the first; recursive detaches their subtrees too, and
    // deleteThem destroys each one.
    virtual void DetachAllChildren(bool deleteThem, bool recursive);
    virtual void FocusChild(Widget* widget);
    // a comes before b in paint order within this subtree.
    virtual bool IsChildBehind(const Widget* a, const Widget* b) const;
    virtual void InvalidateAll();
    virtual void RaiseChild(Widget* widget);
    virtual void LowerChild(Widget* widget);
    virtual void PlaceChildBehind(Widget* widget, Widget* other);
    virtual void PlaceChildInFront(Widget* widget, Widget* other);
    virtual IntPoint ScreenPosition() const;
    virtual void InvalidateChild(Widget* child);
    virtual void Invalidate();
    virtual void InvalidateChildFully(Widget* child);
    virtual void InvalidateFully();
    virtual void OnAttachedToManager(WidgetManager* manager);
    virtual void OnDetachedFromManager(WidgetManager* manager);
    virtual void Tick();
    virtual void TickTree(TraversalFlags& rec);
    virtual void TickFraction(float fraction);
    virtual void TickTreeFraction(TraversalFlags& rec, float fraction);
    virtual void Paint(Graphics& graphics);
    virtual void PaintTree(TraversalFlags& rec, Graphics& graphics);
    // Painting it and its subtree draws only inside its own area and changes nothing else
    // (nothing moves on, no overlay is queued): a paint whose clip misses that area may
    // leave it out. Widgets that know it say so.
    virtual bool PaintStaysInItsArea() const { return false; }
    // Its own paint (its children's aside) may reach outside its area. Asked of every
    // widget of a subtree whenever one of them changes: a virtual call, not a cast.
    virtual bool PaintsBeyondOwnArea() const { return false; }
    virtual void OnSystemColorsChangedTree();
    virtual void OnSystemColorsChanged();

    // The front-most widget at (x, y) (this container's coordinates) under the flags in
    // effect here; its local coordinates are written only when one is found.
    Widget* HitTestChildren(int x, int y, int flags, bool& found, int& localX, int& localY);

    const std::vector<Widget*>& Children() const { return children; }

    std::vector<Widget*> children; // back to front, sorted by ascending priority; not owned
    WidgetManager* manager = nullptr;
    WidgetContainer* parent = nullptr;
    int lastTickedUpdate = 0;
    int updateCount = 0;
    bool dirty = false;
    float x = 0, y = 0;
    float offsetX = 0, offsetY = 0;
    int width = 0, height = 0;
    bool transparent = false;
    bool clipChildren = true;
    FlagsChange flagsChange;
    int overlayLevel = 0;
    int priority = 0;

protected:
    // Takes a child out of the list, keeping a running tick's place.
    void RemoveAt(size_t index);
    // Puts a widget in by its priority, starting from the asked place.
    void InsertByPriority(Widget* widget, size_t asked);
    size_t IndexOf(const Widget* widget) const;
    // The area scan of a top-level request, done by the container without a parent.
    void InvalidateInFront(size_t index, const Widget* child);

private:
    enum class Place { Front, Back, Behind, InFront };
    // Takes a child out and puts it in again by its priority, asking for the place given.
    void Restack(Widget* widget, Place place, const Widget* other);
    template <class Visit>
    void VisitChildren(TraversalFlags& rec, Visit visit);
    static void DetachFromManager(Widget* widget, WidgetManager* manager);
    // The child's paint, clipped to its own area (the whole-screen zoom about its centre,
    // looked up into zoom when still 0), would draw nothing and may be left out.
    bool MissesClip(const Widget& child, const Graphics& graphics, const TraversalFlags& rec, float& zoom) const;

    // Where the running TickTree / TickTreeFraction of this container stands.
    size_t tickCursor_ = 0;
    bool ticking_ = false;
    bool childrenChanged_ = false;
};

} // namespace Zestra
