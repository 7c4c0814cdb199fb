/*
 * Supplies the sound tests with hand-stepped clocks, a device that records calls instead of
 * playing, and a fixture that connects both to the engine. A device factory installed by the
 * fixture hands the engine its device, and the fixture keeps a plain pointer to it for the tests.
 * Each recording buffer writes into a BufferRecord that it shares with its device, and BufferOf
 * leads from a sound id over its voice to that record. TearDown undoes the global settings, since
 * the engine's state outlives a single test.
 */
#include "tests/framework/sound/SoundTestSupport.h"

#include "framework/files/GroupFileSystem.h"
#include "framework/sound/SoundStream.h"
#include "framework/sound/SoundVoices.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sound_test {

// The different starting values reveal code that reads the wrong clock; Advance keeps them 50 s
// apart.
double g_realTime = 100.0, g_gameTime = 50.0;

void Advance(double seconds) {
    g_realTime += seconds;
    g_gameTime += seconds;
}

namespace {

double RealClock() { return g_realTime; }
double GameClock() { return g_gameTime; }

class RecordingBuffer : public platform::SoundBuffer {
public:
    explicit RecordingBuffer(std::shared_ptr<BufferRecord> r) : r_(std::move(r)) {}
    ~RecordingBuffer() override { r_->alive = false; }

    // Hands out zeroed scratch memory, split where the region wraps around the buffer's end. In a
    // buffer of 100 bytes, 50 bytes from offset 80 become 20 at p1 and 30 at p2, which belong at
    // offset 0. Without a wrap p2 is null. On failure the outputs are left untouched.
    bool Lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2, uint32_t* n2) override {
        uint32_t size = Size();
        if (bytes == 0 || bytes > size || offset >= size)
            return false;
        offset_ = offset;
        scratch_.assign(bytes, 0);
        uint32_t first = std::min(bytes, size - offset);
        *p1 = scratch_.data();
        *n1 = first;
        *p2 = first < bytes ? scratch_.data() + first : nullptr;
        *n2 = bytes - first;
        return true;
    }
    // Copies the whole locked region into the record, split as in Lock. Bytes the caller did not
    // write arrive as zeros, not as the old contents.
    void Unlock() override {
        uint32_t size = Size(), first = std::min(uint32_t(scratch_.size()), size - offset_);
        std::memcpy(r_->data.data() + offset_, scratch_.data(), first);
        std::memcpy(r_->data.data(), scratch_.data() + first, scratch_.size() - first);
    }
    void Play(bool looping) override {
        r_->playing = true;
        r_->looping = looping;
    }
    void Stop() override { r_->playing = false; }
    // Stays true until Stop is called, even for a sound that does not loop, so a test sees whether
    // the engine really ended it.
    bool IsPlaying() const override { return r_->playing; }
    void SetCurrentPosition(uint32_t offset) override {
        r_->cursor = offset;
        // The history lets a test check the last seek even after it has moved the cursor itself.
        r_->positionsSet.push_back(offset);
    }
    uint32_t GetCurrentPosition() const override { return r_->cursor; }
    uint32_t Size() const override { return uint32_t(r_->data.size()); }
    void SetVolume(int v) override { r_->volume = v; }
    void SetPan(int p) override {
        r_->pan = p;
        ++r_->panCalls;
    }
    void SetPosition(float x, float y, float z) override {
        r_->position[0] = x;
        r_->position[1] = y;
        r_->position[2] = z;
        ++r_->positionCalls;
    }
    void SetVelocity(float, float, float) override {}
    void SetMinDistance(float d) override { r_->minDistance = d; }
    void SetMaxDistance(float d) override { r_->maxDistance = d; }

    const std::shared_ptr<BufferRecord>& Record() const { return r_; }

private:
    std::shared_ptr<BufferRecord> r_;
    std::vector<uint8_t> scratch_;
    uint32_t offset_ = 0;
};

} // namespace

