/*
 * Gives a widget its properties by name, index, text or number, its repaint requests, its place on
 * the screen and its editor and pointer handling. Names resolve to an index in the class's
 * property table, and writes by text or number pass through WriteWatched. That asks for a repaint
 * when a visible widget's value changed: of the widget's own area if PaintArea can work it out,
 * otherwise of the whole screen. Editor requests arrive in HandleEvent and are answered with
 * events sent through g_pHxManager. Pointer input runs the widget's callbacks, or becomes editor
 * events while the editor is active.
 */
#include "engine/ui/hxWidgetCore.h"

#include "engine/ui/hxAnimationLink.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxManager.h"
#include "framework/Utilities.h"
#include "framework/app/EngineHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kControlKey = 0x11;
// How long the grey flash of a newly selected widget lasts; PaintWidget compares it with the time
// since selectionTime.
constexpr uint32_t kFlashMs = 150;

// The widget and every widget it lies in are visible, up to the manager.
bool ShownOn(const Zestra::Widget* widget, const Zestra::WidgetManager* manager) {
    // Climbs from the widget to its top-level ancestor. A chain that ends without reaching the
    // manager belongs to a detached widget, which counts as not shown even if its visible flag is
    // set.
    for (;;) {
        if (!widget->visible)
            return false;
        const Zestra::WidgetContainer* parent = widget->parent;
        if (parent == manager)
            return true;
        if (!parent)
            return false;
        widget = static_cast<const Zestra::Widget*>(parent); // only the manager is no widget
    }
}

} // namespace

// Both the table and the create info may be null: the widget then has no properties, or no class
// name and parent. The name is kept as a pointer, not copied, so the caller's text has to live
// until the registry points name_ at its own key.
hxWidgetCore::hxWidgetCore(const hxPropertyDesc* table, const hxWidgetCreateInfo* info)
    : propertyTable(table), className(info && info->className ? info->className : ""),
      hxParent(info ? info->parent : nullptr),
      // Long ago, so that nothing flashes.
      selectionTime(platform::GetTickCount() - 10000) {
    if (info && info->name)
        name_ = info->name;
    // The table ends at the entry with a null name. The count found here is the bound that the
    // index checks below rely on.
    if (propertyTable)
        while (propertyTable[propertyCount].name)
            ++propertyCount;
}

// True implies that g_pHxManager exists, which lets the pointer code use it without a check of its
// own once this has returned true.
bool hxWidgetCore::EditorActive() { return g_pHxManager && g_pHxManager->EditorMode(); }

// An index outside the table gives an empty string, not null, so callers can compare or print the
// result directly.
const char* hxWidgetCore::PropertyName(int index) {
    return index >= 0 && index < propertyCount ? propertyTable[index].name : "";
}

void hxWidgetCore::GetPropertyText(int index, std::string& out) {
    if (index < 0 || index >= propertyCount)
        return;
    const hxPropertyDesc& property = propertyTable[index];
    // An entry without a getter leaves out as it was, so a caller that reuses its string has to
    // clear it first.
    if (property.get)
        property.get(*this, property, out);
}

