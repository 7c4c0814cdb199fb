#include "framework/graphics/BlitRows.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// Each kernel is built for the baseline processor, for AVX2 and for AVX-512, and the
// loader picks one by the processor's features (a clone named by a processor model is
// taken by that model alone); the loops are simple enough for the compiler to vectorise.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define BLIT_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define BLIT_CLONES
#endif

namespace Zestra {
namespace BlitRows {

namespace {

// x / 255 for x up to 255 x 255.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
// a x 255 / newA: the float quotient of these small integers truncates to the integer one.
inline uint32_t Weight(uint32_t a, uint32_t newA) {
    return uint32_t(int32_t(float(int32_t(a * 255)) / float(int32_t(newA))));
}
inline uint32_t Sat(uint32_t x) { return x < 255 ? x : 255; }
// blended where the source counts, else the destination as it was.
inline uint32_t Pick(uint32_t a, uint32_t blended, uint32_t d) {
    const uint32_t keep = uint32_t(a == 0) - 1u;
    return (blended & keep) | (d & ~keep);
}

} // namespace

BLIT_CLONES void Over(uint32_t* d, const uint32_t* s, int n) {
    for (int j = 0; j < n; ++j) {
        const uint32_t sv = s[j], dv = d[j], a = sv >> 24;
        const uint32_t newA = (dv >> 24) + Div255((255 - (dv >> 24)) * a);
        const uint32_t w = Weight(a, newA | uint32_t(newA == 0));
        const uint32_t rb = ((((sv & 0x00FF00FFu) * w) >> 8) + (((dv & 0x00FF00FFu) * (256 - w)) >> 8)) & 0x00FF00FFu;
        const uint32_t g = ((((sv & 0x0000FF00u) * w) >> 8) + (((dv & 0x0000FF00u) * (256 - w)) >> 8)) & 0x0000FF00u;
        d[j] = Pick(a, newA << 24 | rb | g, dv);
    }
}

BLIT_CLONES void SurfaceTint(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t at, uint32_t kr,
                             uint32_t kg, uint32_t kb) {
    for (int j = 0; j < n; ++j) {
        const uint32_t t = s[j], dv = d[j];
        const uint32_t a = Div255((t >> 24) * at), keep = 256 - a;
        const uint32_t r = ((((dv >> 16) & 0xFF) * keep + ((t >> 16) & 0xFF) * kr) >> 8) & 0xFF;
        const uint32_t g = ((((dv >> 8) & 0xFF) * keep + ((t >> 8) & 0xFF) * kg) >> 8) & 0xFF;
        const uint32_t b = (((dv & 0xFF) * keep + (t & 0xFF) * kb) >> 8) & 0xFF;
        d[j] = Pick(a, r << 16 | g << 8 | b, dv);
    }
}

BLIT_CLONES void FillOverRgb32(uint32_t* d, int n, uint32_t v, uint32_t keep) {
    for (int j = 0; j < n; ++j) {
        const uint32_t dv = d[j];
        d[j] = v + ((((dv & 0xFF00FFu) * keep) >> 8) & 0xFF00FFu) + ((((dv & 0xFF00u) * keep) >> 8) & 0xFF00u);
    }
}

BLIT_CLONES void FilteredOver(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
    for (int j = 0; j < n; ++j) {
        const uint32_t p = s[j], dv = d[j], a = p >> 24, ad = dv >> 24;
        const uint32_t r = ((((p >> 16) & 0xFF) * a) >> 8) + ((((dv >> 16) & 0xFF) * (256 - a)) >> 8);
        const uint32_t g = ((((p >> 8) & 0xFF) * a) >> 8) + ((((dv >> 8) & 0xFF) * (256 - a)) >> 8);
        const uint32_t b = (((p & 0xFF) * a) >> 8) + (((dv & 0xFF) * (256 - a)) >> 8);
        const uint32_t out = (ad + Div255((255 - ad) * a)) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
        d[j] = Pick(a, out, dv);
    }
}

namespace {

// Alpha 255 copies, alpha 0 keeps, any other alpha blends red and green as
// (d (256 - a) + s a) >> 8 and blue as (d (256 - a) >> 8) + (s a >> 8), opaque.
inline uint32_t OverOpaquePixel(uint32_t sv, uint32_t dv) {
    const uint32_t a = sv >> 24;
    if (a == 255)
        return sv;
    if (a == 0)
        return dv;
    const uint32_t rb = (((dv & 0x00FF00FFu) * (256 - a)) >> 8) + (((sv & 0x00FF00FFu) * a) >> 8);
    const uint32_t g = (((dv & 0x0000FF00u) * (256 - a)) >> 8) + (((sv & 0x0000FF00u) * a) >> 8);
    return 0xFF000000u | (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
}

#if defined(__x86_64__) && defined(__GNUC__)

// The blend of two pixels' 16-bit channels (blue lanes marked in blue); the alpha lanes
// come out as garbage and are replaced by the caller.
inline __m128i OverOpaqueTermsSse2(__m128i s16, __m128i d16, __m128i blue) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i p = _mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(256), a));
    const __m128i q = _mm_mullo_epi16(s16, a);
    const __m128i joint = _mm_srli_epi16(_mm_add_epi16(p, q), 8);
    const __m128i apart = _mm_add_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8));
    return _mm_or_si128(_mm_and_si128(blue, apart), _mm_andnot_si128(blue, joint));
}

