// The sound bank on the sample data: the effect table, what the device mixes for an
// effect, positional effects on their circle, loops stopped, the ambient schedule on the
// game clock, and the music and ambience tracks of the states.
#include "engine/ui/GameClock.h"
#include "framework/MissingData.h"
#include "framework/sound/MusicPlayer.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundVoices.h"
#include "game/app/GameApp.h"
#include "game/media/SoundBank.h"
#include "platform/Random.h"
#include "platform/SoundDevice.h"
#include "platform/Thread.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SoundMaker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace sound_bank_test {

using testing_support::GameDriver;

constexpr int kRate = 44100; // the headless device's

GameDriver::Options Player(const std::string& data = std::string()) {
    GameDriver::Options options;
    options.player = "Tester";
    options.dataFolder = data;
    return options;
}

// Only the effects are heard: music and ambience run on the real-time clock class.
struct EffectsOnly {
    EffectsOnly() { Zestra::SoundMuteMask = 1 << 3; }
    ~EffectsOnly() { Zestra::SoundMuteMask = 0; }
};

Zestra::SoundInstance* SoundOf(GameApp& app, int effect) {
    const TSoundBankEntry* entry = app.mSoundBank.Find(effect);
    return entry ? Zestra::FindSound(entry->soundId) : nullptr;
}

bool Playing(GameApp& app, int effect) {
    Zestra::SoundInstance* sound = SoundOf(app, effect);
    return sound && (sound->flags & Zestra::SOUND_PLAYING);
}

bool HasVoice(GameApp& app, int effect) {
    platform::AutoLock lock(Zestra::GetSoundEngineLock());
    Zestra::SoundInstance* sound = SoundOf(app, effect);
    return sound && sound->voice >= 0;
}

// The engine gives a group's voices at most every 50 ms: a sound started just after
// another gets its voice at a later pass of the audio pump, still from its start when
// that comes within 0.1 s. The test runs that pass itself.
void AwaitVoice(GameDriver& game, int effect) {
    for (int i = 0; i < 8 && !HasVoice(game.App(), effect); ++i) {
        game.RunFrames(1);
        Zestra::UpdateSoundEngine();
    }
    ASSERT_TRUE(HasVoice(game.App(), effect)) << effect;
}

// The PCM of a generated ".ogg" effect: its 44-byte header, then the Ogg stream.
std::vector<int16_t> DecodedFile(const std::string& folder, const char* effectFile) {
    std::string path = folder + "sounds/" + effectFile;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 44u) << path;
    return bytes.size() > 44 ? sampledata::DecodeOgg(bytes.substr(44)) : std::vector<int16_t>();
}