// Runs the write and asks for a repaint if it changed what the property reads as. The write itself
// happens exactly once on each path; only the comparison around it is skipped when its result
// could not matter.
template <class Write>
void hxWidgetCore::WriteWatched(const hxPropertyDesc& property, const Write& write) {
    Zestra::Widget* frame = GetFrameworkWidget();
    Zestra::WidgetManager* manager = frame->manager;
    // Values written again unchanged (the cursor's place on every frame, an animation's
    // held key) and changes of widgets that do not show (a hidden cursor's pulse) leave a
    // still screen still; they are looked at only while that can matter.
    // Nor while the widget's part of the screen is to be painted anyway (a move asks for
    // its new part by itself).
    const bool judge = manager && !manager->RepaintPending() && areaAskedAtPass_ != manager->PassCount();
    // Visibility is taken before and after the write because the write may be what hides or shows
    // the widget. Either state being visible is enough to need a repaint: a widget just hidden has
    // to be cleared from the screen.
    const bool shownBefore = judge && ShownOn(frame, manager);
    if (judge && property.number) {
        // A number's text follows from its value: only a changed value is written out.
        const double before = property.number(*this, property);
        write();
        // The setter may itself have asked for a full repaint, which makes the comparison
        // pointless.
        if (manager->RepaintPending() || !(shownBefore || ShownOn(frame, manager)))
            return;
        const double after = property.number(*this, property);
        // Compares bits, so a NaN written over the same NaN counts as unchanged. Values with
        // different bits, such as 0 and -0, go on to the comparison of their texts.
        if (std::memcmp(&before, &after, sizeof before) == 0)
            return;
        std::string beforeText, afterText;
        hxProp::WriteText(property, before, beforeText);
        hxProp::WriteText(property, after, afterText);
        // Two numbers that differ only beyond the digits of the property's text form read the same
        // and cause no repaint.
        if (afterText != beforeText)
            NotePictureChange();
        return;
    }
    std::string before;
    if (judge && property.get)
        property.get(*this, property, before);
    write();
    if (!judge || manager->RepaintPending() || !(shownBefore || ShownOn(frame, manager)))
        return;
    std::string after;
    if (property.get)
        property.get(*this, property, after);
    // Without a getter there is nothing to compare, so such a write counts as a change.
    if (!property.get || after != before)
        NotePictureChange();
}

void hxWidgetCore::SetPropertyText(int index, const char* text, int setFlags) {
    if (index < 0 || index >= propertyCount)
        return;
    const hxPropertyDesc& property = propertyTable[index];
    // An entry without a setter is read-only; the write is dropped without a notification.
    if (!property.set)
        return;
    // Setters get an empty string in place of null, so they need no null check of their own.
    WriteWatched(property, [&] { property.set(*this, property, index, text ? text : "", setFlags); });
}

// Writes a number with the same result as writing its text. Entries with a number setter skip the
// formatting and parsing; the others get the text the form calls for.
void hxWidgetCore::SetNumber(int index, double value, int textForm, int setFlags) {
    if (index < 0 || index >= propertyCount)
        return;
    const hxPropertyDesc& property = propertyTable[index];
    if (!property.setNumber) {
        // The integer form cuts off the fraction: 2.7 is written as "2".
        if (textForm == hxNumberInt)
            SetPropertyText(index, IntToString(int(value)).c_str(), setFlags);
        else if (textForm == hxNumberFloat)
            SetPropertyText(index, FloatToString(float(value)).c_str(), setFlags);
        else
            SetPropertyText(index, FormatFloatProperty(float(value), true).c_str(), setFlags);
        return;
    }
    // Reduces the value to what its text would read as, before the setter sees it. In the "%.6g"
    // form 1234.5678 becomes 1234.57, so animations and layouts store the same number whichever
    // way they write it.
    const double read = hxProp::AsRead(property, textForm, value);
    WriteWatched(property, [&] { property.setNumber(*this, property, index, read, setFlags); });
}

void hxWidgetCore::SetNumberByName(const char* name, double value, int textForm, int setFlags) {
    SetNumber(FindPropertyIndex(name), value, textForm, setFlags);
}

// Asks for the smallest repaint that is sure to cover the widget. When its area cannot be worked
// out the whole screen is repainted; a widget without a manager has nothing to repaint.
void hxWidgetCore::NotePictureChange() {
    if (InvalidateOwnArea())
        return;
    if (Zestra::WidgetManager* manager = GetFrameworkWidget()->manager)
        manager->RepaintAll();
}

