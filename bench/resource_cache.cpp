// The image cache's look-up as widgets use it while painting: 10,000 requests per frame
// over 500 cached names, against an absl::flat_hash_map from the cache's form of a name
// (lower case, backslashes) to its image doing the same look-ups: the request's name put
// into that form, then found. Before timing, every request must find the same image.
#include "engine/cache/hxResourceCache.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/FolderWatcher.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_ABSL
#include <absl/container/flat_hash_map.h>
#endif

#include <cctype>
#include <cstdio>
#include <filesystem>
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
        // The order widgets ask in does not follow the names, nor their spelling.
        for (int i = 0; i < kRequestsPerFrame; ++i) {
            std::string name = names[size_t(i * 7919 % kNames)];
            if (i % 3 == 1)
                for (char& c : name)
                    c = c == '\\' ? '/' : c;
            else if (i % 3 == 2)
                for (char& c : name)
                    c = char(std::toupper((unsigned char)c));
            requests.push_back(name);
        }
#ifdef HAVE_ABSL
        for (const std::string& name : names)
            peer[KeyOf(name)] = cache->GetImage(name).get();
#endif
    }
    ~Scene() {
        cache.reset();
        Zestra::ReleaseGroupFileSystem();
        std::filesystem::remove_all(folder);
    }

    std::vector<std::string> names;
    std::string folder;
    std::unique_ptr<hxResourceCache> cache;
    std::vector<std::string> requests;
#ifdef HAVE_ABSL
    absl::flat_hash_map<std::string, Zestra::MemoryImage*> peer;
    std::string key;
    // The name in the form the cache keeps it, in a buffer kept for reuse.
    const std::string& KeyOf(const std::string& name) {
        key.assign(name);
        for (char& c : key)
            c = c == '/' ? '\\' : char(std::tolower((unsigned char)c));
        return key;
    }
    Zestra::MemoryImage* Peer(const std::string& name) {
        auto it = peer.find(KeyOf(name));
        return it == peer.end() ? nullptr : it->second;
    }
#endif
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_GetImage10000Of500(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        int width = 0;
        for (const std::string& name : scene.requests)
            width += scene.cache->GetImage(name)->width;
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_GetImage10000Of500);

#ifdef HAVE_ABSL
void BM_GetImage10000Of500Absl(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        int width = 0;
        for (const std::string& name : scene.requests)
            width += scene.Peer(name)->width;
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_GetImage10000Of500Absl);

bool SameImages() {
    Scene& scene = TheScene();
    for (const std::string& name : scene.requests)
        if (scene.cache->GetImage(name).get() != scene.Peer(name) || !scene.Peer(name))
            return false;
    return true;
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef HAVE_ABSL
    RequireSame(SameImages(), "the look-ups find different images");
#endif
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Absl", " (goal <= 1.5)");
    reporter.SetCheck("", "same image for each of 10,000 requests");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
