// Presenting a 1024 x 768 frame (32-bit and emulated 565) into a window through the SDL
// presenter, against a memcpy of the same frame and, for the 565 frame, against pixman
// widening it to x8r8g8b8. Runs on SDL's dummy video driver when no display is given;
// under an X server (xvfb-run) it shows what presenting costs there. The times are the
// process's CPU time, so that a driver's threads count too. Before timing, the window's
// picture is read back and compared with the frame.
#include "bench/RatioReporter.h"
#include "platform/DisplayService.h"
#include "platform/WindowService.h"

#include <SDL.h>

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct Window {
    explicit Window(int bits) {
        service = platform::CreateSdlWindowService();
        platform::WindowSpec spec;
        spec.titleUtf8 = "present";
        spec.clientWidth = kWidth;
        spec.clientHeight = kHeight;
        handle = service->Create(spec);
        device = std::make_unique<platform::DisplayDevice>(*service, handle, platform::PixelFormat::Rgb32());
        device->SetCooperativeLevel(true);
        device->SetDisplayMode(kWidth, kHeight, bits);
        device->CreateSurface({platform::kSurfacePrimary, 0, 0, 0}, primary);
        device->CreateSurface({platform::kSurfaceOffscreen | platform::kSurfaceSystemMemory, kWidth, kHeight, 0},
                              frame);
        device->CreateSurface({platform::kSurfaceOffscreen | platform::kSurfaceSystemMemory, kWidth, kHeight, 0},
                              other);
        if (!frame || !other)
            return;
        uint8_t* bits8;
        for (int k = 0; k < 2; ++k) {
            platform::DisplaySurface& surface = k == 0 ? *frame : *other;
            surface.Lock(&bits8, &pitch);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < pitch; ++x)
                    bits8[size_t(y) * size_t(pitch) + size_t(x)] = uint8_t(x * 7 + y * 3 + k * 101);
            if (k == 0)
                pixels.assign(bits8, bits8 + size_t(pitch) * kHeight);
            surface.Unlock();
        }
    }
    // The presenter sends the window only what changed: alternating two frames that differ
    // everywhere makes every timed present a whole one.
    bool Present(bool second = false) {
        const platform::ScreenRect all{0, 0, kWidth, kHeight};
        return primary->Blt(&all, second ? other.get() : frame.get(), &all, platform::kBltWait) == platform::DD_OK;
    }
    std::unique_ptr<platform::WindowService> service;
    platform::WindowHandle handle = 0;
    std::unique_ptr<platform::DisplayDevice> device;
    std::shared_ptr<platform::DisplaySurface> primary, frame, other;
    std::vector<uint8_t> pixels; // the frame's bytes
    int pitch = 0;
};

void CountPixels(benchmark::State& state) {
    state.counters["pixels"] = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void BM_Present(benchmark::State& state) {
    Window w(int(state.range(0)));
    if (!w.handle || !w.primary || !w.frame) {
        state.SkipWithError("no window");
        return;
    }
    bool second = false;
    for (auto _ : state)
        if (!w.Present(second = !second)) {
            state.SkipWithError("present failed");
            return;
        }
    CountPixels(state);
}

void BM_PresentMemcpy(benchmark::State& state) {
    const size_t bytes = size_t(kWidth) * kHeight * size_t(state.range(0) / 8);
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    CountPixels(state);
}

BENCHMARK(BM_Present)->ArgName("bits")->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PresentMemcpy)->ArgName("bits")->Arg(32)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The 32-bit frame shown on a 1280 x 1024 screen: scaled up to 1280 x 960 between black
// bars, as a full-screen game on such a display presents it, against a memcpy of the
// window's picture.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
const platform::ScreenRect kScaledDest{0, 32, 1280, 992};

