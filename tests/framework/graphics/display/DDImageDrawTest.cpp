// Drawing into surface images on 565, 555 and 32-bit displays: the road each draw takes
// and the pixel it writes, against the display's integer formulas.
#include "tests/framework/graphics/display/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <memory>

// Its own namespace: the folder's test files compile as one unit.
namespace ddimage_draw_test {

using Zestra::Color;
using Zestra::DDImage;
using Zestra::IntRect;
using platform::PixelFormat;

namespace {

// Its three channels differ and none is zero or full, so a blend has room to move each one up or
// down and swapped channels would show.
constexpr uint32_t kBackground = 0xFF4080C0;

struct Format {
    const char* name;
    PixelFormat format;
    // 0xFEFEFE on the 32-bit display because a full channel is scaled as 255 * 255 >> 8 = 254,
    // while both 16-bit displays are expected to set every colour bit.
    uint32_t white; // an opaque white fill
};

// Builds a 16x16 display in the tested format and a 12x8 destination filled with the background.
// The tests draw into dest, read raw surface values with Px and compare them with values worked
// out from the display's own masks, shifts and bit counts. In the helpers k picks the channel: 0
// red, 1 green, 2 blue.
class SurfaceDraw : public testing::TestWithParam<Format> {
protected:
    SurfaceDraw() : app(16, 16, GetParam().format) {
        dest.reset(MakeSurfaceImage(app.Display(), 12, 8, std::vector<uint32_t>(96, kBackground)));
        d = Value(kBackground);
    }

    Zestra::DDInterface& D() { return app.Display(); }
    bool Sixteen() { return D().bitsPerPixel == 16; }
    uint32_t M(int k) { return k == 0 ? D().redMask : k == 1 ? D().greenMask : D().blueMask; }
    int S(int k) { return k == 0 ? D().redShift : k == 1 ? D().greenShift : D().blueShift; }
    int B(int k) { return k == 0 ? D().redBits : k == 1 ? D().greenBits : D().blueBits; }
    static uint32_t C(uint32_t argb, int k) { return (argb >> (16 - 8 * k)) & 0xFF; }
    // The surface value of an ARGB pixel: the top bits of each channel in place.
    uint32_t Value(uint32_t p) {
        // The alpha byte plays no part. On 565 the background 0x4080C0 gives 0x40 >> 3 = 8, 0x80
        // >> 2 = 32 and 0xC0 >> 3 = 24, which pack to 0x4418.
        uint32_t v = 0;
        for (int k = 0; k < 3; ++k)
            v |= (C(p, k) >> (8 - B(k))) << S(k);
        return v;
    }
    uint32_t Px(int x, int y) { return SurfacePixel(*dest, x, y); }
    // Takes a channel already shifted down to bit 0 and clamps it to the field's maximum, so a
    // 5-bit sum of 35 becomes 31 instead of carrying into the next channel.
    uint32_t Sat(int k, uint32_t i) {
        uint32_t max = (1u << B(k)) - 1;
        return i < max ? i : max;
    }

