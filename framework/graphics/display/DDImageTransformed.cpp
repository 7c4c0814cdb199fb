// Transformed draws into a surface image: rotated (bilinear, 16.16), stretched and
// mirrored (nearest pixel on native data, or smooth through a temporary), through a
// matrix or as triangles (the rasteriser writing the locked surface), and coverage spans.
// Whatever cannot be drawn on a surface goes through the memory image's bits.
#include "framework/graphics/BlitRows.h"
#include "framework/graphics/Compositing.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/D3DInterface.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/display/SurfaceLayout.h"
#include "framework/graphics/raster/RasterTypes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Zestra {

using namespace SurfaceDraw;

namespace {

// The alpha-weighted bilinear sample of four texels: weights and channel sums.
struct Sample {
    // Each sum is a channel times a weight, over four weights that total at most 255, so a sum
    // stays below 65536 and sum >> 8 is a byte. The colour is therefore already multiplied by
    // alpha, and inv is the share of 256 left to the destination.
    uint32_t inv, sr, sg, sb;
};

// Splits each texel's alpha by its share of the sampled point, so a transparent texel adds no
// colour. Both fractions must lie in 1..0xFFFF: at 0 the product of ex and ey would be 2^32, which
// wraps to 0 in 32 bits.
template <bool Tinted>
inline Sample Bilinear(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, uint32_t fx, uint32_t fy,
                       uint32_t tintAlpha) {
    const uint32_t ex = 0x10000 - fx, ey = 0x10000 - fy;
    // Halfway between four opaque texels (fx = fy = 0x8001) each share is about 16383, and 16383 *
    // 255 >> 16 gives 63. The weights total 252, so inv is 4 and a trace of the destination
    // remains.
    uint32_t a00 = ((((ex * ey) >> 16)) * (t00 >> 24)) >> 16;
    uint32_t a01 = ((((fx * ey) >> 16)) * (t01 >> 24)) >> 16;
    uint32_t a10 = ((((ex * fy) >> 16)) * (t10 >> 24)) >> 16;
    uint32_t a11 = ((((fx * fy) >> 16)) * (t11 >> 24)) >> 16;
    // The tint's alpha scales the weights before inv and the sums are taken, so colour and
    // coverage fade together. Since it divides by 256, alpha 255 still lowers a weight of 63 to
    // 62.
    if (Tinted) {
        a00 = (a00 * tintAlpha) >> 8, a01 = (a01 * tintAlpha) >> 8;
        a10 = (a10 * tintAlpha) >> 8, a11 = (a11 * tintAlpha) >> 8;
    }
    Sample s;
    // The truncated weights never total more than 255, so inv is at least 1. The composition forms
    // rely on this bound for their fields not to overflow.
    s.inv = 256 - (a00 + a01 + a10 + a11);
    s.sr = ((t00 >> 16) & 0xFF) * a00 + ((t01 >> 16) & 0xFF) * a01 + ((t10 >> 16) & 0xFF) * a10 +
           ((t11 >> 16) & 0xFF) * a11;
    s.sg = ((t00 >> 8) & 0xFF) * a00 + ((t01 >> 8) & 0xFF) * a01 + ((t10 >> 8) & 0xFF) * a10 +
           ((t11 >> 8) & 0xFF) * a11;
    s.sb = (t00 & 0xFF) * a00 + (t01 & 0xFF) * a01 + (t10 & 0xFF) * a10 + (t11 & 0xFF) * a11;
    return s;
}

// The composition forms of a rotated pixel; each is its own inner loop.
enum class RotForm { Fast565, Fast555, Paired, Reference, Tinted, Additive };

struct RotParams {
    Layout l;
    uint32_t tr = 0, tg = 0, tb = 0, ta = 255; // tint
    uint32_t kr = 0, kg = 0, kb = 0;           // additive factors
};

// Adds the weighted source to the destination scaled by inv; the additive form keeps the
// destination whole instead. The form is a template argument, so the choice costs nothing per
// pixel.
template <RotForm F>
inline uint32_t ComposeRotated(const Sample& s, uint32_t d, const RotParams& p) {
    const Channel* c = p.l.ch;
    if constexpr (F == RotForm::Fast565 || F == RotForm::Fast555) {
        constexpr bool six = F == RotForm::Fast565;
        constexpr uint32_t spread = six ? 0x07E0F81Fu : 0x03E07C1Fu;
        // Copying the pixel into both halves and masking moves green to the upper half and leaves
        // free bits above each field. One multiplication by a factor up to 32 can then scale three
        // channels without one running into the next.
        uint32_t e = ((d | d << 16) & spread);
        // inv drops to five bits here, 256 becoming 32, because the gaps between the fields have
        // room for no more. This is coarser than the Reference form, so the two may differ
        // slightly.
        e = ((e * (s.inv >> 3)) >> 5) & spread;
        const uint32_t r = s.sr >> (16 - (six ? 5 : 5)), g = s.sg >> (16 - (six ? 6 : 5)), b = s.sb >> 11;
        // Scaled source and scaled destination together stay within a field, at most 31, or 63 for
        // six-bit green, so no carry reaches a neighbour. The last step folds green back from the
        // upper half.
        e += (g << 21) + (r << (six ? 11 : 10)) + b;
        return ((e >> 16) | e) & 0xFFFFu;
    } else if constexpr (F == RotForm::Paired) {
        // Red and blue share one product because 0xFF * 256 still fits in the 16 bits between
        // them. Green is scaled separately, and the result's top byte is zero.
        return ((s.sr >> 8) << 16) + ((s.sg >> 8) << 8) + (s.sb >> 8) + ((((d & 0xFF00FFu) * s.inv) >> 8) & 0xFF00FFu) +
               ((((d & 0xFF00u) * s.inv) >> 8) & 0xFF00u);
    } else if constexpr (F == RotForm::Reference || F == RotForm::Tinted) {
        uint32_t P[3];
        if constexpr (F == RotForm::Reference) {
            P[0] = s.sr >> (16 - c[0].B), P[1] = s.sg >> (16 - c[1].B), P[2] = s.sb >> (16 - c[2].B);
        } else {
            // Adding 1 to the tint makes 255 a factor of exactly 256, so a full tint leaves the
            // sum unchanged.
            P[0] = (s.sr * (p.tr + 1)) >> (24 - c[0].B);
            P[1] = (s.sg * (p.tg + 1)) >> (24 - c[1].B);
            // Blue loses its low eight bits before the multiplication, unlike red and green. With
            // eight-bit channels, a sum of 511 and a tint of 128 give 1 for red but 0 for blue, so
            // unifying the three lines would change pixels.
            P[2] = ((s.sb >> 8) * (p.tb + 1)) >> (16 - c[2].B);
        }
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= (P[i] << c[i].S) + ((((d & c[i].M) * s.inv) >> 8) & c[i].M);
        return out;
    } else {
        // Red is cut to its channel width before the factor is applied, green and blue after it,
        // so rounding differs between them.
        const uint32_t P[3] = {((s.sr >> (16 - c[0].B)) * p.kr) >> 8, (s.sg * p.kg) >> (24 - c[1].B),
                               (s.sb * p.kb) >> (24 - c[2].B)};
        uint32_t out = 0;
        // The sum can exceed the channel's range, up to 253 + 255 with eight-bit channels, so it
        // goes through the sat table, which must have entries that far.
        for (int i = 0; i < 3; ++i)
            out |= uint32_t(c[i].sat[P[i] + ((d & c[i].M) >> c[i].S)]) << c[i].S;
        return out;
    }
}

// Walks the destination rows and maps each pixel back into the source by rotating its offset from
// the centre. The source position is recomputed in floating point for each row and stepped in
// 16.16 along it, so stepping error does not build up from row to row.
template <typename Px, RotForm F, typename Src>
void RotatedSurfaceRows(uint8_t* bits, int pitch, const DoubleRect& area, const IntRect& s, const Src& src, float x,
                        float y, double angle, float cx, float cy, const RotParams& p) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    // The steps are truncated to 16.16, so a position drifts by less than 1/65536 of a pixel per
    // column, under 0.02 over 1000 columns. The 64-bit type leaves room for the products with
    // start and end.
    const int64_t c = int64_t(cs * 65536), sl = int64_t(sn * 65536);
    const int xi = int(area.x), yi = int(area.y);
    const int64_t w = s.width, h = s.height;
    // The limit is size - 2 because a sample also reads the texel to the right and the row below.
    // A source one pixel wide or high therefore draws nothing.
    auto usable = [&](int64_t sx, int64_t sy) {
        return sx >= 0 && sy >= 0 && (sx >> 16) <= w - 2 && (sy >> 16) <= h - 2;
    };
    const int64_t end0 = int64_t(area.width - 1.0);
    const uint32_t ta = p.ta;
    for (int r = 0; r < area.height; ++r) {
        const double dx = double(xi) - cx - x, dy = double(yi + r) - cy - y;
        const int64_t sx0 = ToFixed16(cx + cs * dx - sn * dy), sy0 = ToFixed16(cy + sn * dx + cs * dy);
        // Both calls narrow the same range, first by the horizontal source limits and then by the
        // vertical ones. A row for which either returns false is skipped.
        int64_t start = 0, end = end0;
        if (!SolveRotatedAxis(sx0, c, w, false, start, end) || !SolveRotatedAxis(sy0, sl, h, true, start, end))
            continue;
        // Rounding at the ends of a row never reads outside the source rectangle.
        while (start <= end && !usable(sx0 + start * c, sy0 + start * sl))
            ++start;
        while (end >= start && !usable(sx0 + end * c, sy0 + end * sl))
            --end;
        // d stays at the left edge of the area, not at start, because i counts columns from that
        // edge.
        Px* d = RowOf<Px>(bits, pitch, yi + r) + xi;
        int64_t sx = sx0 + start * c, sy = sy0 + start * sl;
        for (int64_t i = start; i <= end; ++i, sx += c, sy += sl) {
            const int tx = int(sx >> 16), ty = int(sy >> 16);
            auto top = src.Row(s.y + ty, s.x + tx);
            auto bottom = src.Row(s.y + ty + 1, s.x + tx);
            // The fraction's lowest bit is forced on, which keeps it in the 1..0xFFFF that the
            // sampler needs. A point exactly on an opaque texel has fraction 1, giving that texel
            // weight 254 and inv 2 instead of a product that wraps to zero.
            const Sample smp = Bilinear<F == RotForm::Tinted>(top[0], top[1], bottom[0], bottom[1],
                                                               uint32_t((sx & 0xFFFE) + 1),
                                                               uint32_t((sy & 0xFFFE) + 1), ta);
            d[i] = Px(ComposeRotated<F>(smp, d[i], p));
        }
    }
}

