/*
 * Checks the pixel helpers against plain arithmetic that handles one channel at a time. Where the
 * inputs are few enough, a test walks through all of them, or through every pair of channel
 * values, and rebuilds the expected word with Pack; the other tests use literals or a slower model
 * of the same sum. The large loops use ASSERT, so the first mismatch ends that test instead of
 * flooding the output, while the short lists use EXPECT and carry on. The tests share no state and
 * can run in any order.
 */
#include "framework/graphics/raster/PixelOps.h"

#include <gtest/gtest.h>

namespace {

// Field by field, as the packed helpers must come out.
uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, int redShift) { return r << redShift | g << 5 | b; }

TEST(PixelOps, PackExhaustive) {
    for (uint32_t c = 0; c < (1u << 24); ++c) {
        uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        // The shift keeps the low byte of the product. As the multiplier is odd, the 256 values of
        // the low byte of c give 256 different alpha bytes, and none may leak into the packed
        // word.
        uint32_t argb = c | (c * 2654435761u) << 24;  // any alpha byte
        ASSERT_EQ(PackRgb565(argb), Pack(r >> 3, g >> 2, b >> 3, 11)) << c;
        ASSERT_EQ(PackRgb555(argb), Pack(r >> 3, g >> 3, b >> 3, 10)) << c;
    }
    EXPECT_EQ(PackRgb565(0x808080), Pack(16, 32, 16, 11));
    // The extra green bit shows here: 7 >> 3 = 0 for red and blue, but 7 >> 2 = 1 for green.
    EXPECT_EQ(PackRgb565(0x070707), Pack(0, 1, 0, 11));
    EXPECT_EQ(PackRgb565(0xF8FCF8), 0xFFFFu);
    EXPECT_EQ(PackRgb555(0x808080), 0x4210u);
    EXPECT_EQ(PackRgb555(0x080808), 0x0421u);
    EXPECT_EQ(PackRgb555(0x070707), 0u);
    EXPECT_EQ(PackRgb555(0x00FFFFFF), 0x7FFFu);
}

TEST(PixelOps, FadeExhaustive) {
    for (uint32_t w = 0; w < 256; ++w) {
        // k runs from 31 down to 0 but the product is divided by 32, so even weight 0 darkens: 31
        // * 31 >> 5 = 30. From weight 248 on, k is 0 and the result is black.
        uint32_t k = (255 - w) >> 3;
        for (uint32_t d = 0; d < 65536; ++d) {
            ASSERT_EQ(FadeRgb565(d, w), Pack(((d >> 11) * k) >> 5, (((d >> 5) & 63) * k) >> 5, ((d & 31) * k) >> 5, 11))
                << d << " " << w;
            ASSERT_EQ(FadeRgb555(d, w),
                      Pack((((d >> 10) & 31) * k) >> 5, (((d >> 5) & 31) * k) >> 5, ((d & 31) * k) >> 5, 10))
                << d << " " << w;
        }
    }
    // Bit 15 of a 555 word is dropped.
    EXPECT_EQ(FadeRgb555(0xFFFF, 0), FadeRgb555(0x7FFF, 0));
    EXPECT_EQ(FadeRgb555(0xFFFF, 0), Pack(30, 30, 30, 10));
}

TEST(PixelOps, ScaleExhaustive) {
    // Red with green and red with blue take every pair of values at every weight.
    for (uint32_t w = 0; w < 256; ++w) {
        for (uint32_t x = 0; x < 256; ++x) {
            for (uint32_t y = 0; y < 256; ++y) {
                // Blue follows from the other two, yet for a fixed red it still takes all 256
                // values as y runs.
                uint32_t r = x, g = y, b = (x + y) & 0xFF;
                uint32_t c = (w ^ y) << 24 | r << 16 | g << 8 | b;
                // One shift does both the division by 256 and the cut to field width: 8 + 3 bits
                // for red and blue, 8 + 2 for green. White at weight 128 is 32640, giving 15, 31
                // and 15.
                ASSERT_EQ(ScaleToRgb565(c, w), Pack((r * w) >> 11, (g * w) >> 10, (b * w) >> 11, 11));
                ASSERT_EQ(ScaleToRgb555(c, w), Pack((r * w) >> 11, (g * w) >> 11, (b * w) >> 11, 10));
            }
        }
    }
}

TEST(PixelOps, ModulateAndWeightPerChannel) {
    // Each product is shifted down by 8, so 255 gives 254 and 128 gives 127. Only a factor of 256
    // is neutral, as the next check shows.
    EXPECT_EQ(ModulateColor(0xFFFFFF, 255, 128, 0), 0xFE7F00u);
    EXPECT_EQ(ModulateColor(0x80FFFFFF, 256, 256, 256), 0xFFFFFFu);  // alpha byte dropped
    // A factor above 255 keeps only the low byte of each product.
    EXPECT_EQ(ModulateColor(0x000001, 0, 0, 65535), 0xFFu);
    EXPECT_EQ(WeightRgb888(0xFF8040FF, 128), 0x40207Fu);
}

