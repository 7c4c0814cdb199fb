#pragma once
// The developer profiler: probes append begin and end samples of named sections to a
// buffer; the run's stop interprets them (the time that takes is not counted) and the
// report lists call counts and times. Main thread only.
#include <cstdint>
#include <map>
#include <string>

namespace Zestra {

struct ProfileSample {
    const char* name; // also the section's identity
    int64_t time;
    bool begin;
};

struct ProfileEntry {
    int64_t startTime = 0;
    int64_t accumulated = 0;
    double totalTime = 0.0;   // milliseconds after the stop
    double longestTime = 0.0; // ticks while running, milliseconds after the stop
    int depth = 0;
    int calls = 0;
};

void StartProfiling();
void StopProfiling();
bool IsProfiling();
std::string GetProfileReport();
// A probe's sample; dropped when no run is active.
void AddProfileSample(const char* name, bool begin);
void ProcessProfileSamples();
void ApplyProfileSample(const ProfileSample& sample);
int64_t GetCpuTicksPerSecond();
int64_t MeasureCpuTicksPerSecond();
// The entries of the last run, by name.
const std::map<std::string, ProfileEntry>& GetProfileTable();

// Milliseconds from the frame-rate display's start value on the performance counter.
double UpdateFrameRateClock(int64_t startCounter);

} // namespace Zestra
