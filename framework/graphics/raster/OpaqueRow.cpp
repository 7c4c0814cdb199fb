#include "framework/graphics/raster/OpaqueRow.h"

#include <cstring>

namespace {

// Built for the baseline processor and for wider registers; the loader picks one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void CopyWithAlpha(uint32_t* __restrict d, const uint32_t* __restrict s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        d[i] = s[i] | 0xFF000000u;
}

} // namespace

void CopyOpaqueRow(uint32_t* d, const uint32_t* s, size_t n, bool opaqueTexels) {
    // Opaque texels are the system's copy, which writes whole lines without reading them.
    if (opaqueTexels)
        std::memcpy(d, s, n * sizeof(uint32_t));
    else
        CopyWithAlpha(d, s, n);
}
