#include "framework/graphics/raster/OpaqueRow.h"

#include "framework/CpuLevel.h"

#include <initializer_list>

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
// eight pixels within eight of the row, and of sixteen within sixteen: one load and one
// lane permute (near) fetch them, for whole blocks whose texels all lie before the
// texture's end (room texels from the row's start). Any other step (a picture drawn
// smaller, or mirrored) gathers each lane's texel, which pays for the tint's work only.
// Eight pixels a step on AVX2, sixteen on AVX-512 (with its byte and word forms for the
// tint). Each returns how many of the first pixels it stored.

__attribute__((target("avx2"))) inline __m256i Fetch8(const uint32_t* row, uint32_t u, __m256i at, bool near) {
    const __m256i index = _mm256_srli_epi32(at, 16);
    if (!near)
        return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(row), index,
                                           _mm256_set1_epi32(-1), 4);
    const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + (u >> 16)));
    return _mm256_permutevar8x32_epi32(texels, _mm256_sub_epi32(index, _mm256_set1_epi32(int(u >> 16))));
}

// All sixteen lanes: the masked forms, the same for them, leave the compiler no unset
// register to warn about.
constexpr __mmask16 kAllLanes = 0xFFFF;

__attribute__((target("avx512f"))) inline __m512i Fetch16(const uint32_t* row, uint32_t u, __m512i at, bool near) {
    const __m512i index = _mm512_maskz_srli_epi32(kAllLanes, at, 16);
    if (!near)
        return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), kAllLanes, index, row, 4);
    const __m512i texels = _mm512_loadu_si512(row + (u >> 16));
    return _mm512_maskz_permutexvar_epi32(kAllLanes, _mm512_sub_epi32(index, _mm512_set1_epi32(int(u >> 16))),
                                          texels);
}

__attribute__((target("avx2"))) size_t PickOpaqueRowAvx2(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du,
                                                         size_t n, size_t room) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i at = _mm256_add_epi32(_mm256_set1_epi32(int(u)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(du))));
    const __m256i stride = _mm256_set1_epi32(int(du * 8u));
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    size_t k = 0;
    for (; k + 8 <= n && size_t(u >> 16) + 8 <= room; k += 8, u += du * 8u) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), _mm256_or_si256(Fetch8(row, u, at, true), opaque));
        at = _mm256_add_epi32(at, stride);
    }
    return k;
}

__attribute__((target("avx512f"))) size_t PickOpaqueRow512(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du,
                                                          size_t n, size_t room) {
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i at = _mm512_add_epi32(_mm512_set1_epi32(int(u)), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(int(du))));
    const __m512i stride = _mm512_set1_epi32(int(du * 16u));
    const __m512i opaque = _mm512_set1_epi32(int(0xFF000000u));
    size_t k = 0;
    for (; k + 16 <= n && size_t(u >> 16) + 16 <= room; k += 16, u += du * 16u) {
        _mm512_storeu_si512(d + k, _mm512_or_si512(Fetch16(row, u, at, true), opaque));
        at = _mm512_add_epi32(at, stride);
    }
    return k;
}

// The tint in 16-bit lanes: every product stays below 65536, so each lane holds exactly
// what the per-channel arithmetic gives. The factors are blue, green, red and 0 (alpha
// comes out as 255 whatever its lanes hold).
struct TintLanes {
    uint64_t factors;
    uint32_t weight;
};

