#pragma once
// Row kernels of the memory-image blits with plain ARGB sources: the same exact 8-bit
// formulas as the per-pixel forms in Compositing.h, written so that the compiler can
// work on many pixels at once (and on wider registers where the processor has them).
#include <cstddef>
#include <cstdint>

namespace Zestra {
namespace BlitRows {

// An opaque picture's row onto a 32-bit red-green-blue surface: each pixel's colour, its
// top byte cleared.
void CopyRgb(uint32_t* d, const uint32_t* s, int n);
// n pixels of one value (an opaque fill's row).
void Fill32(uint32_t* d, int n, uint32_t v);
// Untinted general blend (any destination alpha); transparent source pixels skipped.
void Over(uint32_t* d, const uint32_t* s, int n);
// The fast path on an opaque destination: opaque source pixels are copied, transparent
// ones skipped, the others blended by their own alpha into an opaque pixel.
void OverOpaque(uint32_t* d, const uint32_t* s, int n);
// The same on rows rows of n pixels, each stride words after the one before: one call
// for a whole small picture.
void OverOpaqueRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows);
void GreyTint(uint32_t* d, const uint32_t* s, int n, uint32_t t, uint32_t at);
void ColorTint(uint32_t* d, const uint32_t* s, int n, uint32_t rt, uint32_t gt, uint32_t bt, uint32_t at);
// Either tint (grey when rt, gt and bt agree) on rows laid out as in OverOpaqueRect.
void TintRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows, uint32_t rt,
              uint32_t gt, uint32_t bt, uint32_t at);
// The smooth stretch's blend of its filtered picture (alpha a, colour c): each channel
// (c a >> 8) + (d (256 - a) >> 8), the alpha that of both layers; alpha 0 keeps d.
void FilteredOver(uint32_t* d, const uint32_t* s, int n);
// Additive: channel + source channel (x source alpha >> 8 when weighted), saturated;
// the destination alpha stays.
void Add(uint32_t* d, const uint32_t* s, int n, bool weighted);
// Plain additive rows, as OverOpaqueRect lays them out.
void AddRect(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int rows);
// A tinted draw of premultiplied texels onto a 32-bit red-green-blue surface row: with
// a = source alpha x at / 255, each channel (d (256 - a) + s k) >> 8, kept to 8 bits, the
// top byte cleared; a = 0 keeps the pixel. Each channel's sum stays below 2^17.
inline uint32_t SurfaceTintPixel(uint32_t t, uint32_t d, uint32_t at, uint32_t kr, uint32_t kg, uint32_t kb) {
    const uint32_t x = (t >> 24) * at, a = (x + 1 + (x >> 8)) >> 8, keep = 256 - a; // x / 255
    const uint32_t r = ((((d >> 16) & 0xFF) * keep + ((t >> 16) & 0xFF) * kr) >> 8) & 0xFF;
    const uint32_t g = ((((d >> 8) & 0xFF) * keep + ((t >> 8) & 0xFF) * kg) >> 8) & 0xFF;
    const uint32_t b = (((d & 0xFF) * keep + (t & 0xFF) * kb) >> 8) & 0xFF;
    const uint32_t used = uint32_t(a == 0) - 1u; // a mask, not a branch: rows vectorise
    return ((r << 16 | g << 8 | b) & used) | (d & ~used);
}
void SurfaceTint(uint32_t* d, const uint32_t* s, int n, uint32_t at, uint32_t kr, uint32_t kg, uint32_t kb);
// Premultiplied `over` onto a 32-bit red-green-blue pixel: the same sums as channel by
// channel, with red and blue in one product. `keep` is 256 less the source's alpha.
inline uint32_t OverRgb32(uint32_t source, uint32_t d, uint32_t keep) {
    return source + ((((d & 0xFF00FFu) * keep) >> 8) & 0xFF00FFu) + ((((d & 0xFF00u) * keep) >> 8) & 0xFF00u);
}
// A translucent fill of a 32-bit red-green-blue surface row: OverRgb32 of v, the
// premultiplied colour, onto each pixel.
void FillOverRgb32(uint32_t* d, int n, uint32_t v, uint32_t keep);
// Additive with tint multipliers k (0..255) per channel.
void AddTinted(uint32_t* d, const uint32_t* s, int n, bool weighted, uint32_t kr, uint32_t kg, uint32_t kb);

} // namespace BlitRows
} // namespace Zestra
