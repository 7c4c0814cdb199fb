// Video frames into memory images: 4:2:0 YCbCr (full range, BT.601 factors x 256) to
// ARGB, with an optional chroma key that makes the key colour transparent, a whole row
// at a time.
#include "framework/CpuLevel.h"
#include "framework/graphics/ChromaKey.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace Zestra {

namespace {

// One chroma row, once for the two luma rows that share it. Since 256 y is a whole
// multiple of 256, clamp(256 y + k) >> 8 is y + (k >> 8) saturated to 0..255, so each
// pair of pixels needs only three offsets, a luma loss and an alpha. The luma loss and
// the offsets are bounded where the bound changes no result, to fit 16-bit lanes:
// a loss from 255 up or an offset past +-256 saturates the same.
struct ChromaRow {
    std::vector<int16_t> loss, red, green, blue;
    std::vector<uint8_t> alpha;

    explicit ChromaRow(int pairs)
        : loss(size_t(pairs)), red(size_t(pairs)), green(size_t(pairs)), blue(size_t(pairs)), alpha(size_t(pairs)) {}

    // The pixel pair of luma y - lumaLoss (not below 0) and chroma cb, cr.
    void Set(int pair, int lumaLoss, int cb, int cr, uint32_t a) {
        int r = (359 * cr) >> 8, g = (-88 * cb - 183 * cr) >> 8, b = (453 * cb) >> 8;
        if (lumaLoss < 0) {  // a gain: max(y - loss, 0) is y - loss itself
            r -= lumaLoss, g -= lumaLoss, b -= lumaLoss;
            lumaLoss = 0;
        }
        const size_t i = size_t(pair);
        loss[i] = int16_t(std::min(lumaLoss, 255));
        red[i] = int16_t(std::clamp(r, -256, 256));
        green[i] = int16_t(std::clamp(g, -256, 256));
        blue[i] = int16_t(std::clamp(b, -256, 256));
        alpha[i] = uint8_t(a);
    }
    // A pair that the key removes: transparent black.
    void SetClear(int pair) { Set(pair, 255, 0, 0, 0), red[size_t(pair)] = green[size_t(pair)] = blue[size_t(pair)] = -256; }

    uint32_t Pixel(int pair, int luma, uint32_t a) const {
        const size_t i = size_t(pair);
        const int y = std::max(luma - loss[i], 0);
        auto channel = [y](int offset) { return uint32_t(std::clamp(y + offset, 0, 255)); };
        return a << 24 | channel(red[i]) << 16 | channel(green[i]) << 8 | channel(blue[i]);
    }

    // Pixels 2 x pair and 2 x pair + 1 of a row, for every pair; their alphas are the
    // pair's, or pixelAlphas[x] for pixel x when given.
    void Convert(const uint8_t* ys, uint32_t* d, const uint8_t* pixelAlphas = nullptr) const {
        const int pairs = int(loss.size());
        int pair = ConvertWide(ys, d, pixelAlphas);
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; pair + 8 <= pairs; pair += 8) {
            const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ys + 2 * pair));
            const __m128i lossPairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&loss[size_t(pair)]));
            const __m128i yLow = _mm_max_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(luma, zero), _mm_unpacklo_epi16(lossPairs, lossPairs)), zero);
            const __m128i yHigh = _mm_max_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(luma, zero), _mm_unpackhi_epi16(lossPairs, lossPairs)), zero);
            auto channel = [&](const std::vector<int16_t>& offsets) {
                const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&offsets[size_t(pair)]));
                return _mm_packus_epi16(_mm_add_epi16(yLow, _mm_unpacklo_epi16(o, o)), _mm_add_epi16(yHigh, _mm_unpackhi_epi16(o, o)));
            };
            const __m128i r = channel(red), g = channel(green), b = channel(blue);
            const __m128i a8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&alpha[size_t(pair)]));
            const __m128i a = pixelAlphas ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixelAlphas + 2 * pair))
                                          : _mm_unpacklo_epi8(a8, a8);
            const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
            const __m128i raLow = _mm_unpacklo_epi8(r, a), raHigh = _mm_unpackhi_epi8(r, a);
            __m128i* out = reinterpret_cast<__m128i*>(d + 2 * pair);
            _mm_storeu_si128(out, _mm_unpacklo_epi16(bgLow, raLow));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLow, raLow));
            _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
            _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
        }