bool hxWidgetCore::InvalidateOwnArea() {
    Zestra::WidgetManager* owner = GetFrameworkWidget()->manager;
    // A widget that repaints itself in each pass needs no area, only a pass to happen. The editor
    // is excepted and takes the ordinary way.
    if (RepaintsItselfEachPass() && owner && !EditorActive()) {
        owner->WantPass();
        return true;
    }
    Zestra::IntRect area;
    if (!PaintArea(area))
        return false;
    // Needs no null check: PaintArea returns false when there is no manager.
    Zestra::WidgetManager* manager = GetFrameworkWidget()->manager;
    manager->InvalidateArea(area);
    // Remembers the pass in which the area was asked for. Until the pass count moves on,
    // WriteWatched skips its comparisons, as this part is going to be painted anyway.
    areaAskedAtPass_ = manager->PassCount();
    return true;
}

// Works out the screen rectangle that bounds the widget's painting by replaying the clips of the
// widgets around it. False means no bound can be given and the caller has to repaint everything;
// true with an empty area means no request is needed beyond what is already pending.
bool hxWidgetCore::PaintArea(Zestra::IntRect& area) {
    Zestra::Widget* frame = GetFrameworkWidget();
    Zestra::WidgetManager* manager = frame->manager;
    // The bound holds only while painting is clipped and neither the widget nor a descendant
    // paints outside its own area. In the editor no bound is attempted.
    if (!manager || !manager->screenImage || EditorActive() || !(manager->EffectiveFlags() & Zestra::WidgetFlag::Clip) ||
        PaintsBeyond(frame))
        return false;
    // The widgets it lies in, up to the top-level one.
    Zestra::Widget* chain[kMaxPaintDepth];
    int n = 0;
    for (Zestra::Widget* w = frame;;) {
        // The chain array is full and another ancestor remains, so the clips cannot all be
        // followed; the caller falls back to a full repaint.
        if (n == kMaxPaintDepth)
            return false;
        chain[n++] = w;
        Zestra::WidgetContainer* parent = w->parent;
        if (parent == manager)
            break;
        if (!parent)
            return false;
        w = static_cast<Zestra::Widget*>(parent); // only the manager is no widget
    }
    if (n < 2)
        return false; // the framework paints top-level widgets whole
    Zestra::Widget* top = chain[n - 1];
    area = Zestra::IntRect();
    // The top-level widget is already marked for painting, so the empty area suffices.
    if (top->dirty)
        return true;
    // The translations and clips of the paint pass, step by step as it makes them.
    float px = 0, py = 0, s = 1.0f;
    if (manager->application)
        manager->application->GetScreenTransform(&px, &py, &s);
    // Added one term at a time: float sums grouped differently may round differently, and the
    // rectangle could then miss the painted one by a pixel.
    float tx = 0, ty = 0;
    tx += float(-manager->appRect.x);
    ty += float(-manager->appRect.y);
    tx += top->x;
    ty += top->y;
    Zestra::IntRect clip(0, 0, manager->screenImage->width, manager->screenImage->height);
    // From the top-level widget inwards, so that each clip narrows the one around it. The
    // top-level widget's own position is already in tx and ty, hence the exception for the first
    // turn.
    for (int i = n - 1; i >= 0; --i) {
        Zestra::Widget* w = chain[i];
        if (i != n - 1) {
            float dx = 0, dy = 0, scale = 1.0f;
            w->GetScreenTransform(dx, dy, scale);
            tx += dx;
            ty += dy;
        }
        // A widget that switches clipping off can paint past the rectangles gathered so far, so
        // they bound nothing.
        if (w->flagsChange.remove & Zestra::WidgetFlag::Clip)
            return false;
        // A widget that does not clip its children adds no bound, so the area found may be larger
        // than the widget itself.
        if (w->clipChildren) {
            // The zoom grows a widget around its centre. With a width of 200 and a scale of 1.5, x
            // is -50 and the scaled width 300: at tx 100 the clip runs from 50 to 350, still
            // centred on 200.
            const int x = int(float(-w->width) * (s - 1) * 0.5f), y = int(float(-w->height) * (s - 1) * 0.5f);
            clip = clip.IntersectWith(Zestra::IntRect(int(float(x) + tx), int(float(y) + ty), int(float(w->width) * s),
                                                      int(float(w->height) * s)));
        }
    }
    area = clip;
    return true;
}