// Turns the run-time form into a template argument once per draw, outside the pixel loops. Px must
// match the surface depth; the caller picks the two Fast forms for 16-bit layouts and Paired for
// 32-bit ones.
template <typename Px, typename Src>
void RotatedSurface(RotForm form, uint8_t* bits, int pitch, const DoubleRect& area, const IntRect& s, const Src& src,
                    float x, float y, double angle, float cx, float cy, const RotParams& p) {
    switch (form) {
    case RotForm::Fast565:
        return RotatedSurfaceRows<Px, RotForm::Fast565>(bits, pitch, area, s, src, x, y, angle, cx, cy, p);
    case RotForm::Fast555:
        return RotatedSurfaceRows<Px, RotForm::Fast555>(bits, pitch, area, s, src, x, y, angle, cx, cy, p);
    case RotForm::Paired:
        return RotatedSurfaceRows<Px, RotForm::Paired>(bits, pitch, area, s, src, x, y, angle, cx, cy, p);
    case RotForm::Reference:
        return RotatedSurfaceRows<Px, RotForm::Reference>(bits, pitch, area, s, src, x, y, angle, cx, cy, p);
    case RotForm::Tinted:
        return RotatedSurfaceRows<Px, RotForm::Tinted>(bits, pitch, area, s, src, x, y, angle, cx, cy, p);
    case RotForm::Additive:
        return RotatedSurfaceRows<Px, RotForm::Additive>(bits, pitch, area, s, src, x, y, angle, cx, cy, p);
    }
}

