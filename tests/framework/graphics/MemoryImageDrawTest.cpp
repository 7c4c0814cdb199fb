#include "framework/graphics/ChromaKey.h"
#include "framework/graphics/Compositing.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

// Its own namespace: the folder's test files compile as one unit.
namespace memory_image_draw_test {

using Zestra::Color;
using Zestra::DRAWMODE_ADDITIVE;
using Zestra::DRAWMODE_NORMAL;
using Zestra::IntRect;
using Zestra::MemoryImage;
using Zestra::Span;

namespace {

// Pixels set with their alpha flags computed, as a loaded image has them.
void Fill(MemoryImage& image, const std::vector<uint32_t>& pixels, int width, int height) {
    image.SetBits(pixels.data(), width, height, true);
}

std::vector<uint32_t> Bits(MemoryImage& image) {
    const uint32_t* p = image.GetBits();
    return std::vector<uint32_t>(p, p + image.PixelCount());
}

// One source pixel blitted onto the one destination pixel.
std::function<void(MemoryImage&)> Blit(uint32_t source, Color tint, int mode) {
    return [=](MemoryImage& d) {
        MemoryImage s;
        Fill(s, {source}, 1, 1);
        d.DrawImage(&s, 0, 0, IntRect(0, 0, 1, 1), tint, mode);
    };
}

std::function<void(MemoryImage&)> FillWith(Color c, int mode) {
    return [=](MemoryImage& d) { d.FillRect(IntRect(0, 0, 1, 1), c, mode); };
}

std::function<void(MemoryImage&)> Coverage(Color c, uint8_t k) {
    return [=](MemoryImage& d) {
        Span span{0, 0, 1};
        d.FillSpansWithCoverage(&span, 1, c, DRAWMODE_NORMAL, &k, 0, 0, 1);
    };
}

} // namespace

// Every expected value follows the 8-bit formulas by hand: newA = Ad + (255 - Ad) a / 255,
// w = a 255 / newA, red and blue blended in one word, green in another.
TEST(MemoryImageDraw, PixelFormulas) {
    const Color white = Color::White;
    struct Case {
        const char* name;
        uint32_t destination;
        std::function<void(MemoryImage&)> draw;
        uint32_t expected;
    } cases[] = {
        // newA 128, w 255: red 255 x 255 >> 8.
        {"fill half red over transparent", 0x00000000, FillWith({255, 0, 0, 128}, DRAWMODE_NORMAL), 0x80FE0000},
        {"fill half red over opaque black", 0xFF000000, FillWith({255, 0, 0, 128}, DRAWMODE_NORMAL), 0xFF7F0000},
        {"additive fill composites normally", 0xFF000000, FillWith({255, 0, 0, 128}, DRAWMODE_ADDITIVE),
         0xFF7F0000},
        {"opaque fill replaces", 0x12345678, FillWith({10, 20, 30, 255}, DRAWMODE_NORMAL), 0xFF0A141E},
        {"fill of alpha 0 changes nothing", 0x12345678, FillWith({10, 20, 30, 0}, DRAWMODE_NORMAL), 0x12345678},
        // newA 160, w 159: (200 x 159 + 128 x 97) >> 8 = 172 and so on.
        {"fill over half-transparent grey", 0x64808080, FillWith({200, 100, 50, 100}, DRAWMODE_NORMAL),
         0xA0AC6E4F},
        {"coverage 255 at alpha 255", 0xFF000000, Coverage({255, 0, 0, 255}, 255), 0xFFFE0000},
        {"coverage 0 at alpha 255", 0xFF000000, Coverage({255, 0, 0, 255}, 0), 0xFF000000},
        {"coverage 128 at alpha 255", 0xFF000000, Coverage({255, 0, 0, 255}, 128), 0xFF7F0000},
        // The fast path weighs by the pixel's own alpha on an opaque destination.
        {"fast path half red on opaque black", 0xFF000000, Blit(0x80FF0000, white, DRAWMODE_NORMAL), 0xFF7F0000},
        {"fast path copies opaque", 0xFF000000, Blit(0xFF123456, white, DRAWMODE_NORMAL), 0xFF123456},
        {"fast path skips transparent", 0xFF000000, Blit(0x00123456, white, DRAWMODE_NORMAL), 0xFF000000},
        {"general path half red on transparent", 0x00000000, Blit(0x80FF0000, white, DRAWMODE_NORMAL), 0x80FE0000},
        // Grey 128: red (((255 x 128) >> 8) x 255) >> 8 word-wise 126, green 63, blue 31.
        {"grey tint", 0xFF000000, Blit(0xFFFF8040, {128, 128, 128, 255}, DRAWMODE_NORMAL), 0xFF7E3F1F},
        {"colour tint", 0xFF000000, Blit(0xFFFFFFFF, {255, 128, 0, 255}, DRAWMODE_NORMAL), 0xFFFD7F00},
        {"colour tint with alpha over transparent", 0x00000000, Blit(0xFFFFFFFF, {255, 128, 0, 128}, DRAWMODE_NORMAL),
         0x80FD7F00},
        {"additive saturates", 0xFF808080, Blit(0xFF808080, white, DRAWMODE_ADDITIVE), 0xFFFFFFFF},
        {"additive keeps the destination alpha", 0x40808080, Blit(0xFF808080, white, DRAWMODE_ADDITIVE),
         0x40FFFFFF},
        {"additive weighs by source alpha", 0xFF101010, Blit(0x80FF4020, white, DRAWMODE_ADDITIVE), 0xFF8F3020},
        {"additive tinted", 0xFF101010, Blit(0xFF808080, {255, 0, 128, 255}, DRAWMODE_ADDITIVE), 0xFF8F1050},
        {"additive tinted with source alpha", 0xFF101010, Blit(0x80FF4020, {255, 255, 255, 128}, DRAWMODE_ADDITIVE),
         0xFF4F2018},
        {"other draw modes draw nothing", 0xFF101010, Blit(0xFF808080, white, 2), 0xFF101010},
    };
    for (const Case& c : cases) {
        MemoryImage d;
        Fill(d, {c.destination}, 1, 1);
        c.draw(d);
        EXPECT_EQ(Bits(d)[0], c.expected) << c.name;
    }
}

TEST(MemoryImageDraw, FastPathRunsAndPalettizedSources) {
    // One row with every kind of run; the destination is opaque so the run-length path runs.
    const std::vector<uint32_t> row = {0xFF112233, 0xFF445566, 0x80FF0000, 0x80FF0000, 0x00ABCDEF, 0xFF778899};
    const std::vector<uint32_t> expected = {0xFF112233, 0xFF445566, 0xFF7F0000, 0xFF7F0000, 0xFF000000, 0xFF778899};
    for (bool palettized : {false, true}) {
        MemoryImage source;
        Fill(source, row, 6, 1);
        if (palettized) {
            ASSERT_TRUE(source.Palettize());
        }
        MemoryImage d;
        Fill(d, std::vector<uint32_t>(8, 0xFF000000), 8, 1);
        d.DrawImage(&source, 1, 0, IntRect(0, 0, 6, 1), Color::White, DRAWMODE_NORMAL);
        std::vector<uint32_t> out = Bits(d);
        EXPECT_EQ(out[0], 0xFF000000u);
        EXPECT_EQ(std::vector<uint32_t>(out.begin() + 1, out.begin() + 7), expected) << palettized;
        EXPECT_EQ(out[7], 0xFF000000u);
        EXPECT_TRUE(source.drawn);
        EXPECT_EQ(source.IsPalettized(), palettized);
    }
}

TEST(MemoryImageDraw, AdditiveSourceWithoutAlphaAddsItsTransparentPixelsToo) {
    MemoryImage source;
    Fill(source, {0xFF404040, 0x00404040}, 2, 1);
    MemoryImage d;
    Fill(d, {0xFF101010, 0xFF101010}, 2, 1);
    d.DrawImage(&source, 0, 0, IntRect(0, 0, 2, 1), Color::White, DRAWMODE_ADDITIVE);
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{0xFF505050, 0xFF505050}));
}

