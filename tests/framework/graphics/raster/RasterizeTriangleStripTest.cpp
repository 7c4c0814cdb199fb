/*
 * Tests the strip entry RasterizeTriangleStripTexture at two levels. The RecordingTest cases fill
 * the global TriangleRasterizerTable with functions that log their arguments, which shows the slot
 * chosen, the vertices after clipping and conversion, and the clip. The remaining tests use the
 * real members and look at the pixels, some with guard bytes around the destination to catch stray
 * writes; one calls the table directly to skip the entry's clipping. The table outlives each test,
 * so the fixture has to refill it before the pixel tests can draw.
 */
#include "ReferenceRasterizer.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterizeTriangleStrip.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <utility>
#include <vector>

// Its own namespace: the folder's test files compile as one unit.
namespace rasterize_triangle_strip_test {

namespace {

using Zestra::Color;
using Zestra::IntRect;

// ---- Recording the calls the entry makes ----

struct Call {
    int key;
    RasterVertex v[3];
    RasterColor tint;
    bool textured;
    IntRect clip;
};
// Global because the table holds plain function pointers, which can't carry a reference to the
// test. It outlives each test, so SetUp empties it.
std::vector<Call> gCalls;

// One instance per slot, so the template argument tells which slot was called. Vertices and tint
// are copied, as the pointers need not stay valid after the call; tint is dereferenced without a
// test, so the entry has to pass one even for white.
template <int kKey>
void Record(const RasterVertex* v, uint8_t*, int, const RasterTexture* texture, const RasterColor* tint,
            const IntRect& clip) {
    gCalls.push_back(Call{kKey, {v[0], v[1], v[2]}, *tint, texture != nullptr, clip});
}

// Expands to one assignment per key, since a template argument must be a constant and a run-time
// loop could not supply it.
template <size_t... kKeys>
void FillWithRecorders(std::index_sequence<kKeys...>) {
    ((TriangleRasterizerTable[kKeys] = &Record<int(kKeys)>), ...);
}

// Puts a recorder in every slot for the life of the test.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        FillWithRecorders(std::make_index_sequence<kTriangleRasterizerCount>());
    }
    // The pixel tests draw through the same table, so the recorders must not stay in it.
    void TearDown() override { InitTriangleRasterizers(); }

    // Rows of 400 bytes hold 100 pixels of 4 bytes. The same pitch serves the 16-bit formats, as
    // the recorders write no pixels.
    void Draw(const std::vector<TexturedVertex>& strip, int count, const RasterTexture* texture = nullptr,
              const Color& tint = Color::White, bool linear = false, bool colours = false, int format = 0x8888) {
        RasterizeTriangleStripTexture(strip.data(), count, IntRect(0, 0, 100, 100), tint, texture, pixels_, 400,
                                      format, linear, colours, 100, 100);
    }
    uint32_t pixels_[100 * 100] = {};
};

TexturedVertex At(float x, float y, uint32_t color = 0xFFFFFFFF, float u = 0, float v = 0) {
    return TexturedVertex{x, y, u, v, color};
}

int32_t Fixed(float f) { return int32_t(f * 65536.0f); }

TEST_F(RecordingTest, StripTrianglesAlternateTheirWinding) {
    std::vector<TexturedVertex> strip = {At(10, 10), At(20, 10), At(10, 20), At(20, 20), At(30, 30)};
    for (int count = 0; count < 3; ++count)
        Draw(strip, count);
    EXPECT_TRUE(gCalls.empty());
    Draw(strip, 3);
    ASSERT_EQ(gCalls.size(), 1u);
    Draw(strip, 4);
    // gCalls isn't emptied between draws: one call from count 3 plus two from count 4, hence the
    // index 1 + t below.
    ASSERT_EQ(gCalls.size(), 3u);
    // count 4: vertices 0, 1, 2 and then 1, 3, 2.
    const int expected[2][3] = {{0, 1, 2}, {1, 3, 2}};
    // Swapping the last two vertices of the second triangle keeps both turning the same way:
    // (10,10), (20,10), (10,20), then (20,10), (20,20), (10,20).
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(gCalls[1 + t].v[i].x, Fixed(strip[expected[t][i]].x));
            EXPECT_EQ(gCalls[1 + t].v[i].y, Fixed(strip[expected[t][i]].y));
        }
    }
}