// ---- nearest-pixel stretches on native (premultiplied, display-format) texels ----

// Paired: Normal on 32-bit red-green-blue surfaces, red and blue blended in one product.
// TintedRgb32: Tinted on those surfaces, the channels at fixed places (the same sums).
enum class NearForm { Normal, Paired, Tinted, TintedRgb32, Additive, AdditiveTinted };

struct NearParams {
    Layout l;
    // k holds each colour channel already multiplied by the tint's alpha, as premultiplied texels
    // need: channel 200 at alpha 128 gives 200 * 128 / 255 = 100.
    uint32_t ta = 255, k[3] = {0, 0, 0};
};

// Writes one texel over or onto one pixel. The texel carries its alpha in the top byte, and its
// colour bits already sit where the surface keeps them, so channels can be combined in place under
// their M bits.
template <typename Px, NearForm F>
inline void ComposeNear(Px& px, uint32_t t, const NearParams& p) {
    const Channel* c = p.l.ch;
    const uint32_t d = px;
    if constexpr (F == NearForm::Normal) {
        const uint32_t A = t >> 24;
        // Returning early leaves the pixel exactly as it was, top byte included; going on would
        // replace that byte with the texel's.
        if (A == 0)
            return;
        uint32_t out = t;
        // The texel is premultiplied, so only the destination is scaled. At alpha 255 its factor
        // is 1, which falls below each channel after the shift, so an opaque texel replaces the
        // colour completely.
        for (int i = 0; i < 3; ++i)
            out += (((d & c[i].M) * (256 - A)) >> 8) & c[i].M;
        px = Px(out);
    } else if constexpr (F == NearForm::Paired) {
        const uint32_t A = t >> 24;
        if (A == 0)
            return;
        px = Px(BlitRows::OverRgb32(t, d, 256 - A));
    } else if constexpr (F == NearForm::Tinted) {
        // Texel alpha and tint alpha combine into one coverage: 128 and 128 give 128 * 128 / 255 =
        // 64, so the destination keeps 192/256.
        const uint32_t a = (t >> 24) * p.ta / 255;
        if (a == 0)
            return;
        uint32_t out = 0;
        // The products are 64-bit because a channel in the high bits times 256, plus the texel's
        // share, can pass 32 bits.
        for (int i = 0; i < 3; ++i)
            out += uint32_t(((uint64_t(d & c[i].M) * (256 - a) + uint64_t(t & c[i].M) * p.k[i]) >> 8) & c[i].M);
        px = Px(out);
    } else if constexpr (F == NearForm::TintedRgb32) {
        // A pixel the texel leaves alone keeps its top byte, as above.
        px = Px(BlitRows::SurfaceTintPixel(t, d, p.ta, p.k[0], p.k[1], p.k[2]));
    } else if constexpr (F == NearForm::Additive) {
        // The whole texel is tested, not its alpha, because this form adds colour and does not
        // look at coverage.
        if (t == 0)
            return;
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= uint32_t(c[i].sat[((d & c[i].M) + (t & c[i].M)) >> c[i].S]) << c[i].S;
        px = Px(out);
    } else {
        if (t == 0)
            return;
        uint32_t out = 0;
        // Here the texel's channel is brought down to its plain value before scaling, so the sum
        // with the destination can index sat directly.
        for (int i = 0; i < 3; ++i)
            out |= uint32_t(c[i].sat[((((t & c[i].M) >> c[i].S) * p.k[i]) >> 8) + ((d & c[i].M) >> c[i].S)])
                   << c[i].S;
        px = Px(out);
    }
}

