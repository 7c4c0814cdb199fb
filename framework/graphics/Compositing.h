#pragma once
// The 8-bit compositing terms the software draws share. Pixels are ARGB words, colour
// not premultiplied; red and blue are blended together in one word, green in another.
#include "framework/graphics/MemoryImage.h"

#include <cstddef>
#include <cstdint>

namespace Zestra {
namespace Compositing {

// Alpha of a source with alpha a (1..255) laid over a destination alpha ad.
inline uint32_t OverAlpha(uint32_t ad, uint32_t a) { return ad + (255 - ad) * a / 255; }

// floor(2^24 / n) + 1: with it, (x * r) >> 24 equals x / n for every x below 2^16 and n
// up to 255 (the rounding error stays below 1 / 256).
struct Reciprocals {
    uint32_t r[256];
    constexpr Reciprocals() : r() {
        for (uint32_t n = 1; n < 256; ++n)
            r[n] = (uint32_t(1) << 24) / n + 1;
    }
};
inline constexpr Reciprocals kReciprocals{};

// Share of the source colour in the result: a x 255 / newA (newA >= a >= 1).
inline uint32_t OverWeight(uint32_t a, uint32_t newA) {
    return uint32_t((uint64_t(a * 255) * kReciprocals.r[newA]) >> 24);
}

inline uint32_t Sat(uint32_t x) { return x < 255 ? x : 255; }

// The untinted general blend of a source pixel with alpha (not 0) over any destination.
inline uint32_t BlendOver(uint32_t s, uint32_t d) {
    uint32_t newA = OverAlpha(d >> 24, s >> 24);
    uint32_t w = OverWeight(s >> 24, newA);
    uint32_t rb = ((((s & 0x00FF00FFu) * w) >> 8) + (((d & 0x00FF00FFu) * (256 - w)) >> 8)) & 0x00FF00FFu;
    uint32_t g = ((((s & 0x0000FF00u) * w) >> 8) + (((d & 0x0000FF00u) * (256 - w)) >> 8)) & 0x0000FF00u;
    return newA << 24 | rb | g;
}

// Colour c laid over d with weight w and result alpha newA, as fills composite.
inline uint32_t BlendFill(uint32_t c, uint32_t d, uint32_t w, uint32_t newA) {
    uint32_t rb = (((c & 0x00FF00FFu) * w + (d & 0x00FF00FFu) * (256 - w)) >> 8) & 0x00FF00FFu;
    uint32_t g = (((c & 0x0000FF00u) * w + (d & 0x0000FF00u) * (256 - w)) >> 8) & 0x0000FF00u;
    return newA << 24 | rb | g;
}

// A source pixel tinted grey t (red = green = blue) with tint alpha at, over d; d
// unchanged when the effective alpha is 0.
inline uint32_t BlendGreyTint(uint32_t s, uint32_t d, uint32_t t, uint32_t at) {
    uint32_t a = (s >> 24) * at / 255;
    if (a == 0)
        return d;
    uint32_t newA = OverAlpha(d >> 24, a), w = OverWeight(a, newA);
    uint32_t rb = ((((((s & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu) * w) >> 8) + (((d & 0x00FF00FFu) * (256 - w)) >> 8);
    uint32_t g = (((s & 0x0000FF00u) * w * t) >> 16) + (((d & 0x0000FF00u) * (256 - w)) >> 8);
    return newA << 24 | (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
}

// A source pixel tinted by (rt, gt, bt, at) over d; d unchanged when the effective alpha is 0.
inline uint32_t BlendColorTint(uint32_t s, uint32_t d, uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at) {
    uint32_t a = (s >> 24) * at / 255;
    if (a == 0)
        return d;
    uint32_t newA = OverAlpha(d >> 24, a), w = OverWeight(a, newA);
    uint32_t r = (((s >> 16) & 0xFF) * w * rt + ((d >> 16) & 0xFF) * (256 - w) * 256) >> 16;
    uint32_t g = (((((s >> 8) & 0xFF) * w * gt) >> 8) + ((d >> 8) & 0xFF) * (256 - w)) >> 8;
    uint32_t b = (((s & 0xFF) * w * bt) >> 16) + (((d & 0xFF) * (256 - w)) >> 8);
    return newA << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// Source pixels of a plain image.
struct BitsSource {
    const uint32_t* bits;
    int stride;
    const uint32_t* Row(int y, int x) const { return bits + size_t(y) * size_t(stride) + size_t(x); }
};

// Source pixels of a palettized image, through its colour table.
struct PaletteSource {
    const uint8_t* indices;
    const uint32_t* table;
    int stride;
    struct RowRef {
        const uint8_t* p;
        const uint32_t* table;
        uint32_t operator[](ptrdiff_t i) const { return table[p[i]]; }
    };
    RowRef Row(int y, int x) const { return {indices + size_t(y) * size_t(stride) + size_t(x), table}; }
};

// Calls draw with the source's pixels in the form it holds them, so that drawing from a
// palettized image keeps it palettized and the inner loops never ask which form it is.
template <typename Draw>
void WithSource(MemoryImage* source, Draw draw) {
    if (source->IsPalettized())
        draw(PaletteSource{source->GetIndices(), source->GetColorTable(), source->GetWidth()});
    else
        draw(BitsSource{source->ReadBits(), source->GetWidth()});
}

} // namespace Compositing
} // namespace Zestra
