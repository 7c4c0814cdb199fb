// Rotated, stretched, mirrored, matrix and coverage draws into surface images on 565,
// 555 and 32-bit displays: which pixels they write and which road they take.
#include "framework/graphics/Matrix3x3.h"
#include "tests/framework/graphics/display/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Its own namespace: the folder's test files compile as one unit.
namespace ddimage_transformed_test {

using Zestra::Color;
using Zestra::DDImage;
using Zestra::IntRect;
using platform::PixelFormat;

namespace {

// One display to test. The name becomes the suffix of the test's name, and the format is handed to
// the app as its desktop format.
struct Format {
    const char* name;
    PixelFormat format;
};

// Each test runs once per Format, with a fresh 16 x 16 app and a black 12 x 8 target. Untouched
// target pixels read back as 0 in all three formats, so "not 0" means "drawn".
class SurfaceTransform : public testing::TestWithParam<Format> {
protected:
    SurfaceTransform() : app(16, 16, GetParam().format) { dest.reset(Blank(0xFF000000)); }

    // Makes an image of one colour and gives it a surface at once, so that draws into or from it
    // can take the surface road. The caller owns the result.
    DDImage* Blank(uint32_t argb, int w = 12, int h = 8) {
        DDImage* image = MakeSurfaceImage(app.Display(), w, h, std::vector<uint32_t>(size_t(w * h), argb));
        image->CreateSurface();
        return image;
    }
    Zestra::DDInterface& D() { return app.Display(); }
    bool Sixteen() { return D().bitsPerPixel == 16; }
    // M and S pick the display's mask and shift for channel k (0 red, 1 green, 2 blue), so the
    // tests can read 565, 555 and 32-bit values alike.
    uint32_t M(int k) { return k == 0 ? D().redMask : k == 1 ? D().greenMask : D().blueMask; }
    int S(int k) { return k == 0 ? D().redShift : k == 1 ? D().greenShift : D().blueShift; }
    // The channel k of surface value v, scaled to 8 bits.
    uint32_t Ch(uint32_t v, int k) { return ((v & M(k)) >> S(k)) * 255 / (M(k) >> S(k)); }
    // Reads the raw surface value, not ARGB: its layout depends on the display, so compare it
    // through Ch or against another surface value.
    uint32_t Px(int x, int y) { return SurfacePixel(*dest, x, y); }
    // Copies the picture row by row. Two results can be compared only when the images share size
    // and display format.
    std::vector<uint32_t> All(DDImage& image) {
        std::vector<uint32_t> out;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                out.push_back(SurfacePixel(image, x, y));
        return out;
    }

