#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/MemoryImageRaster.h"
#include "framework/graphics/TransformedDrawRects.h"

#include <gtest/gtest.h>

#include <vector>

// Its own namespace: the folder's test files compile as one unit.
namespace memory_image_transformed_test {

using Zestra::Color;
using Zestra::DoubleRect;
using Zestra::DRAWMODE_NORMAL;
using Zestra::IntRect;
using Zestra::Matrix3x3;
using Zestra::MemoryImage;

namespace {

constexpr uint32_t K = 0xFF000000, W = 0xFFFFFFFF;

void Fill(MemoryImage& image, const std::vector<uint32_t>& pixels, int width, int height) {
    image.SetBits(pixels.data(), width, height, true);
}

std::vector<uint32_t> Bits(MemoryImage& image) {
    const uint32_t* p = image.GetBits();
    return std::vector<uint32_t>(p, p + image.PixelCount());
}

void Canvas(MemoryImage& image, int width, int height, uint32_t fill) {
    Fill(image, std::vector<uint32_t>(size_t(width * height), fill), width, height);
}

} // namespace

TEST(MemoryImageTransformed, FloatDrawAtAWholePosition) {
    // Every sample has fx = fy = 1: weight 65534, alpha 254, so white comes out as
    // (255 x 254) & 0xFF00 >> 8 = 253. The last source column and row start no sample; with no
    // vertical step every row up to the last may, while the horizontal step skips the first column.
    MemoryImage source;
    Fill(source, std::vector<uint32_t>(16, W), 4, 4);
    MemoryImage d;
    Canvas(d, 6, 6, K);
    d.DrawImageAtFloat(&source, 1, 1, IntRect(0, 0, 4, 4), IntRect(0, 0, 6, 6), Color::White, DRAWMODE_NORMAL);
    std::vector<uint32_t> expected(36, K);
    for (int y = 1; y <= 3; ++y)
        for (int x = 2; x <= 3; ++x)
            expected[size_t(y * 6 + x)] = 0xFFFDFDFD;
    EXPECT_EQ(Bits(d), expected);
    EXPECT_TRUE(source.drawn);
}

TEST(MemoryImageTransformed, HalfPixelShiftAveragesNeighbouringColumns) {
    MemoryImage source;
    Fill(source, {K, W, K, W, K, W, K, W}, 4, 2);
    MemoryImage d;
    Canvas(d, 6, 3, K);
    d.DrawImageAtFloat(&source, 0.5f, 0, IntRect(0, 0, 4, 2), IntRect(0, 0, 6, 3), Color::White, DRAWMODE_NORMAL);
    // Weights 127 and 127 of black and white: 255 x 127 = 0x7E81, kept to 0x7E.
    const uint32_t g = 0xFF7E7E7E;
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{K, g, g, g, K, K, K, K, K, K, K, K, K, K, K, K, K, K}));
}

TEST(MemoryImageTransformed, RotatedDrawStaysInsideItsClip) {
    MemoryImage source;
    Fill(source, std::vector<uint32_t>(64, W), 8, 8);
    MemoryImage d;
    Canvas(d, 16, 16, K);
    d.DrawImageRotated(&source, 4, 4, IntRect(0, 0, 8, 8), IntRect(0, 0, 8, 16), Color::White, DRAWMODE_NORMAL,
                       0.7, 4, 4);
    std::vector<uint32_t> out = Bits(d);
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (out[size_t(y * 16 + x)] != K) {
                ++drawn;
                EXPECT_LT(x, 8);
            }
    EXPECT_GT(drawn, 10);
}

TEST(MemoryImageTransformed, StretchRects) {
    IntRect target;
    DoubleRect area;
    // Half the destination lies left of the clip: the source loses its left half.
    ASSERT_TRUE(Zestra::GetStretchRects(target, IntRect(0, 0, 8, 4), IntRect(0, 0, 10, 10), IntRect(-4, 0, 8, 4),
                                        area));
    EXPECT_EQ(target, IntRect(0, 0, 4, 4));
    EXPECT_DOUBLE_EQ(area.x, 4);
    EXPECT_DOUBLE_EQ(area.width, 4);
    // Mirrored, what is cut off the destination's left comes off the source's right.
    ASSERT_TRUE(Zestra::GetStretchRectsMirrored(target, IntRect(0, 0, 8, 4), IntRect(0, 0, 10, 10),
                                                IntRect(-4, 0, 8, 4), area));
    EXPECT_DOUBLE_EQ(area.x, 0);
    EXPECT_DOUBLE_EQ(area.width, 4);
    // Scaled by two, clipped on the right half.
    ASSERT_TRUE(Zestra::GetStretchRects(target, IntRect(0, 0, 4, 2), IntRect(4, 0, 10, 10), IntRect(0, 0, 8, 4),
                                        area));
    EXPECT_EQ(target, IntRect(4, 0, 4, 4));
    EXPECT_DOUBLE_EQ(area.x, 2);
    EXPECT_DOUBLE_EQ(area.y, 0);
    EXPECT_DOUBLE_EQ(area.width, 2);
    EXPECT_DOUBLE_EQ(area.height, 2);
    // Nothing of the destination inside the clip.
    EXPECT_FALSE(Zestra::GetStretchRects(target, IntRect(0, 0, 4, 2), IntRect(20, 0, 10, 10), IntRect(0, 0, 8, 4),
                                         area));
}

