#include "framework/graphics/BlitRows.h"

#include "framework/CpuLevel.h"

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

BLIT_CLONES void CopyRgb(uint32_t* d, const uint32_t* s, int n) {
    for (int j = 0; j < n; ++j)
        d[j] = s[j] & 0xFFFFFFu;
}

BLIT_CLONES void Fill32(uint32_t* d, int n, uint32_t v) {
    for (int j = 0; j < n; ++j)
        d[j] = v;
}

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

namespace {

BLIT_CLONES void SurfaceTintPlain(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t at,
                                  uint32_t kr, uint32_t kg, uint32_t kb) {
    for (int j = 0; j < n; ++j)
        d[j] = SurfaceTintPixel(s[j], d[j], at, kr, kg, kb);
}

#if defined(__x86_64__) && defined(__GNUC__)

// SurfaceTintPixel sixteen pixels at a time where the processor has AVX-512 (elsewhere the
// compiler's vectors of the plain loop): per channel the pixel's and the texel's bytes side
// by side in a 32-bit word, and one multiply-add of each word with (256 - a, k) gives
// d (256 - a) + t k, below 2^17; its second byte is the channel. With a = 0 the pixel
// stays as it was, its top byte too.
#define SURFACE_TINT_BYTES(B0, B1, B2, B3)                                                                     \
    B0, B1, B2, B3, B0 + 4, B1 + 4, B2 + 4, B3 + 4, B0 + 8, B1 + 8, B2 + 8, B3 + 8, B0 + 12, B1 + 12, B2 + 12, B3 + 12
// A byte index with its top bit set clears the byte; kNone plus 4, 8 or 12 keeps it set.
constexpr char kNone = char(-128);

// The 128-bit lane's bytes in all four lanes (the masked form leaves nothing unset).
__attribute__((target("avx512f"))) inline __m512i EveryLane(__m128i lane) {
    return _mm512_maskz_broadcast_i32x4(0xFFFF, lane);
}

// One channel of the sixteen pixels, in the byte the output mask puts it.
__attribute__((target("avx512f,avx512bw"))) inline __m512i SurfaceTintChannel512(__m512i p, __m512i t,
                                                                                 __m512i pixelByte, __m512i texelByte,
                                                                                 __m512i factors, __m512i out) {
    const __m512i pair = _mm512_or_si512(_mm512_shuffle_epi8(p, pixelByte), _mm512_shuffle_epi8(t, texelByte));
    return _mm512_shuffle_epi8(_mm512_madd_epi16(pair, factors), out);
}

__attribute__((target("avx512f,avx512bw"))) int SurfaceTint512(uint32_t* d, const uint32_t* s, int n, uint32_t at,
                                                              uint32_t kr, uint32_t kg, uint32_t kb) {
    const __m512i alphaTint = _mm512_set1_epi32(int(at)), one = _mm512_set1_epi32(1), full = _mm512_set1_epi32(256);
    const __m512i kB = _mm512_set1_epi32(int(kb << 16)), kG = _mm512_set1_epi32(int(kg << 16)),
                  kR = _mm512_set1_epi32(int(kr << 16));
    const __m512i pixelB = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(0, kNone, kNone, kNone))),
                  texelB = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(kNone, kNone, 0, kNone))),
                  pixelG = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(1, kNone, kNone, kNone))),
                  texelG = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(kNone, kNone, 1, kNone))),
                  pixelR = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(2, kNone, kNone, kNone))),
                  texelR = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(kNone, kNone, 2, kNone))),
                  outB = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(1, kNone, kNone, kNone))),
                  outG = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(kNone, 1, kNone, kNone))),
                  outR = EveryLane(_mm_setr_epi8(SURFACE_TINT_BYTES(kNone, kNone, 1, kNone)));
    int j = 0;
    for (; j + 16 <= n; j += 16) {
        const __m512i t = _mm512_loadu_si512(s + j);
        const __m512i p = _mm512_loadu_si512(d + j);
        const __m512i x = _mm512_mullo_epi16(_mm512_maskz_srli_epi32(0xFFFF, t, 24), alphaTint);
        const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(x, one), _mm512_maskz_srli_epi32(0xFFFF, x, 8));
        const __m512i a = _mm512_maskz_srli_epi32(0xFFFF, sum, 8);
        const __m512i keep = _mm512_sub_epi32(full, a);
        const __m512i tinted =
            _mm512_ternarylogic_epi32(SurfaceTintChannel512(p, t, pixelB, texelB, _mm512_or_si512(keep, kB), outB),
                                      SurfaceTintChannel512(p, t, pixelG, texelG, _mm512_or_si512(keep, kG), outG),
                                      SurfaceTintChannel512(p, t, pixelR, texelR, _mm512_or_si512(keep, kR), outR),
                                      0xFE); // a | b | c
        const __mmask16 kept = _mm512_cmpeq_epi32_mask(a, _mm512_setzero_si512());
        _mm512_storeu_si512(d + j, _mm512_mask_blend_epi32(kept, tinted, p));
    }
    return j;
}
#undef SURFACE_TINT_BYTES

