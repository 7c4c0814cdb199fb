/*
 * Builds the engine layer in order of dependence: widget classes, cache, animation registry,
 * manager, then the editor. The manager borrows the registry through a bare pointer, while this
 * code owns both. Shutdown therefore runs the other way, manager first and cache last.
 */
#include "engine/ui/hxInit.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxAnimationLink.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "framework/app/EngineHost.h"
#include "framework/graphics/fonts/ImageFont.h"

namespace {

hxAnimationRegistryMaker g_animationMaker = nullptr;
std::unique_ptr<hxAnimationLink> g_animationRegistry;

} // namespace

void hxSetAnimationRegistryMaker(hxAnimationRegistryMaker maker) { g_animationMaker = maker; }

hxAnimationLink* hxGetAnimationRegistry() { return g_animationRegistry.get(); }

void hxInit(Zestra::EngineHost* host, bool editorMode) {
    // The table ends at the entry whose class name is null.
    for (const hxWidgetClassEntry* entry = kEngineWidgetClasses; entry->className; ++entry)
        hxRegisterWidgetClass(entry->className, entry->factory);

    // The cache starts watching the program folder here.
    delete g_pHxResourceCache;
    hxResourceCacheOptions options;
    options.host = host;
    g_pHxResourceCache = new hxResourceCache(std::move(options));
    Zestra::DisplayInfo* images = host ? host->GetDisplayInfo() : nullptr;
    // The display pointer is captured by value and is null without a host; each font made later
    // receives it.
    g_pHxResourceCache->SetFontFactory([images](const std::string& descriptor) {
        return std::make_shared<Zestra::ImageFont>(images, descriptor);
    });

    // Without an installed maker the registry is null, and the manager is handed that null.
    g_animationRegistry = g_animationMaker ? g_animationMaker() : nullptr;

    delete g_pHxManager;
    g_pHxManager = new hxManager(host);
    g_pHxManager->SetAnimationLink(g_animationRegistry.get());
    if (editorMode) {
        g_pHxManager->SetEditorMode(true);
        g_pHxManager->StartEditor(GetProgramFolder());
    }
    for (int i = 0; i < hxManager::kLayerCount; ++i)
        g_pHxManager->SetLayerOffset(i, 0.0f, 0.0f);
}

void hxShutdown() {
    // Widgets go with the manager, while the registry and cache they may use still exist.
    delete g_pHxManager; // clears g_pHxManager
    g_pHxManager = nullptr;
    g_animationRegistry.reset();
    delete g_pHxResourceCache;
    g_pHxResourceCache = nullptr;
}
