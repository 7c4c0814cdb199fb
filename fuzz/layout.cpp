// Layout files against the real widget classes: loaded (with and without the screen's
// properties), painted, saved, cleared, and the saved file loaded again.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/fx/hxFxWidgetClasses.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxManager.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    hxSetAnimationRegistryMaker(&hxMakeAnimationRegistry);
    hxRegisterFxWidgetClasses();
    hxInit(&fuzz::App(), false);
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile("screen\\fuzz\\layout.xml", data, size);
    hxManager& manager = *g_pHxManager;
    if (manager.LoadLayout("screen\\fuzz\\layout.xml", size % 2 == 0)) {
        manager.SetLayerScroll(float(size % 300));
        fuzz::RunFrame();
        const std::string saved = fuzz::DataFolder() + "saved.xml";
        manager.SaveLayout(saved);
        manager.ClearLayouts();
        manager.LoadLayout(saved, true);
    }
    manager.ClearLayouts();
    fuzz::RunFrame();
    return 0;
}