// True only if the widget and its direct children all vouch for their own painting; one child that
// does not is enough to spoil it.
bool hxWidgetCore::PaintStaysInside(const Zestra::Widget& self) const {
    if (EditorActive() || PaintsBeyondItsArea() || RepaintsItselfEachPass())
        return false;
    for (const Zestra::Widget* child : self.children)
        if (!child->PaintStaysInItsArea())
            return false;
    return true;
}

// Searches the whole subtree, since a descendant at any depth can paint outside the area.
bool hxWidgetCore::PaintsBeyond(Zestra::Widget* widget) {
    if (widget->PaintsBeyondOwnArea())
        return true;
    for (Zestra::Widget* child : widget->children)
        if (PaintsBeyond(child))
            return true;
    return false;
}

// Returns the first entry with exactly this name, case included, or -1 for a null or unknown name.
// The index functions refuse -1, so reading an unknown property by name leaves the output alone
// and writing one does nothing.
int hxWidgetCore::FindPropertyIndex(const char* name) const {
    if (!name)
        return -1;
    // Looked up by name on every get and set: the first letter rules out most entries
    // without a call.
    for (int i = 0; i < propertyCount; ++i)
        if (propertyTable[i].name[0] == name[0] && std::strcmp(propertyTable[i].name, name) == 0)
            return i;
    return -1;
}

void hxWidgetCore::GetPropertyTextByName(const char* name, std::string& out) {
    GetPropertyText(FindPropertyIndex(name), out);
}

void hxWidgetCore::SetPropertyByName(const char* name, const char* text, int setFlags) {
    SetPropertyText(FindPropertyIndex(name), text, setFlags);
}

// Other properties go through their text, where atoi stops at the first character that is not part
// of an integer: "2.75" gives 2. A bad index or text without a leading number gives 0.
int hxWidgetCore::GetInt(int index) {
    // The text of an int is "%d" of it, which atoi reads back as it was.
    if (index >= 0 && index < propertyCount && propertyTable[index].number && propertyTable[index].form == hxTextInt)
        return int(propertyTable[index].number(*this, propertyTable[index]));
    std::string text;
    GetPropertyText(index, text);
    return std::atoi(text.c_str());
}

float hxWidgetCore::GetFloat(int index) {
    // ReadBack gives the number its text would read as, so both ways through this method agree to
    // the last digit.
    if (index >= 0 && index < propertyCount && propertyTable[index].number)
        return hxProp::ReadBack(propertyTable[index], propertyTable[index].number(*this, propertyTable[index]));
    std::string text;
    GetPropertyText(index, text);
    return PropertyFloat(text.c_str());
}

int hxWidgetCore::GetIntByName(const char* name) { return GetInt(FindPropertyIndex(name)); }
float hxWidgetCore::GetFloatByName(const char* name) { return GetFloat(FindPropertyIndex(name)); }

// A double holds any 32-bit int exactly, so nothing is lost on the way through SetNumber.
void hxWidgetCore::SetInt(int index, int value, int setFlags) { SetNumber(index, value, hxNumberInt, setFlags); }

void hxWidgetCore::SetIntByName(const char* name, int value, int setFlags) {
    SetInt(FindPropertyIndex(name), value, setFlags);
}

void hxWidgetCore::SetFloat(int index, float value, int setFlags) { SetNumber(index, value, hxNumberFloat, setFlags); }

void hxWidgetCore::SetFloatByName(const char* name, float value, int setFlags) {
    SetFloat(FindPropertyIndex(name), value, setFlags);
}

int hxWidgetCore::GetWidth() { return GetFrameworkWidget()->width; }
int hxWidgetCore::GetHeight() { return GetFrameworkWidget()->height; }

float hxWidgetCore::LayerOffsetX() {
    return g_pHxManager ? g_pHxManager->LayerOffsetX(hxManager::ClampLayer(layer)) : 0.0f;
}

