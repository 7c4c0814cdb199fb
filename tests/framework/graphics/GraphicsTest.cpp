/*
 * Exercises the drawing context in two ways: some tests read back the pixels of a real
 * MemoryImage, others compare text logs. RecordingImage stands in as the target and turns every
 * overridden draw call into a string in `calls`, while FixedFont does the same for text in
 * `drawn`, so one comparison pins order, coordinates and clipping together. A Graphics keeps its
 * colour, clip, translation and font between calls, so later expectations within a test depend on
 * what earlier lines left behind. The logs only grow, which is why steps clear them before the
 * next comparison.
 */
#include "framework/graphics/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using Zestra::Color;
using Zestra::Graphics;
using Zestra::Image;
using Zestra::IntRect;
using Zestra::MemoryImage;

namespace {

// Gives "name x,y WxH": "fill" with IntRect(37, 2, 3, 1) becomes "fill 37,2 3x1". The expected
// strings repeat this form exactly, so a change here breaks them all.
std::string Format(const char* name, const IntRect& r) {
    char text[128];
    std::snprintf(text, sizeof text, "%s %d,%d %dx%d", name, r.x, r.y, r.width, r.height);
    return text;
}

// Records the calls a context makes of its target.
class RecordingImage : public Image {
public:
    // Sets only the inherited size fields and has no pixels of its own. The size matters because
    // the context's first clip is expected to equal it.
    RecordingImage(int w, int h) {
        width = w;
        height = h;
    }
    void FillRect(const IntRect& r, const Color&, int) override { calls.push_back(Format("fill", r)); }
    void DrawRect(const IntRect& r, const Color&, int) override { calls.push_back(Format("rect", r)); }
    void DrawLine(double x1, double y1, double x2, double y2, const Color&, int) override {
        char text[128];
        // %g drops trailing zeros, so whole coordinates log as "5" and not "5.000000".
        std::snprintf(text, sizeof text, "line %g,%g %g,%g", x1, y1, x2, y2);
        calls.push_back(text);
    }
    void DrawImage(Image*, int x, int y, const IntRect& s, const Color& c, int) override {
        // The tint is reduced to whether it differs from white, and the draw mode is left out; a
        // wrong shade would go unnoticed here.
        calls.push_back(Format("image", s) + " at " + std::to_string(x) + "," + std::to_string(y) +
                        (c == Color::White ? "" : " tinted"));
    }
    void DrawImageMirrored(Image*, int x, int y, const IntRect& s, const Color&, int) override {
        calls.push_back(Format("mirrored", s) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    // The second rectangle is not logged, so the recorded position and source are those handed
    // over before the target does any cutting of its own.
    void DrawImageAtFloat(Image*, float x, float y, const IntRect& s, const IntRect&, const Color&, int) override {
        char text[128];
        std::snprintf(text, sizeof text, " at %g,%g", x, y);
        calls.push_back(Format("float", s) + text);
    }
    void DrawImageRotated(Image*, float x, float y, const IntRect& s, const IntRect&, const Color&, int, double angle,
                          float cx, float cy) override {
        char text[128];
        std::snprintf(text, sizeof text, " at %g,%g angle %.4f centre %g,%g", x, y, angle, cx, cy);
        calls.push_back(Format("rotated", s) + text);
    }
    void DrawImageStretched(Image*, const IntRect& d, const IntRect& s, const IntRect&, const Color&, int,
                            bool fast) override {
        // The source comes first and the destination second, the reverse of the parameter order: d
        // = (6, 1, 16, 9) ends up as "to 6,1 16x9".
        calls.push_back(Format("stretched", s) + Format(" to", d) + (fast ? " fast" : ""));
    }
    void DrawImageStretchedMirrored(Image*, const IntRect& d, const IntRect& s, const IntRect&, const Color&, int,
                                    bool) override {
        calls.push_back(Format("stretched mirrored", s) + Format(" to", d));
    }
    void DrawImageMatrix(Image*, float x, float y, const Zestra::Matrix3x3& m, const IntRect&, const Color&, int,
                         const IntRect& s, bool) override {
        char text[128];
        // Only the two diagonal scale terms are logged. Translation, rotation and shear inside the
        // matrix do not show in the string.
        std::snprintf(text, sizeof text, " at %g,%g scale %g,%g", x, y, m.m[0][0], m.m[1][1]);
        calls.push_back(Format("matrix", s) + text);
    }

    std::vector<std::string> calls;
};

// Ten pixels a character; records what it draws.
class FixedFont : public Zestra::Font {
public:
    // Height 16 plus offset 4 matches the 20 pixels between baselines that the wrapping test
    // expects; changing either number shifts those expectations.
    FixedFont() {
        ascent = 12;
        ascentPadding = 2;
        height = 16;
        lineSpacingOffset = 4;
    }
    int StringWidth(const std::string& text) const override { return int(text.size()) * 10; }
    // Logs empty strings as well, and ignores the clip. Text that a test expects to be missing
    // must therefore have been held back by the context, not by the font.
    void DrawString(Graphics*, int x, int y, const std::string& text, const Color& c, const IntRect&) override {
        char colour[32];
        std::snprintf(colour, sizeof colour, " (%d,%d,%d)", c.r, c.g, c.b);
        drawn.push_back("'" + text + "' at " + std::to_string(x) + "," + std::to_string(y) + colour);
    }
    // The caller owns the new font, whose copy of `drawn` starts with the lines logged so far.
    Zestra::Font* Duplicate() const override { return new FixedFont(*this); }

    std::vector<std::string> drawn;
};

using Calls = std::vector<std::string>;

// Returns a snapshot, so draws made afterwards do not alter pixels already taken for comparison.
std::vector<uint32_t> Bits(MemoryImage& image) {
    const uint32_t* p = image.GetBits();
    return std::vector<uint32_t>(p, p + image.PixelCount());
}

// The product is taken in int, so w and h must be small and not negative. The pixel vector dies on
// return, and the tests read the image after that, so they rely on SetBits having taken the pixels
// over.
void Canvas(MemoryImage& image, int w, int h, uint32_t fill) {
    std::vector<uint32_t> pixels(size_t(w * h), fill);
    image.SetBits(pixels.data(), w, h, true);
}

} // namespace

TEST(Graphics, StateDefaultsCopiesAndTheStack) {
    RecordingImage target(40, 30);
    Graphics g(&target);
    EXPECT_EQ(g.image, &target);
    EXPECT_EQ(g.clip, IntRect(0, 0, 40, 30));
    EXPECT_EQ(g.color, Color(0, 0, 0, 255));
    EXPECT_TRUE(g.colorCodes);
    EXPECT_FALSE(g.is3D);

    g.PopState(); // nothing saved: nothing changes
    EXPECT_EQ(g.clip, IntRect(0, 0, 40, 30));
    g.PushState();
    g.Translate(3, 4);
    // The rectangle is given in translated coordinates: (0, 0) moved by (3, 4) yields a clip at
    // 3,4, and its 10 x 10 size fits inside the 40 x 30 target uncut.
    g.IntersectClip(0, 0, 10, 10);
    EXPECT_EQ(g.clip, IntRect(3, 4, 10, 10));
    g.SetColor(Color(1, 2, 3, 4));
    // Taken between push and pop, so that restoring the original can be shown to leave the copy
    // alone. The pointer returned is owned by the caller.
    std::unique_ptr<Graphics> copy(g.CreateCopy());
    g.PopState();
    EXPECT_EQ(g.clip, IntRect(0, 0, 40, 30));
    EXPECT_EQ(g.translateX, 0);
    // The copy took the state as it was, with no saved states of its own.
    EXPECT_EQ(copy->clip, IntRect(3, 4, 10, 10));
    EXPECT_EQ(copy->color, Color(1, 2, 3, 4));
    copy->PopState();
    EXPECT_EQ(copy->clip, IntRect(3, 4, 10, 10));

    // Without an image: a 0 x 0 clip, and drawing does nothing.
    Graphics none(nullptr);
    EXPECT_EQ(none.clip, IntRect(0, 0, 0, 0));
    none.SetColor(Color::White);
    none.FillRect(0, 0, 5, 5);
}

TEST(Graphics, FillsOutlinesAndLines) {
    MemoryImage image;
    // The canvas is larger than the 11 x 6 outline on the right and bottom, so an edge drawn too
    // long would still land on a counted pixel.
    Canvas(image, 14, 8, 0xFF000000);
    Graphics g(&image);
    g.SetColor(Color::White);
    g.DrawRect(0, 0, 10, 5);
    // The number of lit pixels together with the furthest column and row pins the outline without
    // listing all 112 pixels.
    std::vector<uint32_t> out = Bits(image);
    int lit = 0, right = 0, bottom = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 14; ++x)
            if (out[size_t(y * 14 + x)] == 0xFFFFFFFF) {
                ++lit;
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // Two rows of 11 and two columns of 4 between them make 30, with each corner counted once.
    EXPECT_EQ(lit, 2 * 11 + 2 * 4); // an 11 x 6 outline
    EXPECT_EQ(right, 10);
    EXPECT_EQ(bottom, 5);

    RecordingImage target(40, 30);
    Graphics r(&target);
    r.SetColor(Color(255, 0, 0, 0));
    r.FillRect(0, 0, 5, 5); // alpha 0: no call
    r.DrawLine(0, 0, 5, 5); // lines do not test the alpha
    r.SetColor(Color::White);
    r.DrawRect(2, 2, 4, 3);   // inside the clip: one call
    // The outline spans columns 37 to 41 while the clip ends before 40. Top and bottom shrink from
    // 5 to 3 pixels, the left side stays 1 x 2, and the right side at column 41 falls outside but
    // still arrives as an empty fill, "0,0 0x0".
    r.DrawRect(37, 2, 4, 3);  // crossing it: four fills, each cut
    // Columns -5 to -1 and rows from 30 on are cut, which leaves 5 x 2 at 0,28.
    r.FillRect(-5, 28, 10, 10);
    EXPECT_EQ(target.calls, (Calls{"line 0,0 5,5", "rect 2,2 4x3", "fill 37,2 3x1", "fill 37,5 3x1",
                                   "fill 37,3 1x2", "fill 0,0 0x0", "fill 0,28 5x2"}));
}

TEST(Graphics, ClipLine) {
    RecordingImage target(10, 10);
    Graphics g(&target);
    struct Case {
        double x1, y1, x2, y2;
        bool kept;
        double ox1, oy1, ox2, oy2;
    } cases[] = {
        {2, 2, 5, 7, true, 2, 2, 5, 7},
        {-10, 0, 10, 10, true, 0, 5, 9, 9.5}, // cut at both sides
        {8, 3, 20, 3, true, 8, 3, 9, 3},
        {-5, -5, -1, 20, false, 0, 0, 0, 0},
        {3, 12, 7, 15, false, 0, 0, 0, 0},
        {5, -10, 5, 20, true, 5, 0, 5, 9},
    };
    // The second case has slope one half: at x = 0 its y is 5, at x = 9 it is 9.5, and that 9.5 is
    // kept as it is. The fourth and fifth cases lie wholly to the left and wholly below.
    for (const Case& c : cases) {
        // ClipLine changes its arguments in place, so it gets copies and the table keeps the input
        // for the failure message.
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(g.ClipLine(x1, y1, x2, y2), c.kept) << c.x1 << "," << c.y1;
        // For a rejected line the end points are not checked; the zeros in the table are only
        // filler.
        if (!c.kept)
            continue;
        EXPECT_DOUBLE_EQ(x1, c.ox1);
        EXPECT_DOUBLE_EQ(y1, c.oy1);
        EXPECT_DOUBLE_EQ(x2, c.ox2);
        EXPECT_DOUBLE_EQ(y2, c.oy2);
    }
}

TEST(Graphics, ImagesArePlacedClippedAndTinted) {
    RecordingImage target(40, 30);
    RecordingImage picture(8, 6);
    Graphics g(&target);
    // Positions truncate toward zero: 0.7 and -0.7 both land on 0.
    g.Translate(0.7f, 0);
    g.DrawImage(&picture, 0, 0);
    g.Translate(-1.4f, 0);
    g.DrawImage(&picture, 0, 0);
    // Set to exactly 0, because the two translations above add up to about -0.7.
    g.translateX = 0;
    // Clipped on the left and top: the source moves by what was cut.
    g.DrawImage(&picture, -3, -2);
    // Only 4 of the 6 columns fit between 36 and the clip's edge at 40, so the source keeps its
    // origin at 2,1 and narrows to 4 x 5.
    g.DrawImageRegion(&picture, 36, 0, IntRect(2, 1, 6, 5));
    // Source rectangles reaching outside the picture on any side draw nothing.
    g.DrawImageRegion(&picture, 0, 0, IntRect(0, 0, 9, 6));
    g.DrawImageRegion(&picture, 0, 0, IntRect(-1, 0, 4, 4));
    g.DrawImageRegion(&picture, 0, 0, IntRect(0, -1, 4, 4));
    // Without this flag images are drawn in white whatever the current colour: the draws above ran
    // with the default black and carry no "tinted" mark.
    g.SetColorizeImages(true);
    g.SetColor(Color(10, 20, 30, 255));
    // Four columns fit here too, but mirroring puts the source's right side first, so the part
    // kept starts at source column 4 instead of 0.
    g.DrawImageMirrored(&picture, 36, 0, IntRect(0, 0, 8, 6));
    g.DrawImage(&picture, 1, 1);
    EXPECT_EQ(target.calls, (Calls{"image 0,0 8x6 at 0,0", "image 0,0 8x6 at 0,0", "image 3,2 5x4 at 0,0",
                                   "image 2,1 4x5 at 36,0", "mirrored 4,0 4x6 at 36,0",
                                   "image 0,0 8x6 at 1,1 tinted"}));

    // With a scale, image draws stretch about the scale origin.
    target.calls.clear();
    Graphics s(&target);
    s.scaleX = 2;
    s.scaleY = 1.5f;
    // x becomes 4 + (5 - 4) x 2 = 6, y becomes 1 x 1.5 = 1.5 and truncates to 1, and the 8 x 6
    // picture grows to 16 x 9.
    s.scaleOriginX = 4;
    s.DrawImage(&picture, 5, 1);
    s.SetFastStretch(true);
    // A destination rectangle given outright is passed on as it stands; the context's scale does
    // not apply to it.
    s.DrawImageStretched(&picture, 1, 2, 3, 4);
    EXPECT_EQ(target.calls, (Calls{"stretched 0,0 8x6 to 6,1 16x9", "stretched 0,0 8x6 to 1,2 3x4 fast"}));
}

TEST(Graphics, TransformedDrawsPickTheCheapestDraw) {
    RecordingImage target(100, 100);
    RecordingImage picture(20, 10);
    const IntRect s(0, 0, 20, 10);
    // Each transform gets a fresh context and an empty log. Only the first call is returned, and
    // an empty string means that nothing was drawn.
    auto draw = [&](Zestra::Transform2D t) {
        target.calls.clear();
        Graphics g(&target);
        g.DrawImageTransformed(&picture, t, s);
        return target.calls.empty() ? std::string() : target.calls[0];
    };
    Zestra::Transform2D plain;
    // The translation places the picture's centre: 50 - 10 and 40 - 5, each plus half a pixel,
    // give 40.5,35.5.
    plain.Translate(50, 40);
    EXPECT_EQ(draw(plain), "float 0,0 20x10 at 40.5,35.5");

    Zestra::Transform2D rotated;
    // The position is the same as without rotation; the turn is passed separately as 90 degrees in
    // radians, about the picture's own centre 10,5.
    rotated.RotateDeg(90);
    rotated.Translate(50, 40);
    EXPECT_EQ(draw(rotated), "rotated 0,0 20x10 at 40.5,35.5 angle 1.5708 centre 10,5");

    Zestra::Transform2D stretched;
    // 20 x 2 by 10 x 3 is 40 x 30, centred on 50,40, so the corner is 30,25. Unlike the unscaled
    // draws, no half pixel is added.
    stretched.Scale(2, 3);
    stretched.Translate(50, 40);
    EXPECT_EQ(draw(stretched), "stretched 0,0 20x10 to 30,25 40x30");

    Zestra::Transform2D mirrored;
    // A factor of -1 changes no size, so this stays a plain mirrored draw at whole pixels, 50 - 10
    // and 40 - 5.
    mirrored.Scale(-1, 1);
    mirrored.Translate(50, 40);
    EXPECT_EQ(draw(mirrored), "mirrored 0,0 20x10 at 40,35");

    // Mirrored and scaled vertically: a positive width, mirrored.
    Zestra::Transform2D tall;
    tall.Scale(-1, 2);
    tall.Translate(50, 40);
    EXPECT_EQ(draw(tall), "stretched mirrored 0,0 20x10 to 40,30 20x20");

    // Scale then rotate leaves the simple form: a matrix draw centred on the origin.
    Zestra::Transform2D matrix;
    matrix.Scale(2, 2);
    // Even a turn by 0 degrees after a scale is enough to select the matrix draw, although the
    // picture ends up upright.
    matrix.RotateDeg(0);
    matrix.Translate(50, 40);
    EXPECT_EQ(draw(matrix), "matrix 0,0 20x10 at 0,0 scale 2,2");
}

TEST(Graphics, NineSlice) {
    // A 5 x 3 source: corners and edges one pixel, the middle three wide; into 6 x 4 the
    // middle tiles once and a half (cut by the clip) and the middle row repeats.
    const uint32_t a = 0xFF0000A0, b = 0xFF0000B0, c = 0xFF0000C0, m0 = 0xFF000010, m1 = 0xFF000011,
                   m2 = 0xFF000012, l = 0xFF0000D0, r = 0xFF0000E0, n0 = 0xFF000020, n1 = 0xFF000021,
                   n2 = 0xFF000022, k = 0xFF000000;
    // Three rows of five. The bottom right corner reuses `a`, and the bottom edge reuses the top
    // edge's colours.
    std::vector<uint32_t> source = {a, m0, m1, m2, b, l, n0, n1, n2, r, c, m0, m1, m2, a};
    MemoryImage picture;
    picture.SetBits(source.data(), 5, 3, true);
    MemoryImage image;
    Canvas(image, 8, 5, k);
    Graphics g(&image);
    // The box starts at column 1 and ends before column 7 and row 4, so a border of `k` on three
    // sides shows any write outside it. Corners take 2 of the 6 columns, and the remaining 4
    // become m0, m1, m2, m0.
    g.DrawNineSlice(&picture, IntRect(1, 0, 6, 4));
    EXPECT_EQ(Bits(image), (std::vector<uint32_t>{k, a, m0, m1, m2, m0, b, k,   //
                                                  k, l, n0, n1, n2, n0, r, k,   //
                                                  k, l, n0, n1, n2, n0, r, k,   //
                                                  k, c, m0, m1, m2, m0, a, k,   //
                                                  k, k, k, k, k, k, k, k}));
}

TEST(Graphics, ColourCodedText) {
    RecordingImage target(200, 50);
    FixedFont font;
    Graphics g(&target);
    g.SetFont(&font);
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> drawn;
    } cases[] = {
        {"abc^12", 30, {"'abc' at 5,20 (0,0,0)"}},
        {"^^", 10, {"'^' at 5,20 (0,0,0)"}},
        {"100^^", 40, {"'100^' at 5,20 (0,0,0)"}},
        {"^xyz123^x", 10, {"'' at 5,20 (0,0,0)", "'x' at 5,20 (0,1,35)"}},
        {"^FF0000^red^oldclr^ back", 80,
         {"'' at 5,20 (0,0,0)", "'red' at 5,20 (255,0,0)", "' back' at 35,20 (0,0,0)"}},
    };
    // An unclosed code swallows the rest of the text ("abc^12" is 30 wide), and a doubled caret
    // prints one. In "xyz123" the letters count as zero digits, which gives 0x000123, or (0, 1,
    // 35). Text ahead of a code is drawn even when empty, hence the '' entries.
    for (const Case& c : cases) {
        font.drawn.clear();
        // Needed on every pass, since a code's colour stays in the context and would leak into the
        // next case.
        g.SetColor(Color(0, 0, 0, 255));
        EXPECT_EQ(g.DrawColorCodedString(c.text, 5, 20), c.width) << c.text;
        EXPECT_EQ(font.drawn, c.drawn) << c.text;
    }
    // The last code's colour stays.
    font.drawn.clear();
    g.DrawColorCodedString("^00FF00^go", 0, 0);
    EXPECT_EQ(g.color, Color(0, 255, 0, 255));

