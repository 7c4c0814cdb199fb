/*
 * Mixes sound buffers into interleaved 16-bit stereo: Mix resamples the playing sources to the
 * output rate, sums them in a float accumulator and clamps once at the end. A MixerBuffer owns its
 * source, registers a pointer to it with the mixer and keeps the mixer alive through a shared
 * pointer. Add, Remove and UpdateGains take no lock themselves, so their callers must already hold
 * the mixer's mutex. Volume and pan act at once, while 3D placement, listener position and rolloff
 * wait in pending copies until Commit.
 */
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

// Positive values clamp to 0, so a volume can only attenuate: -600 gives 10^-0.3, about 0.5, and
// the minimum of -10000 gives 10^-5, which is not quite zero.
float VolumeToAmplitude(int hundredthsOfDb) {
    int v = std::clamp(hundredthsOfDb, -10000, 0);
    return static_cast<float>(std::pow(10.0, v / 2000.0));
}

SoundMixer::SoundMixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 44100) {}

int SoundMixer::SampleRate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rate_;
}

void SoundMixer::SetSampleRate(int sampleRate) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A rate of zero or less is ignored because Mix divides by rate_.
    if (sampleRate > 0)
        rate_ = sampleRate;
}

void SoundMixer::Add(MixSource* source) { sources_.push_back(source); }