#endif

} // namespace

void SurfaceTint(uint32_t* d, const uint32_t* s, int n, uint32_t at, uint32_t kr, uint32_t kg, uint32_t kb) {
    int done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    const bool avx512 = CpuLevel::HasAvx512();
    // The words hold the factors as they are only up to 255.
    if (avx512 && (at | kr | kg | kb) <= 255)
        done = SurfaceTint512(d, s, n, at, kr, kg, kb);
#endif
    SurfaceTintPlain(d + done, s + done, n - done, at, kr, kg, kb);
}

BLIT_CLONES void FillOverRgb32(uint32_t* d, int n, uint32_t v, uint32_t keep) {
    for (int j = 0; j < n; ++j)
        d[j] = OverRgb32(v, d[j], keep);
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
    const bool avx2 = CpuLevel::HasAvx2();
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

BLIT_CLONES void TintRectPlain(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows,
                               uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at) {
    const bool grey = rt == gt && gt == bt;
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride) {
        if (grey)
            TintRow<true>(d, s, n, rt, rt, rt, at);
        else
            TintRow<false>(d, s, n, rt, gt, bt, at);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)

// The opaque tinted blend with two channels to a 32-bit word: blue and red in its low and
// high 16 bits, and green and alpha in another, so that each 16-bit multiply serves two
// channels and no unpacking is needed. Per channel, with s k the tinted source (k the
// tint; at for the alpha word), a = (sa at) / 255 and q = d (256 - a), all within 16 bits:
//   green, and red in colour:  ((s k a >> 8) + q) >> 8
//   blue in colour:            (s k a >> 16) + (q >> 8)
//   red in grey:               (((s k >> 8) a) + q) >> 8
//   blue in grey:              (((s k >> 8) a) >> 8) + (q >> 8)
// which are the per-pixel forms above, bit for bit; (x a) >> 8 is the high half of x
// times a << 8. White (a fade) needs no multiply for s k >> 8: it is s - 1, or 0 for 0.
// Eight pixels at a time (AVX2) or sixteen (AVX-512).
enum TintKind { kColour, kGrey, kWhite };

template <TintKind kind>
__attribute__((target("avx2"))) inline __m256i TintOpaqueAvx2(__m256i sv, __m256i dv, __m256i kRb, __m256i kGa) {
    const __m256i low = _mm256_set1_epi32(0x00FF00FF), one = _mm256_set1_epi16(1), full = _mm256_set1_epi16(256);
    // The alpha word's low byte into the low (a) or high (a << 8) byte of both words.
    const __m256i alphaWords = _mm256_setr_epi32(int(0xFF02FF02u), int(0xFF06FF06u), int(0xFF0AFF0Au), int(0xFF0EFF0Eu),
                                                 int(0xFF02FF02u), int(0xFF06FF06u), int(0xFF0AFF0Au), int(0xFF0EFF0Eu));
    const __m256i alphaHigh = _mm256_setr_epi32(0x02FF02FF, 0x06FF06FF, 0x0AFF0AFF, 0x0EFF0EFF, 0x02FF02FF, 0x06FF06FF,
                                                0x0AFF0AFF, 0x0EFF0EFF);
    // The low bytes of the blue words stay out of their sums, which then come out apart.
    const __m256i sums = _mm256_set1_epi32(int(0xFFFFFF00u));
    const __m256i sRb = _mm256_and_si256(sv, low), sGa = _mm256_srli_epi16(sv, 8);
    const __m256i dRb = _mm256_and_si256(dv, low), dGa = _mm256_srli_epi16(dv, 8);
    const __m256i tGa = _mm256_mullo_epi16(sGa, kGa);
    // x / 255 for x up to 255 x 255 is (x + 1) 257 >> 16.
    const __m256i quotient = _mm256_mulhi_epu16(_mm256_add_epi16(tGa, one), _mm256_set1_epi16(257));
    const __m256i a = _mm256_shuffle_epi8(quotient, alphaWords), a8 = _mm256_shuffle_epi8(quotient, alphaHigh);
    const __m256i rest = _mm256_sub_epi16(full, a);
    __m256i pRb;
    if constexpr (kind == kWhite)
        pRb = _mm256_mullo_epi16(_mm256_subs_epu16(sRb, one), a);
    else if constexpr (kind == kGrey)
        pRb = _mm256_mullo_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sRb, kRb), 8), a);
    else
        pRb = _mm256_mulhi_epu16(_mm256_mullo_epi16(sRb, kRb), a8);
    const __m256i qRb = _mm256_mullo_epi16(dRb, rest);
    const __m256i rb =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_and_si256(pRb, sums), _mm256_and_si256(qRb, sums)), 8);
    const __m256i g = _mm256_add_epi16(_mm256_mulhi_epu16(tGa, a8), _mm256_mullo_epi16(dGa, rest));
    // Green is the high byte of its word, already in place; the alpha word gives way to opaque.
    return _mm256_or_si256(_mm256_or_si256(rb, _mm256_and_si256(g, _mm256_set1_epi32(0x0000FF00))),
                           _mm256_set1_epi32(int(0xFF000000u)));
}