// Of one channel of interleaved PCM (channels 1 or 2).
double Rms(const std::vector<int16_t>& pcm, int channels, int channel) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < pcm.size(); i += size_t(channels), ++n)
        sum += double(pcm[i]) * pcm[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// Upward zero crossings per second of one channel.
double Frequency(const std::vector<int16_t>& pcm, int channels, int channel, int rate) {
    int crossings = 0;
    size_t frames = pcm.size() / size_t(channels);
    for (size_t f = 1; f < frames; ++f)
        if (pcm[(f - 1) * channels + channel] < 0 && pcm[f * channels + channel] >= 0)
            ++crossings;
    return frames ? crossings * double(rate) / double(frames) : 0.0;
}

// How loud the engine makes a gain: hundredths of a decibel, then the device's amplitude.
double Amplitude(float gain) { return std::pow(10.0, Zestra::GainToVolume(gain) / 2000.0); }

std::set<int> Ids(std::initializer_list<int> ids) { return std::set<int>(ids); }

TEST(SoundBank, TheTableOfEffects) {
    // Volumes other than 1.0 and the positional effects, as groups.
    const struct {
        float volume;
        std::set<int> ids;
    } volumes[] = {
        {0.1f, Ids({13, 70, 151})},
        {0.15f, Ids({6, 23})},
        {0.2f, Ids({0, 8, 18, 19, 20, 24, 39, 40, 59, 60, 61, 63, 69, 83, 84, 158})},
        {0.25f, Ids({41})},
        {0.3f, Ids({5, 7, 12, 25, 26, 27, 29, 30, 31, 32, 33, 34, 35, 46, 82, 85, 92, 93, 98, 157})},
        {0.4f, Ids({11, 38, 47, 48, 49, 89, 104, 105, 106, 120, 121, 122})},
        {0.5f, Ids({2, 4, 21, 28, 42, 43, 44, 45, 56, 57, 58, 62, 71, 88, 115, 116, 124, 125, 126, 132, 133, 134, 138,
                    139, 149, 150})},
        {0.6f, Ids({22, 66, 67, 68, 86, 123, 142})},
        {0.7f, Ids({73, 74, 75, 76})},
    };
    const std::set<int> positional = Ids({17, 19, 20, 29, 30, 31, 32, 33, 34, 35, 39, 40, 42, 44, 47, 48, 49, 50, 51, 52,
                                          53, 54, 55, 62, 63, 77, 78, 79});
    const struct {
        int id;
        const char* file;
    } files[] = {{0, "amb\\wind_noise.ogg"},    {4, "click\\_pickup.ogg"},       {5, "click\\_click.ogg"},
                 {11, "menu\\_HintUsed.ogg"},    {66, "menu\\success1.ogg"},      {69, "amb\\cave.ogg"},
                 {87, "objects\\motor.ogg"},     {89, "objects\\motor.ogg"},      {91, "objects\\CHANDELIER.ogg"},
                 {151, "objects\\camera.ogg"},   {169, "objects\\s108_opener.ogg"}};

    Zestra::ClearMissingData();
    GameDriver game(Player());
    for (int id = 0; id < kSoundEffectCount; ++id) {
        SCOPED_TRACE(id);
        const TSoundEffect& effect = SoundEffectTable[id];
        EXPECT_EQ(effect.id, id);
        float volume = 1.0f;
        for (const auto& group : volumes)
            if (group.ids.count(id))
                volume = group.volume;
        EXPECT_FLOAT_EQ(effect.volume, volume);
        EXPECT_EQ(effect.positional, positional.count(id) == 1);
        // Loaded: every file is there, positional mono files placed far away until played.
        const TSoundBankEntry* entry = game.App().mSoundBank.Find(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->positional, effect.positional);
        Zestra::SoundInstance* sound = Zestra::FindSound(entry->soundId);
        ASSERT_NE(sound, nullptr) << effect.file;
        EXPECT_FLOAT_EQ(sound->gain, volume);
        EXPECT_EQ((sound->flags & Zestra::SOUND_NON_POSITIONAL) == 0, effect.positional);
        EXPECT_FLOAT_EQ(sound->maxDistance, effect.positional ? 10000.0f : 0.0f);
    }
    for (const auto& f : files)
        EXPECT_STREQ(SoundEffectTable[f.id].file, f.file);
    EXPECT_EQ(SoundEffectTable[kSoundEffectCount].file, nullptr) << "the end record";
    EXPECT_EQ(game.App().mSoundBank.Find(kSoundEffectCount), nullptr);
    EXPECT_EQ(game.App().mSoundBank.Find(-1), nullptr);
    EXPECT_EQ(Zestra::MissingDataList(), std::vector<std::string>());
}

TEST(SoundBank, AnEffectSoundsItsToneAtItsVolume) {
    GameDriver game(Player());
    EffectsOnly effectsOnly;
    for (int effect : {5, 14, 66, 151}) {
        const TSoundEffect& record = SoundEffectTable[effect];
        SCOPED_TRACE(record.file);
        const std::vector<int16_t> tone = DecodedFile(VESPERIN_SAMPLE_DATA_DIR "/", record.file);
        game.App().mSoundBank.Play(effect, false);
        AwaitVoice(game, effect);
        // The first quarter second of the effect, where the device mixes it from its start.
        const std::vector<int16_t> mixed = game.SoundDevice().Render(kRate / 4);
        // The effects' category at full volume: the table's volume is the sound's.
        ASSERT_FLOAT_EQ(Zestra::GetSoundGain(SoundOf(game.App(), effect)), record.volume);
        const double expected = Rms(tone, 1, 0) * Amplitude(record.volume);
        EXPECT_NEAR(Rms(mixed, 2, 0), expected, expected * 0.02);
        EXPECT_NEAR(Rms(mixed, 2, 1), expected, expected * 0.02); // centred
        EXPECT_NEAR(Frequency(mixed, 2, 0, kRate), Frequency(tone, 1, 0, 22050), 10.0);
        // Over after its half second.
        game.AdvanceMs(600);
        Zestra::UpdateSoundEngine();
        EXPECT_FALSE(Playing(game.App(), effect));
        EXPECT_EQ(Rms(game.SoundDevice().Render(kRate / 10), 2, 0), 0.0);
    }
}

// A seed whose first draw is the value.
unsigned SeedFor(int draw) {
    for (unsigned seed = 0;; ++seed) {
        platform::Srand(seed);
        if (platform::Rand() == draw)
            return seed;
    }
}

TEST(SoundBank, APositionalEffectLandsOnTheCircle) {
    // The first draw, and where it puts the seagull (47) around the listener.
    const struct {
        int draw;
        float x, z;
    } cases[] = {{0, 300, 0}, {8192, 0, 300}, {16384, -300, 0}, {24576, 0, -300}, {32767, 300, 0}};
    GameDriver game(Player());
    EffectsOnly effectsOnly;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        game.SetSeed(SeedFor(c.draw));
        game.App().mSoundBank.Play(47, false);
        Zestra::SoundInstance* sound = SoundOf(game.App(), 47);
        ASSERT_NE(sound, nullptr);
        EXPECT_NEAR(sound->position[0], c.x, 0.5f);
        EXPECT_EQ(sound->position[1], 0.0f);
        EXPECT_NEAR(sound->position[2], c.z, 0.5f);
        EXPECT_EQ(sound->maxDistance, 1000.0f);
        AwaitVoice(game, 47);
        // The far ear hears it 10 dB lower when it stands beside the listener.
        const std::vector<int16_t> mixed = game.SoundDevice().Render(kRate / 8);
        const double left = Rms(mixed, 2, 0), right = Rms(mixed, 2, 1);
        EXPECT_GT(std::max(left, right), 100.0);
        const double far = std::abs(c.x) / 300.0 * 10.0;
        EXPECT_NEAR(20 * std::log10((c.x > 0 ? left : right) / (c.x > 0 ? right : left)), -far, 0.2);
        game.AdvanceMs(600);
        Zestra::UpdateSoundEngine();
    }

    // A stereo file where a positional effect is asked for plays centred.
    testing_support::TempDir data;
    std::filesystem::copy(VESPERIN_SAMPLE_DATA_DIR, data.Path(), std::filesystem::copy_options::recursive);
    data.Write("sounds/amb/seagull1.ogg",
               sampledata::MakeOggFile(sampledata::Tone(22050, 441, 8000, 0.5, 2), 2, 22050));
    GameDriver stereo(Player(data.Path()));
    EffectsOnly alsoHere;
    stereo.SetSeed(SeedFor(0));
    stereo.App().mSoundBank.Play(47, false);
    AwaitVoice(stereo, 47);
    const std::vector<int16_t> mixed = stereo.SoundDevice().Render(kRate / 8);
    EXPECT_GT(Rms(mixed, 2, 0), 100.0);
    EXPECT_NEAR(Rms(mixed, 2, 0), Rms(mixed, 2, 1), 1.0);
    EXPECT_TRUE(stereo.App().mSoundBank.Find(47)->positional);
}

