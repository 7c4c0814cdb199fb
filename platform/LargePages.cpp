/*
 * Advises the kernel to back the whole 2 MB blocks inside a buffer with huge pages.
 */
#include "platform/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

void AdviseLargePages(void* start, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    if (!start || bytes < kLargePage)
        return;
    // Start rounds up and end rounds down: a buffer from 1 MB to 7 MB is advised from 2 MB to 6
    // MB.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(kLargePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // advice only: a refusal changes nothing
#else
    (void)start;
    (void)bytes;
#endif
}

} // namespace platform
