/*
 * Keeps the registry of named widgets and carries events to the editor, the animations and the
 * widgets. Creating, deleting or renaming a widget changes the registry first and then sends a
 * notice through SendEvent, so a handler may call back into the manager before the outer call has
 * returned. Each change raises generation_; the cached root, the cached walk order and the loops
 * that deliver or delete compare it to learn that what they hold is stale. The views in byName_
 * and a widget's name_ point at keys of widgets_, which sets the order of insertions and erasures.
 */
#include "engine/ui/hxManager.h"

#include "engine/ui/hxAnimationLink.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxWidget.h"
#include "framework/app/EngineHost.h"
#include "framework/MissingData.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Folders.h"
#include "platform/SharedLibrary.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <clocale>
#include <cstdio>

hxManager* g_pHxManager = nullptr;

namespace {

// 168 is (1360 - 1024) / 2, the same amount CentringOffset gives for a 1360 wide screen over the
// default play area.
const Zestra::IntRect kDefaultLayerClip(-168, 0, 1360, 768);
const char* const kRootName = "Screen";

// The map is built on the first call, so a class may register from a static initialiser in another
// source file, whatever order those run in.
std::map<std::string, hxWidgetFactory>& ClassRegistry() {
    static std::map<std::string, hxWidgetFactory> classes;
    return classes;
}

// The container a widget's framework part hangs in: its parent's, else the host's widget manager.
Zestra::WidgetContainer* ContainerFor(hxWidget* parent, Zestra::EngineHost* host) {
    if (parent)
        return parent->GetFrameworkWidget();
    return host ? host->GetWidgetManager() : nullptr;
}

} // namespace

void hxRegisterWidgetClass(const std::string& className, hxWidgetFactory factory) {
    ClassRegistry()[className] = factory;
}

void hxUnregisterWidgetClass(const std::string& className) { ClassRegistry().erase(className); }

const std::map<std::string, hxWidgetFactory>& hxWidgetClasses() { return ClassRegistry(); }

// Without a manager the answer is 0, the same as for an event nobody took, so a library holding
// this pointer may still call it after the manager is gone.
extern "C" int hxDispatchEvent(hxEvent* event, int deliveryFlags, const char* target) {
    return g_pHxManager ? g_pHxManager->SendEvent(event, deliveryFlags, target) : 0;
}

hxManager::hxManager(Zestra::EngineHost* host) : host_(host) { ResetAllLayerClips(); }

hxManager::~hxManager() {
    // Both links go first: the events that dying widgets send then reach the remaining widgets
    // only.
    editorHook_ = nullptr;
    animation_ = nullptr;
    // At exit: a widget's destructor lets its framework children go, so any order is safe.
    while (!widgets_.empty()) {
        hxWidget* widget = widgets_.begin()->second;
        // byName_ is erased before widgets_, because its key is a view of the string the widgets_
        // entry owns.
        byName_.erase(widgets_.begin()->first);
        widgets_.erase(widgets_.begin());
        ++generation_; // an event sent meanwhile (a leave callback) walks only what is left
        // name_ pointed into the key just erased; it must read as empty before the widget's
        // destructor runs.
        widget->name_ = "";
        DestroyNow(widget->GetFrameworkWidget());
    }
    // Widgets removed while there was no host were never queued anywhere; this list is their only
    // owner.
    for (Zestra::Widget* widget : orphans_)
        delete widget;
    if (g_pHxManager == this)
        g_pHxManager = nullptr;
}

void hxManager::DestroyNow(Zestra::Widget* widget) {
    // A framework child must leave its parent's list before it is freed, or the parent would keep
    // a dangling pointer.
    if (widget->parent)
        widget->parent->DetachChild(widget);
    delete widget;
}

int hxManager::ScreenWidth() const { return host_ ? host_->LogicalWidth() : kPlayAreaWidth; }

int hxManager::PlayAreaWidth() const {
    return host_ && host_->DesignWidth() > 0 ? host_->DesignWidth() : kPlayAreaWidth;
}