TEST(MemoryImageDraw, AdditiveDrawsOfAChangedPictureAddItsNewPixels) {
    // What a translucent picture adds is made once: a change of its pixels makes it anew.
    MemoryImage source;
    Fill(source, {0x80404040, 0xFF202020}, 2, 1);
    auto add = [&] {
        MemoryImage d;
        Fill(d, {0xFF101010, 0xFF101010}, 2, 1);
        d.DrawImage(&source, 0, 0, IntRect(0, 0, 2, 1), Color::White, DRAWMODE_ADDITIVE);
        return Bits(d);
    };
    // 0x40 x 0x80 >> 8 = 0x20 added; 0x20 x 0xFF >> 8 = 0x1F.
    EXPECT_EQ(add(), (std::vector<uint32_t>{0xFF303030, 0xFF2F2F2F}));
    EXPECT_EQ(add(), (std::vector<uint32_t>{0xFF303030, 0xFF2F2F2F}));
    Fill(source, {0xFF404040, 0x80202020}, 2, 1);
    EXPECT_EQ(add(), (std::vector<uint32_t>{0xFF4F4F4F, 0xFF202020}));
}

TEST(MemoryImageDraw, BlitsStayInsideBothImages) {
    MemoryImage source;
    Fill(source, std::vector<uint32_t>(4, 0xFFFFFFFF), 2, 2);
    MemoryImage d;
    Fill(d, std::vector<uint32_t>(4, 0xFF000000), 2, 2);
    // Parts outside either image are left out rather than read or written.
    d.DrawImage(&source, 0, 0, IntRect(-1, -1, 4, 4), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(Bits(d), (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));
    d.FillRect(IntRect(-5, -5, 100, 100), Color(1, 2, 3, 255), DRAWMODE_NORMAL);
    EXPECT_EQ(Bits(d), std::vector<uint32_t>(4, 0xFF010203));
}

TEST(MemoryImageDraw, LinesAndOutlines) {
    auto canvas = [](int w, int h, uint32_t fill) {
        auto image = std::make_unique<MemoryImage>();
        Fill(*image, std::vector<uint32_t>(size_t(w * h), fill), w, h);
        return image;
    };
    const uint32_t k = 0xFF000000;
    {
        // A diagonal in opaque white: 255 becomes 254; a horizontal one is a fill and keeps 255.
        auto d = canvas(4, 4, k);
        d->DrawLine(0, 0, 3, 3, Color::White, DRAWMODE_NORMAL);
        d->DrawLine(1, 0, 3, 0, Color::White, DRAWMODE_NORMAL);
        const uint32_t t = 0xFFFEFEFE, h = 0xFFFFFFFF;
        EXPECT_EQ(Bits(*d), (std::vector<uint32_t>{t, h, h, h, k, t, k, k, k, k, t, k, k, k, k, t}));
    }
    {
        // Half-transparent red over a transparent blue: the line leaves opaque pixels.
        auto d = canvas(2, 2, 0x000000FF);
        d->DrawLine(0, 0, 1, 1, Color(255, 0, 0, 128), DRAWMODE_NORMAL);
        EXPECT_EQ(Bits(*d)[0], 0xFF7F007Fu);
        EXPECT_EQ(Bits(*d)[3], 0xFF7F007Fu);
        EXPECT_EQ(Bits(*d)[1], 0x000000FFu);
    }
    {
        // Additive: channel + colour x alpha / 255, saturated, opaque.
        auto d = canvas(2, 2, 0x40808080);
        d->DrawLine(0, 0, 1, 1, Color(100, 50, 255, 128), DRAWMODE_ADDITIVE);
        EXPECT_EQ(Bits(*d)[0], 0xFFB299FFu);
        d->DrawLine(0, 0, 1, 1, Color(100, 50, 255, 0), DRAWMODE_ADDITIVE);
        EXPECT_EQ(Bits(*d)[3], 0xFFB299FFu);
    }
    {
        // Two-pixel coverage along x: step 32768, coverage 255, 127 / 128, 255, 127 / 128, 127.
        auto d = canvas(5, 4, k);
        d->DrawLineAntialiased(0, 0, 4, 2, Color::White, DRAWMODE_NORMAL);
        const uint32_t f = 0xFFFEFEFE, a = 0xFF7E7E7E, b = 0xFF7F7F7F;
        EXPECT_EQ(Bits(*d), (std::vector<uint32_t>{f, a, k, k, k, k, b, f, a, k, k, k, k, b, a, k, k, k, k, k}));
    }
    {
        // The outline covers w + 1 by h + 1 pixels.
        auto d = canvas(5, 4, k);
        d->DrawRect(IntRect(1, 1, 3, 2), Color::White, DRAWMODE_NORMAL);
        const uint32_t h = 0xFFFFFFFF;
        EXPECT_EQ(Bits(*d), (std::vector<uint32_t>{k, k, k, k, k, k, h, h, h, h, k, h, k, k, h, k, h, h, h, h}));
    }
}

namespace {

struct Frame {
    int width, height;
    std::vector<uint8_t> y, u, v;
    Frame(int w, int h, uint8_t luma, uint8_t cb, uint8_t cr)
        : width(w), height(h), y(size_t(w * h), luma), u(size_t((w + 1) / 2 * ((h + 1) / 2)), cb),
          v(size_t((w + 1) / 2 * ((h + 1) / 2)), cr) {}
    void To(MemoryImage& image) const {
        image.SetBitsFromYUV420(width, height, y.data(), width, u.data(), (width + 1) / 2, v.data(),
                                (width + 1) / 2);
    }
    void To(MemoryImage& image, const hxChromaKey& key) const {
        image.SetBitsFromYUV420Keyed(width, height, y.data(), width, u.data(), (width + 1) / 2, v.data(),
                                     (width + 1) / 2, &key);
    }
};

hxChromaKey GreenKey(float alphaAdjust) {
    hxChromaKey key;
    key.keyRed = key.keyBlue = 0;
    key.keyGreen = 255;
    key.threshold = 0.5f;
    key.alphaAdjust = alphaAdjust;
    return key;
}

} // namespace

TEST(MemoryImageDraw, VideoFrames) {
    struct Case {
        uint8_t y, u, v;
        uint32_t expected;
    } cases[] = {
        {128, 128, 128, 0xFF808080},
        // U' 20, V' -10: R (25600 - 3590) >> 8, G (25600 - 1760 + 1830) >> 8, B (25600 + 9060) >> 8.
        {100, 148, 118, 0xFF556487},
        {255, 128, 255, 0xFFFFA4FF}, // red clamps at 65280
        {0, 0, 128, 0xFF002C00},     // blue clamps at 0
    };
    for (const Case& c : cases) {
        MemoryImage image;
        Frame(2, 2, c.y, c.u, c.v).To(image);
        EXPECT_EQ(Bits(image), std::vector<uint32_t>(4, c.expected)) << int(c.y) << " " << int(c.u);
    }

    // An odd last column is not converted, and is not left undefined either.
    MemoryImage odd;
    Frame(3, 2, 128, 128, 128).To(odd);
    EXPECT_EQ(Bits(odd), (std::vector<uint32_t>{0xFF808080, 0xFF808080, 0, 0xFF808080, 0xFF808080, 0}));
}

TEST(MemoryImageDraw, KeyedVideoFrames) {
    // Green key: luma 149, direction (-79, -100), tan256 238, inv256 274. A sample on the key
    // direction lies 126 along it.
    for (float huge : {1e9f, -1e9f}) { // a data file's extreme fade: no product overflows
        MemoryImage image;
        Frame(2, 2, 200, 128 - 100, 128 - 127).To(image, GreenKey(huge)); // 160 along the key
        EXPECT_EQ(Bits(image), std::vector<uint32_t>(4, huge > 0 ? 0u : 0xFF000000u | Bits(image)[0])) << huge;
    }
    {
        MemoryImage image;
        Frame(2, 2, 200, 128 - 79, 128 - 100).To(image, GreenKey(1.0f)); // 126 x 588 >= 65280
        EXPECT_EQ(Bits(image), std::vector<uint32_t>(4, 0u));
        EXPECT_TRUE(image.HasTrans);
    }
    {
        // 126 x 294 = 37044: alpha 255 - 144, luma 200 - (126 x 149 >> 7), no chroma left.
        MemoryImage image;
        Frame(2, 2, 200, 128 - 79, 128 - 100).To(image, GreenKey(0.5f));
        EXPECT_EQ(Bits(image), std::vector<uint32_t>(4, 0x6F363636u));
    }
    {
        // Far from the key: converted as an unkeyed frame.
        MemoryImage image;
        Frame(2, 2, 100, 148, 118).To(image, GreenKey(1.0f));
        EXPECT_EQ(Bits(image), std::vector<uint32_t>(4, 0xFF556487u));
    }
    {
        // An odd width converts nothing and leaves transparent black.
        MemoryImage image;
        Frame(3, 2, 128, 128, 128).To(image, GreenKey(1.0f));
        EXPECT_EQ(Bits(image), std::vector<uint32_t>(6, 0u));
        EXPECT_TRUE(image.HasTrans);
    }
    {
        // 4 x 4 with the top-left 2 x 2 block keyed away: the edges soften along rows,
        // then along columns (each alpha lowered to (sum of three) x 85 >> 8).
        Frame frame(4, 4, 128, 128, 128);
        frame.u[0] = 128 - 79;
        frame.v[0] = 128 - 100;
        MemoryImage image;
        frame.To(image, GreenKey(1.0f));
        std::vector<uint32_t> alphas;
        for (uint32_t p : Bits(image))
            alphas.push_back(p >> 24);
        EXPECT_EQ(alphas, (std::vector<uint32_t>{0, 0, 169, 255, 0, 0, 169, 254, 169, 168, 224, 254, 255, 254, 254,
                                                  255}));
        EXPECT_EQ(Bits(image)[15], 0xFF808080u);
    }
}

namespace {

// The conversion of one pixel as the arithmetic states it, clamping the full products.
uint32_t YuvModel(int luma, int cb, int cr, uint32_t alpha) {
    auto clamp8 = [](int v) { return uint32_t(std::clamp(v, 0, 65280) >> 8); };
    const int y = luma << 8;
    return alpha << 24 | clamp8(y + 359 * cr) << 16 | clamp8(y - 88 * cb - 183 * cr) << 8 | clamp8(y + 453 * cb);
}

// Both pixels of a pair under a derived key, or unkeyed without one.
std::pair<uint32_t, uint32_t> PairModel(int y0, int y1, int cb, int cr, const hxChromaKey* key) {
    if (key) {
        const int along = (key->keyCb * cb + key->keyCr * cr) >> 7;
        const int across = (key->keyCb * cr - key->keyCr * cb) >> 7;
        if ((key->tanAngle256 * along) >> 8 >= std::abs(across)) {
            const int q = std::abs((across * key->cotAngle256) >> 8);
            const int distance = std::max(along - q, 0);
            const int m = distance * key->alphaScale;
            if (m >= 65280)
                return {0u, 0u};
            const uint32_t alpha = uint32_t(std::clamp(255 - (m >> 8), 0, 255));
            const int loss = (distance * key->keyLuma2) >> 7;
            const int cr2 = (q * key->keyCr + across * key->keyCb) >> 7;
            const int cb2 = (q * key->keyCb - across * key->keyCr) >> 7;
            return {YuvModel(std::max(y0 - loss, 0), cb2, cr2, alpha), YuvModel(std::max(y1 - loss, 0), cb2, cr2, alpha)};
        }
    }
    return {YuvModel(y0, cb, cr, 255), YuvModel(y1, cb, cr, 255)};
}

// The softening of keyed edges: along rows, then along columns, each pass reading the
// alphas as they were before it.
void SmoothModel(std::vector<uint32_t>& pixels, int w, int h) {
    auto lowered = [](uint32_t pixel, uint32_t sum) {
        const uint32_t n = (sum * 85) >> 8;
        return n < (pixel >> 24) ? (pixel & 0xFFFFFFu) | n << 24 : pixel;
    };
    std::vector<uint32_t> before = pixels;
    auto was = [&before](int i) { return before[size_t(i)] >> 24; };
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w - 1; ++x)
            pixels[size_t(y * w + x)] = lowered(pixels[size_t(y * w + x)], was(y * w + x - 1) + was(y * w + x) + was(y * w + x + 1));
    before = pixels;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y * w + x)] = lowered(pixels[size_t(y * w + x)], was((y - 1) * w + x) + was(y * w + x) + was((y + 1) * w + x));
}

} // namespace

