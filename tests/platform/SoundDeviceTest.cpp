/*
 * Checks sound mixing by its output: a test fills a buffer with a tone or constant samples, plays
 * it on a HeadlessSoundDevice, renders a number of frames, and measures a channel's loudness or
 * looks at single samples. Render returns interleaved 16-bit stereo and moves the play position
 * along, so these tests need no waiting. The last two tests go through OpenSoundDevice instead,
 * one under SDL's dummy driver and one with an ALSA card that is expected not to open.
 */
#include "platform/DebugOutput.h"
#include "platform/SoundDevice.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SoundMaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

using namespace platform;
using sampledata::Tone;

namespace {

std::unique_ptr<SoundBuffer> MakeBuffer(SoundDevice& device, const std::vector<int16_t>& pcm, int channels, int rate,
                                        bool positional = false) {
    SoundBufferDesc desc;
    desc.channels = channels;
    desc.samplesPerSecond = rate;
    desc.bitsPerSample = 16;
    desc.bytes = uint32_t(pcm.size() * 2);
    desc.positional = positional;
    auto buffer = device.CreateBuffer(desc);
    void *p1, *p2;
    uint32_t n1, n2;
    // A lock of the whole buffer from offset 0 does not wrap, so the first piece takes all the
    // data and the second can be ignored.
    EXPECT_TRUE(buffer->Lock(0, desc.bytes, &p1, &n1, &p2, &n2));
    std::memcpy(p1, pcm.data(), n1);
    buffer->Unlock();
    return buffer;
}

// Root mean square of one channel of interleaved stereo, skipping the first frames.
double Rms(const std::vector<int16_t>& stereo, int channel, size_t skip = 0) {
    double sum = 0;
    size_t n = 0;
    // Sample f of a channel is at f * 2 + channel, so skipping 100 frames of the left channel
    // starts at index 200.
    for (size_t i = skip * 2 + channel; i < stereo.size(); i += 2, ++n)
        sum += double(stereo[i]) * stereo[i];
    // With no samples left after the skip the result is 0 instead of a division by zero.
    return n ? std::sqrt(sum / n) : 0;
}

} // namespace

TEST(SoundDevice, VolumeAndPanFollowTheDecibelRule) {
    // A sine's root mean square is its peak divided by the square root of two, here about 14142.
    const double peak = 20000, rms = peak / std::sqrt(2.0);
    // Volume and pan are in hundredths of a decibel, and the factor is 10 to the power of v /
    // 2000: -963 is -9.63 dB, or about 0.33. A positive pan lowers the left channel and a negative
    // one the right, while the other stays at full level.
    struct Case {
        int volume, pan;
        double left, right;  // expected amplitude factors
    } cases[] = {
        {0, 0, 1, 1},
        {-963, 0, std::pow(10, -963 / 2000.0), std::pow(10, -963 / 2000.0)},
        {-6400, 0, std::pow(10, -6400 / 2000.0), std::pow(10, -6400 / 2000.0)},
        {0, 600, std::pow(10, -600 / 2000.0), 1},
        {0, -9000, 1, std::pow(10, -9000 / 2000.0)},
    };
    for (const Case& c : cases) {
        HeadlessSoundDevice device(44100);
        auto buffer = MakeBuffer(device, Tone(44100, 1000, peak, 1.0, 1), 1, 44100);
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        buffer->Play(true);
        auto out = device.Render(44100);
        // The extra 0.5 matters for quiet output: at -6400 the expected level is about 9, where
        // rounding to whole samples weighs more than one per cent.
        EXPECT_NEAR(Rms(out, 0), rms * c.left, rms * c.left * 0.01 + 0.5) << c.volume << " " << c.pan;
        EXPECT_NEAR(Rms(out, 1), rms * c.right, rms * c.right * 0.01 + 0.5) << c.volume << " " << c.pan;
    }
}

TEST(SoundDevice, ResamplesToTheDeviceRateAndMovesThePlayCursor) {
    HeadlessSoundDevice device(44100);
    // One second of a 1 kHz stereo tone at 22050 Hz.
    auto buffer = MakeBuffer(device, Tone(22050, 1000, 10000, 1.0, 2), 2, 22050);
    buffer->Play(false);
    auto out = device.Render(22050);  // half a second of output
    int crossings = 0;
    for (size_t i = 2; i < out.size(); i += 2)
        crossings += (out[i - 2] < 0) != (out[i] < 0);
    EXPECT_NEAR(crossings, 1000, 4);  // 500 periods, two crossings each
    EXPECT_NEAR(Rms(out, 0, 100), 10000 / std::sqrt(2.0), 100);
    // The position counts bytes of the buffer, not frames of output: half a second at 22050 Hz is
    // 11025 frames of 4 bytes.
    EXPECT_EQ(buffer->GetCurrentPosition(), 11025u * 4);
    EXPECT_TRUE(buffer->IsPlaying());
    device.Render(22050);
    EXPECT_FALSE(buffer->IsPlaying());  // a one-shot stops at its end
    auto silent = device.Render(100);
    EXPECT_EQ(Rms(silent, 0), 0);
}

