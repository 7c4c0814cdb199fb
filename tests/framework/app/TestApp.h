#pragma once
// An application object on the headless window and a settings store in a fresh folder,
// counting the hooks the loop and the window call.
#include "framework/app/ZestraAppBase.h"
#include "framework/sound/SoundEngine.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/SoundDevice.h"
#include "platform/WindowService.h"
#include "tests/support/HeadlessServices.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <vector>

// Headless services, installed before the application that takes them is made and
// uninstalled after it is gone.
struct TestServices : testing_support::HeadlessServices {
    TestServices() {
        // Sound goes to a device in memory, never to the machine's. It stays installed: two
        // applications may live at once and either's audio pump may re-create the device.
        platform::InstallSoundDevices([] { return std::make_unique<platform::HeadlessSoundDevice>(); });
    }
};

class TestApp : private TestServices, public Zestra::ZestraAppBase {
public:
    TestApp() {
        mConfig.regKey = "Brightfold\\Tests";
        mConfig.productName = "TestProduct";
        mConfig.width = 1024;
        mConfig.height = 768;
        platform::SetCommandLineText("\"test\"");
    }

    platform::HeadlessWindowService& Headless() { return window; }
    platform::SettingsStore& Store() { return store; }
    const std::string& Folder() { return dir.Path(); }
    auto& DeferredDeletes() { return mDeferredDeletes; }

    // n fixed updates, as the loop runs them outside a playback.
    void RunUpdates(int n) {
        for (int i = 0; i < n; ++i)
            UpdateFixed();
    }
    // The loading thread runs (nothing to load) and the next update completes loading.
    void CompleteLoadingNow() {
        LaunchLoadingThread();
        JoinLoadingThread();
        UpdateFixed();
    }

    void UpdateFrame() override {
        ++frames;
        if (onFrame)
            onFrame();
    }
    void UpdateFractional(float fraction) override {
        fractions.push_back(fraction);
        updatesAtFraction.push_back(UpdateCount());
        ZestraAppBase::UpdateFractional(fraction);
    }
    bool Draw() override {
        drawsAt.push_back(UpdateCount());
        return ZestraAppBase::Draw();
    }
    void Redraw(const Zestra::IntRect* rect) override {
        ++redraws;
        if (presentClock) // a present that waits for the display's refresh
            presentClock->AdvanceNs(presentNs);
        ZestraAppBase::Redraw(rect);
    }
    void LoadingCompleted() override { ++loadingCompleted; }
    void LoadResourcesInBackground() override {
        if (onLoad)
            onLoad();
    }
    void PreShutdown() override {
        events.push_back("PreShutdown");
        preShutdownThread = platform::CurrentThreadId();
    }
    void MainLoopDone() override { events.push_back("MainLoopDone"); }
    void CloseRequested() override { events.push_back("CloseRequested"); }
    bool KeyDown(int key, bool ctrl, bool alt) override {
        keyDowns.push_back({key, ctrl, alt});
        return key == eatKey;
    }
    bool MouseDownHook(int x, int y, int button, int clicks) override {
        mouseDowns.push_back({x, y, button, clicks});
        return false;
    }
    // Keeps the working folder of the test process.
    bool ChangeFolderHook(const std::string&) override { return true; }

    int frames = 0, redraws = 0, loadingCompleted = 0;
    std::vector<float> fractions;
    std::vector<int> updatesAtFraction, drawsAt;
    std::vector<std::string> events;
    struct Key {
        int key;
        bool ctrl, alt;
    };
    std::vector<Key> keyDowns;
    std::vector<std::vector<int>> mouseDowns;
    int eatKey = -1;
    uint32_t preShutdownThread = 0;
    std::function<void()> onFrame, onLoad;
    platform::ManualClock* presentClock = nullptr;
    int64_t presentNs = 0;
};

// A widget that reports its deletion and can keep itself dirty.
class ProbeWidget : public Zestra::Widget {
public:
    explicit ProbeWidget(bool* alive = nullptr) : alive_(alive) {
        if (alive_)
            *alive_ = true;
    }
    ~ProbeWidget() override {
        if (alive_)
            *alive_ = false;
    }
    void Tick() override {
        ++ticks;
        if (dirtyEveryTick)
            dirty = true;
    }
    void OnKeyPressed(int key) override { keys.push_back(key); }
    void OnWheel(int steps) override { wheel.push_back(steps); }
    int ticks = 0;
    bool dirtyEveryTick = false;
    std::vector<int> keys, wheel;

private:
    bool* alive_;
};
