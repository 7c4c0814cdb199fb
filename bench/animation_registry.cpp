// One game update of the animation registry: 360 registered animations (file paths as
// the game names them), 60 of them playing two tracks each into their widgets. The peer
// does the same updates by copying every name and finding each with a linear scan.
#include "bench/RatioReporter.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "engine/ui/hxWidgetEx.h"
#include "platform/Clock.h"

#include <cstdio>
#include <list>
#include <string>

namespace {

class BenchWidget : public hxWidgetEx<Zestra::Widget> {
public:
    static const hxPropertyDesc kTable[];
    explicit BenchWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) {}
};

const hxPropertyDesc BenchWidget::kTable[] = {hxProp::Left, hxProp::Top, {}};

struct Scene {
    Scene() {
        hxRegisterWidgetClass("BenchWidget", &hxMakeWidget<BenchWidget>);
        g_pHxManager = &manager;
        manager.SetAnimationLink(&registry);
        hxStartClock();
        char name[80], widget[32];
        for (int i = 0; i < 360; ++i) {
            int n = (i * 7919) % 360;
            std::snprintf(name, sizeof name, "screen\\Screen_%02d\\anim\\item_%03d.xml", n % 40, n);
            std::snprintf(widget, sizeof widget, "item_%03d", n);
            manager.CreateWidget("BenchWidget", widget, nullptr, "");
            AnimationContainer* animation = registry.CreateAnimation(name);
            animation->SetKey("Left", widget, 3, 0, "0");
            animation->SetKey("Left", widget, 3, 20, "200.5");
            animation->SetKey("Top", widget, 3, 0, "10");
            animation->SetKey("Top", widget, 3, 30, "-40");
            if (n % 6 == 0)
                animation->Play(0, 30, true, nullptr);
        }
    }
    ~Scene() { g_pHxManager = nullptr; }

    // The same advance, the way that copies every name and scans for each.
    void UpdateByCopiedNames() {
        float time = hxGetGameTime();
        std::list<std::string> names;
        for (const auto& entry : registry.Entries())
            names.push_back(entry.first);
        for (const std::string& name : names)
            for (const auto& entry : registry.Entries())
                if (entry.first == name) {
                    if (entry.second.container)
                        entry.second.container->Update(time);
                    break;
                }
    }

    platform::ManualClock clock{1000};
    platform::ScopedClock scope{&clock};
    hxManager manager{nullptr};
    hxAnimationRegistry registry;
};

void BM_UpdateAll360Animations(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.clock.Advance(10);
        scene.registry.UpdateAll();
    }
}

void BM_UpdateAll360AnimationsCopiedNames(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.clock.Advance(10);
        scene.UpdateByCopiedNames();
    }
}

BENCHMARK(BM_UpdateAll360Animations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAll360AnimationsCopiedNames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("CopiedNames");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