TEST(SoundDevice, RingLocksInTwoPiecesAndLoops) {
    HeadlessSoundDevice device(8000);
    SoundBufferDesc desc;
    desc.channels = 1;
    desc.samplesPerSecond = 8000;
    desc.bitsPerSample = 8;
    desc.bytes = 100;
    auto ring = device.CreateBuffer(desc);
    void *p1, *p2;
    uint32_t n1, n2;
    // 20 bytes from offset 90 of a 100-byte ring: 10 up to the end, then 10 from the start.
    ASSERT_TRUE(ring->Lock(90, 20, &p1, &n1, &p2, &n2));
    EXPECT_EQ(n1, 10u);
    EXPECT_EQ(n2, 10u);
    ASSERT_NE(p2, nullptr);
    // 8-bit samples are unsigned with silence at 0x80, so the two pieces hold +64 and -64, which
    // become 16384 and -16384 in 16 bits.
    std::memset(p1, 0x80 + 64, n1);
    std::memset(p2, 0x80 - 64, n2);
    ring->Unlock();
    // Refused are a lock longer than the ring and one that starts at its end.
    EXPECT_FALSE(ring->Lock(0, 101, &p1, &n1, &p2, &n2));
    EXPECT_FALSE(ring->Lock(100, 1, &p1, &n1, &p2, &n2));

    ring->SetCurrentPosition(90);
    ring->Play(true);
    auto out = device.Render(120);
    // Both rates are 8000, so output frame f plays byte (90 + f) % 100, and its left sample is
    // out[2 * f]. Frame 20 is byte 10, the first one not filled above.
    EXPECT_EQ(out[0], 64 * 256);       // byte 90
    EXPECT_EQ(out[2 * 10], -64 * 256); // byte 0 after the wrap
    EXPECT_EQ(out[2 * 20], 0);         // silence of the fresh buffer
    EXPECT_EQ(out[2 * 100], 64 * 256); // byte 90 again
    EXPECT_TRUE(ring->IsPlaying());
    // 90 + 120 = 210, which wraps to 10.
    EXPECT_EQ(ring->GetCurrentPosition(), 10u);
}

TEST(SoundDevice, PositionalBuffersFollowTheWrittenRule) {
    const double peak = 20000, rms = peak / std::sqrt(2.0);
    // The distance gain is minD / (minD + rolloff * (d - minD)), with d held between minD and
    // maxD. At (-3, 4) d is 5, held to 2, which gives 1 / (1 + 1) = 0.5; the side share still uses
    // the real distance, 3 / 5 = 0.6.
    struct Case {
        float x, z, minD, maxD, rolloff;
        double distance, side;  // expected distance gain and |x| / d
    } cases[] = {
        {0, 0, 1, 100, 1, 1, 0},
        {0, 5, 10, 100, 2, 1, 0},               // inside the minimum distance
        {20, 0, 10, 100, 2, 10.0 / 30.0, 1},    // 10 / (10 + 2 * 10), straight to the right
        {-3, 4, 1, 2, 1, 1.0 / 2.0, 0.6},       // clamped at the maximum distance
        {0, 5000, 1e10f, 1e10f, 2, 1, 0},       // what the engine sets: no attenuation
    };
    for (const Case& c : cases) {
        HeadlessSoundDevice device(44100);
        device.SetRolloffFactor(c.rolloff);
        auto buffer = MakeBuffer(device, Tone(44100, 1000, peak, 1.0, 1), 1, 44100, true);
        buffer->SetPosition(c.x, 0, c.z);
        buffer->SetMinDistance(c.minD);
        buffer->SetMaxDistance(c.maxD);
        buffer->Play(true);
        auto before = device.Render(4410);
        EXPECT_NEAR(Rms(before, 0), rms, rms * 0.01);  // nothing applies before the commit
        device.CommitDeferredSettings();
        auto out = device.Render(44100);
        // The channel away from the source loses up to 10 dB more, the full amount when the source
        // is straight to the side. For x = -3 the side share 0.6 gives a factor of about 0.5, so
        // the right channel expects a quarter of the full level and the left one half.
        double far = c.distance * std::pow(10.0, -c.side / 2.0);
        double leftExpected = rms * (c.x > 0 ? far : c.distance);
        double rightExpected = rms * (c.x < 0 ? far : c.distance);
        EXPECT_NEAR(Rms(out, 0), leftExpected, leftExpected * 0.01) << c.x << " " << c.z;
        EXPECT_NEAR(Rms(out, 1), rightExpected, rightExpected * 0.01) << c.x << " " << c.z;
    }
}

