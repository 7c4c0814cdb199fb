#pragma once
// Row kernels of the memory-image blits with plain ARGB sources: the same exact 8-bit
// formulas as the per-pixel forms in Compositing.h, written so that the compiler can
// work on many pixels at once (and on wider registers where the processor has them).
#include <cstddef>
#include <cstdint>

namespace Zestra {
namespace BlitRows {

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
// top byte cleared; a = 0 keeps the pixel.
void SurfaceTint(uint32_t* d, const uint32_t* s, int n, uint32_t at, uint32_t kr, uint32_t kg, uint32_t kb);
// A translucent fill of a 32-bit red-green-blue surface row: v, the premultiplied
// colour, plus each pixel's red and blue, and green, times keep / 256 (keep = 256 - alpha).
void FillOverRgb32(uint32_t* d, int n, uint32_t v, uint32_t keep);
// Additive with tint multipliers k (0..255) per channel.
void AddTinted(uint32_t* d, const uint32_t* s, int n, bool weighted, uint32_t kr, uint32_t kg, uint32_t kb);

} // namespace BlitRows
} // namespace Zestra
