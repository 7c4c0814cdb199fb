#pragma once
// The sound device: buffers of PCM data that a software mixer plays into one stereo output.
//
// A buffer holds mono or stereo PCM at any rate, 8 bits (unsigned) or 16 bits (signed,
// little-endian). It is played once or looping; a looping buffer that is rewritten while it
// plays is a streaming ring, read at its play cursor. The mixer resamples every buffer to
// the device rate with linear interpolation.
//
// Loudness rules:
// - volume v in hundredths of a decibel, -10000 ... 0: amplitude 10^(v / 2000);
// - pan p, -10000 ... 10000 (buffers without 3D): the far channel is lowered by |p| / 100 dB
//   (p > 0 lowers the left channel, p < 0 the right one);
// - 3D buffers: o = buffer position - listener position, d = |o|. Distance gain is 1 up to
//   the minimum distance, beyond it min / (min + rolloff * (min(d, max) - min)). The side
//   s = o.x / d (0 at the listener) lowers the far channel by |s| * 10 dB. Velocity, the
//   distance factor and the Doppler factor are kept but change nothing.
//   3D and listener settings take effect at CommitDeferredSettings.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct SoundBufferDesc {
    int channels = 1;            // 1 or 2
    int samplesPerSecond = 22050;
    int bitsPerSample = 16;      // 8 or 16
    uint32_t bytes = 0;          // size of the buffer, a whole number of frames is not required
    bool positional = false;     // 3D control instead of pan
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;

    // Hands out the region [offset, offset + bytes) of the ring in two pieces (the second
    // one is empty unless the region wraps). What is written there reaches the buffer at
    // Unlock. False for an empty or oversized region or while a lock is held.
    virtual bool Lock(uint32_t offset, uint32_t bytes, void** piece1, uint32_t* bytes1, void** piece2,
                      uint32_t* bytes2) = 0;
    virtual void Unlock() = 0;

    virtual void Play(bool looping) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Byte offset of the play cursor; setting it keeps the buffer playing or stopped.
    virtual void SetCurrentPosition(uint32_t offset) = 0;
    virtual uint32_t GetCurrentPosition() const = 0;
    virtual uint32_t Size() const = 0;

    virtual void SetVolume(int hundredthsOfDb) = 0;
    virtual void SetPan(int pan) = 0;

    // 3D buffers only; deferred until the device commits.
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void SetVelocity(float x, float y, float z) = 0;
    virtual void SetMinDistance(float distance) = 0;
    virtual void SetMaxDistance(float distance) = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Null when the format is not supported (channels other than 1 and 2, bits other than
    // 8 and 16, a rate outside 100 ... 200000 or a size of 0).
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const SoundBufferDesc& desc) = 0;

    // The listener; deferred until CommitDeferredSettings.
    virtual void SetListenerPosition(float x, float y, float z) = 0;
    virtual void SetDistanceFactor(float factor) = 0;
    virtual void SetRolloffFactor(float factor) = 0;
    virtual void SetDopplerFactor(float factor) = 0;
    virtual void CommitDeferredSettings() = 0;

    // Output frames per second.
    virtual int SampleRate() const = 0;
};

class SoundMixer;

// A device whose buffers play through the software mixer.
class MixerSoundDevice : public SoundDevice {
public:
    explicit MixerSoundDevice(int sampleRate);
    ~MixerSoundDevice() override;

    std::unique_ptr<SoundBuffer> CreateBuffer(const SoundBufferDesc& desc) override;
    void SetListenerPosition(float x, float y, float z) override;
    void SetDistanceFactor(float factor) override;
    void SetRolloffFactor(float factor) override;
    void SetDopplerFactor(float factor) override;
    void CommitDeferredSettings() override;
    int SampleRate() const override;

protected:
    std::shared_ptr<SoundMixer> mixer_;
};

// A device that mixes only when asked, into memory (tests).
class HeadlessSoundDevice : public MixerSoundDevice {
public:
    explicit HeadlessSoundDevice(int sampleRate = 44100) : MixerSoundDevice(sampleRate) {}

    // Mixes the next frames: interleaved left, right.
    std::vector<int16_t> Render(int frames);
};

// The audio device of the system, mixing in SDL's audio callback. Null when there is none;
// SDL_AUDIODRIVER=dummy gives a device that plays into nothing.
std::unique_ptr<SoundDevice> OpenSoundDevice();

} // namespace platform