// Steps through the source in 16.16 and takes the texel under each position without blending
// neighbours. native and indices are addressed with sourceWidth entries per row; with Palettized,
// native is the colour table that the indices select from.
template <typename Px, NearForm F, bool Palettized>
void NearestRows(uint8_t* bits, int pitch, const IntRect& c, const DoubleRect& f, const uint32_t* native,
                 const uint8_t* indices, int sourceWidth, bool mirrored, const NearParams& p) {
    // The 32-bit 16.16 positions limit source coordinates to below 32768.
    int32_t sy = int32_t(f.y * 65536);
    // The steps round down, so the last position stays inside the source part. Three columns
    // stretched over seven give a step of 28086, and the last column reads 6 * 28086 >> 16 = 2.
    // The divisions need a non-empty target, which StretchSetUp ensures.
    const int32_t xstep = int32_t(f.width * 65536 / c.width), ystep = int32_t(f.height * 65536 / c.height);
    const int32_t sx0 = int32_t(f.x * 65536);
    // Unstretched across: the row's texels lie side by side.
    const bool straight = xstep == 65536 && !mirrored;
    for (int j = 0; j < c.height; ++j, sy += ystep) {
        Px* d = RowOf<Px>(bits, pitch, c.y + j) + c.x;
        const size_t row = size_t(sy >> 16) * size_t(sourceWidth);
        // With a step of exactly 65536 the columns advance one texel at a time, so the row can be
        // read as a plain run, and handed over whole in the TintedRgb32 case.
        if (straight) {
            const size_t first = row + size_t(sx0 >> 16);
            if constexpr (Palettized) {
                const uint8_t* s = indices + first;
                for (int i = 0; i < c.width; ++i)
                    ComposeNear<Px, F>(d[i], native[s[i]], p);
            } else if constexpr (F == NearForm::TintedRgb32) {
                BlitRows::SurfaceTint(reinterpret_cast<uint32_t*>(d), native + first, c.width, p.ta, p.k[0], p.k[1],
                                      p.k[2]);
            } else {
                const uint32_t* s = native + first;
                for (int i = 0; i < c.width; ++i)
                    ComposeNear<Px, F>(d[i], s[i], p);
            }
            continue;
        }
        int32_t sx = sx0;
        for (int i = 0; i < c.width; ++i, sx += xstep) {
            const size_t at = row + size_t(sx >> 16);
            const uint32_t t = Palettized ? native[indices[at]] : native[at];
            // Mirroring reverses the writes and leaves the source walk alone: in a row of four,
            // the first texel read lands in d[3].
            ComposeNear<Px, F>(d[mirrored ? c.width - 1 - i : i], t, p);
        }
    }
}

template <typename Px, NearForm F>
void NearestForm(uint8_t* bits, int pitch, const IntRect& c, const DoubleRect& f, const uint32_t* native,
                 const uint8_t* indices, int sourceWidth, bool mirrored, const NearParams& p) {
    // A non-null indices pointer is what marks the source as palettized here, so the test is made
    // once and not per pixel.
    if (indices)
        NearestRows<Px, F, true>(bits, pitch, c, f, native, indices, sourceWidth, mirrored, p);
    else
        NearestRows<Px, F, false>(bits, pitch, c, f, native, indices, sourceWidth, mirrored, p);
}

template <typename Px>
void Nearest(NearForm form, uint8_t* bits, int pitch, const IntRect& c, const DoubleRect& f, const uint32_t* native,
             const uint8_t* indices, int sourceWidth, bool mirrored, const NearParams& p) {
    switch (form) {
    case NearForm::Normal:
        return NearestForm<Px, NearForm::Normal>(bits, pitch, c, f, native, indices, sourceWidth, mirrored, p);
    case NearForm::Paired:
        // The 32-bit pixel helpers are not compiled for 16-bit pixels. The general form stands in
        // for them there, so the switch remains valid for both pixel types.
        if constexpr (sizeof(Px) == 4)
            return NearestForm<Px, NearForm::Paired>(bits, pitch, c, f, native, indices, sourceWidth, mirrored, p);
        else
            return NearestForm<Px, NearForm::Normal>(bits, pitch, c, f, native, indices, sourceWidth, mirrored, p);
    case NearForm::Tinted:
        return NearestForm<Px, NearForm::Tinted>(bits, pitch, c, f, native, indices, sourceWidth, mirrored, p);
    case NearForm::TintedRgb32:
        if constexpr (sizeof(Px) == 4)
            return NearestForm<Px, NearForm::TintedRgb32>(bits, pitch, c, f, native, indices, sourceWidth, mirrored,
                                                          p);
        else
            return NearestForm<Px, NearForm::Tinted>(bits, pitch, c, f, native, indices, sourceWidth, mirrored, p);
    case NearForm::Additive:
        return NearestForm<Px, NearForm::Additive>(bits, pitch, c, f, native, indices, sourceWidth, mirrored, p);
    case NearForm::AdditiveTinted:
        return NearestForm<Px, NearForm::AdditiveTinted>(bits, pitch, c, f, native, indices, sourceWidth, mirrored,
                                                         p);
    }
}

