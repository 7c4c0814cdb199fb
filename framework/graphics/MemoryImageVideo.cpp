// Video frames into memory images: 4:2:0 YCbCr (full range, BT.601 factors x 256) to
// ARGB, with an optional chroma key that makes the key colour transparent.
#include "framework/graphics/ChromaKey.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Zestra {

namespace {

inline uint32_t Clamp8(int v) { return uint32_t(std::clamp(v, 0, 65280) >> 8); }

inline uint32_t YuvPixel(int luma, int cb, int cr, uint32_t alpha) {
    const int y = luma << 8;
    return alpha << 24 | Clamp8(y + 359 * cr) << 16 | Clamp8(y - 88 * cb - 183 * cr) << 8 | Clamp8(y + 453 * cb);
}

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
    for (int i = 0; i < h; ++i) {
        const uint8_t* ys = yPlane + ptrdiff_t(i) * yPitch;
        const uint8_t* us = uPlane + ptrdiff_t(i / 2) * uPitch;
        const uint8_t* vs = vPlane + ptrdiff_t(i / 2) * vPitch;
        uint32_t* d = bits + size_t(i) * size_t(w);
        for (int x = 0; x + 1 < w; x += 2) {
            const int cb = us[x / 2] - 128, cr = vs[x / 2] - 128;
            d[x] = YuvPixel(ys[x], cb, cr, 255);
            d[x + 1] = YuvPixel(ys[x + 1], cb, cr, 255);
        }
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
        for (int i = 0; i < h; ++i) {
            const uint8_t* ys = yPlane + ptrdiff_t(i) * yPitch;
            const uint8_t* us = uPlane + ptrdiff_t(i / 2) * uPitch;
            const uint8_t* vs = vPlane + ptrdiff_t(i / 2) * vPitch;
            uint32_t* d = bits + size_t(i) * size_t(w);
            for (int x = 0; x < w; x += 2) {
                const int cb = us[x / 2] - 128, cr = vs[x / 2] - 128;
                const int along = (kcb * cb + kcr * cr) >> 7;  // chroma along the key direction
                const int across = (kcb * cr - kcr * cb) >> 7; // and across it
                if ((tan256 * along) >> 8 < std::abs(across)) {
                    d[x] = YuvPixel(ys[x], cb, cr, 255);
                    d[x + 1] = YuvPixel(ys[x + 1], cb, cr, 255);
                    continue;
                }
                const int q = std::abs((across * inv256) >> 8);
                const int distance = std::max(along - q, 0);
                const int m = distance * f;
                if (m >= 65280) {
                    d[x] = d[x + 1] = 0;
                    continue;
                }
                const uint32_t alpha = uint32_t(std::clamp(255 - (m >> 8), 0, 255));
                const int lumaLoss = (distance * kY) >> 7;
                const int cr2 = (q * kcr + across * kcb) >> 7;
                const int cb2 = (q * kcb - across * kcr) >> 7;
                d[x] = YuvPixel(std::max(ys[x] - lumaLoss, 0), cb2, cr2, alpha);
                d[x + 1] = YuvPixel(std::max(ys[x + 1] - lumaLoss, 0), cb2, cr2, alpha);
            }
        }
    }
    SmoothKeyedAlpha();
    bits[PixelCount()] = kGuard;
    MarkBitsChanged();
}

void MemoryImage::SmoothKeyedAlpha() {
    const int w = width, h = height;
    if (w % 2 != 0 || h % 2 != 0 || w < 4 || h < 4)
        return;
    uint32_t* bits = GetBits();
    auto lower = [](uint32_t& pixel, uint32_t sum) {
        uint32_t n = (sum * 85) >> 8;
        if (n < (pixel >> 24))
            pixel = (pixel & 0x00FFFFFFu) | n << 24;
    };
    for (int i = 0; i < h; ++i) {
        uint32_t* row = bits + size_t(i) * size_t(w);
        uint32_t before = row[0] >> 24; // the alpha of x - 1 before this pass
        for (int x = 1; x < w - 1; ++x) {
            uint32_t here = row[x] >> 24;
            lower(row[x], before + here + (row[x + 1] >> 24));
            before = here;
        }
    }
    std::vector<uint32_t> above(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        above[size_t(x)] = bits[x] >> 24;
    for (int i = 1; i < h - 1; ++i) {
        uint32_t* row = bits + size_t(i) * size_t(w);
        const uint32_t* below = row + w;
        for (int x = 0; x < w; ++x) {
            uint32_t here = row[x] >> 24;
            lower(row[x], above[size_t(x)] + here + (below[x] >> 24));
            above[size_t(x)] = here;
        }
    }
    bits[PixelCount()] = kGuard;
}

} // namespace Zestra
