#pragma once
// A row of texels stored as opaque pixels: the copy a nearest span becomes when it reads
// one texel a pixel.
#include <cstddef>
#include <cstdint>

// d[i] = s[i] with alpha 255, i below n.
void CopyOpaqueRow(uint32_t* d, const uint32_t* s, size_t n);
