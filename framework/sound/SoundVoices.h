#pragma once
// The lower layer of the sound engine: the device, its listener and the 32 voices, each a
// device buffer while in use. Everything here runs under the sound-engine lock.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class SoundBuffer;
class SoundDevice;
}

namespace Zestra {

struct SoundInstance;

constexpr int kSoundVoiceCount = 32;
constexpr uint32_t kStreamRingBytes = 80000;
enum : uint32_t { VOICE_PLAYING = 0x8 };

struct SoundVoice {
    int instanceId = 0;
    uint32_t state = 0;
    uint8_t group = 0;  // owning voice group + 1; 0 for none
    float lastPosition[3] = {0, 0, 0};
    float lastVelocity[3] = {0, 0, 0};
    int lastVolume = -1;
    float lastMinDistance = 0, lastMaxDistance = 0;
    int writePosition = 0;  // streams: where the next data goes
    int samplesPerSecond = 0;
    int bytesPerFrame = 0;
    int bufferSize = 0;
    std::unique_ptr<platform::SoundBuffer> buffer;
};

SoundVoice& GetSoundVoice(int index);
platform::SoundDevice* GetSoundDevice();

bool CreateSoundDevice(void* window);
// The flag stands for ending the system's component library; there is none here.
void ReleaseSoundDevice(bool endCom);
void ApplyListenerSettings();
void CommitListenerSettings();

void CreateSampleBuffer(int voice, const std::string& path, uint32_t instanceFlags);
void CreateStreamBuffer(int voice, uint32_t instanceFlags, int bytesPerFrame, int samplesPerSecond);
void UpdateVoice(SoundInstance* instance);
void PlayVoice(int voice, bool looping);
void StopVoice(int voice);
void ReleaseVoice(int voice);

// Positional attenuation by the fraction of the maximum distance.
float DistanceAttenuation(float ratio);
// Volume in hundredths of a decibel for a gain, clamped to 0.01 ... 1.0.
int GainToVolume(float gain);

} // namespace Zestra
