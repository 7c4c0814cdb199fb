// The fast member family against the reference model, bit for bit, over random
// triangles, textures, tints, vertex colours and destinations.
#include "ReferenceRasterizer.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/raster/PolygonClipper.h"
#include "framework/graphics/raster/RasterizeTriangleStrip.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Seeded source of all test input. A fixed seed replays the same run, so a reported key or round
// can be reached again, but only by replaying from the start: one more or one fewer draw anywhere
// shifts everything after it.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    uint32_t Next() { return engine_(); }
    // Both ends are included: Range(0, 5) takes Next() % 6. low must not exceed high, since high -
    // low + 1 equal to 0 would divide by zero.
    int Range(int low, int high) { return low + int(Next() % uint32_t(high - low + 1)); }
    // True about once in n calls; n must not be 0.
    bool OneIn(int n) { return Next() % uint32_t(n) == 0; }
    // A channel value biased towards the thresholds the members test.
    uint32_t Channel() {
        static const uint32_t kEdges[] = {0, 1, 2, 7, 8, 9, 10, 127, 128, 129, 239, 240, 241, 254, 255};
        if (OneIn(2))
            return kEdges[Next() % (sizeof(kEdges) / sizeof(kEdges[0]))];
        return Next() & 0xFF;
    }
    // C++ leaves the order of the four Channel calls open, so which draw lands in which byte may
    // differ between compilers.
    uint32_t Argb() { return Channel() << 24 | Channel() << 16 | Channel() << 8 | Channel(); }

private:
    std::mt19937 engine_;
};

// One destination with its texture, tint and clip. texture.texels points into the texels vector,
// so a Scene may be moved, which keeps the vector's buffer, but a copy would still point at the
// original's texels.
struct Scene {
    int width = 0, height = 0, pitch = 0, pixelBytes = 4;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> texels;
    RasterTexture texture;
    RasterColor tint{255, 255, 255, 255};
    Zestra::IntRect clip;
};

// group is a key shifted right by 5, or the result of RasterFormatGroup; groups 0 and 1 have
// four-byte pixels, the higher ones two-byte pixels.
Scene MakeScene(Random& random, int group) {
    Scene s;
    s.width = random.Range(8, 40);
    s.height = random.Range(8, 32);
    s.pixelBytes = group >= 2 ? 2 : 4;
    // Sometimes a pitch that is not a whole number of pixels.
    s.pitch = s.width * s.pixelBytes + random.Range(0, 5);
    // The padding bytes belong to the buffer too, so a write just past a row's end shows up when
    // whole buffers are compared.
    s.pixels.resize(size_t(s.pitch) * s.height);
    // About a third of the bytes are 0xFF and two ninths are 0, which makes blends meet saturated
    // and empty channels often.
    for (uint8_t& b : s.pixels)
        b = uint8_t(random.OneIn(3) ? 0xFF : random.OneIn(3) ? 0 : random.Next());
    int tw = random.Range(1, 9), th = random.Range(1, 9);
    s.texels.resize(size_t(tw) * th);
    for (uint32_t& t : s.texels)
        t = random.Argb();
    // Taken after the resize, which is what allocates the buffer.
    s.texture.texels = s.texels.data();
    s.texture.width = tw;
    s.texture.height = th;
    s.texture.texelCount = uint32_t(tw * th);
    s.tint = random.OneIn(4) ? RasterColor{255, 255, 255, 255}
                             : RasterColor{int32_t(random.Channel()), int32_t(random.Channel()),
                                           int32_t(random.Channel()), int32_t(random.Channel())};
    if (random.OneIn(3)) {
        s.clip = Zestra::IntRect(0, 0, s.width, s.height);
    } else {
        // The corner lies inside the destination and the size is at least 1 and at most what
        // remains: with width 40 and x 39 the clip is one column wide. It is never empty and never
        // reaches outside.
        int x = random.Range(0, s.width - 1), y = random.Range(0, s.height - 1);
        s.clip = Zestra::IntRect(x, y, random.Range(1, s.width - x), random.Range(1, s.height - y));
    }
    return s;
}

// Gives a 16.16 position. The largest size used is 40, so whole pixels stay within -120 to 160 and
// fit easily.
int32_t Coordinate(Random& random, int size) {
    // Mostly inside, sometimes well outside, with any fraction.
    int whole = random.OneIn(5) ? random.Range(-3 * size, 4 * size) : random.Range(-2, size + 2);
    // The shift is done unsigned because whole may be negative. The fraction is then added
    // upwards: whole -2 with fraction 0x8000 is -1.5.
    return int32_t(uint32_t(whole) << 16) + int32_t(random.OneIn(4) ? 0 : random.Next() & 0xFFFF);
}