// The device keeps a share of the record, so it can be read after the engine has destroyed the
// buffer; alive is false then. Formats other than mono or stereo at 8 or 16 bits, and empty
// buffers, are refused with null.
std::unique_ptr<platform::SoundBuffer> RecordingDevice::CreateBuffer(const platform::SoundBufferDesc& desc) {
    if ((desc.channels != 1 && desc.channels != 2) || (desc.bitsPerSample != 8 && desc.bitsPerSample != 16) ||
        desc.bytes == 0)
        return nullptr;
    auto r = std::make_shared<BufferRecord>();
    r->desc = desc;
    r->data.assign(desc.bytes, 0);
    buffers.push_back(r);
    return std::make_unique<RecordingBuffer>(r);
}

NoiseClip MakeNoiseClip(int rate, double seconds, unsigned seed, int channels) {
    // The same seed gives the same clip, so a failure can be repeated.
    platform::Srand(seed);
    std::vector<int16_t> raw(size_t(std::lround(seconds * rate)) * size_t(channels));
    // Centred on zero with headroom left: a Rand of 0 gives -12288, and 16384 gives 0.
    for (int16_t& s : raw)
        s = int16_t((platform::Rand() - 16384) * 3 / 4);
    NoiseClip clip;
    clip.file = MakeOggFile(raw, channels, rate);
    // Skips the 44-byte header in front of the Ogg stream.
    clip.pcm = DecodeOgg(clip.file.substr(44));
    clip.channels = channels;
    clip.frames = int64_t(clip.pcm.size()) / channels;
    // Frame counts and loop lengths rest on the decoder returning as many samples as went in.
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(clip.pcm.size(), raw.size());
    return clip;
}

void SoundFixture::SetUp() {
    g_realTime = 100.0;
    g_gameTime = 50.0;
    Zestra::SetSoundClocks(&RealClock, &GameClock);
    Zestra::InitGroupFileSystem(folder.Path());
}

void SoundFixture::TearDown() {
    // First, while the clocks and the factory are still in place. The factory captures this
    // fixture, so it must be removed before the fixture is destroyed.
    Zestra::ShutdownSoundEngine();
    Zestra::SetSoundDeviceFactory(nullptr);
    Zestra::SetSoundClocks(nullptr, nullptr);
    // A test may end deactivated, which would leave the next one without a device. By now there is
    // no engine or factory that could create one.
    Zestra::OnSoundActivationChanged(true);
    Zestra::g_soundMuteMask = 0;
    Zestra::SetStreamFormat(44100, 16);
    Zestra::SetListenerPosition(0, 0, 0);
    Zestra::ReleaseGroupFileSystem();
}

void SoundFixture::AddFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& f : files) {
        std::string relative = f.first;
        // The engine's names use backslashes; the folder on disk is written with forward slashes.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        folder.Write(relative, f.second);
    }
    Zestra::InitGroupFileSystem(folder.Path());
}

void SoundFixture::UseRecordingDevice() {
    // Runs each time the engine makes a device, so recording points at the newest one. The engine
    // owns it, and the pointer is good only as long as the engine keeps that device.
    Zestra::SetSoundDeviceFactory([this]() -> std::unique_ptr<platform::SoundDevice> {
        auto device = std::make_unique<RecordingDevice>();
        recording = device.get();
        headless = nullptr;
        ++devicesCreated;
        return device;
    });
}

void SoundFixture::UseHeadlessDevice(int rate) {
    // The rate is captured by value, because the factory is called after this method has returned.
    Zestra::SetSoundDeviceFactory([this, rate]() -> std::unique_ptr<platform::SoundDevice> {
        auto device = std::make_unique<platform::HeadlessSoundDevice>(rate);
        headless = device.get();
        recording = nullptr;
        ++devicesCreated;
        return device;
    });
}

void SoundFixture::StartEngine() { Zestra::InitSoundEngine(nullptr); }

std::shared_ptr<BufferRecord> SoundFixture::BufferOf(int id) {
    Zestra::SoundInstance* inst = Zestra::FindSound(id);
    if (!inst || inst->voice < 0)
        return nullptr;
    // The cast gives null for a buffer of the headless device, which has no record.
    auto* buffer = dynamic_cast<RecordingBuffer*>(Zestra::GetSoundVoice(inst->voice).buffer.get());
    return buffer ? buffer->Record() : nullptr;
}

} // namespace sound_test
