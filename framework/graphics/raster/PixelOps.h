#pragma once
// Pixel arithmetic shared by the span rasterisers. All of it is unsigned 32-bit integer
// arithmetic that truncates; 16-bit pixels are blended in their packed form.
#include <cstdint>

// Each channel of a 24-bit colour times its factor / 256.
inline uint32_t ModulateColor(uint32_t color, uint32_t fr, uint32_t fg, uint32_t fb) {
    return (((((color >> 16) & 0xFF) * fr) >> 8) & 0xFF) << 16 |
           (((((color >> 8) & 0xFF) * fg) >> 8) & 0xFF) << 8 |
           ((((color & 0xFF) * fb) >> 8) & 0xFF);
}

namespace raster_detail {

// floor(2^36 / l) + 1: n * it >> 36 is exactly n / l for every n below 2^27.
struct Reciprocals {
    uint64_t value[257] = {};
    constexpr Reciprocals() {
        for (uint64_t l = 1; l <= 256; ++l)
            value[l] = (uint64_t(1) << 36) / l + 1;
    }
};
inline constexpr Reciprocals kReciprocals{};

} // namespace raster_detail

// n / l, truncated, for n below 2^27 and l from 1 to 256.
inline uint32_t DivideSmall(uint32_t n, uint32_t l) {
    return uint32_t((uint64_t(n) * raster_detail::kReciprocals.value[l]) >> 36);
}

// A colour already weighted by its alpha sa, laid over a pixel with its own alpha.
// The stored alpha is that of both layers, less one. When both alphas are 0 there is
// nothing to divide by and the pixel stays as it is.
inline uint32_t BlendPixelArgb8888(uint32_t destination, uint32_t weighted, uint32_t sa) {
    uint32_t da = destination >> 24;
    uint32_t inverse = 256 - sa;
    if (da == 255 && sa != 0) {
        // Over an opaque pixel both alphas make 256, and (p x 256 + x) >> 8 is p + (x >> 8):
        // every channel in its own 16-bit lane, two products for the three.
        uint32_t rb = ((((destination & 0xFF00FF) * 255) >> 8) & 0xFF00FF) * inverse;
        uint32_t g = ((((destination & 0xFF00) * 255) >> 8) & 0xFF00) * inverse;
        rb = (weighted & 0xFF00FF) + ((rb >> 8) & 0xFF00FF);
        g = ((weighted >> 8) & 0xFF) + (g >> 16);
        rb |= ((rb >> 8) & 0x10001) * 0xFF;  // a sum above 255 is stored as 255
        if (g > 255)
            g = 255;
        return 0xFF000000 | (rb & 0xFF00FF) | g << 8;
    }
    uint32_t l = 256 - (((256 - da) * inverse) >> 8);
    if (l == 0)
        return destination;
    uint32_t result = (l - 1) << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
        uint32_t q = DivideSmall(((weighted >> shift) & 0xFF) * 256 + ((((destination >> shift) & 0xFF) * da) >> 8) * inverse, l);
        result |= (q > 255 ? 255 : q) << shift;
    }
    return result;
}

// Each 8-bit channel of a 32-bit RGB word times factor / 256, red and blue in one
// product; for factors up to 256, so no channel's product reaches the next.
inline uint32_t WeightRgb888(uint32_t color, uint32_t factor) {
    return ((((color & 0xFF00FF) * factor) >> 8) & 0xFF00FF) | ((((color & 0xFF00) * factor) >> 8) & 0xFF00);
}

// Each channel of a 24-bit colour times the one factor / 256, for any factor.
inline uint32_t WeightColor(uint32_t color, uint32_t factor) {
    return factor > 256 ? ModulateColor(color, factor, factor, factor) : WeightRgb888(color, factor);
}

inline uint32_t PackRgb565(uint32_t color) {
    return ((color >> 8) & 0xF800) | ((color >> 5) & 0x7E0) | ((color >> 3) & 0x1F);
}

