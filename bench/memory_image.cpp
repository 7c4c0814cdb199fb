// The memory image's derived data and the hit mask on a 1024 x 768 picture, each
// against a plain reference written the obvious way. Prints the ratios.
#include "framework/graphics/HitMask.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/NativeDisplay.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

// Opaque and transparent areas with soft edges; 200 colours so it palettizes.
std::vector<uint32_t> MakePixels() {
    std::vector<uint32_t> pixels(kPixels);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int d = (x - 512) * (x - 512) + (y - 384) * (y - 384);
            uint32_t a = d < 90000 ? 255 : d < 100000 ? uint32_t(255 - (d - 90000) / 40) : 0;
            uint32_t c = uint32_t((x / 8 + y / 8) % 200);
            pixels[size_t(y) * kWidth + size_t(x)] = a << 24 | c << 16 | (c * 3 & 0xFF) << 8 | 0x20;
        }
    return pixels;
}

const std::vector<uint32_t>& Pixels() {
    static const std::vector<uint32_t> pixels = MakePixels();
    return pixels;
}

void Load(Zestra::MemoryImage& image) { image.SetBits(Pixels().data(), kWidth, kHeight, false); }

void BM_AlphaFlags(benchmark::State& state) {
    Zestra::MemoryImage image;
    Load(image);
    for (auto _ : state) {
        image.bitsChanged = true;
        image.RecomputeAlphaFlags();
        benchmark::DoNotOptimize(image.HasAlpha);
    }
}
BENCHMARK(BM_AlphaFlags);

void BM_AlphaFlagsReference(benchmark::State& state) {
    const std::vector<uint32_t>& p = Pixels();
    for (auto _ : state) {
        bool trans = false, alpha = false;
        for (uint32_t v : p) {
            uint32_t a = v >> 24;
            if (a == 0)
                trans = true;
            else if (a != 255)
                alpha = true;
        }
        benchmark::DoNotOptimize(trans);
        benchmark::DoNotOptimize(alpha);
    }
}
BENCHMARK(BM_AlphaFlagsReference);

void BM_NativeAlpha(benchmark::State& state) {
    Zestra::NativeDisplay display;
    display.SetFormat32();
    Zestra::MemoryImage image;
    Load(image);
    for (auto _ : state) {
        image.DeleteNativeData();
        benchmark::DoNotOptimize(image.GetNativeAlphaData(&display));
    }
}
BENCHMARK(BM_NativeAlpha);

void BM_NativeAlphaReference(benchmark::State& state) {
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        const uint32_t* p = Pixels().data();
        for (size_t i = 0; i < kPixels; ++i) {
            uint32_t v = p[i], a = v >> 24;
            uint32_t r = ((v >> 16) & 0xFF) * (a + 1) >> 8, g = ((v >> 8) & 0xFF) * (a + 1) >> 8,
                     b = (v & 0xFF) * (a + 1) >> 8;
            out[i] = a << 24 | r << 16 | g << 8 | b;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_NativeAlphaReference);

void BM_RunLengthAlpha(benchmark::State& state) {
    Zestra::MemoryImage image;
    Load(image);
    for (auto _ : state) {
        image.MarkBitsChanged();
        benchmark::DoNotOptimize(image.GetRLAlphaData());
    }
}
BENCHMARK(BM_RunLengthAlpha);

// Each pixel counts forward to the end of its run.
void BM_RunLengthAlphaReference(benchmark::State& state) {
    std::vector<uint8_t> out(kPixels);
    auto kind = [](uint32_t v) { return (v >> 24) == 0 ? 0 : (v >> 24) == 255 ? 1 : 2; };
    for (auto _ : state) {
        const uint32_t* p = Pixels().data();
        for (int y = 0; y < kHeight; ++y) {
            const uint32_t* row = p + size_t(y) * kWidth;
            for (int x = 0; x < kWidth; ++x) {
                int n = 1;
                while (x + n < kWidth && n < 255 && kind(row[x + n]) == kind(row[x]))
                    ++n;
                out[size_t(y) * kWidth + size_t(x)] = uint8_t(n);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RunLengthAlphaReference);

void BM_Palettize(benchmark::State& state) {
    Zestra::MemoryImage image;
    for (auto _ : state) {
        Load(image);
        benchmark::DoNotOptimize(image.Palettize());
    }
}
BENCHMARK(BM_Palettize)->Unit(benchmark::kMillisecond);

// A map from colour to index.
void BM_PalettizeReference(benchmark::State& state) {
    Zestra::MemoryImage image;
    std::vector<uint8_t> indices(kPixels);
    for (auto _ : state) {
        Load(image); // the same copy of the pixels as above
        std::map<uint32_t, int> seen;
        const uint32_t* p = image.GetBits();
        for (size_t i = 0; i < kPixels; ++i) {
            auto it = seen.emplace(p[i], int(seen.size())).first;
            indices[i] = uint8_t(it->second);
        }
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_PalettizeReference)->Unit(benchmark::kMillisecond);

void BM_HitMask(benchmark::State& state) {
    ImageLib::Image picture;
    picture.Allocate(kWidth, kHeight);
    std::copy(Pixels().begin(), Pixels().end(), picture.pixels.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(Zestra::HitMask::CreateFromImage(picture));
}
BENCHMARK(BM_HitMask);

void BM_HitMaskReference(benchmark::State& state) {
    const int bytesPerRow = (kWidth + 7) / 8;
    for (auto _ : state) {
        std::vector<uint8_t> bits(size_t(bytesPerRow) * kHeight, 0);
        const uint32_t* p = Pixels().data();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((p[size_t(y) * kWidth + size_t(x)] >> 24) >= 0xB0)
                    bits[size_t(y) * size_t(bytesPerRow) + size_t(x / 8)] |= uint8_t(1 << (x % 8));
        benchmark::DoNotOptimize(bits.data());
    }
}
BENCHMARK(BM_HitMaskReference);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("Reference");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
