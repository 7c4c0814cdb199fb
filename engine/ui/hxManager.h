#pragma once
// The engine layer's one way to its widgets: creation by class name, the registry by
// unique name, deferred deletion, the thirteen drawing layers with their offsets and
// clips, the event bus, and the link to an editor library.
#include "engine/ui/hxEditorApi.h"
#include "framework/graphics/Color.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zestra {
class EngineHost;
class Widget;
}
namespace platform {
class SharedLibrary;
}
class hxWidget;
class hxAnimationLink;
class TiXmlElement;
struct hxWidgetCreateInfo;

// Allocates one widget of its class and returns its engine face (null on failure).
using hxWidgetFactory = hxWidget* (*)(const hxWidgetCreateInfo* info);

// The process-wide class registry, by class name in byte order. A class registers once;
// a second registration of the name replaces the factory.
void hxRegisterWidgetClass(const std::string& className, hxWidgetFactory factory);
void hxUnregisterWidgetClass(const std::string& className);
const std::map<std::string, hxWidgetFactory>& hxWidgetClasses();

class hxManager {
public:
    enum : int { kLayerCount = 13, kPlayAreaWidth = 1024 };
    // Widgets nest at most this deep (the root counts as one): drawing, input and
    // deletion walk the tree, and a file must not decide how deep.
    enum : int { kMaxWidgetDepth = 64 };

    // Without a host (benchmarks, some tests) widgets hang nowhere and the screen is 1024 wide.
    explicit hxManager(Zestra::EngineHost* host);
    // Unhooks the editor and destroys the widgets still registered (at exit).
    ~hxManager();
    hxManager(const hxManager&) = delete;
    hxManager& operator=(const hxManager&) = delete;

    // Null when the class is not registered, the name is taken or the parent stands
    // kMaxWidgetDepth deep already. A null parent means the widget named "Screen" (none
    // while the root itself is made).
    hxWidget* CreateWidget(const char* className, const char* name, hxWidget* parent, const char* layoutFile);
    // An absent widget is reported missing (framework/MissingData.h).
    hxWidget* FindWidget(std::string_view name) const;
    // As FindWidget, for a widget that may rightly be absent: nothing is reported.
    hxWidget* FindWidgetIfAny(std::string_view name) const;
    // The widget named "Screen" (null when none), looked up again only after the registry
    // changed: the zoom every paint of a widget asks for reads it.
    hxWidget* RootScreen() const;
    // 1 for a widget without parent; counted no further than kMaxWidgetDepth + 1.
    static int Depth(hxWidget* widget);
    // The widget leaves the registry at once and is destroyed after the current update;
    // its registered children go with it, before it. An unknown name does nothing.
    void DeleteWidget(std::string_view name);
    // DeleteWidget of each, in one pass over the registry.
    void DeleteWidgets(const std::vector<std::string>& names);
    // Refused when old is unknown or new is taken.
    bool RenameWidget(std::string_view oldName, std::string_view newName);
    void ListWidgetClasses();
    void RefreshAllWidgets();
    void RepositionAllWidgets();
    const std::map<std::string, hxWidget*, std::less<>>& Widgets() const { return widgets_; }

    // Layers: widths from the "Layer%dWidth" properties of "Screen".
    int GetLayerWidth(int layer);
    int GetWidestLayer();
    int GetMaxLayerScroll();
    void SetLayerScroll(float x);
    void ResetLayerClip(int layer);
    void ResetAllLayerClips();
    // Layer outside 0..12: layer 12.
    static int ClampLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : kLayerCount - 1; }

    // The event bus: the built-in handler, the editor's hook, the animation registry,
    // then the widgets in name order; the first non-zero result ends the delivery.
    int SendEvent(hxEvent* event, int deliveryFlags, const char* target);
    void HandleBuiltInEvent(int code, hxEvent* event);

    // Layout files. Loading creates the widgets a file lists that do not exist yet (they
    // form the file's set), sets the properties of all of them and, with
    // loadScreenProperties false, leaves those of the widget "Screen" alone. A file
    // that cannot be read or has no "WidgetLayout" changes nothing; a bad element
    // clears every layout. The file name is the key exactly as given.
    bool LoadLayout(const std::string& file, bool loadScreenProperties);
    // The pictures the layouts' widgets draw ("Image", "MaskImage"), named as the widgets
    // ask the image cache for them in that language. Touches no widget, so it
    // may run on any thread; the layouts parsed for it are kept for their loading.
    static std::vector<std::string> LayoutPictures(const std::vector<std::string>& files, unsigned language);
    // Has the image cache decode those pictures of the layouts on its worker thread,
    // ahead of the layouts' loading.
    void DecodeLayoutPicturesAhead(std::vector<std::string> files);
    bool LoadLayoutWidget(const TiXmlElement* element, std::set<hxWidget*>& created, bool loadScreenProperties,
                          const std::string& file);
    // Every registered widget, each parent before its children.
    bool SaveLayout(const std::string& file);
    void UnloadLayout(const std::string& file);
    // Deletes every widget but those of class "Screen" and forgets all layouts.
    void ClearLayouts();
    std::set<hxWidget*>* GetLayoutWidgets(const std::string& layoutFile);
    std::string FindLayoutOfWidget(std::string_view name) const;

    // Particle trails: numbered copies of the "Particle Source" widgets of the trail
    // template, kept as the layout "PARTICLE_<n>". 0 when the template is unusable.
    int SpawnParticleTrail();
    void DeleteParticleTrail(int n);
    void DeleteAllParticleTrails();
    // animation.SetKey(property, widget name, propertyType, frame, valueText) for every
    // widget of trail n; a trail that is not loaded does nothing.
    template <class Animation>
    void AddParticleTrailKey(const char* property, const char* valueText, int n, Animation& animation,
                             int propertyType, int frame) {
        if (std::set<hxWidget*>* trail = GetLayoutWidgets(TrailKey(n)))
            for (hxWidget* widget : *trail)
                animation.SetKey(property, WidgetName(widget), propertyType, frame, valueText);
    }
    static std::string TrailKey(int n) { return "PARTICLE_" + std::to_string(n); }

    // Loads the editor library from a folder (with its trailing '/') and starts it.
    // Without the library or its entry the hook stays null and the game runs on.
    bool StartEditor(const std::string& folder);
    // The editor's hook sees every event first; null for none.
    hxEventHandler EditorHook() const { return editorHook_; }
    void SetEditorHook(hxEventHandler hook) { editorHook_ = hook; }
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool on) { editorMode_ = on; }
    // Not owned; null for none.
    hxAnimationLink* Animation() const { return animation_; }
    void SetAnimationLink(hxAnimationLink* link) { animation_ = link; }
    Zestra::EngineHost* Host() const { return host_; }

    // Layer 0..12: how far its widgets are moved by the scrolling, and its clip.
    float LayerOffsetX(int layer) const { return layerOffsetX_[layer]; }
    float LayerOffsetY(int layer) const { return layerOffsetY_[layer]; }
    void SetLayerOffset(int layer, float x, float y);
    const Zestra::IntRect& LayerClip(int layer) const { return layerClip_[layer]; }
    void SetLayerClip(int layer, const Zestra::IntRect& clip) { layerClip_[layer] = clip; }
    // Every loaded layout by file name, with the widgets it created.
    const std::map<std::string, std::set<hxWidget*>>& Layouts() const { return layouts_; }
    int NextTrailNumber() const { return nextTrailNumber_; }

    int ScreenWidth() const;
    int PlayAreaWidth() const;
    // (screen width - play-area width) / 2: how far layouts are moved to be centred.
    int CentringOffset() const { return (ScreenWidth() - PlayAreaWidth()) / 2; }

