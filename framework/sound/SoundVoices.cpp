/*
 * Owns the output device and a fixed array of voices, and turns the state of sound instances into
 * calls on device buffers. A voice gets either a buffer filled with a whole cached sample or an
 * empty ring that FeedStream fills. UpdateVoice then does the recurring work: it derives volume
 * and placement, and starts, leaves running or stops the buffer by the instance's flags and clock.
 * Voice and instance refer to each other by number, and ReleaseVoice undoes that tie. The device
 * has to exist first, as no buffer is made without it.
 */
#include "framework/sound/SoundVoices.h"

#include "framework/sound/SampleCache.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundEngineState.h"
#include "framework/sound/SoundStream.h"
#include "platform/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Zestra {

namespace {

SoundVoice g_voices[kSoundVoiceCount];
std::unique_ptr<platform::SoundDevice> g_device;

constexpr float kFar = 1e10f;

float DistanceSquared(const float* a, const std::atomic<float>* b) {
    float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}

// An instance already gone from the engine's table yields null, as does id 0, which marks a voice
// without one.
SoundInstance* InstanceOf(const SoundVoice& voice) {
    if (voice.instanceId == 0)
        return nullptr;
    auto& instances = Engine().instances;
    auto it = instances.find(voice.instanceId);
    return it == instances.end() ? nullptr : it->second.get();
}

std::unique_ptr<platform::SoundBuffer> MakeBuffer(int channels, int rate, int bits, uint32_t bytes,
                                                  uint32_t instanceFlags) {
    if (!g_device)
        return nullptr;
    platform::SoundBufferDesc desc;
    desc.channels = channels;
    desc.samplesPerSecond = rate;
    desc.bitsPerSample = bits;
    desc.bytes = bytes;
    desc.positional = !(instanceFlags & SOUND_NON_POSITIONAL);
    return g_device->CreateBuffer(desc);
}

} // namespace

SoundVoice& GetSoundVoice(int index) { return g_voices[std::clamp(index, 0, kSoundVoiceCount - 1)]; }

platform::SoundDevice* GetSoundDevice() { return g_device.get(); }

bool CreateSoundDevice(void*) {
    platform::AutoLock lock(GetSoundEngineLock());
    SoundDeviceFactory factory = GetSoundDeviceFactory();
    g_device = factory ? factory() : platform::OpenSoundDevice();
    if (!g_device)
        return false;
    const float* l = Engine().listener;
    g_device->SetListenerPosition(l[0], l[1], l[2]);
    Engine().flags |= SOUND_ENGINE_DEVICE_READY;
    return true;
}

void ReleaseSoundDevice(bool) {
    platform::AutoLock lock(GetSoundEngineLock());
    g_device.reset();
    Engine().flags &= ~uint32_t(SOUND_ENGINE_DEVICE_READY);
}

void ApplyListenerSettings() {
    if (!g_device)
        return;
    g_device->SetDistanceFactor(0.01f);
    g_device->SetRolloffFactor(2.0f);
    g_device->SetDopplerFactor(30.0f);
}

void CommitListenerSettings() {
    if (g_device)
        g_device->CommitDeferredSettings();
}

void CreateSampleBuffer(int v, const std::string& path, uint32_t instanceFlags) {
    SoundEngineState& e = Engine();
    if (!e.cache)
        return;
    LoadSample(*e.cache, path);
    SampleCacheEntry* entry = e.cache->Find(path);
    size_t offset = 0, length = 0;
    if (!entry || !FindWavData(entry->data.data(), entry->data.size(), offset, length) || length == 0)
        return;
    SoundVoice& voice = GetSoundVoice(v);
    const SoundHeader& h = entry->header;
    voice.buffer = MakeBuffer(h.channels > 1 ? 2 : 1, int(h.samplesPerSecond), h.bitsPerSample, uint32_t(length),
                              instanceFlags);
    if (!voice.buffer)
        return;
    void *p1, *p2;
    uint32_t n1, n2;
    if (voice.buffer->Lock(0, uint32_t(length), &p1, &n1, &p2, &n2)) {
        std::memcpy(p1, entry->data.data() + offset, n1);
        voice.buffer->Unlock();
    }
    voice.bufferSize = int(length);
}

