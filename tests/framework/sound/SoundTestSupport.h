#pragma once
// Fixtures of the sound tests: a device that records what the engine asks of it,
// hand-stepped clocks, and a program folder of sound files.
#include "framework/sound/SoundEngine.h"
#include "platform/SoundDevice.h"
#include "tools/sampledata/SoundMaker.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sound_test {

using sampledata::DecodeOgg;
using sampledata::EncodeOgg;
using sampledata::MakeOggFile;
using sampledata::MakeWav;
using sampledata::PcmBytes;
using sampledata::Tone;

// Noise through the encoder, stereo channels unlike, so that a cut or a slip at a loop seam
// shows as a mismatch; pcm is what a decoder makes of it.
struct NoiseClip {
    std::string file;  // the game's ".ogg" form
    std::vector<int16_t> pcm;
    int channels = 2;
    int64_t frames = 0;

    // Frame `frame` of the clip looped; a mono clip sounds alike on both output channels.
    int16_t At(int64_t frame, int channel) const {
        return pcm[size_t((frame % frames) * channels + std::min(channel, channels - 1))];
    }
};
NoiseClip MakeNoiseClip(int rate, double seconds, unsigned seed, int channels = 2);

// Everything one buffer of the recording device was told.
struct BufferRecord {
    platform::SoundBufferDesc desc;
    std::vector<uint8_t> data;
    bool alive = true, playing = false, looping = false;
    int volume = 0, pan = 0;
    int panCalls = 0, positionCalls = 0;
    uint32_t cursor = 0;                       // the play cursor, moved by the test
    std::vector<uint32_t> positionsSet;         // SetCurrentPosition calls
    float position[3] = {0, 0, 0};
    float minDistance = 0, maxDistance = 0;
};

class RecordingDevice : public platform::SoundDevice {
public:
    std::unique_ptr<platform::SoundBuffer> CreateBuffer(const platform::SoundBufferDesc& desc) override;
    void SetListenerPosition(float, float, float) override {}
    void SetDistanceFactor(float f) override { distanceFactor = f; }
    void SetRolloffFactor(float f) override { rolloffFactor = f; }
    void SetDopplerFactor(float f) override { dopplerFactor = f; }
    void CommitDeferredSettings() override { ++commits; }
    int SampleRate() const override { return 44100; }

    std::vector<std::shared_ptr<BufferRecord>> buffers;
    float distanceFactor = 0, rolloffFactor = 0, dopplerFactor = 0;
    int commits = 0;
};

// The clocks the engine reads, stepped by the tests.
extern double g_realTime, g_gameTime;
void Advance(double seconds);

// A program folder with sound files, the group file system on it, hand clocks and the
// engine on a device of the test's choice.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes files below the folder ("sounds\a.wav") and rebuilds the file table.
    void AddFiles(const std::vector<std::pair<std::string, std::string>>& files);
    void UseRecordingDevice();
    void UseHeadlessDevice(int rate = 44100);
    void StartEngine();

    // The record of the buffer on an instance's voice; null without one.
    std::shared_ptr<BufferRecord> BufferOf(int id);
    platform::HeadlessSoundDevice* headless = nullptr;
    RecordingDevice* recording = nullptr;
    int devicesCreated = 0;
    testing_support::TempDir folder;
};

} // namespace sound_test