RasterVertex MakeVertex(Random& random, const Scene& s) {
    RasterVertex v{};
    v.x = Coordinate(random, s.width);
    v.y = Coordinate(random, s.height);
    // Texture positions are 16.16 texels from 2 before the texture to just under 2 past it: for a
    // width of 9, from -2 up to but not including 11. Sampling beyond both edges is thus covered.
    v.u = int32_t(random.Next() % uint32_t((s.texture.width + 4) << 16)) - (2 << 16);
    v.v = int32_t(random.Next() % uint32_t((s.texture.height + 4) << 16)) - (2 << 16);
    // Colours are 16.16 as well, so a channel of 255 is stored as 255 << 16.
    v.a = int32_t(random.Channel() << 16);
    v.r = int32_t(random.Channel() << 16);
    v.g = int32_t(random.Channel() << 16);
    v.b = int32_t(random.Channel() << 16);
    if (random.OneIn(6))  // arbitrary 16.16 colour values as well
        v.a = int32_t(random.Next() & 0xFFFFFF), v.r = int32_t(random.Next() & 0xFFFFFF);
    return v;
}

void MakeTriangle(Random& random, const Scene& s, RasterVertex out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = MakeVertex(random, s);
    if (random.OneIn(8)) {
        // A sliver: a tiny height with a wide reach, or a shared row.
        out[1].y = out[0].y + random.Range(-2, 2);
        // The heights are 16.16 fractions: 70000 is about 1.07 rows, while the second vertex lies
        // at most 2/65536 of a row from the first.
        out[2].y = out[0].y + random.Range(1, 70000);
    } else if (random.OneIn(8)) {
        // Two vertices at exactly the same height give a horizontal edge, where a slope computed
        // along that edge would divide by zero.
        out[1].y = out[0].y;
    }
}

// Both rasterizers start from identical bytes and get the same arguments, so any differing byte,
// row padding included, is a mismatch for that key.
TEST(DifferentialTest, EveryKeyMatchesTheReferenceModel) {
    Random random(20240611);
    for (int key = 0; key < kTriangleRasterizerCount; ++key) {
        for (int round = 0; round < 150; ++round) {
            // Each group has 32 keys, so key >> 5 picks a destination with the pixel size this key
            // writes.
            Scene s = MakeScene(random, key >> 5);
            RasterVertex triangle[3];
            MakeTriangle(random, s, triangle);
            RasterVertex before[3] = {triangle[0], triangle[1], triangle[2]};
            // Copied before either draw, since blending depends on what the destination already
            // holds.
            std::vector<uint8_t> expected = s.pixels;
            reference::DrawTriangle(key, triangle, expected.data(), s.pitch, &s.texture, &s.tint, s.clip);
            TriangleRasterizerTable[key](triangle, s.pixels.data(), s.pitch, &s.texture, &s.tint, s.clip);
            ASSERT_EQ(s.pixels, expected) << "key " << key << " round " << round;
            for (int i = 0; i < 3; ++i)  // the records stay as they were
                ASSERT_EQ(0, std::memcmp(&before[i], &triangle[i], sizeof(RasterVertex)));
        }
    }
}

