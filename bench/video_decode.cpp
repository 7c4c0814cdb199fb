// Playing a 1024 x 576 Theora clip frame by frame into a memory image (decoding and
// converting every frame to ARGB, plain and keyed) against libtheora decoding the same
// clip from memory and libyuv converting each picture (J420ToARGB: full-range BT.601,
// the conversion the game's videos use). Before timing, every frame of both sides is
// compared: the colours within 2 per channel (keyed: where the key leaves the pixel
// opaque), the same number of frames.
#include "bench/RatioReporter.h"
#include "engine/video/hxVideoController.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/engine/video/VideoTestSupport.h"

#include "bench/TheoraLibyuv.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

namespace {

constexpr int kWidth = 1024, kHeight = 576, kFrames = 24;

std::string clip;

// A scene that moves: diagonal gradients drifting each frame, a band of detail, and
// chroma that changes across the picture.
void Paint(int frame, const th_ycbcr_buffer planes) {
    for (int y = 0; y < planes[0].height; ++y) {
        unsigned char* row = planes[0].data + y * planes[0].stride;
        for (int x = 0; x < planes[0].width; ++x) {
            int v = (x + y + frame * 6) & 0xFF;
            if (y > 200 && y < 260)
                v ^= ((x * 7) ^ (y * 3)) & 0x1F;
            row[x] = (unsigned char)(v < 128 ? 40 + v : 295 - v);
        }
    }
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < planes[p].height; ++y) {
            unsigned char* row = planes[p].data + y * planes[p].stride;
            for (int x = 0; x < planes[p].width; ++x)
                row[x] = (unsigned char)(p == 1 ? 96 + ((x + frame) & 63) : 96 + ((y + 2 * frame) & 63));
        }
}

void MakeClip() {
    sampledata::ClipSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.quality = 40;
    spec.paint = Paint;
    clip = sampledata::MakeTheoraClip(spec, std::vector<sampledata::ClipColour>(kFrames));
}

void Play(benchmark::State& state, const hxChromaKey* key) {
    hxVideoController video(std::make_unique<std::istringstream>(clip));
    Zestra::MemoryImage image;
    for (auto _ : state) {
        // Frame 0 after the last starts the clip over, as a looping video does.
        for (int f = 0; f < kFrames; ++f) {
            int reached;
            video.GoToFrame(f, &image, key, &reached);
        }
        benchmark::DoNotOptimize(image.PeekBits());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_Play(benchmark::State& state) { Play(state, nullptr); }

void BM_PlayKeyed(benchmark::State& state) {
    const hxChromaKey key = video_test::GreenKey(0.4f);
    Play(state, &key);
}

// libtheora and libyuv: the same Ogg pages from memory, every frame decoded and its
// picture converted into one buffer of ARGB words.
void DecodeAndConvert(const std::function<void(const std::vector<uint32_t>&)>& each) {
    static TheoraLibyuvPlayer player(clip);
    static std::vector<uint32_t> argb(size_t(kWidth) * kHeight);
    while (player.Next(argb.data(), kWidth))
        each(argb);
}

void PlayLibyuv(benchmark::State& state) {
    for (auto _ : state) {
        int frames = 0;
        DecodeAndConvert([&](const std::vector<uint32_t>& argb) {
            benchmark::DoNotOptimize(argb.data());
            ++frames;
        });
        if (frames != kFrames)
            state.SkipWithError("the clip did not decode");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_PlayLibyuv(benchmark::State& state) { PlayLibyuv(state); }
void BM_PlayKeyedLibyuv(benchmark::State& state) { PlayLibyuv(state); }

BENCHMARK(BM_Play)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayKeyed)->Unit(benchmark::kMillisecond);
#ifdef HAVE_LIBYUV
BENCHMARK(BM_PlayLibyuv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayKeyedLibyuv)->Unit(benchmark::kMillisecond);

// Every frame of the clip both ways: ours plain and keyed against libyuv's colours.
bool SameFrames() {
    std::vector<std::vector<uint32_t>> theirs;
    DecodeAndConvert([&](const std::vector<uint32_t>& argb) { theirs.push_back(argb); });
    if (theirs.size() != size_t(kFrames))
        return false;
    const hxChromaKey green = video_test::GreenKey(0.4f);
    for (const hxChromaKey* key : {static_cast<const hxChromaKey*>(nullptr), &green}) {
        hxVideoController video(std::make_unique<std::istringstream>(clip));
        Zestra::MemoryImage image;
        size_t opaque = 0;
        for (int f = 0; f < kFrames; ++f) {
            int reached;
            if (video.GoToFrame(f, &image, key, &reached) != 1 || image.width != kWidth || image.height != kHeight)
                return false;
            const uint32_t* ours = image.GetBits();
            for (size_t i = 0; i < theirs[size_t(f)].size(); ++i) {
                if (key && ours[i] >> 24 != 255)
                    continue;
                ++opaque;
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(int((ours[i] >> shift) & 0xFF) - int((theirs[size_t(f)][i] >> shift) & 0xFF)) > 2)
                        return false;
            }
        }
        if (opaque == 0)
            return false;
    }
    return true;
}
#endif

} // namespace

int main(int argc, char** argv) {
    MakeClip();
#ifdef HAVE_LIBYUV
    RequireSame(SameFrames(), "the frames differ");
#endif
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Libyuv", " (goal <= 1.1, keyed <= 1.3; frames per second: see items_per_second)");
    reporter.SetCheck("", "same 24 frames within 2 per channel");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
