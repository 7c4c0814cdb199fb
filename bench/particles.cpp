// Particle sources painting 2,000 live particles per frame into a 1024 x 768 frame:
// half drawn stretched and half rotated, half of each additive, 24 x 24 pixels each;
// each frame also moves, ages, emits and expires them. Reports the time per frame and the
// pixels drawn per second.
//
// Twice: with a fresh drawing context, whose stretch is the smooth one ("smooth:1"), and
// with one set as the widget manager sets it on the 2D road, nearest ("smooth:0").
//
// The twin has pixman do the same pixel work: the draws of one frame, as the sources made
// them, composited by pixman each iteration (bench/PixmanParticles.h). Before timing, both sides draw
// that frame on the same picture and the pixels are compared.
#include "bench/PixelDifference.h"
#include "bench/RatioReporter.h"
#ifdef HAVE_PIXMAN
#include "bench/PixmanParticles.h"
#endif
#include "engine/cache/hxResourceCache.h"
#include "engine/fx/hxParticleSource.h"
#include "engine/ui/GameClock.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/Clock.h"
#include "platform/FolderWatcher.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768, kSize = 24, kPerSource = 500;
constexpr uint32_t kBackground = 0xFF203040;

struct Scene {
    Scene() {
        folder = std::filesystem::temp_directory_path().string() + "/vesperin3-bench-fx-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(folder);
        ImageLib::Image picture;
        picture.Allocate(16, 16);
        for (int i = 0; i < 256; ++i)
            picture.pixels[size_t(i)] = uint32_t(i % 16 * 16) << 24 | 0x00C08040u;
        spark.assign(picture.pixels.get(), picture.pixels.get() + 256);
        ImageLib::SavePngImage(folder + "spark.png", picture);
        Zestra::InitGroupFileSystem(folder);
        hxResourceCacheOptions options;
        options.folder = folder;
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        g_pHxResourceCache = new hxResourceCache(std::move(options));
        hxStartClock();
        clock.Advance(1000);
        platform::Srand(1);
        ClearTarget();
        for (int kind = 0; kind < 4; ++kind) {
            hxWidgetCreateInfo info{"fx", nullptr, "Particle Source", ""};
            auto source = std::make_unique<hxParticleSource>(&info);
            auto set = [&](const char* name, const char* value) { source->SetPropertyByName(name, value, 0); };
            set("Image", "spark.png");
            set("SourceX", "512");
            set("SourceY", "384");
            set("SourceR", "380");
            set("velocity_max", "40");
            set("size_min", "24");
            set("size_max", "24");
            set("t_min", "1");
            set("t_max", "1");
            set("ParticleBirthSpeed", "500");
            set("Color000", "0xffffffff");
            set("Color100", "0x80ff8040");
            set("AdditiveBlending", kind & 1 ? "1" : "0");
            if (kind & 2) {
                set("angular_min", "0.2");
                set("angular_max", "0.5");
            }
            sources.push_back(std::move(source));
        }
        // One second of frames: every source carries its full load from then on.
        for (int frame = 0; frame < 70; ++frame)
            Frame();
    }
    ~Scene() {
        sources.clear();
        delete g_pHxResourceCache;
        g_pHxResourceCache = nullptr;
        Zestra::ReleaseGroupFileSystem();
        std::filesystem::remove_all(folder);
    }
    void ClearTarget() {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, kBackground);
        target.SetBits(pixels.data(), kWidth, kHeight, true);
    }
    // fast: the drawing context as the widget manager sets it on the 2D road (the nearest
    // stretch); else a fresh one (the smooth stretch).
    size_t Frame(bool fast = false, bool advance = true) {
        if (advance)
            clock.AdvanceNs(16666667);
        Zestra::Graphics graphics(&target);
        graphics.SetFastStretch(fast);
        size_t live = 0;
        for (auto& source : sources) {
            source->PaintContent(&graphics);
            live += source->Particles().size();
        }
        return live;
    }

    platform::ManualClock clock{1000};
    platform::ScopedClock scope{&clock};
    std::string folder;
    std::vector<uint32_t> spark;
    NotingImage target;
    std::vector<std::unique_ptr<hxParticleSource>> sources;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_Paint2000Particles(benchmark::State& state) {
    Scene& scene = TheScene();
    const bool fast = state.range(0) == 0;
    size_t particles = 0;
    for (auto _ : state)
        particles += scene.Frame(fast);
    state.counters["particles/frame"] = double(particles) / double(state.iterations());
    state.counters["Mpix/s"] = benchmark::Counter(double(particles) * kSize * kSize / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Paint2000Particles)->ArgName("smooth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

#ifdef HAVE_PIXMAN
// One frame's draws, with the picture the sources made of them on a fresh frame.
std::vector<ParticleDraw> NoteFrame(bool fast, std::vector<uint32_t>* picture = nullptr) {
    Scene& scene = TheScene();
    std::vector<ParticleDraw> draws;
    scene.ClearTarget();
    scene.target.notes = &draws;
    scene.Frame(fast, false);
    scene.target.notes = nullptr;
    if (picture)
        picture->assign(scene.target.GetBits(), scene.target.GetBits() + size_t(kWidth) * kHeight);
    return draws;
}

// The frame pixman draws into, with the noted draws of one frame.
struct PixmanFrame {
    explicit PixmanFrame(std::vector<ParticleDraw> draws)
        : pixels(size_t(kWidth) * kHeight, kBackground),
          image(pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4)),
          particles(TheScene().spark, 16, 16, std::move(draws), image, kWidth, kHeight) {}
    ~PixmanFrame() { pixman_image_unref(image); }
    std::vector<uint32_t> pixels;
    pixman_image_t* image;
    PixmanParticles particles;
};

void BM_Paint2000ParticlesPixman(benchmark::State& state) {
    PixmanFrame frame(NoteFrame(state.range(0) == 0));
    for (auto _ : state) {
        frame.particles.Draw();
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_Paint2000ParticlesPixman)->ArgName("smooth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Of the pixels either side changed, the share further apart than kTolerance in a channel.
constexpr int kTolerance = 8;
constexpr double kMostApart = 0.05;

bool SamePixels(bool fast) {
    std::vector<uint32_t> ours;
    PixmanFrame theirs(NoteFrame(fast, &ours));
    theirs.particles.Draw();
    const std::vector<uint32_t> background(ours.size(), kBackground);
    const PixelDifference d = ComparePixels(ours.data(), theirs.pixels.data(), ours.size(), kTolerance, background.data());
    std::printf("%zu pixels drawn, %.1f %% more than %d apart\n", d.drawn, 100.0 * d.ShareApart(), kTolerance);
    return d.drawn > 0 && d.ShareApart() <= kMostApart;
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef HAVE_PIXMAN
    RequireSame(SamePixels(false) && SamePixels(true), "pixman draws other pixels");
#endif
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Pixman", " (goal <= 0.35)");
#ifdef HAVE_PIXMAN
    reporter.SetCheck("", "pixels within " + std::to_string(kTolerance) + " of pixman's but " +
                              std::to_string(int(kMostApart * 100)) + " %");
#endif
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
