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

// Asks for the name every 10 ms until the picture's first pixel is wanted; a minute at the
// most, since the watcher's thread may wait long for a core on a busy machine.
Image WaitForPixel(hxResourceCache& cache, const char* name, uint32_t wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Image image;
    do {
        image = cache.GetImage(name);
        if (image && image->GetBits()[0] == wanted)
            return image;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return image;
}

// The picture is width x height with the first pixel given.
::testing::AssertionResult Shows(const Image& image, int width, int height, uint32_t pixel) {
    if (!image)
        return ::testing::AssertionFailure() << "no picture";
    if (image->width != width || image->height != height || image->GetBits()[0] != pixel)
        return ::testing::AssertionFailure() << image->width << "x" << image->height << ", first pixel 0x" << std::hex
                                             << image->GetBits()[0];
    return ::testing::AssertionSuccess();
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
    ASSERT_TRUE(Shows(second, 2, 2, 0xFF000002));
    EXPECT_TRUE(Shows(first, 2, 2, 0xFF000001)); // still whole for its holder

    // A folder made while the game runs is watched: its file arrives, then changes.
    WritePng(dir, "screen/new/b.png", 2, 2, 0xFF000003);
    ASSERT_TRUE(WaitForPixel(*cache, "screen\\new\\b", 0xFF000003));
    WritePng(dir, "screen/new/b.png", 2, 2, 0xFF000004);
    EXPECT_TRUE(Shows(WaitForPixel(*cache, "screen\\new\\b", 0xFF000004), 2, 2, 0xFF000004));

    // Half a file keeps the picture well past the quiet time; the whole file replaces it.
    // The picture kept is compared, not the object: a late notice of an earlier write may
    // decode the same whole file again.
    std::string whole = cache_fixtures::PngBytes(32, 32, 0xFF000005, true);
    dir.Write("screen/a.png", whole.substr(0, whole.size() / 2));
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(Shows(cache->GetImage("screen\\a"), 2, 2, 0xFF000002));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    dir.Write("screen/a.png", whole);
    Image third = WaitForPixel(*cache, "screen\\a", 0xFF000005);
    ASSERT_TRUE(Shows(third, 32, 32, 0xFF000005));

    // The watcher stops with the cache; what widgets hold stays.
    cache.reset();
    EXPECT_EQ(third->GetBits()[0], 0xFF000005u);
    Zestra::ReleaseGroupFileSystem();
}
