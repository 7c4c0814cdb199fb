/*
 * Checks which sounds get one of the twelve voices, where in the sample they start, and what
 * volume, pan and position reach the device. The tests create a sound, set fields on its instance,
 * start it, step the hand clocks and run UpdateSoundEngine, then read what the recording device's
 * buffer was told. Time moves only through Advance, so expected byte positions follow exactly from
 * the steps taken. Other tests cover id allocation, loss and return of the device, and muting.
 */
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundVoices.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace Zestra;
using namespace sound_test;

namespace {

class SoundEngineTest : public SoundFixture {
protected:
    void SetUp() override {
        // The base resets the clocks and file system first. The recording factory is installed
        // before the engine starts, so that the engine's device comes from it.
        SoundFixture::SetUp();
        // One second of mono 16-bit tone at 22050 Hz.
        AddFiles({{"sounds\\loop.wav", MakeWav(Tone(22050, 440, 8000, 1.0, 1), 1, 22050)}});
        UseRecordingDevice();
        StartEngine();
    }

    // A looping sound at (x, 0, 0), started now.
    int Looping(float x, uint32_t flags = 0, int priority = 0) {
        int id = CreateSound("loop.wav", flags);
        SoundInstance* inst = FindSound(id);
        // Set before StartSound, because starting can hand out a voice at once and would otherwise
        // rank the sound by its defaults.
        inst->position[0] = x;
        inst->priority = priority;
        StartSound(id, SOUND_LOOPING);
        return id;
    }

    // Lets the next assignment pass run.
    void Step(double seconds = 0.06) {
        Advance(seconds);
        UpdateSoundEngine();
    }

    // Needs a live id: the instance is used without a null check.
    bool HasVoice(int id) { return FindSound(id)->voice >= 0; }

    // Byte offset of a time in the mono 16-bit tone: rounded to a whole sample, then doubled, so
    // it never splits a sample. 0.36 s is sample 7938, byte 15876.
    uint32_t PositionOf(double seconds) { return uint32_t(std::floor(seconds * 22050 + 0.5)) * 2; }
};

} // namespace

TEST_F(SoundEngineTest, TwelveVoicesGoToTheNearestAndAWaitingSoundResumesAtItsElapsedTime) {
    // Started farthest first, so it first holds a voice and then loses it.
    std::vector<int> ids;
    // Inserting at the front leaves ids sorted by distance: ids[0] is at 10 and ids[12] at 130,
    // the one that has to wait.
    for (int i = 13; i >= 1; --i)
        ids.insert(ids.begin(), Looping(10.0f * i));
    Step();
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(HasVoice(ids[i])) << i;
    EXPECT_FALSE(HasVoice(ids[12]));

    StopSound(ids[0]);
    Step(0.3);
    // A stopped sound may still hold its voice, as long as the buffer is silent.
    EXPECT_FALSE(HasVoice(ids[0]) && BufferOf(ids[0])->playing);
    ASSERT_TRUE(HasVoice(ids[12]));
    auto buffer = BufferOf(ids[12]);
    EXPECT_TRUE(buffer->playing);
    EXPECT_TRUE(buffer->looping);
    // All started at the same moment, and 0.06 + 0.3 s have passed since. The waiting sound joins
    // at 0.36 s, not at its beginning.
    EXPECT_EQ(buffer->positionsSet.back(), PositionOf(0.36));
}

TEST_F(SoundEngineTest, RankingDecidesWhoTakesAVoiceFromTwelvePlayingSounds) {
    struct Case {
        const char* what;
        float x;
        uint32_t flags;
        int priority;
        bool getsVoice;
    } cases[] = {
        {"higher priority, far away", 900, 0, 20, true},
        {"non-positional, far away", 900, SOUND_NON_POSITIONAL, 0, true},
        {"positional, nearer than all", 1, 0, 0, true},
        {"positional, farther than all", 500, 0, 0, false},
        {"lower priority, nearest", 0, 0, -1, false},
    };
    // Twelve sounds at 10 to 120 fill the voices before the challenger comes. Priority counts
    // first, so -1 loses even at distance 0; at equal priority a non-positional sound beats
    // positional ones, and among those the nearer wins.
    for (const Case& c : cases) {
        ReleaseAllSounds();
        std::vector<int> ids;
        for (int i = 1; i <= 12; ++i)
            ids.push_back(Looping(10.0f * i));
        Step();
        int id = Looping(c.x, c.flags, c.priority);
        Step();
        EXPECT_EQ(HasVoice(id), c.getsVoice) << c.what;
        // The farthest of the twelve is the one that gives way.
        EXPECT_EQ(HasVoice(ids.back()), !c.getsVoice) << c.what;
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE(HasVoice(ids[i])) << c.what;
    }
}

