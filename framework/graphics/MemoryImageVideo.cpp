// Video frames into memory images: 4:2:0 YCbCr (full range, BT.601 factors x 256) to
// ARGB, with an optional chroma key that makes the key colour transparent, a whole row
// at a time.
#include "framework/graphics/ChromaKey.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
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

    uint32_t Pixel(int pair, int luma) const {
        const size_t i = size_t(pair);
        const int y = std::max(luma - loss[i], 0);
        auto channel = [y](int offset) { return uint32_t(std::clamp(y + offset, 0, 255)); };
        return uint32_t(alpha[i]) << 24 | channel(red[i]) << 16 | channel(green[i]) << 8 | channel(blue[i]);
    }

    // Pixels 2 x pair and 2 x pair + 1 of a row, for every pair.
    void Convert(const uint8_t* ys, uint32_t* d) const {
        const int pairs = int(loss.size());
        int pair = 0;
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
            const __m128i a = _mm_unpacklo_epi8(a8, a8);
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
            d[2 * pair] = Pixel(pair, ys[2 * pair]);
            d[2 * pair + 1] = Pixel(pair, ys[2 * pair + 1]);
        }
    }
};

} // namespace

bool MemoryImage::PrepareFrameBits(int w, int h) {
    FreePalette();
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > kMaxPixels)
        return false;
    if (w != width || h != height || !bits_) {
        bits_.reset();
        width = w;
        height = h;
        AllocateBits();
        // Pixels a frame does not convert (an odd last column, a keyed frame of odd
        // width) start transparent black rather than undefined.
        std::memset(bits_.get(), 0, PixelCount() * 4);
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
            for (int pair = 0; pair < w / 2; ++pair)
                chroma.Set(pair, 0, us[pair] - 128, vs[pair] - 128, 255);
        }
        chroma.Convert(yPlane + ptrdiff_t(i) * yPitch, bits + size_t(i) * size_t(w));
    }
    bits[PixelCount()] = kGuard;
    MarkBitsChanged();
}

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
        const int kcb = key.keyCb, kcr = key.keyCr, kY = key.keyLuma2;
        const int tan256 = key.tanAngle256, inv256 = key.cotAngle256, f = key.alphaScale;
        ChromaRow chroma(w / 2);
        for (int i = 0; i < h; ++i) {
            if (i % 2 == 0) {
                const uint8_t* us = uPlane + ptrdiff_t(i / 2) * uPitch;
                const uint8_t* vs = vPlane + ptrdiff_t(i / 2) * vPitch;
                for (int pair = 0; pair < w / 2; ++pair) {
                    const int cb = us[pair] - 128, cr = vs[pair] - 128;
                    const int along = (kcb * cb + kcr * cr) >> 7;  // chroma along the key direction
                    const int across = (kcb * cr - kcr * cb) >> 7; // and across it
                    if ((tan256 * along) >> 8 < std::abs(across)) {
                        chroma.Set(pair, 0, cb, cr, 255);
                        continue;
                    }
                    const int q = std::abs((across * inv256) >> 8);
                    const int distance = std::max(along - q, 0);
                    const int m = distance * f;
                    if (m >= 65280) {
                        chroma.SetClear(pair);
                        continue;
                    }
                    const uint32_t alpha = uint32_t(std::clamp(255 - (m >> 8), 0, 255));
                    const int lumaLoss = (distance * kY) >> 7;
                    const int cr2 = (q * kcr + across * kcb) >> 7;
                    const int cb2 = (q * kcb - across * kcr) >> 7;
                    chroma.Set(pair, lumaLoss, cb2, cr2, alpha);
                }
            }
            chroma.Convert(yPlane + ptrdiff_t(i) * yPitch, bits + size_t(i) * size_t(w));
        }
    }
    SmoothKeyedAlpha();
    bits[PixelCount()] = kGuard;
    MarkBitsChanged();
}

namespace {

// Lowers the alpha of pixels from..to - 1 of a row to (a + b + c) x 85 >> 8 at the same x
// wherever that is lower.
void LowerAlphas(uint32_t* row, const uint32_t* a, const uint32_t* b, const uint32_t* c, int from, int to) {
    int x = from;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0xFFFFFF);
    auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    for (; x + 4 <= to; x += 4) {
        const __m128i sum = _mm_add_epi32(_mm_add_epi32(load(a + x), load(b + x)), load(c + x));
        const __m128i times85 = _mm_add_epi32(_mm_add_epi32(sum, _mm_slli_epi32(sum, 2)),
                                              _mm_add_epi32(_mm_slli_epi32(sum, 4), _mm_slli_epi32(sum, 6)));
        const __m128i n = _mm_srli_epi32(times85, 8);
        const __m128i p = load(row + x);
        const __m128i lower = _mm_cmpgt_epi32(_mm_srli_epi32(p, 24), n);
        const __m128i lowered = _mm_or_si128(_mm_and_si128(p, colour), _mm_slli_epi32(n, 24));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                         _mm_or_si128(_mm_and_si128(lower, lowered), _mm_andnot_si128(lower, p)));
    }
#endif
    for (; x < to; ++x) {
        const uint32_t n = ((a[x] + b[x] + c[x]) * 85) >> 8;
        if (n < (row[x] >> 24))
            row[x] = (row[x] & 0x00FFFFFFu) | n << 24;
    }
}

} // namespace

// Each alpha drops to a third of the sum of itself and its two neighbours where that is
// lower: first along the rows, then along the columns, each pass reading the alphas as
// they were before it.
void MemoryImage::SmoothKeyedAlpha() {
    const int w = width, h = height;
    if (w % 2 != 0 || h % 2 != 0 || w < 4 || h < 4)
        return;
    uint32_t* bits = GetBits();
    std::vector<uint32_t> alphas(size_t(w) * 3);
    uint32_t* above = alphas.data();
    uint32_t* here = above + w;
    uint32_t* below = here + w;
    auto take = [w](const uint32_t* row, uint32_t* out) {
        for (int x = 0; x < w; ++x)
            out[x] = row[x] >> 24;
    };
    for (int i = 0; i < h; ++i) {
        uint32_t* row = bits + size_t(i) * size_t(w);
        take(row, here);
        LowerAlphas(row, here - 1, here, here + 1, 1, w - 1);
    }
    take(bits, above);
    take(bits + w, here);
    for (int i = 1; i < h - 1; ++i) {
        uint32_t* row = bits + size_t(i) * size_t(w);
        take(row + w, below);
        LowerAlphas(row, above, here, below, 0, w);
        uint32_t* free = above;
        above = here;
        here = below;
        below = free;
    }
    bits[PixelCount()] = kGuard;
}

} // namespace Zestra
