/*
 * Turns performance-counter ticks into seconds since a start count, and derives a pausable second
 * time from them by subtracting the total length of past pauses. A reading that needs the start
 * count starts the clock itself if hxStartClock has not run yet. While paused, the game reading is
 * a stored value and the counter is not consulted.
 */
#include "engine/ui/GameClock.h"

#include "framework/sound/SoundEngine.h"
#include "platform/Clock.h"

#include <atomic>

namespace {

// Read by the audio pump as well as the main thread; only the main thread writes.
std::atomic<int64_t> g_startCount{0};
std::atomic<bool> g_started{false};
const double kBase = 0.0, kOffset = 0.0;
const float kSpeed = 1.0f;
std::atomic<double> g_pausedTotal{0.0};
std::atomic<double> g_frozenGameTime{0.0};
std::atomic<bool> g_frozen{false};
std::atomic<double> g_pauseStart{0.0};
std::atomic<bool> g_paused{false};

int64_t StartCount() {
    if (!g_started.load(std::memory_order_acquire))
        hxStartClock();
    return g_startCount.load(std::memory_order_relaxed);
}

} // namespace

void hxStartClock() {
    g_startCount = platform::QueryPerformanceCounter();
    g_pausedTotal = 0.0;
    g_frozenGameTime = 0.0;
    g_frozen = false;
    g_pauseStart = 0.0;
    g_paused = false;
    // Stored last, with release order: a reader whose acquire load in StartCount sees true also
    // sees the start count written above.
    g_started.store(true, std::memory_order_release);
}

double hxGetTimeSeconds() {
    int64_t ticks = platform::QueryPerformanceCounter() - StartCount();
    return (double(ticks) / double(platform::QueryPerformanceFrequency()) - kBase) * kSpeed + kOffset;
}

float hxGetTime() { return float(hxGetTimeSeconds()); }

double hxGetGameTimeSeconds() {
    if (g_frozen.load(std::memory_order_acquire))
        return g_frozenGameTime.load(std::memory_order_relaxed);
    return hxGetTimeSeconds() - g_pausedTotal.load(std::memory_order_relaxed);
}

float hxGetGameTime() { return float(hxGetGameTimeSeconds()); }

// A separate frozen flag rather than "frozen time is not 0": a pause at game time 0
// freezes the clock too.
void hxPauseGameTime(bool pause) {
    g_paused = pause;
    if (pause && !g_frozen) {
        double now = hxGetTimeSeconds();
        g_frozenGameTime = now - g_pausedTotal;
        g_pauseStart = now;
        g_frozen.store(true, std::memory_order_release);
    } else if (!pause && g_frozen) {
        // Adding the pause's length makes game time go on where it stopped. Paused at 10 s with 2
        // s already lost, it freezes at 8; resumed at 15 s the total becomes 7, and 15 - 7 is 8
        // again.
        g_pausedTotal = g_pausedTotal + (hxGetTimeSeconds() - g_pauseStart);
        g_frozen.store(false, std::memory_order_release);
        g_frozenGameTime = 0.0;
        g_pauseStart = 0.0;
    }
}

bool hxIsGameTimePaused() { return g_paused; }

void hxInstallSoundClocks() { Zestra::SetSoundClocks(&hxGetTimeSeconds, &hxGetGameTimeSeconds); }
