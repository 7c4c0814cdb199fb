// Music streams compared frame for frame with what they loop: a noise clip whose every
// frame differs, so a cut or a slip at a loop seam shows as a mismatch.
#include "framework/sound/MusicPlayer.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundVoices.h"
#include "platform/Random.h"
#include "platform/SoundDevice.h"
#include "platform/SoundMixer.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace Zestra;
using namespace sound_test;

namespace {

// Stereo noise, the channels unlike, through the encoder; pcm is what a decoder makes of it.
struct NoiseClip {
    std::string file;
    std::vector<int16_t> pcm;
    int64_t frames = 0;

    int16_t At(int64_t frame, int channel) const { return pcm[size_t((frame % frames) * 2 + channel)]; }
};

NoiseClip MakeNoiseClip(int rate, double seconds, unsigned seed) {
    platform::Srand(seed);
    std::vector<int16_t> raw(size_t(std::lround(seconds * rate)) * 2);
    for (int16_t& s : raw)
        s = int16_t((platform::Rand() - 16384) * 3 / 4);
    NoiseClip clip;
    clip.file = MakeOggFile(raw, 2, rate);
    clip.pcm = DecodeOgg(clip.file.substr(44));
    clip.frames = int64_t(clip.pcm.size() / 2);
    EXPECT_EQ(clip.pcm.size(), raw.size());
    return clip;
}

class StreamLoopSeamTest : public SoundFixture {
protected:
    // A fresh engine on a headless device of the rate, music at its full volume.
    void Begin(int deviceRate) {
        rate = deviceRate;
        UseHeadlessDevice(rate);
        ReinitSoundEngine(nullptr);
        SoundCategoryVolumes[1] = 1.0f;
        out.clear();
        played = 0;
    }

    // Moves the clocks and the device on together.
    void Run(double seconds) {
        int64_t before = std::llround(played * rate);
        played += seconds;
        Advance(seconds);
        auto part = headless->Render(int(std::llround(played * rate) - before));
        out.insert(out.end(), part.begin(), part.end());
    }

    int64_t Frame() const { return int64_t(out.size() / 2); }
    int16_t Out(int64_t frame, int channel) const { return out[size_t(frame * 2 + channel)]; }

    int rate = 44100;
    double played = 0;
    std::vector<int16_t> out;  // everything the device played, left and right
};

// Where output and expectation first part, and in how many frames they differ.
struct Mismatch {
    int64_t first = -1, count = 0;
    void Note(int64_t frame) {
        if (first < 0)
            first = frame;
        ++count;
    }
};

} // namespace

TEST_F(StreamLoopSeamTest, ALoopingTrackRepeatsItsClipFrameForFrameWhateverItsVoiceWaitedFor) {
    const double offsets[] = {0.0, 0.020, 0.050, 0.080, 0.110};
    for (int deviceRate : {22050, 44100, 48000}) {
        NoiseClip clip = MakeNoiseClip(deviceRate, 0.237, unsigned(deviceRate));
        AddFiles({{"music\\noise.ogg", clip.file}});
        for (double offset : offsets) {
            std::ostringstream what;
            what << deviceRate << " Hz, voice " << offset * 1000 << " ms after the start";
            SCOPED_TRACE(what.str());
            Begin(deviceRate);
            MusicPlayer music;
            ASSERT_EQ(music.AddTrack("music\\noise.ogg", 1.0f, true), 1);
            Run(0.1);
            music.PlayTrack(1);
            music.Update();
            Run(offset);
            // The pump's passes, every 0.1 s from the first one on.
            int64_t start = -1;
            while (start < 0 || Frame() - start < 3 * clip.frames + clip.frames / 2) {
                music.Update();
                UpdateSoundEngine();
                if (start < 0 && FindSound(music.CurrentSound())->voice >= 0)
                    start = Frame();
                Run(0.1);
            }
            ASSERT_GE(start, 0);

            // Within 0.1 s the track starts at its beginning, later at the time that passed.
            int64_t expected = offset <= 0.1 ? 0 : std::llround(offset * rate);
            int64_t from = -1;
            for (int64_t p = std::max<int64_t>(expected - 1, 0); p <= expected + 1 && from < 0; ++p) {
                bool same = true;
                for (int64_t n = 0; n < 64 && same; ++n)
                    same = Out(start + n, 0) == clip.At(p + n, 0) && Out(start + n, 1) == clip.At(p + n, 1);
                if (same)
                    from = p;
            }
            ASSERT_GE(from, 0) << "the first frames are not the clip near frame " << expected;

            Mismatch m;
            for (int64_t f = 0; f < Frame(); ++f) {
                bool silent = f < start;
                auto expect = [&](int c) { return silent ? 0 : clip.At(from + f - start, c); };
                if (Out(f, 0) != expect(0) || Out(f, 1) != expect(1))
                    m.Note(f);
            }
            EXPECT_EQ(m.count, 0) << "first at frame " << m.first - start << " of the track's output, in pass "
                                  << (from + m.first - start) / clip.frames + 1 << " of the clip";
        }
    }
}

