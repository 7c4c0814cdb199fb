// The software mixer: 32 voices (mono and stereo, 8 and 16 bits, 22050 and 44100 Hz) into
// 1024 frames of 44100 Hz stereo, against a plain per-sample reference doing the same work.
#include "platform/SoundDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Voice {
    int channels, bits, rate;
    std::vector<uint8_t> data;
};

std::vector<Voice> MakeVoices() {
    std::vector<Voice> voices;
    for (int i = 0; i < 32; ++i) {
        Voice v{1 + (i & 1), (i & 2) ? 8 : 16, (i & 4) ? 22050 : 44100, {}};
        size_t frames = size_t(v.rate);  // one second
        v.data.resize(frames * v.channels * v.bits / 8);
        for (size_t k = 0; k < v.data.size(); ++k)
            v.data[k] = uint8_t(k * 37 + i);
        voices.push_back(std::move(v));
    }
    return voices;
}

void Mixer(benchmark::State& state) {
    platform::HeadlessSoundDevice device(44100);
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
    for (const Voice& v : MakeVoices()) {
        platform::SoundBufferDesc desc;
        desc.channels = v.channels;
        desc.bitsPerSample = v.bits;
        desc.samplesPerSecond = v.rate;
        desc.bytes = uint32_t(v.data.size());
        auto b = device.CreateBuffer(desc);
        void *p1, *p2;
        uint32_t n1, n2;
        b->Lock(0, desc.bytes, &p1, &n1, &p2, &n2);
        std::memcpy(p1, v.data.data(), n1);
        b->Unlock();
        b->SetVolume(-600);
        b->SetPan(1200);
        b->Play(true);
        buffers.push_back(std::move(b));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(device.Render(1024));
    state.SetItemsProcessed(state.iterations() * 1024 * 32);
}

// The same mix written plainly: format decisions and gains per sample, doubles throughout.
void Reference(benchmark::State& state) {
    std::vector<Voice> voices = MakeVoices();
    std::vector<double> position(voices.size(), 0.0);
    std::vector<int16_t> out(2048);
    for (auto _ : state) {
        std::vector<double> acc(2048, 0.0);
        for (size_t k = 0; k < voices.size(); ++k) {
            const Voice& v = voices[k];
            size_t frames = v.data.size() / (v.channels * v.bits / 8);
            for (int i = 0; i < 1024; ++i) {
                double pos = position[k];
                size_t a = size_t(pos), b = (a + 1) % frames;
                double f = pos - a;
                for (int c = 0; c < 2; ++c) {
                    auto sample = [&](size_t frame) {
                        int ch = std::min(c, v.channels - 1);
                        if (v.bits == 16) {
                            int16_t s;
                            std::memcpy(&s, &v.data[(frame * v.channels + ch) * 2], 2);
                            return double(s);
                        }
                        return (v.data[frame * v.channels + ch] - 128) * 256.0;
                    };
                    double gain = std::pow(10.0, -600 / 2000.0) * (c == 0 ? std::pow(10.0, -1200 / 2000.0) : 1.0);
                    acc[2 * i + c] += (sample(a) * (1 - f) + sample(b) * f) * gain;
                }
                position[k] = std::fmod(pos + double(v.rate) / 44100.0, double(frames));
            }
        }
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = int16_t(std::clamp(std::nearbyint(acc[i]), -32768.0, 32767.0));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 32);
}

} // namespace

BENCHMARK(Mixer);
BENCHMARK(Reference);
BENCHMARK_MAIN();