void OverOpaqueSse2(uint32_t* d, const uint32_t* s, int n) {
    const __m128i zero = _mm_setzero_si128(), alphaBits = _mm_set1_epi32(int(0xFF000000u));
    const __m128i blue = _mm_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i alpha = _mm_and_si128(sv, alphaBits);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaBits), clear = _mm_cmpeq_epi32(alpha, zero);
        const int opaqueMask = _mm_movemask_epi8(opaque), clearMask = _mm_movemask_epi8(clear);
        if (clearMask == 0xFFFF)
            continue;
        if (opaqueMask == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
        const __m128i lo = OverOpaqueTermsSse2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), blue);
        const __m128i hi = OverOpaqueTermsSse2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), blue);
        __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), alphaBits);
        out = _mm_or_si128(_mm_and_si128(opaque, sv), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), out);
    }
    for (; j < n; ++j)
        d[j] = OverOpaquePixel(s[j], d[j]);
}

__attribute__((target("avx2"))) inline __m256i OverOpaqueTermsAvx2(__m256i s16, __m256i d16, __m256i blue) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m256i p = _mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(256), a));
    const __m256i q = _mm256_mullo_epi16(s16, a);
    const __m256i joint = _mm256_srli_epi16(_mm256_add_epi16(p, q), 8);
    const __m256i apart = _mm256_add_epi16(_mm256_srli_epi16(p, 8), _mm256_srli_epi16(q, 8));
    return _mm256_blendv_epi8(joint, apart, blue);
}

__attribute__((target("avx2"))) void OverOpaqueAvx2(uint32_t* d, const uint32_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256(), alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i blue = _mm256_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + j));
        const __m256i alpha = _mm256_and_si256(sv, alphaBits);
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, alphaBits), clear = _mm256_cmpeq_epi32(alpha, zero);
        const int opaqueMask = _mm256_movemask_epi8(opaque), clearMask = _mm256_movemask_epi8(clear);
        if (clearMask == -1)
            continue;
        if (opaqueMask == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + j), sv);
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + j));
        // Unpacking and packing within each 128-bit half keeps the pixel order.
        const __m256i lo =
            OverOpaqueTermsAvx2(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), blue);
        const __m256i hi =
            OverOpaqueTermsAvx2(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), blue);
        __m256i out = _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaBits);
        out = _mm256_blendv_epi8(out, sv, opaque);
        out = _mm256_blendv_epi8(out, dv, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + j), out);
    }
    OverOpaqueSse2(d + j, s + j, n - j);
}

#endif

} // namespace

void OverOpaque(uint32_t* d, const uint32_t* s, int n) { OverOpaqueRect(d, 0, s, 0, n, 1); }

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
__attribute__((target("avx2"))) void OverOpaqueRectAvx2(uint32_t* d, size_t dStride, const uint32_t* s,
                                                        size_t sStride, int n, int rows) {
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride)
        OverOpaqueAvx2(d, s, n);
}
} // namespace
#endif

void OverOpaqueRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        OverOpaqueRectAvx2(d, dStride, s, sStride, n, rows);
        return;
    }
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride)
        OverOpaqueSse2(d, s, n);
#else
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride)
        for (int j = 0; j < n; ++j)
            d[j] = OverOpaquePixel(s[j], d[j]);
#endif
}

namespace {

// Tinted blends of one pixel; over an opaque destination newA is 255 and w is a, and a
// source alpha of 0 gives the destination back by itself.
template <bool opaque>
inline uint32_t GreyTintPixel(uint32_t sv, uint32_t dv, uint32_t t, uint32_t at) {
    const uint32_t a = Div255((sv >> 24) * at);
    const uint32_t newA = opaque ? 255 : (dv >> 24) + Div255((255 - (dv >> 24)) * a);
    const uint32_t w = opaque ? a : Weight(a, newA | uint32_t(newA == 0));
    const uint32_t rb = ((((((sv & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu) * w) >> 8) +
                        (((dv & 0x00FF00FFu) * (256 - w)) >> 8);
    const uint32_t g = (((sv & 0x0000FF00u) * w * t) >> 16) + (((dv & 0x0000FF00u) * (256 - w)) >> 8);
    const uint32_t out = newA << 24 | (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
    return opaque ? out : Pick(a, out, dv);
}

template <bool opaque>
inline uint32_t ColorTintPixel(uint32_t sv, uint32_t dv, uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at) {
    const uint32_t a = Div255((sv >> 24) * at);
    const uint32_t newA = opaque ? 255 : (dv >> 24) + Div255((255 - (dv >> 24)) * a);
    const uint32_t w = opaque ? a : Weight(a, newA | uint32_t(newA == 0));
    const uint32_t r = (((sv >> 16) & 0xFF) * w * rt + ((dv >> 16) & 0xFF) * (256 - w) * 256) >> 16;
    const uint32_t g = (((((sv >> 8) & 0xFF) * w * gt) >> 8) + ((dv >> 8) & 0xFF) * (256 - w)) >> 8;
    const uint32_t b = (((sv & 0xFF) * w * bt) >> 16) + (((dv & 0xFF) * (256 - w)) >> 8);
    const uint32_t out = newA << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
    return opaque ? out : Pick(a, out, dv);
}

// Whether the eight destination pixels are all opaque.
inline bool OpaqueBlock(const uint32_t* d) {
    uint32_t all = 0xFF;
    for (int m = 0; m < 8; ++m)
        all &= d[m] >> 24;
    return all == 0xFF;
}

// Whether every destination pixel of the row is opaque: one pass the compiler widens.
inline bool OpaqueRow(const uint32_t* d, int n) {
    uint32_t all = 0xFF000000u;
    for (int j = 0; j < n; ++j)
        all &= d[j];
    return all == 0xFF000000u;
}

// An opaque row takes the opaque form whole; otherwise runs of whole blocks of eight
// opaque destination pixels do. The loops over a row, a run and a mixed block are plain
// loops the compiler vectorises.
template <bool grey>
__attribute__((always_inline)) inline void TintRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n,
                                                   uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at) {
    auto opaque = [&](int k) {
        d[k] = grey ? GreyTintPixel<true>(s[k], d[k], rt, at) : ColorTintPixel<true>(s[k], d[k], rt, gt, bt, at);
    };
    auto any = [&](int k) {
        d[k] = grey ? GreyTintPixel<false>(s[k], d[k], rt, at) : ColorTintPixel<false>(s[k], d[k], rt, gt, bt, at);
    };
    if (OpaqueRow(d, n)) {
        for (int k = 0; k < n; ++k)
            opaque(k);
        return;
    }
    int j = 0;
    while (j < n) {
        int end = j;
        while (end + 8 <= n && OpaqueBlock(d + end))
            end += 8;
        if (end > j) {
            for (int k = j; k < end; ++k)
                opaque(k);
        } else {
            end = j + 8 < n ? j + 8 : n;
            for (int k = j; k < end; ++k)
                any(k);
        }
        j = end;
    }
}

} // namespace

BLIT_CLONES void GreyTint(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t t, uint32_t at) {
    TintRow<true>(d, s, n, t, t, t, at);
}

BLIT_CLONES void ColorTint(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t rt, uint32_t gt,
                           uint32_t bt, uint32_t at) {
    TintRow<false>(d, s, n, rt, gt, bt, at);
}

BLIT_CLONES void TintRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows,
                          uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at) {
    const bool grey = rt == gt && gt == bt;
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride) {
        if (grey)
            TintRow<true>(d, s, n, rt, rt, rt, at);
        else
            TintRow<false>(d, s, n, rt, gt, bt, at);
    }
}

namespace {

// The additive forms; per colour channel the source term is
//   plain:       s
//   weighted:    s x a >> 8
//   tint:        s x k >> 8
//   tint+weight: s x k x a >> 16 for red and green, ((s x k >> 8) x a) >> 8 for blue,
// added to the destination with saturation, the alpha left as it was.
enum AddForm { kPlain, kWeighted, kTint, kTintWeighted };

template <AddForm form>
inline uint32_t AddPixel(uint32_t sv, uint32_t dv, uint32_t kr, uint32_t kg, uint32_t kb) {
    const uint32_t a = sv >> 24, sr = (sv >> 16) & 0xFF, sg = (sv >> 8) & 0xFF, sb = sv & 0xFF;
    uint32_t r, g, b;
    if (form == kPlain) {
        r = sr, g = sg, b = sb;
    } else if (form == kWeighted) {
        r = (sr * a) >> 8, g = (sg * a) >> 8, b = (sb * a) >> 8;
    } else if (form == kTint) {
        r = (sr * kr) >> 8, g = (sg * kg) >> 8, b = (sb * kb) >> 8;
    } else {
        r = (sr * kr * a) >> 16, g = (sg * kg * a) >> 16, b = (((sb * kb) >> 8) * a) >> 8;
    }
    return (dv & 0xFF000000u) | Sat(((dv >> 16) & 0xFF) + r) << 16 | Sat(((dv >> 8) & 0xFF) + g) << 8 |
           Sat((dv & 0xFF) + b);
}

#if defined(__x86_64__) && defined(__GNUC__)

// Source terms of the 16-bit channels of s (blue, green, red, alpha per pixel): k holds
// kb, kg, kr, 0 per pixel; blue is all ones in the blue channels. The same steps for
// four pixels (SSE2) and for eight (AVX2).
template <AddForm form>
inline __m128i AddTermsSse2(__m128i s16, __m128i k, __m128i blue) {
    if (form == kPlain)
        return s16;
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    if (form == kWeighted)
        return _mm_srli_epi16(_mm_mullo_epi16(s16, a), 8);
    const __m128i sk = _mm_mullo_epi16(s16, k);
    if (form == kTint)
        return _mm_srli_epi16(sk, 8);
    const __m128i redGreen = _mm_mulhi_epu16(sk, a);
    const __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(sk, 8), a), 8);
    return _mm_or_si128(_mm_and_si128(blue, b), _mm_andnot_si128(blue, redGreen));
}

