#pragma once
// State shared by the files of the sound engine; not for callers outside framework/sound.
#include "framework/sound/SoundEngine.h"
#include "platform/Thread.h"

#include <map>
#include <memory>
#include <vector>

namespace Zestra {

class SampleCache;

struct VoiceGroup {
    bool inUse = false;
    bool hasLimit = false;
    int category = 0;
    int voiceCount = 0;
    float lowerBound = 0, upperBound = 0;  // squared listener distance
    std::vector<int> voices;
    double lastAssignment = 0;
};

constexpr int kSoundCategories = 128;
constexpr float kNoDistanceLimit = 1e10f;

struct SoundEngineState {
    // The sound-engine lock: guards everything below but the atomics. Taken after the
    // audio or ambience lock, before the device's mixer lock and the group files' lock.
    platform::CriticalSection lock;
    // Instances by id; released ones are freed at once.
    std::map<int, std::unique_ptr<SoundInstance>> instances;
    // Every instance enters the list of category 0 at creation and stays there.
    std::vector<SoundInstance*> categoryLists[kSoundCategories];
    std::vector<VoiceGroup> groups;
    std::vector<int> categoryGroups[kSoundCategories];
    int voiceCount = 32;
    float listener[3] = {0, 0, 0};
    std::atomic<uint32_t> flags{0};
    std::atomic<double> lastUpdate{0};
    uint64_t passes = 0;  // UpdateSoundEngine calls; a start's own update does not count
    std::atomic<bool> active{true};
    std::atomic<bool> resetPending{false};
    std::atomic<double> activationTime{0};
    void* window = nullptr;
    int nextId = 128;
    int smallIdCursor = 1;
    std::unique_ptr<SampleCache> cache;
};

SoundEngineState& Engine();
SoundDeviceFactory GetSoundDeviceFactory();

// Squared distance between the instance and the listener.
float ListenerDistanceSquared(const SoundInstance* instance);

} // namespace Zestra