TEST_F(RecordingTest, ClippedPolygonIsDrawnAsAFan) {
    // Cut by the left and the top bound: a pentagon, three triangles about vertex 0.
    std::vector<TexturedVertex> strip = {At(-4, 5), At(5, -4), At(8, 8)};
    // The bounds are 0 to 9. The left one turns the triangle into (0,1), (5,-4), (8,8), (0,6), and
    // the top one replaces (5,-4) with (1,0) and (6,0).
    RasterizeTriangleStripTexture(strip.data(), 3, IntRect(0, 0, 10, 10), Color::White, nullptr, pixels_, 400, 0x8888,
                                  false, true, 100, 100);
    ASSERT_EQ(gCalls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(0, std::memcmp(&gCalls[i].v[0], &gCalls[0].v[0], sizeof(RasterVertex)));
        if (i > 0) {
            EXPECT_EQ(0, std::memcmp(&gCalls[i].v[1], &gCalls[i - 1].v[2], sizeof(RasterVertex)));
        }
        EXPECT_EQ(gCalls[i].clip, IntRect(0, 0, 10, 10));
    }
}

TEST_F(RecordingTest, VerticesAreConvertedToFixedPoint) {
    uint32_t texel = 0xFFFFFFFF;
    RasterTexture texture;
    texture.texels = &texel;
    texture.width = 1;
    texture.height = 1;
    std::vector<TexturedVertex> strip = {At(2.5f, 3, 0x80FF4001, -0.7f, 0.25f), At(9, 3), At(2.5f, 9)};
    Draw(strip, 3, &texture, Color(10, 20, 30, 40), true, true);
    ASSERT_EQ(gCalls.size(), 1u);
    const Call& c = gCalls[0];
    // 1 linear + 2 tint + 4 vertex colours + 8 blend + 16 texture.
    EXPECT_EQ(c.key, 31);
    EXPECT_EQ(c.v[0].x, 163840);
    EXPECT_EQ(c.v[0].u, -45875);  // truncated toward zero
    EXPECT_EQ(c.v[0].v, 16384);
    EXPECT_EQ(c.v[0].a, 0x80 << 16);
    EXPECT_EQ(c.v[0].r, 0xFF << 16);
    EXPECT_EQ(c.v[0].g, 0x40 << 16);
    EXPECT_EQ(c.v[0].b, 0x01 << 16);
    EXPECT_EQ(c.tint.a, 40);  // a, r, g, b order
    EXPECT_EQ(c.tint.r, 10);
    EXPECT_EQ(c.tint.b, 30);
    EXPECT_TRUE(c.textured);
}

TEST_F(RecordingTest, KeyFollowsTextureFlagsTintAndFormat) {
    uint32_t texel = 0xFFFFFFFF;
    RasterTexture plain, alpha;
    plain.texels = alpha.texels = &texel;
    plain.width = plain.height = alpha.width = alpha.height = 1;
    alpha.hasAlpha = true;
    std::vector<TexturedVertex> strip = {At(1, 1), At(9, 1), At(1, 9)};
    // The format adds 0, 32, 64 or 96 to the feature bits. So 62 is 32 + 16 + 8 + 4 + 2, and its
    // tint bit comes from alpha 254 alone.
    Draw(strip, 3, &plain);                                          // 16
    Draw(strip, 3, &plain, Color::White, true);                     // 25: bilinear brings A
    Draw(strip, 3, &alpha, Color(255, 255, 255, 254), false, true, 0x888);  // 62
    Draw(strip, 3, nullptr, Color(1, 2, 3, 4), true, false, 0x565);  // 67: nothing without colours
    Draw(strip, 3, &plain, Color::White, false, false, 0x555);      // 112
    ASSERT_EQ(gCalls.size(), 5u);
    const int keys[] = {16, 25, 62, 67, 112};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(gCalls[i].key, keys[i]);
}

TEST_F(RecordingTest, EmptySlotIsSkipped) {
    // Slot 4 is the one the draw below selects: vertex colours alone in 0x8888. A null entry must
    // be passed over, not called.
    TriangleRasterizerTable[4] = nullptr;
    std::vector<TexturedVertex> strip = {At(1, 1), At(9, 1), At(1, 9)};
    Draw(strip, 3, nullptr, Color::White, false, true);
    EXPECT_TRUE(gCalls.empty());
}