// Wide frames of varied pixels, with padded rows, against the per-pixel arithmetic; an odd
// height leaves the keyed alpha unsmoothed, so the conversion is checked on its own too.
TEST(MemoryImageDraw, VideoFramesMatchThePerPixelArithmetic) {
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
    hxChromaKey keys[] = {GreenKey(1.0f), GreenKey(0.3f), GreenKey(4.0f), hxChromaKey()};
    for (hxChromaKey& key : keys)
        SetChromaKey(&key);
    for (int round = 0; round < 10; ++round) {
        const int w = 46 + 2 * round, h = round < 5 ? 5 : 6, yPitch = w + 3, cPitch = w / 2 + 5;
        std::vector<uint8_t> y(size_t(yPitch * h)), u(size_t(cPitch * 3)), v(size_t(cPitch * 3));
        for (uint8_t& b : y)
            b = uint8_t(next() % 3 == 0 ? (next() % 2) * 255 : next());
        const hxChromaKey* key = round % 5 < 4 ? &keys[round % 5] : nullptr;
        for (size_t i = 0; i < u.size(); ++i) {
            if (key && next() % 2 == 0) {  // near the key direction, at various distances
                const int scale = int(next() % 200);
                u[i] = uint8_t(std::clamp(128 + key->keyCb * scale / 128 + int(next() % 9) - 4, 0, 255));
                v[i] = uint8_t(std::clamp(128 + key->keyCr * scale / 128 + int(next() % 9) - 4, 0, 255));
            } else {
                u[i] = uint8_t(next() % 4 == 0 ? (next() % 2) * 255 : next());
                v[i] = uint8_t(next() % 4 == 0 ? (next() % 2) * 255 : next());
            }
        }
        MemoryImage image;
        if (key)
            image.SetBitsFromYUV420Keyed(w, h, y.data(), yPitch, u.data(), cPitch, v.data(), cPitch, key);
        else
            image.SetBitsFromYUV420(w, h, y.data(), yPitch, u.data(), cPitch, v.data(), cPitch);
        std::vector<uint32_t> expected;
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; x += 2) {
                const size_t c = size_t(row / 2 * cPitch + x / 2);
                auto pair = PairModel(y[size_t(row * yPitch + x)], y[size_t(row * yPitch + x + 1)], u[c] - 128,
                                      v[c] - 128, key);
                expected.push_back(pair.first);
                expected.push_back(pair.second);
            }
        if (key && h % 2 == 0)
            SmoothModel(expected, w, h);
        EXPECT_EQ(Bits(image), expected) << "round " << round;
    }
}