TEST_F(SoundEngineTest, GainDistanceAndPanBecomeVolumeAndPan) {
    // Volumes are in hundredths of a decibel. The expected values fit 3200 * log10(gain), cut
    // toward zero: 0.5 gives -963. For 0.001 that would be -9600, but -6400 is the floor.
    EXPECT_EQ(GainToVolume(1.0f), 0);
    EXPECT_EQ(GainToVolume(0.5f), -963);
    EXPECT_EQ(GainToVolume(0.001f), -6400);
    // The argument is distance divided by maximum distance. The values fit a table of (1 - x)
    // squared in steps of 0.1 with straight lines between, hence 0.565 and not 0.5625 at 0.25.
    EXPECT_FLOAT_EQ(DistanceAttenuation(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(DistanceAttenuation(0.25f), 0.565f);  // halfway from 0.64 to 0.49

    struct Case {
        const char* what;
        uint32_t flags;
        float gain, x, z;
        int volume, pan;
    } cases[] = {
        {"full gain", SOUND_NON_POSITIONAL, 1.0f, 0, 0, 0, 0},
        {"half gain", SOUND_NON_POSITIONAL, 0.5f, 0, 0, -963, 0},
        {"tiny gain", SOUND_NON_POSITIONAL, 0.001f, 0, 0, -6400, 0},
        {"straight to the right", SOUND_NON_POSITIONAL, 1.0f, 5, 0, 0, 9000},
        {"to the left and ahead", SOUND_NON_POSITIONAL, 1.0f, -3, 4, 0, -5400},
        {"half the maximum distance", 0, 1.0f, 500, 0, -1926, 0},  // 0.25
        {"beyond the maximum distance", 0, 1.0f, 1500, 0, -6400, 0},
    };
    // Pan is 9000 times x over the distance in the x-z plane: (-3, 4) has length 5, so -3/5 gives
    // -5400. A positional sound at 500 of 1000 is attenuated to 0.25, twice the decibels of 0.5.
    // At 1500 it is at the floor but still has a voice.
    for (const Case& c : cases) {
        ReleaseAllSounds();
        Step();
        int id = CreateSound("loop.wav", c.flags);
        SoundInstance* inst = FindSound(id);
        inst->gain = c.gain;
        inst->position[0] = c.x;
        inst->position[2] = c.z;
        StartSound(id, SOUND_LOOPING);
        // No step in between: StartSound itself has assigned the voice and set the volume.
        auto buffer = BufferOf(id);
        ASSERT_NE(buffer, nullptr) << c.what;
        EXPECT_EQ(buffer->volume, c.volume) << c.what;
        if (c.flags & SOUND_NON_POSITIONAL) {
            EXPECT_EQ(buffer->pan, c.pan) << c.what;
            EXPECT_FALSE(buffer->desc.positional);
        } else {
            // The device never attenuates by itself; the engine does.
            EXPECT_EQ(buffer->minDistance, 1e10f);
            EXPECT_EQ(buffer->maxDistance, 1e10f);
            EXPECT_EQ(buffer->position[0], c.x);
        }
    }

    // Twice the maximum distance is out of range: no voice at all.
    ReleaseAllSounds();
    Step();
    int far = Looping(2001);
    Step();
    EXPECT_FALSE(HasVoice(far));
    EXPECT_TRUE(FindSound(far)->flags & SOUND_OUT_OF_RANGE);
}

TEST_F(SoundEngineTest, ASampleStartsWhereItWouldBeWhenItGetsItsVoiceLate) {
    struct Case {
        const char* what;
        bool looping;
        double wait;
        double expected;  // seconds into the data
        bool startReset;
    } cases[] = {
        {"within 0.1 s", false, 0.08, 0.0, true},
        {"after 0.3 s", false, 0.3, 0.3, false},
        {"looping, after 2.5 loops", true, 2.5, 0.5, false},
    };
    // Up to 0.1 s late the sample plays from its beginning and its start time moves to now. Later
    // than that it keeps its start time and skips ahead: 0.3 s in, or for the loop 2.5 s less two
    // whole passes, 0.5 s.
    for (const Case& c : cases) {
        ReleaseAllSounds();
        Step();
        int id = CreateSound("loop.wav", SOUND_NON_POSITIONAL);
        SoundInstance* inst = FindSound(id);
        inst->gain = 0.0f;  // no candidate while silent
        StartSound(id, c.looping ? uint32_t(SOUND_LOOPING) : 0u);
        // Kept for comparison, since a short wait rewrites startTime.
        double started = inst->startTime;
        Advance(c.wait);
        inst->gain = 1.0f;
        UpdateSoundEngine();
        auto buffer = BufferOf(id);
        ASSERT_NE(buffer, nullptr) << c.what;
        EXPECT_TRUE(buffer->playing) << c.what;
        EXPECT_EQ(buffer->positionsSet.back(), PositionOf(c.expected)) << c.what;
        EXPECT_EQ(inst->startTime, c.startReset ? g_gameTime : started) << c.what;
    }
}

TEST_F(SoundEngineTest, StartsStopsAndEnds) {
    int id = CreateSound("loop.wav", SOUND_NON_POSITIONAL);
    SoundInstance* inst = FindSound(id);
    // The duration is known from creation on, before the sample has been cached.
    EXPECT_DOUBLE_EQ(inst->duration, 1.0);
    EXPECT_EQ(GetSampleChannelCount("loop.wav"), 0);  // known once the sample is cached
    StartSound(id, 0);
    EXPECT_EQ(GetSampleChannelCount("loop.wav"), 1);
    double first = inst->startTime;
    Advance(0.2);
    StartSound(id, 0);  // already playing: keeps its start
    EXPECT_EQ(inst->startTime, first);
    EXPECT_TRUE(BufferOf(id)->playing);

    Step(1.0);  // past its duration, not looping
    EXPECT_FALSE(inst->flags & SOUND_PLAYING);
    // The ended sound still holds its voice, so BufferOf is not null here. A recording buffer does
    // not end by itself; playing is false because the engine stopped it.
    EXPECT_FALSE(BufferOf(id)->playing);

    StartSoundAt(id, SOUND_LOOPING, 0.25);
    EXPECT_DOUBLE_EQ(inst->startTime, g_gameTime - 0.25);
    Step();
    StopSound(id);
    // The buffer is checked after an update, which carries the stop through to it.
    UpdateSoundEngine();
    EXPECT_FALSE(BufferOf(id)->playing);

    // Real-time clock class: the game clock standing still does not matter.
    inst->clockClass = 3;
    StartSound(id, 0);
    // The real clock runs 50 s ahead of the game clock, so a start time taken from the wrong one
    // would show.
    EXPECT_EQ(inst->startTime, g_realTime);
}

TEST_F(SoundEngineTest, CreatesIdsAndRefusesWhatCannotPlay) {
    // A valid WAV apart from its sample rate of 0, which gives no usable duration.
    AddFiles({{"sounds\\norate.wav", MakeWav(Tone(22050, 440, 8000, 0.1, 1), 1, 0)}});
    EXPECT_EQ(CreateSound("missing.wav", 0), 0);
    EXPECT_EQ(CreateSound("norate.wav", 0), 0);
    EXPECT_EQ(CreateSound(nullptr, 0), 0);
    int stream = CreateSound(nullptr, SOUND_STREAM);
    // Ids 1 to 127 are reserved for SOUND_SMALL_ID, so ordinary ids start above them.
    EXPECT_GE(stream, 128);
    EXPECT_EQ(FindSound(stream)->path, "STREAM: ");
    int id = CreateSound("loop.wav", 0);
    EXPECT_EQ(id, stream + 1);
    EXPECT_EQ(FindSound(id)->maxDistance, 1000.0f);
    EXPECT_EQ(FindSound(id)->path, "sounds\\loop.wav");

    std::vector<int> small;
    for (int i = 0; i < 127; ++i)
        small.push_back(CreateSound("loop.wav", SOUND_SMALL_ID | SOUND_NON_POSITIONAL));
    // Sorted so that the checks do not depend on the order in which ids are handed out; 127
    // distinct values from 1 to 127 mean that none is left.
    std::sort(small.begin(), small.end());
    EXPECT_EQ(small.front(), 1);
    EXPECT_EQ(small.back(), 127);
    EXPECT_EQ(std::unique(small.begin(), small.end()), small.end());
    EXPECT_EQ(FindSound(small.back())->maxDistance, 0.0f);
    EXPECT_EQ(CreateSound("loop.wav", SOUND_SMALL_ID), 0);  // all in use
    // Freeing one id of the full range leaves exactly one that the next small sound can get.
    ReleaseSound(5);
    EXPECT_EQ(FindSound(5), nullptr);
    EXPECT_EQ(CreateSound("loop.wav", SOUND_SMALL_ID), 5);

    // Ids that name nothing are ignored.
    StartSound(9999, 0);
    StopSound(9999);
    ReleaseSound(9999);
}

TEST_F(SoundEngineTest, DeactivationReleasesTheDeviceAndActivationBringsItBackAfterATenthOfASecond) {
    int id = Looping(0, SOUND_NON_POSITIONAL);
    EXPECT_TRUE(HasVoice(id));
    OnSoundActivationChanged(false);
    Step(0.1);
    EXPECT_EQ(GetSoundDevice(), nullptr);
    EXPECT_FALSE(HasVoice(id));

    Advance(5.0);
    OnSoundActivationChanged(true);
    Step(0.05);
    EXPECT_EQ(GetSoundDevice(), nullptr);
    // 0.05 + 0.06 s have now passed since activation, just over the tenth of a second.
    Step(0.06);
    EXPECT_NE(GetSoundDevice(), nullptr);
    EXPECT_EQ(devicesCreated, 2);
    // The factory has pointed recording at the second device, whose factors start at 0, so the
    // engine must have set them again.
    EXPECT_EQ(recording->rolloffFactor, 2.0f);
    Step();
    ASSERT_TRUE(HasVoice(id));
    // The clock kept running without a device: 0.1 + 5 + 0.05 + 0.06 + 0.06 = 5.27 s, so the
    // one-second loop resumes 0.27 s in.
    double elapsed = g_gameTime - FindSound(id)->startTime;
    EXPECT_EQ(BufferOf(id)->positionsSet.back(), PositionOf(elapsed - std::floor(elapsed)));
}

TEST_F(SoundEngineTest, AnEngineShutDownWhileInactiveGetsNoDeviceBack) {
    OnSoundActivationChanged(false);
    ShutdownSoundEngine();
    OnSoundActivationChanged(true);
    Step(0.2);
    EXPECT_EQ(GetSoundDevice(), nullptr);
    // Sounds can still be created and started after the shutdown; they just get no voice.
    int id = Looping(0, SOUND_NON_POSITIONAL);
    Step();
    EXPECT_FALSE(HasVoice(id));
}

TEST_F(SoundEngineTest, MuteMaskAndCategoryNamesSilenceAndScale) {
    int id = Looping(0, SOUND_NON_POSITIONAL);
    SoundInstance* inst = FindSound(id);
    SoundMuteMask = 0xF;
    Step();
    EXPECT_TRUE(IsSoundSilent(inst));
    EXPECT_FALSE(BufferOf(id)->playing);
    SoundMuteMask = 0;
    Step();
    EXPECT_TRUE(BufferOf(id)->playing);

    SetSoundCategory(inst, 1);  // the music volume, 0.5 at start
    Step();
    EXPECT_EQ(BufferOf(id)->volume, GainToVolume(0.5f));
    SoundCategoryVolumes[1] = 0.0f;
    Step();
    // Silence through a category stops the buffer but leaves the voice with the sound, so BufferOf
    // still finds it.
    EXPECT_FALSE(BufferOf(id)->playing);
    EXPECT_EQ(FindVoiceGroupIndex(inst), 0);
}
