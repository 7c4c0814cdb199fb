#pragma once
// Animations against real engine widgets: a manager with "Probe" widgets that log every
// property text they are given, the animation registry on the event bus, an editor hook
// that logs the animation events, and a game clock stepped by hand in 10 ms updates.
#include "engine/anim/AnimationContainer.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidgetClassTable.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidgetEx.h"
#include "platform/Clock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class Probe : public hxWidgetEx<Zestra::Widget> {
public:
    static const hxPropertyDesc kTable[];
    explicit Probe(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) {}
    void GetPropertyText(int index, std::string& out) override {
        switch (index) {
        case 0: out = FormatFloatProperty(left, false); break;
        case 1: out = FormatFloatProperty(top, false); break;
        case 2: out = FormatIntProperty(count); break;
        case 3: out = FormatColorProperty(color); break;
        case 4: out = FormatFloatProperty(alpha, true); break;
        default: break;
        }
    }
    void SetPropertyText(int index, const char* text, int flags) override {
        if (index < 0 || index >= 5)
            return;
        log.push_back({index, text, flags});
        switch (index) {
        case 0: SetLeft(ParseFloatProperty(text, *this, index, left, flags)); break;
        case 1: SetTop(ParseFloatProperty(text, *this, index, top, flags)); break;
        case 2: count = ParseIntProperty(text, *this, index, count, flags); break;
        case 3: color = ParseColorProperty(text, *this, index, flags, color); break;
        case 4: alpha = ParseFloatProperty(text, *this, index, alpha, flags); break;
        default: break;
        }
    }
    struct Set {
        int index;
        std::string text;
        int flags;
    };
    // The last text given to a property, "-" when none.
    std::string Last(int index) const {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->index == index)
                return it->text;
        return "-";
    }
    std::vector<Set> log;
    int count = 0;
    hxColor color;
    float alpha = 1;
};

class AnimTest : public ::testing::Test {
protected:
    enum { kLeft, kTop, kCount, kColor, kAlpha };

    void SetUp() override {
        hxRegisterWidgetClass("Probe", &hxMakeWidget<Probe>);
        hxStartClock();
        g_pHxManager = &manager;
        manager.SetAnimationLink(&registry);
        manager.SetEditorHook(&Record);
        Events().clear();
        probe = Make("w");
    }
    void TearDown() override {
        manager.SetEditorHook(nullptr);
        g_pHxManager = nullptr;
        hxPauseGameTime(false);
        hxUnregisterWidgetClass("Probe");
    }

    Probe* Make(const char* name) { return static_cast<Probe*>(manager.CreateWidget("Probe", name, nullptr, "")); }

    // One game update of 10 ms: the clock moves, then every animation advances.
    void Step(int updates = 1) {
        for (int i = 0; i < updates; ++i) {
            clock.AdvanceNs(10000000);
            registry.UpdateAll();
        }
    }

    std::string WriteFile(const std::string& name, const std::string& xml) { return dir.Write(name, xml); }

    struct Event {
        int code;
        std::string name; // 40: the animation's name
        int a = 0, b = 0, c = 0, d = 0;
    };
    static std::vector<Event>& Events() {
        static std::vector<Event> events;
        return events;
    }
    static int Count(int code) {
        int n = 0;
        for (const auto& e : Events())
            n += e.code == code;
        return n;
    }
    static int Record(hxEvent* event, int, const char*) {
        Event seen{event->code, ""};
        if (event->code == hxEvAnimationRanges) {
            auto* r = static_cast<hxRangesEvent*>(event);
            seen.name = r->name ? r->name : "(null)";
            seen.a = r->workingStart;
            seen.b = r->workingEnd;
            seen.c = r->totalStart;
            seen.d = r->totalEnd;
        } else if (event->code == hxEvKeyListed) {
            seen.a = static_cast<hxKeyListedEvent*>(event)->frame;
            seen.b = static_cast<hxKeyListedEvent*>(event)->flags;
        }
        if (event->code != hxEvSetProperty && event->code != hxEvPropertyChanged)
            Events().push_back(seen);
        return 0;
    }

    platform::ManualClock clock{5000};
    platform::ScopedClock clockScope{&clock};
    testing_support::TempDir dir;
    hxManager manager{nullptr};
    hxAnimationRegistry registry;
    Probe* probe = nullptr;
};

// A functor counting its runs and doing what the test asks inside them.
struct CallbackProbe {
    int runs = 0;
    // The animation the sender pointed at, read during the call: the sender lives only
    // as long as the call.
    AnimationContainer* sender = nullptr;
    std::function<void()> action;
    void Ended(void* from) {
        ++runs;
        sender = from ? *static_cast<AnimationContainer**>(from) : nullptr;
        if (action)
            action();
    }
    ThxFunctorBase* Functor() { return hxMakeFunctor(this, &CallbackProbe::Ended); }
};

// "frame=value/flags" of every key of a track, in frame order; "none" without the track.
inline std::string Keys(const AnimationContainer& container, const std::string& track) {
    auto it = container.Tracks().find(track);
    if (it == container.Tracks().end())
        return "none";
    std::string out;
    for (const auto& [frame, key] : it->second.keys)
        out += (out.empty() ? "" : " ") + std::to_string(frame) + "=" + key.value + "/" + std::to_string(key.flags);
    return out;
}
