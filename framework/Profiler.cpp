/*
 * Collects time-stamped begin and end samples while a run is active and turns them into a table of
 * times per section name. A probe only appends to the sample list; matching the pairs is left to
 * ProcessProfileSamples, which applies them in the order recorded. Times are kept in counter ticks
 * until StopProfiling converts them to milliseconds, so the report is meant to be read after the
 * stop. All of it shares one state object without a lock.
 */
#include "framework/Profiler.h"

#include "framework/Utilities.h"
#include "platform/Clock.h"

#include <vector>

namespace Zestra {

namespace {

// The performance counter stands in for the processor's time-stamp counter.
int64_t ReadTimeStamp() { return platform::QueryPerformanceCounter(); }

struct ProfilerState {
    bool active = false;
    int64_t startTime = 0;
    int64_t overhead = 0;
    double totalTime = 0.0;
    std::vector<ProfileSample> samples;
    std::map<std::string, ProfileEntry> table;
    int64_t ticksPerSecond = 0;
};

ProfilerState& State() {
    static ProfilerState state;
    return state;
}

} // namespace

// The start time is taken last, so clearing the old run is not counted in the new one.
void StartProfiling() {
    ProfilerState& s = State();
    s.table.clear();
    s.samples.clear();
    s.overhead = 0;
    s.active = true;
    s.startTime = ReadTimeStamp();
}

bool IsProfiling() { return State().active; }

void AddProfileSample(const char* name, bool begin) {
    ProfilerState& s = State();
    // The sample keeps only the pointer, so the name must stay valid until the samples are
    // processed; a string literal does.
    if (s.active)
        s.samples.push_back({name, ReadTimeStamp(), begin});
}

void ApplyProfileSample(const ProfileSample& sample) {
    auto& table = State().table;
    if (sample.begin) {
        ProfileEntry& e = table[sample.name];
        ++e.calls;
        // Only the outermost begin sets the start time, so a section that calls itself is not
        // timed twice.
        if (++e.depth == 1)
            e.startTime = sample.time;
        return;
    }
    auto it = table.find(sample.name);
    // An end whose begin came before the run started has no entry and is ignored.
    if (it == table.end())
        return;
    ProfileEntry& e = it->second;
    // Nested pairs of one name count every call but time only the outermost.
    if (--e.depth == 0) {
        int64_t elapsed = sample.time - e.startTime;
        e.accumulated += elapsed;
        if (double(elapsed) > e.longestTime)
            e.longestTime = double(elapsed);
    }
}

void ProcessProfileSamples() {
    ProfilerState& s = State();
    int64_t begin = ReadTimeStamp();
    for (const ProfileSample& sample : s.samples)
        ApplyProfileSample(sample);
    s.samples.clear();
    s.overhead += ReadTimeStamp() - begin;
}

void StopProfiling() {
    ProfilerState& s = State();
    int64_t stop = ReadTimeStamp();
    // The samples must be applied before the conversion below, which reads the accumulated ticks.
    ProcessProfileSamples();
    s.active = false;
    double f = double(GetCpuTicksPerSecond());
    s.totalTime = double(stop - s.overhead - s.startTime) * 1000.0 / f;
    for (auto& entry : s.table) {
        entry.second.totalTime = double(entry.second.accumulated) * 1000.0 / f;
        // Converted in place: at 10,000,000 ticks a second, 50,000 ticks become 5 ms.
        entry.second.longestTime = entry.second.longestTime * 1000.0 / f;
    }
}

std::string GetProfileReport() {
    const ProfilerState& s = State();
    std::string report = StrFormat("Total Time: %.2f\n", s.totalTime);
    for (const auto& entry : s.table) {
        const ProfileEntry& e = entry.second;
        // Both divisions are guarded, so a report without a run, or with zero total time, shows
        // zeros.
        double share = s.totalTime != 0.0 ? e.totalTime / s.totalTime * 100.0 : 0.0;
        double average = e.calls != 0 ? e.totalTime / e.calls : 0.0;
        report += StrFormat("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", entry.first.c_str(), e.calls,
                            share, e.totalTime, average, e.longestTime);
    }
    return report;
}

const std::map<std::string, ProfileEntry>& GetProfileTable() { return State().table; }

int64_t MeasureCpuTicksPerSecond() {
    // The time stamps are the performance counter, so its frequency is theirs: nothing
    // to measure against.
    return platform::QueryPerformanceFrequency();
}

int64_t GetCpuTicksPerSecond() {
    ProfilerState& s = State();
    if (s.ticksPerSecond <= 0) {
        s.ticksPerSecond = MeasureCpuTicksPerSecond();
        // At least 1, because StopProfiling divides by it.
        if (s.ticksPerSecond <= 0)
            s.ticksPerSecond = 1;
    }
    return s.ticksPerSecond;
}

double UpdateFrameRateClock(int64_t startCounter) {
    int64_t frequency = platform::QueryPerformanceFrequency();
    if (frequency <= 0)
        return 0.0;
    return double(platform::QueryPerformanceCounter() - startCounter) * 1000.0 / double(frequency);
}

} // namespace Zestra