TEST_F(StreamLoopSeamTest, ACrossFadeMixesBothTracksAsTheirVolumesSay) {
    for (int deviceRate : {22050, 44100, 48000}) {
        SCOPED_TRACE(deviceRate);
        NoiseClip clips[2] = {MakeNoiseClip(deviceRate, 0.237, 7), MakeNoiseClip(deviceRate, 0.191, 8)};
        AddFiles({{"music\\a.ogg", clips[0].file}, {"music\\b.ogg", clips[1].file}});
        Begin(deviceRate);
        MusicPlayer music;
        music.AddTrack("music\\a.ogg", 0.9f, true);
        music.AddTrack("music\\b.ogg", 0.8f, true);

        // Per output frame from which on they hold: each track's amplitude, -1 without a voice.
        struct Span {
            int64_t from;
            double amplitude[2];
        };
        std::vector<Span> spans;
        int ids[2] = {0, 0};
        int64_t starts[2] = {-1, -1};
        auto note = [&]() {
            Span s{Frame(), {-1, -1}};
            for (int t = 0; t < 2; ++t) {
                SoundInstance* inst = FindSound(ids[t]);
                if (!inst || inst->voice < 0)
                    continue;
                if (starts[t] < 0)
                    starts[t] = Frame();
                float gain = inst->gain;
                s.amplitude[t] = gain > 0 ? platform::VolumeToAmplitude(GainToVolume(gain)) : 0.0;
            }
            spans.push_back(s);
        };
        auto pass = [&]() {
            music.Update();
            UpdateSoundEngine();
            note();
            Run(0.1);
        };

        music.PlayTrack(1);
        ids[0] = music.CurrentSound();
        music.Update();
        for (int i = 0; i < 4; ++i)
            pass();
        Run(0.07);
        music.PlayTrack(2);  // the engine updates on the start
        ids[1] = music.NextSound();
        note();
        music.Update();
        Run(0.03);
        for (int i = 0; i < 16; ++i)
            pass();
        ASSERT_EQ(FindSound(ids[0]), nullptr);  // faded out and released
        ASSERT_GE(starts[1], 0);
        EXPECT_GT(spans.back().amplitude[1], 0.69);  // gain 0.8: -310 hundredths of a decibel

        Mismatch m;
        size_t span = 0;
        for (int64_t f = 0; f < Frame(); ++f) {
            while (span + 1 < spans.size() && spans[span + 1].from <= f)
                ++span;
            bool differs = false;
            for (int c = 0; c < 2; ++c) {
                double expected = 0;
                for (int t = 0; t < 2; ++t)
                    if (f >= spans[0].from && spans[span].amplitude[t] > 0)
                        expected += spans[span].amplitude[t] * clips[t].At(f - starts[t], c);
                differs = differs || std::abs(Out(f, c) - expected) > 1.0;
            }
            if (differs)
                m.Note(f);
        }
        EXPECT_EQ(m.count, 0) << "first at frame " << m.first << ", the second track starting at " << starts[1];
    }
}
