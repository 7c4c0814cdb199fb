#pragma once
// The layout of a locked display surface as the processor's drawing sees it: per channel
// its mask, shift, bit count and saturation table.
#include "framework/graphics/Color.h"
#include "framework/graphics/display/DDInterface.h"

#include <cstddef>
#include <cstdint>

namespace Zestra {
namespace SurfaceDraw {

// One colour channel of the surface: mask M, shift S, bit count B, saturation table.
struct Channel {
    uint32_t M;
    int S, B;
    const int* sat;
};

struct Layout {
    Channel ch[3];
    int bpp;
    bool is565, is555;
};

inline Layout LayoutOf(const DDInterface& d, const platform::PixelFormat& f) {
    Layout l;
    l.ch[0] = {f.redMask, d.redShift, d.redBits, d.redSaturation.data()};
    l.ch[1] = {f.greenMask, d.greenShift, d.greenBits, d.greenSaturation.data()};
    l.ch[2] = {f.blueMask, d.blueShift, d.blueBits, d.blueSaturation.data()};
    l.bpp = f.bitsPerPixel;
    l.is565 = f.bitsPerPixel == 16 && f.greenMask == 0x7E0;
    l.is555 = f.bitsPerPixel == 16 && f.greenMask == 0x3E0;
    return l;
}

// A 32-bit surface with red, green and blue in the bytes from high to low: its blends may
// take red and blue in one product.
inline bool IsRgb32(const Layout& l) {
    return l.bpp == 32 && l.ch[0].M == 0xFF0000 && l.ch[1].M == 0xFF00 && l.ch[2].M == 0xFF;
}

inline uint32_t Chan(const Color& c, int k) { return uint32_t((k == 0 ? c.r : k == 1 ? c.g : c.b) & 0xFF); }

template <typename P>
inline P* RowOf(uint8_t* bits, int pitch, int y) {
    return reinterpret_cast<P*>(bits + size_t(y) * size_t(pitch));
}

} // namespace SurfaceDraw
} // namespace Zestra