void CreateStreamBuffer(int v, uint32_t instanceFlags, int bytesPerFrame, int samplesPerSecond) {
    SoundVoice& voice = GetSoundVoice(v);
    voice.writePosition = 0;
    voice.samplesPerSecond = samplesPerSecond;
    voice.bytesPerFrame = bytesPerFrame;
    int channels = (instanceFlags & SOUND_STEREO_STREAM) ? 2 : 1;
    voice.buffer = MakeBuffer(channels, samplesPerSecond, bytesPerFrame / channels * 8, kStreamRingBytes,
                              instanceFlags);
    voice.bufferSize = int(kStreamRingBytes);
}

// Interpolates linearly between the points (1 - k/10) squared. A ratio of 0.25 gives x = 2.5,
// halfway between 0.64 and 0.49, so 0.565. The index stops at 9 so that a ratio of 1 still has a
// next point and yields 0.
float DistanceAttenuation(float ratio) {
    float x = 10.0f * ratio;
    int i = std::clamp(int(std::floor(x)), 0, 9);
    float f = x - float(i);
    auto t = [](int k) { return (1.0f - k / 10.0f) * (1.0f - k / 10.0f); };
    return t(i) * (1.0f - f) + t(i + 1) * f;
}

// The lower clamp keeps the logarithm finite for a gain of 0. Gain 1 gives 0, 0.5 gives -963 and
// the floor about -6400.
int GainToVolume(float gain) {
    gain = std::clamp(gain, 0.01f, 1.0f);
    return int(std::log10(gain) * 3200.0f);
}

void PlayVoice(int v, bool looping) {
    SoundVoice& voice = GetSoundVoice(v);
    if (!voice.buffer || (voice.state & VOICE_PLAYING))
        return;
    voice.buffer->Play(looping);
    voice.state |= VOICE_PLAYING;
}

// Rewinds the device buffer and the stream's write position together, so the next start finds both
// at the beginning of the ring.
void StopVoice(int v) {
    SoundVoice& voice = GetSoundVoice(v);
    if (!(voice.state & VOICE_PLAYING))
        return;
    if (voice.buffer) {
        voice.buffer->Stop();
        voice.buffer->SetCurrentPosition(0);
    }
    voice.state &= ~uint32_t(VOICE_PLAYING);
    voice.writePosition = 0;
}

void ReleaseVoice(int v) {
    if (v < 0 || v >= kSoundVoiceCount)
        return;
    SoundVoice& voice = g_voices[v];
    if (voice.buffer) {
        if (voice.lastVolume != -5000)
            voice.buffer->SetVolume(-5000);
        if (voice.state & VOICE_PLAYING) {
            voice.buffer->Stop();
            voice.buffer->SetCurrentPosition(0);
            voice.state = 0;
        }
        voice.buffer->Stop();
    }
    // The lookup has to come before the reset, which wipes instanceId and destroys the buffer. The
    // instance's link is cut only if it still names this voice, as it may hold another by now.
    SoundInstance* inst = InstanceOf(voice);
    uint8_t group = voice.group;
    voice = SoundVoice();
    voice.group = group;
    voice.lastVolume = -1;
    if (inst && inst->voice == v)
        inst->voice = -1;
}