TEST(SoundDevice, RefusesFormatsItCannotPlay) {
    HeadlessSoundDevice device;
    SoundBufferDesc good;
    good.bytes = 4;
    EXPECT_NE(device.CreateBuffer(good), nullptr);
    // Each change spoils one field of a description that works, so a refusal can only come from
    // that field. The plus sign turns each lambda into a function pointer, which gives the list a
    // single element type.
    for (auto change : {+[](SoundBufferDesc& d) { d.channels = 3; }, +[](SoundBufferDesc& d) { d.bitsPerSample = 24; },
                        +[](SoundBufferDesc& d) { d.samplesPerSecond = 0; }, +[](SoundBufferDesc& d) { d.bytes = 0; }}) {
        SoundBufferDesc d = good;
        change(d);
        EXPECT_EQ(device.CreateBuffer(d), nullptr);
    }
}

TEST(SoundDevice, RealDeviceOpensPlaysAndClosesUnderTheDummyDriver) {
    // The test environment sets SDL_AUDIODRIVER=dummy.
    auto device = OpenSoundDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_GT(device->SampleRate(), 0);
    auto buffer = MakeBuffer(*device, Tone(22050, 440, 8000, 1.0, 1), 1, 22050);
    buffer->Play(true);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // This device plays in real time by itself, so the test polls until the position moves and
    // gives up after five seconds.
    while (buffer->GetCurrentPosition() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(buffer->GetCurrentPosition(), 0u);
    buffer->Stop();
    buffer.reset();
    device.reset();
}

// ALSA's complaints about a card it cannot open stay off standard error; a verbose run
// finds them in the debug output.
TEST(SoundDevice, AlsaComplaintsGoToTheDebugDetailsOnly) {
    if (!dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD) && !dlopen("libasound.so.2", RTLD_LAZY))
        GTEST_SKIP() << "no ALSA library";
    // Sets an environment variable until the end of the test, then puts the old value back, or
    // removes the variable if there was none. The old value is copied because setenv may overwrite
    // the text getenv points to.
    struct Env {
        const char* name;
        std::string old;
        bool had;
        Env(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
            if (had)
                old = std::getenv(n);
            setenv(n, value, 1);
        }
        ~Env() { had ? setenv(name, old.c_str(), 1) : unsetenv(name); }
    } driver("SDL_AUDIODRIVER", "alsa"), card("AUDIODEV", "hw:97,0");
    // Points file descriptor 2 at a file while a device is opened and returns what was written
    // there. Working on the descriptor also catches what a C library prints, which redirecting
    // std::cerr would miss.
    auto openDevice = [] {
        testing_support::TempDir dir;
        std::fflush(stderr);
        int saved = dup(2);
        int file = ::open((dir.Path() + "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        close(file);
        auto device = OpenSoundDevice();
        // The device is closed before descriptor 2 is restored, so complaints made while closing
        // are caught as well.
        device.reset();
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        return dir.Read("stderr");
    };
    // No card: a run says so once, on the terminal and in the log (not again here when an
    // earlier test of the process did); a later try (a new window after Alt+Enter asks
    // again) only in verbose output's details.
    auto count = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("No audio device: "); at != std::string::npos; at = text.find("No audio device: ", at + 1))
            ++n;
        return n;
    };
    ScopedDebugCapture debug;
    SetVerboseOutput(false);
    std::string quiet = openDevice();
    EXPECT_EQ(quiet.find("ALSA lib"), std::string::npos) << quiet;
    EXPECT_FALSE(debug.Contains("[ALSA] "));
    // This is 0 or 1, depending on whether an earlier test has already reported the missing
    // device, so the checks below count from it.
    const size_t first = count(debug.Text());
    EXPECT_LE(first, 1u);
    EXPECT_EQ(count(debug.Warnings()), first);
    SetVerboseOutput(true);
    std::string verbose = openDevice();
    SetVerboseOutput(false);
    EXPECT_EQ(verbose.find("ALSA lib"), std::string::npos) << verbose;
    EXPECT_TRUE(debug.Contains("[ALSA] ")) << debug.Text();
    // The verbose try adds one line to the text but none to the warnings, and the quiet try after
    // it adds nothing to either.
    EXPECT_EQ(count(debug.Text()), first + 1);
    openDevice();
    EXPECT_EQ(count(debug.Text()), first + 1) << debug.Text();
    EXPECT_EQ(count(debug.Warnings()), first);
}
