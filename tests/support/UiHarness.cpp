/*
 * Builds an application on a headless window, a manual clock and a temporary settings folder, and
 * lets a test drive it step by step. Input helpers all end in Send, which passes a message to the
 * window procedure and then empties the queue, so its effects are in place on return. Time, widget
 * updates and painting move separately, through Advance, Tick and Paint. Pixel then reads the
 * screen image that Paint drew into.
 */
#include "tests/support/UiHarness.h"

#include "engine/ui/GameClock.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/sound/SoundEngine.h"
#include "framework/widgets/PointerButtons.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/SettingsStore.h"
#include "platform/SoundDevice.h"
#include "platform/WindowService.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

namespace {

class HarnessApp : public Zestra::ZestraAppBase {
public:
    HarnessApp(platform::WindowService* window, platform::SettingsStore* store, int width, int height) {
        // Services and configuration are set in the constructor so that they are in place when the
        // harness calls Init.
        SetWindowService(window);
        SetSettingsStore(store);
        mConfig.regKey = "Brightfold\\UiTests";
        mConfig.productName = "UiTests";
        mConfig.width = width;
        mConfig.height = height;
        mConfig.windowed = true;
        mConfig.enforceSingleInstance = false;
        mConfig.useLoadingThread = false;
        platform::SetCommandLineText("\"test\"");
    }
    // Does nothing, so widgets are updated when a test calls Tick.
    void UpdateFrame() override {}
    // Keeps the working folder of the test process.
    bool ChangeFolderHook(const std::string&) override { return true; }
};

} // namespace

// Member order matters: members are built from the top and destroyed from the bottom. The scope
// needs the clock, the store needs the folder's path, and the application is given pointers to the
// window and the store, which therefore have to outlive it.
struct UiHarness::Parts {
    platform::ManualClock clock;
    platform::ScopedClock scope{&clock};
    TempDir dir;
    platform::HeadlessWindowService window;
    platform::SettingsStore store{dir.Path() + "config/"};
    std::unique_ptr<HarnessApp> app;
    std::unique_ptr<Zestra::MemoryImage> screen;
};

UiHarness::UiHarness(int width, int height) : parts_(std::make_unique<Parts>()) {
    // Comes before the application is built and initialised, so that a device it makes through the
    // factory is a headless one.
    Zestra::SetSoundDeviceFactory([] { return std::make_unique<platform::HeadlessSoundDevice>(); });
    // Parts has already put the manual clock in place, so the engine's clock starts from that one.
    hxStartClock();
    parts_->app = std::make_unique<HarnessApp>(&parts_->window, &parts_->store, width, height);
    parts_->app->Init();
    parts_->screen = std::make_unique<Zestra::MemoryImage>(parts_->app.get());
    parts_->screen->Create(width, height);
    parts_->screen->ClearRect(Zestra::IntRect(0, 0, width, height));
    Zestra::WidgetManager& wm = Manager();
    // Equal rectangles make the mapping one to one: a message at (10, 20) means pixel (10, 20) of
    // the screen image.
    wm.SetCoordTransform(Zestra::IntRect(0, 0, width, height), Zestra::IntRect(0, 0, width, height));
    wm.screenImage = parts_->screen.get();
}

UiHarness::~UiHarness() {
    // The manager has only a raw pointer to the image, so it is cleared before the image goes. The
    // image in turn goes before the application it was created with.
    Manager().screenImage = nullptr;
    parts_->screen.reset();
    parts_->app.reset();
}

Zestra::ZestraAppBase& UiHarness::App() { return *parts_->app; }
Zestra::WidgetManager& UiHarness::Manager() { return *parts_->app->GetWidgetManager(); }
platform::HeadlessWindowService& UiHarness::Window() { return parts_->window; }
platform::ManualClock& UiHarness::Clock() { return parts_->clock; }
void UiHarness::Advance(int64_t ms) { parts_->clock.Advance(ms); }

void UiHarness::Send(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    HarnessApp& app = *parts_->app;
    app.MainWindowProc(platform::WindowMessage{app.MainWindow(), message, wParam, lParam});
    // Also dispatches messages that handlers queue meanwhile; the loop ends when nothing is left.
    while (app.DispatchQueuedMessage()) {
    }
}

void UiHarness::MovePointer(int x, int y) { Send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y)); }

void UiHarness::PressPointer(int x, int y, int code) {
    Send(Zestra::PointerButtonMessage(true, code), 0, platform::MakeLParam(x, y));
}

void UiHarness::ReleasePointer(int x, int y, int code) {
    Send(Zestra::PointerButtonMessage(false, code), 0, platform::MakeLParam(x, y));
}

void UiHarness::Click(int x, int y) {
    PressPointer(x, y, 1);
    ReleasePointer(x, y, 1);
}

void UiHarness::KeyDown(int virtualKey) { Send(platform::WM_KEYDOWN, platform::WPARAM(virtualKey)); }
void UiHarness::KeyUp(int virtualKey) { Send(platform::WM_KEYUP, platform::WPARAM(virtualKey)); }
// The step through uint8_t stops sign extension: where char is signed, byte 0xE9 would otherwise
// arrive as a huge value.
void UiHarness::TypeChar(char character) { Send(platform::WM_CHAR, platform::WPARAM(uint8_t(character))); }

void UiHarness::Wheel(int notches) {
    // The signed distance travels in the high word. With a WHEEL_DELTA of 120, -1 notch is -120,
    // or 0xFF88, and gives 0xFF880000. The distance has to fit 16 bits, so 273 notches are the
    // limit.
    Send(platform::WM_MOUSEWHEEL, platform::WPARAM(uint16_t(int16_t(notches * platform::WHEEL_DELTA))) << 16);
}

void UiHarness::SetActive(bool active) {
    // The window's flag changes first, so code that asks the window while handling the message
    // gets the matching answer.
    parts_->window.active = active;
    Send(platform::WM_ACTIVATEAPP, active ? 1 : 0);
}

void UiHarness::Tick(int n) {
    // The clock stands still here; a test that needs time to pass between updates calls Advance
    // itself.
    for (int i = 0; i < n; ++i)
        Manager().TickWidgets();
}

bool UiHarness::Paint() { return Manager().PaintDirtyWidgets(); }

Zestra::MemoryImage& UiHarness::Screen() { return *parts_->screen; }

// Pixels lie row by row: at width 1024, (10, 2) is index 2058. Nothing checks the range, so the
// point must lie inside the screen.
uint32_t UiHarness::Pixel(int x, int y) { return parts_->screen->GetBits()[size_t(y) * size_t(Screen().GetWidth()) + size_t(x)]; }

} // namespace testing_support
