#include "platform/FreshBuffers.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

void PrepareFreshBuffer(void* start, size_t bytes) {
    constexpr uintptr_t kPage = 4096, kLargePage = uintptr_t(2) << 20;
    if (!start || bytes < kPopulateBytes)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(start), last = first + bytes;
#ifdef MADV_HUGEPAGE
    const uintptr_t begin = (first + kLargePage - 1) & ~(kLargePage - 1), end = last & ~(kLargePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // advice only: a refusal changes nothing
#endif
#ifdef MADV_POPULATE_WRITE
    // Its pages mapped in one call: a fault per page costs far more, above all in a
    // virtual machine. Pages already there (reused memory) are left as they are.
    const uintptr_t pagesBegin = (first + kPage - 1) & ~(kPage - 1), pagesEnd = last & ~(kPage - 1);
    if (pagesEnd > pagesBegin)
        madvise(reinterpret_cast<void*>(pagesBegin), pagesEnd - pagesBegin, MADV_POPULATE_WRITE);
#endif
}

} // namespace platform
