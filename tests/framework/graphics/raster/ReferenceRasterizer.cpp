/*
 * Models, pixel by pixel and without regard to speed, what the triangle members and the strip
 * entry leave in a destination. DrawStrip bounds the clip, derives a key, cuts each triangle,
 * converts to 16.16 and hands the fan to DrawTriangle. That prepares edges and gradients once,
 * then asks for each clip pixel whether it is covered, with what values, and how it is shaded. The
 * integer steps wrap and truncate at fixed points, so an algebraically equal rewrite can change
 * the result. Nothing is kept between calls.
 */
#include "ReferenceRasterizer.h"

#include <cstring>

namespace reference {
namespace {

using u32 = uint32_t;
using i64 = int64_t;

// Keeps the low 32 bits as a signed value, so an overflow wraps as it would in a 32-bit register:
// 0x80000000 becomes INT32_MIN.
int32_t Wrap(i64 value) { return int32_t(u32(uint64_t(value))); }
i64 MulWrap(i64 a, i64 b) { return i64(uint64_t(a) * uint64_t(b)); }

// ---------------------------------------------------------------- coverage and values

enum { U, V, A, R, G, B, kCount };

int32_t Get(const RasterVertex& v, int q) {
    const int32_t fields[kCount] = {v.u, v.v, v.a, v.r, v.g, v.b};
    return fields[q];
}

struct Triangle {
    bool draws = false;
    // Rows from topRow up to but not including botRow are drawn; midRow is the first row that uses
    // the lower short edge.
    int32_t topRow = 0, midRow = 0, botRow = 0;
    bool longIsLeft = false;
    int32_t longX = 0, longSlope = 0;              // long edge at topRow, per row
    int32_t upperX = 0, upperSlope = 0;            // short edge top-mid at topRow
    int32_t lowerX = 0, lowerSlope = 0;            // short edge mid-bot at midRow
    // Values are anchored on the long edge, which spans both halves, so a single start and slope
    // serve them; across is the change per column to the right.
    int32_t longQ[kCount] = {}, longQSlope[kCount] = {}, across[kCount] = {};
};

// Rounds up to a whole row: 12.0 gives 12 and 12 + 1/65536 gives 13. Used for both ends, it makes
// the top row inclusive and the bottom row exclusive.
int32_t RowOf(int32_t y) { return Wrap(i64(y) + 0xFFFF) >> 16; }
// Reciprocal scaled by 2^48, so that multiplying by a 16.16 difference and shifting right by 32
// gives a 16.16 slope. It truncates: 10 columns over 10 rows come out as 65535, and -10 columns as
// -65536, because the shift rounds down. d must not be 0.
i64 Inverse(int32_t d) { return (i64(1) << 48) / i64(d); }
int32_t Scaled(int32_t value, i64 factor, int shift) { return Wrap(MulWrap(value, factor) >> shift); }

// Sorts the vertices by height, takes the edge from top to bottom as the long one and measures the
// rest against it. Returns with draws false if no row is crossed or the middle vertex lies on the
// long edge.
Triangle SetUp(const RasterVertex in[3]) {
    Triangle t;
    const RasterVertex* p[3] = {&in[0], &in[1], &in[2]};
    auto order = [&](int i, int j) {
        if (p[i]->y > p[j]->y) {
            const RasterVertex* s = p[i];
            p[i] = p[j];
            p[j] = s;
        }
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
    const RasterVertex& top = *p[0];
    const RasterVertex& mid = *p[1];
    const RasterVertex& bot = *p[2];
    t.topRow = RowOf(top.y);
    t.midRow = RowOf(mid.y);
    t.botRow = RowOf(bot.y);
    // Coordinates far enough out to wrap the rows are the members' own guard's business;
    // the model is used only inside the range where rows follow the vertices.
    if (t.topRow == t.botRow)
        return t;
    // Different rows imply different heights, so the divisor isn't 0.
    i64 longInverse = Inverse(Wrap(i64(bot.y) - top.y));
    t.longSlope = Scaled(Wrap(i64(bot.x) - top.x), longInverse, 32);
    int32_t heightToMid = Wrap(i64(mid.y) - top.y);
    // Where the long edge passes the middle vertex's height. Equality means no width, and would
    // also make the divisor of acrossInverse 0.
    int32_t xAtMid = Wrap(i64(top.x) + (i64(t.longSlope) * heightToMid >> 16));
    if (xAtMid == mid.x)
        return t;
    // The part of a row between the vertex and the first row drawn: a top at 10.25 has its first
    // row at 11 and steps 0.75, or 49152.
    int32_t toFirstRow = Wrap(i64(t.topRow) * 65536 - top.y);
    t.longX = Wrap(i64(top.x) + (i64(t.longSlope) * toFirstRow >> 16));
    i64 acrossInverse = Inverse(Wrap(i64(mid.x) - xAtMid));
    for (int q = 0; q < kCount; ++q) {
        t.longQSlope[q] = Scaled(Wrap(i64(Get(bot, q)) - Get(top, q)), longInverse, 32);
        t.longQ[q] = Wrap(i64(Get(top, q)) + (i64(t.longQSlope[q]) * toFirstRow >> 16));
        // How far the middle vertex's value is from the long edge's at that height; divided by the
        // signed width it gives the change per column to the right, whichever side the middle
        // vertex is on.
        i64 difference = i64(Get(mid, q)) - ((i64(t.longQSlope[q]) * heightToMid) >> 16) - i64(Get(top, q));
        t.across[q] = Wrap(MulWrap(difference, acrossInverse) >> 32);
    }
    t.longIsLeft = xAtMid < mid.x;
    // A half without rows is skipped, since its height may be 0; Visit doesn't read that edge
    // because no y falls in it.
    if (t.midRow != t.topRow) {
        t.upperSlope = Scaled(Wrap(i64(mid.x) - top.x), Inverse(Wrap(i64(mid.y) - top.y)), 32);
        t.upperX = Wrap(i64(top.x) + (i64(t.upperSlope) * toFirstRow >> 16));
    }
    if (t.botRow != t.midRow) {
        t.lowerSlope = Scaled(Wrap(i64(bot.x) - mid.x), Inverse(Wrap(i64(bot.y) - mid.y)), 32);
        int32_t toMidRow = Wrap(i64(t.midRow) * 65536 - mid.y);
        t.lowerX = Wrap(i64(mid.x) + (i64(t.lowerSlope) * toMidRow >> 16));
    }
    t.draws = true;
    return t;
}

// Whether the walk visits pixel (x, y), and the interpolated values there.
bool Visit(const Triangle& t, int32_t x, int32_t y, int32_t values[kCount]) {
    if (!t.draws || y < t.topRow || y >= t.botRow)
        return false;
    i64 rowsDown = i64(y) - t.topRow;
    // Multiplying by the row count and wrapping gives the same 32 bits as adding the slope once
    // per row, so rows can be asked for in any order.
    int32_t longX = Wrap(t.longX + rowsDown * t.longSlope);
    int32_t shortX = y < t.midRow ? Wrap(t.upperX + rowsDown * t.upperSlope)
                                  : Wrap(t.lowerX + (i64(y) - t.midRow) * t.lowerSlope);
    int32_t left = t.longIsLeft ? longX : shortX;
    int32_t right = t.longIsLeft ? shortX : longX;
    // Both ends round up to whole columns and the right one is excluded: with edges at 10 and 20
    // the columns are 10 to 19.
    int32_t start = int32_t(u32(Wrap(i64(left) + 0xFFFF)) & 0xFFFF0000u);
    int32_t end = int32_t(u32(Wrap(i64(right) + 0xFFFF)) & 0xFFFF0000u);
    int32_t count = Wrap(i64(end) - start) >> 16;
    int32_t firstColumn = start >> 16;
    if (count <= 0 || x < firstColumn || i64(x) >= i64(firstColumn) + count)
        return false;
    // Distance from the long edge to the first column, negative or zero if the long edge is the
    // right one and nothing wraps; the values are carried over by that amount before stepping
    // along the row.
    int32_t pre = Wrap(i64(start) - longX);
    for (int q = 0; q < kCount; ++q) {
        int32_t rowValue = Wrap(t.longQ[q] + rowsDown * t.longQSlope[q]);
        int32_t first = Wrap(i64(rowValue) + (MulWrap(t.across[q], pre) >> 16));
        values[q] = Wrap(i64(first) + MulWrap(i64(x) - firstColumn, t.across[q]));
    }
    return true;
}

// ---------------------------------------------------------------- sampling

struct Rgb {
    u32 r = 0, g = 0, b = 0;
};

Rgb Channels(u32 word) { return {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF}; }
u32 Word(const Rgb& c) { return c.r << 16 | c.g << 8 | c.b; }

// Checks the flat index alone. A column past the width therefore reads from a later row: on a 2 x
// 2 texture, column 2 of row 0 is index 2, the first texel of row 1. Past the end the result is 0.
u32 TexelAt(const RasterTexture& texture, u32 index) {
    return index < texture.texelCount ? texture.texels[index] : 0;
}

struct Fetched {
    Rgb color;
    u32 alpha = 0;
    u32 raw = 0;  // the nearest texel itself
};

Fetched Nearest(const RasterTexture& texture, int32_t u, int32_t v) {
    u32 index = u32(texture.width) * (u32(v) >> 16) + (u32(u) >> 16);
    u32 texel = TexelAt(texture, index);
    return {Channels(texel), texel >> 24, texel};
}

Fetched Bilinear(const RasterTexture& texture, int32_t u, int32_t v) {
    int32_t sampleU = Wrap(i64(u) - 0x8000);
    int32_t sampleV = Wrap(i64(v) - 0x8000);
    int32_t column = sampleU >> 16;
    int32_t row = sampleV >> 16;
    // Fractions are odd, from 1 to 65535, so both factors stay below 65536 and their product fits
    // 32 bits.
    u32 fx = (u32(sampleU) & 0xFFFE) + 1;
    u32 fy = (u32(sampleV) & 0xFFFE) + 1;
    u32 width = u32(texture.width);
    u32 base = width * u32(row) + u32(column);
    u32 texels[4] = {TexelAt(texture, base), TexelAt(texture, base + 1), TexelAt(texture, base + width),
                     TexelAt(texture, base + width + 1)};
    u32 areas[4] = {((65536 - fx) * (65536 - fy)) >> 16, (fx * (65536 - fy)) >> 16, ((65536 - fx) * fy) >> 16,
                    (fx * fy) >> 16};
    Fetched out;
    u32 sumR = 0, sumG = 0, sumB = 0;
    for (int i = 0; i < 4; ++i) {
        // Weights each texel by its area and its alpha, which leaves the colour premultiplied. The
        // truncations add up: an opaque white texel sampled at its centre has area 65534, weight
        // 254 and colour (254 * 255) >> 8 = 253.
        u32 k = (areas[i] * (texels[i] >> 24)) >> 16;
        Rgb c = Channels(texels[i]);
        sumR += k * c.r;
        sumG += k * c.g;
        sumB += k * c.b;
        out.alpha += k;
    }
    out.color = {sumR >> 8, sumG >> 8, sumB >> 8};
    return out;
}

// Scales by f / 256, so a factor of 255 still darkens: 255 becomes 254.
Rgb Modulate(const Rgb& c, u32 fr, u32 fg, u32 fb) {
    return {((c.r * fr) >> 8) & 0xFF, ((c.g * fg) >> 8) & 0xFF, ((c.b * fb) >> 8) & 0xFF};
}

// ---------------------------------------------------------------- writes

// Colour over an ARGB pixel with its own alpha; t holds the source terms already x 256.
// Returns false when the pixel stays (both alphas 0).
bool OverArgb(u32& pixel, const Rgb& t, u32 sa, bool clampAt255) {
    u32 da = pixel >> 24;
    // l is the combined alpha plus 1. Over an empty pixel (da 0) with sa 128, l is 128 and a
    // source term of 100 * 256 divides back to 200, stored with alpha 127.
    u32 l = 256 - (((256 - da) * (256 - sa)) >> 8);
    if (l == 0)
        return false;
    Rgb d = Channels(pixel);
    u32 out[3];
    u32 terms[3] = {t.r, t.g, t.b};
    u32 dest[3] = {d.r, d.g, d.b};
    for (int c = 0; c < 3; ++c) {
        out[c] = (terms[c] + ((dest[c] * da) >> 8) * (256 - sa)) / l;
        if (clampAt255 && out[c] > 255)
            out[c] = 255;
    }
    pixel = (l - 1) << 24 | out[0] << 16 | out[1] << 8 | out[2];
    return true;
}

// RGB pixels: destination weighted by 255 - w, top byte stored as 0xFF.
u32 OverRgb(u32 pixel, const Rgb& source, u32 w) {
    Rgb d = Channels(pixel);
    Rgb out{source.r + ((d.r * (255 - w)) >> 8), source.g + ((d.g * (255 - w)) >> 8),
            source.b + ((d.b * (255 - w)) >> 8)};
    return 0xFF000000 | Word(out);
}

// 16-bit pixels, field by field. greenBits is 6 for 565 and 5 for 555.
struct Layout {
    int redShift, greenBits;
};
const Layout kLayout565{11, 6};
const Layout kLayout555{10, 5};

u32 Pack16(const Layout& l, u32 r, u32 g, u32 b) { return r << l.redShift | g << 5 | b; }
u32 FieldR(const Layout& l, u32 p) { return (p >> l.redShift) & 31; }
u32 FieldG(const Layout& l, u32 p) { return (p >> 5) & ((1u << l.greenBits) - 1); }
u32 FieldB(u32 p) { return p & 31; }

u32 Straight16(const Layout& l, const Rgb& s) { return Pack16(l, s.r >> 3, s.g >> (8 - l.greenBits), s.b >> 3); }

// Destination field x k / 32 plus the source term of each field.
u32 Blend16(const Layout& l, u32 pixel, const Rgb& s, u32 w, bool premultiplied) {
    // Destination factors have 32 steps. With w 128, k is 15: a red field of 31 keeps 14, and a
    // source of 255 that isn't premultiplied adds (255 * 128) >> 11 = 15, for 29.
    u32 k = (255 - w) >> 3;
    u32 greenDrop = 8 - l.greenBits;
    u32 r = ((FieldR(l, pixel) * k) >> 5) + (premultiplied ? s.r >> 3 : (s.r * w) >> 11);
    u32 g = ((FieldG(l, pixel) * k) >> 5) + (premultiplied ? s.g >> greenDrop : (s.g * w) >> (8 + greenDrop));
    u32 b = ((FieldB(pixel) * k) >> 5) + (premultiplied ? s.b >> 3 : (s.b * w) >> 11);
    return Pack16(l, r, g, b);
}

u32 Fade16(const Layout& l, u32 pixel, u32 w) { return Blend16(l, pixel, Rgb{}, w, true); }

// ---------------------------------------------------------------- the members

struct Inputs {
    MemberFeatures m;
    const RasterTexture* texture;
    u32 tintA, tintR, tintG, tintB;
};

// Untextured pixel from the interpolated 16.16 values. Returns false when unchanged.
bool ShadeUntextured(const Inputs& in, const int32_t q[kCount], u32& pixel) {
    u32 a = u32(q[A]), r = u32(q[R]), g = u32(q[G]), b = u32(q[B]);
    // Thresholds in 16.16: above 240 the pixel is stored outright, above 8 it is blended,
    // otherwise left alone. Exactly 240 still blends. The comparison is unsigned, so an alpha gone
    // negative counts as opaque.
    bool opaque = a > 0xF00000;
    bool blended = !opaque && a > 0x80000;
    if (!opaque && !blended)
        return false;
    u32 w = a >> 16;
    switch (in.m.format) {
    case 0:
        if (opaque) {
            pixel = 0xFF000000 | ((r >> 16) & 0xFF) << 16 | ((g >> 16) & 0xFF) << 8 | ((b >> 16) & 0xFF);
        } else {
            // Blue from its integer part, green with 8 fraction bits, red with all 16.
            Rgb terms{((r * w) >> 24) * 256, (((g >> 8) * w) >> 16) * 256, (((b >> 16) * w) >> 8) * 256};
            OverArgb(pixel, terms, w, false);
        }
        return true;
    case 1:
        if (opaque) {
            pixel = 0xFF000000 | (r & 0xFF0000) | ((g >> 8) & 0xFF00) | ((b >> 16) & 0xFF);
        } else {
            u32 redBlue = ((((r & 0xFF0000) | (b >> 16)) * w) >> 8) & 0xFF00FF;
            u32 green = (((g & 0xFF0000) * w) >> 16) & 0xFF00;
            Rgb d = Channels(pixel);
            u32 dest = ((d.r * (255 - w)) >> 8) << 16 | ((d.g * (255 - w)) >> 8) << 8 | ((d.b * (255 - w)) >> 8);
            pixel = 0xFF000000 | (redBlue + green + dest);
        }
        return true;
    default: {
        const Layout& l = in.m.format == 2 ? kLayout565 : kLayout555;
        u32 greenDrop = 8 - l.greenBits;
        if (opaque) {
            pixel = Pack16(l, ((r >> 16) & 0xFF) >> 3, ((g >> 16) & 0xFF) >> greenDrop, ((b >> 16) & 0xFF) >> 3);
        } else {
            // The blue accumulator enters the shared red-and-blue product unmasked.
            u32 redBlue = ((((r & 0xFF0000) | (b >> 16)) * w) >> 8) & 0xFF00FF;
            u32 source = ((redBlue >> 16) >> 3) << l.redShift | ((((g >> 16) & 0xFF) * w) >> (8 + greenDrop)) << 5 |
                         ((redBlue & 0xFF) >> 3);
            // The faded destination and the source are added as whole words, so a carry out of a
            // field moves into the next one and the mask drops what passes bit 15.
            pixel = (Fade16(l, pixel, w) + source) & 0xFFFF;
        }
        return true;
    }
    }
}

bool ShadeTextured(const Inputs& in, const int32_t q[kCount], u32& pixel) {
    const MemberFeatures& m = in.m;
    Fetched s = m.bilinear ? Bilinear(*in.texture, q[U], q[V]) : Nearest(*in.texture, q[U], q[V]);
    if (m.blend && s.alpha <= 8)
        return false;

    bool modulated = m.tint || m.vertexColors;
    if (!modulated && !m.blend) {
        // Plain members: opaque store of the sample.
        u32 color = m.bilinear ? Word(s.color) : s.raw;
        if (m.format <= 1)
            pixel = color | 0xFF000000;
        else
            pixel = Straight16(m.format == 2 ? kLayout565 : kLayout555, Channels(color));
        return true;
    }

    u32 fr = 255, fg = 255, fb = 255, fa = 255;
    if (m.tint && m.vertexColors) {
        // Tint is a plain 0 to 255 value and the vertex value is 16.16, so the shift by 24 leaves
        // tint * value / 256: 128 with 200.0 gives 100.
        fr = (in.tintR * u32(q[R])) >> 24;
        fg = (in.tintG * u32(q[G])) >> 24;
        fb = (in.tintB * u32(q[B])) >> 24;
        fa = (in.tintA * u32(q[A])) >> 24;
    } else if (m.tint) {
        fr = in.tintR, fg = in.tintG, fb = in.tintB, fa = in.tintA;
    } else if (m.vertexColors) {
        fr = u32(q[R]) >> 16, fg = u32(q[G]) >> 16, fb = u32(q[B]) >> 16, fa = u32(q[A]) >> 16;
    }
    Rgb color = modulated ? Modulate(s.color, fr, fg, fb) : s.color;
    Rgb weighted = color;
    // Bilinear has already multiplied the texel's alpha into the colour, so just the factor fa is
    // still to be applied.
    if (m.bilinear && modulated)
        weighted = Modulate(color, fa, fa, fa);
    // The weight of the source. Without the blend bit it depends on fa alone: fa 241 gives 240,
    // which is stored outright below, and fa 240 gives 239, which blends.
    u32 w;
    if (m.blend)
        w = modulated ? (fa * s.alpha) >> 8 : s.alpha;
    else
        w = (fa * 255) >> 8;

    bool straight = w >= 240;
    // The nearest members store the colour itself; the bilinear ones its weighted form.
    Rgb stored = m.bilinear ? weighted : color;
    switch (m.format) {
    case 0: {
        if (straight) {
            pixel = 0xFF000000 | Word(stored);
            return true;
        }
        Rgb p;
        // Bilinear members with the blend bit already carry both alphas in the colour; the rest
        // multiply by w here.
        if (m.bilinear && m.blend)
            p = weighted;
        else  // nearest members, and the bilinear ones without the blend bit
            p = {(color.r * w) >> 8, (color.g * w) >> 8, (color.b * w) >> 8};
        return OverArgb(pixel, {p.r * 256, p.g * 256, p.b * 256}, w, m.blend);
    }
    case 1: {
        if (straight) {
            pixel = 0xFF000000 | Word(stored);
            return true;
        }
        Rgb source = m.bilinear ? weighted : Rgb{(color.r * w) >> 8, (color.g * w) >> 8, (color.b * w) >> 8};
        pixel = OverRgb(pixel, source, w);
        return true;
    }
    default: {
        const Layout& l = m.format == 2 ? kLayout565 : kLayout555;
        if (straight)
            pixel = Straight16(l, stored);
        else
            pixel = Blend16(l, pixel, m.bilinear ? weighted : color, w, m.bilinear);
        return true;
    }
    }
}

} // namespace

// The low five bits hold the features, the two above them the format. Key 62 is 32 + 30: format 1,
// texture, blend, vertex colours and tint, nearest sampling.
MemberFeatures DescribeKey(int key) {
    MemberFeatures m;
    int low = key & 31;
    m.format = (key >> 5) & 3;
    m.textured = low & 16;
    m.vertexColors = low & 4;
    m.tint = low & 2;
    if (!m.textured) {
        // B and A mean nothing without a texture; nothing is drawn without vertex colours.
        m.draws = m.vertexColors;
        return m;
    }
    m.draws = true;
    m.bilinear = low & 1;
    m.blend = low & 8;
    return m;
}

void DrawTriangle(int key, const RasterVertex vertices[3], uint8_t* destination, int pitch,
                  const RasterTexture* texture, const RasterColor* tint, const Zestra::IntRect& clip) {
    Inputs in{DescribeKey(key), texture, 255, 255, 255, 255};
    if (!in.m.draws)
        return;
    if (tint)
        in.tintA = u32(tint->a), in.tintR = u32(tint->r), in.tintG = u32(tint->g), in.tintB = u32(tint->b);
    RasterVertex used[3] = {vertices[0], vertices[1], vertices[2]};
    // Untextured members tint the vertices before set-up, so the tinted values are what is
    // interpolated; textured ones apply the tint per pixel. Alpha 200 with tint 128 becomes 100.
    if (!in.m.textured && in.m.tint) {
        for (RasterVertex& v : used) {
            v.a = int32_t((u32(v.a) * in.tintA) >> 8);
            v.r = int32_t((u32(v.r) * in.tintR) >> 8);
            v.g = int32_t((u32(v.g) * in.tintG) >> 8);
            v.b = int32_t((u32(v.b) * in.tintB) >> 8);
        }
    }
    Triangle t = SetUp(used);
    bool sixteen = in.m.format >= 2;
    size_t pixelBytes = sixteen ? 2 : 4;
    // A pitch that isn't a multiple of the pixel size is rounded down, so 402 with 4-byte pixels
    // steps 400 bytes.
    size_t rowBytes = (u32(pitch) / pixelBytes) * pixelBytes;
    // The clip isn't checked against the destination, so the caller must pass one that lies inside
    // it.
    for (int y = clip.y; y < clip.y + clip.height; ++y) {
        for (int x = clip.x; x < clip.x + clip.width; ++x) {
            int32_t q[kCount];
            if (!Visit(t, x, y, q))
                continue;
            uint8_t* at = destination + size_t(y) * rowBytes + size_t(x) * pixelBytes;
            u32 pixel = 0;
            if (sixteen) {
                uint16_t half;
                std::memcpy(&half, at, 2);
                pixel = half;
            } else {
                std::memcpy(&pixel, at, 4);
            }
            bool changed = in.m.textured ? ShadeTextured(in, q, pixel) : ShadeUntextured(in, q, pixel);
            if (!changed)
                continue;
            if (sixteen) {
                uint16_t half = uint16_t(pixel);
                std::memcpy(at, &half, 2);
            } else {
                std::memcpy(at, &pixel, 4);
            }
        }
    }
}

std::vector<TexturedVertex> ClipTriangle(const TexturedVertex triangle[3], float left, float right, float top,
                                        float bottom) {
    // The vertex where the edge from the outside vertex p to the inside vertex q meets
    // the bound c, every step in single precision.
    auto cut = [](const TexturedVertex& p, const TexturedVertex& q, float c, bool vertical) {
        // Measured from the outside vertex whichever way the edge runs, so two triangles sharing
        // it get the same cut.
        float t = vertical ? (c - p.x) / (q.x - p.x) : (c - p.y) / (q.y - p.y);
        TexturedVertex made;
        made.x = (q.x - p.x) * t + p.x;
        made.y = (q.y - p.y) * t + p.y;
        made.u = (q.u - p.u) * t + p.u;
        made.v = (q.v - p.v) * t + p.v;
        made.color = 0;
        for (int shift = 24; shift >= 0; shift -= 8) {
            float pc = float((p.color >> shift) & 0xFF), qc = float((q.color >> shift) & 0xFF);
            made.color |= u32(int((qc - pc) * t + pc)) << shift;
        }
        return made;
    };
    // Outside tests of the four bounds, in the order they cut: left, right, top, bottom.
    // A comparison with a coordinate that is not a number is false, so it counts as inside.
    auto outside = [&](const TexturedVertex& v, int bound) {
        switch (bound) {
        case 0: return v.x < left;
        case 1: return v.x > right;
        case 2: return v.y < top;
        default: return v.y > bottom;
        }
    };
    const float bounds[4] = {left, right, top, bottom};
    std::vector<TexturedVertex> polygon(triangle, triangle + 3);
    // Each bound cuts the polygon left by the one before. A kept vertex comes before the cut on
    // its outgoing edge, which preserves the order around the outline.
    for (int bound = 0; bound < 4; ++bound) {
        std::vector<TexturedVertex> next;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const TexturedVertex& s = polygon[i];
            const TexturedVertex& n = polygon[(i + 1) % polygon.size()];
            bool sOut = outside(s, bound), nOut = outside(n, bound);
            if (!sOut)
                next.push_back(s);
            if (sOut != nOut)
                next.push_back(sOut ? cut(s, n, bounds[bound], bound < 2) : cut(n, s, bounds[bound], bound < 2));
        }
        if (next.size() < 3)
            return {};
        polygon = next;
    }
    return polygon;
}

void DrawStrip(const TexturedVertex* vertices, int count, const Zestra::IntRect& clip, const Zestra::Color& tint,
               const RasterTexture* texture, void* destination, int pitch, int format, bool linearBlend,
               bool vertexColors, int destinationWidth, int destinationHeight) {
    // The clip never reaches past the destination.
    int x0 = clip.x < 0 ? 0 : clip.x;
    int y0 = clip.y < 0 ? 0 : clip.y;
    // x1 and y1 are exclusive. A clip from -50 with width 1000 on a destination 20 pixels wide
    // becomes 0 to 20.
    int x1 = clip.x + clip.width < destinationWidth ? clip.x + clip.width : destinationWidth;
    int y1 = clip.y + clip.height < destinationHeight ? clip.y + clip.height : destinationHeight;
    if (x1 <= x0 || y1 <= y0)
        return;
    Zestra::IntRect area(x0, y0, x1 - x0, y1 - y0);

    int group = format == 0x888 ? 1 : format == 0x565 ? 2 : format == 0x555 ? 3 : 0;
    bool tinted = !(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255);
    bool blend = texture && (texture->hasAlpha || texture->hasTrans || linearBlend);
    int key = (linearBlend ? 1 : 0) | (tinted ? 2 : 0) | (vertexColors ? 4 : 0) | (blend ? 8 : 0) |
              (texture ? 16 : 0) | group << 5;
    RasterTexture described;
    if (texture) {
        described = *texture;
        described.texelCount = u32(texture->width) * u32(texture->height);
    }
    RasterColor rasterTint{tint.a, tint.r, tint.g, tint.b};

    // Only for vertices that the cut brings into 16.16 range: finite, within 2^24 of the
    // origin. Those beyond are refused by guards that their own tests cover.
    auto fixed = [](float f) { return int32_t(f * 65536.0f); };
    for (int t = 0; t + 2 < count; ++t) {
        const TexturedVertex tri[3] = {vertices[t], vertices[t + 1 + (t & 1)], vertices[t + 2 - (t & 1)]};
        // The bounds are the last column and row themselves: an area 8 wide from 0 is cut at 7. As
        // right ends are excluded, an edge cut there leaves column 7 unwritten.
        std::vector<TexturedVertex> polygon = ClipTriangle(tri, float(area.x), float(area.x + area.width - 1),
                                                           float(area.y), float(area.y + area.height - 1));
        std::vector<RasterVertex> converted(polygon.size(), RasterVertex{});
        for (size_t i = 0; i < polygon.size(); ++i) {
            const TexturedVertex& in = polygon[i];
            converted[i].x = fixed(in.x);
            converted[i].y = fixed(in.y);
            if (texture) {
                converted[i].u = fixed(in.u * float(texture->width));
                converted[i].v = fixed(in.v * float(texture->height));
            }
            if (vertexColors) {
                converted[i].a = int32_t((in.color >> 24) << 16);
                converted[i].r = int32_t(((in.color >> 16) & 0xFF) << 16);
                converted[i].g = int32_t(((in.color >> 8) & 0xFF) << 16);
                converted[i].b = int32_t((in.color & 0xFF) << 16);
            }
        }
        // Fan about vertex 0: a polygon of 5 vertices gives 3 triangles, and an empty one gives
        // none.
        for (size_t k = 2; k < converted.size(); ++k) {
            RasterVertex fan[3] = {converted[0], converted[k - 1], converted[k]};
            DrawTriangle(key, fan, static_cast<uint8_t*>(destination), pitch, texture ? &described : nullptr,
                         &rasterTint, area);
        }
    }
}

} // namespace reference