// The constants of a draw, made once so that they stay in registers.
struct TintConstants512 {
    __m512i kRb, kGa, low, one, full, m257, alphaWords, alphaHigh, sums, ones, greenAndAlpha;
};

template <TintKind kind>
__attribute__((target("avx512f,avx512bw"))) inline __m512i TintOpaque512(__m512i sv, __m512i dv,
                                                                        const TintConstants512& c, __mmask32 lowWords) {
    const __m512i sRb = _mm512_and_si512(sv, c.low), sGa = _mm512_srli_epi16(sv, 8);
    const __m512i dRb = _mm512_and_si512(dv, c.low), dGa = _mm512_srli_epi16(dv, 8);
    const __m512i tGa = _mm512_mullo_epi16(sGa, c.kGa);
    // x / 255 for x up to 255 x 255 is (x + 1) 257 >> 16.
    const __m512i quotient = _mm512_mulhi_epu16(_mm512_add_epi16(tGa, c.one), c.m257);
    const __m512i a = _mm512_shuffle_epi8(quotient, c.alphaWords), a8 = _mm512_shuffle_epi8(quotient, c.alphaHigh);
    const __m512i rest = _mm512_sub_epi16(c.full, a);
    __m512i pRb;
    if constexpr (kind == kWhite)
        pRb = _mm512_mullo_epi16(_mm512_subs_epu16(sRb, c.one), a);
    else if constexpr (kind == kGrey)
        pRb = _mm512_mullo_epi16(_mm512_srli_epi16(_mm512_mullo_epi16(sRb, c.kRb), 8), a);
    else
        pRb = _mm512_mulhi_epu16(_mm512_mullo_epi16(sRb, c.kRb), a8);
    const __m512i qRb = _mm512_mullo_epi16(dRb, rest);
    const __m512i rb =
        _mm512_srli_epi16(_mm512_add_epi16(_mm512_and_si512(pRb, c.sums), _mm512_and_si512(qRb, c.sums)), 8);
    // The alpha words all ones, so that one step makes rb | green | 0xFF000000.
    const __m512i g =
        _mm512_mask_add_epi16(c.ones, lowWords, _mm512_mulhi_epu16(tGa, a8), _mm512_mullo_epi16(dGa, rest));
    return _mm512_ternarylogic_epi32(rb, g, c.greenAndAlpha, 0xF8);
}

// The blend of one pixel over any destination.
template <TintKind kind>
inline uint32_t TintPixel(uint32_t sv, uint32_t dv, uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at) {
    return kind == kColour ? ColorTintPixel<false>(sv, dv, rt, gt, bt, at) : GreyTintPixel<false>(sv, dv, rt, at);
}

template <TintKind kind>
__attribute__((target("avx2"))) void TintRectAvx2(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride,
                                                  int n, int rows, uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at) {
    const __m256i kRb = _mm256_set1_epi32(int(rt << 16 | bt)), kGa = _mm256_set1_epi32(int(at << 16 | gt));
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride) {
        int j = 0;
        for (; j + 8 <= n; j += 8) {
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + j));
            if (_mm256_testz_si256(sv, alphaBits))
                continue; // all transparent: the destination stays
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + j));
            if (!_mm256_testc_si256(dv, alphaBits)) {
                for (int k = j; k < j + 8; ++k)
                    d[k] = TintPixel<kind>(s[k], d[k], rt, gt, bt, at);
                continue;
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + j), TintOpaqueAvx2<kind>(sv, dv, kRb, kGa));
        }
        for (; j < n; ++j)
            d[j] = TintPixel<kind>(s[j], d[j], rt, gt, bt, at);
    }
}

