// Presenting a 1024 x 768 frame (32-bit and emulated 565) into a window through the SDL
// presenter, against a memcpy of the same frame. Runs on SDL's dummy video driver when no
// display is given.
#include "bench/RatioReporter.h"
#include "platform/DisplayService.h"
#include "platform/WindowService.h"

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
        uint8_t* bits8;
        int pitch;
        frame->Lock(&bits8, &pitch);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < pitch; ++x)
                bits8[size_t(y) * size_t(pitch) + size_t(x)] = uint8_t(x * 7 + y * 3);
        frame->Unlock();
    }
    std::unique_ptr<platform::WindowService> service;
    platform::WindowHandle handle = 0;
    std::unique_ptr<platform::DisplayDevice> device;
    std::shared_ptr<platform::DisplaySurface> primary, frame;
};

void BM_Present(benchmark::State& state) {
    Window w(int(state.range(0)));
    if (!w.handle || !w.primary || !w.frame) {
        state.SkipWithError("no window");
        return;
    }
    const platform::ScreenRect all{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        if (w.primary->Blt(&all, w.frame.get(), &all, platform::kBltWait) != platform::DD_OK) {
            state.SkipWithError("present failed");
            return;
        }
    }
    state.counters["pixels"] = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void BM_PresentMemcpy(benchmark::State& state) {
    const size_t bytes = size_t(kWidth) * kHeight * size_t(state.range(0) / 8);
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Present)->ArgName("bits")->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentMemcpy)->ArgName("bits")->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("Memcpy");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