TEST(MemoryImageTransformed, FastStretch) {
    MemoryImage source;
    Fill(source, {0xFFFF0000, 0xFF0000FF}, 2, 1);
    MemoryImage d;
    Canvas(d, 5, 1, K);
    d.DrawImageStretched(&source, IntRect(0, 0, 4, 1), IntRect(0, 0, 2, 1), IntRect(0, 0, 5, 1), Color::White,
                         DRAWMODE_NORMAL, true);
    // Composited as the general blit does: 255 at full weight gives 254.
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{0xFFFE0000, 0xFFFE0000, 0xFF0000FE, 0xFF0000FE, K}));

    // A tinted fast stretch draws with its tint (grey 128 on white: 126, 127, 126 word-wise).
    MemoryImage white;
    Fill(white, {W}, 1, 1);
    Canvas(d, 2, 1, K);
    d.DrawImageStretched(&white, IntRect(0, 0, 2, 1), IntRect(0, 0, 1, 1), IntRect(0, 0, 2, 1),
                         Color(128, 128, 128, 255), DRAWMODE_NORMAL, true);
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{0xFF7E7F7E, 0xFF7E7F7E}));
}

TEST(MemoryImageTransformed, SmoothStretch) {
    // One white pixel to 4 x 4: the filter gives 255 everywhere, blended as (255 x 255) >> 8.
    MemoryImage white;
    Fill(white, {W}, 1, 1);
    MemoryImage d;
    Canvas(d, 4, 4, K);
    d.DrawImageStretched(&white, IntRect(0, 0, 4, 4), IntRect(0, 0, 1, 1), IntRect(0, 0, 4, 4), Color::White,
                         DRAWMODE_NORMAL, false);
    EXPECT_EQ(Bits(d), std::vector<uint32_t>(16, 0xFFFEFEFE));

    // Halving averages pairs: (255 + 0) x 128 per cell, 127 after the shift, 126 after the blend.
    MemoryImage stripes;
    Fill(stripes, {W, K, W, K}, 4, 1);
    Canvas(d, 2, 1, K);
    d.DrawImageStretched(&stripes, IntRect(0, 0, 2, 1), IntRect(0, 0, 4, 1), IntRect(0, 0, 2, 1), Color::White,
                         DRAWMODE_NORMAL, false);
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{0xFF7E7E7E, 0xFF7E7E7E}));
    EXPECT_TRUE(stripes.drawn);
}

TEST(MemoryImageTransformed, SmoothStretchOfAChangedPictureShowsItsNewPixels) {
    // The filtered picture is kept for the next draw of the same size: it must not
    // outlive a change of the source's pixels.
    MemoryImage source;
    Fill(source, {W, K, K, W}, 2, 2);
    auto stretch = [&](MemoryImage& d) {
        Canvas(d, 3, 3, K);
        d.DrawImageStretched(&source, IntRect(0, 0, 3, 3), IntRect(0, 0, 2, 2), IntRect(0, 0, 3, 3), Color::White,
                             DRAWMODE_NORMAL, false);
        return Bits(d);
    };
    MemoryImage first, again, changed;
    const std::vector<uint32_t> before = stretch(first);
    EXPECT_EQ(stretch(again), before);
    Fill(source, {K, W, W, K}, 2, 2);
    const std::vector<uint32_t> after = stretch(changed);
    EXPECT_NE(after, before);
    MemoryImage fresh, d;
    Fill(fresh, {K, W, W, K}, 2, 2);
    Canvas(d, 3, 3, K);
    d.DrawImageStretched(&fresh, IntRect(0, 0, 3, 3), IntRect(0, 0, 2, 2), IntRect(0, 0, 3, 3), Color::White,
                         DRAWMODE_NORMAL, false);
    EXPECT_EQ(after, Bits(d));
}

