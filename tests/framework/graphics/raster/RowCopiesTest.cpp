// An upright picture placed unscaled is copied row by row: the pixels must be the ones its
// two strip triangles draw one by one, byte for byte, wherever it lies and however the
// clip cuts it.
#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterizeTriangleStrip.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Its own namespace: the folder's test files compile as one unit.
namespace row_copies_test {

namespace {

using Zestra::Color;
using Zestra::IntRect;

struct Texture {
    std::vector<uint32_t> texels;
    RasterTexture described;
    Texture(int w, int h, uint32_t alpha) : texels(size_t(w) * size_t(h)) {
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = alpha << 24 | (uint32_t(i * 0x0B0713u + 0x102030u) & 0xFFFFFF);
        described.texels = texels.data();
        described.width = w;
        described.height = h;
    }
};

// A destination with padding after each row; every byte is compared.
struct Destination {
    int width, height, pitch;
    std::vector<uint8_t> bytes;
    Destination(int w, int h, int padding = 8)
        : width(w), height(h), pitch(w * 4 + padding), bytes(size_t(pitch) * size_t(h)) {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 37 + 11);
    }
};

// Texels sx..sx+sw-1 and sy..sy+sh-1 with their top left corner at x, y: the strip a
// matrix draw makes, pixel centres on whole numbers.
std::vector<TexturedVertex> Upright(const Texture& t, float x, float y, int sx, int sy, int sw, int sh) {
    const float w = float(t.described.width), h = float(t.described.height);
    const float u0 = float(sx) / w, u1 = float(sx + sw) / w, v0 = float(sy) / h, v1 = float(sy + sh) / h;
    return {{x, y, u0, v0, 0xFFFFFFFF},
            {x + float(sw), y, u1, v0, 0xFFFFFFFF},
            {x, y + float(sh), u0, v1, 0xFFFFFFFF},
            {x + float(sw), y + float(sh), u1, v1, 0xFFFFFFFF}};
}

// The strip drawn whole, and its two triangles drawn one by one.
void DrawBoth(const std::vector<TexturedVertex>& strip, const Texture& t, const IntRect& clip, int format,
              Destination& whole, Destination& triangles) {
    RasterizeTriangleStripTexture(strip.data(), 4, clip, Color::White, &t.described, whole.bytes.data(), whole.pitch,
                                  format, false, false, whole.width, whole.height);
    const TexturedVertex first[3] = {strip[0], strip[1], strip[2]}, second[3] = {strip[1], strip[3], strip[2]};
    for (const TexturedVertex* triangle : {first, second})
        RasterizeTriangleStripTexture(triangle, 3, clip, Color::White, &t.described, triangles.bytes.data(),
                                      triangles.pitch, format, false, false, triangles.width, triangles.height);
}

TEST(RowCopies, AnUnscaledUprightPictureDrawsItsTrianglesPixels) {
    const Texture textures[] = {Texture(4, 4, 0xFF), Texture(5, 3, 0xFF), Texture(5, 3, 0x7F)};
    // Whole pixels, odd ones, and fractions on both sides of texel centres and edges.
    const float places[] = {-3.5f, -1.0f, -0.5f, 0.0f, 0.25f, 0.5f, 0.999f, 1.001f, 2.75f, 5.5f, 7.0f};
    // The clip cuts every edge in turn, lies inside, reaches past the destination, is empty.
    const IntRect clips[] = {IntRect(0, 0, 9, 7), IntRect(2, 0, 7, 7), IntRect(0, 0, 5, 7), IntRect(0, 2, 9, 5),
                             IntRect(0, 0, 9, 4), IntRect(2, 1, 4, 3), IntRect(-3, -3, 20, 20), IntRect(3, 3, 0, 2)};
    int drawn = 0;
    for (const Texture& t : textures)
        for (int part = 0; part < 2; ++part) {
            // The whole texture, or the texels inside its one-texel border.
            const int sx = part, sy = part, sw = t.described.width - 2 * part, sh = t.described.height - 2 * part;
            for (int format : {kRasterFormatArgb8888, kRasterFormatRgb888})
                for (float x : places)
                    for (float y : places)
                        for (const IntRect& clip : clips) {
                            Destination whole(9, 7), triangles(9, 7);
                            const Destination untouched = whole;
                            DrawBoth(Upright(t, x, y, sx, sy, sw, sh), t, clip, format, whole, triangles);
                            ASSERT_EQ(whole.bytes, triangles.bytes)
                                << t.described.width << "x" << t.described.height << " part " << part << " format "
                                << std::hex << format << std::dec << " at " << x << ", " << y << " clip " << clip.x
                                << "," << clip.y << " " << clip.width << "x" << clip.height;
                            drawn += whole.bytes != untouched.bytes;
                        }
        }
    EXPECT_GT(drawn, 3000);
}

TEST(RowCopies, RandomPlacesSizesAndClipsDrawTheTrianglesPixels) {
    std::mt19937 random(2024);
    auto range = [&](int low, int high) { return low + int(random() % uint32_t(high - low + 1)); };
    auto fraction = [&]() { return float(random() % 4096) / 4096.0f; };
    for (int round = 0; round < 3000; ++round) {
        Texture t(range(1, 40), range(1, 30), random() % 4 ? 0xFF : 0x40);
        const int sx = range(0, t.described.width - 1), sy = range(0, t.described.height - 1);
        const int sw = range(1, t.described.width - sx), sh = range(1, t.described.height - sy);
        Destination whole(range(1, 48), range(1, 40)), triangles = whole;
        std::vector<TexturedVertex> strip =
            Upright(t, float(range(-10, 50)) + fraction(), float(range(-10, 45)) + fraction(), sx, sy, sw, sh);
        if (round % 5 == 0) {
            // Scaled by a hair: some rows stay copies, later ones do not.
            const float stretch = 1.0f + float(range(-8, 8)) / 2048.0f;
            strip[1].x = strip[3].x = strip[0].x + float(sw) * stretch;
        }
        IntRect clip(range(-5, whole.width), range(-5, whole.height), range(0, whole.width + 5),
                     range(0, whole.height + 5));
        DrawBoth(strip, t, clip, round % 3 ? kRasterFormatArgb8888 : kRasterFormatRgb888, whole, triangles);
        ASSERT_EQ(whole.bytes, triangles.bytes) << "round " << round;
    }
}

TEST(RowCopies, APlaceDrawnAgainShowsTheTexelsAndDestinationOfTheDraw) {
    // The same place every frame, as a background is drawn: a picture of the same size
    // with other texels each time, into destinations that differ in their padding.
    std::vector<Texture> pictures;
    pictures.reserve(3);
    for (int frame = 0; frame < 3; ++frame) {
        Texture& t = pictures.emplace_back(5, 3, 0xFF);
        for (uint32_t& texel : t.texels)
            texel = 0xFF000000u | (texel * uint32_t(frame + 3) & 0xFFFFFF);
        Destination whole(9, 7, 4 * frame), triangles(9, 7, 4 * frame);
        DrawBoth(Upright(t, 1.5f, 0.5f, 0, 0, 5, 3), t, IntRect(0, 0, 9, 7), kRasterFormatArgb8888, whole,
                 triangles);
        ASSERT_EQ(whole.bytes, triangles.bytes) << "frame " << frame;
        // Pixel 2, 1 shows texel 0, 0.
        EXPECT_EQ(whole.bytes[size_t(whole.pitch) + 2 * 4], uint8_t(t.texels[0])) << "frame " << frame;
    }
}

} // namespace

} // namespace row_copies_test
