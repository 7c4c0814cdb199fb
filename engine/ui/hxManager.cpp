#include "engine/ui/hxManager.h"

#include "engine/ui/hxAnimationLink.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxWidget.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Folders.h"
#include "platform/SharedLibrary.h"

#include <algorithm>
#include <clocale>
#include <cstdio>

hxManager* g_pHxManager = nullptr;

namespace {

const Zestra::IntRect kDefaultLayerClip(-168, 0, 1360, 768);
const char* const kRootName = "Screen";

std::map<std::string, hxWidgetFactory>& ClassRegistry() {
    static std::map<std::string, hxWidgetFactory> classes;
    return classes;
}

// The container a widget's framework part hangs in: its parent's, else the application's.
Zestra::WidgetContainer* ContainerFor(hxWidget* parent, Zestra::ZestraAppBase* application) {
    if (parent)
        return parent->GetFrameworkWidget();
    return application ? application->GetWidgetManager() : nullptr;
}

} // namespace

void hxRegisterWidgetClass(const std::string& className, hxWidgetFactory factory) {
    ClassRegistry()[className] = factory;
}

void hxUnregisterWidgetClass(const std::string& className) { ClassRegistry().erase(className); }

const std::map<std::string, hxWidgetFactory>& hxWidgetClasses() { return ClassRegistry(); }

extern "C" int hxDispatchEvent(hxEvent* event, int deliveryFlags, const char* target) {
    return g_pHxManager ? g_pHxManager->SendEvent(event, deliveryFlags, target) : 0;
}

hxManager::hxManager(Zestra::ZestraAppBase* app) : application(app) { ResetAllLayerClips(); }

hxManager::~hxManager() {
    editorHook = nullptr;
    animation = nullptr;
    // At exit: a widget's destructor lets its framework children go, so any order is safe.
    while (!widgets.empty()) {
        hxWidget* widget = widgets.begin()->second;
        byName_.erase(widgets.begin()->first);
        widgets.erase(widgets.begin());
        widget->name_ = "";
        DestroyNow(widget->GetFrameworkWidget());
    }
    for (Zestra::Widget* widget : orphans_)
        delete widget;
    if (g_pHxManager == this)
        g_pHxManager = nullptr;
}

void hxManager::DestroyNow(Zestra::Widget* widget) {
    if (widget->parent)
        widget->parent->DetachChild(widget);
    delete widget;
}

int hxManager::ScreenWidth() const { return application ? application->mConfig.width : kPlayAreaWidth; }

int hxManager::PlayAreaWidth() const {
    return application && application->mConfig.designWidth > 0 ? application->mConfig.designWidth : kPlayAreaWidth;
}

// ---- the registry ----

hxWidget* hxManager::CreateWidget(const char* className, const char* name, hxWidget* parent, const char* layoutFile) {
    if (!className || !name)
        return nullptr;
    auto cls = ClassRegistry().find(className);
    if (cls == ClassRegistry().end() || !cls->second)
        return nullptr;
    // A second widget under a taken name could be neither found nor deleted.
    if (widgets.count(std::string_view(name)))
        return nullptr;
    if (!parent)
        parent = FindWidget(kRootName);
    hxWidgetCreateInfo info{name, parent, cls->first.c_str(), layoutFile ? layoutFile : ""};
    hxWidget* widget = cls->second(&info);
    if (!widget)
        return nullptr;
    if (Zestra::WidgetContainer* container = ContainerFor(parent, application))
        container->AttachChild(widget->GetFrameworkWidget());
    auto inserted = widgets.emplace(name, widget).first;
    byName_.emplace(inserted->first, widget);
    widget->name_ = inserted->first.c_str();
    ++generation_;

    hxTextEvent event;
    event.code = hxEvWidgetCreated;
    event.text = layoutFile ? layoutFile : "";
    SendEvent(&event, hxDeliverEverything, nullptr);
    return widget;
}