    // Codes off: every character as it is.
    g.colorCodes = false;
    font.drawn.clear();
    EXPECT_EQ(g.DrawColorCodedString("a^^b", 0, 0), 40);
    EXPECT_EQ(font.drawn, (Calls{"'a^^b' at 0,0 (0,255,0)"}));
    // The measuring step below needs codes on again; with them off, its ten characters would
    // measure 100 instead of 20.
    g.colorCodes = true;

    // Justification: centred, and right leaving 6 pixels.
    font.drawn.clear();
    // The text is 40 wide in a field of 100 starting at 10: centred it begins at 10 + 60 / 2 = 40,
    // and on the right at 10 + 60 - 6 = 64.
    g.DrawColorCodedString("abcd", 10, 0, 100, 0);
    g.DrawColorCodedString("abcd", 10, 0, 100, 1);
    EXPECT_EQ(font.drawn, (Calls{"'abcd' at 40,0 (0,255,0)", "'abcd' at 64,0 (0,255,0)"}));
    // Measuring draws nothing and keeps the colour.
    font.drawn.clear();
    EXPECT_EQ(g.DrawColorCodedString("^FF0000^ab", 0, 0, 0, -1, false), 20);
    EXPECT_TRUE(font.drawn.empty());
    EXPECT_EQ(g.color, Color(0, 255, 0, 255));
    // No font, no text.
    Graphics bare(&target);
    EXPECT_EQ(bare.DrawColorCodedString("abc", 0, 0), 0);
    bare.DrawString("abc", 0, 0);
}

TEST(Graphics, WordWrapping) {
    RecordingImage target(200, 200);
    FixedFont font;
    Graphics g(&target);
    g.SetFont(&font);
    // Ascent 12 - padding 2 = 10 to the first baseline, 20 between baselines, descent 4.
    EXPECT_EQ(g.DrawWordWrapped("hello world", IntRect(5, 7, 70, 100)), 4 + 10 + 20);
    // Seven characters fit in 70 pixels, so the 110 wide text splits at its space. The baselines
    // are 7 + 10 = 17 and 17 + 20 = 37.
    EXPECT_EQ(font.drawn, (Calls{"'hello' at 5,17 (0,0,0)", "'world' at 5,37 (0,0,0)"}));
    EXPECT_EQ(g.GetWordWrappedHeight("hello world", 70), 34);

    // A word longer than the width breaks at the last character that fits.
    font.drawn.clear();
    // The last argument replaces the font's 20 pixels between baselines with 15, and a width of 30
    // holds three characters.
    EXPECT_EQ(g.DrawWordWrapped("abcdefg", IntRect(0, 0, 30, 100), 15), 4 + 10 + 2 * 15);
    EXPECT_EQ(font.drawn, (Calls{"'abc' at 0,10 (0,0,0)", "'def' at 0,25 (0,0,0)", "'g' at 0,40 (0,0,0)"}));

    // Newlines end lines; colour codes cost no width, carry across lines and are undone at the end.
    font.drawn.clear();
    g.SetColor(Color(1, 2, 3, 255));
    EXPECT_EQ(g.DrawWordWrapped("^FF0000^ab\ncd", IntRect(0, 0, 100, 100)), 4 + 10 + 20);
    EXPECT_EQ(font.drawn, (Calls{"'' at 0,10 (1,2,3)", "'ab' at 0,10 (255,0,0)", "'cd' at 0,30 (255,0,0)"}));
    EXPECT_EQ(g.color, Color(1, 2, 3, 255));

    // Lines ending on a break whose baseline lies outside the clip are not drawn.
    font.drawn.clear();
    g.SetClipRect(IntRect(0, 25, 200, 10));
    g.SetColor(Color(0, 0, 0, 255));
    // At 55 pixels no two of these words share a line, so the baselines are 10, 30, 50 and 70;
    // "one" at 10 is the line left out.
    g.DrawWordWrapped("one two three four", IntRect(0, 0, 55, 200));
    EXPECT_EQ(font.drawn, (Calls{"'two' at 0,30 (0,0,0)", "'three' at 0,50 (0,0,0)", "'four' at 0,70 (0,0,0)"}));
}
