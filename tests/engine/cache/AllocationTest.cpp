// A look-up that finds its entry allocates nothing: widgets ask for their pictures
// every paint. The sanitizer build counts this thread's allocations while asked to.
#include "engine/cache/hxResourceCache.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/engine/cache/CacheFixtures.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(ResourceCacheAllocation, HitsAllocateNothing) {
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
    testing_support::TempDir dir;
    cache_fixtures::WritePng(dir, "screen/scene_01/a_rather_long_object_name_for_the_test.png", 2, 2, 0xFF000001);
    cache_fixtures::WritePng(dir, "b.jpg", 2, 2, 0xFF000001);
    Zestra::InitGroupFileSystem(dir.Path());
    {
        hxResourceCacheOptions options;
        options.folder = dir.Path();
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        hxResourceCache cache(std::move(options));
        float now = 1;
        // The clock stands still at 1, so no time passes for the cache between look-ups.
        cache.SetGameClock([&] { return now; }, [] { return 7; });
        // Capitals, backslashes and no extension, so the name must be matched to the file's path.
        // It is also too long for a string's inline buffer, so a copy made during a look-up would
        // be counted.
        const char* long_name = "Screen\\Scene_01\\A_Rather_Long_Object_Name_For_The_Test";
        ASSERT_TRUE(cache.GetImage(long_name));
        ASSERT_TRUE(cache.GetImage("b"));

        long images = 0;
        // Counting starts after both pictures are loaded. No mask was asked for before, so the
        // first mask request is counted too.
        testing_support::AllocationCounter counter;
        for (int i = 0; i < 100; ++i) {
            images += cache.GetImage(long_name) != nullptr;
            images += cache.GetImage("B") != nullptr; // through the ".jpg" fall-back
            images += cache.GetHitMask(long_name) != nullptr;
        }
        // Three look-ups in each of 100 rounds, summed because checks inside the loop could
        // allocate.
        EXPECT_EQ(images, 300);
        EXPECT_EQ(counter.Count(), 0);
    }
    // The cache is destroyed at the end of the block above, before the file system it reads from.
    Zestra::ReleaseGroupFileSystem();
}