// Rows the key takes nothing from get their softened alphas as they are converted; the
// softening itself goes only near rows it took something from. Every mix of the two
// matches the per-pixel arithmetic.
TEST(MemoryImageDraw, KeyedFramesWithRowsTheKeyMisses) {
    hxChromaKey key = GreenKey(0.5f);
    SetChromaKey(&key);
    const int w = 12, h = 10, pairs = w / 2, chromaRows = h / 2;
    for (int keyedRows = 0; keyedRows < (1 << chromaRows); keyedRows += 3) { // which chroma rows meet the key
        std::vector<uint8_t> y(size_t(w * h)), u(size_t(pairs * chromaRows)), v(u.size());
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = uint8_t(40 + i * 7 % 180);
        for (int k = 0; k < chromaRows; ++k)
            for (int p = 0; p < pairs; ++p) {
                const bool near = (keyedRows >> k & 1) && p % 3 == 1;
                u[size_t(k * pairs + p)] = uint8_t(near ? 128 + key.keyCb * (40 + 20 * p) / 128 : 200);
                v[size_t(k * pairs + p)] = uint8_t(near ? 128 + key.keyCr * (40 + 20 * p) / 128 : 190);
            }
        MemoryImage image;
        image.SetBitsFromYUV420Keyed(w, h, y.data(), w, u.data(), pairs, v.data(), pairs, &key);
        std::vector<uint32_t> expected;
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; x += 2) {
                const size_t c = size_t(row / 2 * pairs + x / 2);
                auto pair = PairModel(y[size_t(row * w + x)], y[size_t(row * w + x + 1)], u[c] - 128, v[c] - 128, &key);
                expected.push_back(pair.first);
                expected.push_back(pair.second);
            }
        SmoothModel(expected, w, h);
        EXPECT_EQ(Bits(image), expected) << "keyed rows " << keyedRows;
    }
}

