/*
 * Checks how a hit mask is built from a picture's alpha, packed into bits and queried. Each test
 * makes a picture of one colour, changes single pixels if needed, and compares TestPoint with the
 * raw `bits`, so both the stored layout and the answers are pinned.
 */
#include "framework/graphics/HitMask.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "tests/framework/graphics/ImageFixtures.h"

#include <gtest/gtest.h>

using Zestra::HitMask;

namespace {

std::unique_ptr<ImageLib::Image> Picture(int width, int height, uint32_t fill) {
    return image_fixtures::MakePicture(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), fill));
}

} // namespace

TEST(HitMask, OpaqueEnoughPixelsAreHits) {
    auto image = Picture(2, 1, 0);
    // The threshold sits between these two alphas: 0xB0 hits and 0xAF misses, and colour plays no
    // part, as black hits while white does not.
    image->pixels[0] = 0xB0000000;
    image->pixels[1] = 0xAFFFFFFF;
    auto mask = HitMask::CreateFromImage(*image);
    EXPECT_TRUE(mask->TestPoint(0, 0));
    EXPECT_FALSE(mask->TestPoint(1, 0));
}

TEST(HitMask, RowLayout) {
    struct Case {
        int width, bytesPerRow, lastByte, lastBit;
    } cases[] = {{9, 2, 1, 0}, {33, 5, 4, 0}, {8, 1, 0, 7}, {64, 8, 7, 7}, {70, 9, 8, 5}};
    // Rows take whole bytes with the leftmost pixel in the lowest bit. For width 70 the last
    // pixel, 69 = 8 x 8 + 5, is bit 5 of byte 8, so a row needs 9 bytes.
    for (const Case& c : cases) {
        auto image = Picture(c.width, 2, 0xFFFFFFFF);
        image->pixels[size_t(c.width) - 1] = 0; // last pixel of the first row: a miss
        auto mask = HitMask::CreateFromImage(*image);
        EXPECT_EQ(mask->bytesPerRow, c.bytesPerRow) << c.width;
        ASSERT_EQ(mask->bits.size(), size_t(c.bytesPerRow) * 2);
        const uint8_t* row0 = mask->bits.data();
        const uint8_t* row1 = row0 + c.bytesPerRow;
        EXPECT_EQ((row0[c.lastByte] >> c.lastBit) & 1, 0) << c.width;
        EXPECT_EQ((row1[c.lastByte] >> c.lastBit) & 1, 1) << c.width;
        EXPECT_EQ(row0[0] & 1, 1) << c.width;
        // Bits beyond the width stay clear.
        EXPECT_EQ(row1[c.lastByte] >> c.lastBit, 1) << c.width;
        EXPECT_FALSE(mask->TestPoint(c.width - 1, 0));
        EXPECT_TRUE(mask->TestPoint(c.width - 1, 1));
    }
}

TEST(HitMask, PointsOutsideAreHits) {
    auto image = Picture(4, 3, 0); // fully transparent
    auto mask = HitMask::CreateFromImage(*image);
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}})
        EXPECT_TRUE(mask->TestPoint(x, y)) << x << "," << y;
    EXPECT_FALSE(mask->TestPoint(3, 2));

    auto filled = HitMask::CreateFilled(9, 2);
    EXPECT_EQ(filled->bytesPerRow, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_TRUE(filled->TestPoint(x, y));
    // Pixel 8 is the only one in this byte, yet all its bits are set: a filled mask does not clear
    // the bits past the width.
    EXPECT_EQ(filled->bits[1], 0xFF);
}