template <AddForm form>
__attribute__((target("avx2"))) inline __m256i AddTermsAvx2(__m256i s16, __m256i k, __m256i blue) {
    if (form == kPlain)
        return s16;
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    if (form == kWeighted)
        return _mm256_srli_epi16(_mm256_mullo_epi16(s16, a), 8);
    const __m256i sk = _mm256_mullo_epi16(s16, k);
    if (form == kTint)
        return _mm256_srli_epi16(sk, 8);
    const __m256i redGreen = _mm256_mulhi_epu16(sk, a);
    const __m256i b = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(sk, 8), a), 8);
    return _mm256_or_si256(_mm256_and_si256(blue, b), _mm256_andnot_si256(blue, redGreen));
}

template <AddForm form>
void AddSse2(uint32_t* d, const uint32_t* s, int n, uint32_t kr, uint32_t kg, uint32_t kb) {
    const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k = _mm_setr_epi16(short(kb), short(kg), short(kr), 0, short(kb), short(kg), short(kr), 0);
    const __m128i blue = _mm_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
        if constexpr (form == kPlain) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), _mm_adds_epu8(dv, _mm_and_si128(sv, colour)));
            continue;
        }
        const __m128i lo = AddTermsSse2<form>(_mm_unpacklo_epi8(sv, zero), k, blue);
        const __m128i hi = AddTermsSse2<form>(_mm_unpackhi_epi8(sv, zero), k, blue);
        const __m128i terms = _mm_and_si128(_mm_packus_epi16(lo, hi), colour);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), _mm_adds_epu8(dv, terms));
    }
    for (; j < n; ++j)
        d[j] = AddPixel<form>(s[j], d[j], kr, kg, kb);
}

