#pragma once
// The software mixer behind every sound device: one lock, the buffers that play, and the
// mix into interleaved 16-bit stereo.
#include "platform/SoundDevice.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// Position and distances of a 3D buffer, as set and as applied at the last commit.
struct Placement {
    Vec3 position, velocity;
    float minDistance = 1.0f, maxDistance = 1.0e9f;
};

// The mixer's record of one buffer; every field is guarded by the mixer's lock.
struct MixSource {
    int channels = 1, rate = 22050, bits = 16, frameBytes = 2;
    bool positional = false;
    std::vector<uint8_t> data;
    uint32_t frames = 0;           // whole frames in data
    bool playing = false, looping = false;
    uint64_t position = 0;         // play cursor in frames, 32.32 fixed point
    int volume = 0, pan = 0;
    Placement pending, applied;
    float gainLeft = 1.0f, gainRight = 1.0f;
};

class SoundMixer {
public:
    explicit SoundMixer(int sampleRate);

    int SampleRate() const;
    void SetSampleRate(int sampleRate);
    std::mutex& Mutex() { return mutex_; }

    void Add(MixSource* source);     // with the lock held
    void Remove(MixSource* source);  // with the lock held
    void UpdateGains(MixSource& source) const;  // with the lock held

    // Listener; deferred until Commit.
    void SetListenerPosition(const Vec3& p);
    void SetDistanceFactor(float factor);
    void SetRolloffFactor(float factor);
    void SetDopplerFactor(float factor);
    void Commit();

    // Mixes frames of interleaved stereo into out; takes the lock.
    void Mix(int16_t* out, int frames);

private:
    // Guards every MixSource, the source list and the listener; the SDL audio callback
    // takes it alone, so nothing is called out while it is held.
    mutable std::mutex mutex_;
    int rate_;
    std::vector<MixSource*> sources_;
    std::vector<float> accumulator_;
    Vec3 listenerPending_, listener_;
    // Distance and Doppler factors are kept only: nothing here moves at the speed of sound.
    float distanceFactor_ = 1.0f, dopplerFactor_ = 1.0f;
    float rolloffPending_ = 1.0f, rolloff_ = 1.0f;
};

// Amplitude of a volume in hundredths of a decibel.
float VolumeToAmplitude(int hundredthsOfDb);

// Creates a buffer that plays through the mixer; null for an unsupported format.
std::unique_ptr<SoundBuffer> CreateMixerBuffer(const std::shared_ptr<SoundMixer>& mixer,
                                               const SoundBufferDesc& desc);

} // namespace platform