    // Declared before dest, so the display exists when the constructor body makes the image, and
    // the image is destroyed first.
    DisplayApp app;
    std::unique_ptr<DDImage> dest;
    // The background as a raw surface value; a pixel that no draw touched must still read as this.
    uint32_t d;
};

TEST_P(SurfaceDraw, Fills) {
    dest->FillRect(IntRect(0, 0, 1, 1), Color::White, 0);
    EXPECT_EQ(Px(0, 0), GetParam().white);
    EXPECT_EQ(dest->PeekBits(), nullptr); // the surface alone holds the picture now
    EXPECT_EQ(Px(1, 0), d);

    const Color c(200, 100, 50, 128);
    const uint32_t a = 128, argb = c.ToARGB();
    dest->FillRect(IntRect(1, 0, 1, 1), c, 0);
    // Source and background shares are masked separately and then added. For red on 565 the source
    // gives (128 * 200 + 128) >> 8 = 100, plus 1 is 101, and 31 * 101 >> 8 = 12; the background
    // gives 8 * 128 >> 8 = 4, so the field becomes 16. The 16-bit and 32-bit forms round
    // differently, so they can't share one expression.
    uint32_t v = 0, blend = 0;
    for (int k = 0; k < 3; ++k) {
        const uint32_t m = M(k);
        if (Sixteen()) {
            v += ((m * (((a * C(argb, k) + 128) >> 8) + 1)) >> 8) & m;
            blend += ((m + (d & m) * (256 - a)) >> 8) & m;
        } else {
            v += ((m * (((a * C(argb, k) + 127) >> 8) + 1)) >> 8) & m;
            blend += (((d & m) * (256 - a)) >> 8) & m;
        }
    }
    EXPECT_EQ(Px(1, 0), v + blend);

    dest->FillRect(IntRect(2, 0, 1, 1), c, 1); // additive
    uint32_t add = 0;
    // The colour is scaled by alpha and the background is added at full strength. Red on 565: 128
    // * 200 / 255 = 100, 100 >> 3 = 12, plus 8 is 20.
    for (int k = 0; k < 3; ++k)
        add |= Sat(k, ((a * C(argb, k) / 255) >> (8 - B(k))) + ((d & M(k)) >> S(k))) << S(k);
    EXPECT_EQ(Px(2, 0), add);

    dest->FillRect(IntRect(3, 0, 1, 1), c, 2); // no such mode
    EXPECT_EQ(Px(3, 0), d);
}

TEST_P(SurfaceDraw, ATranslucentFillBlendsEveryPixelOfAWideRow) {
    // 37 columns of different pixels: whole vectors and a tail.
    std::vector<uint32_t> under(37 * 2);
    // The odd multipliers keep each channel from repeating within the 74 pixels, so a result
    // written to the wrong column shows up. Pixel 1, for example, is 0xFF611D47.
    for (size_t i = 0; i < under.size(); ++i)
        under[i] = 0xFF000000u | uint32_t(i * 97 % 256) << 16 | uint32_t(i * 29 % 256) << 8 | uint32_t(i * 71 % 256);
    dest.reset(MakeSurfaceImage(D(), 37, 2, under));
    // Made before the fill so that the starting surface values can be read; the fill overwrites
    // the row they come from.
    ASSERT_TRUE(dest->CreateSurface());
    std::vector<uint32_t> before;
    for (int x = 0; x < 37; ++x)
        before.push_back(Px(x, 1));
    const Color c(30, 60, 90, 77);
    const uint32_t a = 77, argb = c.ToARGB();
    dest->FillRect(IntRect(0, 1, 37, 1), c, 0);
    for (int x = 0; x < 37; ++x) {
        uint32_t expected = 0;
        for (int k = 0; k < 3; ++k) {
            const uint32_t m = M(k), below = before[size_t(x)];
            if (Sixteen())
                expected += (((m * (((a * C(argb, k) + 128) >> 8) + 1)) >> 8) & m) +
                            (((m + (below & m) * (256 - a)) >> 8) & m);
            else
                expected += (((m * (((a * C(argb, k) + 127) >> 8) + 1)) >> 8) & m) +
                            ((((below & m) * (256 - a)) >> 8) & m);
        }
        EXPECT_EQ(Px(x, 1), expected) << x;
        EXPECT_EQ(Px(x, 0), Value(under[size_t(x)])) << x; // the row above untouched
    }
}

TEST_P(SurfaceDraw, Lines) {
    // A horizontal line is a fill of its truncated end points.
    dest->DrawLine(10.7, 5, 3.2, 5, Color::White, 0); // the fill {3, 5, 8, 1}
    // Both end points are included and their order doesn't matter: 10.7 and 3.2 truncate to 10 and
    // 3, which is 8 pixels.
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(Px(x, 5), x >= 3 && x <= 10 ? GetParam().white : d) << x;

    const Color c(10, 200, 90);
    dest->DrawLine(0.5, 0, 6.5, 3, c, 0);
    uint32_t v = 0;
    // A sloped line rounds by half a mask, so its value can differ from Value(). Green 200 on 565
    // gives (63 * 200 + 31) >> 8 = 49, where the top six bits alone would be 50.
    for (int k = 0; k < 3; ++k)
        v += ((M(k) / 2 + M(k) * C(c.ToARGB(), k)) >> 8) & M(k);
    EXPECT_EQ(Px(0, 0), v);
    EXPECT_EQ(Px(6, 3), v);
    EXPECT_EQ(Px(0, 3), d);

    // Antialiased with end points that truncate to one pixel: that pixel alone.
    dest->DrawLineAntialiased(2.2, 6.1, 2.7, 6.9, Color(255, 0, 0), 0);
    // Only a change is required here, because the exact value depends on the line's coverage of
    // the pixel; the neighbours must not change at all.
    EXPECT_NE(Px(2, 6), d);
    EXPECT_EQ(Px(1, 6), d);
    EXPECT_EQ(Px(3, 6), d);
    EXPECT_EQ(Px(2, 7), d);
    // Additive antialiased lines draw nothing on the surface.
    dest->DrawLineAntialiased(0.5, 7, 7.5, 4, Color(255, 0, 0), 1);
    EXPECT_EQ(Px(4, 7), d);
}

TEST_P(SurfaceDraw, TheDirectRoadBlendsAVolatileSourceByItsAlpha) {
    const uint32_t p = 0x80FF2010;
    std::unique_ptr<Zestra::MemoryImage> source(new Zestra::MemoryImage(app.GetDisplay()->app));
    source->SetBits(&p, 1, 1, true);
    source->SetVolatile(true);
    dest->DrawImage(source.get(), 2, 2, IntRect(0, 0, 1, 1), Color::White, 0);
    const uint32_t a = 0x80;
    uint32_t expected = 0;
    // The green mask tells the two 16-bit layouts apart; any other mask takes the 32-bit formula.
    if (D().greenMask == 0x7E0 || D().greenMask == 0x3E0) {
        const bool is565 = D().greenMask == 0x7E0;
        // Green moves to the upper half while red and blue stay in the lower one. The gaps between
        // the fields let one multiplication blend all three channels.
        const uint32_t spread = is565 ? 0x07E0F81F : 0x03E07C1F;
        const uint32_t col = is565 ? ((p & 0xFC00) << 11) | ((p >> 3) & 0x1F) | ((p >> 8) & 0xF800)
                                   : ((p >> 3) & 0x1F) | ((p >> 9) & 0x7C00) | ((p & 0xF800) << 10);
        const uint32_t ds = (d * 0x10001) & spread;
        // Alpha is cut to five bits, so 0x80 becomes 16 of 32. On 565 red goes from 8 towards 31
        // and lands on 19, green from 32 towards 8 on 20, and blue from 24 towards 2 on 13.
        // Negative differences wrap as unsigned numbers and the mask removes the excess.
        const uint32_t t = (ds + (((col - ds) * (a >> 3)) >> 5)) & spread;
        // Folds green back between red and blue: 0x0280980D becomes 0x9A8D on 565.
        expected = (t | t >> 16) & 0xFFFF;
    } else {
        // Red and blue share one pass and green has its own, here with all eight bits of alpha.
        // Green goes from 0x80 towards 0x20 and ends at 0x50.
        for (uint32_t m : {0xFF00FFu, 0xFF00u})
            expected |= ((d & m) + ((((p & m) - (d & m)) * a) >> 8)) & m;
    }
    EXPECT_EQ(Px(2, 2), expected);
    EXPECT_TRUE(source->drawn);
}

TEST_P(SurfaceDraw, TheNativeRoadBlendsPremultipliedPixels) {
    // Alpha 255, 0 and 96 in one row: copied, left alone, blended.
    std::unique_ptr<DDImage> source(
        MakeSurfaceImage(D(), 3, 1, {0xFF102030, 0x00FFFFFF, 0x60C08040}));
    ASSERT_TRUE(source->HasAlpha);
    dest->DrawImage(source.get(), 0, 1, IntRect(0, 0, 3, 1), Color::White, 0);
    // The native pixels are taken from the source itself, so this test pins the blend and not the
    // conversion. Alpha sits in the top byte, and low strips it before comparing with the surface.
    const uint32_t* N = source->GetNativeAlphaData(&D());
    const uint32_t low = Sixteen() ? 0xFFFF : 0xFFFFFF;
    EXPECT_EQ(Px(0, 1), N[0] & low);
    EXPECT_EQ(Px(1, 1), d);
    const uint32_t A = N[2] >> 24;
    // The source colour is already multiplied by its alpha, so it is added unscaled and only the
    // background is weighted. 16-bit displays cut that weight to five bits: an alpha of 96 leaves
    // (256 - 96) >> 3 = 20 of 32.
    uint32_t expected = N[2] & low;
    for (int k = 0; k < 3; ++k) {
        const uint32_t m = M(k);
        expected += Sixteen() ? (((d & m) * ((256 - A) >> 3)) >> 5) & m : (((d & m) * (256 - A)) >> 8) & m;
    }
    EXPECT_EQ(Px(2, 1), expected);

    // Tinted: a red tint at alpha 200 over the opaque pixel.
    const Color tint(255, 0, 0, 200);
    dest->DrawImage(source.get(), 4, 1, IntRect(0, 0, 1, 1), tint, 0);
    // The background keeps 256 - 200 = 56 parts of 256. The red tint gives the source a factor of
    // 200 in red and 0 in green and blue, so those two are just the darkened background: green on
    // 565 falls from 32 to 7.
    const uint32_t k = 256 - 255 * 200 / 255;
    uint32_t tinted = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const uint32_t m = M(ch), f = 200 * C(tint.ToARGB(), ch) / 255;
        tinted += (((d & m) * k + (N[0] & m) * f) >> 8) & m;
    }
    EXPECT_EQ(Px(4, 1), tinted);
}

TEST_P(SurfaceDraw, OpaqueAndKeyedSourcesAreCopied) {
    // A keyed surface image: its key pixels stay out of the copy, blitted or tinted.
    std::unique_ptr<DDImage> keyed(MakeSurfaceImage(D(), 2, 1, {0xFFFF0000, 0x00000000}));
    // Creating the surface first turns the transparent pixel into the colour key that both draws
    // below must skip.
    ASSERT_TRUE(keyed->CreateSurface());
    dest->DrawImage(keyed.get(), 0, 3, IntRect(0, 0, 2, 1), Color::White, 0);
    EXPECT_EQ(Px(0, 3), Value(0xFFFF0000));
    EXPECT_EQ(Px(1, 3), d);
    dest->DrawImage(keyed.get(), 4, 3, IntRect(0, 0, 2, 1), Color(128, 128, 128), 0);
    EXPECT_EQ(Px(5, 3), d);
    EXPECT_NE(Px(4, 3), d);
    // An opaque memory image is copied by the processor in its native values.
    std::unique_ptr<Zestra::MemoryImage> plain(new Zestra::MemoryImage(app.GetDisplay()->app));
    const uint32_t p = 0xFF00FF00;
    plain->SetBits(&p, 1, 1, true);
    dest->DrawImage(plain.get(), 7, 7, IntRect(0, 0, 1, 1), Color::White, 0);
    EXPECT_EQ(Px(7, 7), Value(p));
}

TEST_P(SurfaceDraw, OpaqueImagesCopyEveryRowOfTheirAreaCutToTheSurface) {
    const std::vector<uint32_t> px = {0xFFFFFFFF, 0xFF000000, 0xFF7F8081, 0xFF0408F0,
                                      0xFFF8FC07, 0xFF123456, 0xFFFFFFFE, 0xFF808080};
    std::unique_ptr<Zestra::MemoryImage> plain(new Zestra::MemoryImage(app.GetDisplay()->app));
    // Four pixels wide and two high, so column c of row r is px[r * 4 + c]; the checks add 1
    // because the area starts at column 1.
    plain->SetBits(px.data(), 4, 2, true);
    // The area from column 1 lands at x 10: its last column falls off the right edge.
    dest->DrawImage(plain.get(), 10, 6, IntRect(1, 0, 3, 2), Color::White, 0);
    const uint32_t low = Sixteen() ? 0xFFFF : 0xFFFFFF;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(Px(10 + x, 6 + y), Value(px[size_t(y * 4 + 1 + x)])) << x << "," << y;
        EXPECT_EQ(Px(9, 6 + y), d);
    }
    // The same values as the image's native form.
    for (int x = 0; x < 2; ++x)
        EXPECT_EQ(Px(10 + x, 7), plain->GetNativeAlphaData(&D())[5 + x] & low);
    // New bits are drawn as they are now.
    plain->GetBits()[1] = 0xFF00FF00;
    // Must follow a write through GetBits(): the native values were already fetched for the old
    // pixels, and the next draw has to show the new green. Index 1 is the area's first pixel,
    // which lands at (10, 6).
    plain->MarkBitsChanged();
    dest->DrawImage(plain.get(), 10, 6, IntRect(1, 0, 3, 2), Color::White, 0);
    EXPECT_EQ(Px(10, 6), Value(0xFF00FF00));
}

