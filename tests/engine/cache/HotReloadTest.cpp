// Hot reload end to end: a real folder, the real watcher and the system clock, with a
// short quiet time.
#include "engine/cache/hxResourceCache.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/engine/cache/CacheFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using cache_fixtures::WritePng;
using Image = std::shared_ptr<Zestra::MemoryImage>;

namespace {

constexpr uint32_t kQuietMs = 50;

// Asks for the name every 10 ms, up to five seconds, until the picture's first pixel is wanted.
Image WaitForPixel(hxResourceCache& cache, const char* name, uint32_t wanted) {
    Image image;
    for (int i = 0; i < 500; ++i) {
        image = cache.GetImage(name);
        if (image && image->GetBits()[0] == wanted)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return image;
}

} // namespace

TEST(HotReload, ChangedFilesReloadThroughTheRealWatcher) {
    testing_support::TempDir dir;
    WritePng(dir, "screen/a.png", 2, 2, 0xFF000001);
    Zestra::InitGroupFileSystem(dir.Path());
    hxResourceCacheOptions options;
    options.folder = dir.Path();
    options.quietMs = kQuietMs;
    auto cache = std::make_unique<hxResourceCache>(std::move(options));
    ASSERT_TRUE(cache->Watching());

    Image first = cache->GetImage("Screen\\A");
    ASSERT_TRUE(first);
    WritePng(dir, "screen/a.png", 2, 2, 0xFF000002);
    Image second = WaitForPixel(*cache, "Screen\\A", 0xFF000002);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetBits()[0], 0xFF000002u);
    EXPECT_EQ(first->GetBits()[0], 0xFF000001u); // still whole for its holder

    // A folder made while the game runs is watched: its file arrives, then changes.
    WritePng(dir, "screen/new/b.png", 2, 2, 0xFF000003);
    ASSERT_TRUE(WaitForPixel(*cache, "screen\\new\\b", 0xFF000003));
    WritePng(dir, "screen/new/b.png", 2, 2, 0xFF000004);
    EXPECT_EQ(WaitForPixel(*cache, "screen\\new\\b", 0xFF000004)->GetBits()[0], 0xFF000004u);

    // Half a file keeps the picture well past the quiet time; the whole file replaces it.
    std::string whole = cache_fixtures::PngBytes(32, 32, 0xFF000005, true);
    dir.Write("screen/a.png", whole.substr(0, whole.size() / 2));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(cache->GetImage("screen\\a"), second);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    dir.Write("screen/a.png", whole);
    Image third = WaitForPixel(*cache, "screen\\a", 0xFF000005);
    EXPECT_EQ(third->width, 32);

    // The watcher stops with the cache; what widgets hold stays.
    cache.reset();
    EXPECT_EQ(third->GetBits()[0], 0xFF000005u);
    Zestra::ReleaseGroupFileSystem();
}