void SoundMixer::Remove(MixSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

// Works out both channel gains ahead of time, so that the mixing loop only has to multiply. It
// must run again after any change to an input it reads.
void SoundMixer::UpdateGains(MixSource& s) const {
    float amplitude = VolumeToAmplitude(s.volume);
    float left = amplitude, right = amplitude;
    if (!s.positional) {
        int pan = std::clamp(s.pan, -10000, 10000);
        // Only the far side is lowered: a pan of 1000 multiplies the left by 10^-0.5, about 0.32,
        // and leaves the right alone.
        if (pan > 0)
            left *= VolumeToAmplitude(-pan);
        else if (pan < 0)
            right *= VolumeToAmplitude(pan);
    } else {
        const Placement& p = s.applied;
        double ox = p.position.x - listener_.x, oy = p.position.y - listener_.y, oz = p.position.z - listener_.z;
        double d = std::sqrt(ox * ox + oy * oy + oz * oz);
        double gain = 1.0;
        // A maximum below the minimum is raised to it, so the distance term below cannot become
        // negative.
        double minD = p.minDistance, maxD = std::max(p.maxDistance, p.minDistance);
        if (d > minD) {
            // With minimum 1, maximum 10 and rolloff 1, a distance of 4 gives 1 / (1 + 3) = 0.25;
            // past 10 the gain stays at 0.1. The check on denom covers a minimum and rolloff that
            // are both 0.
            double denom = minD + rolloff_ * (std::min(d, maxD) - minD);
            gain = denom > 0 ? minD / denom : 1.0;
        }
        // At the listener itself there is no direction, and the threshold keeps the division away
        // from zero.
        double side = d > 1e-6 ? ox / d : 0.0;
        double far = std::pow(10.0, -std::fabs(side) / 2.0);
        left = static_cast<float>(amplitude * gain * (side > 0 ? far : 1.0));
        right = static_cast<float>(amplitude * gain * (side < 0 ? far : 1.0));
    }
    s.gainLeft = left;
    s.gainRight = right;
}

void SoundMixer::SetListenerPosition(const Vec3& p) {
    std::lock_guard<std::mutex> lock(mutex_);
    listenerPending_ = p;
}

void SoundMixer::SetDistanceFactor(float factor) {
    std::lock_guard<std::mutex> lock(mutex_);
    distanceFactor_ = factor;
}

void SoundMixer::SetRolloffFactor(float factor) {
    std::lock_guard<std::mutex> lock(mutex_);
    rolloffPending_ = factor;
}

void SoundMixer::SetDopplerFactor(float factor) {
    std::lock_guard<std::mutex> lock(mutex_);
    dopplerFactor_ = factor;
}

void SoundMixer::Commit() {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = listenerPending_;
    rolloff_ = rolloffPending_;
    // A new listener position or rolloff changes the gains of positional sources that were not
    // touched themselves, so the whole list is recomputed.
    for (MixSource* s : sources_) {
        s->applied = s->pending;
        UpdateGains(*s);
    }
}

namespace {

// Delivers samples on the 16-bit scale whatever the format: in 8 bits, 128 becomes 0 and 0 becomes
// -32768. For mono, Channels - 1 is 0, so both sides get the same sample.
template <int Bits, int Channels>
inline void ReadFrame(const uint8_t* data, uint32_t frame, float& left, float& right) {
    if constexpr (Bits == 16) {
        int16_t v[Channels];
        // Copying avoids reading an int16_t through a byte pointer.
        std::memcpy(v, data + size_t(frame) * Channels * 2, sizeof v);
        left = v[0];
        right = v[Channels - 1];
    } else {
        const uint8_t* p = data + size_t(frame) * Channels;
        left = (int(p[0]) - 128) * 256.0f;
        right = (int(p[Channels - 1]) - 128) * 256.0f;
    }
}

// Adds one source into the accumulator, resampling by linear interpolation.
template <int Bits, int Channels>
void MixSourceInto(MixSource& s, float* acc, int frames, uint64_t step) {
    const uint8_t* data = s.data.data();
    // Positions are 32.32 fixed point: the upper half is the frame index, the lower half the
    // fraction between it and the next frame.
    const uint64_t end = uint64_t(s.frames) << 32;
    const float gl = s.gainLeft, gr = s.gainRight;
    uint64_t pos = s.position;
    for (int i = 0; i < frames; ++i) {
        uint32_t index = uint32_t(pos >> 32);
        float f = float(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        uint32_t next = index + 1;
        // After the last frame a loop blends towards frame 0, so the seam is smooth; a one-shot
        // sound holds its last frame instead of reading past the data.
        if (next >= s.frames)
            next = s.looping ? 0 : index;
        float l0, r0, l1, r1;
        ReadFrame<Bits, Channels>(data, index, l0, r0);
        ReadFrame<Bits, Channels>(data, next, l1, r1);
        acc[2 * i] += (l0 + (l1 - l0) * f) * gl;
        acc[2 * i + 1] += (r0 + (r1 - r0) * f) * gr;
        pos += step;
        if (pos >= end) {
            if (s.looping) {
                // The remainder keeps the fraction, so a loop does not drift: in 3 frames, 3.5
                // becomes 0.5. It also copes with a step longer than the whole buffer.
                pos %= end;
            } else {
                // A finished sound is rewound, so the next Play starts from the beginning; the
                // rest of this block gets nothing from it.
                s.playing = false;
                pos = 0;
                break;
            }
        }
    }
    s.position = pos;
}

using MixFunction = void (*)(MixSource&, float*, int, uint64_t);

// Chooses the specialised loop once per source and call, which keeps format tests out of the
// per-frame work. CreateMixerBuffer admits only 8 or 16 bits and 1 or 2 channels, so the four
// cases suffice.
MixFunction MixFunctionFor(const MixSource& s) {
    if (s.bits == 16)
        return s.channels == 2 ? MixSourceInto<16, 2> : MixSourceInto<16, 1>;
    return s.channels == 2 ? MixSourceInto<8, 2> : MixSourceInto<8, 1>;
}

} // namespace

// The output must have room for frames * 2 samples. It is overwritten, not added to, and becomes
// silence when nothing plays.
void SoundMixer::Mix(int16_t* out, int frames) {
    if (frames <= 0)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    accumulator_.assign(size_t(frames) * 2, 0.0f);
    float* acc = accumulator_.data();
    for (MixSource* s : sources_) {
        if (!s->playing)
            continue;
        // Without a whole frame the loop would read outside the data and take a remainder by zero.
        if (s->frames == 0) {
            s->playing = false;
            continue;
        }
        // Source frames per output frame in 32.32: 22050 Hz into 44100 Hz gives 0x80000000, half a
        // frame.
        uint64_t step = (uint64_t(uint32_t(s->rate)) << 32) / uint64_t(rate_);
        MixFunctionFor(*s)(*s, acc, frames, step);
    }
    for (size_t i = 0; i < size_t(frames) * 2; ++i) {
        // Clamping after the sum makes loud mixes saturate instead of wrapping: 20000 + 20000
        // comes out as 32767.
        float v = std::nearbyint(acc[i]);
        out[i] = int16_t(std::clamp(v, -32768.0f, 32767.0f));
    }
}

namespace {

class MixerBuffer : public SoundBuffer {
public:
    MixerBuffer(std::shared_ptr<SoundMixer> mixer, const SoundBufferDesc& desc) : mixer_(std::move(mixer)) {
        s_.channels = desc.channels;
        s_.rate = desc.samplesPerSecond;
        s_.bits = desc.bitsPerSample;
        s_.frameBytes = desc.channels * desc.bitsPerSample / 8;
        s_.positional = desc.positional;
        // Silence, as a fresh buffer plays before anything is written.
        s_.data.assign(desc.bytes, desc.bitsPerSample == 8 ? 0x80 : 0);
        // Rounds down, so an incomplete last frame is never played: 10 bytes of 16-bit stereo make
        // 2 frames. Size still counts the spare bytes.
        s_.frames = desc.bytes / uint32_t(s_.frameBytes);
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        mixer_->UpdateGains(s_);
        // The mixer stores this raw address, so the source must stay in place until the destructor
        // removes it.
        mixer_->Add(&s_);
    }
    ~MixerBuffer() override {
        // Waits for a running Mix to finish, so the source is off the list before its data is
        // destroyed.
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        mixer_->Remove(&s_);
    }

    // The caller gets a private copy and can fill it without holding up the mixer. In a buffer of
    // 100 bytes, locking 50 at offset 80 gives pieces of 20 and 30 bytes.
    bool Lock(uint32_t offset, uint32_t bytes, void** piece1, uint32_t* bytes1, void** piece2,
              uint32_t* bytes2) override {
        uint32_t size = Size();
        if (locked_ || bytes == 0 || bytes > size || offset >= size)
            return false;
        scratch_.resize(bytes);
        uint32_t first = std::min(bytes, size - offset);
        {
            std::lock_guard<std::mutex> lock(mixer_->Mutex());
            // The present contents are copied out because Unlock writes the whole region back;
            // bytes the caller leaves alone thus keep the value they had at Lock.
            std::memcpy(scratch_.data(), s_.data.data() + offset, first);
            std::memcpy(scratch_.data() + first, s_.data.data(), bytes - first);
        }
        locked_ = true;
        lockOffset_ = offset;
        *piece1 = scratch_.data();
        *bytes1 = first;
        if (piece2)
            *piece2 = first < bytes ? scratch_.data() + first : nullptr;
        if (bytes2)
            *bytes2 = bytes - first;
        return true;
    }

    void Unlock() override {
        if (!locked_)
            return;
        locked_ = false;
        uint32_t size = Size(), bytes = uint32_t(scratch_.size());
        // The data never changes size after construction, so this gives the same split as in Lock.
        uint32_t first = std::min(bytes, size - lockOffset_);
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        std::memcpy(s_.data.data() + lockOffset_, scratch_.data(), first);
        std::memcpy(s_.data.data(), scratch_.data() + first, bytes - first);
    }

    // Does not rewind: playback goes on from the current position, which Stop leaves as it was.
    void Play(bool looping) override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        s_.looping = looping;
        s_.playing = s_.frames > 0;
    }
    void Stop() override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        s_.playing = false;
    }
    bool IsPlaying() const override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        return s_.playing;
    }
    void SetCurrentPosition(uint32_t offset) override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        // Rounds down to a frame start: with 4-byte frames, offset 7 selects frame 1. Offsets past
        // the end go to the last frame.
        uint32_t frame = offset / uint32_t(s_.frameBytes);
        if (frame >= s_.frames)
            frame = s_.frames ? s_.frames - 1 : 0;
        s_.position = uint64_t(frame) << 32;
    }
    uint32_t GetCurrentPosition() const override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        return uint32_t(s_.position >> 32) * uint32_t(s_.frameBytes);
    }
    uint32_t Size() const override { return uint32_t(s_.data.size()); }

    void SetVolume(int hundredthsOfDb) override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        s_.volume = hundredthsOfDb;
        mixer_->UpdateGains(s_);
    }
    void SetPan(int pan) override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        s_.pan = pan;
        mixer_->UpdateGains(s_);
    }
    void SetPosition(float x, float y, float z) override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        // Only the pending copy changes here; the gains follow when Commit copies it to applied.
        s_.pending.position = {x, y, z};
    }
    void SetVelocity(float x, float y, float z) override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        s_.pending.velocity = {x, y, z};
    }
    void SetMinDistance(float distance) override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        s_.pending.minDistance = distance;
    }
    void SetMaxDistance(float distance) override {
        std::lock_guard<std::mutex> lock(mixer_->Mutex());
        s_.pending.maxDistance = distance;
    }

