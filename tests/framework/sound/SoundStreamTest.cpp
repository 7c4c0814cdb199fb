/*
 * Plays streams and samples through the headless device and judges the mixed output by its
 * loudness. A test queues Ogg segments on a stream, starts it, and lets Play alternate engine
 * updates with rendering, so the stream's ring is refilled as the mix consumes it. Rms then
 * measures windows of the collected output against the level expected of a sine tone.
 */
#include "framework/sound/MusicPlayer.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundStream.h"
#include "framework/sound/SoundVoices.h"
#include "platform/SoundDevice.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <cmath>

using namespace Zestra;
using namespace sound_test;

namespace {

class SoundStreamTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Play and Rms count on this rate: 4410 frames are 0.1 s.
        UseHeadlessDevice(44100);
        StartEngine();
    }

    // Steps the clocks and the engine by 0.1 s and mixes that much output.
    std::vector<int16_t> Play(int steps) {
        std::vector<int16_t> out;
        for (int i = 0; i < steps; ++i) {
            // The clock moves before the update, so that the engine sees the new time when it
            // refills the ring, and the mix comes last. Rendering without updates would run the
            // ring dry.
            Advance(0.1);
            UpdateSoundEngine();
            auto part = headless->Render(4410);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // Level of the left channel between two times in seconds. Doubling the frame number keeps the
    // index even, which is the left sample of a stereo pair. The end is clipped to the data, and
    // an empty window gives 0, the same as silence.
    static double Rms(const std::vector<int16_t>& stereo, double from, double to) {
        size_t a = size_t(from * 44100) * 2, b = std::min(stereo.size(), size_t(to * 44100) * 2);
        double sum = 0;
        for (size_t i = a; i < b; i += 2)
            sum += double(stereo[i]) * stereo[i];
        return b > a ? std::sqrt(sum / ((b - a) / 2)) : 0;
    }
};

} // namespace

TEST_F(SoundStreamTest, ASegmentQueuePlaysToItsEndThenSilenceThenStops) {
    std::string clip = MakeOggFile(Tone(22050, 1000, 16000, 0.5, 1), 1, 22050);
    SetStreamFormat(22050, 16);
    int id = CreateSound("voice", SOUND_STREAM | SOUND_NON_POSITIONAL);
    QueueOggSegment(id, reinterpret_cast<const uint8_t*>(clip.data()), clip.size());
    StartSound(id, SOUND_LOOPING);
    headless->Render(0);
    // The first update wrote the ring; the mix starts with it.
    auto out = headless->Render(4410);
    SoundInstance* inst = FindSound(id);
    double stoppedAt = 0;
    // At most 4 s. If the stream does not stop, stoppedAt stays 0 and the lower bound below fails.
    for (int step = 1; step <= 40 && !stoppedAt; ++step) {
        auto part = Play(1);
        out.insert(out.end(), part.begin(), part.end());
        if (!(inst->flags & SOUND_PLAYING))
            stoppedAt = step * 0.1;
    }
    // The RMS of a sine is its amplitude over the square root of 2, about 11314 here.
    double tone = 16000 / std::sqrt(2.0);
    EXPECT_NEAR(Rms(out, 0.05, 0.45), tone, tone * 0.05);
    EXPECT_EQ(Rms(out, 0.55, stoppedAt), 0);
    // It stops once the written time is past the clip's end by more than the ring
    // (80000 bytes of 22050 Hz mono: 1.81 s) and 0.1 s; the ring is kept half full, so
    // the written time runs 0.8 to 0.9 s ahead of the clock.
    EXPECT_GE(stoppedAt, 0.5 + 1.81 + 0.1 - 0.91);
    EXPECT_LE(stoppedAt, 0.5 + 1.81 + 0.1 - 0.8 + 0.1);
    auto after = Play(5);
    EXPECT_EQ(Rms(after, 0, 0.5), 0);
}

TEST_F(SoundStreamTest, ALoopedClipKeepsPlayingAcrossItsEnd) {
    std::string clip = MakeOggFile(Tone(22050, 1000, 16000, 0.3, 1), 1, 22050);
    SetStreamFormat(22050, 16);
    int id = CreateSound("loop", SOUND_STREAM | SOUND_NON_POSITIONAL);
    QueueLoopStart(id);
    QueueOggSegment(id, reinterpret_cast<const uint8_t*>(clip.data()), clip.size());
    QueueLoopEnd(id);
    StartSound(id, SOUND_LOOPING);
    auto out = headless->Render(4410);
    auto rest = Play(20);
    out.insert(out.end(), rest.begin(), rest.end());
    double tone = 16000 / std::sqrt(2.0);
    // Each window covers 0.1 to 0.25 s of a pass through the 0.3 s clip, away from the seam. The
    // last one ends at 2.05 s, within the 2.1 s rendered.
    for (double t = 0.1; t < 2.0; t += 0.3)
        EXPECT_NEAR(Rms(out, t, t + 0.15), tone, tone * 0.1) << t;
    EXPECT_TRUE(FindSound(id)->flags & SOUND_PLAYING);
}

TEST_F(SoundStreamTest, QueueingIgnoresWhatIsNoStream) {
    AddFiles({{"sounds\\a.wav", MakeWav(Tone(22050, 440, 8000, 0.1, 1), 1, 22050)}});
    std::string clip = MakeOggFile(Tone(22050, 1000, 16000, 0.1, 1), 1, 22050);
    int sample = CreateSound("a.wav", 0);
    int stream = CreateSound(nullptr, SOUND_STREAM);
    QueueLoopStart(sample);
    QueueOggSegment(sample, reinterpret_cast<const uint8_t*>(clip.data()), clip.size());
    // 30 bytes do not even hold the 44-byte header; the next segment has a good header but no Ogg
    // data behind it.
    QueueOggSegment(stream, reinterpret_cast<const uint8_t*>(clip.data()), 30);  // too short
    std::string notOgg = clip.substr(0, 44) + std::string(200, 'z');
    QueueOggSegment(stream, reinterpret_cast<const uint8_t*>(notOgg.data()), notOgg.size());
    QueueLoopEnd(4242);
    EXPECT_TRUE(FindSound(sample)->segments.empty());
    EXPECT_TRUE(FindSound(stream)->segments.empty());
    // A stream without segments stops when it gets its voice.
    StartSound(stream, SOUND_LOOPING);
    // No update is needed: StartSound assigns the voice and finds nothing to play.
    EXPECT_FALSE(FindSound(stream)->flags & SOUND_PLAYING);
}

TEST_F(SoundStreamTest, AToneAtHalfGainHasTheAmplitudeOfTheDecibelRule) {
    AddFiles({{"sounds\\tone.wav", MakeWav(Tone(44100, 1000, 20000, 1.0, 1), 1, 44100)}});
    ReinitSoundEngine(nullptr);
    int id = CreateSound("tone.wav", SOUND_NON_POSITIONAL);
    FindSound(id)->gain = 0.5f;
    StartSound(id, SOUND_LOOPING);
    auto out = headless->Render(22050);
    // -963 hundredths of a decibel scale the amplitude by 10^(-0.4815), about 0.33, so the RMS
    // falls from 14142 to about 4667. File and device share one rate, which lets the tolerance be
    // 1 percent.
    double expected = 20000 / std::sqrt(2.0) * std::pow(10.0, -963 / 2000.0);
    EXPECT_NEAR(Rms(out, 0, 0.5), expected, expected * 0.01);
}