float hxWidgetCore::LayerOffsetY() {
    return g_pHxManager ? g_pHxManager->LayerOffsetY(hxManager::ClampLayer(layer)) : 0.0f;
}

// left and top are the layout's coordinates; Reposition derives the framework position from them,
// so a change of either has to be followed by it.
void hxWidgetCore::SetLeft(float value) {
    left = value;
    Reposition();
}

void hxWidgetCore::SetTop(float value) {
    top = value;
    Reposition();
}

// A widget directly on a screen, or without a parent, is not nested and gets the layer's shift and
// the centring itself.
bool hxWidgetCore::Nested() {
    hxWidget* parent = GetParent();
    return parent && std::strcmp(parent->GetClassName(), "Screen") != 0;
}

void hxWidgetCore::Reposition() {
    // A widget inside another stands in its parent's coordinates, which carry the layer's
    // shift and the wide screen's centring already.
    if (Nested()) {
        GetFrameworkWidget()->SetPosition(left, top);
        return;
    }
    int centring = g_pHxManager ? g_pHxManager->CentringOffset() : 0;
    // Centring applies to x only. A left of 10 on a layer shifted by 5, with a centring of 80,
    // stands at 95.
    GetFrameworkWidget()->SetPosition(LayerOffsetX() + left + float(centring), LayerOffsetY() + top);
}

// Gives the widget's position and scale under the host's zoom, with the position in the
// coordinates of its container. Without a host the scale is 1 and the position stays unzoomed.
void hxWidgetCore::GetScreenTransform(float* outX, float* outY, float* outScale) {
    Zestra::Widget* frame = GetFrameworkWidget();
    float cx = 0, cy = 0, scale = 1.0f;
    if (Zestra::EngineHost* host = g_pHxManager ? g_pHxManager->Host() : nullptr)
        host->GetScreenTransform(&cx, &cy, &scale);
    float x = frame->x + frame->offsetX;
    float y = frame->y + frame->offsetY;
    if (layer != 0) {
        scale = 1.0f; // only layer 0 follows the zoom
    } else {
        // Zooms the widget's centre about the point (cx, cy), then steps back by half the unscaled
        // size. With x 100, width 40, cx 200 and scale 2, the centre moves from 120 to 40 and x
        // becomes 20.
        int hw = frame->width / 2, hh = frame->height / 2;
        x = (x + float(hw) - cx) * scale + cx - float(hw);
        y = (y + float(hh) - cy) * scale + cy - float(hh);
    }
    *outX = x;
    *outY = y;
    *outScale = scale;
}

// Limits drawing to the layer's clip rectangle, converted into the widget's own coordinates by
// subtracting the widget's position.
void hxWidgetCore::PaintClipped(Zestra::Graphics* graphics) {
    if (!graphics || !g_pHxManager)
        return;
    float x, y, s;
    GetScreenTransform(&x, &y, &s);
    // A nested widget's position is relative to its parent, so the parent's place on the screen is
    // added before the layer's rectangle is compared with it.
    if (Nested() && GetFrameworkWidget()->parent) {
        const Zestra::IntPoint at = GetFrameworkWidget()->parent->ScreenPosition();
        x += float(at.x);
        y += float(at.y);
    }
    int c = g_pHxManager->CentringOffset();
    const Zestra::IntRect& r = g_pHxManager->LayerClip(hxManager::ClampLayer(layer));
    // The centring is taken out of x first, because the layer's rectangle does not include it: a
    // rectangle at 0 and a widget at 180 with a centring of 80 give a clip starting at -100.
    graphics->IntersectClip(r.x - int(x - float(c)), r.y - int(y), int(float(r.width) * s), int(float(r.height) * s));
}

// The widget is out of its container while its priority changes and is attached again under the
// new one, so the container places it afresh. Without a container just the number is stored.
void hxWidgetCore::SetZOrder(int priority) {
    Zestra::Widget* frame = GetFrameworkWidget();
    Zestra::WidgetContainer* owner = frame->parent;
    if (owner)
        owner->DetachChild(frame);
    frame->priority = priority;
    if (owner)
        owner->AttachChild(frame);
}

