/*
 * Drives the music and ambience players on a clock the tests move by hand, then once on the real
 * device with the pump thread. PlayTrack chooses the current and next sound, Update turns the
 * clock into their gains and retires the old one, and UpdateSoundEngine or the pump gives a sound
 * its voice. The tests read the results back through FindSound and the voice's buffer. The exact
 * gains and start times can be expected only because the clock stands still between the tests' own
 * steps.
 */
#include "framework/sound/MusicPlayer.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundVoices.h"
#include "platform/SoundDevice.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

using namespace Zestra;
using namespace sound_test;

namespace {

class MusicPlayerTest : public SoundFixture {
protected:
    // All three tracks hold the same 0.2 s tone, so only their sound ids and gains tell them
    // apart. The device is set up before the engine starts; a test that swaps it later
    // reinitialises the engine.
    void SetUp() override {
        SoundFixture::SetUp();
        std::string track = MakeOggFile(Tone(22050, 440, 8000, 0.2, 1), 1, 22050);
        AddFiles({{"music\\1.ogg", track}, {"music\\2.ogg", track}, {"music\\3.ogg", track}});
        UseRecordingDevice();
        StartEngine();
    }

    // -1 marks a sound that no longer exists, which 0 could not: a track at the start of its fade
    // has that gain.
    static float Gain(int id) {
        SoundInstance* inst = FindSound(id);
        return inst ? float(inst->gain) : -1.0f;
    }
};

} // namespace

// The incoming track decides the length of the fade: in the last case only track 2 restarts, and
// the fade takes 1 s instead of 5.
TEST_F(MusicPlayerTest, CrossFadesOverFiveTwoAndOneSeconds) {
    struct Case {
        const char* what;
        bool music, restart;
        double fade;
    } cases[] = {
        {"music", true, false, 5.0},
        {"ambience", false, false, 2.0},
        {"music, restarting track", true, true, 1.0},
    };
    for (const Case& c : cases) {
        MusicPlayer music;
        AmbiencePlayer ambience;
        TrackPlayer& player = c.music ? static_cast<TrackPlayer&>(music) : ambience;
        if (c.music) {
            EXPECT_EQ(music.AddTrack("music\\1.ogg", 0.8f, false), 1);
            EXPECT_EQ(music.AddTrack("music\\2.ogg", 0.6f, c.restart), 2);
        } else {
            EXPECT_EQ(ambience.AddTrack("music\\1.ogg", 0.8f), 1);
            EXPECT_EQ(ambience.AddTrack("music\\2.ogg", 0.6f), 2);
        }
        // With nothing playing there is no fade: the track becomes the current sound at once and
        // the first update gives it its full gain.
        player.PlayTrack(1);
        player.Update();
        int first = player.CurrentSound();
        EXPECT_FLOAT_EQ(Gain(first), 0.8f) << c.what;
        EXPECT_EQ(FindSound(first)->gainIndex, c.music ? 1 : 0) << c.what;
        EXPECT_EQ(FindSound(first)->priority, 20) << c.what;
        EXPECT_EQ(FindSound(first)->clockClass, 3) << c.what;

        player.PlayTrack(2);
        int second = player.NextSound();
        ASSERT_NE(second, 0) << c.what;
        if (c.restart) {
            EXPECT_EQ(FindSound(second)->startTime, g_realTime) << c.what;
        }
        player.Update();
        EXPECT_FLOAT_EQ(Gain(first), 0.8f) << c.what;
        EXPECT_FLOAT_EQ(Gain(second), 0.0f) << c.what;
        // Halfway through, both gains are scaled by 0.5: 0.8 falls to 0.4 and 0.6 rises to 0.3.
        Advance(c.fade / 2);
        player.Update();
        EXPECT_FLOAT_EQ(Gain(first), 0.4f) << c.what;
        EXPECT_FLOAT_EQ(Gain(second), 0.3f) << c.what;
        Advance(c.fade / 2);
        player.Update();
        // At the fade's very end the fade counts as over before the old track is retired.
        EXPECT_FLOAT_EQ(Gain(first), 0.8f) << c.what;
        // The incoming sound still has its gain from the halfway update; it reaches 0.6 with the
        // update that makes it the current one.
        EXPECT_FLOAT_EQ(Gain(second), 0.3f) << c.what;
        Advance(0.01);
        player.Update();
        EXPECT_EQ(FindSound(first), nullptr) << c.what;
        EXPECT_EQ(player.CurrentSound(), second) << c.what;
        EXPECT_EQ(player.NextSound(), 0) << c.what;
        EXPECT_FLOAT_EQ(Gain(second), 0.6f) << c.what;
    }
}