// Blends one colour over the spans, weighted by a coverage byte per pixel. C must already be in
// the surface's layout, and the coverage map must reach each span pixel that remains after
// clipping, since only the image bounds are checked here.
template <typename Px>
void CoverageSpans(uint8_t* bits, int pitch, const Layout& l, int width, int height, const Span* spans, int count,
                   uint32_t C, uint32_t alpha, const uint8_t* coverage, int coverageX, int coverageY, int stride) {
    for (int n = 0; n < count; ++n) {
        const Span& sp = spans[n];
        if (sp.y < 0 || sp.y >= height)
            continue;
        // A negative width counts as zero, and a span wholly outside the image ends up with x1 at
        // or below x0, so the loop does not run.
        const int x0 = std::max(sp.x, 0), x1 = std::min(sp.x + std::max(sp.width, 0), width);
        Px* d = RowOf<Px>(bits, pitch, sp.y);
        // The pointer is shifted so that it can be indexed by the image's own x: with coverageX
        // 10, cov[10] is the first byte of the map's row.
        const uint8_t* cov = coverage + ptrdiff_t(sp.y - coverageY) * stride - coverageX;
        for (int x = x0; x < x1; ++x) {
            // The added 1 lets full coverage pass alpha through unchanged: (255 + 1) * 128 >> 8 =
            // 128. Zero coverage gives alpha >> 8, which is 0 for alpha up to 255.
            const uint32_t B = ((uint32_t(cov[x]) + 1) * alpha) >> 8, v = d[x];
            uint32_t out = 0;
            for (int i = 0; i < 3; ++i) {
                const uint32_t M = l.ch[i].M;
                out += (((v & M) * (256 - B) + (C & M) * B) >> 8) & M;
            }
            d[x] = Px(out);
        }
    }
}

} // namespace

// ---- rotated ----

void DDImage::DrawImageRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                               const Color& color, int drawMode, double angle, float centreX, float centreY) {
    // The source is marked as drawn before a road is chosen, so the mark is set even if clipping
    // leaves nothing to draw.
    if (source)
        source->drawn = true;
    D3DInterface* d3d = Road3D();
    if (auto* memory = dynamic_cast<MemoryImage*>(source); d3d && memory) {
        d3d->DrawImageRotated(memory, x, y, sourceRect, clip, color, drawMode, centreX, centreY, angle);
        return;
    }
    if (noCpuAccess)
        return;
    // The flags are refreshed first because the next test reads them: an image with alpha or
    // transparency of its own is drawn in its bits, not on a surface.
    RecomputeAlphaFlags();
    if (HasAlpha || HasTrans || !display || display->is3D) {
        MemoryImage::DrawImageRotated(source, x, y, sourceRect, clip, color, drawMode, angle, centreX, centreY);
        return;
    }
    DoubleRect area;
    if (!GetRotatedDrawRect(x, y, area, angle, sourceRect, clip.IntersectWith(IntRect(0, 0, width, height)), centreX,
                            centreY))
        return;
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    if (!src) {
        FreeMemoryForms();
        return;
    }
    src->RecomputeAlphaFlags();
    // The rectangle is checked first, so a bad one returns before the surface is opened. Once
    // ProcessorRoadOpen has succeeded, the code must reach UnlockSurface, so no early return
    // belongs between the two.
    if (!RectInsideImage(sourceRect, src->GetWidth(), src->GetHeight()) || !ProcessorRoadOpen())
        return;
    const Layout l = LayoutOf(*display, lockFormat);
    // Other depths draw nothing but still pass through the unlock below.
    if (l.bpp == 16 || l.bpp == 32) {
        RotParams p;
        p.l = l;
        p.tr = uint32_t(color.r & 0xFF), p.tg = uint32_t(color.g & 0xFF), p.tb = uint32_t(color.b & 0xFF);
        p.ta = uint32_t(color.a & 0xFF);
        p.kr = p.tr * p.ta / 255, p.kg = p.tg * p.ta / 255, p.kb = p.tb * p.ta / 255;
        const bool white = color == Color::White;
        // Reference works from the layout's own values and is the fallback for a white normal
        // draw. The quicker forms assume fixed channel places, so each is chosen only after its
        // layout has been checked.
        RotForm form = RotForm::Reference;
        if (drawMode != DRAWMODE_NORMAL)
            form = RotForm::Additive;
        else if (!white)
            form = RotForm::Tinted;
        else if (gDisplayChannelOrder && l.is565)
            form = RotForm::Fast565;
        else if (gDisplayChannelOrder && l.is555)
            form = RotForm::Fast555;
        else if (gDisplayChannelOrder && l.bpp == 32 && l.ch[0].M == 0xFF0000 && l.ch[1].M == 0xFF00 &&
                 l.ch[2].M == 0xFF)
            form = RotForm::Paired;
        // WithSource hands the lambda a reader suited to the source, and the depth then fixes the
        // pixel type, so the row loops are compiled for each pairing.
        Compositing::WithSource(src, [&](const auto& texels) {
            if (l.bpp == 16)
                RotatedSurface<uint16_t>(form, lockBits, lockPitch, area, sourceRect, texels, x, y, angle, centreX,
                                         centreY, p);
            else
                RotatedSurface<uint32_t>(form, lockBits, lockPitch, area, sourceRect, texels, x, y, angle, centreX,
                                         centreY, p);
        });
    }
    UnlockSurface();
    FreeMemoryForms();
}