int hxWidgetCore::GetZOrder() { return GetFrameworkWidget()->priority; }

int hxWidgetCore::IgnoresMouseClicks() { return GetFrameworkWidget()->hittable ? 0 : 1; }

void hxWidgetCore::SetIgnoresMouseClicks(int ignore) {
    Zestra::Widget* frame = GetFrameworkWidget();
    // An unchanged state returns early and spares the hover refresh.
    if (frame->hittable == (ignore == 0))
        return;
    frame->hittable = ignore == 0;
    // Like a widget that disappears: a pointer resting on it now rests on what lies under it.
    if (frame->manager)
        frame->manager->RefreshHover();
}

void hxWidgetCore::SetWidth(int width) {
    Zestra::Widget* frame = GetFrameworkWidget();
    frame->SetBoundsXYWH(frame->x, frame->y, width, frame->height);
}

void hxWidgetCore::SetHeight(int height) {
    Zestra::Widget* frame = GetFrameworkWidget();
    frame->SetBoundsXYWH(frame->x, frame->y, frame->width, height);
}

// ---- the editor ----

void hxWidgetCore::SetEditorSelected(int mode) {
    // A mode other than 0, 1 or 2 leaves the selection as it is. Setting the state it already has
    // sends no event, so receivers hear of real changes only.
    bool now = editorSelected;
    if (mode == 0)
        now = false;
    else if (mode == 1)
        now = true;
    else if (mode == 2)
        now = !now;
    if (now == editorSelected)
        return;
    editorSelected = now;
    if (!g_pHxManager)
        return;
    hxTextEvent event;
    event.code = now ? hxEvSelected : hxEvDeselected;
    event.text = name_;
    // Starts the flash that PaintWidget draws; deselecting does not flash.
    if (now)
        selectionTime = platform::GetTickCount();
    g_pHxManager->SendEvent(&event, hxDeliverEverything, nullptr);
}

// The answer to the query is the info event, not the return value, which is 0 either way.
int hxWidgetCore::OverlapsRegion(hxEvent* event) {
    if (EditorActive() && (editorFrozen || editorHidden))
        return 0;
    const auto* rect = static_cast<const hxRectEvent*>(event);
    Zestra::Widget* frame = GetFrameworkWidget();
    int fx = int(frame->x), fy = int(frame->y), fw = frame->width, fh = frame->height;
    int ex = rect->x, ey = rect->y, ew = rect->width, eh = rect->height;
    // Edges that merely touch do not overlap: a widget spanning 0 to 10 is not found by a
    // rectangle that starts at 10.
    if (fx < ex + ew && ex < fx + fw && fy < ey + eh && ey < fy + fh)
        PostWidgetInfo();
    return 0;
}

// Moves through the property table instead of SetLeft and SetTop, so that the move takes the same
// path as any other property write. A class without a "Left" or "Top" entry does not move along
// that axis.
void hxWidgetCore::MoveBy(hxEvent* event) {
    if (EditorActive() && (editorFrozen || editorHidden))
        return;
    const auto* move = static_cast<const hxMoveEvent*>(event);
    int dx = move->dx, dy = move->dy;
    int leftIndex = FindPropertyIndex("Left");
    if (leftIndex >= 0)
        SetPropertyText(leftIndex, FormatFloatProperty(GetLeft() + float(dx), false).c_str(), 0);
    int topIndex = FindPropertyIndex("Top");
    if (topIndex >= 0)
        SetPropertyText(topIndex, FormatFloatProperty(GetTop() + float(dy), false).c_str(), 0);
}

