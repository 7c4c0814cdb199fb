// One game update of the animation registry: 360 registered animations (file paths as
// the game names them), 60 of them playing two tracks each into their widgets. The peer
// updates the same animations with a plain loop over a list of them, taken once. Before
// timing, both sides' widgets must hold the same values after the same updates.
#include "bench/RatioReporter.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "engine/ui/hxWidgetEx.h"
#include "platform/Clock.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds a scene of widgets and animations on a manually stepped clock, then advances it either
// through the registry or through a list of pointers taken from that registry. Both benchmarks and
// the check before them construct their own Scene, so each starts from the same clock value and
// key frames. A Scene sets the global manager pointer and clears it on destruction, so two must
// not be alive at once.
class BenchWidget : public hxWidgetEx<Zestra::Widget> {
public:
    static const hxPropertyDesc kTable[];
    explicit BenchWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) {}
};

// The order sets the property indices that Values() reads: 0 is Left, 1 is Top. The empty entry
// closes the table.
const hxPropertyDesc BenchWidget::kTable[] = {hxProp::Left, hxProp::Top, {}};

struct Scene {
    Scene() {
        hxRegisterWidgetClass("BenchWidget", &hxMakeWidget<BenchWidget>);
        g_pHxManager = &manager;
        manager.SetAnimationLink(&registry);
        hxStartClock();
        char name[80], widget[32];
        for (int i = 0; i < 360; ++i) {
            // 7919 shares no factor with 360, so each n from 0 to 359 comes up once, but not in
            // ascending order: i = 0, 1, 2 gives n = 0, 359, 358.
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
        // Taken after the last CreateAnimation; the pointers are borrowed from the registry's
        // entries, which must outlive the list's use.
        for (const auto& entry : registry.Entries())
            list.push_back(entry.second.container.get());
    }
    ~Scene() { g_pHxManager = nullptr; }

    // The same advance as a plain loop.
    void UpdateByLoop() {
        // Read once, so the whole pass uses one time value.
        const float time = hxGetGameTime();
        for (AnimationContainer* animation : list)
            animation->Update(time);
    }

    // Every widget's values, in name order.
    std::string Values() {
        std::string all, one;
        for (const auto& [key, widget] : manager.Widgets())
            for (int p = 0; p < 2; ++p) {
                widget->GetPropertyText(p, one);
                // The separator keeps neighbouring values distinct: "1" and "23" would otherwise
                // read the same as "12" and "3".
                all += one + ';';
            }
        return all;
    }

    // Declaration order matters: the clock exists before the scope that refers to it, and both are
    // in place when the constructor body calls hxStartClock.
    platform::ManualClock clock{1000};
    platform::ScopedClock scope{&clock};
    hxManager manager{nullptr};
    hxAnimationRegistry registry;
    std::vector<AnimationContainer*> list;
};

void BM_UpdateAll360Animations(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.clock.Advance(10);
        scene.registry.UpdateAll();
    }
}

void BM_UpdateAll360AnimationsLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.clock.Advance(10);
        scene.UpdateByLoop();
    }
}

BENCHMARK(BM_UpdateAll360Animations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAll360AnimationsLoop)->Unit(benchmark::kMicrosecond);

bool SameValues() {
    std::string values[2];
    for (int side = 0; side < 2; ++side) {
        // Declared inside the loop so the first side's scene is gone before the second sets the
        // global manager.
        Scene scene;
        for (int update = 0; update < 150; ++update) {
            scene.clock.Advance(10);
            if (side == 0)
                scene.registry.UpdateAll();
            else
                scene.UpdateByLoop();
        }
        values[side] = scene.Values();
    }
    return values[0] == values[1];
}

} // namespace

int main(int argc, char** argv) {
    RequireSame(SameValues(), "the widgets hold different values");
    InitializeInterleaved(&argc, argv);
    // "Loop" must match the ending of the peer benchmark's name, or no ratio is printed.
    RatioReporter reporter("Loop", " (goal <= 1.5)");
    reporter.SetCheck("", "same widget values after 150 updates");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
