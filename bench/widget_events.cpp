// One game update of the engine event bus: 200 animated properties sent as event 14 to
// named widgets, one property-change notice (event 15) and one update tick (event 18) to
// everyone, among 1,000 registered widgets. The peer sends the same events itself: the
// named ones to the widget an absl::flat_hash_map finds by name, the others to every
// widget in a plain list. Before timing, both sides' widgets must hold the same values.
#include "bench/RatioReporter.h"
#include "engine/ui/hxEvent.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "engine/ui/hxWidgetEx.h"

#ifdef HAVE_ABSL
#include <absl/container/flat_hash_map.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A widget with three stock properties and an int of its own. The bench moves Left and Top, while
// Layer and Count stay put and are read back with them.
class BenchWidget : public hxWidgetEx<Zestra::Widget> {
public:
    static const hxPropertyDesc kTable[];
    explicit BenchWidget(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) {}
    int count = 0;
};

// The constructor gets this table without a length, so the empty last entry has to stay as its end
// mark.
const hxPropertyDesc BenchWidget::kTable[] = {
    hxProp::Left, hxProp::Top, hxProp::Layer, hxProp::Field<&BenchWidget::count>("Count"), {}};

// How one update reaches the widgets.
enum class Bus { Manager, Peer };

// Builds the widgets and sends one update's events down the chosen way. It points the global
// manager at its own member, so two scenes must not live at the same time.
struct Scene {
    explicit Scene(Bus bus) : bus(bus) {
        hxRegisterWidgetClass("BenchWidget", &hxMakeWidget<BenchWidget>);
        g_pHxManager = &manager;
        char name[32];
        for (int i = 0; i < 1000; ++i) {
            // 7919 has no factor in common with 1000, so the 1,000 names all differ but come out
            // of order: 0000, 0919, 0838 and so on.
            std::snprintf(name, sizeof name, "scene_%04d_item", (i * 7919) % 1000);
            manager.CreateWidget("BenchWidget", name, nullptr, "");
            names.push_back(name);
        }
        for (int i = 0; i < 16; ++i)
            values.push_back(FormatFloatProperty(float(i) * 1.25f, false));
#ifdef HAVE_ABSL
        // The peer's map and list hold the manager's own widgets, so both ways call the same kind
        // of handlers and differ just in how they find them.
        for (const auto& [key, widget] : manager.Widgets()) {
            byName[key] = widget;
            everyone.push_back(widget);
        }
#endif
    }
    // Cleared before the members go, so that the global does not point at a manager being
    // destroyed.
    ~Scene() { g_pHxManager = nullptr; }

    void Send(hxEvent* event, int flags, const char* target) {
        if (bus == Bus::Manager) {
            manager.SendEvent(event, flags, target);
            return;
        }
#ifdef HAVE_ABSL
        // A named event costs one lookup and one call; a name not in the map drops it.
        if (target) {
            auto it = byName.find(target);
            if (it != byName.end())
                it->second->HandleEvent(event, flags, target);
            return;
        }
        // A non-zero answer from a widget ends the round.
        for (hxWidget* widget : everyone)
            if (widget->HandleEvent(event, flags, target))
                break;
#endif
    }

    void Update(int frame) {
        for (int i = 0; i < 200; ++i) {
            hxSetPropertyEvent set;
            set.code = hxEvSetProperty;
            set.property = (i & 1) ? "Top" : "Left";
            // The text moves on by one with each frame, so a property gets a new value at each
            // update: for i = 1, "Top" takes entry 1 at frame 0 and entry 2 at frame 1.
            set.value = values[size_t(frame + i) % values.size()].c_str();
            set.setFlags = hxSetNotifyAlways;
            // Every fifth name, 0 to 995, so the 200 events go to 200 different widgets.
            Send(&set, hxDeliverTarget, names[size_t(i * 5)].c_str());
        }
        hxPropertyChangedEvent change;
        change.code = hxEvPropertyChanged;
        change.type = hxPropInt;
        change.widget = names[0].c_str();
        change.property = "Count";
        change.oldValue = "0";
        change.newValue = "1";
        change.setFlags = 0;
        Send(&change, hxDeliverEverything, nullptr);
        hxEvent tick{hxEvUpdate};
        Send(&tick, hxDeliverEverything, nullptr);
    }

    // Every widget's property values, in name order.
    std::string Values() {
        std::string all, one;
        for (const auto& [key, widget] : manager.Widgets())
            for (int p = 0; p < widget->PropertyCount(); ++p) {
                widget->GetPropertyText(p, one);
                all += one + ';';
            }
        return all;
    }

    Bus bus;
    hxManager manager{nullptr};
    std::vector<std::string> names;
    std::vector<std::string> values;
#ifdef HAVE_ABSL
    absl::flat_hash_map<std::string, hxWidget*> byName;
    std::vector<hxWidget*> everyone;
#endif
};

void Run(benchmark::State& state, Bus bus) {
    Scene scene(bus);
    // Counts on across iterations, so that no update repeats the values of the one before.
    int frame = 0;
    for (auto _ : state)
        scene.Update(frame++);
}

void BM_Update1000Widgets(benchmark::State& state) { Run(state, Bus::Manager); }
BENCHMARK(BM_Update1000Widgets)->Unit(benchmark::kMicrosecond);

#ifdef HAVE_ABSL
void BM_Update1000WidgetsAbsl(benchmark::State& state) { Run(state, Bus::Peer); }
BENCHMARK(BM_Update1000WidgetsAbsl)->Unit(benchmark::kMicrosecond);

bool SameValues() {
    std::string values[2];
    // One scene after the other, each gone before the next takes the global manager.
    for (Bus bus : {Bus::Manager, Bus::Peer}) {
        Scene scene(bus);
        for (int frame = 0; frame < 20; ++frame)
            scene.Update(frame);
        values[bus == Bus::Peer] = scene.Values();
    }
    return values[0] == values[1];
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef HAVE_ABSL
    RequireSame(SameValues(), "the widgets hold different values");
#endif
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Absl", " (goal <= 1.5)");
    reporter.SetCheck("", "same widget values after 20 updates");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
