// Playing a 1024 x 576 Theora clip frame by frame into a memory image (decoding and
// converting every frame to ARGB, plain and keyed) against libtheora decoding the same
// clip alone from memory (the "Libtheora" twins). Prints the ratio ours / libtheora.
#include "bench/RatioReporter.h"
#include "engine/video/hxVideoController.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/engine/video/VideoTestSupport.h"

#include <benchmark/benchmark.h>
#include <theora/theoradec.h>

#include <cstring>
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

// libtheora alone: the same Ogg pages from memory, every frame decoded and its picture
// asked for, nothing converted.
void DecodeWithLibtheora(benchmark::State& state) {
    for (auto _ : state) {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        char* buffer = ogg_sync_buffer(&sync, long(clip.size()));
        std::memcpy(buffer, clip.data(), clip.size());
        ogg_sync_wrote(&sync, long(clip.size()));
        ogg_stream_state stream;
        bool haveStream = false;
        th_info info;
        th_info_init(&info);
        th_comment comment;
        th_comment_init(&comment);
        th_setup_info* setup = nullptr;
        th_dec_ctx* decoder = nullptr;
        int headers = 0, frames = 0;
        ogg_page page;
        while (ogg_sync_pageout(&sync, &page) > 0) {
            if (!haveStream) {
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                haveStream = true;
            }
            ogg_stream_pagein(&stream, &page);
            ogg_packet packet;
            while (ogg_stream_packetout(&stream, &packet) > 0) {
                if (headers < 3) {
                    th_decode_headerin(&info, &comment, &setup, &packet);
                    if (++headers == 3)
                        decoder = th_decode_alloc(&info, setup);
                    continue;
                }
                th_decode_packetin(decoder, &packet, nullptr);
                th_ycbcr_buffer picture;
                th_decode_ycbcr_out(decoder, picture);
                benchmark::DoNotOptimize(picture[0].data);
                ++frames;
            }
        }
        if (frames != kFrames)
            state.SkipWithError("the clip did not decode");
        th_decode_free(decoder);
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (haveStream)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_PlayLibtheora(benchmark::State& state) { DecodeWithLibtheora(state); }
void BM_PlayKeyedLibtheora(benchmark::State& state) { DecodeWithLibtheora(state); }

BENCHMARK(BM_Play)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLibtheora)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayKeyed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayKeyedLibtheora)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    MakeClip();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("Libtheora", " (frames per second: see items_per_second)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