TEST_F(MusicPlayerTest, PlayTrackCasesThatChangeNothingOrCutAFadeShort) {
    MusicPlayer music;
    for (const char* name : {"music\\1.ogg", "music\\2.ogg", "music\\3.ogg"})
        music.AddTrack(name, 1.0f, false);
    EXPECT_EQ(music.AddTrack("music\\missing.ogg", 1.0f, false), 0);
    std::string noRate = MakeOggFile(Tone(22050, 440, 8000, 0.1, 1), 1, 22050);
    std::fill(noRate.begin() + 24, noRate.begin() + 32, '\0');  // samples and bytes per second
    AddFiles({{"music\\norate.ogg", noRate}});
    // A file with zero rates is refused like a missing one. Neither takes a track number, so the
    // count stays at 3.
    EXPECT_EQ(music.AddTrack("music\\norate.ogg", 1.0f, false), 0);
    EXPECT_EQ(music.GetTrackCount(), 3);
    // GetTrack counts from 0 but PlayTrack from 1, so this is track 1.
    EXPECT_FLOAT_EQ(music.GetTrack(0).length, 0.2f);
    // 0 and 4 lie just outside the valid numbers 1 to 3 and start nothing.
    music.PlayTrack(0);
    music.PlayTrack(4);
    EXPECT_EQ(music.CurrentSound(), 0);
    music.PlayTrack(1);
    int first = music.CurrentSound();
    music.PlayTrack(1);
    EXPECT_EQ(music.CurrentSound(), first);
    EXPECT_EQ(music.NextSound(), 0);

    music.PlayTrack(2);
    int second = music.NextSound();
    Advance(1.0);
    music.PlayTrack(2);  // already fading in
    EXPECT_EQ(music.NextSound(), second);
    music.PlayTrack(3);  // the old track goes at once, the fading one fades out anew
    EXPECT_EQ(FindSound(first), nullptr);
    EXPECT_EQ(music.CurrentSound(), second);
    EXPECT_EQ(music.NextTrack(), 3);
    // The clock has not moved since PlayTrack(3), so the new fade is at its zero point: the
    // outgoing sound is at full gain and the incoming one silent.
    music.Update();
    EXPECT_FLOAT_EQ(Gain(second), 1.0f);
    EXPECT_FLOAT_EQ(Gain(music.NextSound()), 0.0f);

    // Ambience may fade back to the track that is fading out.
    AmbiencePlayer ambience;
    ambience.AddTrack("music\\1.ogg", 1.0f);
    ambience.AddTrack("music\\2.ogg", 1.0f);
    ambience.PlayTrack(1);
    ambience.PlayTrack(2);
    // Track 1 is still the current one here, fading out under track 2. Asking for it again turns
    // the fade round: 2 becomes current and 1 next.
    ambience.PlayTrack(1);
    EXPECT_EQ(ambience.CurrentTrack(), 2);
    EXPECT_EQ(ambience.NextTrack(), 1);
}