#endif
        for (; pair < pairs; ++pair) {
            const uint32_t a = alpha[size_t(pair)];
            d[2 * pair] = Pixel(pair, ys[2 * pair], pixelAlphas ? pixelAlphas[2 * pair] : a);
            d[2 * pair + 1] = Pixel(pair, ys[2 * pair + 1], pixelAlphas ? pixelAlphas[2 * pair + 1] : a);
        }
    }

    // The same steps sixteen pairs at a time where the processor has AVX2; returns the
    // pairs done.
    int ConvertWide(const uint8_t* ys, uint32_t* d, const uint8_t* pixelAlphas) const;
    // Set(pair, 0, cb, cr, 255) for the pairs of a row of chroma from the start, eight at a
    // time where the processor has AVX2; returns the pairs done.
    int SetOpaqueWide(const uint8_t* us, const uint8_t* vs);
};

#if defined(__x86_64__) && defined(__GNUC__)
// Each 128-bit half does what Convert's SSE2 steps do for eight pairs: the first half the
// first eight pairs, the second the next eight.
// One channel's bytes of thirty-two pixels: each pair's offset added to both its lumas.
__attribute__((target("avx2"))) inline __m256i ChannelBytes(__m256i yLow, __m256i yHigh, const int16_t* offsets) {
    const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets));
    return _mm256_packus_epi16(_mm256_add_epi16(yLow, _mm256_unpacklo_epi16(o, o)),
                               _mm256_add_epi16(yHigh, _mm256_unpackhi_epi16(o, o)));
}

__attribute__((target("avx2"))) int ConvertGroups(const uint8_t* ys, uint32_t* d, int pairs, const int16_t* loss,
                                                  const int16_t* red, const int16_t* green, const int16_t* blue,
                                                  const uint8_t* alpha, const uint8_t* pixelAlphas) {
    const __m256i zero = _mm256_setzero_si256();
    int pair = 0;
    for (; pair + 16 <= pairs; pair += 16) {
        const __m256i luma = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys + 2 * pair));
        const __m256i lossPairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(loss + pair));
        const __m256i yLow = _mm256_max_epi16(
            _mm256_sub_epi16(_mm256_unpacklo_epi8(luma, zero), _mm256_unpacklo_epi16(lossPairs, lossPairs)), zero);
        const __m256i yHigh = _mm256_max_epi16(
            _mm256_sub_epi16(_mm256_unpackhi_epi8(luma, zero), _mm256_unpackhi_epi16(lossPairs, lossPairs)), zero);
        const __m256i r = ChannelBytes(yLow, yHigh, red + pair), g = ChannelBytes(yLow, yHigh, green + pair),
                      b = ChannelBytes(yLow, yHigh, blue + pair);
        // Thirty-two alphas in pixel order, as the channels' bytes lie.
        __m256i a;
        if (pixelAlphas) {
            a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixelAlphas + 2 * pair));
        } else {
            const __m256i a16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + pair)));
            a = _mm256_or_si256(a16, _mm256_slli_epi16(a16, 8));
        }
        const __m256i bgLow = _mm256_unpacklo_epi8(b, g), bgHigh = _mm256_unpackhi_epi8(b, g);
        const __m256i raLow = _mm256_unpacklo_epi8(r, a), raHigh = _mm256_unpackhi_epi8(r, a);
        const __m256i p0 = _mm256_unpacklo_epi16(bgLow, raLow), p1 = _mm256_unpackhi_epi16(bgLow, raLow);
        const __m256i p2 = _mm256_unpacklo_epi16(bgHigh, raHigh), p3 = _mm256_unpackhi_epi16(bgHigh, raHigh);
        __m256i* out = reinterpret_cast<__m256i*>(d + 2 * pair);
        _mm256_storeu_si256(out, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    return pair;
}

// The lanes back in order after a pack within each 128-bit half.
__attribute__((target("avx2"))) inline __m128i NarrowLanes(__m256i v) {
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32(v, v), 0x08));
}

__attribute__((target("avx2"))) inline __m256i OffsetBound(__m256i v) {
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_set1_epi32(-256)), _mm256_set1_epi32(256));
}

// Eight chroma samples less 128 in 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i ChromaLanes(const uint8_t* samples) {
    return _mm256_sub_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples))),
                            _mm256_set1_epi32(128));
}

