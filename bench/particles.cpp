// Particle sources painting 2,000 live particles per frame into a 1024 x 768 frame:
// half drawn stretched and half rotated, half of each additive, 24 x 24 pixels each.
// Reports the time per frame and the pixels drawn per second.
#include "engine/cache/hxResourceCache.h"
#include "engine/fx/hxParticleSource.h"
#include "engine/ui/GameClock.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/Clock.h"
#include "platform/FolderWatcher.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSize = 24;
constexpr int kPerSource = 500;

struct Scene {
    Scene() {
        folder = std::filesystem::temp_directory_path().string() + "/vesperin3-bench-fx-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(folder);
        ImageLib::Image picture;
        picture.Allocate(16, 16);
        for (int i = 0; i < 256; ++i)
            picture.pixels[size_t(i)] = uint32_t(i % 16 * 16) << 24 | 0x00C08040u;
        ImageLib::SavePngImage(folder + "spark.png", picture);
        Zestra::InitGroupFileSystem(folder);
        hxResourceCacheOptions options;
        options.folder = folder;
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        g_pHxResourceCache = new hxResourceCache(std::move(options));
        hxStartClock();
        clock.Advance(1000);
        platform::Srand(1);
        target.Create(1024, 768);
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
    size_t Frame() {
        clock.AdvanceNs(16666667);
        Zestra::Graphics graphics(&target);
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
    Zestra::MemoryImage target;
    std::vector<std::unique_ptr<hxParticleSource>> sources;
};

void BM_Paint2000Particles(benchmark::State& state) {
    static Scene scene;
    size_t particles = 0;
    for (auto _ : state)
        particles += scene.Frame();
    state.counters["particles/frame"] = double(particles) / double(state.iterations());
    state.counters["Mpix/s"] = benchmark::Counter(double(particles) * kSize * kSize / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Paint2000Particles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
