// The memory image's derived data and the hit mask on a 1024 x 768 picture, each
// against a plain reference written the obvious way. Before timing, each pair must give
// the same result: the same alpha flags, premultiplied pixels, run lengths and hit bits,
// and palettes that both give back every pixel.
#include "bench/RatioReporter.h"
#include "framework/graphics/HitMask.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/display/NativeDisplay.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

// 1024 is a multiple of 8, so a one-bit-per-pixel row fills 128 whole bytes with no spare bits.
constexpr int kWidth = 1024, kHeight = 768;
constexpr size_t kPixels = size_t(kWidth) * kHeight;

// An opaque disc of 200 colours, a soft edge of 32 steps of one colour, transparent black
// around: 233 colours, so it palettizes.
std::vector<uint32_t> MakePixels() {
    // Starts as zeros, though the loop writes each pixel, including the transparent ones.
    std::vector<uint32_t> pixels(kPixels);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Squared distance from the centre (512, 384), which avoids a root: 90000 is a radius
            // of 300. The code c changes every 8 pixels along x and y and stays below 200. With
            // the edge steps and transparent black that allows at most 233 values, so an 8-bit
            // index can name each one.
            int d = (x - 512) * (x - 512) + (y - 384) * (y - 384);
            uint32_t c = uint32_t((x / 8 + y / 8) % 200), v = 0;
            if (d < 90000)
                v = 0xFF000000u | c << 16 | (c * 3 & 0xFF) << 8 | 0x20;
            else if (d < 100000)
                v = uint32_t(255 - (d - 90000) / 320 * 8) << 24 | 0x806020u;
            pixels[size_t(y) * kWidth + size_t(x)] = v;
        }
    return pixels;
}

const std::vector<uint32_t>& Pixels() {
    // Built on the first call and then shared, so both sides of each pair read identical input.
    static const std::vector<uint32_t> pixels = MakePixels();
    return pixels;
}

void Load(Zestra::MemoryImage& image) { image.SetBits(Pixels().data(), kWidth, kHeight, false); }

// ---- the references ----

// Whether any pixel is transparent, whether any is translucent.
std::pair<bool, bool> AlphaFlagsReference() {
    // Alpha 255 sets neither flag. The scan has no early exit, so its cost doesn't depend on where
    // the first such pixel lies.
    bool trans = false, alpha = false;
    for (uint32_t v : Pixels()) {
        uint32_t a = v >> 24;
        if (a == 0)
            trans = true;
        else if (a != 255)
            alpha = true;
    }
    return {trans, alpha};
}

void NativeAlphaReference(std::vector<uint32_t>& out) {
    const uint32_t* p = Pixels().data();
    for (size_t i = 0; i < kPixels; ++i) {
        uint32_t v = p[i], a = v >> 24;
        // Scaling by a + 1 and shifting by 8 keeps a colour exact at alpha 255 and gives 0 at
        // alpha 0. The outermost edge pixel 0x07806020 becomes 0x07040301: 128 * 8 >> 8 = 4, 96 *
        // 8 >> 8 = 3, 32 * 8 >> 8 = 1.
        uint32_t r = ((v >> 16) & 0xFF) * (a + 1) >> 8, g = ((v >> 8) & 0xFF) * (a + 1) >> 8,
                 b = (v & 0xFF) * (a + 1) >> 8;
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
}

// Each pixel counts forward to the end of its run (at most 255).
void RunLengthReference(std::vector<uint8_t>& out) {
    // A run joins pixels of one kind (transparent, opaque or translucent), whatever their colours.
    auto kind = [](uint32_t v) { return (v >> 24) == 0 ? 0 : (v >> 24) == 255 ? 1 : 2; };
    const uint32_t* p = Pixels().data();
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t* row = p + size_t(y) * kWidth;
        for (int x = 0; x < kWidth; ++x) {
            int n = 1;
            // The width test comes first, so the scan never reads past the row and a run never
            // crosses into the next one. In the wholly transparent top row x = 0 gives 255, x =
            // 770 gives 254 and x = 1023 gives 1.
            while (x + n < kWidth && n < 255 && kind(row[x + n]) == kind(row[x]))
                ++n;
            out[size_t(y) * kWidth + size_t(x)] = uint8_t(n);
        }
    }
}

// A map from colour to index; the colours in index order.
std::vector<uint32_t> PalettizeReference(const uint32_t* p, std::vector<uint8_t>& indices) {
    std::map<uint32_t, int> seen;
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < kPixels; ++i) {
        // A known colour keeps its first index, while a new one gets the count so far, which is
        // also its place in colours. Past 256 colours the cast to uint8_t below would wrap.
        auto it = seen.emplace(p[i], int(seen.size()));
        if (it.second)
            colours.push_back(p[i]);
        indices[i] = uint8_t(it.first->second);
    }
    return colours;
}

