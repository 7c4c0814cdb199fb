#pragma once
// A headless application for widget tests: the application object on the headless
// window and a settings store in a fresh folder, a hand-stepped clock that drives both
// the loop and the engine's game clock, input fed as window messages through the
// window procedure and the input queue exactly as the loop hands them on, and the
// widget manager painting into a screen image the test reads.
#include "framework/graphics/Color.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <memory>

namespace platform {
class HeadlessWindowService;
class ManualClock;
} // namespace platform

namespace Zestra {
class MemoryImage;
class WidgetManager;
class ZestraAppBase;
} // namespace Zestra

namespace testing_support {

class UiHarness {
public:
    explicit UiHarness(int width = 1024, int height = 768);
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    Zestra::ZestraAppBase& App();
    Zestra::WidgetManager& Manager();
    platform::HeadlessWindowService& Window();
    // Starts with the engine clock at 0.
    platform::ManualClock& Clock();
    void Advance(int64_t ms);

    // One window message in client coordinates, queued by the window procedure and then
    // dispatched, one per loop step, until the queue is empty.
    void Send(uint32_t message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0);
    void MovePointer(int x, int y);
    // Codes: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
    void PressPointer(int x, int y, int code = 1);
    void ReleasePointer(int x, int y, int code = 1);
    void Click(int x, int y);
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);
    void TypeChar(char character);
    void Wheel(int notches);
    void SetActive(bool active);

    // n fixed widget updates.
    void Tick(int n = 1);
    // One drawn frame: the dirty widgets paint into the screen image.
    bool Paint();
    Zestra::MemoryImage& Screen();
    uint32_t Pixel(int x, int y);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace testing_support