// ---- Pixels ----

// Draws an opaque untextured strip into a 32 x 32 ARGB destination of zeros.
std::vector<uint32_t> DrawOpaque(const std::vector<TexturedVertex>& strip, const IntRect& clip) {
    std::vector<uint32_t> pixels(32 * 32, 0);
    RasterizeTriangleStripTexture(strip.data(), int(strip.size()), clip, Color::White, nullptr, pixels.data(), 128,
                                  0x8888, false, true, 32, 32);
    return pixels;
}

TEST(RasterizeTriangleStrip, RightTriangleCoversTopAndLeftEdgesOnly) {
    // Coverage is half open: the row at y = 10 runs from 10 to 19 and the row at y = 19 holds just
    // column 10, so the pixels at x = 30 - y stay zero.
    std::vector<uint32_t> pixels = DrawOpaque({At(10, 10), At(20, 10), At(10, 20)}, IntRect(0, 0, 32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool inside = y >= 10 && y <= 19 && x >= 10 && x <= 29 - y;
            EXPECT_EQ(pixels[y * 32 + x], inside ? 0xFFFFFFFFu : 0u) << x << ", " << y;
        }
    }
}

TEST(RasterizeTriangleStrip, EdgeCutOnTheRightAndBottomBoundsLeavesThemUnwritten) {
    // The cut edges lie on column 7 and row 7, the last ones of the clip, and right and bottom
    // edges aren't drawn, so a 7 x 7 square remains.
    std::vector<uint32_t> pixels = DrawOpaque({At(-10, -10), At(30, -10), At(-10, 30)}, IntRect(0, 0, 8, 8));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(pixels[y * 32 + x], x < 7 && y < 7 ? 0xFFFFFFFFu : 0u) << x << ", " << y;
    }
}

TEST(RasterizeTriangleStrip, UntexturedWithoutColoursDrawsNothing) {
    std::vector<TexturedVertex> strip = {At(1, 1), At(30, 1), At(1, 30)};
    std::vector<uint32_t> pixels(32 * 32, 0x12345678);
    RasterizeTriangleStripTexture(strip.data(), 3, IntRect(0, 0, 32, 32), Color(1, 2, 3, 4), nullptr, pixels.data(),
                                  128, 0x8888, true, false, 32, 32);
    for (uint32_t p : pixels)
        EXPECT_EQ(p, 0x12345678u);
}

// ---- Safety ----

constexpr uint8_t kCanary = 0xA5;

// A destination with padding after every row and rows after the last; the clip is a
// rectangle inside it. Checks that nothing outside the clip changed.
struct Guarded {
    // pitch includes 12 bytes of padding: 20 pixels of 4 bytes make rows of 92 bytes. Three more
    // rows follow the last, and the whole buffer starts as canary bytes.
    int width, height, pixelBytes, pitch;
    IntRect clip;
    std::vector<uint8_t> bytes;
    Guarded(int w, int h, int pixelBytes_, const IntRect& c)
        : width(w), height(h), pixelBytes(pixelBytes_), pitch(w * pixelBytes_ + 12), clip(c),
          bytes(size_t(pitch) * (h + 3), kCanary) {}
    // Turns each byte offset back into a row and a column. Padding lies at or past width *
    // pixelBytes and so doesn't count as inside the clip. The first stray byte ends the search, so
    // one overrun gives a single failure.
    void ExpectOnlyClipWritten(const char* what) const {
        for (size_t i = 0; i < bytes.size(); ++i) {
            int y = int(i / size_t(pitch));
            int x = int(i % size_t(pitch)) / pixelBytes;
            bool inClip = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height &&
                          int(i % size_t(pitch)) < width * pixelBytes;
            if (!inClip && bytes[i] != kCanary) {
                ADD_FAILURE() << what << ": byte at " << x << ", " << y << " outside the clip was written";
                return;
            }
        }
    }
};