// Set's steps for opaque pairs without a luma loss, in 32-bit lanes.
__attribute__((target("avx2"))) int OpaqueGroups(const uint8_t* us, const uint8_t* vs, int pairs, int16_t* loss,
                                                 int16_t* red, int16_t* green, int16_t* blue, uint8_t* alpha) {
    int pair = 0;
    for (; pair + 8 <= pairs; pair += 8) {
        const __m256i cb = ChromaLanes(us + pair), cr = ChromaLanes(vs + pair);
        const __m256i r = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(359), cr), 8);
        const __m256i g = _mm256_srai_epi32(_mm256_sub_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(-88), cb),
                                                             _mm256_mullo_epi32(_mm256_set1_epi32(183), cr)),
                                            8);
        const __m256i b = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(453), cb), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(loss + pair), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(red + pair), NarrowLanes(OffsetBound(r)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green + pair), NarrowLanes(OffsetBound(g)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + pair), NarrowLanes(OffsetBound(b)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(alpha + pair), _mm_set1_epi8(char(0xFF)));
    }
    return pair;
}

int ChromaRow::SetOpaqueWide(const uint8_t* us, const uint8_t* vs) {
    const bool avx2 = CpuLevel::HasAvx2();
    if (!avx2)
        return 0;
    return OpaqueGroups(us, vs, int(loss.size()), loss.data(), red.data(), green.data(), blue.data(), alpha.data());
}

int ChromaRow::ConvertWide(const uint8_t* ys, uint32_t* d, const uint8_t* pixelAlphas) const {
    const bool avx2 = CpuLevel::HasAvx2();
    if (!avx2)
        return 0;
    return ConvertGroups(ys, d, int(loss.size()), loss.data(), red.data(), green.data(), blue.data(), alpha.data(),
                         pixelAlphas);
}
#else
int ChromaRow::ConvertWide(const uint8_t*, uint32_t*, const uint8_t*) const { return 0; }
int ChromaRow::SetOpaqueWide(const uint8_t*, const uint8_t*) { return 0; }
#endif

} // namespace

bool MemoryImage::PrepareFrameBits(int w, int h) {
    FreePalette();
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > kMaxPixels)
        return false;
    if (w != width || h != height || !bits_ || bits_.Shared()) {
        bits_.reset();
        width = w;
        height = h;
        // Pixels a frame does not convert (an odd last column, a keyed frame of odd
        // width) start transparent black rather than undefined.
        std::memset(AllocateBits(), 0, PixelCount() * 4);
    }
    return true;
}

void MemoryImage::SetBitsFromYUV420(int w, int h, const uint8_t* yPlane, int yPitch, const uint8_t* uPlane,
                                    int uPitch, const uint8_t* vPlane, int vPitch) {
    if (!yPlane || !uPlane || !vPlane || !PrepareFrameBits(w, h))
        return;
    uint32_t* bits = GetBits();
    ChromaRow chroma(w / 2);
    for (int i = 0; i < h; ++i) {
        if (i % 2 == 0) {
            const uint8_t* us = uPlane + ptrdiff_t(i / 2) * uPitch;
            const uint8_t* vs = vPlane + ptrdiff_t(i / 2) * vPitch;
            for (int pair = chroma.SetOpaqueWide(us, vs); pair < w / 2; ++pair)
                chroma.Set(pair, 0, us[pair] - 128, vs[pair] - 128, 255);
        }
        chroma.Convert(yPlane + ptrdiff_t(i) * yPitch, bits + size_t(i) * size_t(w));
    }
    bits[PixelCount()] = kGuard;
    MarkBitsChanged();
    // Every pixel is opaque: nothing to look for when the frame is drawn.
    if (!forced) {
        HasAlpha = HasTrans = false;
        bitsChanged = false;
    }
}

namespace {

// The chroma of one row pair of a keyed frame: the pairs' offsets and alphas, and whether
// every alpha stayed 255 (the key took nothing from the row).
struct KeyedChroma {
    ChromaRow row;
    bool opaque = true;
    explicit KeyedChroma(int pairs) : row(pairs) {}

    void Set(const hxChromaKey& key, const uint8_t* us, const uint8_t* vs, int pairs) {
        const int kcb = key.keyCb, kcr = key.keyCr, kY = key.keyLuma2;
        const int tan256 = key.tanAngle256, inv256 = key.cotAngle256, f = key.alphaScale;
        int pair = SetWide(key, us, vs, pairs);
        for (; pair < pairs; ++pair) {
            const int cb = us[pair] - 128, cr = vs[pair] - 128;
            const int along = (kcb * cb + kcr * cr) >> 7;  // chroma along the key direction
            const int across = (kcb * cr - kcr * cb) >> 7; // and across it
            if ((tan256 * along) >> 8 < std::abs(across)) {
                row.Set(pair, 0, cb, cr, 255);
                continue;
            }
            const int q = std::abs((across * inv256) >> 8);
            const int distance = std::max(along - q, 0);
            const int m = distance * f;
            if (m >= 65280) {
                row.SetClear(pair);
                continue;
            }
            const uint32_t alpha = uint32_t(std::clamp(255 - (m >> 8), 0, 255));
            const int lumaLoss = (distance * kY) >> 7;
            const int cr2 = (q * kcr + across * kcb) >> 7;
            const int cb2 = (q * kcb - across * kcr) >> 7;
            row.Set(pair, lumaLoss, cb2, cr2, alpha);
        }
        uint8_t all = 255;
        for (uint8_t a : row.alpha)
            all &= a;
        opaque = all == 255;
    }