template <TintKind kind>
__attribute__((target("avx512f,avx512bw"))) void TintRect512(uint32_t* d, size_t dStride, const uint32_t* s,
                                                             size_t sStride, int n, int rows, uint32_t rt, uint32_t gt,
                                                             uint32_t bt, uint32_t at) {
    TintConstants512 c;
    c.kRb = _mm512_set1_epi32(int(rt << 16 | bt));
    c.kGa = _mm512_set1_epi32(int(at << 16 | gt));
    c.low = _mm512_set1_epi32(0x00FF00FF);
    c.one = _mm512_set1_epi16(1);
    c.full = _mm512_set1_epi16(256);
    c.m257 = _mm512_set1_epi16(257);
    // The alpha word's low byte into the low (a) or high (a << 8) byte of both words.
    c.alphaWords = _mm512_set4_epi32(int(0xFF0EFF0Eu), int(0xFF0AFF0Au), int(0xFF06FF06u), int(0xFF02FF02u));
    c.alphaHigh = _mm512_set4_epi32(0x0EFF0EFF, 0x0AFF0AFF, 0x06FF06FF, 0x02FF02FF);
    // The low bytes of the blue words stay out of their sums, which then come out apart.
    c.sums = _mm512_set1_epi32(int(0xFFFFFF00u));
    c.ones = _mm512_set1_epi32(-1);
    c.greenAndAlpha = _mm512_set1_epi32(int(0xFF00FF00u));
    __m512i alphaBits = _mm512_set1_epi32(int(0xFF000000u));
    __mmask32 lowWords = 0x55555555u; // the green words
    // Opaque to the compiler, which would otherwise make them again in the loop.
    asm("" : "+v"(c.low), "+v"(c.sums), "+v"(c.ones), "+v"(c.greenAndAlpha), "+v"(alphaBits), "+v"(c.m257),
        "+v"(c.one), "+v"(c.full), "+Yk"(lowWords));
    for (int r = 0; r < rows; ++r, d += dStride, s += sStride) {
        int j = 0;
        for (; j + 16 <= n; j += 16) {
            const __m512i sv = _mm512_loadu_si512(s + j);
            if (!_mm512_test_epi32_mask(sv, alphaBits))
                continue; // all transparent: the destination stays
            const __m512i dv = _mm512_loadu_si512(d + j);
            if (_mm512_cmplt_epu32_mask(dv, alphaBits)) {
                for (int k = j; k < j + 16; ++k)
                    d[k] = TintPixel<kind>(s[k], d[k], rt, gt, bt, at);
                continue;
            }
            _mm512_storeu_si512(d + j, TintOpaque512<kind>(sv, dv, c, lowWords));
        }
        for (; j < n; ++j)
            d[j] = TintPixel<kind>(s[j], d[j], rt, gt, bt, at);
    }
}

#endif

} // namespace

void GreyTint(uint32_t* d, const uint32_t* s, int n, uint32_t t, uint32_t at) { TintRect(d, 0, s, 0, n, 1, t, t, t, at); }

void ColorTint(uint32_t* d, const uint32_t* s, int n, uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at) {
    TintRect(d, 0, s, 0, n, 1, rt, gt, bt, at);
}

void TintRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows, uint32_t rt,
              uint32_t gt, uint32_t bt, uint32_t at) {
#if defined(__x86_64__) && defined(__GNUC__)
    const bool avx512 = CpuLevel::HasAvx512(), avx2 = CpuLevel::HasAvx2();
    const TintKind kind = rt != gt || gt != bt ? kColour : rt == 255 ? kWhite : kGrey;
    if (avx512 || avx2) {
        auto rect = kind == kWhite  ? (avx512 ? TintRect512<kWhite> : TintRectAvx2<kWhite>)
                    : kind == kGrey ? (avx512 ? TintRect512<kGrey> : TintRectAvx2<kGrey>)
                                    : (avx512 ? TintRect512<kColour> : TintRectAvx2<kColour>);
        rect(d, dStride, s, sStride, n, rows, rt, gt, bt, at);
        return;
    }
#endif
    TintRectPlain(d, dStride, s, sStride, n, rows, rt, gt, bt, at);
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
    const bool avx2 = CpuLevel::HasAvx2();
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
    const bool avx2 = CpuLevel::HasAvx2();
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