template <AddForm form>
__attribute__((target("avx2"))) void AddAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t kr, uint32_t kg,
                                             uint32_t kb) {
    const __m256i zero = _mm256_setzero_si256(), colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i k = _mm256_setr_epi16(short(kb), short(kg), short(kr), 0, short(kb), short(kg), short(kr), 0,
                                        short(kb), short(kg), short(kr), 0, short(kb), short(kg), short(kr), 0);
    const __m256i blue = _mm256_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + j));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + j));
        if constexpr (form == kPlain) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + j), _mm256_adds_epu8(dv, _mm256_and_si256(sv, colour)));
            continue;
        }
        // Unpacking and packing within each 128-bit half keeps the pixel order.
        const __m256i lo = AddTermsAvx2<form>(_mm256_unpacklo_epi8(sv, zero), k, blue);
        const __m256i hi = AddTermsAvx2<form>(_mm256_unpackhi_epi8(sv, zero), k, blue);
        const __m256i terms = _mm256_and_si256(_mm256_packus_epi16(lo, hi), colour);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + j), _mm256_adds_epu8(dv, terms));
    }
    AddSse2<form>(d + j, s + j, n - j, kr, kg, kb);
}

template <AddForm form>
void AddRow(uint32_t* d, const uint32_t* s, int n, uint32_t kr, uint32_t kg, uint32_t kb) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        AddAvx2<form>(d, s, n, kr, kg, kb);
    else
        AddSse2<form>(d, s, n, kr, kg, kb);
}

__attribute__((target("avx2"))) void AddPlainRectAvx2(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride,
                                                      int n, int rows) {
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride)
        AddAvx2<kPlain>(d, s, n, 0, 0, 0);
}

void AddPlainRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        AddPlainRectAvx2(d, dStride, s, sStride, n, rows);
        return;
    }
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride)
        AddSse2<kPlain>(d, s, n, 0, 0, 0);
}

#else

void AddPlainRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows) {
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride)
        for (int j = 0; j < n; ++j)
            d[j] = AddPixel<kPlain>(s[j], d[j], 0, 0, 0);
}


template <AddForm form>
void AddRow(uint32_t* d, const uint32_t* s, int n, uint32_t kr, uint32_t kg, uint32_t kb) {
    for (int j = 0; j < n; ++j)
        d[j] = AddPixel<form>(s[j], d[j], kr, kg, kb);
}

#endif

} // namespace

void Add(uint32_t* d, const uint32_t* s, int n, bool weighted) {
    if (weighted)
        AddRow<kWeighted>(d, s, n, 0, 0, 0);
    else
        AddRow<kPlain>(d, s, n, 0, 0, 0);
}

void AddRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows) {
    AddPlainRect(d, dStride, s, sStride, n, rows);
}

void AddTinted(uint32_t* d, const uint32_t* s, int n, bool weighted, uint32_t kr, uint32_t kg, uint32_t kb) {
    if (weighted)
        AddRow<kTintWeighted>(d, s, n, kr, kg, kb);
    else
        AddRow<kTint>(d, s, n, kr, kg, kb);
}

} // namespace BlitRows
} // namespace Zestra
