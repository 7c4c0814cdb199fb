// One game update of the engine event bus: 200 animated properties sent as event 14 to
// named widgets, one property-change notice (event 15) and one update tick (event 18) to
// everyone, among 1,000 registered widgets. The peer sends the same events but makes
// every named one walk the whole registry comparing names.
#include "bench/RatioReporter.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "engine/ui/hxWidgetEx.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class BenchWidget : public hxWidgetEx<Zestra::Widget> {
public:
    static const hxPropertyDesc kTable[];
    explicit BenchWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) {}
    int count = 0;
};

const hxPropertyDesc BenchWidget::kTable[] = {
    hxProp::Left, hxProp::Top, hxProp::Layer, hxProp::Field<&BenchWidget::count>("Count"), {}};

struct Scene {
    Scene() {
        hxRegisterWidgetClass("BenchWidget", &hxMakeWidget<BenchWidget>);
        g_pHxManager = &manager;
        char name[32];
        for (int i = 0; i < 1000; ++i) {
            std::snprintf(name, sizeof name, "scene_%04d_item", (i * 7919) % 1000);
            manager.CreateWidget("BenchWidget", name, nullptr, "");
            names.push_back(name);
        }
        for (int i = 0; i < 16; ++i)
            values.push_back(FormatFloatProperty(float(i) * 1.25f, false));
    }
    ~Scene() { g_pHxManager = nullptr; }

    // namedFlags: 4 uses the look-up; 5 (nothing is selected) walks every widget.
    void Update(int namedFlags, int frame) {
        for (int i = 0; i < 200; ++i) {
            hxSetPropertyEvent set;
            set.code = hxEvSetProperty;
            set.property = (i & 1) ? "Top" : "Left";
            set.value = values[size_t(frame + i) % values.size()].c_str();
            set.setFlags = hxSetNotifyAlways;
            manager.SendEvent(&set, namedFlags, names[size_t(i * 5)].c_str());
        }
        hxPropertyChangedEvent change;
        change.code = hxEvPropertyChanged;
        change.type = hxPropInt;
        change.widget = names[0].c_str();
        change.property = "Count";
        change.oldValue = "0";
        change.newValue = "1";
        change.setFlags = 0;
        manager.SendEvent(&change, hxDeliverEverything, nullptr);
        hxEvent tick{hxEvUpdate};
        manager.SendEvent(&tick, hxDeliverEverything, nullptr);
    }

    hxManager manager{nullptr};
    std::vector<std::string> names;
    std::vector<std::string> values;
};

void Run(benchmark::State& state, int namedFlags) {
    Scene scene;
    int frame = 0;
    for (auto _ : state)
        scene.Update(namedFlags, frame++);
}

void BM_Update1000Widgets(benchmark::State& state) { Run(state, hxDeliverTarget); }
void BM_Update1000WidgetsPlainWalk(benchmark::State& state) { Run(state, hxDeliverTarget | hxDeliverSelected); }

BENCHMARK(BM_Update1000Widgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update1000WidgetsPlainWalk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("PlainWalk");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
