#pragma once
// The positional sound engine. Callers create a sound instance by name, get an id back, set
// the instance's public fields (gain, position, priority, ...) and start or release it by id.
// The engine gives its 32 voices to the best-ranked instances of each voice group; an
// instance without a voice keeps running on its clock and resumes where it would be by then.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class CriticalSection;
class SoundDevice;
}

namespace Zestra {

// Flag bits of a sound instance.
enum : uint32_t {
    SOUND_OUT_OF_RANGE = 0x2,
    SOUND_NON_POSITIONAL = 0x4,
    SOUND_PLAYING = 0x8,
    SOUND_LOOPING = 0x10,
    SOUND_STREAM = 0x80,
    SOUND_STEREO_STREAM = 0x800,
    SOUND_NEW_BUFFER = 0x1000,
    SOUND_SMALL_ID = 0x40000,
    SOUND_STEREO_SAMPLE = 0x100000,
};

struct OggMemoryReader;

// One queued piece of a stream instance.
struct StreamSegment {
    enum Kind : int { LoopStart = 1, LoopEnd = 2, OggClip = 4 };
    Kind kind = LoopEnd;
    int repeatCount = 0;                    // loop start
    int64_t frames = 0;                     // Ogg clip: data size / bytes per frame
    uint32_t dataSize = 0;                  // Ogg clip: decoded bytes its header promises
    std::shared_ptr<OggMemoryReader> reader;  // Ogg clip
};

// The record behind a sound id. Callers write the atomic fields at any time without a lock;
// the rest belongs to the engine and changes under the sound-engine lock.
struct SoundInstance {
    SoundInstance();

    int id = 0;
    int voice = -1;
    std::atomic<uint32_t> flags{0};
    std::atomic<float> gain{1.0f};
    std::atomic<float> maxDistance{1000.0f};
    std::atomic<float> position[3];
    std::atomic<float> velocity[3];
    double duration = 0;           // seconds; 0 for streams
    double startTime = 0;          // clock value at which it started
    int64_t streamPosition = 0;    // frame of the segment queue the next ring write starts at
    uint32_t streamCursor = 0;     // the ring's play cursor when the stream last looked at it
    double streamLookTime = 0;     // the real-time clock then
    int samplesPerSecond = 0;
    int bytesPerFrame = 0;
    std::string path;
    std::atomic<int> priority{0};
    std::atomic<uint8_t> clockClass{0};  // bit 1: real-time clock; also the mute mask bit
    std::atomic<uint8_t> category{0};    // selects the voice groups
    std::vector<StreamSegment> segments;
    std::atomic<bool> stopRequest{false};
    std::atomic<uint8_t> gainIndex{0};   // into the two class gain tables
    bool positioned = false;
    // Set by a caller that starts the instance silent and gives it its gain just after (a
    // player's track): a first voice that comes no later than the engine's first pass
    // after the start plays from the beginning, as if that pass were the start.
    std::atomic<bool> firstPassIsStart{false};
    uint64_t startPass = 0;  // the engine's pass count at the start
};

// Set-up and shutdown. The window handle is only remembered.
void InitSoundEngine(void* window);
void ReinitSoundEngine(void* window);
void ShutdownSoundEngine();

// 0 when nothing can be created (no such sound file, a header without rate, or a null name
// without the stream flag).
int CreateSound(const char* name, uint32_t flags);
void ReleaseSound(int id);
void ReleaseAllSounds();
void StartSound(int id, uint32_t extraFlags);
void StartSoundAt(int id, uint32_t extraFlags, double seconds);
void StopSound(int id);
void StopSound(SoundInstance* instance);
SoundInstance* FindSound(int id);
// Channel count of "sounds\" + name when that sample is in the sample cache, else 0.
int GetSampleChannels(const char* name);
// One pass of the engine (the audio pump's, every 0.1 s); the passes are counted. A
// start's own update is no pass.
void UpdateSoundEngine();
void ReleaseAllVoices();
int AddVoiceGroup(int category, float distanceLimit, int voiceCount);
void UpdateVoiceGroup(int group);
int FindVoiceGroupIndex(const SoundInstance* instance);

// Silent: null, out of range, muted by its clock class, or a total gain of 0.
bool IsSoundSilent(const SoundInstance* instance);
// The class gain tables multiplied for the instance's gain index, times its gain.
float GetSoundGain(const SoundInstance* instance);

// Process-wide values of the engine.
extern std::atomic<float> g_soundClassGains[2][16];  // entries 0 and 1 of the second: effects, music
extern std::atomic<uint16_t> g_soundMuteMask;         // bit n mutes clock class n
enum : uint32_t { SOUND_ENGINE_DEVICE_READY = 0x1, SOUND_ENGINE_EAX20 = 0x20 };
uint32_t GetSoundEngineFlags();
void SetListenerPosition(float x, float y, float z);
platform::CriticalSection& GetSoundEngineLock();

// What the application tells the engine. Deactivation releases the device at the next
// update; the device comes back 0.1 s after activation.
void OnSoundActivationChanged(bool active);
// The window was made anew (its device went with the old one): an active application
// gets the device back at once, an inactive one at its next activation.
void RestoreSoundDevice(void* window, bool active);
double GetSoundEngineLastUpdate();

// Clocks: the real-time clock (class bit 1 set) and the pausable game clock. Until someone
// installs them both follow the performance counter from the first call.
using SoundClock = double (*)();
void SetSoundClocks(SoundClock realTime, SoundClock gameTime);
double GetSoundRealTime();
double GetSoundGameTime();
double GetSoundClock(int clockClass);

// Where the engine gets its device; the default opens the system's audio device.
using SoundDeviceFactory = std::function<std::unique_ptr<platform::SoundDevice>()>; // as platform::Services
void SetSoundDeviceFactory(SoundDeviceFactory factory);

// --- The names the game's code uses for the same things. ---
// One sound "category" stands for the clock class and the gain-table index together.
inline std::atomic<float> (&SoundCategoryVolumes)[16] = g_soundClassGains[1];
inline std::atomic<uint16_t>& SoundMuteMask = g_soundMuteMask;
void SetSoundCategory(SoundInstance* instance, uint8_t category);
inline int GetSampleChannelCount(const char* name) { return GetSampleChannels(name); }

} // namespace Zestra
