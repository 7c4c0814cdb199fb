#include "framework/graphics/raster/OpaqueRow.h"

// Built for the baseline processor and for wider registers; the loader picks one. Opaque
// texels take the same loop: the system's copy of rows this long (a string move) is
// slower here than plain vector stores.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void CopyOpaqueRow(uint32_t* __restrict d, const uint32_t* __restrict s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        d[i] = s[i] | 0xFF000000u;
}
