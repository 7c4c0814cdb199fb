// Fills, lines, coverage spans and blits of memory images, in exact 8-bit integer
// arithmetic on row pointers.
#include "framework/graphics/BlitRows.h"
#include "framework/graphics/Compositing.h"
#include "framework/graphics/LineWalk.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Zestra {

using namespace Compositing;

namespace {

// Rows are packed width pixels apart with no padding. The product is taken in size_t so that a
// large image does not overflow int, and y is not checked, so callers clip first.
inline uint32_t* Row(uint32_t* bits, int width, int y) { return bits + size_t(y) * size_t(width); }

// Newly allocated result alpha and weight of a constant alpha a over every destination alpha.
struct OverTable {
    uint8_t newA[256];
    uint8_t w[256];
    // With a constant alpha the result alpha and weight depend on the destination alpha alone.
    // FillRect therefore pays for 256 evaluations once and then makes two lookups per pixel. w is
    // derived from the newA entry just stored, so the two lines must keep their order.
    explicit OverTable(uint32_t a) {
        for (uint32_t ad = 0; ad < 256; ++ad) {
            newA[ad] = uint8_t(OverAlpha(ad, a));
            w[ad] = uint8_t(OverWeight(a, newA[ad]));
        }
    }
};

// A coverage or colour alpha b laid over the pixel as a fill lays it.
inline void CompositePixel(uint32_t& d, uint32_t c, uint32_t b) {
    // Zero coverage leaves the pixel exactly as it was. Callers have already folded the colour's
    // alpha into b, so b is the whole strength of the paint here.
    if (b == 0)
        return;
    uint32_t newA = OverAlpha(d >> 24, b);
    d = BlendFill(c, d, OverWeight(b, newA), newA);
}

// The source rectangle at (x, y) cut to both images; false when nothing is left.
bool ClipBlit(int& x, int& y, IntRect& source, int sourceWidth, int sourceHeight, int width, int height) {
    // Cutting the source on its left or top must shift the target by the same amount, or the
    // remaining pixels would land in the wrong place. A source starting at -2 is cut to 0 and x
    // grows by 2.
    IntRect s = source.IntersectWith(IntRect(0, 0, sourceWidth, sourceHeight));
    x += s.x - source.x;
    y += s.y - source.y;
    IntRect d = IntRect(x, y, s.width, s.height).IntersectWith(IntRect(0, 0, width, height));
    // The cut against the destination is carried back into the source, using x and y before they
    // are overwritten below. A 10 wide source at x = -3 gives d.x = 0 and width 7, so the source
    // starts at 0 + 0 - (-3) = 3.
    source = IntRect(s.x + d.x - x, s.y + d.y - y, d.width, d.height);
    x = d.x;
    y = d.y;
    return d.width > 0 && d.height > 0;
}

// The fast path: opaque runs are copied and transparent runs skipped along the source's
// run-length alpha data; a plain source gets the same pixels from a kernel that tells the
// three kinds apart a block of pixels at a time.
template <typename Src>
void FastRows(uint32_t* bits, int width, int x, int y, const IntRect& s, const Src& src, MemoryImage* source) {
    const uint8_t* rl = nullptr;
    if constexpr (std::is_same_v<Src, BitsSource>) {
        BlitRows::OverOpaqueRect(Row(bits, width, y) + x, size_t(width), src.Row(s.y, s.x), size_t(src.stride), s.width,
                                 s.height);
        return;
    } else {
        rl = source->GetRLAlphaData();
    }
    for (int i = 0; i < s.height; ++i) {
        uint32_t* d = Row(bits, width, y + i) + x;
        auto sp = src.Row(s.y + i, s.x);
        // The run data has one byte per source pixel in rows of the full source width. Clipping
        // may start a row in the middle of a run, so the entry at any pixel must count the pixels
        // left in the run from there.
        const uint8_t* runs = rl + size_t(s.y + i) * size_t(source->GetWidth()) + size_t(s.x);
        int j = 0;
        while (j < s.width) {
            // The run is cut at the right edge of the clipped rectangle. An entry must be at least
            // 1, because a zero would stop j from advancing. A byte holds at most 255, so longer
            // stretches take several turns.
            int run = std::min<int>(runs[j], s.width - j);
            // The first pixel's alpha decides how the whole run is handled, so a run must not mix
            // opaque, transparent and partial pixels. Partial pixels may differ within a run,
            // since sa is read again for each one.
            uint32_t a = sp[j] >> 24;
            if (a == 255) {
                for (int k = j; k < j + run; ++k)
                    d[k] = sp[k];
            } else if (a != 0) {
                for (int k = j; k < j + run; ++k) {
                    uint32_t sv = sp[k], dv = d[k], sa = sv >> 24;
                    // Red and blue share one word: 0x00FF00FF times at most 256 still fits in 32
                    // bits. The fractions of red and green are summed before the final mask, while
                    // blue's are dropped by each shift. With 255 over 255 at alpha 128, red and
                    // green give 255 and blue gives 127 + 127 = 254.
                    uint32_t rb = (((dv & 0x00FF00FFu) * (256 - sa)) >> 8) + (((sv & 0x00FF00FFu) * sa) >> 8);
                    uint32_t g = (((dv & 0x0000FF00u) * (256 - sa)) >> 8) + (((sv & 0x0000FF00u) * sa) >> 8);
                    // The result alpha is set to 255 without reading the destination's, which is
                    // why BlitNormalRows comes here only for an opaque destination.
                    d[k] = 0xFF000000u | (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
                }
            }
            j += run;
        }
    }
}

// This is the untinted path for a destination that may have transparency, so the blend takes the
// destination pixel with its alpha. Fully transparent source pixels are skipped and leave the
// destination untouched.
template <typename Src>
void GeneralRows(uint32_t* bits, int width, int x, int y, const IntRect& s, const Src& src) {
    for (int i = 0; i < s.height; ++i) {
        uint32_t* d = Row(bits, width, y + i) + x;
        auto sp = src.Row(s.y + i, s.x);
        if constexpr (std::is_same_v<Src, BitsSource>) {
            BlitRows::Over(d, sp, s.width);
        } else {
            for (int j = 0; j < s.width; ++j) {
                uint32_t sv = sp[j];
                if (sv >> 24)
                    d[j] = BlendOver(sv, d[j]);
            }
        }
    }
}

// One factor t serves all three colour channels, with the tint's alpha passed separately. Plain
// pixels go to the kernel as one rectangle with t given three times; palette pixels are looked up
// and blended one by one.
template <typename Src>
void GreyTintRows(uint32_t* bits, int width, int x, int y, const IntRect& s, const Src& src, uint32_t t,
                  uint32_t at) {
    if constexpr (std::is_same_v<Src, BitsSource>) {
        BlitRows::TintRect(Row(bits, width, y) + x, size_t(width), src.Row(s.y, s.x), size_t(src.stride), s.width,
                           s.height, t, t, t, at);
        return;
    }
    for (int i = 0; i < s.height; ++i) {
        uint32_t* d = Row(bits, width, y + i) + x;
        auto sp = src.Row(s.y + i, s.x);
        for (int j = 0; j < s.width; ++j)
            d[j] = BlendGreyTint(sp[j], d[j], t, at);
    }
}

template <typename Src>
void ColorTintRows(uint32_t* bits, int width, int x, int y, const IntRect& s, const Src& src, const Color& tint) {
    // Tint components are reduced to their low byte, so a value of 256 would act as 0. The kernel
    // and the pixel loop below receive the same four factors.
    const uint32_t rt = uint32_t(tint.r & 0xFF), gt = uint32_t(tint.g & 0xFF), bt = uint32_t(tint.b & 0xFF),
                   at = uint32_t(tint.a & 0xFF);
    if constexpr (std::is_same_v<Src, BitsSource>) {
        BlitRows::TintRect(Row(bits, width, y) + x, size_t(width), src.Row(s.y, s.x), size_t(src.stride), s.width,
                           s.height, rt, gt, bt, at);
        return;
    }
    for (int i = 0; i < s.height; ++i) {
        uint32_t* d = Row(bits, width, y + i) + x;
        auto sp = src.Row(s.y + i, s.x);
        for (int j = 0; j < s.width; ++j)
            d[j] = BlendColorTint(sp[j], d[j], rt, gt, bt, at);
    }
}

// Additive blit; k holds the per-channel multipliers of the tinted forms.
enum AddForm { kAddPlain, kAddAlpha, kAddTint, kAddTintAlpha };

// The form is a template argument, so the choice between the four formulas is made at compile time
// and costs nothing per pixel. The multipliers are read only by the two tinted forms.
template <AddForm form, typename Src>
void AdditiveRows(uint32_t* bits, int width, int x, int y, const IntRect& s, const Src& src, uint32_t kr,
                  uint32_t kg, uint32_t kb) {
    for (int i = 0; i < s.height; ++i) {
        uint32_t* d = Row(bits, width, y + i) + x;
        auto sp = src.Row(s.y + i, s.x);
        if constexpr (std::is_same_v<Src, BitsSource>) {
            if constexpr (form == kAddPlain || form == kAddAlpha)
                BlitRows::Add(d, sp, s.width, form == kAddAlpha);
            else
                BlitRows::AddTinted(d, sp, s.width, form == kAddTintAlpha, kr, kg, kb);
            continue;
        }
        for (int j = 0; j < s.width; ++j) {
            uint32_t sv = sp[j], dv = d[j];
            uint32_t sr = (sv >> 16) & 0xFF, sg = (sv >> 8) & 0xFF, sb = sv & 0xFF, as = sv >> 24;
            uint32_t ar, ag, ab;
            if constexpr (form == kAddPlain) {
                ar = sr, ag = sg, ab = sb;
            } else if constexpr (form == kAddAlpha) {
                // Weighting divides by 256, not 255, so even full alpha takes a little off: 255 *
                // 255 >> 8 is 254.
                ar = (sr * as) >> 8, ag = (sg * as) >> 8, ab = (sb * as) >> 8;
            } else if constexpr (form == kAddTint) {
                ar = (sr * kr) >> 8, ag = (sg * kg) >> 8, ab = (sb * kb) >> 8;
            } else {
                // Red and green are shifted once after both products, blue after each product, and
                // the results can differ by one. With channel 16, multiplier 20 and alpha 255, red
                // adds 81600 >> 16 = 1, while blue adds (1 * 255) >> 8 = 0. The largest product,
                // 255 cubed, fits in 32 bits.
                ar = (sr * kr * as) >> 16, ag = (sg * kg * as) >> 16, ab = (((sb * kb) >> 8) * as) >> 8;
            }
            // The destination's alpha is kept as it is. A channel sum can reach 510, so Sat has to
            // bring it back into a byte before the shift, or it would spill into the neighbouring
            // channel.
            d[j] = (dv & 0xFF000000u) | Sat(((dv >> 16) & 0xFF) + ar) << 16 | Sat(((dv >> 8) & 0xFF) + ag) << 8 |
                   Sat((dv & 0xFF) + ab);
        }
    }
}

template <typename Src>
void BlitAdditiveRows(uint32_t* bits, int width, int x, int y, const IntRect& s, const Src& src, bool sourceAlpha,
                      const Color& tint) {
    if (tint == Color::White) {
        if (sourceAlpha)
            AdditiveRows<kAddAlpha>(bits, width, x, y, s, src, 0, 0, 0);
        else
            AdditiveRows<kAddPlain>(bits, width, x, y, s, src, 0, 0, 0);
        return;
    }
    uint32_t at = uint32_t(tint.a & 0xFF);
    // The tint's alpha is folded into the multipliers once, ahead of the loops. Red 200 at alpha
    // 128 becomes 25600 / 255 = 100, and a source red of 255 then adds 255 * 100 >> 8 = 99.
    uint32_t kr = uint32_t(tint.r & 0xFF) * at / 255, kg = uint32_t(tint.g & 0xFF) * at / 255,
             kb = uint32_t(tint.b & 0xFF) * at / 255;
    if (sourceAlpha)
        AdditiveRows<kAddTintAlpha>(bits, width, x, y, s, src, kr, kg, kb);
    else
        AdditiveRows<kAddTint>(bits, width, x, y, s, src, kr, kg, kb);
}

// The destination's opacity matters only for an untinted draw; both tinted paths ignore it. The
// source image is handed on solely because FastRows needs its run data, and the pixels themselves
// come through src.
template <typename Src>
void BlitNormalRows(uint32_t* bits, int width, int x, int y, const IntRect& s, const Src& src, const Color& tint,
                    bool opaqueDestination, MemoryImage* source) {
    if (tint == Color::White) {
        if (opaqueDestination)
            FastRows(bits, width, x, y, s, src, source);
        else
            GeneralRows(bits, width, x, y, s, src);
    } else if (tint.r == tint.g && tint.g == tint.b) {
        GreyTintRows(bits, width, x, y, s, src, uint32_t(tint.r & 0xFF), uint32_t(tint.a & 0xFF));
    } else {
        ColorTintRows(bits, width, x, y, s, src, tint);
    }
}

// The source's bits; an image drawn onto itself reads from a copy, so that no pixel is
// read after it was written.
BitsSource PlainSource(MemoryImage* source, const uint32_t* destinationBits, std::vector<uint32_t>& copy) {
    const uint32_t* bits = source->ReadBits();
    // Equal pointers mean that the image is its own source. The copy lives in the caller's vector,
    // because the returned BitsSource merely points into it; that vector must stay alive and
    // unchanged until the rows are drawn.
    if (bits == destinationBits) {
        copy.assign(bits, bits + source->PixelCount());
        bits = copy.data();
    }
    return BitsSource{bits, source->GetWidth()};
}

} // namespace

// The last argument, the draw mode, is not read: a fill composites the same way in each mode. An
// empty rectangle or zero alpha writes no pixels, but the bits are still marked as changed.
void MemoryImage::FillRect(const IntRect& rect, const Color& color, int) {
    uint32_t* bits = GetBits();
    IntRect r = rect.IntersectWith(IntRect(0, 0, width, height));
    const uint32_t c = color.ToARGB(), a = c >> 24;
    if (r.width > 0 && r.height > 0 && a != 0) {
        // At full alpha the old pixel has no influence, so the rows are simply overwritten and the
        // table is not built.
        if (a == 255) {
            for (int i = 0; i < r.height; ++i) {
                uint32_t* d = Row(bits, width, r.y + i) + r.x;
                std::fill(d, d + r.width, c);
            }
        } else {
            const OverTable over(a);
            for (int i = 0; i < r.height; ++i) {
                uint32_t* d = Row(bits, width, r.y + i) + r.x;
                for (int j = 0; j < r.width; ++j) {
                    uint32_t ad = d[j] >> 24;
                    d[j] = BlendFill(c, d[j], over.w[ad], over.newA[ad]);
                }
            }
        }
    }
    MarkBitsChanged();
}

void MemoryImage::ClearRect(const IntRect& rect) {
    uint32_t* bits = GetBits();
    IntRect r = rect.IntersectWith(IntRect(0, 0, width, height));
    // Clearing replaces pixels instead of blending, leaving all four channels zero, which is
    // transparent black.
    for (int i = 0; i < r.height; ++i)
        std::memset(Row(bits, width, r.y + i) + r.x, 0, size_t(r.width) * 4);
    MarkBitsChanged();
}

// Returns true when the line was horizontal or vertical and has been filled, so the caller must
// not draw it again. Both ends are included: x from 2 to 5 gives a width of 5 - 2 + 1 = 4. A
// single point meets the first test and becomes a 1 x 1 fill. The comparison is exact, so a
// slightly sloped line goes on to the line walkers.
bool MemoryImage::AxisLineAsFill(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
    if (y1 == y2) {
        int lo = int(std::min(x1, x2)), hi = int(std::max(x1, x2));
        FillRect(IntRect(lo, int(y1), hi - lo + 1, 1), color, drawMode);
        return true;
    }
    if (x1 == x2) {
        int lo = int(std::min(y1, y2)), hi = int(std::max(y1, y2));
        FillRect(IntRect(int(x1), lo, 1, hi - lo + 1), color, drawMode);
        return true;
    }
    return false;
}

// Lines along an axis are taken first in any mode. A sloped line in a mode other than normal or
// additive draws nothing, though the bits are still marked as changed.
void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
    GetBits();
    if (!AxisLineAsFill(x1, y1, x2, y2, color, drawMode)) {
        if (drawMode == DRAWMODE_NORMAL)
            DrawLineNormal(x1, y1, x2, y2, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            DrawLineAdditive(x1, y1, x2, y2, color);
    }
    MarkBitsChanged();
}

void MemoryImage::DrawLineAntialiased(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
    GetBits();
    // Sloped antialiased lines are drawn in normal mode only; axis lines are filled whatever the
    // mode.
    if (!AxisLineAsFill(x1, y1, x2, y2, color, drawMode) && drawMode == DRAWMODE_NORMAL)
        DrawLineAntialiasedNormal(x1, y1, x2, y2, color);
    MarkBitsChanged();
}

void MemoryImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color) {
    uint32_t* bits = GetBits();
    const uint32_t a = uint32_t(color.a & 0xFF);
    if (a == 0)
        return;
    const uint32_t c[3] = {uint32_t(color.r & 0xFF), uint32_t(color.g & 0xFF), uint32_t(color.b & 0xFF)};
    uint32_t opaque = 0xFF000000u, part[3];
    // k = 0, 1, 2 stands for red, green, blue, at shifts 16, 8 and 0. The rounding is part of the
    // exact output: a channel of 255 gives (65025 + 127) >> 8 = 254, even for an opaque colour.
    // The parts that do not depend on the destination are worked out here once.
    for (int k = 0; k < 3; ++k) {
        opaque |= ((c[k] * 255 + 127) >> 8) << (16 - 8 * k);
        part[k] = ((((c[k] * a + 128) >> 8) * 255) + 127) >> 8;
    }
    const int w = width, h = height;
    WalkLine(x1, y1, x2, y2, [&](int px, int py) {
        // The line is not clipped beforehand, so this test for each visited point is what keeps
        // writes inside the image.
        if (px < 0 || py < 0 || px >= w || py >= h)
            return;
        uint32_t& d = Row(bits, w, py)[px];
        if (a == 255) {
            d = opaque;
            return;
        }
        // The line leaves the pixel opaque whatever its alpha was. White at alpha 128 over white
        // gives 127 from part and (255 * 128 + 127) >> 8 = 127 from the old pixel, 254 in all.
        uint32_t out = 0xFF000000u;
        for (int k = 0; k < 3; ++k) {
            uint32_t cd = (d >> (16 - 8 * k)) & 0xFF;
            out |= ((part[k] + ((cd * (256 - a) + 127) >> 8)) & 0xFF) << (16 - 8 * k);
        }
        d = out;
    });
}

void MemoryImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color) {
    uint32_t* bits = GetBits();
    const uint32_t a = uint32_t(color.a & 0xFF);
    if (a == 0)
        return;
    const uint32_t kr = a * uint32_t(color.r & 0xFF) / 255, kg = a * uint32_t(color.g & 0xFF) / 255,
                   kb = a * uint32_t(color.b & 0xFF) / 255;
    const int w = width, h = height;
    WalkLine(x1, y1, x2, y2, [&](int px, int py) {
        if (px < 0 || py < 0 || px >= w || py >= h)
            return;
        uint32_t& d = Row(bits, w, py)[px];
        // Unlike the additive blit, which keeps the destination's alpha, an additive line sets it
        // to 255.
        d = 0xFF000000u | Sat(((d >> 16) & 0xFF) + kr) << 16 | Sat(((d >> 8) & 0xFF) + kg) << 8 |
            Sat((d & 0xFF) + kb);
    });
}

void MemoryImage::DrawLineAntialiasedNormal(double x1, double y1, double x2, double y2, const Color& color) {
    uint32_t* bits = GetBits();
    const uint32_t alpha = uint32_t(color.a & 0xFF);
    if (alpha == 0)
        return;
    const uint32_t c = color.ToARGB();
    const int w = width, h = height;
    auto put = [&](int px, int py, uint32_t coverage) {
        if (px < 0 || py < 0 || px >= w || py >= h)
            return;
        // Scaling by alpha + 1 keeps the range exact: coverage 255 at alpha 127 gives 255 * 128 >>
        // 8 = 127. At alpha 255 the factor would be 256 and change nothing, so it is skipped.
        if (alpha < 255)
            coverage = (coverage * (alpha + 1)) >> 8;
        CompositePixel(Row(bits, w, py)[px], c, coverage);
    };

    int x0 = int(x1), y0 = int(y1), xe = int(x2), ye = int(y2);
    double fx = x1, fy = y1;
    // The ends are swapped so that y never decreases; the walk then needs a sign for x alone. fx
    // and fy must follow the swap, since the starting error is taken from the exact position of
    // the new start.
    if (y0 > ye) {
        std::swap(x0, xe);
        std::swap(y0, ye);
        fx = x2, fy = y2;
    }
    int dx = xe - x0, xStep = 1;
    if (dx < 0) {
        dx = -dx;
        xStep = -1;
    }
    const int dy = ye - y0;
    const double spanX = std::fabs(x2 - x1), spanY = std::fabs(y2 - y1);
    // e is a 16-bit fraction telling how far the line has moved from the current pixel towards its
    // neighbour. A start at (1.5, 2.5) gives 0.5 * 0.5 * 65536 = 16384, and cover then returns 255
    // - 64 = 191.
    uint32_t e = uint32_t(std::lround(std::fabs(fx - x0) * std::fabs(fy - y0) * 65536.0));
    auto cover = [&] { return 255 - ((e >> 8) & 255); };
    // The step only matters when the loop runs, where it is at most about 2^17.
    auto stepOf = [](double ratio) { return uint32_t(std::lround(std::min(ratio, 4.0) * 65536.0)); };

    int x = x0, y = y0;
    put(x, y, cover());
    if (dx < dy) {
        // On a steep line each turn goes down one row and step is the sideways movement in 1/65536
        // pixel. Spans of 3 by 8 give 24576; from e = 0 the third turn reaches 73728, so x moves
        // by one and 8192 is left over.
        const uint32_t step = dy >= 2 ? stepOf(spanX / spanY) : 0;
        for (int i = 0; i < dy - 1; ++i) {
            e += step;
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                x += xStep;
            }
            ++y;
            uint32_t k = cover();
            put(x, y, k);
            // The neighbour on the side the line is heading for gets the rest of the coverage, so
            // the two pixels share 255 between them before the colour's alpha is applied.
            if (x < w - 1 && x + xStep >= 0 && x + xStep < w)
                put(x + xStep, y, 255 - k);
        }
    } else {
        const uint32_t step = dx >= 2 ? stepOf(spanY / spanX) : 0;
        // On a flat line x moves every turn and y only when e overflows. The neighbour is the
        // pixel below, because y can only grow after the swap. The loop stops one short of the
        // end, which is drawn after both branches.
        for (int i = 0; i < dx - 1; ++i) {
            e += step;
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                ++y;
            }
            x += xStep;
            uint32_t k = cover();
            put(x, y, k);
            if (y < h - 1)
                put(x, y + 1, 255 - k);
        }
    }
    put(xe, ye, cover());
}

void MemoryImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, int,
                                        const uint8_t* coverage, int coverageX, int coverageY, int coverageStride) {
    uint32_t* bits = GetBits();
    const uint32_t c = color.ToARGB(), ac = c >> 24;
    for (int i = 0; i < count && ac != 0; ++i) {
        const Span& span = spans[i];
        if (span.y < 0 || span.y >= height)
            continue;
        // Spans are cut to the image, and the mask offset is taken from the cut start, so a span
        // beginning left of the image still reads the coverage that belongs to its first visible
        // pixel. The mask must cover the visible part of each span, as its bounds are not checked.
        int from = std::max(span.x, 0), to = std::min(span.x + span.width, width);
        if (from >= to)
            continue;
        uint32_t* d = Row(bits, width, span.y) + from;
        const uint8_t* k = coverage + ptrdiff_t(span.y - coverageY) * coverageStride + (from - coverageX);
        // Adding 1 to the coverage makes both ends exact: 255 gives ac itself, and 0 gives ac >> 8
        // = 0, which CompositePixel skips.
        for (int j = 0; j < to - from; ++j)
            CompositePixel(d[j], c, (ac * (uint32_t(k[j]) + 1)) >> 8);
    }
    MarkBitsChanged();
}

void MemoryImage::DrawImage(Image* source, int x, int y, const IntRect& sourceRect, const Color& color,
                            int drawMode) {
    // A null source or another kind of image draws nothing, and so does an unknown mode. Marking
    // the bits as changed is left to the two blits.
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    if (drawMode == DRAWMODE_NORMAL)
        BlitNormal(src, x, y, sourceRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        BlitAdditive(src, x, y, sourceRect, color);
}

void MemoryImage::BlitNormal(MemoryImage* source, int x, int y, const IntRect& sourceRect, const Color& tint) {
    uint32_t* bits = GetBits();
    source->drawn = true;
    IntRect s = sourceRect;
    // The vector is declared outside the branch and handed to PlainSource, which fills it only for
    // a self-draw. ClipBlit changes its arguments, hence the local rectangle s.
    std::vector<uint32_t> selfCopy;
    if (ClipBlit(x, y, s, source->width, source->height, width, height)) {
        // With both flags clear the destination counts as opaque, which lets BlitNormalRows choose
        // FastRows. The flags are read as they stand, without being recomputed here.
        const bool opaque = !HasAlpha && !HasTrans;
        if (source->IsPalettized())
            BlitNormalRows(bits, width, x, y, s,
                           PaletteSource{source->GetIndices(), source->GetColorTable(), source->width}, tint, opaque,
                           source);
        else
            BlitNormalRows(bits, width, x, y, s, PlainSource(source, bits, selfCopy), tint, opaque, source);
    }
    MarkBitsChanged();
}

void MemoryImage::BlitAdditive(MemoryImage* source, int x, int y, const IntRect& sourceRect, const Color& tint) {
    uint32_t* bits = GetBits();
    source->drawn = true;
    IntRect s = sourceRect;
    std::vector<uint32_t> selfCopy;
    if (ClipBlit(x, y, s, source->width, source->height, width, height)) {
        // The flags are brought up to date before HasAlpha is read, since it decides whether
        // source colours are weighted by their alpha.
        source->RecomputeAlphaFlags();
        const bool sourceAlpha = source->HasAlpha;
        if (source->IsPalettized()) {
            // Drawing an image onto itself is kept off the cached terms and goes through
            // PlainSource's copy instead.
            BlitAdditiveRows(bits, width, x, y, s,
                             PaletteSource{source->GetIndices(), source->GetColorTable(), source->width}, sourceAlpha,
                             tint);
        } else if (sourceAlpha && tint == Color::White && source != this) {
            // Each pixel's weighted terms are made once per picture: the draw adds them.
            const uint32_t* terms = source->AdditiveTerms();
            // The terms lie in the same layout as the source pixels, so the clipped source
            // position and the source width address them directly.
            BlitRows::AddRect(bits + size_t(y) * size_t(width) + size_t(x), size_t(width),
                              terms + size_t(s.y) * size_t(source->width) + size_t(s.x), size_t(source->width), s.width,
                              s.height);
        } else {
            BlitAdditiveRows(bits, width, x, y, s, PlainSource(source, bits, selfCopy), sourceAlpha, tint);
        }
    }
    MarkBitsChanged();
}

} // namespace Zestra
