// The music player through the system's own device and the real audio pump, on SDL's disk
// driver, which writes what it plays to a file (the audio_disk test runs it).
#include "framework/sound/MusicPlayer.h"
#include "framework/sound/SoundEngine.h"
#include "platform/Thread.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace Zestra;
using namespace sound_test;

namespace {

class DiskAudioTest : public SoundFixture {};

} // namespace

TEST_F(DiskAudioTest, ARestartingTrackStartsAtItsFirstFrameAndLoopsSampleExact) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const char* output = std::getenv("SDL_DISKAUDIOFILE");
    if (!driver || std::string(driver) != "disk" || !output)
        GTEST_SKIP() << "runs on SDL's disk driver (the audio_disk test)";
    std::remove(output);
    // Mono at the device's rate: no resampling, and a ring of 0.9 s that a busy machine's
    // late pump cannot empty.
    NoiseClip clip = MakeNoiseClip(44100, 0.5, 5, 1);
    ASSERT_NE(clip.At(0, 0), 0);
    AddFiles({{"music\\noise.ogg", clip.file}});
    SetSoundClocks(nullptr, nullptr);
    SetSoundDeviceFactory(nullptr);
    ReinitSoundEngine(nullptr);
    ASSERT_TRUE(GetSoundEngineFlags() & SOUND_ENGINE_DEVICE_READY);
    SoundCategoryVolumes[1] = 1.0f;

    const int64_t passes = 3;
    {
        MusicPlayer music;
        ASSERT_EQ(music.AddTrack("music\\noise.ogg", 1.0f, true), 1);
        music.StartAudioPump();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        {
            // The track and its gain in one update of the main loop, with no pass of the pump
            // between them however long a busy machine keeps this thread from a processor:
            // the voice comes on the pump's next pass, the track's start. (A gain set after
            // that pass is a late voice, which starts where the time puts it.)
            platform::AutoLock lock(GetAudioLock());
            music.PlayTrack(1);
            music.Update();
        }
        // The main loop's updates, every 10 ms, until the device has written the passes.
        uintmax_t needed = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code error;
        while (std::chrono::steady_clock::now() < deadline) {
            music.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            uintmax_t size = std::filesystem::file_size(output, error);
            if (needed == 0 && FindSound(music.CurrentSound())->voice >= 0)
                needed = size + uintmax_t(passes * clip.frames + 44100 / 2) * 4 + 65536;
            if (needed && !error && size >= needed)
                break;
        }
        music.Clear();
    }
    ShutdownSoundEngine();  // closes the device and its file

    std::ifstream in(output, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    int64_t frames = int64_t(out.size() / 2), start = 0;
    while (start < frames && out[size_t(start) * 2] == 0 && out[size_t(start) * 2 + 1] == 0)
        ++start;
    ASSERT_LE(start + passes * clip.frames, frames) << "the device did not play three passes";
    int64_t bad = 0, first = -1;
    for (int64_t f = 0; f < passes * clip.frames; ++f) {
        const int16_t* frame = &out[size_t(start + f) * 2];
        if (frame[0] != clip.At(f, 0) || frame[1] != clip.At(f, 1)) {
            bad += 1;
            first = first < 0 ? f : first;
        }
    }
    EXPECT_EQ(bad, 0) << "first at frame " << first << " of the track, in pass " << first / clip.frames + 1;
}