// Halves of upright rectangles, as scaled and mirrored image draws give: every span reads
// one texel row, or nearly so, running inside the texture, off either end, or mirrored.
TEST(DifferentialTest, AxisAlignedSpansMatchTheReferenceModel) {
    Random random(1357);
    for (int key = 0; key < kTriangleRasterizerCount; ++key) {
        for (int round = 0; round < 60; ++round) {
            Scene s = MakeScene(random, key >> 5);
            // a and b share the row y0 and c sits at y1 straight below or above one of them, which
            // makes half of an upright rectangle.
            int32_t x0 = Coordinate(random, s.width), x1 = Coordinate(random, s.width);
            int32_t y0 = Coordinate(random, s.height), y1 = Coordinate(random, s.height);
            // The texture size in 16.16 texels: a width of 5 is 327680, so tw - 1 is the last
            // position still inside.
            const int32_t tw = s.texture.width << 16, th = s.texture.height << 16;
            int32_t u0 = random.OneIn(4) ? random.Range(-tw, 2 * tw) : random.Range(0, tw - 1);
            int32_t u1 = random.OneIn(4) ? random.Range(-tw, 2 * tw) : random.Range(0, tw - 1);
            int32_t v0 = random.OneIn(5) ? random.Range(-th, 2 * th) : random.Range(0, th - 1);
            // With v1 equal to v0 the picture does not advance through texel rows from top to
            // bottom.
            int32_t v1 = random.OneIn(3) ? v0 : random.Range(0, th - 1);
            RasterVertex a = MakeVertex(random, s), b = MakeVertex(random, s), c = MakeVertex(random, s);
            a.x = x0, a.y = y0, a.u = u0, a.v = v0;
            // Usually v is constant along the row; one time in four it drifts by up to 3/65536 of
            // a texel, which can tip a span across a texel row.
            b.x = x1, b.y = y0, b.u = u1, b.v = v0 + (random.OneIn(4) ? random.Range(-3, 3) : 0);
            // c takes the u of the side it stands on, so u depends on x alone. u0 may exceed u1,
            // which gives the mirrored case.
            c.x = random.OneIn(2) ? x0 : x1, c.y = y1, c.u = c.x == x0 ? u0 : u1, c.v = v1;
            RasterVertex triangle[3] = {a, b, c};
            std::vector<uint8_t> expected = s.pixels;
            reference::DrawTriangle(key, triangle, expected.data(), s.pitch, &s.texture, &s.tint, s.clip);
            TriangleRasterizerTable[key](triangle, s.pixels.data(), s.pitch, &s.texture, &s.tint, s.clip);
            ASSERT_EQ(s.pixels, expected) << "key " << key << " round " << round;
        }
    }
}

// Strip vertices of every kind the clipper meets: inside, on a bound, cut by several
// bounds, slivers far thinner than a pixel, and triangles far larger than 16.16 can hold.
enum class Shape { Ordinary, OnBounds, Sliver, Huge, kCount };

// Steps of a thousandth from 0 to 0.999, never 1.
float Fraction(Random& random) { return float(random.Next() % 1000) / 1000.0f; }

// u and v are fractions of the texture, from -1 to 1.999, unlike the texel positions in
// MakeVertex. The cast to int before subtracting 1000 keeps the unsigned draw from wrapping.
TexturedVertex MakeStripVertex(Random& random, const Scene& s, const Zestra::IntRect& clip, Shape shape) {
    TexturedVertex v;
    v.u = float(int(random.Next() % 3000) - 1000) / 1000.0f;
    v.v = float(int(random.Next() % 3000) - 1000) / 1000.0f;
    v.color = random.Argb();
    switch (shape) {
    case Shape::OnBounds: {
        // For a clip at x 10 with width 5 the choices are 10, 14, 15, 9.5 and a random place: on
        // each bound, one past the last column and half a pixel outside.
        const float xs[] = {float(clip.x), float(clip.x + clip.width - 1), float(clip.x + clip.width),
                            float(clip.x) - 0.5f, float(random.Range(-5, s.width + 5))};
        const float ys[] = {float(clip.y), float(clip.y + clip.height - 1), float(clip.y + clip.height),
                            float(clip.y) - 0.5f, float(random.Range(-5, s.height + 5))};
        v.x = xs[random.Next() % 5];
        v.y = ys[random.Next() % 5];
        break;
    }
    case Shape::Huge:
        // Up to four million pixels away, within the 2^24 the entry accepts.
        v.x = float(int(random.Next() % 8000001) - 4000000) + Fraction(random);
        v.y = float(int(random.Next() % 8000001) - 4000000) + Fraction(random);
        // Half the time x comes back near the destination, leaving a shape that is extremely tall
        // but passes close to the visible columns.
        if (random.OneIn(2))
            v.x = float(random.Range(-5, s.width + 5)) + Fraction(random);
        break;
    default:
        v.x = float(random.Range(-20, s.width + 20)) + Fraction(random);
        v.y = float(random.Range(-20, s.height + 20)) + Fraction(random);
        break;
    }
    return v;
}