TEST(MemoryImageTransformed, IdentityMatrixCentresTheSource) {
    MemoryImage source;
    Fill(source, {0xFF110000, 0xFF220000, 0xFF330000, 0xFF440000}, 2, 2);
    MemoryImage d;
    Canvas(d, 5, 5, K);
    d.DrawImageMatrix(&source, 3, 3, Matrix3x3(), IntRect(0, 0, 5, 5), Color::White, DRAWMODE_NORMAL,
                      IntRect(0, 0, 2, 2), false);
    std::vector<uint32_t> expected(25, K);
    expected[2 * 5 + 2] = 0xFF110000;
    expected[2 * 5 + 3] = 0xFF220000;
    expected[3 * 5 + 2] = 0xFF330000;
    expected[3 * 5 + 3] = 0xFF440000;
    EXPECT_EQ(Bits(d), expected);
}

TEST(MemoryImageTransformed, AClippedMatrixDrawPaintsItsPartOfTheWholeDraw) {
    // A repaint of a changed area clips the draw to that area: inside it the pixels must be
    // those of the whole draw where the area's right or bottom edge cuts the picture.
    std::vector<uint32_t> texels(6 * 3);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | uint32_t(i * 0x0B0705u + 0x10);
    const IntRect clips[] = {{0, 0, 8, 10}, {0, 0, 16, 5}, {2, 1, 7, 4}, {3, 2, 13, 3}, {0, 0, 6, 4}};
    for (float offset : {0.0f, 0.5f}) {
        auto draw = [&](const IntRect& clip) {
            MemoryImage source;
            Fill(source, texels, 6, 3);
            Matrix3x3 m;
            Matrix3x3::Translate(m, 8 + offset, 5 + offset);
            MemoryImage d;
            Canvas(d, 16, 10, K);
            d.DrawImageMatrix(&source, 0, 0, m, clip, Color::White, DRAWMODE_NORMAL, IntRect(0, 0, 6, 3), false);
            return Bits(d);
        };
        const std::vector<uint32_t> whole = draw(IntRect(0, 0, 16, 10));
        for (const IntRect& clip : clips) {
            std::vector<uint32_t> expected(whole.size(), K);
            for (int y = clip.y; y < clip.y + clip.height; ++y)
                for (int x = clip.x; x < clip.x + clip.width; ++x)
                    expected[size_t(y * 16 + x)] = whole[size_t(y * 16 + x)];
            EXPECT_EQ(draw(clip), expected) << offset << " clip " << clip.x << "," << clip.y << " " << clip.width
                                            << "x" << clip.height;
        }
    }
}

TEST(MemoryImageTransformed, AnUnscaledMatrixDrawCopiesTheTexelsTheWalkTakes) {
    // A picture placed by a translation alone reads one texel a pixel: opaque, its rows
    // are copied; with forced opaque flags each texel gets its alpha set on the way; with
    // a forced alpha flag the blending walk takes texel by texel. All draw the same
    // pixels, whatever the fraction of the place.
    std::vector<uint32_t> texels(12 * 5);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | uint32_t(i * 0x0A0503u + 1);
    for (float offset : {0.0f, 0.25f, 0.5f, 0.75f}) {
        std::vector<uint32_t> drawn[3];
        for (int kind = 0; kind < 3; ++kind) {
            MemoryImage source;
            Fill(source, texels, 12, 5);
            if (kind > 0)
                source.SetForcedMode(false, kind == 2);
            Matrix3x3 m;
            Matrix3x3::Translate(m, 8 + offset, 4 + offset);
            MemoryImage d;
            Canvas(d, 16, 9, K);
            d.DrawImageMatrix(&source, 0, 0, m, IntRect(0, 0, 16, 9), Color::White, DRAWMODE_NORMAL,
                              IntRect(0, 0, 12, 5), false);
            drawn[kind] = Bits(d);
        }
        EXPECT_GE(std::count_if(drawn[0].begin(), drawn[0].end(), [](uint32_t p) { return p != K; }), 11 * 4)
            << offset;
        EXPECT_EQ(drawn[0], drawn[1]) << offset;
        EXPECT_EQ(drawn[0], drawn[2]) << offset;
    }
}

