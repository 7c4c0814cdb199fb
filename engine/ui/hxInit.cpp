#include "engine/ui/hxInit.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxAnimationLink.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/fonts/ImageFont.h"

namespace {

hxAnimationRegistryMaker g_animationMaker = nullptr;
std::unique_ptr<hxAnimationLink> g_animationRegistry;

} // namespace

void hxSetAnimationRegistryMaker(hxAnimationRegistryMaker maker) { g_animationMaker = maker; }

hxAnimationLink* hxGetAnimationRegistry() { return g_animationRegistry.get(); }

void hxInit(Zestra::ZestraAppBase* application, bool editorMode) {
    for (const hxWidgetClassEntry* entry = kEngineWidgetClasses; entry->className; ++entry)
        hxRegisterWidgetClass(entry->className, entry->factory);

    // The cache starts watching the program folder here.
    delete g_pHxResourceCache;
    g_pHxResourceCache = new hxResourceCache();
    g_pHxResourceCache->SetFontFactory([application](const std::string& descriptor) {
        return std::make_shared<Zestra::ImageFont>(application, descriptor);
    });

    g_animationRegistry = g_animationMaker ? g_animationMaker() : nullptr;

    delete g_pHxManager;
    g_pHxManager = new hxManager(application);
    g_pHxManager->SetAnimationLink(g_animationRegistry.get());
    if (editorMode) {
        g_pHxManager->editorMode = true;
        g_pHxManager->StartEditor(GetProgramFolder());
    }
    for (int i = 0; i < hxManager::kLayerCount; ++i)
        g_pHxManager->layerOffsetX[i] = g_pHxManager->layerOffsetY[i] = 0.0f;
}

void hxShutdown() {
    delete g_pHxManager; // clears g_pHxManager
    g_pHxManager = nullptr;
    g_animationRegistry.reset();
    delete g_pHxResourceCache;
    g_pHxResourceCache = nullptr;
}