// ---- stretched and mirrored ----

bool DDImage::SurfaceStretchNearest(MemoryImage* src, const IntRect& target, const DoubleRect& area,
                                    const Color& color, int drawMode, bool mirrored) {
    // False means that no surface could be had and the caller should draw in the bits. A failed
    // lock returns true: nothing is drawn, and the caller does not try the other way.
    if (!CreateSurface())
        return false;
    src->RecomputeAlphaFlags();
    const uint32_t* native = src->GetNativeAlphaData(display);
    if (!LockSurface())
        return true;
    // The layout is read after locking, as lockFormat describes the locked surface.
    const Layout l = LayoutOf(*display, lockFormat);
    if (native && (l.bpp == 16 || l.bpp == 32)) {
        const bool white = color == Color::White;
        NearParams p;
        p.l = l;
        p.ta = uint32_t(color.a & 0xFF);
        for (int i = 0; i < 3; ++i)
            p.k[i] = Chan(color, i) * p.ta / 255;
        NearForm form = drawMode == DRAWMODE_NORMAL ? (white ? NearForm::Normal : NearForm::Tinted)
                                                    : (white ? NearForm::Additive : NearForm::AdditiveTinted);
        // The 32-bit shortcuts apply to normal drawing only; both additive forms keep the general
        // loop.
        if (form == NearForm::Normal && IsRgb32(l))
            form = NearForm::Paired;
        else if (form == NearForm::Tinted && IsRgb32(l))
            form = NearForm::TintedRgb32;
        const uint8_t* indices = src->IsPalettized() ? src->GetIndices() : nullptr;
        if (l.bpp == 16)
            Nearest<uint16_t>(form, lockBits, lockPitch, target, area, native, indices, src->GetWidth(), mirrored, p);
        else
            Nearest<uint32_t>(form, lockBits, lockPitch, target, area, native, indices, src->GetWidth(), mirrored, p);
    }
    UnlockSurface();
    FreeMemoryForms();
    return true;
}

void DDImage::StretchInBits(bool mirrored, Image* source, const IntRect& destRect, const IntRect& sourceRect,
                            const IntRect& clip, const Color& color, int drawMode, bool fastStretch) {
    // The calls name MemoryImage explicitly so that they reach the base drawing code; an
    // unqualified call would come back to this class and recurse.
    if (mirrored)
        MemoryImage::DrawImageStretchedMirrored(source, destRect, sourceRect, clip, color, drawMode, fastStretch);
    else
        MemoryImage::DrawImageStretched(source, destRect, sourceRect, clip, color, drawMode, fastStretch);
}

// Does the work common to both stretches. A null result means the call is finished, either drawn
// by another road or with nothing to draw, and the caller must simply return. Otherwise target and
// area hold the clipped destination and the matching source part.
MemoryImage* DDImage::StretchSetUp(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                   const IntRect& clip, const Color& color, int drawMode, bool fastStretch,
                                   bool mirrored, IntRect& target, DoubleRect& area) {
    if (source)
        source->drawn = true;
    RecomputeAlphaFlags();
    D3DInterface* d3d = Road3D();
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (d3d && memory) {
        d3d->DrawImageStretched(memory, destRect, sourceRect, clip, color, drawMode, fastStretch, mirrored);
        return nullptr;
    }
    if (!display || d3d) {
        StretchInBits(mirrored, source, destRect, sourceRect, clip, color, drawMode, fastStretch);
        return nullptr;
    }
    const IntRect inside = clip.IntersectWith(IntRect(0, 0, width, height));
    if (!(mirrored ? GetStretchRectsMirrored(target, sourceRect, inside, destRect, area)
                   : GetStretchRects(target, sourceRect, inside, destRect, area)))
        return nullptr;
    if (!memory) {
        FreeMemoryForms();
        return nullptr;
    }
    // Empty targets are turned away here because the stretch loops divide by the target's width
    // and height.
    if (!RectInsideImage(sourceRect, memory->GetWidth(), memory->GetHeight()) || target.width <= 0 ||
        target.height <= 0)
        return nullptr;
    return memory;
}