TEST(MemoryImageTransformed, MatrixAndTriangleDrawsPassTheirFormatAndFlags) {
    // A soft texture: the format code and the filter flag change the pixels.
    const std::vector<uint32_t> texels = {0x80FF0000, 0xFF00FF00, 0x4000FFFF, 0xFFFFFFFF};
    const std::vector<TexturedVertex> strip = {
        {0.5f, 0.5f, 0, 0, 0xFFFFFFFF}, {4.5f, 0.5f, 1, 0, 0xFFFFFFFF}, {0.5f, 4.5f, 0, 1, 0xFFFFFFFF},
        {4.5f, 4.5f, 1, 1, 0xFFFFFFFF}};
    for (bool forced : {false, true})
        for (bool linear : {false, true}) {
            MemoryImage source;
            Fill(source, texels, 2, 2);
            MemoryImage d;
            Canvas(d, 6, 6, 0xFF204060);
            if (forced)
                d.SetForcedMode(false, false);
            std::vector<uint32_t> direct = Bits(d);
            Matrix3x3 twice;
            twice.m[0][0] = twice.m[1][1] = 2;
            d.DrawImageMatrix(&source, 3, 3, twice, IntRect(0, 0, 6, 6), Color(200, 100, 50, 255), DRAWMODE_NORMAL,
                              IntRect(0, 0, 2, 2), linear);
            RasterizeTriangleStrip(strip.data(), 4, IntRect(0, 0, 6, 6), Color(200, 100, 50, 255), &source,
                                   direct.data(), 24, forced ? kRasterFormatRgb888 : kRasterFormatArgb8888, linear,
                                   false, 6, 6);
            EXPECT_EQ(Bits(d), direct) << forced << linear;
        }

    // Triangles: vertex colours only when one of the three is not 0; moved by tx, ty.
    for (uint32_t colour : {0u, 0xFF8080FFu}) {
        MemoryImage source;
        Fill(source, texels, 2, 2);
        MemoryImage d;
        Canvas(d, 6, 6, K);
        std::vector<uint32_t> direct = Bits(d);
        const Zestra::TriVertex triangle[3] = {{0, 0, 0, 0, 0}, {4, 0, 1, 0, colour}, {0, 4, 0, 1, 0}};
        d.DrawTexturedTriangles(&source, triangle, 1, IntRect(0, 0, 6, 6), Color::White, DRAWMODE_NORMAL, 1, 1, true);
        const TexturedVertex moved[3] = {{1, 1, 0, 0, 0}, {5, 1, 1, 0, colour}, {1, 5, 0, 1, 0}};
        RasterizeTriangleStrip(moved, 3, IntRect(0, 0, 6, 6), Color::White, &source, direct.data(), 24,
                               kRasterFormatArgb8888, true, colour != 0, 6, 6);
        EXPECT_EQ(Bits(d), direct) << colour;
        EXPECT_NE(Bits(d), std::vector<uint32_t>(36, K));
    }
}

TEST(MemoryImageTransformed, MirroredDraws) {
    const uint32_t a = 0xFF110000, b = 0xFF002200, c = 0xFF000033;
    MemoryImage source;
    Fill(source, {a, b, c, a, b, c}, 3, 2);
    MemoryImage d;
    Canvas(d, 4, 2, K);
    d.DrawImageMirrored(&source, 1, 0, IntRect(0, 0, 3, 2), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{K, c, b, a, K, c, b, a}));
    EXPECT_TRUE(source.drawn);

    // Stretched and mirrored; with the right half clipped away the right source column is left.
    MemoryImage pair;
    Fill(pair, {0xFFFF0000, 0xFF0000FF}, 2, 1);
    Canvas(d, 4, 1, K);
    d.DrawImageStretchedMirrored(&pair, IntRect(0, 0, 4, 1), IntRect(0, 0, 2, 1), IntRect(0, 0, 4, 1), Color::White,
                                 DRAWMODE_NORMAL, true);
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{0xFF0000FE, 0xFF0000FE, 0xFFFE0000, 0xFFFE0000}));
    Canvas(d, 4, 1, K);
    d.DrawImageStretchedMirrored(&pair, IntRect(0, 0, 4, 1), IntRect(0, 0, 2, 1), IntRect(0, 0, 2, 1), Color::White,
                                 DRAWMODE_NORMAL, true);
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{0xFF0000FE, 0xFF0000FE, K, K}));
}

TEST(MemoryImageTransformed, ImageDrawnOntoItself) {
    MemoryImage image;
    Fill(image, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, 4, 1);
    image.DrawImage(&image, 1, 0, IntRect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(Bits(image), (std::vector<uint32_t>{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003}));
}

} // namespace memory_image_transformed_test
