#include "framework/graphics/raster/OpaqueRow.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

namespace {

void PickOpaqueRowPlain(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du, size_t n) {
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const uint32_t t0 = row[u >> 16];
        u += du;
        const uint32_t t1 = row[u >> 16];
        u += du;
        const uint32_t t2 = row[u >> 16];
        u += du;
        const uint32_t t3 = row[u >> 16];
        u += du;
        d[k] = t0 | 0xFF000000u;
        d[k + 1] = t1 | 0xFF000000u;
        d[k + 2] = t2 | 0xFF000000u;
        d[k + 3] = t3 | 0xFF000000u;
    }
    for (; k < n; ++k, u += du)
        d[k] = row[u >> 16] | 0xFF000000u;
}

#if defined(__x86_64__) && defined(__GNUC__)
// A step of at most one texel (a picture drawn at its size or larger) keeps the texels of
// eight pixels within eight of the row: one load and one lane permute for eight pixels.
// False when the step is another.
__attribute__((target("avx2"))) bool PickOpaqueRowAvx2(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du,
                                                       size_t n, const uint32_t* end) {
    if (du > 0x10000u)
        return false;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i at = _mm256_add_epi32(_mm256_set1_epi32(int(u)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(du))));
    const __m256i stride = _mm256_set1_epi32(int(du * 8u));
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    // Blocks whose eight texels all lie before the texture's end.
    const size_t room = size_t(end - row);
    size_t k = 0;
    for (; k + 8 <= n && size_t(u >> 16) + 8 <= room; k += 8, u += du * 8u) {
        const __m256i first = _mm256_set1_epi32(int(u >> 16));
        const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + (u >> 16)));
        const __m256i picked = _mm256_permutevar8x32_epi32(texels, _mm256_sub_epi32(_mm256_srli_epi32(at, 16), first));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), _mm256_or_si256(picked, opaque));
        at = _mm256_add_epi32(at, stride);
    }
    PickOpaqueRowPlain(d + k, row, u, du, n - k);
    return true;
}

// Eight pixels' texels picked as above, tinted in 16-bit lanes (every product below 65536,
// so each lane holds exactly what the per-channel arithmetic gives), and stored.
__attribute__((target("avx2"))) size_t PickTintedRowAvx2(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du,
                                                         size_t n, const uint32_t* end, uint32_t red, uint32_t green,
                                                         uint32_t blue, uint32_t weight) {
    if (du > 0x10000u)
        return 0;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i at = _mm256_add_epi32(_mm256_set1_epi32(int(u)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(du))));
    const __m256i stride = _mm256_set1_epi32(int(du * 8u));
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    // Blue, green, red and alpha lanes; alpha comes out as 255 whatever its lanes hold.
    const __m256i factors = _mm256_set1_epi64x(int64_t(uint64_t(blue) | uint64_t(green) << 16 | uint64_t(red) << 32));
    const bool over = weight < 240;
    const __m256i kept = _mm256_set1_epi16(short(255 - weight)), laid = _mm256_set1_epi16(short(weight));
    const size_t room = size_t(end - row);
    size_t k = 0;
    for (; k + 8 <= n && size_t(u >> 16) + 8 <= room; k += 8, u += du * 8u) {
        const __m256i first = _mm256_set1_epi32(int(u >> 16));
        const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + (u >> 16)));
        const __m256i picked = _mm256_permutevar8x32_epi32(texels, _mm256_sub_epi32(_mm256_srli_epi32(at, 16), first));
        at = _mm256_add_epi32(at, stride);
        __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(picked, zero), factors), 8);
        __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(picked, zero), factors), 8);
        if (over) {
            const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k));
            low = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(low, laid), 8),
                                   _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), kept), 8));
            high = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(high, laid), 8),
                                    _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), kept), 8));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
    }
    return k;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void PickOpaqueRow(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du, size_t n, const uint32_t* end) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2() && PickOpaqueRowAvx2(d, row, u, du, n, end))
        return;
#else
    (void)end;
#endif
    PickOpaqueRowPlain(d, row, u, du, n);
}

size_t PickTintedRow(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du, size_t n, const uint32_t* end,
                     uint32_t red, uint32_t green, uint32_t blue, uint32_t weight) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasAvx2() && red <= 255 && green <= 255 && blue <= 255 && weight <= 255)
        return PickTintedRowAvx2(d, row, u, du, n, end, red, green, blue, weight);
#else
    (void)d, (void)row, (void)u, (void)du, (void)n, (void)end, (void)red, (void)green, (void)blue, (void)weight;
#endif
    return 0;
}
