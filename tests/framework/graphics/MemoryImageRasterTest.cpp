#include "framework/graphics/Color.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/MemoryImageRaster.h"

#include <gtest/gtest.h>

#include <vector>

using Zestra::MemoryImage;

namespace {

// A strip of two triangles covering a size x size destination, texture corners at its corners.
std::vector<TexturedVertex> Square(float size) {
    return {{-0.5f, -0.5f, 0, 0, 0}, {size - 0.5f, -0.5f, 1, 0, 0}, {-0.5f, size - 0.5f, 0, 1, 0},
            {size - 0.5f, size - 0.5f, 1, 1, 0}};
}

} // namespace

TEST(MemoryImageRaster, TexturesComeFromTheImagesBitsAndFlags) {
    // An opaque 2 x 2 texture whose flags are stale: the draw recomputes them.
    std::vector<uint32_t> texels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    MemoryImage texture;
    texture.SetBits(texels.data(), 2, 2, false);
    texture.HasTrans = texture.HasAlpha = true;
    texture.Palettize(); // no bits left: the draw takes them back
    ASSERT_TRUE(texture.IsPalettized());

    std::vector<uint32_t> destination(16, 0x12345678);
    std::vector<TexturedVertex> strip = Square(4);
    RasterizeTriangleStrip(strip.data(), 4, Zestra::IntRect(0, 0, 4, 4), Zestra::Color::White, &texture,
                           destination.data(), 16, kRasterFormatArgb8888, false, false, 4, 4);
    EXPECT_FALSE(texture.HasTrans);
    EXPECT_FALSE(texture.HasAlpha);
    EXPECT_FALSE(texture.IsPalettized());
    // Opaque texels are copied: each texel covers a 2 x 2 block.
    EXPECT_EQ(destination[0], 0xFFFF0000u);
    EXPECT_EQ(destination[2], 0xFF00FF00u);
    EXPECT_EQ(destination[8], 0xFF0000FFu);
    EXPECT_EQ(destination[10], 0xFFFFFFFFu);

    // Fewer than three vertices draw nothing, but the flags are brought up to date.
    std::vector<uint32_t> faint = {0x00000000, 0x80000000, 0xFF000000, 0xFF000000};
    texture.SetBits(faint.data(), 2, 2, false);
    std::vector<uint32_t> untouched = destination;
    RasterizeTriangleStrip(strip.data(), 2, Zestra::IntRect(0, 0, 4, 4), Zestra::Color::White, &texture,
                           destination.data(), 16, kRasterFormatArgb8888, false, false, 4, 4);
    EXPECT_TRUE(texture.HasTrans);
    EXPECT_TRUE(texture.HasAlpha);
    EXPECT_EQ(destination, untouched);
}