TEST_P(SurfaceDraw, MirroredAndAdditiveDraws) {
    // One channel per pixel makes the reversed column order visible.
    const uint32_t a = 0xFF200000, b = 0xFF002000, c = 0xFF000020;
    std::unique_ptr<DDImage> source(MakeSurfaceImage(D(), 3, 1, {a, b, c}));
    dest->DrawImageMirrored(source.get(), 4, 4, IntRect(0, 0, 3, 1), Color::White, 0);
    EXPECT_EQ(Px(4, 4), Value(c));
    EXPECT_EQ(Px(5, 4), Value(b));
    EXPECT_EQ(Px(6, 4), Value(a));

    // Adding black must leave the background exactly as it was, with no rounding loss.
    std::unique_ptr<DDImage> black(MakeSurfaceImage(D(), 2, 1, {0xFF000000, 0xFF000000}));
    dest->DrawImage(black.get(), 0, 6, IntRect(0, 0, 2, 1), Color::White, 1);
    EXPECT_EQ(Px(0, 6), d);
    EXPECT_EQ(Px(1, 6), d);

    dest->DrawImage(source.get(), 0, 7, IntRect(0, 0, 1, 1), Color::White, 1);
    const uint32_t n = source->GetNativeAlphaData(&D())[0];
    uint32_t expected = 0;
    // Each field is shifted down, added and clamped by itself, so a full channel can't spill into
    // its neighbour. Red on 565 is 8 + 4 = 12.
    for (int k = 0; k < 3; ++k)
        expected |= Sat(k, ((d & M(k)) >> S(k)) + ((n & M(k)) >> S(k))) << S(k);
    EXPECT_EQ(Px(0, 7), expected);
}