struct ScaledFrames {
    ScaledFrames() : window(kScreenWidth, kScreenHeight) {
        for (int k = 0; k < 2; ++k) {
            frames[k].resize(size_t(kWidth) * kHeight);
            for (size_t i = 0; i < frames[k].size(); ++i)
                frames[k][i] = uint32_t((i + size_t(k) * 101) * 2654435761u);
        }
    }
    bool Present(int k) {
        return window.Present(reinterpret_cast<const uint8_t*>(frames[k].data()), kWidth * 4, kWidth, kHeight,
                              platform::PixelFormat::Rgb32(), {0, 0, kWidth, kHeight}, kScaledDest);
    }
    platform::HeadlessPresenter window;
    std::vector<uint32_t> frames[2];
};

void CountScreenPixels(benchmark::State& state) {
    state.counters["pixels"] = benchmark::Counter(double(kScreenWidth) * kScreenHeight * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void BM_PresentScaled(benchmark::State& state) {
    ScaledFrames f;
    int k = 0;
    for (auto _ : state) {
        f.Present(k ^= 1);
        benchmark::DoNotOptimize(f.window.frame.data());
    }
    CountScreenPixels(state);
}

void BM_PresentScaledMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kScreenWidth) * kScreenHeight, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    CountScreenPixels(state);
}

BENCHMARK(BM_PresentScaled)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PresentScaledMemcpy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

#ifdef HAVE_PIXMAN
// The 565 frame widened to x8r8g8b8 by pixman.
void BM_PresentPixman(benchmark::State& state) {
    std::vector<uint16_t> from(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = uint16_t(i * 2654435761u >> 7);
    std::vector<uint32_t> to(from.size());
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                                      reinterpret_cast<uint32_t*>(from.data()), kWidth * 2);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, to.data(), kWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(to.data());
    }
    pixman_image_unref(source);
    pixman_image_unref(dest);
    CountPixels(state);
}
BENCHMARK(BM_PresentPixman)->ArgName("bits")->Arg(16)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

// The picture the window shows, read back through its renderer or its surface.
bool Shown(std::vector<uint32_t>& out) {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; ++id)
        window = SDL_GetWindowFromID(id);
    if (!window)
        return false;
    out.assign(size_t(kWidth) * kHeight, 0);
    if (SDL_Renderer* renderer = SDL_GetRenderer(window))
        return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kWidth * 4) == 0;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w < kWidth || surface->h < kHeight || surface->format->BytesPerPixel != 4)
        return false;
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&out[size_t(y) * kWidth], static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch,
                    kWidth * 4);
    return true;
}

// The scaled frame, presented after the other one, shows each pixel's nearest source
// pixel and black bars.
bool SameScaledPicture() {
    ScaledFrames f;
    if (!f.Present(1) || !f.Present(0))
        return false;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            uint32_t want = 0xFF000000u;
            if (y >= kScaledDest.top && y < kScaledDest.bottom)
                want |= f.frames[0][size_t((y - kScaledDest.top) * kHeight / kScaledDest.Height()) * kWidth +
                                    size_t(x * kWidth / kScreenWidth)];
            if (f.window.frame[size_t(y) * kScreenWidth + size_t(x)] != want)
                return false;
        }
    return true;
}

// Each depth's frame presented once and read back.
bool SamePicture() {
    for (int bits : {32, 16}) {
        Window w(bits);
        std::vector<uint32_t> shown;
        if (!w.handle || !w.frame || !w.Present() || !Shown(shown))
            return false;
        if (bits == 32)
            std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());
        const platform::PixelFormat format = w.frame->Format();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &w.pixels[size_t(y) * size_t(w.pitch) + size_t(x * bits / 8)];
                const uint32_t v = bits == 16 ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] | p[1] << 8 | p[2] << 16);
                if ((shown[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF) != (platform::PixelToRgb(v, format) & 0xFFFFFF))
                    return false;
            }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    RequireSame(SamePicture(), "the window shows another picture");
    RequireSame(SameScaledPicture(), "the scaled frame shows another picture");
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Memcpy", " (goal <= 1.5 on the dummy driver, <= 3 under X)");
    reporter.AddTwin("Pixman", "pixman's 565 to 8888", " (goal <= 1.5)");
    reporter.SetCheck("", "the window shows the frame");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
