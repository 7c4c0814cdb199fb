// Animation files: loaded into a container whose tracks reach real widgets, played
// (looping and once) over updates, shown frame by frame, saved and loaded again.
#include "engine/anim/AnimationContainer.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/fx/hxFxWidgetClasses.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxManager.h"
#include "framework/app/ZestraAppBase.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    hxSetAnimationRegistryMaker(&hxMakeAnimationRegistry);
    hxRegisterFxWidgetClasses();
    hxInit(&fuzz::App(), false);
    hxManager& manager = *g_pHxManager;
    manager.CreateWidget("Screen", "Screen", nullptr, "");
    manager.CreateWidget("Bitmap", "a", nullptr, "");
    manager.CreateWidget("TextLabel", "b", nullptr, "");
    manager.CreateWidget("Particle Source", "c", nullptr, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile("anim\\fuzz.xml", data, size);
    AnimationContainer container;
    if (!container.LoadFromFile("anim\\fuzz.xml"))
        return 0;
    // The play's range and speed from the size: any input plays some way.
    int first = int(size % 13) - 3, last = first + int(size % 40);
    container.Play(first, last, size % 2 == 0, nullptr);
    float start = hxGetGameTime();
    for (int i = 1; i <= 12; ++i)
        container.Update(start + float(i) * 0.13f * float(1 + size % 5));
    container.PlayTotalRange(false, nullptr);
    container.Update(start + 1000.0f);
    for (int frame : {-1, 0, 1, 7, 30, 2147483647})
        container.SetFrame(frame, 500, true);
    std::vector<MotionPathPoint> points;
    container.CollectMotionPath("a", points);
    const std::string saved = fuzz::DataFolder() + "saved_anim.xml";
    if (container.SaveToFile(saved.c_str())) {
        AnimationContainer again;
        again.LoadFromFile(saved.c_str());
    }
    fuzz::RunFrame();
    return 0;
}