TEST(PixelOps, ArgbBlendAlphaTable) {
    // The rows fit sa + da - (sa * da >> 8), stored less one: 128 and 128 give 256 - 64 = 192,
    // stored as 191. Thus 128 over 255 reaches 256 and still fits a byte.
    struct Case {
        uint32_t sa, da, storedAlpha;
    } cases[] = {{128, 255, 255}, {128, 128, 191}, {128, 0, 127}, {239, 0, 238}, {9, 255, 255}, {0, 255, 254}, {0, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BlendPixelArgb8888(c.da << 24 | 0x102030, 0x050505, c.sa) >> 24, c.storedAlpha) << c.sa << " " << c.da;
    // Nothing to divide by: the pixel stays.
    EXPECT_EQ(BlendPixelArgb8888(0x00123456, 0x000000, 0), 0x00123456u);
}

// A 3 x 3 texture of distinct opaque texels and a one-texel-wide column of three.
struct BilinearCase {
    const char* what;
    int width;
    int32_t u, v;                 // 16.16 texels
    int t00, t10, t01, t11;       // texel indices expected under the footprint, -1 for none
    // The fractions fit u - 0x7FFF: 0x18000 becomes 0x10001, which is column 1 with fraction 1. A
    // centre therefore has fraction 1, not 0.
    uint32_t fx, fy;
};

uint32_t Expected(const uint32_t* texels, const BilinearCase& c, uint32_t* coverage) {
    int idx[4] = {c.t00, c.t10, c.t01, c.t11};
    // The products are 32-bit. With both fractions at 0 the first would be 2^32 and wrap to 0;
    // with 1 it is 65535 * 65535, which fits.
    uint32_t area[4] = {((65536 - c.fx) * (65536 - c.fy)) >> 16, (c.fx * (65536 - c.fy)) >> 16,
                        ((65536 - c.fx) * c.fy) >> 16, (c.fx * c.fy) >> 16};
    uint32_t r = 0, g = 0, b = 0;
    *coverage = 0;
    for (int i = 0; i < 4; ++i) {
        // An index outside the texture counts as transparent black, so it lowers the coverage as
        // well as the colour.
        uint32_t t = idx[i] < 0 ? 0 : texels[idx[i]];
        uint32_t k = (area[i] * (t >> 24)) >> 16;
        r += k * ((t >> 16) & 0xFF), g += k * ((t >> 8) & 0xFF), b += k * (t & 0xFF);
        *coverage += k;
    }
    return (r >> 8) << 16 | (g >> 8) << 8 | (b >> 8);
}

TEST(PixelOps, SampleBilinearFootprint) {
    uint32_t texels[9];
    for (int i = 0; i < 9; ++i)
        texels[i] = 0xFF000000u | uint32_t(i * 0x1D0B07 + 0x102030);
    // Indices are linear, row * width + column, and only the ends of the array are bounds. Column
    // -1 of row 1 is therefore 3 - 1 = 2, the last texel of row 0, while column -1 of row 0 has no
    // texel.
    const BilinearCase cases[] = {
        {"on a centre", 3, 0x18000, 0x18000, 4, 5, 7, 8, 1, 1},
        {"midway", 3, 0x10000, 0x10000, 0, 1, 3, 4, 0x8001, 0x8001},
        {"left border wraps to the row before", 3, 0x0000, 0x18000, 2, 3, 5, 6, 0x8001, 1},
        {"left border in the first row", 3, 0x0000, 0x8000, -1, 0, 2, 3, 0x8001, 1},
        {"top border", 3, 0x18000, 0x0000, -1, -1, 1, 2, 1, 0x8001},
        {"top border, last column", 3, 0x28000 + 0x8000, 0x0000, -1, 0, 2, 3, 0x8001, 0x8001},
        {"right border runs into the next rows", 3, 0x28000, 0x8000, 2, 3, 5, 6, 1, 1},
        {"bottom border", 3, 0x8000, 0x28000, 6, 7, -1, -1, 1, 1},
        {"one texel wide", 1, 0x8000, 0x8000, 0, 1, 1, 2, 1, 1},
    };
    for (const BilinearCase& c : cases) {
        uint32_t count = c.width == 1 ? 3 : 9;
        uint32_t coverage = 0;
        uint32_t color = Expected(texels, c, &coverage);
        BilinearSample s = SampleBilinear(texels, uint32_t(c.width), count, c.u, c.v);
        EXPECT_EQ(s.color, color) << c.what;
        EXPECT_EQ(s.coverage, coverage) << c.what;
    }
    // An opaque uniform texture never reaches 255.
    uint32_t white[9];
    for (uint32_t& t : white)
        t = 0xFFFFFFFF;
    // These positions keep the whole footprint inside the texture, so the loss comes from
    // truncation alone. Colour ends one below coverage: 251 * 255 >> 8 = 250 and 254 * 255 >> 8 =
    // 253.
    for (int32_t u = 0x8000; u < 0x28000; u += 0x1111) {
        BilinearSample s = SampleBilinear(white, 3, 9, u, 0x18000 - (u & 0x7FFF));
        EXPECT_GE(s.coverage, 251u);
        EXPECT_LE(s.coverage, 254u);
        EXPECT_GE(s.color & 0xFF, 250u);
        EXPECT_LE(s.color & 0xFF, 253u);
    }
    // Transparent texels give black with no coverage.
    uint32_t clear[4] = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
    BilinearSample s = SampleBilinear(clear, 2, 4, 0x10000, 0x10000);
    EXPECT_EQ(s.color, 0u);
    EXPECT_EQ(s.coverage, 0u);
}

} // namespace

namespace {

// Covers divisors 1 to 256 at both ends of the range below 2^27. The top 70000 values are where an
// approximate quotient would drift furthest, and they span over 270 quotient steps even for 256.
TEST(PixelOps, DivideSmallIsExact) {
    for (uint32_t l = 1; l <= 256; ++l) {
        for (uint32_t n = 0; n < (1u << 17); ++n)
            ASSERT_EQ(DivideSmall(n, l), n / l) << n << " / " << l;
        for (uint32_t n = (1u << 27) - 70000; n < (1u << 27); ++n)
            ASSERT_EQ(DivideSmall(n, l), n / l) << n << " / " << l;
    }
}

} // namespace
