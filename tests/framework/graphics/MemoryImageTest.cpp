/*
 * Checks how an image moves one picture between its forms: plain ARGB pixels, a palette with its
 * colour table, premultiplied words for a display, and run-length bytes. Tests build small
 * pictures by hand, ask for a form, and compare it with values worked out in advance. GetBits
 * brings the plain pixels back and so changes the image's state, while PeekBits and
 * PeekNativeAlphaData only show what is held at that moment. Which of them a test calls, and in
 * what order, is therefore part of what it checks.
 */
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/NativeDisplay.h"

#include <gtest/gtest.h>

#include <vector>

// Its own namespace: the folder's test files compile as one unit.
namespace memory_image_test {

using Zestra::MemoryImage;
using Zestra::NativeDisplay;

namespace {

MemoryImage MakeImage(const std::vector<uint32_t>& pixels, int width, int height) {
    MemoryImage image;
    // With true as the last argument the alpha flags match the pixels as soon as SetBits returns;
    // the flag tests rely on that.
    image.SetBits(pixels.data(), width, height, true);
    return image;
}

// Not a passive read: GetBits rebuilds missing pixels and drops a palette, so check PeekBits or
// IsPalettized before calling this. The guard word behind the pixels is left out.
std::vector<uint32_t> Bits(MemoryImage& image) {
    const uint32_t* p = image.GetBits();
    return std::vector<uint32_t>(p, p + image.PixelCount());
}

// Distinct ARGB values, alpha included.
std::vector<uint32_t> DistinctColors(int count) {
    std::vector<uint32_t> pixels;
    // The shift binds tighter than the OR, so the top 24 bits of the wrapped 32-bit product become
    // the colour under an alpha of 0xFF. For i = 1 the product 0x9E3779B1 gives 0xFF9E3779.
    for (int i = 0; i < count; ++i)
        pixels.push_back(0xFF000000u | uint32_t(i * 2654435761u) >> 8);
    return pixels;
}

NativeDisplay Display565() {
    NativeDisplay d;
    d.bitsPerPixel = 16;
    // Masks, bit counts and shifts describe the same layout and must agree: 5 red bits from bit 11
    // are 0xF800, 6 green bits from bit 5 are 0x07E0.
    d.redMask = 0xF800, d.greenMask = 0x07E0, d.blueMask = 0x001F;
    d.redBits = 5, d.greenBits = 6, d.blueBits = 5;
    d.redShift = 11, d.greenShift = 5, d.blueShift = 0;
    return d;
}

} // namespace

TEST(MemoryImage, AlphaFlagsFollowThePixels) {
    struct Case {
        std::vector<uint32_t> pixels;
        // An alpha of 0 anywhere sets trans and one from 1 to 254 sets alpha; the two are
        // independent, so 0xFE counts as translucent but not as transparent.
        bool trans, alpha;
    } cases[] = {
        {{0xFF000000, 0xFFFFFFFF}, false, false},
        {{0xFF000000, 0x00FFFFFF}, true, false},
        {{0x80000000, 0xFFFFFFFF}, false, true},
        {{0x01000000, 0x00000000, 0xFE000000}, true, true},
    };
    for (const Case& c : cases) {
        MemoryImage image = MakeImage(c.pixels, int(c.pixels.size()), 1);
        EXPECT_EQ(image.HasTrans, c.trans);
        EXPECT_EQ(image.HasAlpha, c.alpha);
        EXPECT_FALSE(image.bitsChanged);
    }

    // Forced flags survive any change of the pixels.
    MemoryImage forced = MakeImage({0x80000000}, 1, 1);
    forced.SetForcedMode(false, false);
    // Alphas 0x00 and 0x40 would set both flags if the forced mode did not hold through SetBits
    // and the explicit recompute.
    std::vector<uint32_t> other = {0x00000000, 0x40000000};
    forced.SetBits(other.data(), 2, 1, true);
    forced.RecomputeAlphaFlags();
    EXPECT_FALSE(forced.HasTrans);
    EXPECT_FALSE(forced.HasAlpha);
}

TEST(MemoryImage, CreateSetBitsAndClear) {
    MemoryImage image;
    image.Create(3, 2);
    // Create sets both flags without looking at the pixels. The recompute below finds only alpha
    // 0, so HasTrans stays and HasAlpha goes.
    EXPECT_TRUE(image.HasTrans);
    EXPECT_TRUE(image.HasAlpha);
    EXPECT_EQ(Bits(image), std::vector<uint32_t>(6, 0));
    // The guard word sits directly after the last pixel: index 6 for 3 x 2, and index 8 for the 4
    // x 2 image below.
    EXPECT_EQ(image.GetBits()[6], MemoryImage::kGuard);
    image.RecomputeAlphaFlags();
    EXPECT_TRUE(image.HasTrans);
    EXPECT_FALSE(image.HasAlpha);

    std::vector<uint32_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    image.SetBits(pixels.data(), 4, 2, false);
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(Bits(image), pixels);
    EXPECT_EQ(image.GetBits()[8], MemoryImage::kGuard);

    // Handing the image its own pixels changes nothing.
    int counter = image.changeCounter;
    image.SetBits(image.GetBits(), 4, 2, true);
    EXPECT_EQ(image.changeCounter, counter);

    image.Clear();
    EXPECT_EQ(Bits(image), std::vector<uint32_t>(8, 0));
    EXPECT_EQ(image.changeCounter, counter + 1);
}

TEST(MemoryImage, CreateTooLargeToHoldStaysEmpty) {
    MemoryImage image;
    // 100000 x 100000 is 10,000,000,000 pixels, more than 32 bits can count. The size must stay 0
    // x 0, yet GetBits must still return a pointer.
    image.Create(100000, 100000);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_NE(image.GetBits(), nullptr);
}

// Each byte counts the pixels from its own position to the end of its run. Alphas fall into three
// classes, 0, 255 and everything between, so 128 and 200 share a run while 0 and 255 split it.
TEST(MemoryImage, RunLengthAlphaRows) {
    struct Case {
        std::vector<uint32_t> alphas;
        int width;
        std::vector<uint8_t> runs;
    } cases[] = {
        {{255, 255, 255, 0, 0}, 5, {3, 2, 1, 2, 1}},
        {{255, 0}, 2, {1, 1}},
        {{7, 7}, 1, {1, 1}},                          // width 1: every pixel alone
        {{0, 128, 200, 255, 0, 0}, 3, {1, 2, 1, 1, 2, 1}}, // runs stop at the row's end
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels;
        for (uint32_t a : c.alphas)
            pixels.push_back(a << 24 | 0x123456);
        MemoryImage image = MakeImage(pixels, c.width, int(pixels.size()) / c.width);
        const uint8_t* runs = image.GetRLAlphaData();
        EXPECT_EQ(std::vector<uint8_t>(runs, runs + pixels.size()), c.runs);
    }

    // A run of 300 pixels: 255 for the first 46, then 254 down to 1.
    MemoryImage wide = MakeImage(std::vector<uint32_t>(300, 0xFF000000), 300, 1);
    // A byte cannot hold 300, so the count is capped: pixel 45 has exactly 255 pixels left
    // including itself, pixel 46 has 254.
    const uint8_t* runs = wide.GetRLAlphaData();
    EXPECT_EQ(runs[0], 255);
    EXPECT_EQ(runs[45], 255);
    EXPECT_EQ(runs[46], 254);
    EXPECT_EQ(runs[299], 1);

    // Additive runs: black against not black in the native layout.
    MemoryImage additive = MakeImage({0xFF000000, 0x80000000, 0xFF010000, 0x00FFFFFF}, 4, 1);
    const uint8_t* add = additive.GetRLAdditiveData(Zestra::ImageHost::GetDisplay(nullptr));
    EXPECT_EQ(std::vector<uint8_t>(add, add + 4), (std::vector<uint8_t>{2, 1, 1, 1}));
}

TEST(MemoryImage, PalettizeUpTo256ColoursWithAnExactRoundTrip) {
    const int width = 32;
    std::vector<uint32_t> pixels = DistinctColors(256);
    pixels.insert(pixels.end(), pixels.rbegin(), pixels.rend()); // every colour twice
    MemoryImage image = MakeImage(pixels, width, int(pixels.size()) / width);
    ASSERT_TRUE(image.Palettize());
    EXPECT_TRUE(image.palettizeWanted);
    // A successful Palettize gives up the plain pixels; indices and table alone hold the picture
    // until GetBits is called.
    EXPECT_EQ(image.PeekBits(), nullptr);
    std::vector<uint32_t> table(image.GetColorTable(), image.GetColorTable() + 256);
    // Table in the order of first appearance.
    EXPECT_EQ(table, std::vector<uint32_t>(pixels.begin(), pixels.begin() + 256));

    EXPECT_EQ(Bits(image), pixels);
    EXPECT_FALSE(image.IsPalettized());
    ASSERT_TRUE(image.Palettize());
    EXPECT_EQ(std::vector<uint32_t>(image.GetColorTable(), image.GetColorTable() + 256), table);

    // One colour more than the 256 table entries. The failure must leave the pixels as they were
    // and clear palettizeWanted, so the request does not stay pending.
    std::vector<uint32_t> many = DistinctColors(257);
    MemoryImage tooMany = MakeImage(many, 257, 1);
    tooMany.palettizeWanted = true;
    EXPECT_FALSE(tooMany.Palettize());
    EXPECT_FALSE(tooMany.palettizeWanted);
    EXPECT_FALSE(tooMany.IsPalettized());
    EXPECT_EQ(Bits(tooMany), many);

    // Entries beyond the colours used change no alpha flag of a palettized image.
    MemoryImage few = MakeImage({0xFF0000FF, 0xFF00FF00}, 2, 1);
    ASSERT_TRUE(few.Palettize());
    few.MarkBitsChanged();
    few.RecomputeAlphaFlags();
    EXPECT_FALSE(few.HasTrans);
    EXPECT_FALSE(few.HasAlpha);

    MemoryImage empty;
    EXPECT_FALSE(empty.Palettize());
}

TEST(MemoryImage, NativeDataIsPremultipliedInTheDisplayLayout) {
    MemoryImage image = MakeImage({0x80FF4020, 0xFFFFFFFF, 0x00FFFFFF, 0xFF123456}, 2, 2);
    NativeDisplay d32;
    d32.SetFormat32();
    // Each channel is scaled by alpha / 255: with alpha 0x80, FF 40 20 becomes 80 20 10. Alpha 0
    // wipes the colour and alpha 0xFF keeps it.
    const uint32_t* native = image.GetNativeAlphaData(&d32);
    EXPECT_EQ(std::vector<uint32_t>(native, native + 4),
              (std::vector<uint32_t>{0x80802010, 0xFFFFFFFF, 0x00000000, 0xFF123456}));

    image.DeleteNativeData();
    // On 16 bits the alpha stays in the top byte and the premultiplied colour is packed into the
    // low word: 80 20 10 becomes 16 << 11 | 8 << 5 | 2 = 0x8102.
    NativeDisplay d565 = Display565();
    native = image.GetNativeAlphaData(&d565);
    EXPECT_EQ(std::vector<uint32_t>(native, native + 4),
              (std::vector<uint32_t>{0x80008102, 0xFF00FFFF, 0x00000000, 0xFF0011AA}));

    // A palettized image gets one native word per table entry.
    image.DeleteNativeData();
    ASSERT_TRUE(image.Palettize());
    // The four pixels differ, so table entries 0 to 3 follow the pixel order and give the same
    // words as the unpalettized image did.
    native = image.GetNativeAlphaData(&d32);
    EXPECT_EQ(native[0], 0x80802010u);
    EXPECT_EQ(native[3], 0xFF123456u);
}

// Opaque pixels premultiply to themselves on a 32-bit display: drawing reads the
// picture's own pixels, and giving up the bits for the native form loses nothing.
TEST(MemoryImage, AnOpaquePictureIsItsOwnNativeForm) {
    const std::vector<uint32_t> opaque = {0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFF123456};
    NativeDisplay d32;
    d32.SetFormat32();
    MemoryImage image = MakeImage(opaque, 2, 2);
    const uint32_t* native = image.GetNativeAlphaData(&d32);
    EXPECT_EQ(std::vector<uint32_t>(native, native + 4), opaque);

    image.DiscardBits();
    // The pixels are still there after DiscardBits because here they serve as the native form
    // themselves.
    ASSERT_NE(image.PeekBits(), nullptr);
    EXPECT_EQ(Bits(image), opaque);
    native = image.GetNativeAlphaData(&d32);
    EXPECT_EQ(std::vector<uint32_t>(native, native + 4), opaque);

    // Once a pixel is translucent, the native form is premultiplied again.
    image.GetBits()[0] = 0x80FF4020;
    image.MarkBitsChanged();
    native = image.GetNativeAlphaData(&d32);
    EXPECT_EQ(native[0], 0x80802010u);
    EXPECT_EQ(native[3], 0xFF123456u);
    // The premultiplied words now live apart from the pixels, which keep their unscaled colour.
    EXPECT_EQ(image.PeekBits()[0], 0x80FF4020u);

    // Other layouts convert opaque pixels as before.
    MemoryImage onSixteen = MakeImage(opaque, 2, 2);
    NativeDisplay d565 = Display565();
    native = onSixteen.GetNativeAlphaData(&d565);
    EXPECT_EQ(native[1], 0xFF00FFFFu);
    EXPECT_EQ(native[3], 0xFF0011AAu);
}

TEST(MemoryImage, GetBitsRebuildsFromTheBestFormLeft) {
    const std::vector<uint32_t> pixels = {0x80FF4020, 0xFFFFFFFF, 0x00FFFFFF, 0xFF123456};

    // Palettized (even with native data beside it): exactly the pixels, palette gone.
    MemoryImage palettized = MakeImage(pixels, 2, 2);
    ASSERT_TRUE(palettized.Palettize());
    palettized.GetNativeAlphaData(nullptr);
    EXPECT_EQ(Bits(palettized), pixels);
    EXPECT_FALSE(palettized.IsPalettized());
    EXPECT_EQ(palettized.PeekNativeAlphaData(), nullptr);

    // Discarded: back from the premultiplied data, up to its precision.
    MemoryImage discarded = MakeImage(pixels, 2, 2);
    discarded.DiscardBits();
    EXPECT_TRUE(discarded.purgeWanted);
    EXPECT_EQ(discarded.PeekBits(), nullptr);
    // The way through premultiplied data loses precision: 0x80FF4020 became 0x80802010 and returns
    // as 0x80FE3F1F, each colour channel one lower. Under alpha 0 the colour is lost entirely.
    EXPECT_EQ(Bits(discarded), (std::vector<uint32_t>{0x80FE3F1F, 0xFFFFFFFF, 0x00000000, 0xFF123456}));
    EXPECT_EQ(discarded.GetBits()[4], MemoryImage::kGuard);

    // Nothing at all: transparent black.
    MemoryImage empty;
    empty.Create(2, 1);
    EXPECT_EQ(Bits(empty), std::vector<uint32_t>(2, 0));

    // Pending optimizations: palettize, then give up the bits for the native form.
    MemoryImage pending = MakeImage(pixels, 2, 2);
    pending.palettizeWanted = true;
    pending.purgeWanted = true;
    // Palettizing has to come first, as it needs the exact pixels. The later rebuild then uses the
    // palette, which is why the result is exact and not rounded as in the discarded case.
    pending.ApplyPendingOptimizations();
    EXPECT_TRUE(pending.IsPalettized());
    EXPECT_EQ(pending.PeekBits(), nullptr);
    EXPECT_NE(pending.PeekNativeAlphaData(), nullptr);
    EXPECT_EQ(Bits(pending), pixels);
}

TEST(MemoryImage, CopyOwnsEveryFormAndRegisters) {
    auto& registry = Zestra::ImageHost::GetRegistry(nullptr);
    const std::vector<uint32_t> pixels = {0xFF000000, 0x80FF0000, 0x00000000, 0xFF00FF00};
    MemoryImage source = MakeImage(pixels, 2, 2);
    source.GetRLAlphaData();
    // Values set by hand, so that the copy can only match by taking them over from the source.
    source.changeCounter = 9;
    source.textureHints = MemoryImage::HINT_A4R4G4B4;
    {
        MemoryImage copy(source);
        EXPECT_TRUE(registry.IsRegistered(&copy));
        EXPECT_EQ(copy.changeCounter, 9);
        EXPECT_EQ(copy.textureHints, MemoryImage::HINT_A4R4G4B4);
        EXPECT_TRUE(copy.HasTrans);
        EXPECT_TRUE(copy.HasAlpha);
        EXPECT_NE(copy.PeekBits(), source.PeekBits());
        EXPECT_EQ(Bits(copy), pixels);
        EXPECT_EQ(copy.GetBits()[4], MemoryImage::kGuard);
        const uint8_t* runs = copy.GetRLAlphaData();
        EXPECT_NE(runs, source.GetRLAlphaData());
        // Each row holds two alpha classes, 255 then 128 and 0 then 255, so no run is longer than
        // one pixel.
        EXPECT_EQ(std::vector<uint8_t>(runs, runs + 4), (std::vector<uint8_t>{1, 1, 1, 1}));
    }

    // A source holding only its native form lends the copy its bits and keeps none itself.
    source.DiscardBits();
    ASSERT_EQ(source.PeekBits(), nullptr);
    MemoryImage copy(source);
    EXPECT_EQ(source.PeekBits(), nullptr);
    ASSERT_NE(copy.PeekBits(), nullptr);
    EXPECT_NE(copy.PeekNativeAlphaData(), nullptr);
    EXPECT_EQ(copy.PeekBits()[0], 0xFF000000u);
}

TEST(MemoryImage, DerivedDataIsDroppedWhenThePixelsChange) {
    MemoryImage image = MakeImage({0xFF000000, 0x00000000}, 2, 1);
    image.GetNativeAlphaData(nullptr);
    image.GetRLAlphaData();
    image.GetRLAdditiveData(nullptr);
    int counter = image.changeCounter;
    image.MarkBitsChanged();
    EXPECT_EQ(image.changeCounter, counter + 1);
    EXPECT_TRUE(image.bitsChanged);
    EXPECT_EQ(image.PeekNativeAlphaData(), nullptr);

    // DeleteDerivedData rebuilds the bits first when nothing else holds the picture.
    image.DiscardBits();
    image.DeleteDerivedData();
    ASSERT_NE(image.PeekBits(), nullptr);
    EXPECT_EQ(image.PeekNativeAlphaData(), nullptr);
    // Opaque black shows that the picture was recovered before the native data went; an image with
    // no form left would read as 0x00000000.
    EXPECT_EQ(image.PeekBits()[0], 0xFF000000u);
}

} // namespace memory_image_test
