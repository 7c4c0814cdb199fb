/*
 * Serves the Windows-style time calls from one atomic pointer to the current clock. The pointer
 * does not own its clock, so an installed source must outlive its use.
 */
#include "platform/Clock.h"

#include <ctime>
#include <thread>

namespace platform {

namespace {
SystemClock g_systemClock;
std::atomic<ClockSource*> g_clock{&g_systemClock};
} // namespace

int64_t SystemClock::Nanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SystemClock::Sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetClockSource(ClockSource* source) { g_clock = source ? source : &g_systemClock; }
ClockSource& CurrentClock() { return *g_clock.load(); }

// Narrowing keeps the low 32 bits: 4294967296 ms reads as 0, and unsigned differences stay right
// across one wrap.
uint32_t timeGetTime() { return uint32_t(CurrentClock().Nanoseconds() / 1000000); }
uint32_t GetTickCount() { return timeGetTime(); }
int64_t QueryPerformanceCounter() { return CurrentClock().Nanoseconds(); }
int64_t QueryPerformanceFrequency() { return 1000000000; }
void Sleep(uint32_t ms) { CurrentClock().Sleep(ms); }

} // namespace platform