// ---- the registry ----

hxWidget* hxManager::CreateWidget(const char* className, const char* name, hxWidget* parent, const char* layoutFile) {
    if (!className || !name)
        return nullptr;
    auto cls = ClassRegistry().find(className);
    // A name registered with a null factory counts as not registered.
    if (cls == ClassRegistry().end() || !cls->second)
        return nullptr;
    // A second widget under a taken name could be neither found nor deleted.
    if (widgets_.count(std::string_view(name)))
        return nullptr;
    if (!parent)
        parent = FindWidgetIfAny(kRootName);
    // A parent at depth 63 may still take a child, which then stands at 64; a parent at depth 64
    // is refused.
    if (parent && Depth(parent) >= kMaxWidgetDepth)
        return nullptr;
    // The class name handed on is the registry's own key, not the caller's string, so it stays
    // valid for as long as the class is registered.
    hxWidgetCreateInfo info{name, parent, cls->first.c_str(), layoutFile ? layoutFile : ""};
    hxWidget* widget = cls->second(&info);
    if (!widget)
        return nullptr;
    if (Zestra::WidgetContainer* container = ContainerFor(parent, host_))
        container->AttachChild(widget->GetFrameworkWidget());
    // Map nodes do not move, so the view in byName_ and the pointer in name_ hold until this very
    // entry is erased.
    auto inserted = widgets_.emplace(name, widget).first;
    byName_.emplace(inserted->first, widget);
    widget->name_ = inserted->first.c_str();
    ++generation_;

    // Sent only once the widget is attached, registered and named, so a handler can already find
    // it by name.
    hxTextEvent event;
    event.code = hxEvWidgetCreated;
    event.text = layoutFile ? layoutFile : "";
    SendEvent(&event, hxDeliverEverything, nullptr);
    return widget;
}

int hxManager::Depth(hxWidget* widget) {
    int depth = 0;
    // The bound also ends the climb should a chain of parents ever lead back into itself.
    for (; widget && depth <= kMaxWidgetDepth; widget = widget->GetParent())
        ++depth;
    return depth;
}

hxWidget* hxManager::FindWidget(std::string_view name) const {
    if (hxWidget* widget = FindWidgetIfAny(name))
        return widget;
    Zestra::ReportMissing(Zestra::MissingKind::kWidget, std::string(name));
    return nullptr;
}

