#pragma once
// Millisecond clocks and the performance counter. Every reader goes through the
// current clock source, so tests can replace it with a clock they step by hand.
#include <atomic>
#include <cstdint>

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Nanoseconds on a monotonic time line with an arbitrary start.
    virtual int64_t Nanoseconds() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

// The monotonic clock of the system.
class SystemClock : public ClockSource {
public:
    int64_t Nanoseconds() override;
    void Sleep(uint32_t ms) override;
};

// A clock that only moves when told to; sleeping advances it by the time slept.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(int64_t startMs = 1000) : ns_(startMs * 1000000) {}
    int64_t Nanoseconds() override { return ns_.load(); }
    void Sleep(uint32_t ms) override { Advance(ms); }
    void Advance(int64_t ms) { ns_ += ms * 1000000; }
    void AdvanceNs(int64_t ns) { ns_ += ns; }
    void SetMs(int64_t ms) { ns_ = ms * 1000000; }

private:
    std::atomic<int64_t> ns_;
};

// Installs a clock source (nullptr restores the system clock). The caller keeps ownership.
void SetClockSource(ClockSource* source);
ClockSource& CurrentClock();

// Milliseconds since an arbitrary start, wrapping at 2^32 as the Windows clocks do.
uint32_t timeGetTime();
uint32_t GetTickCount();
// Performance counter in ticks of QueryPerformanceFrequency (nanoseconds here).
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();
void Sleep(uint32_t ms);

// Installs a clock for the lifetime of a scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(ClockSource* source) { SetClockSource(source); }
    ~ScopedClock() { SetClockSource(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace platform
