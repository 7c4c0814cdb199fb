// Music streams compared frame for frame with what they loop: a noise clip whose every
// frame differs, so a cut or a slip at a loop seam shows as a mismatch.
#include "framework/sound/MusicPlayer.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundVoices.h"
#include "platform/SoundDevice.h"
#include "platform/SoundMixer.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace Zestra;
using namespace sound_test;

namespace {

class StreamLoopSeamTest : public SoundFixture {
protected:
    // A fresh engine on a headless device of the rate that plays `speed` seconds of sound
    // in a second of the clock; music at its full volume.
    void Begin(int deviceRate, double deviceSpeed = 1.0) {
        rate = deviceRate;
        speed = deviceSpeed;
        UseHeadlessDevice(rate);
        ReinitSoundEngine(nullptr);
        SoundCategoryVolumes[1] = 1.0f;
        out.clear();
        forgotten = 0;
        played = 0;
    }

    // Moves the clocks and the device on together.
    void Run(double seconds) {
        int64_t before = std::llround(played * rate * speed);
        played += seconds;
        Advance(seconds);
        auto part = headless->Render(int(std::llround(played * rate * speed) - before));
        out.insert(out.end(), part.begin(), part.end());
    }

    // Drops the output kept so far; the frames keep their numbers.
    void Forget() {
        forgotten = Frame();
        out.clear();
    }

    int64_t Frame() const { return forgotten + int64_t(out.size() / 2); }
    int16_t Out(int64_t frame, int channel) const { return out[size_t((frame - forgotten) * 2 + channel)]; }
    // Whether output frame f is frame p of the looped clip.
    bool Plays(const NoiseClip& clip, int64_t f, int64_t p) const {
        return Out(f, 0) == clip.At(p, 0) && Out(f, 1) == clip.At(p, 1);
    }
    // The frame of the clip, within one of `near`, that the output plays from frame `at` on
    // (64 frames alike); -1 for none.
    int64_t ClipFrameFrom(const NoiseClip& clip, int64_t at, int64_t near) const {
        for (int64_t p = std::max<int64_t>(near - 1, 0); p <= near + 1; ++p) {
            bool same = true;
            for (int64_t n = 0; n < 64 && same; ++n)
                same = Plays(clip, at + n, p + n);
            if (same)
                return p;
        }
        return -1;
    }