void UpdateVoice(SoundInstance* inst) {
    if (!inst || inst->voice < 0 || inst->voice >= kSoundVoiceCount)
        return;
    platform::AutoLock lock(GetSoundEngineLock());
    int v = inst->voice;
    SoundVoice& voice = g_voices[v];
    // The request is used up here but does not end the update: an instance still flagged as
    // playing can start again further down.
    if (inst->stopRequest) {
        StopVoice(v);
        inst->stopRequest = false;
    }
    if (IsSoundSilent(inst)) {
        StopVoice(v);
        return;
    }

    uint32_t flags = inst->flags;
    bool positional = !(flags & SOUND_NON_POSITIONAL);
    const float* listener = Engine().listener;
    float gain = GetSoundGain(inst);
    if (positional) {
        float d = std::sqrt(ListenerDistanceSquared(inst));
        float maxDistance = inst->maxDistance;
        // From the maximum distance on, the gain is 0 and GainToVolume raises it to its floor, so
        // the voice keeps running. The comparison also keeps a maximum distance of 0 out of the
        // division.
        gain = d < maxDistance ? gain * DistanceAttenuation(d / maxDistance) : 0.0f;
    }
    int volume = GainToVolume(gain);
    if (volume != voice.lastVolume && voice.buffer) {
        voice.buffer->SetVolume(volume);
        voice.lastVolume = volume;
    }

    if (voice.buffer) {
        if (positional) {
            // Distance is already part of the gain. Both limits are sent once and remembered until
            // ReleaseVoice resets them, so the voice's next buffer gets them too.
            if (voice.lastMinDistance != kFar || voice.lastMaxDistance != kFar) {
                voice.buffer->SetMinDistance(kFar);
                voice.buffer->SetMaxDistance(kFar);
                voice.lastMinDistance = voice.lastMaxDistance = kFar;
            }
            // Compared with the position last sent, so small moves add up: steps of 0.4 along one
            // axis reach the device on the third, at 1.2.
            if (DistanceSquared(voice.lastPosition, inst->position) > 1.0f) {
                for (int i = 0; i < 3; ++i)
                    voice.lastPosition[i] = inst->position[i];
                voice.buffer->SetPosition(voice.lastPosition[0], voice.lastPosition[1], voice.lastPosition[2]);
            }
            if (DistanceSquared(voice.lastVelocity, inst->velocity) > 0.1f) {
                for (int i = 0; i < 3; ++i)
                    voice.lastVelocity[i] = inst->velocity[i];
                voice.buffer->SetVelocity(voice.lastVelocity[0], voice.lastVelocity[1], voice.lastVelocity[2]);
            }
        } else {
            float x = inst->position[0] - listener[0], y = inst->position[1] - listener[1],
                  z = inst->position[2] - listener[2];
            // Straight above or below the listener the pan is centred, and at the listener this
            // avoids dividing by 0. An offset of (3, 0, 4) gives 3 / 5 * 9000 = 5400.
            if (std::fabs(x) < 0.001f && std::fabs(z) < 0.001f)
                voice.buffer->SetPan(0);
            else
                voice.buffer->SetPan(int(x / std::sqrt(x * x + y * y + z * z) * 9000.0f));
        }
    }

    if (!(inst->flags & SOUND_PLAYING)) {
        StopVoice(v);
        return;
    }
    bool looping = (flags & SOUND_LOOPING) != 0;
    if (flags & SOUND_STREAM) {
        // The ring is fed before playback begins, and the voice index is tested again in case
        // feeding changed it.
        FeedStream(inst, !(voice.state & VOICE_PLAYING));
        if (inst->voice == v && !positional)
            PlayVoice(v, looping);
        return;
    }
    double now = GetSoundClock(inst->clockClass);
    double elapsed = now - inst->startTime;
    // Without a duration there is no end to test, and fmod below would divide by 0.
    if (inst->duration == 0)
        return;
    if (elapsed >= inst->duration && !looping) {
        StopSound(inst);
        StopVoice(v);
        return;
    }
    if (voice.state & VOICE_PLAYING)
        return;
    // A start over 0.1 seconds late, or a repeated one, joins the sample where it would be by now;
    // a prompter first start plays from the beginning.
    if (elapsed > 0.1 || inst->positioned) {
        // A looping sample that waited longer than itself resumes inside its loop.
        if (looping && elapsed > inst->duration)
            elapsed = std::fmod(elapsed, inst->duration);
        if (voice.buffer) {
            // Rounds to a whole frame before multiplying: 0.5 seconds at 44100 Hz with 4-byte
            // frames is 22050 * 4 = 88200.
            double offset = std::floor(elapsed * inst->samplesPerSecond + 0.5) * inst->bytesPerFrame;
            double last = double(std::max(voice.bufferSize - 1, 0));
            voice.buffer->SetCurrentPosition(uint32_t(std::clamp(offset, 0.0, last)));
        }
    } else {
        if (voice.buffer)
            voice.buffer->SetCurrentPosition(0);
        // The end test above now counts from the real start, so the short delay does not cut off
        // the sample's tail.
        inst->startTime = now;
    }
    inst->positioned = true;
    if (inst->flags & SOUND_NEW_BUFFER) {
        inst->flags &= ~uint32_t(SOUND_NEW_BUFFER);
        CommitListenerSettings();
    }
    PlayVoice(v, looping);
}

} // namespace Zestra