void DDImage::DrawImageStretched(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                 const IntRect& clip, const Color& color, int drawMode, bool fastStretch) {
    IntRect target;
    DoubleRect area;
    MemoryImage* src =
        StretchSetUp(source, destRect, sourceRect, clip, color, drawMode, fastStretch, false, target, area);
    if (!src)
        return;
    // The smooth stretch filters only the clipped part into a temporary of the target's size, then
    // draws that unscaled. Colour and draw mode are left to DrawImage, so they are applied once.
    if (!fastStretch) {
        if (HasAlpha || HasTrans || display->is3D) {
            MemoryImage::DrawImageStretched(source, destRect, sourceRect, clip, color, drawMode, false);
            return;
        }
        MemoryImage temporary;
        temporary.Create(target.width, target.height);
        StretchBlitFiltered(&temporary, src, IntRect(0, 0, target.width, target.height), area);
        DrawImage(&temporary, target.x, target.y, IntRect(0, 0, target.width, target.height), color, drawMode);
        FreeMemoryForms();
        return;
    }
    // A surface blit copies pixels without tint or addition, so it is tried only for a white,
    // normal draw from another surface image.
    DDImage* surfaceSource = dynamic_cast<DDImage*>(src);
    if (surfaceSource && color == Color::White && drawMode == DRAWMODE_NORMAL) {
        surfaceSource->RecomputeAlphaFlags();
        // The size is the difference of the truncated edges, not the truncated width: x 1.5 and
        // width 3.5 run from 1 to 5, which is 4 columns, where int(3.5) would give 3.
        const IntRect part(int(area.x), int(area.y), int(area.x + area.width) - int(area.x),
                           int(area.y + area.height) - int(area.y));
        // A picture without a surface yet, drawn at its own size, is copied from its pixels
        // as an unstretched draw copies it: the same bytes as a blit from its surface, without
        // a second copy of the whole picture made first.
        if (!surfaceSource->HasAlpha && !surfaceSource->HasSurface() && !surfaceSource->isVolatile && !noCpuAccess &&
            part.width == target.width && part.height == target.height) {
            SurfaceDrawImageNormal(src, target.x, target.y, part, color);
            return;
        }
        // A source with alpha gets no surface here, because the blit can only copy or skip pixels
        // by colour key; it goes on to the nearest-pixel loop.
        platform::DisplaySurface* from = surfaceSource->HasAlpha ? nullptr : surfaceSource->GetSurface();
        platform::DisplaySurface* to = from ? GetSurface() : nullptr;
        if (from && to) {
            platform::ScreenRect dest{target.x, target.y, target.x + target.width, target.y + target.height};
            const platform::ScreenRect shown{part.x, part.y, part.x + part.width, part.y + part.height};
            // DirectDraw does not blit to a locked surface, so a lock held by the caller is
            // released for the blit and taken again afterwards. Relocking refreshes lockBits and
            // lockPitch, which may have changed, and lockCount_ stays as it was. The blit's result
            // is examined only after the lock is back.
            if (lockCount_ > 0)
                to->Unlock();
            const uint32_t flags = platform::kBltWait | (surfaceSource->HasTrans ? platform::kBltKeySource : 0u);
            const int32_t result = to->Blt(&dest, from, &shown, flags);
            if (lockCount_ > 0 && to->Lock(&lockBits, &lockPitch) != platform::DD_OK)
                return;
            if (result == platform::DD_OK) {
                FreeMemoryForms();
                return;
            }
            // A refused blit is drawn by the processor.
        }
    }
    // The smooth case has already returned, so the fallback asks for the fast stretch outright.
    if (!SurfaceStretchNearest(src, target, area, color, drawMode, false))
        StretchInBits(false, source, destRect, sourceRect, clip, color, drawMode, true);
}

void DDImage::DrawImageStretchedMirrored(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                         const IntRect& clip, const Color& color, int drawMode, bool fastStretch) {
    IntRect target;
    DoubleRect area;
    // Mirrored draws have no smooth version on a surface: fastStretch matters only to the roads
    // taken inside StretchSetUp, and what comes back is drawn by nearest pixel.
    MemoryImage* src =
        StretchSetUp(source, destRect, sourceRect, clip, color, drawMode, fastStretch, true, target, area);
    if (src && !SurfaceStretchNearest(src, target, area, color, drawMode, true))
        StretchInBits(true, source, destRect, sourceRect, clip, color, drawMode, true);
}

// ---- matrix, triangles, coverage spans ----

int DDImage::SurfaceRasterFormat() const {
    // Zero means the rasteriser has no matching format. A 32-bit surface is accepted by depth
    // alone, while a 16-bit one must match its three masks exactly.
    if (lockFormat.bitsPerPixel == 32)
        return kRasterFormatRgb888;
    if (lockFormat.bitsPerPixel == 16 && lockFormat.redMask == 0xF800 && lockFormat.greenMask == 0x7E0 &&
        lockFormat.blueMask == 0x1F)
        return kRasterFormatRgb565;
    if (lockFormat.bitsPerPixel == 16 && lockFormat.redMask == 0x7C00 && lockFormat.greenMask == 0x3E0 &&
        lockFormat.blueMask == 0x1F)
        return kRasterFormatRgb555;
    return 0;
}

// Runs onSurface between lock and unlock, or inBits without a lock held by this call, but not
// both. If the surface exists and cannot be locked, neither runs and the draw is dropped.
template <typename OnSurface, typename InBits>
void DDImage::RasterDraw(Image* source, OnSurface onSurface, InBits inBits) {
    if (source)
        source->drawn = true;
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    // A picture that cannot live on a surface, or a layout the rasteriser cannot write,
    // is drawn into the bits instead.
    if (!display || OnDirect3DRoad() || !CreateSurface() || !src) {
        inBits();
        return;
    }
    if (!LockSurface())
        return;
    const int format = SurfaceRasterFormat();
    // The format is known only after locking, so this refusal comes late; the lock is given back
    // before the bits are drawn.
    if (!format) {
        UnlockSurface();
        inBits();
        return;
    }
    onSurface(src, format);
    UnlockSurface();
    FreeMemoryForms();
}