hxWidget* hxManager::FindWidgetIfAny(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

hxWidget* hxManager::RootScreen() const {
    // rootScreenGeneration_ starts at ~0u while generation_ starts at 0, so the first call does
    // the look-up. A missing root is remembered as null in the same way.
    if (rootScreenGeneration_ != generation_) {
        rootScreen_ = FindWidgetIfAny(kRootName);
        rootScreenGeneration_ = generation_;
    }
    return rootScreen_;
}

// The name is copied before anything is removed: a view of the widget's own name would dangle once
// its key is erased.
void hxManager::DeleteWidget(std::string_view name) { DeleteWidgets({std::string(name)}); }

// Only plans, changing nothing; names without a widget drop out. If siblings A, B and C stand in
// that order in their parent, B holds B1 and B2, and A and B are asked for, the plan is B2, B1, B,
// A.
std::vector<hxWidget*> hxManager::DeletionOrder(const std::vector<std::string>& names) const {
    // Registered children by parent, each list in the order the children stand in their
    // parent's framework list: the last is deleted first, so it leaves that list from its end.
    std::unordered_map<const hxWidget*, std::vector<hxWidget*>> children;
    for (const auto& entry : widgets_)
        if (hxWidget* parent = entry.second->GetParent())
            children[parent].push_back(entry.second);
    std::unordered_map<const Zestra::Widget*, size_t> places;
    std::unordered_set<const Zestra::WidgetContainer*> listed;
    // Gives the position in the framework list. A container is indexed once, when first met, so
    // that many siblings cost one pass instead of a search each. A widget with no container, or
    // not found in it, counts as 0.
    auto place = [&](hxWidget* w) {
        const Zestra::WidgetContainer* container = w->GetFrameworkWidget()->parent;
        if (!container)
            return size_t(0);
        if (listed.insert(container).second)
            for (size_t i = 0; i < container->children.size(); ++i)
                places[container->children[i]] = i;
        auto it = places.find(w->GetFrameworkWidget());
        return it == places.end() ? size_t(0) : it->second;
    };
    // Positions are taken before the sort, so the comparison works on plain numbers. The stable
    // sort leaves widgets of equal position, such as unattached ones, in the order they came.
    auto lastFirst = [&](std::vector<hxWidget*>& list) {
        std::vector<std::pair<size_t, hxWidget*>> keyed;
        for (hxWidget* w : list)
            keyed.emplace_back(place(w), w);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            list[i] = keyed[i].second;
    };

    std::vector<hxWidget*> roots;
    for (const std::string& name : names)
        if (hxWidget* w = FindWidgetIfAny(name))
            roots.push_back(w);
    lastFirst(roots);
    // Depth first, each widget after all of its descendants; an explicit stack, since a
    // file decides how deep widgets nest.
    std::vector<hxWidget*> order;
    // A widget asked for by name and also reached through its parent is planned once only; the set
    // also stops a chain of parents that loops.
    std::unordered_set<const hxWidget*> planned;
    std::vector<std::pair<hxWidget*, bool>> stack;
    for (hxWidget* root : roots) {
        stack.emplace_back(root, false);
        while (!stack.empty()) {
            // A widget is popped twice: first it goes back marked as expanded with its children on
            // top, then, when they are all done, it enters the order.
            auto [w, expanded] = stack.back();
            stack.pop_back();
            if (expanded) {
                order.push_back(w);
                continue;
            }
            if (!planned.insert(w).second)
                continue;
            stack.emplace_back(w, true);
            auto it = children.find(w);
            if (it == children.end())
                continue;
            lastFirst(it->second);
            // Pushed in reverse, so the first of the list (the last in its parent) goes first.
            for (auto c = it->second.rbegin(); c != it->second.rend(); ++c)
                stack.emplace_back(*c, false);
        }
    }
    return order;
}

void hxManager::DeleteWidgets(const std::vector<std::string>& names) {
    std::vector<std::string> pending = names;
    while (!pending.empty()) {
        // The plan is kept as names, not pointers, because a handler of an earlier deletion may
        // remove a widget that is still waiting its turn.
        std::vector<std::string> doomed;
        for (hxWidget* w : DeletionOrder(pending))
            doomed.emplace_back(w->GetName());
        pending.clear();
        for (size_t i = 0; i < doomed.size(); ++i) {
            auto it = widgets_.find(doomed[i]);
            if (it == widgets_.end()) // a handler took it already
                continue;
            // RemoveWidget itself raises the generation by exactly one. From 10 it should reach
            // 11; if it stands at 12, a handler made a change of its own during the notice and the
            // remaining plan can no longer be relied on.
            unsigned expected = generation_ + 1;
            RemoveWidget(it);
            if (generation_ != expected) {
                // A handler changed the registry (it may have given a doomed widget a
                // new child): plan the rest again.
                pending.assign(doomed.begin() + long(i) + 1, doomed.end());
                break;
            }
        }
    }
}

void hxManager::RemoveWidget(std::map<std::string, hxWidget*, std::less<>>::iterator it) {
    hxWidget* widget = it->second;
    Zestra::Widget* frame = widget->GetFrameworkWidget();
    if (frame->parent)
        frame->parent->DetachChild(frame);
    byName_.erase(it->first);
    widgets_.erase(it);
    widget->name_ = ""; // the key it pointed at is gone
    ++generation_;
    // A layout unloaded later does not touch it again.
    for (auto& layout : layouts_)
        layout.second.erase(widget);
    // Destruction is put off because the widget's own handler may be what asked for the deletion
    // and is still running. Without a host the widget waits in orphans_ for the manager's
    // destructor.
    if (host_)
        host_->QueueWidgetDelete(frame);
    else
        orphans_.push_back(frame);

    hxEvent event{hxEvWidgetDeleted};
    SendEvent(&event, hxDeliverEverything, nullptr);
}

bool hxManager::RenameWidget(std::string_view oldName, std::string_view newName) {
    auto it = widgets_.find(oldName);
    // Renaming a widget to the name it already has is refused too, since that name is taken.
    // Layout sets hold pointers, so a renamed widget stays in its layout.
    if (it == widgets_.end() || widgets_.count(newName))
        return false;
    hxWidget* widget = it->second;
    byName_.erase(it->first);
    widgets_.erase(it);
    auto inserted = widgets_.emplace(std::string(newName), widget).first;
    byName_.emplace(inserted->first, widget);
    widget->name_ = inserted->first.c_str();
    ++generation_;
    hxEvent event{hxEvWidgetRenamed};
    SendEvent(&event, hxDeliverEverything, nullptr);
    return true;
}

void hxManager::ListWidgetClasses() {
    for (const auto& cls : ClassRegistry()) {
        hxTextEvent event;
        event.code = hxEvClassName;
        event.text = cls.first.c_str();
        SendEvent(&event, hxDeliverEverything, nullptr);
    }
}

void hxManager::RefreshAllWidgets() {
    // This goes through the map itself, unlike the delivery of events, so a Refresh must not
    // remove widgets from the registry. The same holds for Reposition below.
    for (const auto& entry : widgets_)
        entry.second->Refresh();
}

void hxManager::RepositionAllWidgets() {
    for (const auto& entry : widgets_)
        entry.second->Reposition();
}

void SetPropertyOfAll(const std::set<hxWidget*>& widgets, const char* propertyName, const char* text) {
    // The set is ordered by address, so the order in which widgets receive the value follows
    // neither names nor the layout file.
    for (hxWidget* widget : widgets)
        widget->SetPropertyByName(propertyName, text, 0);
}

// ---- layers ----

int hxManager::GetLayerWidth(int layer) {
    hxWidget* screen = FindWidgetIfAny(kRootName);
    if (!screen)
        return 0;
    char name[100];
    std::snprintf(name, sizeof name, "Layer%dWidth", layer);
    return std::max(0, screen->GetIntByName(name));
}

int hxManager::GetWidestLayer() {
    int best = 0, widest = 0;
    for (int i = 0; i < kLayerCount; ++i) {
        int width = GetLayerWidth(i);
        // With equal widths the lowest layer wins, and when no layer has a width the answer is
        // layer 0.
        if (width > best) {
            best = width;
            widest = i;
        }
    }
    return widest;
}

int hxManager::GetMaxLayerScroll() {
    int width = GetLayerWidth(GetWidestLayer());
    return width > PlayAreaWidth() ? width - PlayAreaWidth() : 0;
}

void hxManager::SetLayerScroll(float x) {
    auto most = float(GetMaxLayerScroll());
    x = std::max(x, 0.0f);
    // t is the share of the full scroll, 0 to 1, and every layer moves by that share of its own
    // surplus. With a play area of 1024, a widest layer of 2024 and x = 500, t is 0.5: the widest
    // layer moves by -500, one of 1424 by -200, and one of 1000 stays at 0. With nothing to scroll
    // t is 0, which avoids the division.
    float t = most > 0 ? std::min(x, most) / most : 0.0f;
    int play = PlayAreaWidth();
    for (int i = 0; i < kLayerCount; ++i) {
        int width = GetLayerWidth(i);
        layerOffsetX_[i] = width > play ? -float(width - play) * t : 0.0f;
    }
    RepositionAllWidgets();
}

void hxManager::SetLayerOffset(int layer, float x, float y) {
    // The index is not checked here, so callers pass 0 to 12. No widget is repositioned either;
    // that is left to the caller.
    layerOffsetX_[layer] = x;
    layerOffsetY_[layer] = y;
}

void hxManager::ResetLayerClip(int layer) {
    if (layer >= 0 && layer < kLayerCount)
        layerClip_[layer] = kDefaultLayerClip;
}

void hxManager::ResetAllLayerClips() {
    for (auto& clip : layerClip_)
        clip = kDefaultLayerClip;
}

// ---- the event bus ----

int hxManager::SendEvent(hxEvent* event, int deliveryFlags, const char* target) {
    if (!event)
        return 0;
    // Built-in work comes first, so the hook, the animations and the widgets meet the registry and
    // the layouts as that work left them.
    if (event->code >= 1 && event->code <= 49)
        HandleBuiltInEvent(event->code, event); // its result does not stop the event
    if (editorHook_)
        if (int result = editorHook_(event, deliveryFlags, target))
            return result;
    if (animation_)
        if (int result = animation_->HandleEditorEvent(event))
            return result;
    int result = 0;
    DeliverToWidgets(event, deliveryFlags, target, result);
    return result;
}

namespace {

// Notices for the editor (and the animations) that no widget takes: a walk over every
// widget would find nothing to do, and loading or clearing a layout posts several per
// widget.
bool IsEditorNotice(int code) {
    // A code listed here does not reach a widget through the manager even when the event names it
    // as target, so a code that widgets must handle has no place in this list.
    switch (code) {
    case hxEvClassName:
    case hxEvEditorPointerDown:
    case hxEvEditorPointerUp:
    case hxEvEditorDrag:
    case hxEvSelected:
    case hxEvDeselected:
    case hxEvProperty:
    case hxEvPropertyChanged:
    case hxEvWidgetInfo:
    case hxEvWidgetCreated:
    case hxEvWidgetDeleted:
    case hxEvWidgetRenamed:
        return true;
    default:
        return false;
    }
}

} // namespace

// With the target flag alone an unknown name is reported as missing by FindWidget. Once the flags
// ask for all or selected widgets, the target is merely compared during the walk and an unknown
// name passes silently.
void hxManager::DeliverToWidgets(hxEvent* event, int flags, const char* target, int& result) {
    if (IsEditorNotice(event->code))
        return;
    if (!(flags & (hxDeliverAll | hxDeliverSelected))) {
        // Only the named widget can take it: one look-up instead of a walk.
        if ((flags & hxDeliverTarget) && target)
            if (hxWidget* widget = FindWidget(target))
                result = widget->HandleEvent(event, flags, target);
        return;
    }
    // Walk in name order. A handler may delete, create or rename widgets (its own or
    // others); the walk then finds its place again after the name it stood on.
    WalkOrder order = CurrentWalkOrder();
    size_t i = 0;
    while (i < order->size()) {
        const WalkEntry& entry = (*order)[i];
        hxWidget* widget = entry.widget;
        bool deliver = (flags & hxDeliverAll) || ((flags & hxDeliverSelected) && widget->editorSelected) ||
                       ((flags & hxDeliverTarget) && target && entry.name == target);
        if (!deliver) {
            ++i;
            continue;
        }
        const unsigned before = generation_;
        result = widget->HandleEvent(event, flags, target);
        if (result)
            break;
        if (generation_ == before) {
            ++i;
            continue;
        }
        const std::string name = entry.name; // the old order may go with the next line
        order = CurrentWalkOrder();
        // Continues with the first name greater than the one just served. If the names were A, C,
        // E and the handler of C deletes C and creates B and D, the walk goes on at D, then E; B
        // lies behind it and is not visited.
        i = size_t(std::upper_bound(order->begin(), order->end(), name,
                                    [](const std::string& n, const WalkEntry& e) { return n < e.name; }) -
                   order->begin());
    }
}

hxManager::WalkOrder hxManager::CurrentWalkOrder() {
    // A fresh vector is made rather than the old one edited, since an outer walk may still be
    // reading that one. The null test covers the first call, when both generations are 0. Entries
    // own copies of the names because registry keys die with their widgets.
    if (!walkOrder_ || walkOrderGeneration_ != generation_) {
        auto order = std::make_shared<std::vector<WalkEntry>>();
        order->reserve(widgets_.size());
        for (const auto& [name, widget] : widgets_)
            order->push_back({name, widget});
        walkOrder_ = std::move(order);
        walkOrderGeneration_ = generation_;
    }
    return walkOrder_;
}

void hxManager::HandleBuiltInEvent(int code, hxEvent* event) {
    // The code alone decides which event structure is assumed, and the casts are not checked, so a
    // sender must pair each code with its structure. The outcome of the work is not passed back.
    switch (code) {
    case hxEvCreateWidget: {
        auto* create = static_cast<hxTwoTextsEvent*>(event);
        CreateWidget(create->className, create->name, nullptr, "");
        break;
    }
    case hxEvListClasses:
        ListWidgetClasses();
        break;
    case hxEvSaveLayout: {
        auto* file = static_cast<hxPathEvent*>(event);
        // The sender may have filled the whole array; ending it in the last byte keeps the reading
        // inside it, at the price of changing the caller's event. The rename below does the same.
        file->path[sizeof file->path - 1] = '\0';
        SaveLayout(file->path);
        break;
    }
    case hxEvLoadLayout: {
        auto* file = static_cast<hxPathEvent*>(event);
        file->path[sizeof file->path - 1] = '\0';
        LoadLayout(file->path, true);
        break;
    }
    case hxEvRenameWidget: {
        auto* rename = static_cast<hxRenameEvent*>(event);
        rename->oldName[sizeof rename->oldName - 1] = '\0';
        rename->newName[sizeof rename->newName - 1] = '\0';
        RenameWidget(rename->oldName, rename->newName);
        break;
    }
    case hxEvClearLayouts:
        ClearLayouts();
        break;
    case hxEvScrollLayers:
        // The value is a share of the full scroll: with a maximum of 376, 0.5 scrolls to 188.
        // SetLayerScroll holds values outside 0 to 1 at the ends.
        SetLayerScroll(float(GetMaxLayerScroll()) * static_cast<hxFloatEvent*>(event)->value);
        break;
    default:
        break;
    }
}

// ---- the editor library ----

bool hxManager::StartEditor(const std::string& folder) {
    auto library = std::make_unique<platform::SharedLibrary>();
    if (!library->Open(folder + HX_EDITOR_LIBRARY))
        return false;
    auto start = reinterpret_cast<hxStartEditorFunction>(library->Symbol(HX_EDITOR_ENTRY));
    if (!start)
        return false;
    // The library is stored before its entry runs, because the hook it installs is code inside it
    // and must stay loaded. On the failures above, the local pointer closes it again.
    editorLibrary_ = std::move(library);
    // The library receives the address of editorHook_ and sets the hook through it.
    start(host_ ? host_->MainWindow() : 0, &hxDispatchEvent, &editorHook_);
    return true;
}

// ---- helpers the cache and the game use ----

int GetLayoutMouseX() {
    Zestra::EngineHost* host = g_pHxManager ? g_pHxManager->Host() : nullptr;
    Zestra::WidgetManager* widgets = host ? host->GetWidgetManager() : nullptr;
    // On a 1360 wide screen with a play area of 1024 the offset is 168, so a pointer at 268 gives
    // 100. Without a manager, host or widget manager the result is 0.
    return widgets ? widgets->lastPointerX - g_pHxManager->CentringOffset() : 0;
}

std::string GetProgramFolder() { return platform::ExecutableFolder(); }

void ApplyUserLocale() {
    // The user's own locale from the environment; setlocale leaves everything as it was
    // when the system has no such locale. LC_NUMERIC is never touched.
    std::setlocale(LC_CTYPE, "");
}