    int rate = 44100;
    double speed = 1.0;
    double played = 0;
    int64_t forgotten = 0;
    std::vector<int16_t> out;  // what the device played since the last Forget, left and right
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
    // The pump's first pass after PlayTrack comes `firstPass` seconds later. A player that
    // set the track's gain by then has its voice come on that pass: the track's start. One
    // that had not gets it on the pass `nextPass` seconds after that: a voice within 0.1 s
    // of the start still starts at the beginning, a later one where the time puts it.
    struct Case {
        double firstPass;
        bool gainByThen;
        double nextPass;
    } cases[] = {
        {0.0, true, 0}, {0.020, true, 0}, {0.080, true, 0}, {0.110, true, 0}, {0.130, true, 0},
        {0.030, false, 0.050}, {0.030, false, 0.080},
    };
    for (int deviceRate : {22050, 44100, 48000}) {
        NoiseClip clip = MakeNoiseClip(deviceRate, 0.237, unsigned(deviceRate));
        AddFiles({{"music\\noise.ogg", clip.file}});
        for (const Case& c : cases) {
            std::ostringstream what;
            what << deviceRate << " Hz, first pass " << c.firstPass * 1000 << " ms after the start, "
                 << (c.gainByThen ? "gain set by then" : "gain set after it");
            SCOPED_TRACE(what.str());
            Begin(deviceRate);
            MusicPlayer music;
            ASSERT_EQ(music.AddTrack("music\\noise.ogg", 1.0f, true), 1);
            Run(0.1);
            music.PlayTrack(1);
            int64_t start = -1;
            auto pass = [&]() {
                UpdateSoundEngine();
                if (start < 0 && FindSound(music.CurrentSound())->voice >= 0)
                    start = Frame();
            };
            if (c.gainByThen)
                music.Update();
            Run(c.firstPass);
            pass();
            if (!c.gainByThen) {
                ASSERT_LT(start, 0);
                music.Update();
                Run(c.nextPass);
                pass();
            }
            ASSERT_GE(start, 0);
            // The pump's passes, every 0.1 s from then on.
            while (Frame() - start < 3 * clip.frames + clip.frames / 2) {
                music.Update();
                Run(0.1);
                pass();
            }

            double waited = c.gainByThen ? 0.0 : c.firstPass + c.nextPass;
            int64_t expected = waited <= 0.1 ? 0 : std::llround(waited * rate);
            int64_t from = ClipFrameFrom(clip, start, expected);
            ASSERT_GE(from, 0) << "the first frames are not the clip near frame " << expected;

            Mismatch m;
            for (int64_t f = 0; f < Frame(); ++f) {
                bool silent = f < start;
                auto expect = [&](int ch) { return silent ? 0 : clip.At(from + f - start, ch); };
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

TEST_F(StreamLoopSeamTest, ADeviceSlowerOrFasterThanTheClockPlaysEveryFrameOnceForThreeMinutes) {
    struct Case {
        int channels;
        double speed;  // seconds the device plays in a second of the clock
    } cases[] = {{2, 0.998}, {1, 0.998}, {2, 0.99}, {2, 1.002}};
    for (const Case& c : cases) {
        std::ostringstream what;
        what << (c.channels == 2 ? "stereo" : "mono") << ", device at " << c.speed * 100 << " % of the clock";
        SCOPED_TRACE(what.str());
        NoiseClip clip = MakeNoiseClip(44100, 0.237, 21, c.channels);
        AddFiles({{"music\\noise.ogg", clip.file}});
        Begin(44100, c.speed);
        MusicPlayer music;
        ASSERT_EQ(music.AddTrack("music\\noise.ogg", 1.0f, true), 1);
        music.PlayTrack(1);
        music.Update();
        int64_t start = -1;
        Mismatch m;
        for (int step = 0; step < 1800; ++step) {
            UpdateSoundEngine();
            if (start < 0 && FindSound(music.CurrentSound())->voice >= 0)
                start = Frame();
            Forget();
            Run(0.1);
            music.Update();
            // The clip from its first frame on, every frame once: neither skipped nor repeated.
            for (int64_t f = Frame() - int64_t(out.size() / 2); start >= 0 && f < Frame(); ++f)
                if (!Plays(clip, f, f - start))
                    m.Note(f - start);
        }
        ASSERT_EQ(start, 0);
        EXPECT_EQ(m.count, 0) << "first at " << double(m.first) / rate << " s of the track";
    }
}

TEST_F(StreamLoopSeamTest, ARingThatRanDryRewindsTheStreamToTheClock) {
    // The pump stalls after some passes; the device plays on past what its ring holds
    // (filled about 0.23 s ahead at a pass, 0.18 s at the first). The pass after the stall
    // finds that out, by the time gone by or by how far the cursor moved, and rewinds the
    // stream to the clock's place; a decoder within 0.1 s of it goes on where it is.
    struct Case {
        const char* what;
        int passes;
        double stall;
        bool resumesWhereItRanDry;
    } cases[] = {
        {"a stall of 2 s", 10, 2.0, false},
        {"a stall of 0.2 s after the first fill", 0, 0.2, true},
    };
    NoiseClip clip = MakeNoiseClip(44100, 3.0, 31);
    AddFiles({{"music\\noise.ogg", clip.file}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin(44100);
        MusicPlayer music;
        ASSERT_EQ(music.AddTrack("music\\noise.ogg", 1.0f, true), 1);
        music.PlayTrack(1);
        music.Update();
        UpdateSoundEngine();
        ASSERT_GE(FindSound(music.CurrentSound())->voice, 0);
        for (int step = 0; step < c.passes; ++step) {
            Run(0.1);
            UpdateSoundEngine();
        }
        Run(c.stall);
        int64_t resumed = Frame();
        UpdateSoundEngine();
        for (int step = 0; step < 10; ++step) {
            Run(0.1);
            UpdateSoundEngine();
        }

        // Up to where the ring ran dry the output is the clip from its start; then the ring
        // repeats what it held until the pass.
        int64_t dry = 0;
        while (dry < resumed && Plays(clip, dry, dry))
            ++dry;
        EXPECT_GT(dry, std::llround((c.passes * 0.1 + 0.18) * rate));
        EXPECT_LT(dry, resumed);
        int64_t expected = c.resumesWhereItRanDry ? dry : resumed;
        int64_t from = ClipFrameFrom(clip, resumed, expected);
        ASSERT_GE(from, 0) << "the pass after the stall does not resume the clip near frame " << expected;
        Mismatch after;
        for (int64_t f = resumed; f < Frame(); ++f)
            if (!Plays(clip, f, from + f - resumed))
                after.Note(f);
        EXPECT_EQ(after.count, 0) << "first at " << double(after.first) / rate << " s";
    }
}