// Every field of a 565 word times ((255 - w) >> 3) / 32.
inline uint32_t FadeRgb565(uint32_t pixel, uint32_t w) {
    uint32_t k = (255 - w) >> 3;
    uint32_t rb = ((pixel & 0xF81F) * k) >> 5;
    uint32_t g = ((pixel & 0x7E0) * k) >> 5;
    return ((g ^ rb) & 0x7E0) ^ rb;
}

// The colour weighted by w / 256 and packed to 565.
inline uint32_t ScaleToRgb565(uint32_t color, uint32_t w) {
    uint32_t rb = (((color & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    return ((rb >> 8) & 0xF800) | ((rb >> 3) & 0x1F) | ((((color & 0xFF00) * w) >> 13) & 0x7E0);
}

inline uint32_t PackRgb555(uint32_t color) {
    return ((color >> 9) & 0x7C00) | ((color >> 6) & 0x3E0) | ((color >> 3) & 0x1F);
}

// Every field of a 555 word times ((255 - w) >> 3) / 32; bit 15 is dropped.
inline uint32_t FadeRgb555(uint32_t pixel, uint32_t w) {
    uint32_t k = (255 - w) >> 3;
    uint32_t rb = (((pixel & 0x7C1F) * k) >> 5) & 0x7C1F;
    uint32_t g = (((pixel & 0x3E0) * k) >> 5) & 0x3E0;
    return rb | g;
}

inline uint32_t ScaleToRgb555(uint32_t color, uint32_t w) {
    uint32_t rb = (((color & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    return ((rb >> 9) & 0x7C00) | ((rb >> 3) & 0x1F) | ((((color & 0xFF00) * w) >> 14) & 0x3E0);
}

// A 2 x 2 texel sample weighted by position and by each texel's alpha: the colour comes
// out multiplied by its coverage (0..254). Texels outside the array count as 0.
struct BilinearSample {
    uint32_t color;
    uint32_t coverage;
};

// The four texels (top left, top right, bottom left, bottom right) weighted by the
// fractions fx, fy (1..65535) and each by its own alpha.
inline BilinearSample WeighTexels(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
    uint32_t k00 = ((((65536 - fx) * (65536 - fy)) >> 16) * (t00 >> 24)) >> 16;
    uint32_t k10 = (((fx * (65536 - fy)) >> 16) * (t10 >> 24)) >> 16;
    uint32_t k01 = ((((65536 - fx) * fy) >> 16) * (t01 >> 24)) >> 16;
    uint32_t k11 = (((fx * fy) >> 16) * (t11 >> 24)) >> 16;
    uint32_t rb = (t00 & 0xFF00FF) * k00 + (t10 & 0xFF00FF) * k10 + (t01 & 0xFF00FF) * k01 + (t11 & 0xFF00FF) * k11;
    uint32_t g = (t00 & 0xFF00) * k00 + (t10 & 0xFF00) * k10 + (t01 & 0xFF00) * k01 + (t11 & 0xFF00) * k11;
    return {((rb >> 8) & 0xFF00FF) | ((g >> 8) & 0xFF00), k00 + k10 + k01 + k11};
}

inline BilinearSample SampleBilinear(const uint32_t* texels, uint32_t width, uint32_t texelCount, int32_t u, int32_t v) {
    uint32_t su = uint32_t(u) - 0x8000;
    uint32_t sv = uint32_t(v) - 0x8000;
    uint32_t x0 = uint32_t(int32_t(su) >> 16);
    uint32_t y0 = uint32_t(int32_t(sv) >> 16);
    uint32_t index = width * y0 + x0;
    uint32_t t00 = index < texelCount ? texels[index] : 0;
    uint32_t t10 = index + 1 < texelCount ? texels[index + 1] : 0;
    uint32_t t01 = index + width < texelCount ? texels[index + width] : 0;
    uint32_t t11 = index + width + 1 < texelCount ? texels[index + width + 1] : 0;
    return WeighTexels(t00, t10, t01, t11, (su & 0xFFFE) + 1, (sv & 0xFFFE) + 1);
}