    // The same for whole groups of eight pairs in 32-bit lanes where the processor has
    // AVX2 (the same integer steps: products wrap as the scalar ones do on it); returns
    // the pairs done.
    int SetWide(const hxChromaKey& key, const uint8_t* us, const uint8_t* vs, int pairs);
};

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) int KeyGroups(const hxChromaKey& key, const uint8_t* us, const uint8_t* vs, int pairs,
                                              int16_t* loss, int16_t* red, int16_t* green, int16_t* blue,
                                              uint8_t* alpha) {
    const __m256i kcb = _mm256_set1_epi32(key.keyCb), kcr = _mm256_set1_epi32(key.keyCr);
    const __m256i kY = _mm256_set1_epi32(key.keyLuma2), tan256 = _mm256_set1_epi32(key.tanAngle256);
    const __m256i inv256 = _mm256_set1_epi32(key.cotAngle256), f = _mm256_set1_epi32(key.alphaScale);
    const __m256i zero = _mm256_setzero_si256(), k255 = _mm256_set1_epi32(255);
    const __m256i kMinus256 = _mm256_set1_epi32(-256);
    int pair = 0;
    for (; pair + 8 <= pairs; pair += 8) {
        const __m256i cb = ChromaLanes(us + pair), cr = ChromaLanes(vs + pair);
        const __m256i along =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(kcb, cb), _mm256_mullo_epi32(kcr, cr)), 7);
        const __m256i across =
            _mm256_srai_epi32(_mm256_sub_epi32(_mm256_mullo_epi32(kcb, cr), _mm256_mullo_epi32(kcr, cb)), 7);
        const __m256i unkeyed =
            _mm256_cmpgt_epi32(_mm256_abs_epi32(across), _mm256_srai_epi32(_mm256_mullo_epi32(tan256, along), 8));
        const __m256i q = _mm256_abs_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(across, inv256), 8));
        const __m256i distance = _mm256_max_epi32(_mm256_sub_epi32(along, q), zero);
        const __m256i m = _mm256_mullo_epi32(distance, f);
        const __m256i clear = _mm256_andnot_si256(unkeyed, _mm256_cmpgt_epi32(m, _mm256_set1_epi32(65279)));
        const __m256i keyedAlpha =
            _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(k255, _mm256_srai_epi32(m, 8)), zero), k255);
        const __m256i keyedLoss = _mm256_srai_epi32(_mm256_mullo_epi32(distance, kY), 7);
        const __m256i cr2 =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(q, kcr), _mm256_mullo_epi32(across, kcb)), 7);
        const __m256i cb2 =
            _mm256_srai_epi32(_mm256_sub_epi32(_mm256_mullo_epi32(q, kcb), _mm256_mullo_epi32(across, kcr)), 7);
        // The pair's luma loss, chroma and alpha as ChromaRow::Set takes them.
        __m256i lumaLoss = _mm256_blendv_epi8(keyedLoss, zero, unkeyed);
        __m256i c1 = _mm256_blendv_epi8(cb2, cb, unkeyed), c2 = _mm256_blendv_epi8(cr2, cr, unkeyed);
        const __m256i a = _mm256_blendv_epi8(keyedAlpha, k255, unkeyed);
        lumaLoss = _mm256_blendv_epi8(lumaLoss, k255, clear);
        c1 = _mm256_andnot_si256(clear, c1);
        c2 = _mm256_andnot_si256(clear, c2);
        __m256i r = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(359), c2), 8);
        __m256i g = _mm256_srai_epi32(_mm256_sub_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(-88), c1),
                                                       _mm256_mullo_epi32(_mm256_set1_epi32(183), c2)),
                                      8);
        __m256i b = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(453), c1), 8);
        // A gain (a negative loss) goes into the offsets: max(y - loss, 0) is y - loss itself.
        const __m256i gain = _mm256_min_epi32(lumaLoss, zero);
        r = _mm256_sub_epi32(r, gain), g = _mm256_sub_epi32(g, gain), b = _mm256_sub_epi32(b, gain);
        lumaLoss = _mm256_min_epi32(_mm256_max_epi32(lumaLoss, zero), k255);
        r = _mm256_blendv_epi8(OffsetBound(r), kMinus256, clear);
        g = _mm256_blendv_epi8(OffsetBound(g), kMinus256, clear);
        b = _mm256_blendv_epi8(OffsetBound(b), kMinus256, clear);
        const __m256i alphaOut = _mm256_andnot_si256(clear, a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(loss + pair), NarrowLanes(lumaLoss));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(red + pair), NarrowLanes(r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green + pair), NarrowLanes(g));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + pair), NarrowLanes(b));
        const __m128i alpha16 = NarrowLanes(alphaOut);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(alpha + pair), _mm_packus_epi16(alpha16, alpha16));
    }
    return pair;
}

