// The image cache's look-up as widgets use it while painting: 10,000 requests per frame
// over 500 cached names, against a plain ordered map from name to image doing the same
// look-ups. Prints the ratio.
#include "engine/cache/hxResourceCache.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/FolderWatcher.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kNames = 500;
constexpr int kRequestsPerFrame = 10000;

// Names shaped like the game's: a screen folder, then the picture.
std::vector<std::string> MakeNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "screen\\scene_%02d\\object_%03d", i % 25, i);
        names.push_back(name);
    }
    return names;
}

// A program folder with one small picture per name, and a cache that has them all.
struct Scene {
    Scene() : names(MakeNames()) {
        folder = std::filesystem::temp_directory_path().string() + "/vesperin3-bench-cache-" + std::to_string(getpid()) + "/";
        ImageLib::Image picture;
        picture.Allocate(4, 4);
        std::fill(picture.pixels.get(), picture.pixels.get() + 16, 0xFF808080u);
        for (const std::string& name : names) {
            std::string path = folder + name + ".png";
            for (char& c : path)
                c = c == '\\' ? '/' : c;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            ImageLib::SavePngImage(path, picture);
        }
        Zestra::InitGroupFileSystem(folder);
        hxResourceCacheOptions options;
        options.folder = folder;
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        cache = std::make_unique<hxResourceCache>(std::move(options));
        for (const std::string& name : names)
            plain[name] = cache->GetImage(name).get();
        // The order widgets ask in does not follow the names.
        for (int i = 0; i < kRequestsPerFrame; ++i)
            requests.push_back(&names[size_t(i * 7919 % kNames)]);
    }
    ~Scene() {
        cache.reset();
        Zestra::ReleaseGroupFileSystem();
        std::filesystem::remove_all(folder);
    }

    std::vector<std::string> names;
    std::string folder;
    std::unique_ptr<hxResourceCache> cache;
    std::map<std::string, Zestra::MemoryImage*> plain;
    std::vector<const std::string*> requests;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_GetImage10000Of500(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        int width = 0;
        for (const std::string* name : scene.requests)
            width += scene.cache->GetImage(*name)->width;
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_GetImage10000Of500);

void BM_GetImage10000Of500Map(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        int width = 0;
        for (const std::string* name : scene.requests)
            width += scene.plain.find(*name)->second->width;
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_GetImage10000Of500Map);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("Map");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