hxWidget* hxManager::FindWidget(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void hxManager::DeleteWidget(std::string_view nameView) {
    // A copy: the text may be the key that a nested handler erases.
    std::string name(nameView);
    auto it = widgets.find(name);
    if (it == widgets.end())
        return;
    hxWidget* widget = it->second;
    // Registered children go first: none may keep a pointer to a freed parent.
    for (;;) {
        auto child = std::find_if(widgets.begin(), widgets.end(),
                                  [widget](const auto& entry) { return entry.second->GetParent() == widget; });
        if (child == widgets.end())
            break;
        DeleteWidget(child->first);
    }
    it = widgets.find(name);
    if (it == widgets.end()) // a child's handler took it already
        return;

    Zestra::Widget* frame = widget->GetFrameworkWidget();
    if (frame->parent)
        frame->parent->DetachChild(frame);
    byName_.erase(it->first);
    widgets.erase(it);
    widget->name_ = ""; // the key it pointed at is gone
    ++generation_;
    // A layout unloaded later does not touch it again.
    for (auto& layout : layouts)
        layout.second.erase(widget);
    if (application)
        application->QueueWidgetDelete(frame);
    else
        orphans_.push_back(frame);

    hxEvent event{hxEvWidgetDeleted};
    SendEvent(&event, hxDeliverEverything, nullptr);
}

bool hxManager::RenameWidget(std::string_view oldName, std::string_view newName) {
    auto it = widgets.find(oldName);
    if (it == widgets.end() || widgets.count(newName))
        return false;
    hxWidget* widget = it->second;
    byName_.erase(it->first);
    widgets.erase(it);
    auto inserted = widgets.emplace(std::string(newName), widget).first;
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
    for (const auto& entry : widgets)
        entry.second->Refresh();
}

void hxManager::RepositionAllWidgets() {
    for (const auto& entry : widgets)
        entry.second->Reposition();
}

void SetPropertyOfAll(const std::set<hxWidget*>& widgets, const char* propertyName, const char* text) {
    for (hxWidget* widget : widgets)
        widget->SetPropertyByName(propertyName, text, 0);
}

// ---- layers ----

int hxManager::GetLayerWidth(int layer) {
    hxWidget* screen = FindWidget(kRootName);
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
    float t = most > 0 ? std::min(x, most) / most : 0.0f;
    int play = PlayAreaWidth();
    for (int i = 0; i < kLayerCount; ++i) {
        int width = GetLayerWidth(i);
        layerOffsetX[i] = width > play ? -float(width - play) * t : 0.0f;
    }
    RepositionAllWidgets();
}

void hxManager::ResetLayerClip(int layer) {
    if (layer >= 0 && layer < kLayerCount)
        layerClip[layer] = kDefaultLayerClip;
}

void hxManager::ResetAllLayerClips() {
    for (auto& clip : layerClip)
        clip = kDefaultLayerClip;
}

// ---- the event bus ----

int hxManager::SendEvent(hxEvent* event, int deliveryFlags, const char* target) {
    if (!event)
        return 0;
    if (event->code >= 1 && event->code <= 49)
        HandleBuiltInEvent(event->code, event); // its result does not stop the event
    if (editorHook)
        if (int result = editorHook(event, deliveryFlags, target))
            return result;
    if (animation)
        if (int result = animation->HandleEditorEvent(event))
            return result;
    int result = 0;
    DeliverToWidgets(event, deliveryFlags, target, result);
    return result;
}

void hxManager::DeliverToWidgets(hxEvent* event, int flags, const char* target, int& result) {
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
        i = size_t(std::upper_bound(order->begin(), order->end(), name,
                                    [](const std::string& n, const WalkEntry& e) { return n < e.name; }) -
                   order->begin());
    }
}

hxManager::WalkOrder hxManager::CurrentWalkOrder() {
    if (!walkOrder_ || walkOrderGeneration_ != generation_) {
        auto order = std::make_shared<std::vector<WalkEntry>>();
        order->reserve(widgets.size());
        for (const auto& [name, widget] : widgets)
            order->push_back({name, widget});
        walkOrder_ = std::move(order);
        walkOrderGeneration_ = generation_;
    }
    return walkOrder_;
}

void hxManager::HandleBuiltInEvent(int code, hxEvent* event) {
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
    editorLibrary = std::move(library);
    start(application ? application->MainWindow() : 0, &hxDispatchEvent, &editorHook);
    return true;
}

// ---- helpers the cache and the game use ----

int GetLayoutMouseX() {
    if (!g_pHxManager || !g_pHxManager->application || !g_pHxManager->application->GetWidgetManager())
        return 0;
    return g_pHxManager->application->GetWidgetManager()->lastPointerX - g_pHxManager->CentringOffset();
}

std::string GetProgramFolder() { return platform::ExecutableFolder(); }

void ApplyUserLocale() {
    // The user's own locale from the environment; setlocale leaves everything as it was
    // when the system has no such locale. LC_NUMERIC is never touched.
    std::setlocale(LC_CTYPE, "");
}