int KeyedChroma::SetWide(const hxChromaKey& key, const uint8_t* us, const uint8_t* vs, int pairs) {
    const bool avx2 = CpuLevel::HasAvx2();
    if (!avx2)
        return 0;
    return KeyGroups(key, us, vs, pairs, row.loss.data(), row.red.data(), row.green.data(), row.blue.data(),
                     row.alpha.data());
}
#else
int KeyedChroma::SetWide(const hxChromaKey&, const uint8_t*, const uint8_t*, int) { return 0; }
#endif

// A keyed frame's edges are softened: each alpha drops to a third of the sum of itself and
// its two neighbours where that is lower, first along the rows, then along the columns,
// each pass reading the alphas as they were before it; the ends of a row keep theirs in
// the row pass, the first and last rows theirs in the column pass. Before, a pixel's alpha
// is its pair's, the same in both rows of a chroma row: the row pass is made once per
// chroma row from its pairs, and a pixel row's softened alphas from the row passes of its
// chroma row and the ones above and below, before the row is converted. The frame is
// written once.
class KeyedSoftening {
public:
    explicit KeyedSoftening(int w)
        : w_(w), opaqueRowPass_(size_t(w), 254), opaqueSoftened_(size_t(w), 253), softened_(size_t(w)) {
        // A row of 255s: (3 x 255 x 85) >> 8 = 254 in the row pass, between three such rows
        // (3 x 254 x 85) >> 8 = 253 in the column pass, 254 at the ends.
        opaqueRowPass_.front() = opaqueRowPass_.back() = 255;
        opaqueSoftened_.front() = opaqueSoftened_.back() = 254;
        for (std::vector<uint16_t>& rows : rowPasses_)
            rows.resize(size_t(w));
    }

    // The row pass of chroma row k, kept while the pixel rows of k + 1 are converted.
    void AddChromaRow(int k, const KeyedChroma& chroma) {
        Slot& slot = slots_[k % 3];
        slot.opaque = chroma.opaque;
        if (chroma.opaque) {
            slot.alphas = opaqueRowPass_.data();
        } else {
            RowPass(chroma.row.alpha.data(), w_ / 2, rowPasses_[k % 3].data());
            slot.alphas = rowPasses_[k % 3].data();
        }
    }

    // The softened alphas of pixel row i of h: its chroma row and the neighbouring pixel
    // rows' chroma rows added.
    const uint8_t* Row(int i, int h) {
        const Slot& here = slots_[(i / 2) % 3];
        if (i == 0 || i == h - 1) {
            ColumnPass(here.alphas, here.alphas, here.alphas, softened_.data(), w_, false);
            return softened_.data();
        }
        const Slot& above = slots_[((i - 1) / 2) % 3];
        const Slot& below = slots_[((i + 1) / 2) % 3];
        if (above.opaque && here.opaque && below.opaque)
            return opaqueSoftened_.data();
        ColumnPass(above.alphas, here.alphas, below.alphas, softened_.data(), w_, true);
        return softened_.data();
    }

private:
    static uint32_t Third(uint32_t sum) { return (sum * 85) >> 8; }

