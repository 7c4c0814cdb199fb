/*
 * Checks the table that maps an integer key to a triangle rasteriser, and the function that builds
 * such a key from the drawing state. One test works out the expected member from the bits of each
 * key and compares it with the filled table; the other feeds drawing states to the key builder and
 * compares the numbers. Together they pin down the layout both sides share: 1 linear, 2 tint, 4
 * vertex colours, 8 blending, 16 texture, and the pixel format from 32 up.
 */
#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterizeTriangleStrip.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

#include <gtest/gtest.h>

namespace {

// One row in the order of the key's format bits: groups 0 to 3 are ARGB, RGB, 565 and 555, so the
// arguments must keep this order.
#define ROW(f8888, f888, f565, f555) \
    { RasterizeTriangle_##f8888, RasterizeTriangle_##f888, RasterizeTriangle_##f565, RasterizeTriangle_##f555 }

TEST(TriangleRasterizerTable, EveryKeyHoldsItsMember) {
    const TriangleRasterizer empty[4] = {RasterizeTriangle_Empty, RasterizeTriangle_Empty, RasterizeTriangle_Empty,
                                         RasterizeTriangle_Empty};
    const TriangleRasterizer v[4] = ROW(8888_V, 888_V, 565_V, 555_V);
    const TriangleRasterizer gv[4] = ROW(8888_GV, 888_GV, 565_GV, 555_GV);
    // Low five bits 16 to 31, one row each.
    const TriangleRasterizer textured[16][4] = {
        ROW(8888_T, 8888_T, 565_T, 555_T),
        ROW(8888_TB, 8888_TB, 565_TB, 555_TB),
        ROW(8888_TG, 888_TG, 565_TG, 555_TG),
        ROW(8888_TBG, 888_TBG, 565_TBG, 555_TBG),
        ROW(8888_TV, 888_TV, 565_TV, 555_TV),
        ROW(8888_TBV, 888_TBV, 565_TBV, 555_TBV),
        ROW(8888_TGV, 888_TGV, 565_TGV, 555_TGV),
        ROW(8888_TBGV, 888_TBGV, 565_TBGV, 555_TBGV),
        ROW(8888_TA, 888_TA, 565_TA, 555_TA),
        ROW(8888_TBA, 888_TBA, 565_TBA, 555_TBA),
        ROW(8888_TGA, 888_TGA, 565_TGA, 555_TGA),
        ROW(8888_TBGA, 888_TBGA, 565_TBGA, 555_TBGA),
        ROW(8888_TVA, 888_TVA, 565_TVA, 555_TVA),
        ROW(8888_TBVA, 888_TBVA, 565_TBVA, 555_TBVA),
        ROW(8888_TGVA, 888_TGVA, 565_TGVA, 555_TGVA),
        ROW(8888_TBGVA, 888_TBGVA, 565_TBGVA, 555_TBGVA),
    };
    InitTriangleRasterizers();
    InitTriangleRasterizers();  // a second call stores the same
    for (int key = 0; key < kTriangleRasterizerCount; ++key) {
        // Key 118 splits into group 3 and low 22: row 22 - 16 = 6 of the textured members, column
        // 3, which is 555_TGV. Without bit 16 only bits 4 and 2 choose, so keys 1 and 8 both
        // expect the empty member.
        int group = key >> 5, low = key & 31;
        TriangleRasterizer expected;
        if (low >= 16)
            expected = textured[low - 16][group];
        else if ((low & 4) == 0)
            expected = empty[group];
        else
            expected = (low & 2) ? gv[group] : v[group];
        EXPECT_EQ(TriangleRasterizerTable[key], expected) << "key " << key;
    }
}

// Each key is a sum of bits: 59 is 32 for RGB, 16 for the texture, 8 and 1 for linear filtering
// and 2 for the tint. One channel below 255 is enough for the 2, alpha included, as the 254 in the
// case for key 6 shows.
TEST(TriangleRasterizerTable, KeyFormation) {
    const Zestra::Color white = Zestra::Color::White;
    struct Case {
        bool textured, hasAlpha, hasTrans, linear;
        Zestra::Color tint;
        bool vertexColors;
        int format, key;
    } cases[] = {
        {false, false, false, false, white, false, 0x8888, 0},
        {false, true, true, true, white, false, 0x8888, 1},          // no texture: never A
        {false, false, false, false, {255, 255, 255, 254}, true, 0x8888, 6},
        {false, false, false, false, {0, 0, 0, 255}, true, 0x565, 70},
        {true, false, false, false, white, false, 0x8888, 16},
        {true, false, false, false, white, false, 0x888, 48},
        {true, false, false, true, white, false, 0x8888, 25},         // bilinear brings A
        {true, false, false, true, {1, 2, 3, 4}, false, 0x888, 59},
        {true, false, false, true, white, true, 0x888, 61},
        {true, true, false, false, white, false, 0x565, 88},
        {true, false, true, false, white, true, 0x555, 124},
        {true, false, false, false, {255, 255, 254, 255}, true, 0x555, 118},
        {true, false, false, false, white, false, 0x1234, 16},       // unknown codes draw as ARGB
        {true, true, true, true, {0, 0, 0, 0}, true, 0x555, 127},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeRasterizerKey(c.textured, c.hasAlpha, c.hasTrans, c.linear, c.tint, c.vertexColors, c.format),
                  c.key);
}

} // namespace
