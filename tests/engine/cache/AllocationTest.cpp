// A look-up that finds its entry allocates nothing: widgets ask for their pictures
// every paint. The sanitizer build counts this thread's allocations while asked to.
#include "engine/cache/ResourceCache.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/engine/cache/CacheFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define COUNTS_ALLOCATIONS 1
// The sanitizer runtime's hook interface (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

#ifdef COUNTS_ALLOCATIONS
// The sanitizer's allocator serves malloc and new alike and reports every allocation here.
void OnAllocation(const volatile void*, size_t) {
    if (counting)
        ++allocations;
}
void OnFree(const volatile void*) {}
#endif

} // namespace

TEST(ResourceCacheAllocation, HitsAllocateNothing) {
#ifdef COUNTS_ALLOCATIONS
    static bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;
    ASSERT_TRUE(installed);
#else
    GTEST_SKIP() << "allocations are counted in the sanitizer build";
#endif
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
        cache.SetGameClock([&] { return now; }, [] { return 7; });
        const char* long_name = "Screen\\Scene_01\\A_Rather_Long_Object_Name_For_The_Test";
        ASSERT_TRUE(cache.GetImage(long_name));
        ASSERT_TRUE(cache.GetImage("b"));

        counting = true;
        long images = 0;
        for (int i = 0; i < 100; ++i) {
            images += cache.GetImage(long_name) != nullptr;
            images += cache.GetImage("B") != nullptr; // through the ".jpg" fall-back
            images += cache.GetHitMask(long_name) != nullptr;
        }
        counting = false;
        EXPECT_EQ(images, 300);
        EXPECT_EQ(allocations, 0);
    }
    Zestra::ReleaseGroupFileSystem();
}