private:
    std::shared_ptr<SoundMixer> mixer_;
    MixSource s_;
    std::vector<uint8_t> scratch_;
    bool locked_ = false;
    uint32_t lockOffset_ = 0;
};

} // namespace

std::unique_ptr<SoundBuffer> CreateMixerBuffer(const std::shared_ptr<SoundMixer>& mixer,
                                               const SoundBufferDesc& desc) {
    // These checks also protect the arithmetic further on: the frame size is 1 to 4 bytes, never a
    // zero divisor, and the rate is positive when Mix casts it to unsigned.
    if ((desc.channels != 1 && desc.channels != 2) || (desc.bitsPerSample != 8 && desc.bitsPerSample != 16) ||
        desc.samplesPerSecond < 100 || desc.samplesPerSecond > 200000 || desc.bytes == 0)
        return nullptr;
    return std::make_unique<MixerBuffer>(mixer, desc);
}

MixerSoundDevice::MixerSoundDevice(int sampleRate) : mixer_(std::make_shared<SoundMixer>(sampleRate)) {}
MixerSoundDevice::~MixerSoundDevice() = default;

std::unique_ptr<SoundBuffer> MixerSoundDevice::CreateBuffer(const SoundBufferDesc& desc) {
    return CreateMixerBuffer(mixer_, desc);
}
void MixerSoundDevice::SetListenerPosition(float x, float y, float z) { mixer_->SetListenerPosition({x, y, z}); }
void MixerSoundDevice::SetDistanceFactor(float factor) { mixer_->SetDistanceFactor(factor); }
void MixerSoundDevice::SetRolloffFactor(float factor) { mixer_->SetRolloffFactor(factor); }
void MixerSoundDevice::SetDopplerFactor(float factor) { mixer_->SetDopplerFactor(factor); }
void MixerSoundDevice::CommitDeferredSettings() { mixer_->Commit(); }
int MixerSoundDevice::SampleRate() const { return mixer_->SampleRate(); }

std::vector<int16_t> HeadlessSoundDevice::Render(int frames) {
    // A negative count gives an empty result, and Mix returns before touching the pointer.
    std::vector<int16_t> out(size_t(std::max(frames, 0)) * 2);
    mixer_->Mix(out.data(), frames);
    return out;
}

} // namespace platform
