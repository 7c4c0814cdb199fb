/*
 * Counts one thread's allocations through hooks the address sanitizer calls on malloc and free.
 * The hooks stay in place once installed; a per-thread depth, raised and lowered by the counter
 * objects, decides whether an allocation adds to the thread's running total.
 */
#include "tests/support/AllocationCounter.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define COUNTS_ALLOCATIONS 1
// The sanitizer runtime's hook interface (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace testing_support {

namespace {
thread_local int counting = 0;
thread_local long allocations = 0;

#ifdef COUNTS_ALLOCATIONS
void OnAllocation(const volatile void*, size_t) {
    if (counting)
        ++allocations;
}
void OnFree(const volatile void*) {}
#endif
} // namespace

bool AllocationCounter::Available() {
#ifdef COUNTS_ALLOCATIONS
    // A static local, so the hooks go in once however often this is asked.
    static bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;
    return installed;
#else
    return false;
#endif
}

AllocationCounter::AllocationCounter() : start_(allocations) {
    Available();
    ++counting;
}

AllocationCounter::~AllocationCounter() { --counting; }

// The total is never reset, so counters can nest: one that started at 7 reads 5 when the total is
// 12.
long AllocationCounter::Count() const { return allocations - start_; }

size_t AllocationCounter::LiveHeapBytes() {
#ifdef COUNTS_ALLOCATIONS
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace testing_support