TEST(RasterizeTriangleStrip, DestinationBoundsTheClip) {
    for (int format : {0x8888, 0x888, 0x565, 0x555}) {
        Guarded g(20, 16, format >= 0x555 && format <= 0x565 ? 2 : 4, IntRect(0, 0, 20, 16));
        std::vector<TexturedVertex> strip = {At(-100, -100, 0xFFFFFFFF), At(500, -100), At(-100, 500)};
        // The clip reaches from -50 to 950 on both axes, so it is the destination's size that has
        // to hold the writes back.
        RasterizeTriangleStripTexture(strip.data(), 3, IntRect(-50, -50, 1000, 1000), Color::White, nullptr,
                                      g.bytes.data(), g.pitch, format, false, true, g.width, g.height);
        g.ExpectOnlyClipWritten("clip past the destination");
        // The destination itself was drawn, up to the last row and column, which the cut
        // edges on the bounds leave unwritten.
        EXPECT_NE(g.bytes[0], kCanary);
        EXPECT_NE(g.bytes[size_t(g.pitch) * (g.height - 2) + size_t((g.width - 1) * g.pixelBytes) - 1], kCanary);
    }
}

TEST(RasterizeTriangleStrip, BadPitchDrawsNothing) {
    std::vector<TexturedVertex> strip = {At(0, 0), At(30, 0), At(0, 30)};
    std::vector<uint32_t> pixels(32 * 32, 0);
    // A row needs 32 * 4 = 128 bytes, so a negative pitch and one of 100 are both refused.
    RasterizeTriangleStripTexture(strip.data(), 3, IntRect(0, 0, 32, 32), Color::White, nullptr, pixels.data(), -128,
                                  0x8888, false, true, 32, 32);
    RasterizeTriangleStripTexture(strip.data(), 3, IntRect(0, 0, 32, 32), Color::White, nullptr, pixels.data(), 100,
                                  0x8888, false, true, 32, 32);
    for (uint32_t p : pixels)
        EXPECT_EQ(p, 0u);
}

TEST(RasterizeTriangleStrip, VerticesNoFloatCanPlaceAreRefused) {
    // A triangle over the whole destination, one vertex far out; a texture coordinate that
    // does not fit 16.16 once scaled refuses the polygon too.
    uint32_t texel = 0xFF336699;
    RasterTexture texture;
    texture.texels = &texel;
    texture.width = texture.height = 1;
    struct Case {
        float farX, u;
        bool drawn;
    } cases[] = {
        {16777216.0f, 0, true}, {16777218.0f, 0, false}, {-3e9f, 0, false}, {60, 1e6f, false}, {60, 0.5f, true},
    };
    // 16777216 is 2^24, the last accepted distance, and 16777218 is the next float above it. A u
    // of 1e6 on a texture 1 texel wide is past the 32768 at which 16.16 overflows.
    for (const Case& c : cases) {
        std::vector<TexturedVertex> strip = {At(-1, -1, 0xFFFFFFFF, 0, 0), At(c.farX, 0, 0xFFFFFFFF, c.u, 0),
                                             At(-1, 60, 0xFFFFFFFF, 0, 1)};
        std::vector<uint32_t> pixels(32 * 32, 0);
        RasterizeTriangleStripTexture(strip.data(), 3, IntRect(0, 0, 32, 32), Color::White, &texture, pixels.data(),
                                      128, 0x8888, false, false, 32, 32);
        EXPECT_EQ(pixels[5 * 32 + 5], c.drawn ? 0xFF336699u : 0u) << c.farX << ", u " << c.u;
    }
}

TEST(RasterizeTriangleStrip, BadCoordinatesNeverWriteOutsideTheClip) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Several values sit on or just beside the clip's bounds, which are columns 8 to 31 and rows 6
    // to 25; others, such as 40000, don't fit 16.16.
    const float values[] = {nan, inf, -inf, 1e30f, -1e30f, 3e9f, -3e9f, 16777216.0f, 40000.0f, -40000.0f,
                            8.0f, 31.999f, 6.0f, 25.0f, 6.00001f, 20.0f};
    std::mt19937 random(99);
    auto pick = [&]() { return values[random() % (sizeof(values) / sizeof(values[0]))]; };
    uint32_t texels[4] = {0xFFFFFFFF, 0x80FF0000, 0x00000000, 0xFF00FF00};
    RasterTexture texture;
    texture.texels = texels;
    texture.width = 2;
    texture.height = 2;
    texture.hasAlpha = true;
    for (int round = 0; round < 300; ++round) {
        int format = (const int[]){0x8888, 0x888, 0x565, 0x555}[round % 4];
        Guarded g(48, 40, format == 0x565 || format == 0x555 ? 2 : 4, IntRect(8, 6, 24, 20));
        std::vector<TexturedVertex> strip(5);
        for (TexturedVertex& v : strip) {
            v = At(pick(), pick(), uint32_t(random()), pick() / 16, pick() / 16);
            // The four heights differ by at most about 3e-6, less than the 1/65536 step of 16.16,
            // so after conversion they fall on the same y.
            if (random() % 2)  // slivers next to sane points
                v.y = 12.0f + float(random() % 4) * 1e-6f;
        }
        bool textured = round % 3 != 0;
        RasterizeTriangleStripTexture(strip.data(), 5, g.clip, Color(200, 100, 50, 128 + round % 128),
                                      textured ? &texture : nullptr, g.bytes.data(), g.pitch, format, round % 2,
                                      round % 5 != 0, g.width, g.height);
        g.ExpectOnlyClipWritten("bad coordinates");
    }
}