void hxWidgetCore::ListProperties() {
    if (!g_pHxManager)
        return;
    std::string text;
    for (int i = 0; i < propertyCount; ++i) {
        // Needed because an entry without a getter leaves the string alone and would otherwise be
        // listed with the previous property's value.
        text.clear();
        GetPropertyText(i, text);
        hxPropertyEvent event;
        event.code = hxEvProperty;
        event.property = propertyTable[i].name;
        event.type = propertyTable[i].type;
        // Points into the string that the next turn overwrites, so a receiver that wants to keep
        // the value has to copy it.
        event.value = text.c_str();
        g_pHxManager->SendEvent(&event, hxDeliverEverything, nullptr);
    }
}

void hxWidgetCore::PostWidgetInfo() {
    if (!g_pHxManager)
        return;
    hxWidgetInfoEvent event;
    event.code = hxEvWidgetInfo;
    event.name = name_;
    // A null parent name tells the receiver that the widget has no parent.
    event.parentName = hxParent ? hxParent->GetName() : nullptr;
    event.selected = editorSelected;
    event.hidden = editorHidden;
    event.frozen = editorFrozen;
    // The event carries just the low byte of the priority: 300 goes out as 44.
    event.zOrder = uint8_t(GetFrameworkWidget()->priority & 0xff);
    g_pHxManager->SendEvent(&event, hxDeliverEverything, nullptr);
}

int hxWidgetCore::HandleEvent(hxEvent* event, int, const char*) {
    // The code decides which event struct the pointer is cast to, so a sender must pair each code
    // with the struct its case expects.
    switch (event->code) {
    case hxEvQueryRegion:
        OverlapsRegion(event);
        break;
    case hxEvMoveBy:
        MoveBy(event);
        break;
    case hxEvSetSelected:
        SetEditorSelected(static_cast<hxIntEvent*>(event)->value);
        break;
    case hxEvListProperties:
        ListProperties();
        break;
    case hxEvSetProperty: {
        const auto* set = static_cast<const hxSetPropertyEvent*>(event);
        SetPropertyByName(set->property, set->value, set->setFlags);
        break;
    }
    case hxEvQueryWidgets:
        PostWidgetInfo();
        break;
    case hxEvDeleteSelf:
        // The widget may no longer exist when this returns; nothing after it in this method
        // touches a member.
        if (g_pHxManager)
            g_pHxManager->DeleteWidget(name_);
        break;
    case hxEvSetHidden:
        editorHidden = static_cast<hxByteEvent*>(event)->value != 0;
        // Hiding or freezing also drops the selection, which sends the deselected event if the
        // widget was selected.
        if (editorHidden)
            SetEditorSelected(0);
        break;
    case hxEvSetFrozen:
        editorFrozen = static_cast<hxByteEvent*>(event)->value != 0;
        if (editorFrozen)
            SetEditorSelected(0);
        break;
    default:
        break;
    }
    return 0; // a widget never stops the delivery to the others
}

// ---- painting ----

void hxWidgetCore::PaintWidget(Zestra::Graphics& graphics) {
    bool editor = EditorActive();
    // Hidden in the editor suppresses the content only; the selection flash below can still be
    // drawn.
    if (!(editor && editorHidden))
        PaintContent(&graphics);
    Zestra::Widget* frame = GetFrameworkWidget();
    if (platform::GetTickCount() - selectionTime < kFlashMs) {
        graphics.SetColor(Zestra::Color(128, 128, 128, 128));
        graphics.FillRect(0, 0, frame->width, frame->height);
    }
    if (editor && editorSelected)
        frame->DeferOverlay(255);
}

void hxWidgetCore::PaintWidgetOverlay(Zestra::Graphics& graphics) {
    // The widget's own second pass comes first, so the selection frame and the motion path lie on
    // top of it.
    PaintSecondPass(&graphics);
    Zestra::Widget* frame = GetFrameworkWidget();
    if (editorSelected) {
        graphics.SetColor(Zestra::Color(255, 0, 255, 255));
        graphics.DrawRect(0, 0, frame->width - 1, frame->height - 1);
    }
    if (hxAnimationLink* animation = g_pHxManager ? g_pHxManager->Animation() : nullptr) {
        graphics.PushState();
        // Takes the origin back from the widget's corner to that of its container, the coordinates
        // the path is drawn in. The saved state undoes the shift afterwards.
        graphics.Translate(-frame->x, -frame->y);
        animation->PaintMotionPath(*this, graphics);
        graphics.PopState();
    }
}