TEST(SoundBank, StopLoopingSilencesTheLoopsAndNothingElse) {
    GameDriver game(Player());
    EffectsOnly effectsOnly;
    TSoundBank& bank = game.App().mSoundBank;
    for (int loop : {14, 16, 5})
        bank.Play(loop, true);
    AwaitVoice(game, 5);
    // Loops outlive their half second, whatever else plays.
    game.AdvanceMs(700);
    Zestra::UpdateSoundEngine();
    bank.Play(5, false); // once now: no loop any more
    bank.Play(66, false);
    AwaitVoice(game, 66);
    for (int effect : {14, 16, 5, 66})
        EXPECT_TRUE(Playing(game.App(), effect)) << effect;

    bank.StopLooping();
    Zestra::UpdateSoundEngine();
    EXPECT_FALSE(Playing(game.App(), 14));
    EXPECT_FALSE(Playing(game.App(), 16));
    EXPECT_TRUE(Playing(game.App(), 5));
    EXPECT_TRUE(Playing(game.App(), 66));
    EXPECT_GT(Rms(game.SoundDevice().Render(kRate / 10), 2, 0), 100.0);
    EXPECT_FALSE(bank.Find(14)->looping);
    // Once the two single plays are over, the device is silent: the stopped loops and the
    // loop played once are heard no more.
    game.AdvanceMs(600);
    Zestra::UpdateSoundEngine();
    for (int effect : {14, 16, 5, 66})
        EXPECT_FALSE(Playing(game.App(), effect)) << effect;
    EXPECT_EQ(Rms(game.SoundDevice().Render(kRate / 10), 2, 0), 0.0);
    // Ids outside the bank do nothing.
    bank.Play(170, true);
    bank.Stop(-1);
}

TEST(SoundBank, PlayRandomSuccessPicksOneOfItsThree) {
    GameDriver game(Player());
    TSoundBank& bank = game.App().mSoundBank;
    std::set<int> heard;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        platform::Srand(seed);
        const int expected = 66 + platform::Rand() % 3;
        game.SetSeed(seed);
        for (int success : {66, 67, 68})
            bank.Stop(success);
        bank.PlayRandomSuccess();
        for (int success : {66, 67, 68})
            EXPECT_EQ(Playing(game.App(), success), success == expected) << seed;
        EXPECT_FALSE(bank.Find(expected)->looping);
        heard.insert(expected);
    }
    EXPECT_EQ(heard, Ids({66, 67, 68}));
}

