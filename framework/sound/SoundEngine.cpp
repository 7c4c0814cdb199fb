/*
 * Keeps the table of sound instances and shares the device's voices among them. Creating a sound
 * makes only a record; starting it sets a flag and a start time, and updates then rank the playing
 * instances and hand free voices to the first of them. A voice and its instance name each other by
 * number, and an update releases a voice whose link no longer holds in both directions. The state
 * behind Engine() changes under one lock, its atomics aside; public functions call each other
 * while holding it, so it must be recursive. InitSoundEngine comes first, as it makes the cache,
 * the voice groups and the device.
 */
#include "framework/sound/SoundEngine.h"

#include "framework/sound/SampleCache.h"
#include "framework/sound/SoundEngineState.h"
#include "framework/sound/SoundFiles.h"
#include "framework/sound/SoundStream.h"
#include "framework/sound/SoundVoices.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/SoundDevice.h"

#include <algorithm>
#include <cmath>

namespace Zestra {

// All zero until InitSoundEngine fills them with 1, so before that each instance has a total gain
// of 0.
std::atomic<float> g_soundClassGains[2][16];
std::atomic<uint16_t> g_soundMuteMask{0};

namespace {

// Counts from the first call. The subtraction is done on the integers, so a large counter value
// costs no precision in the double.
double CounterSeconds() {
    static const int64_t start = platform::QueryPerformanceCounter();
    return double(platform::QueryPerformanceCounter() - start) / double(platform::QueryPerformanceFrequency());
}

// Atomic pointers, so the clocks can be read and exchanged without the engine lock.
std::atomic<SoundClock> g_realClock{&CounterSeconds};
std::atomic<SoundClock> g_gameClock{&CounterSeconds};

void ResetClassGains() {
    for (auto& table : g_soundClassGains)
        for (auto& entry : table)
            entry = 1.0f;
}

// The caller holds the engine lock; the pointer is good until the instance is destroyed.
SoundInstance* Find(int id) {
    SoundEngineState& e = Engine();
    auto it = e.instances.find(id);
    return it == e.instances.end() ? nullptr : it->second.get();
}

// The first free id of 1 ... 127 from the cursor on; 0 when all are taken.
int NextSmallId() {
    SoundEngineState& e = Engine();
    // The cursor moves on even past ids in use, so a released id is not handed out again until the
    // others have had their turn. 127 tries visit each id once: after 127 comes 1.
    for (int tries = 0; tries < 127; ++tries) {
        int id = e.smallIdCursor;
        e.smallIdCursor = id >= 127 ? 1 : id + 1;
        if (!e.instances.count(id))
            return id;
    }
    return 0;
}

// The order matters: the voice is released while the instance still exists, and the raw pointer
// leaves the category list before the erase frees the object it points to.
void DestroyInstance(std::map<int, std::unique_ptr<SoundInstance>>::iterator it) {
    SoundEngineState& e = Engine();
    SoundInstance* inst = it->second.get();
    if (inst->voice >= 0)
        ReleaseVoice(inst->voice);
    auto& list = e.categoryLists[0];
    list.erase(std::remove(list.begin(), list.end(), inst), list.end());
    e.instances.erase(it);  // segments close their decoders
}

// An engine update that counts as no pass.
void UpdateEngine();

void ClearTables() {
    SoundEngineState& e = Engine();
    e.groups.clear();
    for (auto& list : e.categoryGroups)
        list.clear();
    // Group 0 marks a voice as free for AddVoiceGroup; without this a second set-up would find no
    // voices to give out.
    for (int v = 0; v < kSoundVoiceCount; ++v)
        GetSoundVoice(v).group = 0;
}

} // namespace

SoundInstance::SoundInstance() {
    // The atomic arrays have no initialisers in the class, and before C++20 a default-constructed
    // atomic holds no defined value.
    for (int i = 0; i < 3; ++i) {
        position[i] = 0.0f;
        velocity[i] = 0.0f;
    }
}

SoundEngineState& Engine() {
    // Built on the first call, so static objects of other files may use it whatever the order of
    // initialisation.
    static SoundEngineState state;
    return state;
}

// Left squared to save the root; whatever it is compared with must be squared too.
float ListenerDistanceSquared(const SoundInstance* inst) {
    const float* l = Engine().listener;
    float dx = inst->position[0] - l[0], dy = inst->position[1] - l[1], dz = inst->position[2] - l[2];
    return dx * dx + dy * dy + dz * dz;
}

void SetSoundClocks(SoundClock realTime, SoundClock gameTime) {
    // A null clock brings back the performance counter.
    g_realClock = realTime ? realTime : &CounterSeconds;
    g_gameClock = gameTime ? gameTime : &CounterSeconds;
}

double GetSoundRealTime() { return g_realClock.load()(); }
double GetSoundGameTime() { return g_gameClock.load()(); }
// Classes 2, 3, 6 and 7 run on real time, for example; 0, 1, 4 and 5 stop with the game clock.
double GetSoundClock(int clockClass) { return (clockClass & 2) ? GetSoundRealTime() : GetSoundGameTime(); }

// The factory is one of the platform services.
void SetSoundDeviceFactory(SoundDeviceFactory factory) { platform::InstallSoundDevices(std::move(factory)); }

SoundDeviceFactory GetSoundDeviceFactory() { return platform::InstalledSoundDevices(); }

platform::CriticalSection& GetSoundEngineLock() { return Engine().lock; }
uint32_t GetSoundEngineFlags() { return Engine().flags; }
double GetSoundEngineLastUpdate() { return Engine().lastUpdate; }

void SetListenerPosition(float x, float y, float z) {
    platform::AutoLock lock(Engine().lock);
    // Kept even without a device, because ranking, group choice and range tests read it.
    float* l = Engine().listener;
    l[0] = x;
    l[1] = y;
    l[2] = z;
    if (platform::SoundDevice* device = GetSoundDevice())
        device->SetListenerPosition(x, y, z);
}

// Takes no lock and touches only atomics. The time is stored before the active flag, so an update
// that sees the flag does not measure its 0.1 s wait from an older activation.
void OnSoundActivationChanged(bool active) {
    SoundEngineState& e = Engine();
    if (active) {
        e.activationTime = GetSoundRealTime();
        e.active = true;
    } else {
        e.active = false;
        e.resetPending = true;
    }
}

void RestoreSoundDevice(void* window, bool active) {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    e.window = window;
    // An engine never set up, or shut down, stays without a device.
    if (!e.cache || GetSoundDevice())
        return;
    e.active = active;
    if (!active) {
        // Leaves the work to UpdateEngine, which makes the device for the window stored above once
        // the application is active again.
        e.resetPending = true;
        return;
    }
    if (CreateSoundDevice(window))
        ApplyListenerSettings();
}

// Returns the new group's index, or -1 with nothing changed. Each voice belongs to at most one
// group. Within a category the order of the calls counts, since FindVoiceGroupIndex takes the
// first group that fits: limited groups go in before the unlimited one.
int AddVoiceGroup(int category, float distanceLimit, int voiceCount) {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    if (category < 0 || category >= kSoundCategories || voiceCount < 0 || e.categoryGroups[category].size() >= 32)
        return -1;
    std::vector<int> free;
    for (int v = 0; v < e.voiceCount; ++v)
        if (GetSoundVoice(v).group == 0)
            free.push_back(v);
    if (int(free.size()) < voiceCount)
        return -1;
    int index = 0;
    while (index < int(e.groups.size()) && e.groups[index].inUse)
        ++index;
    if (index == int(e.groups.size()))
        e.groups.emplace_back();
    VoiceGroup& g = e.groups[index];
    g = VoiceGroup();
    g.inUse = true;
    g.hasLimit = distanceLimit < kNoDistanceLimit;
    g.category = category;
    g.voiceCount = voiceCount;
    g.lowerBound = 0;
    // Squared to match ListenerDistanceSquared: a limit of 1500 is stored as 2,250,000.
    g.upperBound = distanceLimit * distanceLimit;
    g.voices.assign(free.begin(), free.begin() + voiceCount);
    // Stored as index + 1, because 0 means that the voice has no group.
    for (int v : g.voices)
        GetSoundVoice(v).group = uint8_t(index + 1);
    e.categoryGroups[category].push_back(index);
    return index;
}

void InitSoundEngine(void* window) {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    // Voices left from an earlier set-up would hold buffers of the old device.
    for (int v = 0; v < kSoundVoiceCount; ++v)
        ReleaseVoice(v);
    e.cache = std::make_unique<SampleCache>();
    e.voiceCount = kSoundVoiceCount;
    ClearTables();
    for (auto& list : e.categoryLists)
        list.clear();
    ResetClassGains();

    // The tables are empty here, so these become groups 0 to 6 in this order. Group 0 has to be
    // the one of category 0: UpdateVoiceGroup treats it specially and FindVoiceGroupIndex falls
    // back to it. Together they take 31 voices.
    AddVoiceGroup(0, kNoDistanceLimit, 12);
    AddVoiceGroup(1, kNoDistanceLimit, 3);
    AddVoiceGroup(2, kNoDistanceLimit, 4);
    AddVoiceGroup(3, 1500.0f, 3);
    AddVoiceGroup(3, kNoDistanceLimit, 3);
    AddVoiceGroup(4, kNoDistanceLimit, 3);
    AddVoiceGroup(5, kNoDistanceLimit, 3);

    // Cleared before the device is made, since making it sets the ready bit again.
    e.flags = 0;
    g_soundMuteMask = 0;
    e.instances.clear();
    e.listener[0] = e.listener[1] = e.listener[2] = 0;
    e.window = window;

    if (CreateSoundDevice(window))  // sets device ready
        UpdateSoundEngine();
    ApplyListenerSettings();
    // Must follow ResetClassGains, which would put it back to 1. Gain index 1 thus starts at half
    // volume.
    g_soundClassGains[1][1] = 0.5f;
}

void ReleaseAllSounds() {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    // Starts from begin() each time because DestroyInstance erases the element and invalidates its
    // iterator.
    while (!e.instances.empty())
        DestroyInstance(e.instances.begin());
    for (int v = 0; v < kSoundVoiceCount; ++v)
        ReleaseVoice(v);
    // Lets the next sound have a voice without waiting out the 0.05 s since an earlier assignment.
    for (VoiceGroup& g : e.groups)
        g.lastAssignment = 0;
}

void ReinitSoundEngine(void* window) {
    SoundEngineState& e = Engine();
    {
        platform::AutoLock lock(e.lock);
        // Sounds and voices go before the device, whose buffers the voices hold.
        ReleaseAllSounds();
        for (auto& list : e.categoryLists)
            list.clear();
        ReleaseSoundDevice(true);
        e.cache.reset();
    }
    InitSoundEngine(window);
}

void ShutdownSoundEngine() {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    ReleaseAllSounds();
    ReleaseSoundDevice(true);
    // The empty cache pointer is also the mark of an engine that is shut down: RestoreSoundDevice
    // and UpdateEngine test it before they make a device.
    e.cache.reset();
}

int CreateSound(const char* name, uint32_t flags) {
    SoundEngineState& e = Engine();
    bool stream = (flags & SOUND_STREAM) != 0;
    if (!name && !stream)
        return 0;
    SoundHeader header;
    std::string path;
    if (!stream) {
        path = std::string("sounds\\") + name;
        // Both rates are divisors below, so a header with a zero in either is turned away here.
        if (!FindSoundFileHeader(path, header) || header.samplesPerSecond == 0 || header.bytesPerSecond == 0)
            return 0;
    } else {
        path = std::string("STREAM: ") + (name ? name : "");
    }

    platform::AutoLock lock(e.lock);
    int id;
    if (flags & SOUND_SMALL_ID) {
        id = NextSmallId();
        if (id == 0)
            return 0;
    } else {
        // Ordinary ids never reach the small ones, even after wrapping.
        id = e.nextId;
        e.nextId = e.nextId == INT32_MAX ? 128 : e.nextId + 1;
        while (e.instances.count(id))
            id = id == INT32_MAX ? 128 : id + 1;
    }
    auto inst = std::make_unique<SoundInstance>();
    inst->id = id;
    inst->gain = 1.0f;
    inst->voice = -1;
    inst->path = path;
    // Other bits from the caller are dropped; playing and looping come in through Start, and the
    // stream bit is set below.
    uint32_t f = flags & (SOUND_NON_POSITIONAL | SOUND_STEREO_STREAM | SOUND_SMALL_ID);
    if (header.channels == 2)
        f |= SOUND_STEREO_SAMPLE;
    if (!stream) {
        // For 176,400 data bytes at 88,200 bytes and 44,100 samples a second this gives 2 seconds
        // and 2 bytes per frame.
        inst->duration = double(header.dataSize) / header.bytesPerSecond;
        inst->samplesPerSecond = int(header.samplesPerSecond);
        inst->bytesPerFrame = int(header.bytesPerSecond / header.samplesPerSecond);
    } else {
        // The format is copied at creation, so a later SetStreamFormat does not change this
        // instance. Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes per frame.
        StreamFormat format = GetStreamFormat();
        inst->samplesPerSecond = format.samplesPerSecond;
        inst->bytesPerFrame = ((f & SOUND_STEREO_STREAM) ? 2 : 1) * format.bitsPerSample / 8;
        f |= SOUND_STREAM;
    }
    inst->flags = f;
    // 0 on a non-positional sound switches its range test off.
    inst->maxDistance = (flags & SOUND_NON_POSITIONAL) ? 0.0f : 1000.0f;
    // The raw pointer has to be taken before the move below empties inst.
    e.categoryLists[0].push_back(inst.get());
    e.instances[id] = std::move(inst);
    return id;
}

void ReleaseSound(int id) {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    auto it = e.instances.find(id);
    if (it != e.instances.end())
        DestroyInstance(it);
}

// The lock ends with the call. A caller that keeps using the pointer while another thread may
// release the sound must hold the engine lock itself.
SoundInstance* FindSound(int id) {
    platform::AutoLock lock(Engine().lock);
    return Find(id);
}

static void Start(int id, uint32_t extraFlags, bool at, double seconds) {
    SoundEngineState& e = Engine();
    {
        platform::AutoLock lock(e.lock);
        SoundInstance* inst = Find(id);
        if (!inst)
            return;
        // Starting a playing sound only adds flags; it does not begin again.
        if (inst->flags & SOUND_PLAYING) {
            inst->flags |= extraFlags;
            return;
        }
        inst->positioned = false;
        // An offset moves the start into the past: at clock 100 with 30 seconds the start is 70,
        // so 30 seconds count as already played.
        inst->startTime = GetSoundClock(inst->clockClass) - (at ? seconds : 0.0);
        inst->startPass = e.passes;
        inst->flags |= extraFlags | SOUND_PLAYING;
    }
    // Gives the sound a chance of a voice at once. It is not UpdateSoundEngine, because a counted
    // pass here would upset the startPass test in UpdateVoiceGroup.
    UpdateEngine();
}

void StartSound(int id, uint32_t extraFlags) { Start(id, extraFlags, false, 0); }
void StartSoundAt(int id, uint32_t extraFlags, double seconds) { Start(id, extraFlags, true, seconds); }

// Changes the instance only; inst->voice keeps its number, and StopWithVoice exists to stop the
// voice as well.
void StopSound(SoundInstance* inst) {
    if (!inst)
        return;
    platform::AutoLock lock(Engine().lock);
    inst->flags &= ~uint32_t(SOUND_PLAYING);
    inst->positioned = false;
    inst->streamPosition = 0;
    inst->stopRequest = true;
}

void StopSound(int id) {
    platform::AutoLock lock(Engine().lock);
    StopSound(Find(id));
}

int GetSampleChannels(const char* name) {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    if (!name || !e.cache)
        return 0;
    // Looks only in memory and loads nothing, but the look-up does stamp the sample's last use.
    SampleCacheEntry* entry = e.cache->Find(std::string("sounds\\") + name);
    return entry ? entry->header.channels : 0;
}

// Leaves the instance's own category field alone, which is what selects the voice groups.
void SetSoundCategory(SoundInstance* instance, uint8_t category) {
    if (!instance)
        return;
    instance->clockClass = category;
    instance->gainIndex = category;
}

float GetSoundGain(const SoundInstance* inst) {
    unsigned index = inst->gainIndex;
    // An index beyond the tables gives silence instead of a read past their end.
    if (index >= 16)
        return 0.0f;
    return g_soundClassGains[0][index] * g_soundClassGains[1][index] * inst->gain;
}

bool IsSoundSilent(const SoundInstance* inst) {
    if (!inst || (inst->flags & SOUND_OUT_OF_RANGE))
        return true;
    unsigned clockClass = inst->clockClass;
    // The mask has 16 bits, so a class of 16 or more cannot be muted. Class 1 is muted by mask
    // 0x2.
    if (clockClass < 16 && (g_soundMuteMask >> clockClass) & 1)
        return true;
    return GetSoundGain(inst) == 0.0f;
}

int FindVoiceGroupIndex(const SoundInstance* inst) {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    if (!inst)
        return 0;
    unsigned category = inst->category;
    if (category >= unsigned(kSoundCategories))
        return 0;
    float d2 = ListenerDistanceSquared(inst);
    // With the groups of InitSoundEngine, category 3 at distance 1000 (squared 1,000,000) falls in
    // the group limited to 1500; at 2000 (4,000,000) it goes on to the unlimited one.
    for (int g : e.categoryGroups[category]) {
        const VoiceGroup& group = e.groups[g];
        if (!group.hasLimit)
            return g;
        if (group.lowerBound <= d2 && d2 <= group.upperBound)
            return g;
    }
    return 0;
}

namespace {

// Sets or clears the out-of-range flag.
void RangeTest(SoundInstance* inst) {
    uint32_t flags = inst->flags;
    float maxDistance = inst->maxDistance;
    if ((flags & SOUND_NON_POSITIONAL) && maxDistance == 0.0f)
        return;
    // A positional sound is kept up to twice its maximum distance: with the default 1000 it goes
    // out of range beyond 2000.
    float limit = maxDistance * ((flags & SOUND_NON_POSITIONAL) ? 1.0f : 2.0f);
    if (ListenerDistanceSquared(inst) > limit * limit)
        inst->flags |= SOUND_OUT_OF_RANGE;
    else
        inst->flags &= ~uint32_t(SOUND_OUT_OF_RANGE);
}

// Higher priority first; then non-positional before positional; then nearer first.
bool RanksBefore(const SoundInstance* a, const SoundInstance* b) {
    int pa = a->priority, pb = b->priority;
    if (pa != pb)
        return pa > pb;
    bool na = (a->flags & SOUND_NON_POSITIONAL) != 0, nb = (b->flags & SOUND_NON_POSITIONAL) != 0;
    if (na != nb)
        return na;
    // Equal sounds compare false both ways, so the stable sort leaves them in list order.
    return ListenerDistanceSquared(a) < ListenerDistanceSquared(b);
}

void StopWithVoice(SoundInstance* inst) {
    StopSound(inst);
    if (inst->voice >= 0)
        StopVoice(inst->voice);
}

} // namespace

// Collects the group's audible candidates, ranks them, works out which voices may be given away,
// hands those to candidates without one, then refreshes or releases each voice of the group.
void UpdateVoiceGroup(int g) {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    if (!(e.flags & SOUND_ENGINE_DEVICE_READY) || g < 0 || g >= int(e.groups.size()) || !e.groups[g].inUse)
        return;
    VoiceGroup& group = e.groups[g];

    std::vector<SoundInstance*> candidates;
    for (SoundInstance* inst : e.categoryLists[group.category]) {
        uint32_t flags = inst->flags;
        if (!(flags & SOUND_PLAYING) || FindVoiceGroupIndex(inst) != g)
            continue;
        double elapsed = GetSoundClock(inst->clockClass) - inst->startTime;
        // Time runs by the clock, so a sound without a voice ends here too. A stream has duration
        // 0 and therefore needs SOUND_LOOPING to live past its first update.
        if (elapsed >= inst->duration && !(flags & SOUND_LOOPING)) {
            StopWithVoice(inst);
            continue;
        }
        // A sound at gain 0 takes no voice but stays playing, and can join in at its clock
        // position once the gain rises.
        if (inst->gain == 0.0f)
            continue;
        RangeTest(inst);
        if (inst->flags & SOUND_OUT_OF_RANGE)
            continue;
        if ((flags & SOUND_STREAM) || SoundFileExists(inst->path))
            candidates.push_back(inst);
        else
            StopWithVoice(inst);
    }
    std::stable_sort(candidates.begin(), candidates.end(), RanksBefore);

    std::vector<int> freeVoices;
    for (int v : group.voices) {
        // Group 0 offers even its busy voices, so a better-ranked sound can displace a worse one.
        // In the other groups a voice comes free only when its holder is gone, stopped or silent.
        if (g == 0) {
            freeVoices.push_back(v);
            continue;
        }
        SoundInstance* holder = Find(GetSoundVoice(v).instanceId);
        if (!holder || !(holder->flags & SOUND_PLAYING) || IsSoundSilent(holder))
            freeVoices.push_back(v);
    }
    if (group.voices.empty() || freeVoices.empty())
        return;

    // Only the best k sounds are entitled to a voice, and those that have one keep it. With 13
    // candidates for 12 voices, a newcomer ranked third leaves 11 holders in the first 12; their
    // voices drop out of the free list, and the newcomer gets the last holder's.
    size_t k = std::min(candidates.size(), freeVoices.size());
    candidates.resize(k);
    for (auto it = candidates.begin(); it != candidates.end();) {
        int voice = (*it)->voice;
        if (voice >= 0) {
            freeVoices.erase(std::remove(freeVoices.begin(), freeVoices.end(), voice), freeVoices.end());
            it = candidates.erase(it);
        } else {
            ++it;
        }
    }
    // Among held voices, the one whose instance has the lowest id is given away first.
    std::stable_sort(freeVoices.begin(), freeVoices.end(),
                     [](int a, int b) { return GetSoundVoice(a).instanceId < GetSoundVoice(b).instanceId; });

    double now = GetSoundRealTime();
    bool given = false;
    size_t next = 0;
    for (SoundInstance* inst : candidates) {
        if (next >= freeVoices.size())
            break;
        bool stream = (inst->flags & SOUND_STREAM) != 0;
        if (!stream) {
            LoadSample(*e.cache, inst->path);
            SampleCacheEntry* entry = e.cache->Find(inst->path);
            size_t offset, length;
            // A sample that cannot be used is passed over without spending a voice, as next has
            // not moved yet.
            if (!entry || !FindWavData(entry->data.data(), entry->data.size(), offset, length) || length == 0)
                continue;
        }
        // Voices are given in batches at least 0.05 s apart: after one at 10.00, nothing is given
        // at 10.03. Once the first is given, the rest of the batch passes.
        if (!given && group.lastAssignment + 0.05 > now)
            break;
        // For a start at pass 7, a first voice during pass 7 or 8 moves the start to now; from
        // pass 9 on the sound joins where its clock stands.
        if (inst->firstPassIsStart && !inst->positioned && e.passes <= inst->startPass + 1)
            inst->startTime = GetSoundClock(inst->clockClass);
        int v = freeVoices[next++];
        // Released before the new link is written, so the old buffer is gone when the new one is
        // made.
        ReleaseVoice(v);
        SoundVoice& voice = GetSoundVoice(v);
        voice.instanceId = inst->id;
        inst->voice = v;
        if (stream) {
            CreateStreamBuffer(v, inst->flags, inst->bytesPerFrame, inst->samplesPerSecond);
        } else {
            CreateSampleBuffer(v, inst->path, inst->flags);
            inst->flags |= SOUND_NEW_BUFFER;
        }
        given = true;
    }
    if (given)
        group.lastAssignment = now;

    for (int v : group.voices) {
        SoundInstance* holder = Find(GetSoundVoice(v).instanceId);
        // A holder that has since moved to another voice does not count, so two voices never
        // refresh the same instance.
        if (!holder || holder->voice != v)
            ReleaseVoice(v);
        else
            UpdateVoice(holder);
    }
    CommitListenerSettings();
}

namespace {

void UpdateEngine() {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    e.lastUpdate = GetSoundRealTime();
    // With no reset pending, an active engine updates its groups. A pending reset while inactive
    // releases voices and device. Once active again, the engine waits: activated at 50.0, it does
    // nothing at 50.05 and rebuilds the device from 50.1 on.
    if (!e.resetPending) {
        if (e.active)
            for (int g = 0; g < int(e.groups.size()); ++g)
                UpdateVoiceGroup(g);
    } else if (!e.active) {
        ReleaseAllVoices();
    } else if (GetSoundRealTime() - e.activationTime >= 0.1) {
        for (int v = 0; v < kSoundVoiceCount; ++v)
            ReleaseVoice(v);
        e.resetPending = false;
        ReleaseSoundDevice(false);
        // An engine shut down meanwhile (no sample cache) stays without a device.
        if (e.cache && CreateSoundDevice(e.window))
            ApplyListenerSettings();
    }
}

} // namespace

void UpdateSoundEngine() {
    SoundEngineState& e = Engine();
    platform::AutoLock lock(e.lock);
    // Counted before the update, so the first pass after a start sees passes equal to startPass +
    // 1.
    ++e.passes;
    UpdateEngine();
}

// Releases the device as well. Instances stay and their clocks run on, so they can compete for
// voices again later.
void ReleaseAllVoices() {
    platform::AutoLock lock(Engine().lock);
    for (int v = 0; v < kSoundVoiceCount; ++v)
        ReleaseVoice(v);
    ReleaseSoundDevice(true);
}

} // namespace Zestra