    // out[2p] and out[2p + 1] for pair alphas a: the row pass of a row whose pixel x has
    // alpha a[x / 2].
    static void RowPass(const uint8_t* a, int pairs, uint16_t* out) {
        int p = 1;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), k85 = _mm_set1_epi16(85);
        auto load = [&](int at) {
            return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + at)), zero);
        };
        // A third of a sum below 766: (sum x 85) >> 8 in 16-bit lanes.
        auto third = [&](__m128i sum) { return _mm_srli_epi16(_mm_mullo_epi16(sum, k85), 8); };
        for (; p + 9 <= pairs; p += 8) {
            const __m128i before = load(p - 1), here = load(p), after = load(p + 1);
            const __m128i twice = _mm_add_epi16(here, here);
            const __m128i even = _mm_min_epi16(here, third(_mm_add_epi16(before, twice)));
            const __m128i odd = _mm_min_epi16(here, third(_mm_add_epi16(twice, after)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * p), _mm_unpacklo_epi16(even, odd));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * p + 8), _mm_unpackhi_epi16(even, odd));
        }
#endif
        for (; p < pairs - 1; ++p) {
            out[2 * p] = uint16_t(std::min<uint32_t>(a[p], Third(a[p - 1] + 2u * a[p])));
            out[2 * p + 1] = uint16_t(std::min<uint32_t>(a[p], Third(2u * a[p] + a[p + 1])));
        }
        const int last = pairs - 1;
        out[0] = a[0];
        out[1] = uint16_t(std::min<uint32_t>(a[0], Third(2u * a[0] + a[1])));
        out[2 * last] = uint16_t(std::min<uint32_t>(a[last], Third(a[last - 1] + 2u * a[last])));
        out[2 * last + 1] = a[last];
    }

    // out[x] = here[x], lowered to a third of above[x] + here[x] + below[x] when lower.
    static void ColumnPass(const uint16_t* above, const uint16_t* here, const uint16_t* below, uint8_t* out, int w,
                           bool lower) {
        int x = 0;
#if defined(__SSE2__)
        const __m128i k85 = _mm_set1_epi16(85);
        auto pass = [&](int at) {
            auto load = [at](const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)); };
            const __m128i h = load(here);
            if (!lower)
                return h;
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(load(above), h), load(below));
            return _mm_min_epi16(h, _mm_srli_epi16(_mm_mullo_epi16(sum, k85), 8));
        };
        for (; x + 16 <= w; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(pass(x), pass(x + 8)));
#endif
        for (; x < w; ++x)
            out[x] = uint8_t(lower ? std::min<uint32_t>(here[x], Third(above[x] + here[x] + below[x])) : here[x]);
    }

    struct Slot {
        const uint16_t* alphas = nullptr;
        bool opaque = false;
    };
    int w_;
    std::vector<uint16_t> rowPasses_[3], opaqueRowPass_;
    std::vector<uint8_t> opaqueSoftened_, softened_;
    Slot slots_[3];
};

} // namespace

void MemoryImage::SetBitsFromYUV420Keyed(int w, int h, const uint8_t* yPlane, int yPitch, const uint8_t* uPlane,
                                         int uPitch, const uint8_t* vPlane, int vPitch, const hxChromaKey* keyIn) {
    if (!keyIn)
        return;
    hxChromaKey key = *keyIn;
    SetChromaKey(&key);
    if (!yPlane || !uPlane || !vPlane || !PrepareFrameBits(w, h))
        return;
    uint32_t* bits = GetBits();
    HasTrans = true;
    if (w % 2 == 0) {
        // The chroma of the next row pair is made one row early: the softened alphas of a
        // row depend on the row below.
        const int pairs = w / 2, chromaRows = (h + 1) / 2;
        KeyedChroma chroma[2] = {KeyedChroma(pairs), KeyedChroma(pairs)};
        std::optional<KeyedSoftening> softening;
        if (SoftensKeyedAlpha())
            softening.emplace(w);
        auto make = [&](int k) {
            chroma[k & 1].Set(key, uPlane + ptrdiff_t(k) * uPitch, vPlane + ptrdiff_t(k) * vPitch, pairs);
            if (softening)
                softening->AddChromaRow(k, chroma[k & 1]);
        };
        make(0);
        for (int i = 0; i < h; ++i) {
            const int k = i / 2;
            if (i % 2 == 1 && k + 1 < chromaRows)
                make(k + 1);
            chroma[k & 1].row.Convert(yPlane + ptrdiff_t(i) * yPitch, bits + size_t(i) * size_t(w),
                                      softening ? softening->Row(i, h) : nullptr);
        }
    }
    bits[PixelCount()] = kGuard;
    MarkBitsChanged();
}

bool MemoryImage::SoftensKeyedAlpha() const { return width % 2 == 0 && height % 2 == 0 && width >= 4 && height >= 4; }

} // namespace Zestra