// One ambient play: the game and the real time it came at, and the effect.
struct AmbientPlay {
    float gameTime, realTime;
    int effect;
    bool operator==(const AmbientPlay& o) const { return gameTime == o.gameTime && effect == o.effect; }
};

// A scene's list of one entry (2 to 4 s apart), updated once per update over 14 s of
// game time; with a pause the game clock stands still for 5 s after its seventh second.
std::vector<AmbientPlay> AmbientRun(unsigned seed, bool pause) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    game.SetSeed(seed);
    const std::vector<int> ids = {47, 48, 49};
    std::vector<TAmbientSound> list(1);
    list[0].ids = ids;
    list[0].nextPlayTime = hxGetGameTime() + 1.0f;
    list[0].minDelay = 2;
    list[0].maxDelay = 4;
    const float start = hxGetGameTime();
    std::vector<AmbientPlay> plays;
    auto update = [&] {
        game.RunFrames(1);
        const float before = list[0].nextPlayTime;
        UpdateAmbientSounds(list);
        if (list[0].nextPlayTime == before)
            return;
        AmbientPlay play{hxGetGameTime() - start, hxGetTime(), 0};
        for (int id : ids) // each sounds half a second, the plays come seconds apart
            if (Playing(game.App(), id))
                play.effect = id;
        plays.push_back(play);
    };
    bool paused = false;
    while (hxGetGameTime() - start < 14.0f) {
        if (pause && !paused && hxGetGameTime() - start >= 7.0f) {
            paused = true;
            hxPauseGameTime(true);
            const size_t count = plays.size();
            for (int i = 0; i < 500; ++i)
                update();
            EXPECT_EQ(plays.size(), count) << "a play while paused";
            hxPauseGameTime(false);
        }
        update();
    }
    return plays;
}

TEST(AmbientSounds, ScheduledOnTheGameClock) {
    const std::vector<AmbientPlay> plays = AmbientRun(5, false);
    ASSERT_GE(plays.size(), 4u);
    EXPECT_NEAR(plays[0].gameTime, 1.0f, 0.011f);
    for (size_t i = 1; i < plays.size(); ++i) {
        const float wait = plays[i].gameTime - plays[i - 1].gameTime;
        EXPECT_GE(wait, 2.0f);
        EXPECT_LE(wait, 4.011f);
    }
    std::set<int> effects;
    for (const AmbientPlay& play : plays)
        effects.insert(play.effect);
    EXPECT_GE(effects.size(), 2u);
    EXPECT_TRUE(std::includes(Ids({47, 48, 49}).begin(), Ids({47, 48, 49}).end(), effects.begin(), effects.end()));

    // The same seed plays the same sequence; a pause holds it where it was.
    EXPECT_EQ(AmbientRun(5, false), plays);
    const std::vector<AmbientPlay> paused = AmbientRun(5, true);
    EXPECT_EQ(paused, plays);
    for (size_t i = 0; i < paused.size(); ++i)
        EXPECT_NEAR(paused[i].realTime - plays[i].realTime, plays[i].gameTime < 7.0f ? 0.0f : 5.0f, 0.05f) << i;
}

// The track a player plays, or fades to.
int TrackOf(const Zestra::TrackPlayer* player) {
    return !player ? -1 : player->NextTrack() ? player->NextTrack() : player->CurrentTrack();
}

TEST(MusicAndAmbience, FollowTheStates) {
    GameDriver game(Player());
    EXPECT_EQ(TrackOf(game.App().GetMusicPlayer()), 3); // from the start on
    EXPECT_EQ(TrackOf(game.App().GetAmbiencePlayer()), 1);
    // A state, then the music and ambience tracks it plays.
    const struct {
        int state;
        int music, ambience;
    } cases[] = {{STATE_MAIN_MENU, 3, 8}, {STATE_INTRO, 2, 1}, {STATE_GAMEEND, 3, 1}, {STATE_MAIN_MENU, 3, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        game.EnterState(c.state);
        ASSERT_EQ(game.State(), c.state);
        EXPECT_EQ(TrackOf(game.App().GetMusicPlayer()), c.music);
        EXPECT_EQ(TrackOf(game.App().GetAmbiencePlayer()), c.ambience);
        game.AdvanceMs(1500); // the cross-fade is over: music never fades back mid-way
    }
    // The camera's click stops when the main menu comes.
    game.EnterState(STATE_SCREEN_01);
    game.App().mSoundBank.Play(151, false);
    EXPECT_TRUE(Playing(game.App(), 151));
    game.EnterState(STATE_MAIN_MENU);
    EXPECT_FALSE(Playing(game.App(), 151));
}

} // namespace sound_bank_test