TEST_F(MusicPlayerTest, ATrackStartsWhereTheClockPutsItUnlessItRestarts) {
    // A looping stream started 130 s after the clock's origin with a 3 s clip: 1 s in.
    auto pcm = Tone(22050, 300, 12000, 3.0, 1);
    // A steady 300 Hz tone repeats exactly each second, so without this ramp a wrong start second
    // would go unnoticed.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(pcm[i] * (double(i) / pcm.size()));  // every second sounds different
    std::string file = MakeOggFile(pcm, 1, 22050);
    AddFiles({{"music\\long.ogg", file}});
    // The device runs at the clip's own rate, so the ring can be compared with the decoded samples
    // one to one.
    UseHeadlessDevice(22050);
    ReinitSoundEngine(nullptr);
    // 130 = 43 * 3 + 1, so the loop that is running now began at 129.
    g_realTime = 130.0;

    MusicPlayer music;
    music.AddTrack("music\\long.ogg", 1.0f, false);
    music.PlayTrack(1);
    music.Update();
    // No pump runs in this test, so this call has to give the sound its voice and fill the ring.
    UpdateSoundEngine();
    SoundInstance* inst = FindSound(music.CurrentSound());
    EXPECT_DOUBLE_EQ(inst->startTime, 129.0);
    ASSERT_GE(inst->voice, 0);

    // The ring holds the clip from its second second on.
    auto decoded = DecodeOgg(file.substr(44));
    auto& buffer = *GetSoundVoice(inst->voice).buffer;
    void *p1, *p2;
    uint32_t n1, n2;
    // 2000 bytes are 1000 mono samples of 16 bits, read from the start of the ring.
    ASSERT_TRUE(buffer.Lock(0, 2000, &p1, &n1, &p2, &n2));
    std::vector<int16_t> ring(1000);
    std::memcpy(ring.data(), p1, 2000);
    buffer.Unlock();
    int close = 0;
    // Sample 22050 is the first of the clip's second second. Up to ten samples may differ by more
    // than 2.
    for (int i = 0; i < 1000; ++i)
        close += std::abs(ring[i] - decoded[22050 + i]) <= 2;
    EXPECT_GE(close, 990);

    MusicPlayer restarting;
    restarting.AddTrack("music\\long.ogg", 1.0f, true);
    restarting.PlayTrack(1);
    EXPECT_DOUBLE_EQ(FindSound(restarting.CurrentSound())->startTime, 130.0);
}

TEST_F(MusicPlayerTest, RealDeviceUnderTheDummyDriverPlaysThroughThePumpUntilItIsJoined) {
    // Clocks and device factory are reset before the engine is reinitialised, so that it comes up
    // on the system's device.
    SetSoundClocks(nullptr, nullptr);
    SetSoundDeviceFactory(nullptr);  // the system's device; the tests run SDL's dummy driver
    ReinitSoundEngine(nullptr);
    ASSERT_TRUE(GetSoundEngineFlags() & SOUND_ENGINE_DEVICE_READY);
    {
        MusicPlayer music;
        music.AddTrack("music\\1.ogg", 1.0f, false);
        music.StartAudioPump();
        EXPECT_TRUE(music.AudioPumpRunning());
        music.PlayTrack(1);
        music.Update();
        SoundInstance* inst = FindSound(music.CurrentSound());
        ASSERT_NE(inst, nullptr);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool playing = false;
        while (!playing && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The pump thread changes voices too, so they are read under the engine's lock. It is
            // released at the end of each round, leaving the pump free during the sleep.
            platform::AutoLock lock(GetSoundEngineLock());
            // The order of the tests matters: the index is negative until the sound has a voice,
            // and the buffer is looked at only once it exists.
            playing = inst->voice >= 0 && GetSoundVoice(inst->voice).buffer &&
                      GetSoundVoice(inst->voice).buffer->IsPlaying() &&
                      GetSoundVoice(inst->voice).buffer->GetCurrentPosition() > 0;
        }
        EXPECT_TRUE(playing);
        music.Clear();
        EXPECT_FALSE(music.AudioPumpRunning());
        // Clear has stopped the pump, so this time must stand still through the wait that follows.
        double last = GetSoundEngineLastUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_EQ(GetSoundEngineLastUpdate(), last);  // nobody updates any more
    }
    // The player's scope ends before the shutdown, so it is destroyed while the engine still
    // exists.
    ShutdownSoundEngine();
    EXPECT_EQ(GetSoundDevice(), nullptr);
}