TEST(ChromaKey, DerivedTermsOfAGreenKey) {
    hxChromaKey key = GreenKey(1.0f);
    SetChromaKey(&key);
    EXPECT_EQ(key.keyLuma, 149);
    EXPECT_EQ(key.keyLuma2, 149);
    EXPECT_EQ(key.keyCb, -79);
    EXPECT_EQ(key.keyCr, -100);
    EXPECT_FLOAT_EQ(key.acceptAngle, 43.0f);
    EXPECT_EQ(key.tanAngle256, 238);
    EXPECT_EQ(key.cotAngle256, 274);
    EXPECT_EQ(key.alphaScale, 588);

    // A grey key keeps its raw (zero) differences; the angle stays within 1..85 degrees.
    hxChromaKey grey;
    grey.keyRed = grey.keyGreen = grey.keyBlue = 128;
    grey.threshold = 5.0f;
    SetChromaKey(&grey);
    EXPECT_EQ(grey.keyCb, 0);
    EXPECT_EQ(grey.keyCr, 0);
    EXPECT_FLOAT_EQ(grey.acceptAngle, 85.0f);
}

TEST(MemoryImageDraw, PalettizedAndPlainSourcesBlendAlike) {
    // The two forms of a source go through different loops; every mode and tint must
    // give the same pixels, on opaque and on see-through destinations.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    std::vector<uint32_t> sprite(13 * 5), opaque(13 * 5), mixed(13 * 5);
    const uint32_t alphas[] = {0, 255, 255, 128, 1, 254, 77};
    for (size_t i = 0; i < sprite.size(); ++i) {
        sprite[i] = alphas[next() % 7] << 24 | (next() & 0xFFFFFF);
        opaque[i] = 0xFF000000u | (next() & 0xFFFFFF);
        mixed[i] = alphas[next() % 7] << 24 | (next() & 0xFFFFFF);
    }
    const Color tints[] = {Color::White, Color(128, 128, 128, 200), Color(255, 100, 30, 255),
                           Color(40, 200, 90, 120)};
    for (const std::vector<uint32_t>* destination : {&opaque, &mixed})
        for (const Color& tint : tints)
            for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
                for (bool sourceAlpha : {true, false}) {
                    std::vector<uint32_t> pixels = sprite;
                    if (!sourceAlpha)
                        for (uint32_t& p : pixels)
                            p = (p >> 24) > 127 ? p | 0xFF000000u : p & 0xFFFFFF;
                    std::vector<uint32_t> results[2];
                    for (bool palettized : {false, true}) {
                        MemoryImage source;
                        Fill(source, pixels, 13, 5);
                        if (palettized) {
                            ASSERT_TRUE(source.Palettize());
                        }
                        MemoryImage d;
                        Fill(d, *destination, 13, 5);
                        d.DrawImage(&source, 0, 0, IntRect(0, 0, 13, 5), tint, mode);
                        results[palettized] = Bits(d);
                    }
                    EXPECT_EQ(results[0], results[1]) << tint.r << " " << tint.a << " mode " << mode;
                }
}