__attribute__((target("avx2"))) size_t PickTintedRowAvx2(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du,
                                                         size_t n, size_t room, bool near, const TintLanes& tint) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i at = _mm256_add_epi32(_mm256_set1_epi32(int(u)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(du))));
    const __m256i stride = _mm256_set1_epi32(int(du * 8u));
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
    const __m256i factors = _mm256_set1_epi64x(int64_t(tint.factors));
    const bool over = tint.weight < 240;
    const __m256i kept = _mm256_set1_epi16(short(255 - tint.weight)), laid = _mm256_set1_epi16(short(tint.weight));
    size_t k = 0;
    for (; k + 8 <= n && (!near || size_t(u >> 16) + 8 <= room); k += 8, u += du * 8u) {
        const __m256i picked = Fetch8(row, u, at, near);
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

__attribute__((target("avx512f,avx512bw"))) size_t PickTintedRow512(uint32_t* d, const uint32_t* row, uint32_t u,
                                                                   uint32_t du, size_t n, size_t room, bool near,
                                                                   const TintLanes& tint) {
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i at = _mm512_add_epi32(_mm512_set1_epi32(int(u)), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(int(du))));
    const __m512i stride = _mm512_set1_epi32(int(du * 16u));
    const __m512i opaque = _mm512_set1_epi32(int(0xFF000000u)), zero = _mm512_setzero_si512();
    const __m512i factors = _mm512_set1_epi64(int64_t(tint.factors));
    const bool over = tint.weight < 240;
    const __m512i kept = _mm512_set1_epi16(short(255 - tint.weight)), laid = _mm512_set1_epi16(short(tint.weight));
    size_t k = 0;
    for (; k + 16 <= n && (!near || size_t(u >> 16) + 16 <= room); k += 16, u += du * 16u) {
        const __m512i picked = Fetch16(row, u, at, near);
        at = _mm512_add_epi32(at, stride);
        __m512i low = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(picked, zero), factors), 8);
        __m512i high = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(picked, zero), factors), 8);
        if (over) {
            const __m512i pixels = _mm512_loadu_si512(d + k);
            low = _mm512_add_epi16(_mm512_srli_epi16(_mm512_mullo_epi16(low, laid), 8),
                                   _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(pixels, zero), kept), 8));
            high = _mm512_add_epi16(_mm512_srli_epi16(_mm512_mullo_epi16(high, laid), 8),
                                    _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(pixels, zero), kept), 8));
        }
        _mm512_storeu_si512(d + k, _mm512_or_si512(_mm512_packus_epi16(low, high), opaque));
    }
    return k;
}

using Zestra::CpuLevel::HasAvx2;
using Zestra::CpuLevel::HasAvx512;
#endif

} // namespace

void PickOpaqueRow(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du, size_t n, const uint32_t* end) {
    size_t done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    // Permuted while the step allows and the texels last; the rest one by one, which here
    // is no slower than gathering.
    if (du <= 0x10000u && HasAvx2()) {
        const size_t room = size_t(end - row);
        if (HasAvx512())
            done = PickOpaqueRow512(d, row, u, du, n, room);
        done += PickOpaqueRowAvx2(d + done, row, u + du * uint32_t(done), du, n - done, room);
    }
#else
    (void)end;
#endif
    PickOpaqueRowPlain(d + done, row, u + du * uint32_t(done), du, n - done);
}

size_t PickTintedRow(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du, size_t n, const uint32_t* end,
                     uint32_t red, uint32_t green, uint32_t blue, uint32_t weight) {
    size_t done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (red <= 255 && green <= 255 && blue <= 255 && weight <= 255 && HasAvx2()) {
        const size_t room = size_t(end - row);
        const TintLanes tint{uint64_t(blue) | uint64_t(green) << 16 | uint64_t(red) << 32, weight};
        auto next = [&] { return u + du * uint32_t(done); };
        // Permuted while the step allows and the texels last, gathered for the rest.
        for (bool near : {du <= 0x10000u, false}) {
            if (HasAvx512())
                done += PickTintedRow512(d + done, row, next(), du, n - done, room, near, tint);
            done += PickTintedRowAvx2(d + done, row, next(), du, n - done, room, near, tint);
        }
    }
#else
    (void)d, (void)row, (void)u, (void)du, (void)n, (void)end, (void)red, (void)green, (void)blue, (void)weight;
#endif
    return done;
}