void DDImage::DrawImageMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                              const Color& color, int drawMode, const IntRect& sourceRect, bool linearBlend) {
    D3DInterface* d3d = Road3D();
    if (auto* memory = dynamic_cast<MemoryImage*>(source); d3d && memory) {
        source->drawn = true;
        // The source rectangle is centred on (x, y), as on the other roads.
        d3d->DrawImageMatrix(matrix, memory, &clip, color, drawMode, sourceRect, linearBlend, x, y, true);
        return;
    }
    // The lambdas capture by reference, which is sound because RasterDraw calls them before it
    // returns. The clip is cut to the image first, since the rasteriser writes straight into
    // locked memory. The pointer is cast to 32-bit for 16-bit surfaces too; format tells the
    // rasteriser the real layout.
    RasterDraw(
        source,
        [&](MemoryImage* src, int format) {
            BlitMatrix(sourceRect, matrix, src, x, y, clip.IntersectWith(IntRect(0, 0, width, height)), color,
                       reinterpret_cast<uint32_t*>(lockBits), lockPitch, format, linearBlend, width, height);
        },
        [&] { MemoryImage::DrawImageMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, linearBlend); });
}

void DDImage::DrawTexturedTriangles(Image* source, const TriVertex* vertices, int triangleCount, const IntRect& clip,
                                    const Color& color, int drawMode, float tx, float ty, bool blend) {
    D3DInterface* d3d = Road3D();
    if (auto* memory = dynamic_cast<MemoryImage*>(source); d3d && memory) {
        source->drawn = true;
        d3d->DrawTexturedTriangles(vertices, triangleCount, color, drawMode, memory, tx, ty, blend);
        return;
    }
    // The same split as for the matrix draw: the rasteriser writes the locked surface when its
    // layout is known, and MemoryImage draws the triangles into the bits otherwise.
    RasterDraw(
        source,
        [&](MemoryImage* src, int format) {
            BlitTriangles(src, vertices, triangleCount, clip.IntersectWith(IntRect(0, 0, width, height)), color,
                          reinterpret_cast<uint32_t*>(lockBits), lockPitch, format, tx, ty, blend, width, height);
        },
        [&] {
            MemoryImage::DrawTexturedTriangles(source, vertices, triangleCount, clip, color, drawMode, tx, ty, blend);
        });
}

void DDImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                    const uint8_t* coverage, int coverageX, int coverageY, int coverageStride) {
    if (count <= 0 || !spans)
        return;
    // Direct3D is not given spans. They are filled into a memory image that just encloses them,
    // and that image is then drawn as a picture.
    if (OnDirect3DRoad()) {
        // x1 is the last column, not one past it. Spans at 10 with width 5 and at 12 with width 8
        // give x0 = 10 and x1 = 19, so the temporary is 10 wide. A lone empty span gives x1 = x0 -
        // 1 and is caught below.
        int x0 = spans[0].x, x1 = spans[0].x + spans[0].width - 1, y0 = spans[0].y, y1 = spans[0].y;
        for (int i = 1; i < count; ++i) {
            x0 = std::min(x0, spans[i].x), x1 = std::max(x1, spans[i].x + spans[i].width - 1);
            y0 = std::min(y0, spans[i].y), y1 = std::max(y1, spans[i].y);
        }
        if (x1 < x0)
            return;
        // The caller's spans stay as they were: the temporary gets moved copies.
        std::vector<Span> moved(spans, spans + count);
        for (Span& s : moved)
            s.x -= x0, s.y -= y0;
        MemoryImage temporary;
        temporary.Create(x1 - x0 + 1, y1 - y0 + 1);
        temporary.SetForcedMode(true, true);
        // The coverage origin moves by the same offset as the spans, so each pixel still reads the
        // same coverage byte.
        temporary.FillSpansWithCoverage(moved.data(), count, color, drawMode, coverage, coverageX - x0,
                                        coverageY - y0, coverageStride);
        // White is passed because the colour has already gone into the temporary and would
        // otherwise be applied twice.
        DrawImage(&temporary, x0, y0, IntRect(0, 0, x1 - x0 + 1, y1 - y0 + 1), Color::White, drawMode);
        return;
    }
    if (!display || !CreateSurface()) {
        MemoryImage::FillSpansWithCoverage(spans, count, color, drawMode, coverage, coverageX, coverageY,
                                           coverageStride);
        return;
    }
    if (!LockSurface())
        return;
    const Layout l = LayoutOf(*display, lockFormat);
    // Builds the colour in the surface's layout once for the whole call. The division by 256
    // rounds down, so an eight-bit channel of 255 becomes 254.
    uint32_t C = 0;
    for (int i = 0; i < 3; ++i)
        C |= ((l.ch[i].M * Chan(color, i)) >> 8) & l.ch[i].M;
    const uint32_t alpha = uint32_t(color.a & 0xFF);
    if (l.bpp == 16)
        CoverageSpans<uint16_t>(lockBits, lockPitch, l, width, height, spans, count, C, alpha, coverage, coverageX,
                                coverageY, coverageStride);
    else if (l.bpp == 32)
        CoverageSpans<uint32_t>(lockBits, lockPitch, l, width, height, spans, count, C, alpha, coverage, coverageX,
                                coverageY, coverageStride);
    UnlockSurface();
    FreeMemoryForms();
}

bool DDImage::Palettize() {
    if (!MemoryImage::Palettize())
        return false;
    // The surface is dropped only after the pixels have really been palettized, so none made from
    // the earlier form lives on; on failure it is kept.
    ReleaseSurface();
    return true;
}

} // namespace Zestra
