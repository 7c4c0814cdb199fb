#pragma once
// Rows of nearest texels stored as opaque pixels: the copy a nearest span becomes when it
// reads one texel a pixel, and the picks it is when the texels step by some other amount,
// plain or tinted.
#include <cstddef>
#include <cstdint>

// d[i] = s[i] with alpha 255, i below n.
void CopyOpaqueRow(uint32_t* d, const uint32_t* s, size_t n);

// d[k] = row[(u + k du) >> 16] with alpha 255, k below n, u stepping in wrapping 32-bit
// arithmetic as the span walk steps it (made for a step of at most one texel). The caller
// vouches for every such index; texels up to end may be read besides (the texture's end),
// and d does not share memory with them.
void PickOpaqueRow(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du, size_t n, const uint32_t* end);

// The same texels tinted, as the nearest tinted member of 32-bit red-green-blue pixels
// stores them: each channel c becomes (c x its factor) >> 8 (factors up to 255); from
// weight 240 on that is stored opaque, below it is laid over the pixel, each channel
// ((m x weight) >> 8) + ((pixel x (255 - weight)) >> 8), whatever the step. Returns how
// many of the first pixels it stored (fewer than n for the last few, and none where the
// processor has no AVX2): the caller stores the others.
size_t PickTintedRow(uint32_t* d, const uint32_t* row, uint32_t u, uint32_t du, size_t n, const uint32_t* end,
                     uint32_t red, uint32_t green, uint32_t blue, uint32_t weight);