// Calls the members directly, past the clipping and range checks of the entry, so edges and
// gradients can overflow and the members' own limits must keep the writes inside.
TEST(RasterizeTriangleStrip, MembersStayInsideTheClipWhateverTheSlopes) {
    const int32_t extremes[] = {INT32_MIN, INT32_MAX, -1, 0, 1, 0x7FFF0000, -0x7FFF0000, 10 << 16, (10 << 16) + 1,
                                20 << 16, 12 << 16, (12 << 16) + 2};
    std::mt19937 random(5);
    auto pick = [&]() { return extremes[random() % (sizeof(extremes) / sizeof(extremes[0]))]; };
    uint32_t texels[4] = {0xFFFFFFFF, 0x80FF0000, 0x00000000, 0xFF00FF00};
    RasterTexture texture;
    texture.texels = texels;
    texture.width = 2;
    texture.height = 2;
    // Set by hand because the entry isn't involved; the tests that go through the entry leave it
    // out.
    texture.texelCount = 4;
    RasterColor tint{128, 255, 128, 64};
    for (int key = 0; key < kTriangleRasterizerCount; ++key) {
        for (int round = 0; round < 6; ++round) {
            Guarded g(32, 32, key >= 64 ? 2 : 4, IntRect(8, 8, 16, 16));
            RasterVertex v[3];
            for (RasterVertex& p : v)
                p = RasterVertex{pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick()};
            if (round % 2) {  // a sliver: far apart in x, a hair apart in y
                // These heights round up to rows 12, 13 and 14, so both halves hold a row, while
                // the edge between the first two vertices falls just 1/65536 of a row, which can
                // overflow its slope.
                v[0].y = 12 << 16;
                v[1].y = (12 << 16) + 1;
                v[2].y = (13 << 16) + 1;
                v[1].x = 0x7FFF0000;
                v[2].x = -0x7FFF0000;
            }
            TriangleRasterizerTable[key](v, g.bytes.data(), g.pitch, &texture, &tint, g.clip);
            g.ExpectOnlyClipWritten("extreme vertices");
        }
    }
}

TEST(RasterizeTriangleStrip, CallsOnSeveralThreadsDoNotDisturbEachOther) {
    // Clipped strips use many working vertices; each call has its own.
    std::vector<TexturedVertex> strip = {At(-20, 5, 0xFF102030), At(40, -9, 0x80FFFFFF), At(-3, 45, 0xFF00FF00),
                                         At(50, 50, 0x40FF00FF)};
    auto draw = [&](std::vector<uint32_t>& pixels) {
        RasterizeTriangleStripTexture(strip.data(), 4, IntRect(1, 2, 28, 27), Color(255, 200, 100, 150), nullptr,
                                      pixels.data(), 128, 0x8888, false, true, 32, 32);
    };
    std::vector<uint32_t> expected(32 * 32, 0xFF000000);
    // Drawn on this thread before the others start, so they just read it.
    draw(expected);
    bool same[2] = {true, true};
    std::thread threads[2];
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop changes it while the thread may already run.
        // Each thread writes its own element of same, which is read after the join.
        threads[t] = std::thread([&, t]() {
            for (int i = 0; i < 300; ++i) {
                std::vector<uint32_t> pixels(32 * 32, 0xFF000000);
                draw(pixels);
                same[t] = same[t] && pixels == expected;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
}

} // namespace

} // namespace rasterize_triangle_strip_test