std::vector<TexturedVertex> MakeStrip(Random& random, const Scene& s, const Zestra::IntRect& clip, Shape shape) {
    // Three to seven vertices make one to five triangles, each sharing two vertices with the one
    // before.
    std::vector<TexturedVertex> strip(size_t(random.Range(3, 7)));
    for (TexturedVertex& v : strip)
        v = MakeStripVertex(random, s, clip, shape);
    if (shape == Shape::Sliver) {
        // Each next vertex a hair below or beside the one before, so neighbouring strip
        // triangles are slivers, some of them wide and cut by the side bounds.
        for (size_t i = 1; i < strip.size(); ++i) {
            // Only one coordinate is pulled to within 0.0003 of the previous vertex and the other
            // stays random, so the triangles are thin but may be long. The step may be 0, which
            // makes the two coordinates equal.
            if (random.OneIn(2))
                strip[i].y = strip[i - 1].y + float(random.Range(-3, 3)) * 0.0001f;
            else
                strip[i].x = strip[i - 1].x + float(random.Range(-3, 3)) * 0.0001f;
        }
    }
    return strip;
}

TEST(DifferentialTest, ClipperMatchesTheReferenceModel) {
    Random random(4242);
    for (int round = 0; round < 4000; ++round) {
        Scene s = MakeScene(random, 0);
        Shape shape = Shape(round % int(Shape::kCount));
        std::vector<TexturedVertex> strip = MakeStrip(random, s, s.clip, shape);
        const TexturedVertex* triangle[3] = {&strip[0], &strip[1], &strip[2]};
        // The bounds are inclusive pixel positions: a clip at x 10 with width 5 gives left 10 and
        // right 14, and a clip one pixel wide gives equal bounds.
        float left = float(s.clip.x), right = float(s.clip.x + s.clip.width - 1);
        float top = float(s.clip.y), bottom = float(s.clip.y + s.clip.height - 1);
        // polygon holds pointers, not vertices, so the pool and the strip have to stay alive until
        // the comparison is done.
        ClipVertexPool pool;
        const TexturedVertex* polygon[kClipListSize];
        int n = ClipTriangleToRect(triangle, polygon, left, right, top, bottom, pool);
        std::vector<TexturedVertex> expected = reference::ClipTriangle(strip.data(), left, right, top, bottom);
        // The counts must agree before the loop indexes expected.
        ASSERT_EQ(size_t(n), expected.size()) << "round " << round;
        // Comparing bytes is stricter than comparing floats: a difference in the last bit, or -0.0
        // against 0.0, fails.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(0, std::memcmp(polygon[i], &expected[size_t(i)], sizeof(TexturedVertex)))
                << "round " << round << " vertex " << i;
    }
}

TEST(DifferentialTest, StripsMatchTheReferenceModel) {
    Random random(777);
    const int kFormats[] = {0x8888, 0x888, 0x565, 0x555, 0x1234};
    for (int round = 0; round < 1600; ++round) {
        int format = kFormats[round % 5];
        // The format changes every round and the shape every five, so 20 rounds cover each pairing
        // once and 1600 rounds cover each 80 times.
        Shape shape = Shape(round / 5 % int(Shape::kCount));
        // The destination's pixel size has to suit the format, so the group is derived from the
        // format here instead of from a key.
        Scene s = MakeScene(random, RasterFormatGroup(format));
        s.texture.hasAlpha = random.OneIn(2);
        s.texture.hasTrans = random.OneIn(3);
        bool textured = !random.OneIn(4);
        bool linear = random.OneIn(2);
        bool colours = random.OneIn(2);
        Zestra::Color tint = random.OneIn(3) ? Zestra::Color::White
                                             : Zestra::Color(int(random.Channel()), int(random.Channel()),
                                                             int(random.Channel()), int(random.Channel()));
        // Let the clip reach past the destination sometimes.
        Zestra::IntRect clip = random.OneIn(3) ? Zestra::IntRect(-5, -5, s.width + 10, s.height + 10) : s.clip;
        // The strip is built around s.clip even when the wider clip is passed. That one reaches 5
        // pixels past each side, so drawing must also be limited by the width and height arguments
        // or it would write outside the buffer.
        std::vector<TexturedVertex> strip = MakeStrip(random, s, s.clip, shape);
        std::vector<uint8_t> expected = s.pixels;
        reference::DrawStrip(strip.data(), int(strip.size()), clip, tint, textured ? &s.texture : nullptr,
                             expected.data(), s.pitch, format, linear, colours, s.width, s.height);
        RasterizeTriangleStripTexture(strip.data(), int(strip.size()), clip, tint, textured ? &s.texture : nullptr,
                                      s.pixels.data(), s.pitch, format, linear, colours, s.width, s.height);
        ASSERT_EQ(s.pixels, expected) << "round " << round;
    }
}