private:
    static const char* WidgetName(hxWidget* widget);
    void DeleteLayoutWidgets(std::map<std::string, std::set<hxWidget*>>::iterator layout);
    // The registered widgets the names lead to, with their registered descendants, each
    // after its descendants and siblings last-first in their parent's list.
    std::vector<hxWidget*> DeletionOrder(const std::vector<std::string>& names) const;
    void RemoveWidget(std::map<std::string, hxWidget*, std::less<>>::iterator it);
    void DeliverToWidgets(hxEvent* event, int deliveryFlags, const char* target, int& result);
    void DestroyNow(Zestra::Widget* widget);

    Zestra::EngineHost* host_;
    int nextTrailNumber_ = 1;
    std::unique_ptr<platform::SharedLibrary> editorLibrary_;
    hxEventHandler editorHook_ = nullptr;
    std::map<std::string, hxWidget*, std::less<>> widgets_;
    bool editorMode_ = false;
    std::map<std::string, std::set<hxWidget*>> layouts_;
    float layerOffsetX_[kLayerCount] = {};
    float layerOffsetY_[kLayerCount] = {};
    Zestra::IntRect layerClip_[kLayerCount];
    hxAnimationLink* animation_ = nullptr;
    // The registry by name for look-ups; the keys are those of widgets_.
    std::unordered_map<std::string_view, hxWidget*> byName_;
    // Bumped by every change of the registry, so a walk knows to find its place again.
    unsigned generation_ = 0;
    mutable hxWidget* rootScreen_ = nullptr;
    mutable unsigned rootScreenGeneration_ = ~0u; // of the registry rootScreen_ was found in
    // The registry in name order as walks go through it: made again after a change, and
    // shared with the walks in progress, which keep the order they started with.
    struct WalkEntry {
        std::string name;
        hxWidget* widget;
    };
    using WalkOrder = std::shared_ptr<const std::vector<WalkEntry>>;
    WalkOrder CurrentWalkOrder();
    WalkOrder walkOrder_;
    unsigned walkOrderGeneration_ = 0;
    std::vector<Zestra::Widget*> orphans_; // deleted without an application
};

// Gameplay's share of clearing the layouts outside the editor (stopping what still runs
// on the widgets that go); null for none. Kept across hxInit.
using hxLayoutsClearedHook = void (*)();
void hxSetLayoutsClearedHook(hxLayoutsClearedHook hook);

// The one manager, set by hxInit.
extern hxManager* g_pHxManager;

// The dispatcher handed to the editor: the manager's SendEvent.
extern "C" int hxDispatchEvent(hxEvent* event, int deliveryFlags, const char* target);

// hxWidget::SetPropertyByName(property, text, 0) on every widget of the set.
void SetPropertyOfAll(const std::set<hxWidget*>& widgets, const char* propertyName, const char* text);
// The widget manager's last pointer x in layout coordinates.
int GetLayoutMouseX();
// The executable's folder, ending in '/'.
std::string GetProgramFolder();
// Sets only the character classes (LC_CTYPE) to the user's own locale; when the system
// has no such locale nothing changes. Numbers always stay in the "C" locale.
void ApplyUserLocale();