TEST(MemoryImageDraw, TintedRowsOfAnyWidthAndPlaceFollowThePerPixelArithmetic) {
    // Rows are drawn many pixels at a time with a per-pixel remainder: widths around the
    // block sizes, shifted in both images, give every split. The second row's source
    // starts with a fully transparent stretch and its destination has see-through pixels;
    // the last row's source takes every alpha in turn.
    constexpr int kW = 260, kRows = 4;
    uint32_t seed = 777;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const uint32_t alphas[] = {0, 255, 1, 128, 254, 77, 200};
    std::vector<uint32_t> sprite(kW * kRows), destination(kW * kRows);
    for (int i = 0; i < kW * kRows; ++i) {
        const bool clear = i / kW == 1 && i % kW < 40;
        const uint32_t alpha = i / kW == 3 ? uint32_t(i % kW) & 0xFF : clear ? 0u : alphas[next() % 7];
        sprite[size_t(i)] = alpha << 24 | (next() & 0xFFFFFF);
        const bool seeThrough = i / kW == 1 && (i % kW == 21 || i % kW == 50);
        destination[size_t(i)] = (seeThrough ? 0x60000000u : 0xFF000000u) | (next() & 0xFFFFFF);
    }
    const Color tints[] = {Color(255, 255, 255, 160), Color(128, 128, 128, 255), Color(7, 7, 7, 1),
                           Color(255, 200, 150, 200), Color(40, 200, 90, 120), Color(0, 255, 1, 255)};
    MemoryImage source;
    Fill(source, sprite, kW, kRows);
    for (const Color& tint : tints)
        for (int width : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 85, 256})
            for (int shift : {0, 1, 3}) {
                const int sx = shift % 2, dx = shift;
                MemoryImage d;
                Fill(d, destination, kW, kRows);
                d.DrawImage(&source, dx, 0, IntRect(sx, 0, width, kRows), tint, DRAWMODE_NORMAL);
                const std::vector<uint32_t> out = Bits(d);
                for (int y = 0; y < kRows; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const uint32_t was = destination[size_t(y * kW + x)];
                        uint32_t expected = was;
                        if (x >= dx && x < dx + width) {
                            const uint32_t s = sprite[size_t(y * kW + x - dx + sx)];
                            expected = tint.r == tint.g && tint.g == tint.b
                                           ? Zestra::Compositing::BlendGreyTint(s, was, uint32_t(tint.r), uint32_t(tint.a))
                                           : Zestra::Compositing::BlendColorTint(s, was, uint32_t(tint.r), uint32_t(tint.g),
                                                                                 uint32_t(tint.b), uint32_t(tint.a));
                        }
                        ASSERT_EQ(out[size_t(y * kW + x)], expected)
                            << "tint " << tint.r << "," << tint.g << "," << tint.b << "," << tint.a << " width " << width
                            << " shift " << shift << " at " << x << "," << y;
                    }
            }
}

} // namespace memory_image_draw_test
