// The software mixer: 32 voices (mono and stereo, 8 and 16 bits, 22050 and 44100 Hz, at
// half volume) into blocks of 1024 frames of 44100 Hz 16-bit stereo, against SDL doing
// the same job the way an SDL program does: an SDL_AudioStream per voice converting it to
// the output's format and rate, and SDL_MixAudioFormat adding it at volume 64 of 128.
// Before timing, both mixes of the same blocks are compared sample by sample.
#include "bench/RatioReporter.h"
#include "platform/SoundDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kVoices = 32, kBlock = 1024, kRate = 44100;
// Half volume: -6.02 dB is amplitude 0.5 to four digits, SDL's volume 64 of 128.
constexpr int kVolume = -602, kSdlVolume = 64;
// The largest difference of a mixed sample allowed (a voice alone reaches about 1000):
// SDL's volume truncates, and its resampler is not a straight line, which tells most at
// the steps of the 8-bit voices.
constexpr int kTolerance = 128;

struct Voice {
    int channels, bits, rate;
    std::vector<uint8_t> data; // one second, looping
};

// Slow sines of amplitude about 1000 (8-bit voices: 4 steps of 256), so that both
// resamplers meet the same curve.
std::vector<Voice> MakeVoices() {
    std::vector<Voice> voices;
    for (int i = 0; i < kVoices; ++i) {
        Voice v{1 + (i & 1), (i & 2) ? 8 : 16, (i & 4) ? 22050 : 44100, {}};
        const int frames = v.rate;
        const double hertz = 110.0 + 10.0 * i; // whole cycles per second: the loop joins
        v.data.resize(size_t(frames) * size_t(v.channels * v.bits / 8));
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < v.channels; ++c) {
                const double s = std::sin(2 * M_PI * hertz * f / v.rate + c);
                const size_t at = size_t(f * v.channels + c);
                if (v.bits == 16) {
                    const int16_t sample = int16_t(std::lround(1000 * s));
                    std::memcpy(&v.data[at * 2], &sample, 2);
                } else {
                    v.data[at] = uint8_t(128 + std::lround(4 * s));
                }
            }
        voices.push_back(std::move(v));
    }
    return voices;
}

const std::vector<Voice>& Voices() {
    static const std::vector<Voice> voices = MakeVoices();
    return voices;
}

class OurMix {
public:
    OurMix() {
        for (const Voice& v : Voices()) {
            platform::SoundBufferDesc desc;
            desc.channels = v.channels;
            desc.bitsPerSample = v.bits;
            desc.samplesPerSecond = v.rate;
            desc.bytes = uint32_t(v.data.size());
            auto b = device_.CreateBuffer(desc);
            void *p1, *p2;
            uint32_t n1, n2;
            b->Lock(0, desc.bytes, &p1, &n1, &p2, &n2);
            std::memcpy(p1, v.data.data(), n1);
            b->Unlock();
            b->SetVolume(kVolume);
            b->Play(true);
            buffers_.push_back(std::move(b));
        }
    }
    std::vector<int16_t> Block() { return device_.Render(kBlock); }

private:
    platform::HeadlessSoundDevice device_{kRate};
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers_;
};

class SdlMix {
public:
    SdlMix() {
        for (const Voice& v : Voices()) {
            const SDL_AudioFormat format = v.bits == 16 ? AUDIO_S16SYS : AUDIO_U8;
            streams_.push_back({SDL_NewAudioStream(format, Uint8(v.channels), v.rate, AUDIO_S16SYS, 2, kRate), 0});
        }
        out_.resize(size_t(kBlock) * 2);
        converted_.resize(out_.size());
    }
    ~SdlMix() {
        for (Stream& s : streams_)
            SDL_FreeAudioStream(s.stream);
    }
    bool Ready() const {
        for (const Stream& s : streams_)
            if (!s.stream)
                return false;
        return true;
    }
    const std::vector<int16_t>& Block() {
        const int bytes = kBlock * 4;
        std::fill(out_.begin(), out_.end(), int16_t(0));
        for (size_t k = 0; k < streams_.size(); ++k) {
            Stream& s = streams_[k];
            const Voice& v = Voices()[k];
            // Feed the voice from where it got to, a piece at a time, until a block is there.
            const size_t piece = size_t(v.rate / 50) * size_t(v.channels * v.bits / 8);
            while (SDL_AudioStreamAvailable(s.stream) < bytes) {
                const size_t n = std::min(piece, v.data.size() - s.fed);
                SDL_AudioStreamPut(s.stream, v.data.data() + s.fed, int(n));
                s.fed = (s.fed + n) % v.data.size();
            }
            SDL_AudioStreamGet(s.stream, converted_.data(), bytes);
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out_.data()), reinterpret_cast<const Uint8*>(converted_.data()),
                               AUDIO_S16SYS, Uint32(bytes), kSdlVolume);
        }
        return out_;
    }

private:
    struct Stream {
        SDL_AudioStream* stream;
        size_t fed;
    };
    std::vector<Stream> streams_;
    std::vector<int16_t> out_, converted_;
};

void BM_Mix32Voices(benchmark::State& state) {
    OurMix mix;
    for (auto _ : state)
        benchmark::DoNotOptimize(mix.Block());
    state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMicrosecond);

void BM_Mix32VoicesSdl(benchmark::State& state) {
    SdlMix mix;
    for (auto _ : state)
        benchmark::DoNotOptimize(mix.Block().data());
    state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
}
BENCHMARK(BM_Mix32VoicesSdl)->Unit(benchmark::kMicrosecond);

// Both mixes of the first blocks, sample by sample.
bool SameSamples() {
    OurMix ours;
    SdlMix theirs;
    if (!theirs.Ready())
        return false;
    int most = 0;
    for (int block = 0; block < 50; ++block) {
        const std::vector<int16_t> a = ours.Block();
        const std::vector<int16_t>& b = theirs.Block();
        if (block < 2)
            continue; // SDL's resampler rings at a voice's start
        for (size_t i = 0; i < a.size(); ++i)
            most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    }
    std::printf("largest difference of a mixed sample: %d\n", most);
    return most <= kTolerance;
}

} // namespace

int main(int argc, char** argv) {
    RequireSame(SameSamples(), "the mixes differ");
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Sdl", " (goal <= 1.0)");
    reporter.SetCheck("", "same mix within " + std::to_string(kTolerance) + " of 32768");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