// Upright pictures drawn larger, smaller and mirrored over wide rows, plain and tinted, as
// a zoomed screen draws its pictures: rows long enough to be picked many pixels at a time,
// with the last texels of the texture near a pick's reach.
TEST(DifferentialTest, UprightPicturesAtAnyScaleMatchTheReferenceModel) {
    Random random(2718);
    const float kScales[] = {0.5f, 0.83f, 0.999f, 1.0f, 1.001f, 1.13f, 1.2f, 1.5f, 2.0f, 3.7f};
    const Zestra::Color kTints[] = {Zestra::Color::White,        Zestra::Color(244, 244, 239, 255),
                                    Zestra::Color(255, 0, 128, 241), Zestra::Color(200, 255, 1, 240),
                                    Zestra::Color(90, 180, 255, 239), Zestra::Color(255, 255, 255, 128),
                                    Zestra::Color(17, 250, 64, 0)};
    // Each round draws one picture as a four-vertex strip, nearest to how a whole image is put on
    // screen, with both the linear and vertex colour flags off.
    for (int round = 0; round < 500; ++round) {
        const int format = random.OneIn(2) ? kRasterFormatRgb888 : kRasterFormatArgb8888;
        const int width = 150, height = 24, pitch = width * 4 + 4 * random.Range(0, 1);
        std::vector<uint8_t> pixels(size_t(pitch) * height);
        for (uint8_t& b : pixels)
            b = uint8_t(random.Next());
        // Textures narrower than a pick's eight texels too; opaque, or with any alpha.
        const int tw = random.OneIn(3) ? random.Range(2, 7) : random.Range(20, 90), th = random.Range(2, 9);
        const bool opaque = !random.OneIn(4);
        std::vector<uint32_t> texels(size_t(tw) * th);
        for (uint32_t& t : texels)
            t = (opaque ? 0xFF000000u : random.Channel() << 24) | (random.Next() & 0xFFFFFF);
        RasterTexture texture;
        texture.texels = texels.data();
        texture.width = tw;
        texture.height = th;
        // Set to match the texels: an opaque texture has 0xFF in every alpha byte.
        texture.hasAlpha = !opaque;
        const float scale = kScales[random.Next() % 10];
        const Zestra::Color tint = kTints[random.Next() % 7];
        // Placed anywhere from a little off the left to past the middle, to a fraction.
        const float x = float(random.Range(-40, 70)) + Fraction(random);
        const float y = float(random.Range(-6, 6)) + Fraction(random);
        // Across at the scale, or stretched over most of the row; down at the scale.
        const float w = random.OneIn(4) ? float(tw) * scale : float(width) * 0.9f, h = float(th) * scale;
        // Mirroring swaps only the texture's left and right; the corners keep their places.
        const bool mirrored = random.OneIn(4);
        const float u0 = mirrored ? 1.0f : 0.0f, u1 = mirrored ? 0.0f : 1.0f;
        // The order is top left, top right, bottom left, bottom right, so the two triangles share
        // the diagonal from top right to bottom left. Any seam or double blend along it would show
        // as a difference.
        const TexturedVertex strip[4] = {{x, y, u0, 0, 0xFFFFFFFF},
                                         {x + w, y, u1, 0, 0xFFFFFFFF},
                                         {x, y + h, u0, 1, 0xFFFFFFFF},
                                         {x + w, y + h, u1, 1, 0xFFFFFFFF}};
        // The narrower clip starts at 0 to 30 and is 60 to 120 wide, so it ends at 150 at the
        // latest, the destination's width, and can cut a row at both ends.
        const Zestra::IntRect clip = random.OneIn(3)
                                         ? Zestra::IntRect(random.Range(0, 30), 0, random.Range(60, 120), height)
                                         : Zestra::IntRect(0, 0, width, height);
        std::vector<uint8_t> expected = pixels;
        reference::DrawStrip(strip, 4, clip, tint, &texture, expected.data(), pitch, format, false, false, width,
                             height);
        RasterizeTriangleStripTexture(strip, 4, clip, tint, &texture, pixels.data(), pitch, format, false, false, width,
                                      height);
        ASSERT_EQ(pixels, expected) << "round " << round << " scale " << scale << " tint " << tint.ToARGB();
    }
}

} // namespace