std::vector<uint8_t> HitMaskReference() {
    const int bytesPerRow = (kWidth + 7) / 8;
    std::vector<uint8_t> bits(size_t(bytesPerRow) * kHeight, 0);
    const uint32_t* p = Pixels().data();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((p[size_t(y) * kWidth + size_t(x)] >> 24) >= 0xB0)
                bits[size_t(y) * size_t(bytesPerRow) + size_t(x / 8)] |= uint8_t(1 << (x % 8));
    return bits;
}

const ImageLib::Image& Picture() {
    static ImageLib::Image picture;
    // Filled once, on the first call; later calls return the same picture.
    if (!picture.pixels) {
        picture.Allocate(kWidth, kHeight);
        std::copy(Pixels().begin(), Pixels().end(), picture.pixels.get());
    }
    return picture;
}

// ---- the pairs ----

void BM_AlphaFlags(benchmark::State& state) {
    Zestra::MemoryImage image;
    Load(image);
    for (auto _ : state) {
        // Raised before every call, so that each iteration presents the bits as changed rather
        // than already examined.
        image.bitsChanged = true;
        image.RecomputeAlphaFlags();
        benchmark::DoNotOptimize(image.HasAlpha);
    }
}
BENCHMARK(BM_AlphaFlags);

void BM_AlphaFlagsReference(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(AlphaFlagsReference());
}
BENCHMARK(BM_AlphaFlagsReference);

void BM_NativeAlpha(benchmark::State& state) {
    Zestra::NativeDisplay display;
    display.SetFormat32();
    Zestra::MemoryImage image;
    Load(image);
    for (auto _ : state) {
        // Drops the previous iteration's result, so that each one asks for the data anew. The
        // deletion is part of the measured time.
        image.DeleteNativeData();
        benchmark::DoNotOptimize(image.GetNativeAlphaData(&display));
    }
}
BENCHMARK(BM_NativeAlpha);

void BM_NativeAlphaReference(benchmark::State& state) {
    // Allocated once outside the loop, so only the conversion is timed.
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        NativeAlphaReference(out);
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

void BM_RunLengthAlphaReference(benchmark::State& state) {
    std::vector<uint8_t> out(kPixels);
    for (auto _ : state) {
        RunLengthReference(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RunLengthAlphaReference);

void BM_Palettize(benchmark::State& state) {
    Zestra::MemoryImage image;
    for (auto _ : state) {
        // Reloaded each time so that every iteration palettizes the full-colour pixels; the
        // reference pays for the same load.
        Load(image);
        benchmark::DoNotOptimize(image.Palettize());
    }
}
BENCHMARK(BM_Palettize)->Unit(benchmark::kMillisecond);

void BM_PalettizeReference(benchmark::State& state) {
    Zestra::MemoryImage image;
    std::vector<uint8_t> indices(kPixels);
    for (auto _ : state) {
        Load(image); // the same copy of the pixels as above
        benchmark::DoNotOptimize(PalettizeReference(image.GetBits(), indices));
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_PalettizeReference)->Unit(benchmark::kMillisecond);

void BM_HitMask(benchmark::State& state) {
    const ImageLib::Image& picture = Picture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Zestra::HitMask::CreateFromImage(picture));
}
BENCHMARK(BM_HitMask);

void BM_HitMaskReference(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(HitMaskReference());
}
BENCHMARK(BM_HitMaskReference);

// Stops at the first pair that differs.
bool SameResults() {
    Zestra::NativeDisplay display;
    display.SetFormat32();
    Zestra::MemoryImage image;
    Load(image);
    image.RecomputeAlphaFlags();
    if (std::make_pair(bool(image.HasTrans), bool(image.HasAlpha)) != AlphaFlagsReference())
        return false;
    std::vector<uint32_t> native(kPixels);
    NativeAlphaReference(native);
    // Compares every byte, alpha included, so a different rounding of even one channel fails.
    if (std::memcmp(image.GetNativeAlphaData(&display), native.data(), kPixels * 4) != 0)
        return false;
    // A separate image, so the run lengths don't depend on anything derived above.
    Zestra::MemoryImage fresh;
    Load(fresh);
    std::vector<uint8_t> runs(kPixels);
    RunLengthReference(runs);
    if (std::memcmp(fresh.GetRLAlphaData(), runs.data(), kPixels) != 0)
        return false;
    std::vector<uint8_t> indices(kPixels);
    const std::vector<uint32_t> colours = PalettizeReference(Pixels().data(), indices);
    Zestra::MemoryImage palettized;
    Load(palettized);
    if (!palettized.Palettize())
        return false;
    for (size_t i = 0; i < kPixels; ++i)
        if (palettized.GetColorTable()[palettized.GetIndices()[i]] != Pixels()[i] || colours[indices[i]] != Pixels()[i])
            return false;
    return Zestra::HitMask::CreateFromImage(Picture())->bits == HitMaskReference();
}

} // namespace

int main(int argc, char** argv) {
    // A complete pass also builds the shared pixels and picture, which keeps that cost out of the
    // timed loops.
    RequireSame(SameResults(), "the derived data differ");
    InitializeInterleaved(&argc, argv);
    // The suffix that sets each twin's name apart from the benchmark it is measured against.
    RatioReporter reporter("Reference");
    reporter.SetCheck("", "same result");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