    // The app must stay declared before dest: the constructor makes dest from the app's display,
    // and members are destroyed in reverse order, so dest goes while that display still exists.
    DisplayApp app;
    std::unique_ptr<DDImage> dest;
};

TEST_P(SurfaceTransform, RotatedAtAngleZeroLeavesTheBorderAndGives253) {
    std::unique_ptr<DDImage> white(Blank(0xFFFFFFFF, 5, 4));
    // The 5 x 4 source placed at (2, 1) would fill columns 2 to 6 and rows 1 to 4. At angle 0 this
    // road writes just columns 3 to 5 and rows 1 to 3.
    dest->DrawImageAtFloat(white.get(), 2, 1, IntRect(0, 0, 5, 4), IntRect(0, 0, 12, 8), Color::White, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool drawn = x >= 3 && x <= 5 && y >= 1 && y <= 3;
            EXPECT_EQ(Px(x, y) != 0, drawn) << x << "," << y;
        }
    // White comes out as 253, not 255. With 5 or 6 bits a channel the exact value is coarser, so
    // the bound is loose: 30 of 31 gives 30 * 255 / 31 = 246 and passes, while 29 gives 238 and
    // fails.
    if (!Sixteen())
        EXPECT_EQ(Px(4, 2), 0x00FDFDFDu);
    else
        for (int k = 0; k < 3; ++k)
            EXPECT_GE(Ch(Px(4, 2), k), 240u);
    EXPECT_EQ(dest->PeekBits(), nullptr); // the surface alone holds the picture
}

TEST_P(SurfaceTransform, RotatedNinetyDegreesTurnsCounterClockwise) {
    // Left half red, right half blue; turned about its centre the right half goes up.
    // (Row 1 would sample column 7, whose right neighbour lies outside: not drawn.)
    std::vector<uint32_t> halves(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            halves[size_t(y * 8 + x)] = x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    std::unique_ptr<DDImage> source(MakeSurfaceImage(D(), 8, 8, halves));
    // The source sits at (2, 0) and turns about its own point (4, 4), so the centre of the turn is
    // (6, 4) on the target. The samples at (6, 2) and (6, 6) lie two rows above and below it.
    dest->DrawImageRotated(source.get(), 2, 0, IntRect(0, 0, 8, 8), IntRect(0, 0, 12, 8), Color::White, 0,
                           M_PI / 2, 4, 4);
    const uint32_t above = Px(6, 2), below = Px(6, 6);
    EXPECT_EQ(Px(6, 1), 0u);
    EXPECT_GT(Ch(above, 2), 200u);
    EXPECT_EQ(Ch(above, 0), 0u);
    EXPECT_GT(Ch(below, 0), 200u);
    EXPECT_EQ(Ch(below, 2), 0u);
}

// A texel is drawn only if its right neighbour is inside the source, and a source one column wide
// has no such texel at any angle.
TEST_P(SurfaceTransform, RotatedSourceOneTexelWideDrawsNothing) {
    std::unique_ptr<DDImage> thin(Blank(0xFFFFFFFF, 1, 6));
    const std::vector<uint32_t> before = All(*dest);
    for (double angle : {0.0, 0.3, M_PI / 2})
        dest->DrawImageRotated(thin.get(), 3, 1, IntRect(0, 0, 1, 6), IntRect(0, 0, 12, 8), Color::White, 0, angle,
                               0, 3);
    EXPECT_EQ(All(*dest), before);
}

TEST_P(SurfaceTransform, APaletteSourceDrawsLikeItsArgbSource) {
    std::vector<uint32_t> pic(6 * 6);
    // Blue is i * 5, so all 36 texels differ, and its largest value, 175, needs no modulus to stay
    // in its byte. Every third texel has alpha 0x80, which brings partial alpha into the
    // comparison.
    for (int i = 0; i < 36; ++i)
        pic[size_t(i)] = (i % 3 == 0 ? 0x80000000u : 0xFF000000u) | uint32_t(i * 37 % 251) << 16 |
                         uint32_t(i * 11 % 256) << 8 | uint32_t(i * 5);
    std::unique_ptr<DDImage> argb(MakeSurfaceImage(D(), 6, 6, pic)), palette(MakeSurfaceImage(D(), 6, 6, pic));
    ASSERT_TRUE(palette->Palettize());
    ASSERT_TRUE(palette->IsPalettized());
    std::unique_ptr<DDImage> other(Blank(0xFF000000));
    struct Draw {
        Color color;
        int mode;
    };
    // The cases are a plain draw, a tint with partial alpha, and additive mode 1. The targets are
    // not cleared between them, so each case draws over the result of the one before.
    for (const Draw& d : {Draw{Color::White, 0}, Draw{Color(200, 100, 50, 180), 0}, Draw{Color::White, 1}}) {
        dest->DrawImageRotated(argb.get(), 3, 1, IntRect(0, 0, 6, 6), IntRect(0, 0, 12, 8), d.color, d.mode, 0.4, 3,
                               3);
        other->DrawImageRotated(palette.get(), 3, 1, IntRect(0, 0, 6, 6), IntRect(0, 0, 12, 8), d.color, d.mode, 0.4,
                                3, 3);
        // The same pair is also stretched from 6 x 6 to 9 x 5, so the scaling road has to read the
        // palette as the rotating one does.
        dest->DrawImageStretched(argb.get(), IntRect(0, 0, 9, 5), IntRect(0, 0, 6, 6), IntRect(0, 0, 12, 8), d.color,
                                 d.mode, true);
        other->DrawImageStretched(palette.get(), IntRect(0, 0, 9, 5), IntRect(0, 0, 6, 6), IntRect(0, 0, 12, 8),
                                  d.color, d.mode, true);
        EXPECT_EQ(All(*dest), All(*other));
    }
    // Guards the comparison above: two targets left black would be equal too.
    EXPECT_NE(All(*dest), All(*Blank(0xFF000000)));
}

// Stretches a red texel and an empty one to twice their size, once in plain white and once with
// tint alpha 254. The tint is nearly invisible but is no longer Color::White, which is enough to
// leave the blit for the loop.
TEST_P(SurfaceTransform, KeyedFastStretchBlitsWhiteAndLoopsTinted) {
    std::unique_ptr<DDImage> keyed(MakeSurfaceImage(D(), 2, 1, {0xFFFF0000, 0x00000000}));
    ASSERT_TRUE(keyed->CreateSurface());
    dest->DrawImageStretched(keyed.get(), IntRect(0, 0, 4, 2), IntRect(0, 0, 2, 1), IntRect(0, 0, 12, 8),
                             Color::White, 0, true);
    dest->DrawImageStretched(keyed.get(), IntRect(0, 4, 4, 2), IntRect(0, 0, 2, 1), IntRect(0, 0, 12, 8),
                             Color(255, 255, 255, 254), 0, true);
    // Rows 0 and 1 come from the blit, rows 4 and 5 from the loop. Each texel is two columns wide:
    // red in 0 and 1, the empty one in 2 and 3.
    for (int y : {0, 1, 4, 5}) {
        EXPECT_GT(Ch(Px(0, y), 0), 240u);
        EXPECT_GT(Ch(Px(1, y), 0), 240u);
        EXPECT_EQ(Px(2, y), 0u); // the key stays out of both roads
        EXPECT_EQ(Px(3, y), 0u);
    }
    // The blit copies the surface value; the loop blends it by the tint alpha.
    EXPECT_EQ(Px(0, 0), SurfacePixel(*keyed, 0, 0));
    // Row 2 lies just below the first draw, so a stretch one row too tall would show here.
    EXPECT_EQ(Px(0, 2), 0u);
}

TEST_P(SurfaceTransform, APictureWithoutASurfaceDrawnAtItsSizeGivesTheBlitsPixels) {
    // A varied opaque picture and a keyed one, part of each drawn clipped at the right.
    const int w = 9, h = 3;
    std::vector<uint32_t> opaque(size_t(w * h)), keyed(size_t(w * h));
    for (int i = 0; i < w * h; ++i) {
        // The largest blue is 26 * 5 = 130, so it needs no modulus. In the keyed picture every
        // texel with i % 4 == 1 is fully transparent.
        opaque[size_t(i)] = 0xFF000000u | uint32_t(i * 37 % 256) << 16 | uint32_t(i * 11 % 256) << 8 | uint32_t(i * 5);
        keyed[size_t(i)] = i % 4 == 1 ? 0u : opaque[size_t(i)];
    }
    for (const std::vector<uint32_t>* pixels : {&opaque, &keyed}) {
        std::unique_ptr<DDImage> copied(MakeSurfaceImage(D(), w, h, *pixels));
        std::unique_ptr<DDImage> blitted(MakeSurfaceImage(D(), w, h, *pixels));
        ASSERT_TRUE(blitted->CreateSurface());
        // The ground is a colour, not black, so a transparent texel wrongly written as black would
        // show up as a difference.
        std::unique_ptr<DDImage> a(Blank(0xFF203040)), b(Blank(0xFF203040));
        // Eight columns from source column 1 go to x = 5, but the clip ends at 12, so seven are
        // drawn, in columns 5 to 11. Both draws use the same rectangles; the sources differ only
        // in having a surface.
        a->DrawImageStretched(copied.get(), IntRect(5, 2, 8, 3), IntRect(1, 0, 8, 3), IntRect(0, 0, 12, 8),
                              Color::White, 0, true);
        b->DrawImageStretched(blitted.get(), IntRect(5, 2, 8, 3), IntRect(1, 0, 8, 3), IntRect(0, 0, 12, 8),
                              Color::White, 0, true);
        EXPECT_EQ(All(*a), All(*b));
        EXPECT_NE(All(*a), All(*Blank(0xFF203040)));
        // No second copy of the picture was made for the draw.
        EXPECT_FALSE(copied->HasSurface());
    }
}

TEST_P(SurfaceTransform, ARefusedBlitIsDrawnByTheProcessor) {
    std::unique_ptr<DDImage> red(Blank(0xFFFF0000, 2, 2));
    // Marking the source's surface as lost makes the blit from it fail. The draw must still reach
    // (3, 3), the last pixel of the 4 x 4 area, by the other road.
    red->GetSurface()->SetLost(true);
    dest->DrawImageStretched(red.get(), IntRect(0, 0, 4, 4), IntRect(0, 0, 2, 2), IntRect(0, 0, 12, 8),
                             Color::White, 0, true);
    EXPECT_GT(Ch(Px(3, 3), 0), 240u);
}

// Mode 1 adds the source to the target. 0x80 + 0xC0 is 320, above 255, and in five bits 16 + 24 is
// 40, above 31, so each channel must stop at its full mask instead of wrapping into its neighbour.
TEST_P(SurfaceTransform, AdditiveStretchSkipsEmptyTexelsAndSaturates) {
    std::unique_ptr<DDImage> grey(Blank(0xFF808080));
    std::unique_ptr<DDImage> source(MakeSurfaceImage(D(), 2, 1, {0xFFC0C0C0, 0x00000000}));
    const uint32_t g = SurfacePixel(*grey, 0, 0);
    grey->DrawImageStretched(source.get(), IntRect(0, 0, 4, 1), IntRect(0, 0, 2, 1), IntRect(0, 0, 12, 8),
                             Color::White, 1, true);
    EXPECT_EQ(SurfacePixel(*grey, 0, 0), D().redMask | D().greenMask | D().blueMask);
    // Columns 2 and 3 come from the empty texel and must keep the grey exactly as it was read
    // before the draw.
    EXPECT_EQ(SurfacePixel(*grey, 2, 0), g);
    EXPECT_EQ(SurfacePixel(*grey, 3, 0), g);
}

TEST_P(SurfaceTransform, ClippedMirroredStretchLosesTheSourcesRightColumns) {
    std::vector<uint32_t> ramp(8);
    // Red rises by 32 a column, which is four steps even in five bits, so a picture shifted by one
    // column cannot pass.
    for (int x = 0; x < 8; ++x)
        ramp[size_t(x)] = 0xFF000000u | uint32_t(x * 32) << 16;
    std::unique_ptr<DDImage> source(MakeSurfaceImage(D(), 8, 1, ramp));
    // Unclipped, target column x shows source column 7 - x. The clip starts at x = 3, so columns 0
    // to 2, which would show sources 7 to 5, are lost, and x = 3 shows source 4.
    dest->DrawImageStretchedMirrored(source.get(), IntRect(0, 0, 8, 1), IntRect(0, 0, 8, 1), IntRect(3, 0, 9, 8),
                                     Color::White, 0, true);
    const uint32_t colour = D().redMask | D().greenMask | D().blueMask;
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(Px(x, 0), 0u);
    if (!Sixteen()) {
        EXPECT_EQ(Px(3, 0) >> 24, 0xFFu); // the source alpha rides in the top byte
    }
    // Only the colour bits are compared; the top byte of a 32-bit pixel is checked apart, above.
    for (int x = 3; x < 8; ++x)
        EXPECT_EQ(Px(x, 0) & colour, SurfacePixel(*source, 7 - x, 0) & colour) << x; // source 0 at the right end
}

TEST_P(SurfaceTransform, UnstretchedDrawsMatchTheTexelByTexelLoop) {
    // 37 columns: whole vectors and a tail. Alphas from 0 to 255 over a varied picture.
    const int w = 37, h = 3;
    std::vector<uint32_t> pic(size_t(w * h)), mirrored(pic.size()), under(size_t((w + 3) * h));
    for (int i = 0; i < w * h; ++i)
        pic[size_t(i)] = uint32_t(i * 53 % 256) << 24 | uint32_t(i * 37 % 256) << 16 | uint32_t(i * 11 % 256) << 8 |
                         uint32_t(i * 5 % 256);
    // The source is mirrored beforehand, so the mirrored draw turns it back and must give the same
    // picture as the straight draw. That makes the mirrored road the reference for the unstretched
    // one.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mirrored[size_t(y * w + x)] = pic[size_t(y * w + w - 1 - x)];
    for (size_t i = 0; i < under.size(); ++i)
        under[i] = 0xFF000000u | uint32_t(i * 97 % 256) << 16 | uint32_t(i * 29 % 256) << 8 | uint32_t(i * 71 % 256);
    std::unique_ptr<DDImage> source(MakeSurfaceImage(D(), w, h, pic)), flipped(MakeSurfaceImage(D(), w, h, mirrored));
    // A scene's light on its background, grey, nearly clear, and none.
    for (const Color& tint : {Color(200, 100, 50, 180), Color(244, 244, 239, 255), Color(240, 240, 240, 255),
                              Color(255, 0, 128, 1), Color::White}) {
        // The targets are 40 wide and the 37 columns start at x = 2, so two columns on the left
        // and one on the right must stay as they were. Nothing is drawn into base, which keeps the
        // old pixels for the sums below.
        std::unique_ptr<DDImage> straight(MakeSurfaceImage(D(), w + 3, h, under)),
            looped(MakeSurfaceImage(D(), w + 3, h, under)), base(MakeSurfaceImage(D(), w + 3, h, under));
        for (DDImage* image : {straight.get(), looped.get(), base.get()})
            ASSERT_TRUE(image->CreateSurface());
        straight->DrawImageStretched(source.get(), IntRect(2, 0, w, h), IntRect(0, 0, w, h), IntRect(0, 0, w + 3, h),
                                     tint, 0, true);
        looped->DrawImageStretchedMirrored(flipped.get(), IntRect(2, 0, w, h), IntRect(0, 0, w, h),
                                           IntRect(0, 0, w + 3, h), tint, 0, true);
        EXPECT_EQ(All(*straight), All(*looped));
        // The formula covers tinted draws on the 32-bit display. White and the 16-bit formats are
        // checked only against the mirrored loop.
        if (Sixteen() || tint == Color::White)
            continue;
        // The 32-bit sums: premultiplied texel t, a = alpha(t) x tint alpha / 255.
        for (int x = 0; x < w; ++x) {
            const uint32_t t = pic[size_t(x)], A = t >> 24, a = A * uint32_t(tint.a) / 255;
            const uint32_t d = SurfacePixel(*base, x + 2, 0);
            uint32_t expected = d;
            // Where a is 0 the pixel must keep its old value. With tint alpha 1, a = A * 1 / 255
            // is 0 for every A below 255.
            if (a != 0) {
                expected = 0;
                for (int k = 0; k < 3; ++k) {
                    // tc is the texel's channel premultiplied by its alpha; A + 1 with a shift by
                    // 8 keeps it unchanged at A = 255. For channel 200, A = 255, tint 200 at alpha
                    // 180 and old value 100: a = 180, tc = 200, kk = 200 * 180 / 255 = 141, and
                    // (100 * 76 + 200 * 141) >> 8 = 139.
                    const uint32_t shift = 16 - 8 * k, tc = (((t >> shift) & 0xFF) * (A + 1)) >> 8;
                    const uint32_t kk = uint32_t(k == 0 ? tint.r : k == 1 ? tint.g : tint.b) * uint32_t(tint.a) / 255;
                    expected |= ((((d >> shift) & 0xFF) * (256 - a) + tc * kk) >> 8 & 0xFF) << shift;
                }
            }
            EXPECT_EQ(SurfacePixel(*straight, x + 2, 0), expected) << x;
        }
    }
}

TEST_P(SurfaceTransform, FullCoverageGives253AndSpansStayPut) {
    // Row 2 gets columns 1 to 4 and row 3 gets columns 2 and 3. The checks below look at the last
    // pixel inside and the first outside each span.
    const Zestra::Span spans[] = {{2, 1, 4}, {3, 2, 2}}; // y, x, width
    // One byte of coverage for each target pixel, 12 to a row, matching the offsets 0, 0 and the
    // row length 12 passed to the fill.
    std::vector<uint8_t> coverage(12 * 8, 255);
    dest->FillSpansWithCoverage(spans, 2, Color::White, 0, coverage.data(), 0, 0, 12);
    if (!Sixteen()) {
        EXPECT_EQ(Px(1, 2), 0x00FDFDFDu);
    }
    EXPECT_NE(Px(4, 2), 0u);
    EXPECT_EQ(Px(5, 2), 0u);
    EXPECT_NE(Px(3, 3), 0u);
    EXPECT_EQ(Px(4, 3), 0u);
    EXPECT_EQ(Px(0, 2), 0u);
    // On the 3D road the fill goes through a temporary; the caller's spans stay.
    Zestra::Span moved[] = {{4, 5, 3}};
    D().is3D = true;
    // The display's draw surface is made to point at dest's own surface. The empty deleter is
    // needed because dest still owns it, and the pointer is dropped before dest goes away.
    D().drawSurface = std::shared_ptr<platform::DisplaySurface>(dest->GetSurface(), [](platform::DisplaySurface*) {});
    dest->FillSpansWithCoverage(moved, 1, Color::White, 0, coverage.data(), 0, 0, 12);
    D().drawSurface.reset();
    D().is3D = false;
    EXPECT_EQ(moved[0].y, 4);
    EXPECT_EQ(moved[0].x, 5);
    EXPECT_NE(Px(6, 4), 0u);
}

TEST_P(SurfaceTransform, MatrixDrawsOntoSurfacesOrIntoBitsWhenNoSurfaceCanBeHad) {
    std::unique_ptr<DDImage> red(Blank(0xFFFF0000, 4, 4));
    Zestra::Matrix3x3 identity;
    // The matrix draw places the picture's centre, not its corner, at (6, 4): the 4 x 4 red square
    // reaches (5, 3), which lies up and left of that point.
    dest->DrawImageMatrix(red.get(), 6, 4, identity, IntRect(0, 0, 12, 8), Color::White, 0, IntRect(0, 0, 4, 4),
                          false);
    EXPECT_GT(Ch(Px(5, 3), 0), 240u);
    EXPECT_EQ(Px(0, 0), 0u);
    // Partial alpha: no surface, so the draw lands in the bits.
    std::unique_ptr<DDImage> soft(MakeSurfaceImage(D(), 8, 8, std::vector<uint32_t>(64, 0x80000000)));
    soft->DrawImageMatrix(red.get(), 4, 4, identity, IntRect(0, 0, 8, 8), Color::White, 0, IntRect(0, 0, 4, 4),
                          false);
    EXPECT_FALSE(soft->HasSurface());
    EXPECT_EQ(soft->GetBits()[3 * 8 + 3] & 0xFFFFFF, 0xFF0000u);
    // A right triangle with its corners at (0, 0), (8, 0) and (0, 8), textured with the whole red
    // picture. Pixel (1, 1) is well inside it.
    const Zestra::TriVertex tri[3] = {{0, 0, 0, 0, 0}, {8, 0, 1, 0, 0}, {0, 8, 0, 1, 0}};
    std::unique_ptr<DDImage> soft2(MakeSurfaceImage(D(), 8, 8, std::vector<uint32_t>(64, 0x80000000)));
    soft2->DrawTexturedTriangles(red.get(), tri, 1, IntRect(0, 0, 8, 8), Color::White, 0, 0, 0, false);
    EXPECT_EQ(soft2->GetBits()[1 * 8 + 1] & 0xFFFFFF, 0xFF0000u);
}

// Palettizing drops the surface, yet GetBits must still give back the original ARGB value for a
// pixel.
TEST_P(SurfaceTransform, PalettizingGivesUpTheSurface) {
    std::unique_ptr<DDImage> image(Blank(0xFF204060, 4, 4));
    ASSERT_TRUE(image->HasSurface());
    ASSERT_TRUE(image->Palettize());
    EXPECT_FALSE(image->HasSurface());
    EXPECT_EQ(image->GetBits()[5], 0xFF204060u);
}

// Runs every test on the three displays; the names end in Rgb565, Rgb555 and Rgb32.
INSTANTIATE_TEST_SUITE_P(Displays, SurfaceTransform,
                         testing::Values(Format{"565", PixelFormat::Rgb565()}, Format{"555", PixelFormat::Rgb555()},
                                         Format{"32", PixelFormat::Rgb32()}),
                         [](const testing::TestParamInfo<Format>& info) { return std::string("Rgb") + info.param.name; });

} // namespace

} // namespace ddimage_transformed_test