// ---- pointer ----

void hxWidgetCore::PointerEntered() {
    // The flag is set before the callback runs, so the callback already sees the new hover state.
    // The callback comes last and no member is touched after it.
    hovered = true;
    NotePictureChange();
    RunMouseEnterCallback();
}

void hxWidgetCore::PointerLeft() {
    hovered = false;
    NotePictureChange();
    RunMouseLeaveCallback();
}

void hxWidgetCore::PointerMoved(int x, int y) { RunMouseMoveCallback(x, y); }

// Must be called only while the editor is active: g_pHxManager is used without a check. It reports
// the pointer both in the framework's coordinates and in the layout's.
void hxWidgetCore::PostEditorPointer(int code, int x, int y, int button, int clicks) {
    Zestra::Widget* frame = GetFrameworkWidget();
    hxEditorPointerEvent event;
    event.code = code;
    event.x = int(frame->x + float(x));
    event.y = int(frame->y + float(y));
    event.button = button;
    event.clickCount = clicks;
    Zestra::WidgetManager* manager = g_pHxManager->Host() ? g_pHxManager->Host()->GetWidgetManager() : nullptr;
    event.ctrl = manager && manager->IsKeyDown(kControlKey) ? 1 : 0;
    // Adding a half rounds positions from zero up to the nearest whole unit: left 10.6 and x 5
    // give 16.
    event.layoutX = int(left + float(x) + 0.5f);
    event.layoutY = int(top + float(y) + 0.5f);
    // The starting point for the first step PointerDragged measures.
    lastDragX = event.x;
    lastDragY = event.y;
    g_pHxManager->SendEvent(&event, hxDeliverEverything, nullptr);
}

void hxWidgetCore::PointerPressed(int x, int y, int button, int clicks) {
    Zestra::DebugPrintf("MouseDown: %s, %s (%d:%d)\n", className, name_, x, y);
    if (!EditorActive()) {
        RunClickCallback(x, y, button, clicks); // on the press, not the release
        return;
    }
    // Lets PointerDragged tell a drag that began with a press in the editor from one already under
    // way when the editor was switched on.
    editorDragging = true;
    PostEditorPointer(hxEvEditorPointerDown, x, y, button, clicks);
}

void hxWidgetCore::PointerReleased(int x, int y, int button, int clicks) {
    if (!EditorActive()) {
        RunMouseUpCallback(x, y, button, clicks);
        return;
    }
    editorDragging = false;
    PostEditorPointer(hxEvEditorPointerUp, x, y, button, clicks);
}

void hxWidgetCore::PointerDragged(int x, int y) {
    if (!EditorActive()) {
        RunMouseDragCallback(x, y);
        return;
    }
    if (!editorDragging)
        return;
    Zestra::Widget* frame = GetFrameworkWidget();
    // Adding the widget's position keeps the sum steady when the widget itself follows the drag.
    // Pressed at 20 on a widget at 100, the last place is 120; moving to 25 gives 125 and a step
    // of 5. Once the widget stands at 105 a resting pointer reads 20, again 125, and the step is
    // 0.
    float fx = frame->x + float(x), fy = frame->y + float(y);
    hxEditorDragEvent event;
    event.code = hxEvEditorDrag;
    event.dx = int(fx - float(lastDragX));
    event.dy = int(fy - float(lastDragY));
    event.x = int(fx);
    event.y = int(fy);
    // Stored as the whole numbers sent, so a fraction cut off one step is still counted in the
    // next.
    lastDragX = event.x;
    lastDragY = event.y;
    g_pHxManager->SendEvent(&event, hxDeliverEverything, nullptr);
}