// A surface holds no partial record of the hole's alpha, so these draws are expected to work on
// the ARGB pixels: no surface remains, the middle pixel keeps alpha 0, and the red is stored with
// all eight bits. The mirrored draw covers the pixel just filled white, so the final red comes
// from the later step.
TEST_P(SurfaceDraw, DestinationsWithTransparencyKeepIt) {
    std::unique_ptr<DDImage> holey(MakeSurfaceImage(D(), 3, 1, {0xFF101010, 0x00000000, 0xFF101010}));
    std::unique_ptr<DDImage> source(MakeSurfaceImage(D(), 3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
    holey->FillRect(IntRect(0, 0, 1, 1), Color(255, 255, 255), 0);
    holey->DrawImageMirrored(source.get(), 0, 0, IntRect(0, 0, 1, 1), Color::White, 0);
    EXPECT_FALSE(holey->HasSurface());
    EXPECT_EQ(holey->GetBits()[1] >> 24, 0u);
    EXPECT_EQ(holey->GetBits()[0], 0xFFFF0000u);
}

// Runs every SurfaceDraw test once per format; the name becomes the suffix, as in Rgb565.
INSTANTIATE_TEST_SUITE_P(Displays, SurfaceDraw,
                         testing::Values(Format{"565", PixelFormat::Rgb565(), 0xFFFF},
                                         Format{"555", PixelFormat::Rgb555(), 0x7FFF},
                                         Format{"32", PixelFormat::Rgb32(), 0xFEFEFE}),
                         [](const testing::TestParamInfo<Format>& info) { return std::string("Rgb") + info.param.name; });

} // namespace

} // namespace ddimage_draw_test
