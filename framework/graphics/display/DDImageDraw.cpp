// Drawing into a surface image: the road choice of each draw, and the processor's
// drawing straight into the locked surface in the display's 16- or 32-bit format, in
// exact integer arithmetic.
#include "framework/graphics/BlitRows.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/D3DInterface.h"

#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/LineWalk.h"
#include "framework/graphics/display/SurfaceLayout.h"

#include <algorithm>
#include <cmath>

namespace Zestra {

using namespace SurfaceDraw;

namespace {

// A pixel writer for fills and lines: the colour value and how it lays over d.
struct SolidPaint {
    // The colour already scaled by its alpha and placed in the display's channel positions, so the
    // paint only adds the destination's share to it.
    uint32_t v = 0;
    uint32_t a = 255;
    // Added to each channel's destination product before the shift, to set the rounding. FillPaint
    // uses the whole mask at 16 bits and leaves it zero at 32, LinePaint uses half the mask.
    uint32_t bias[3] = {0, 0, 0};
    Layout l;
    bool additive = false;
    // Additive mode only: the amount to add to each channel, in the channel's own units (0 to 31
    // for a five-bit channel).
    uint32_t k[3] = {0, 0, 0};

    // Takes the pixel now on the surface and returns the one to store. The additive case ignores
    // v, a and bias; the normal case ignores k.
    uint32_t operator()(uint32_t d) const {
        if (additive) {
            uint32_t out = 0;
            for (int i = 0; i < 3; ++i) {
                const Channel& c = l.ch[i];
                // Both addends fit the channel, so the index into sat reaches at most twice the
                // channel's maximum, 62 for five bits. The channels are joined by or, which needs
                // each looked-up value to stay within its own channel.
                out |= uint32_t(c.sat[k[i] + ((d & c.M) >> c.S)]) << c.S;
            }
            return out;
        }
        // An opaque paint must not go through the sum below: with a = 255 the weight 256 - a is
        // still 1, and a trace of the destination would remain.
        if (a == 255)
            return v;
        uint32_t out = v;
        for (int i = 0; i < 3; ++i) {
            const uint32_t M = l.ch[i].M;
            // The product is taken in place, without shifting the channel down. For a mask within
            // the low 24 bits it fits 32 bits even at a = 0, where 0xFF0000 * 256 is 0xFF000000.
            out += ((bias[i] + (d & M) * (256 - a)) >> 8) & M;
        }
        return out;
    }
};

// Prepares the normal fill. The rounding constants and the bias belong together: for a translucent
// fill the colour and destination weights add up to at most 258/256 at 16 bits and 257/256 at 32.
// A six-bit channel then reaches at most 63 * 258 / 256 = 63.49 and an eight-bit one 255.996, so
// the sum never carries into the neighbouring channel.
SolidPaint FillPaint(const Layout& l, const Color& color) {
    SolidPaint p;
    p.l = l;
    p.a = uint32_t(color.a & 0xFF);
    for (int i = 0; i < 3; ++i) {
        const uint32_t M = l.ch[i].M, c = Chan(color, i), a = p.a;
        if (l.bpp == 16) {
            // The opaque form scales by c + 1, so 255 gives the full mask. The translucent form
            // first multiplies by alpha: a = 128 and c = 255 give (32640 + 128) >> 8 = 128, then
            // 129/256 of the mask, which is 15 in a five-bit channel.
            p.v += a == 255 ? ((M * (c + 1)) >> 8) & M : ((M * (((a * c + 128) >> 8) + 1)) >> 8) & M;
            p.bias[i] = M;
        } else {
            p.v += a == 255 ? ((M * c) >> 8) & M : ((M * (((a * c + 127) >> 8) + 1)) >> 8) & M;
        }
    }
    return p;
}

// Lines round differently from fills, by half a mask before each shift, so the two paints are not
// interchangeable. Opaque white on a 0xF800 red channel gives 30 here, while FillPaint gives 31.
SolidPaint LinePaint(const Layout& l, const Color& color) {
    SolidPaint p;
    p.l = l;
    p.a = uint32_t(color.a & 0xFF);
    for (int i = 0; i < 3; ++i) {
        const uint32_t M = l.ch[i].M, c = Chan(color, i), a = p.a;
        p.v += a == 255 ? ((M / 2 + M * c) >> 8) & M : ((M / 2 + M * ((a * c + 128) >> 8)) >> 8) & M;
        p.bias[i] = M / 2;
    }
    return p;
}

// Prepares the additive paint, for fills and lines alike. v and a keep their defaults, since the
// additive case does not read them.
SolidPaint AdditivePaint(const Layout& l, const Color& color) {
    SolidPaint p;
    p.l = l;
    p.additive = true;
    const uint32_t a = uint32_t(color.a & 0xFF);
    // The colour is weighted by alpha at eight bits and then cut to the channel's width: a = 128,
    // c = 200 and five bits give 25600 / 255 = 100, and 100 >> 3 = 12. The & 31 keeps the shift
    // count in the range C++ defines.
    for (int i = 0; i < 3; ++i)
        p.k[i] = (a * Chan(color, i) / 255) >> ((8 - l.ch[i].B) & 31);
    return p;
}

// Runs the paint over each pixel of r. Nothing is checked here: r must already be cut to the
// surface, and P must match the depth of the locked format.
template <typename P, typename Paint>
void FillArea(uint8_t* bits, int pitch, const IntRect& r, const Paint& paint) {
    for (int y = r.y; y < r.y + r.height; ++y) {
        P* d = RowOf<P>(bits, pitch, y) + r.x;
        for (int x = 0; x < r.width; ++x)
            d[x] = P(paint(d[x]));
    }
}

IntRect ClipTo(const IntRect& r, int w, int h) { return r.IntersectWith(IntRect(0, 0, w, h)); }

// Source and destination areas cut to both images; false when nothing is left.
bool ClipDraw(int& x, int& y, IntRect& s, const Image& source, int width, int height) {
    // Each cut on the source side moves the destination by the same amount, and the other way
    // round. A source area starting at -3 with x = 5 becomes one starting at 0 with x = 8. A
    // destination at x = -4 then moves to 0 and the source start advances by 4.
    IntRect a = s.IntersectWith(IntRect(0, 0, source.GetWidth(), source.GetHeight()));
    x += a.x - s.x;
    y += a.y - s.y;
    IntRect d = IntRect(x, y, a.width, a.height).IntersectWith(IntRect(0, 0, width, height));
    // This must come before x and y are overwritten, because the offset is measured from the
    // position before the destination was cut.
    s = IntRect(a.x + d.x - x, a.y + d.y - y, d.width, d.height);
    x = d.x;
    y = d.y;
    return d.width > 0 && d.height > 0;
}

// The blend of one native (premultiplied, display-format) pixel N of alpha A over d.
struct NativeBlend {
    Layout l;
    // grey means that all three tint factors are equal, which lets the 16-bit blend scale several
    // channels with one multiplication.
    bool tinted = false, grey = false;
    uint32_t f[3] = {256, 256, 256}, ta = 255;

    // N already carries its colour multiplied by its alpha, so only the destination is weighted,
    // by 256 - A, before the two are added. The top byte of N is alpha and must not reach the
    // surface, hence the low masks.
    uint32_t operator()(uint32_t N, uint32_t d) const {
        const uint32_t A = N >> 24;
        if (!tinted) {
            if (A == 255)
                return N & (l.bpp == 16 ? 0xFFFFu : 0xFFFFFFu);
            if (l.is565 || l.is555) {
                // The pixel is doubled into both halves of a 32-bit word and masked so that green
                // sits in the upper half and red and blue in the lower. The gaps leave room for a
                // five-bit weight, so one multiplication serves all three channels. With A = 128
                // the weight is 16, and a red of 31 becomes 31 * 16 >> 5 = 15. Folding the upper
                // half down restores the pixel.
                const uint32_t spread = l.is565 ? 0x07E0F81Fu : 0x03E07C1Fu;
                uint32_t t = (((d * 0x10001u) & spread) * ((256 - A) >> 3) >> 5) & spread;
                return (N & 0xFFFFu) + ((t | t >> 16) & 0xFFFFu);
            }
            // The same idea at 32 bits: red and blue share one product, because the eight free
            // bits between them take the overflow, and green has its own.
            if (l.bpp == 32 && l.ch[0].M == 0xFF0000 && l.ch[1].M == 0xFF00 && l.ch[2].M == 0xFF)
                return (N & 0xFFFFFFu) + ((((d & 0xFF00FFu) * (256 - A)) >> 8) & 0xFF00FFu) +
                       ((((d & 0xFF00u) * (256 - A)) >> 8) & 0xFF00u);
            uint32_t out = N & (l.bpp == 16 ? 0xFFFFu : 0xFFFFFFu);
            for (int i = 0; i < 3; ++i)
                out += (((d & l.ch[i].M) * (256 - A)) >> 8) & l.ch[i].M;
            return out;
        }
        // With both alphas full the destination is left out altogether. The general form below
        // would still give it a weight of 256 - 255 = 1.
        if (A == 255 && ta == 255) {
            uint32_t out = 0;
            for (int i = 0; i < 3; ++i)
                out += (((N & l.ch[i].M) * f[i]) >> 8) & l.ch[i].M;
            return out;
        }
        // What the destination keeps after the pixel's alpha and the tint's alpha are combined: A
        // = 128 and ta = 128 give 16384 / 255 = 64, so k is 192.
        const uint32_t k = 256 - A * ta / 255;
        // The packed form applies a single factor to red and blue together and to green, so it is
        // right only when the three factors are equal.
        if (grey && (l.is565 || l.is555)) {
            const uint32_t spread = l.is565 ? 0x07E0F81Fu : 0x03E07C1Fu;
            uint32_t t = ((((d * 0x10001u) & spread) * (k >> 3) + ((N * 0x10001u) & spread) * (f[0] >> 3)) >> 5) &
                         spread;
            return (t | t >> 16) & 0xFFFFu;
        }
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const uint32_t M = l.ch[i].M;
            // The sum fits 32 bits because N is premultiplied: no channel of N exceeds A and no
            // factor exceeds ta, so an eight-bit channel gives at most 255 * 256 + 254 before the
            // shift. Pixels that are not premultiplied would carry into the next channel.
            out += (((d & M) * k + (N & M) * f[i]) >> 8) & M;
        }
        return out;
    }
};

// Each factor holds both the tint's colour and its alpha, so the premultiplied pixel needs no
// second scaling: ta = 128 and a channel of 100 give 12800 / 255 = 50. For Color::White the
// factors are computed but not used, since tinted stays false.
NativeBlend MakeNativeBlend(const Layout& l, const Color& color) {
    NativeBlend b;
    b.l = l;
    b.tinted = !(color == Color::White);
    b.ta = uint32_t(color.a & 0xFF);
    for (int i = 0; i < 3; ++i)
        b.f[i] = b.ta * Chan(color, i) / 255;
    b.grey = b.f[0] == b.f[1] && b.f[1] == b.f[2];
    return b;
}

// The additive lay of a native pixel over d.
struct AdditiveBlend {
    Layout l;
    bool tinted = false;
    uint32_t f[3] = {0, 0, 0};

    // Adds colour only: the alpha byte of N is not read. The tint factors are at most 255, so
    // scaling by f / 256 cannot raise a channel, and the index into sat stays within twice the
    // channel's maximum.
    uint32_t operator()(uint32_t N, uint32_t d) const {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const Channel& c = l.ch[i];
            uint32_t n = (N & c.M) >> c.S;
            if (tinted)
                n = f[i] * n / 256;
            out |= uint32_t(c.sat[((d & c.M) >> c.S) + n]) << c.S;
        }
        return out;
    }
};

AdditiveBlend MakeAdditiveBlend(const Layout& l, const Color& color) {
    AdditiveBlend b;
    b.l = l;
    b.tinted = !(color == Color::White);
    const uint32_t a = uint32_t(color.a & 0xFF);
    for (int i = 0; i < 3; ++i)
        b.f[i] = a * Chan(color, i) / 255;
    return b;
}

// Rows of native pixels driven by run-length data; mirrored rows are written right to
// left while the source is read left to right. skip tells the runs left alone.
template <typename P, bool Palettized, typename Blend, typename Skip>
void NativeRowsOf(uint8_t* bits, int pitch, int x, int y, const IntRect& s, const uint32_t* native,
                  const uint8_t* indices, const uint8_t* runs, int sourceWidth, bool mirrored, const Blend& blend,
                  Skip skip) {
    // The runs are stored per source pixel, at the same offsets as the pixels themselves, so a
    // draw may begin in the middle of a row. For a palettized source, native is the colour table
    // and is reached through indices.
    for (int j = 0; j < s.height; ++j) {
        P* d = RowOf<P>(bits, pitch, y + j);
        const size_t rowStart = size_t(s.y + j) * size_t(sourceWidth);
        auto nativeAt = [&](int sx) {
            size_t at = rowStart + size_t(sx);
            if constexpr (Palettized)
                return native[indices[at]];
            else
                return native[at];
        };
        int i = 0;
        while (i < s.width) {
            // The lower bound of 1 keeps the loop moving if a run length is zero. The upper bound
            // stops a run that goes on past the right edge of the cut area.
            int run = std::min<int>(std::max<int>(runs[rowStart + size_t(s.x + i)], 1), s.width - i);
            // The first pixel decides for the whole run, so the run data has to match the skip
            // test: the pixels of one run must all be skipped or all be drawn.
            if (!skip(nativeAt(s.x + i))) {
                for (int k = i; k < i + run; ++k) {
                    // In a mirrored row of width 4, source pixels 0, 1, 2, 3 land on destination
                    // pixels 3, 2, 1, 0 of the same area.
                    P& px = mirrored ? d[x + s.width - 1 - k] : d[x + k];
                    px = P(blend(nativeAt(s.x + k), px));
                }
            }
            i += run;
        }
    }
}

// Rows of an opaque true-colour source in the display's format. At alpha 255 the native
// form is the pixel itself in that format, so there is no need to build it (nor its runs).
template <typename P>
void OpaqueRows(uint8_t* bits, int pitch, int x, int y, const IntRect& s, const uint32_t* source, int sourceWidth,
                const NativeDisplay& display) {
    const bool plain32 = sizeof(P) == 4 && display.HasRgb888Channels();
    const uint32_t low = sizeof(P) == 2 ? 0xFFFFu : 0xFFFFFFu;
    // Each channel is shifted down until just its display bits are left, then up to its place. For
    // five-bit red at shift 11, a red of 200 (0xC80000) shifted right by 19 is 25, and 25 << 11 is
    // 0xC800.
    const uint32_t rm = display.redMask, gm = display.greenMask, bm = display.blueMask;
    const int rs1 = (24 - display.redBits) & 31, gs1 = (16 - display.greenBits) & 31,
              bs1 = (8 - display.blueBits) & 31;
    const int rs = display.redShift & 31, gs = display.greenShift & 31, bs = display.blueShift & 31;
    for (int j = 0; j < s.height; ++j) {
        P* d = RowOf<P>(bits, pitch, y + j) + x;
        const uint32_t* from = source + size_t(s.y + j) * size_t(sourceWidth) + size_t(s.x);
        if constexpr (sizeof(P) == 4) {
            // With the plain eight-bit layout no channel has to move, so whole rows are copied and
            // the conversion below is passed over.
            if (plain32) {
                BlitRows::CopyRgb(d, from, s.width);
                continue;
            }
        }
        for (int i = 0; i < s.width; ++i) {
            const uint32_t v = from[i];
            const uint32_t r = (((v & 0xFF0000u) >> rs1) << rs) & rm, g = (((v & 0xFF00u) >> gs1) << gs) & gm,
                           b = (((v & 0xFFu) >> bs1) << bs) & bm;
            d[i] = P((r | g | b) & low);
        }
    }
}

template <typename P, typename Blend, typename Skip>
void NativeRows(uint8_t* bits, int pitch, int x, int y, const IntRect& s, const uint32_t* native,
                const uint8_t* indices, const uint8_t* runs, int sourceWidth, bool mirrored, const Blend& blend,
                Skip skip) {
    if (indices)
        NativeRowsOf<P, true>(bits, pitch, x, y, s, native, indices, runs, sourceWidth, mirrored, blend, skip);
    else
        NativeRowsOf<P, false>(bits, pitch, x, y, s, native, indices, runs, sourceWidth, mirrored, blend, skip);
}

} // namespace

// ---- road choice ----

D3DInterface* DDImage::Road3D() const { return OnDirect3DRoad() ? display->d3d.get() : nullptr; }

bool DDImage::FillPolygon(const int* points, int count, const IntRect* clip, const Color& color, int drawMode, int tx,
                          int ty) {
    // Only the Direct3D road fills polygons.
    D3DInterface* d3d = Road3D();
    // False means that nothing was drawn and the polygon is still the caller's to handle.
    if (!d3d)
        return false;
    d3d->FillPolygon(color, drawMode, points, count, clip, tx, ty);
    return true;
}

void DDImage::FillRect(const IntRect& rect, const Color& color, int drawMode) {
    if (D3DInterface* d3d = Road3D()) {
        d3d->FillRect(color, rect, drawMode);
        return;
    }
    // The road depends on HasAlpha and HasTrans, so they are brought up to date before they are
    // tested.
    RecomputeAlphaFlags();
    // An image with transparency is filled in memory because the surface holds no alpha. On a 3D
    // display an image that is not the screen also stays in memory.
    if (HasAlpha || HasTrans || (display && display->is3D)) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    // A draw mode other than these two draws nothing on the surface road.
    if (drawMode == DRAWMODE_NORMAL)
        SurfaceFillRectNormal(rect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        SurfaceFillRectAdditive(rect, color);
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
    if (D3DInterface* d3d = Road3D()) {
        d3d->DrawLine(color, drawMode, x1, y1, x2, y2);
        return;
    }
    if (HasAlpha || HasTrans || (display && display->is3D)) {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    // When AxisLineAsFill returns true the line is finished, and drawing it again here would lay a
    // translucent colour over it twice.
    if (!AxisLineAsFill(x1, y1, x2, y2, color, drawMode)) {
        RecomputeAlphaFlags();
        if (drawMode == DRAWMODE_NORMAL)
            SurfaceDrawLineNormal(x1, y1, x2, y2, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            SurfaceDrawLineAdditive(x1, y1, x2, y2, color);
    }
}

void DDImage::DrawLineAntialiased(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
    // The device has one kind of line.
    if (D3DInterface* d3d = Road3D()) {
        d3d->DrawLine(color, drawMode, x1, y1, x2, y2);
        return;
    }
    if (HasAlpha || HasTrans || (display && display->is3D)) {
        MemoryImage::DrawLineAntialiased(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (!AxisLineAsFill(x1, y1, x2, y2, color, drawMode)) {
        RecomputeAlphaFlags();
        // SurfaceNoOp has an empty body, so an additive antialiased line that is not taken as a
        // fill leaves the picture as it is, unless a derived class overrides it.
        if (drawMode == DRAWMODE_NORMAL)
            SurfaceDrawLineAntialiased(x1, y1, x2, y2, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            SurfaceNoOp(x1, y1, x2, y2, color);
    }
}

void DDImage::DrawImage(Image* source, int x, int y, const IntRect& sourceRect, const Color& color, int drawMode) {
    if (source)
        source->drawn = true;
    RecomputeAlphaFlags();
    if (D3DInterface* d3d = Road3D()) {
        if (auto* memory = dynamic_cast<MemoryImage*>(source))
            d3d->DrawImage(memory, float(x), float(y), sourceRect, color, drawMode, false);
        return;
    }
    // The display's two cursor images are the exception on a 3D display: they keep to the surface
    // road, where other images that are not the screen are drawn in memory.
    const bool cursorArea =
        display && (this == display->oldCursorImage.get() || this == display->newCursorImage.get());
    if (HasAlpha || HasTrans || (display && display->is3D && !cursorArea)) {
        MemoryImage::DrawImage(source, x, y, sourceRect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        SurfaceDrawImageNormal(source, x, y, sourceRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        SurfaceDrawImageAdditive(source, x, y, sourceRect, color);
}

void DDImage::DrawImageMirrored(Image* source, int x, int y, const IntRect& sourceRect, const Color& color,
                                int drawMode) {
    RecomputeAlphaFlags();
    if (D3DInterface* d3d = Road3D()) {
        if (auto* memory = dynamic_cast<MemoryImage*>(source))
            d3d->DrawImageMirrored(memory, float(x), float(y), sourceRect, color, drawMode);
        return;
    }
    // A destination with transparency keeps it: its bits are drawn into, as for every
    // other draw (the surface holds no alpha).
    if (HasAlpha || HasTrans) {
        MemoryImage::DrawImageMirrored(source, x, y, sourceRect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        SurfaceDrawImageMirroredNormal(source, x, y, sourceRect, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        SurfaceDrawImageMirroredAdditive(source, x, y, sourceRect, color);
}

void DDImage::DrawImageAtFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                               const Color& color, int drawMode) {
    if (source)
        source->drawn = true;
    D3DInterface* d3d = Road3D();
    auto* memory = dynamic_cast<MemoryImage*>(source);
    // Both the device and a source with memory forms are needed here; otherwise the memory image
    // does the draw.
    if (!d3d || !memory) {
        MemoryImage::DrawImageAtFloat(source, x, y, sourceRect, clip, color, drawMode);
        return;
    }
    // The visible part is worked out only to choose the call. max and min return one of their
    // arguments unchanged, so exact comparison is right: equality means that the clip cut nothing.
    // With x = -2.5, a width of 10 and a clip from 0, the part runs from 0 to 7.5 and the clipped
    // call is used. An empty part draws nothing.
    const double x0 = std::max(double(x), double(clip.x)), y0 = std::max(double(y), double(clip.y));
    const double x1 = std::min(double(x) + sourceRect.width, double(clip.x) + clip.width);
    const double y1 = std::min(double(y) + sourceRect.height, double(clip.y) + clip.height);
    if (x0 == double(x) && y0 == double(y) && x1 == double(x) + sourceRect.width &&
        y1 == double(y) + sourceRect.height)
        d3d->DrawImage(memory, x, y, sourceRect, color, drawMode, true);
    else if (x1 > x0 && y1 > y0)
        d3d->DrawImageAtFloatClipped(memory, x, y, sourceRect, clip, color, drawMode);
}

// ---- the processor's surface drawing ----

bool DDImage::ProcessorRoadOpen() {
    // The surface has to exist before it can be locked. After true the surface is locked, and the
    // caller must call UnlockSurface on every way out; after false there is nothing to undo.
    if (!display || !CreateSurface())
        return false;
    return LockSurface();
}

void DDImage::SurfaceFillRectNormal(const IntRect& rect, const Color& color) {
    if (noCpuAccess || !ProcessorRoadOpen())
        return;
    // lockFormat, lockBits and lockPitch describe the surface only while it is locked, so the
    // layout is read after the lock.
    const Layout l = LayoutOf(*display, lockFormat);
    // The row writers below do no bounds checks, so this cut is what keeps them inside the
    // surface.
    const IntRect r = ClipTo(rect, width, height);
    const SolidPaint paint = FillPaint(l, color);
    if (paint.a == 255) {
        // Opaque: every pixel takes the value.
        for (int y = r.y; y < r.y + r.height; ++y) {
            if (l.bpp == 16)
                std::fill_n(RowOf<uint16_t>(lockBits, lockPitch, y) + r.x, r.width, uint16_t(paint.v));
            else if (l.bpp == 32)
                BlitRows::Fill32(RowOf<uint32_t>(lockBits, lockPitch, y) + r.x, r.width, paint.v);
        }
    } else if (l.bpp == 16) {
        FillArea<uint16_t>(lockBits, lockPitch, r, paint);
    } else if (IsRgb32(l)) {
        // The screen-wide translucent fills of fades.
        for (int y = r.y; y < r.y + r.height; ++y)
            BlitRows::FillOverRgb32(RowOf<uint32_t>(lockBits, lockPitch, y) + r.x, r.width, paint.v, 256 - paint.a);
    } else if (l.bpp == 32) {
        FillArea<uint32_t>(lockBits, lockPitch, r, paint);
    }
    // The surface now has the newer picture, so the memory forms are dropped; kept, they would
    // show the image as it was before the fill. The other surface draws end in the same way.
    UnlockSurface();
    FreeMemoryForms();
}

void DDImage::SurfaceFillRectAdditive(const IntRect& rect, const Color& color) {
    if (noCpuAccess || !ProcessorRoadOpen())
        return;
    const Layout l = LayoutOf(*display, lockFormat);
    const IntRect r = ClipTo(rect, width, height);
    // A surface of another depth is left unchanged, but it is still unlocked below.
    if (l.bpp == 16)
        FillArea<uint16_t>(lockBits, lockPitch, r, AdditivePaint(l, color));
    else if (l.bpp == 32)
        FillArea<uint32_t>(lockBits, lockPitch, r, AdditivePaint(l, color));
    UnlockSurface();
    FreeMemoryForms();
}

namespace {

template <typename Paint>
void PlotLine(uint8_t* bits, int pitch, int bpp, int w, int h, double x1, double y1, double x2, double y2,
              bool plainStart, const Paint& paint) {
    WalkLine(x1, y1, x2, y2, [&](int px, int py) {
        // Each pixel is tested by itself, so the end points may lie outside the image and the
        // visible part keeps the path of the whole line.
        if (px < 0 || py < 0 || px >= w || py >= h)
            return;
        if (bpp == 16) {
            uint16_t& d = RowOf<uint16_t>(bits, pitch, py)[px];
            d = uint16_t(paint(d));
        } else {
            uint32_t& d = RowOf<uint32_t>(bits, pitch, py)[px];
            d = paint(d);
        }
    }, !plainStart);
}

} // namespace

void DDImage::SurfaceDrawLineNormal(double x1, double y1, double x2, double y2, const Color& color) {
    if (noCpuAccess || !ProcessorRoadOpen())
        return;
    const Layout l = LayoutOf(*display, lockFormat);
    if (l.bpp == 16 || l.bpp == 32)
        PlotLine(lockBits, lockPitch, l.bpp, width, height, x1, y1, x2, y2, false, LinePaint(l, color));
    UnlockSurface();
    FreeMemoryForms();
}

void DDImage::SurfaceDrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color) {
    if (noCpuAccess || !ProcessorRoadOpen())
        return;
    const Layout l = LayoutOf(*display, lockFormat);
    // Only the 32-bit case passes plainStart as true. SurfaceDrawLineNormal passes false at both
    // depths.
    if (l.bpp == 16 || l.bpp == 32)
        PlotLine(lockBits, lockPitch, l.bpp, width, height, x1, y1, x2, y2, l.bpp == 32, AdditivePaint(l, color));
    UnlockSurface();
    FreeMemoryForms();
}

void DDImage::SurfaceDrawLineAntialiased(double x1, double y1, double x2, double y2, const Color& color) {
    if (!ProcessorRoadOpen())
        return;
    const Layout l = LayoutOf(*display, lockFormat);
    if (l.bpp != 16 && l.bpp != 32) {
        UnlockSurface();
        return;
    }
    // The line's colour in display format, not yet weighted by alpha: put applies alpha and
    // coverage together, pixel by pixel.
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i)
        v += ((l.ch[i].M * Chan(color, i)) >> 8) & l.ch[i].M;
    const uint32_t alpha = uint32_t(color.a & 0xFF);
    const int w = width, h = height;
    // Mixes the line colour into one pixel, weight being its share out of 256. Pixels outside the
    // image are dropped.
    auto put = [&](int px, int py, uint32_t weight) {
        if (px < 0 || py < 0 || px >= w || py >= h)
            return;
        // Alpha scales the coverage: a weight of 255 at alpha 128 becomes 255 * 129 >> 8 = 128.
        if (alpha < 255)
            weight = (weight * (alpha + 1)) >> 8;
        if (l.bpp == 32) {
            uint32_t& d = RowOf<uint32_t>(lockBits, lockPitch, py)[px];
            uint32_t rb = (((v & 0xFF00FFu) * weight + (d & 0xFF00FFu) * (256 - weight)) >> 8) & 0xFF00FFu;
            uint32_t g = (((v & 0xFF00u) * weight + (d & 0xFF00u) * (256 - weight)) >> 8) & 0xFF00u;
            d = rb | g;
            return;
        }
        uint16_t& d = RowOf<uint16_t>(lockBits, lockPitch, py)[px];
        uint32_t out = 0;
        // An opaque line on a 565 or 555 surface is mixed in steps of 1/32, so a weight of 200
        // becomes 25 of 32. Translucent lines and other 16-bit layouts use the full 256 steps.
        const bool fine = alpha < 255 || !(l.is565 || l.is555);
        const uint32_t wt = fine ? weight : weight >> 3, whole = fine ? 256 : 32, shift = fine ? 8 : 5;
        for (int i = 0; i < 3; ++i) {
            const uint32_t M = l.ch[i].M;
            out += (((v & M) * wt + (d & M) * (whole - wt)) >> shift) & M;
        }
        d = uint16_t(out);
    };
    int xs = int(x1), ys = int(y1), xe = int(x2), ye = int(y2);
    double fx = x1, fy = y1;
    // The walk always goes downwards, so y only grows, and xStep alone holds the horizontal
    // direction. The starting fraction has to come from the end point that is now first.
    if (ye < ys) {
        std::swap(xs, xe);
        std::swap(ys, ye);
        fx = x2, fy = y2;
    }
    int dx = xe - xs, xStep = 1;
    if (dx < 0) {
        dx = -dx;
        xStep = -1;
    }
    const int dy = ye - ys;
    // e is a 16-bit fraction whose top eight bits are the share of the neighbouring pixel; the
    // line's own pixel gets 255 minus that. A start at .5, .5 gives 16384, so the weights are 64
    // and 191.
    uint32_t e = uint32_t(int(std::fabs(fy - int(fy)) * std::fabs(fx - int(fx)) * 65536.0));
    auto lineWeight = [&] { return 255 - ((e >> 8) & 0xFF); };
    auto edgeWeight = [&] { return (e >> 8) & 0xFF; };
    int x = xs, y = ys;
    put(x, y, lineWeight());
    // Steep lines: y moves one pixel a step and x moves when the fraction overflows. From 0,0 to
    // 3,4 the slope is 49152: the first step stays at x = 0 with weight 63 and gives 192 to x = 1,
    // and the second overflows and moves to x = 1. dy is at least 1 here, so the division is
    // defined.
    if (dx < dy) {
        const uint32_t slope = uint32_t(int(65536.0 * std::fabs(x2 - x1) / std::fabs(y2 - y1)));
        for (int i = 0; i < dy - 1; ++i) {
            e += slope;
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                x += xStep;
            }
            ++y;
            put(x, y, lineWeight());
            if (x + xStep >= 0 && x + xStep < w)
                put(x + xStep, y, edgeWeight());
        }
    } else if (dx > 0) {
        // Flat lines and exact diagonals. On a diagonal with whole coordinates the slope is 65536,
        // so the fraction overflows at each step, y moves along with x and the neighbour gets
        // weight 0. When both ends truncate to one pixel neither branch runs.
        const uint32_t slope = uint32_t(int(65536.0 * std::fabs(y2 - y1) / std::fabs(x2 - x1)));
        for (int i = 0; i < dx - 1; ++i) {
            e += slope;
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                ++y;
            }
            x += xStep;
            put(x, y, lineWeight());
            if (y + 1 < h)
                put(x, y + 1, edgeWeight());
        }
    }
    // The loops stop one step short, and the last pixel is placed here from the end point itself,
    // with the weight left by the last step.
    put(xe, ye, lineWeight());
    UnlockSurface();
    FreeMemoryForms();
}

void DDImage::HardwareBlit(DDImage* source, int x, int y, const IntRect& s) {
    platform::DisplaySurface* from = source->GetSurface();
    platform::DisplaySurface* to = GetSurface();
    if (!from || !to)
        return;
    // The lock is given up for the length of the blit and taken again afterwards. lockCount_ is
    // not touched, so the UnlockSurface calls of whoever holds the lock still match; lockBits and
    // lockPitch are read afresh because the memory may have moved.
    if (lockCount_ > 0)
        surface_->Unlock();
    // The right and bottom edges lie one past the last pixel. The area must already be cut to both
    // images, as ClipDraw does.
    platform::ScreenRect dest{x, y, x + s.width, y + s.height}, area{s.x, s.y, s.x + s.width, s.y + s.height};
    to->Blt(&dest, from, &area, platform::kBltWait | (source->HasTrans ? platform::kBltKeySource : 0u));
    if (lockCount_ > 0)
        surface_->Lock(&lockBits, &lockPitch);
}

// Chooses the cheapest road the source allows: a direct blend of its ARGB pixels, a blit between
// surfaces, a plain conversion of opaque pixels, or rows of native pixels driven by runs.
void DDImage::SurfaceDrawImageNormal(Image* image, int x, int y, const IntRect& sourceRect, const Color& color) {
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!source || !display)
        return;
    source->drawn = true;
    source->RecomputeAlphaFlags();
    DDImage* surfaceSource = dynamic_cast<DDImage*>(source);
    const bool white = color == Color::White;
    IntRect s = sourceRect;
    if (!ClipDraw(x, y, s, *source, width, height))
        return;
    // A volatile source without a surface is blended straight from its pixels, so no native form
    // or runs are requested for it. This road has no tint, hence the test for white.
    const bool direct = source->isVolatile && !(surfaceSource && surfaceSource->HasSurface()) && !noCpuAccess && white;
    // Alpha or a tint needs a real blend, which the blit does not do.
    const bool native = !direct && (source->HasAlpha || !white);
    // The blit is used only if the source already has a surface; none is created for it here. A
    // video memory source is not blitted into an image that is not in video memory.
    if (!direct && !native && surfaceSource && surfaceSource->HasSurface() &&
        !(!videoMemory && surfaceSource->videoMemory)) {
        HardwareBlit(surfaceSource, x, y, s);
        FreeMemoryForms();
        return;
    }
    if (noCpuAccess || !ProcessorRoadOpen())
        return;
    const Layout l = LayoutOf(*display, lockFormat);
    if (l.bpp != 16 && l.bpp != 32) {
        UnlockSurface();
        return;
    }
    const bool sixteen = l.bpp == 16;
    if (direct) {
        const uint32_t* table = source->IsPalettized() ? source->GetColorTable() : nullptr;
        const uint8_t* indices = table ? source->GetIndices() : nullptr;
        const uint32_t* bits = table ? nullptr : source->ReadBits();
        const int sw = source->GetWidth();
        for (int j = 0; j < s.height; ++j) {
            const size_t rowStart = size_t(s.y + j) * size_t(sw) + size_t(s.x);
            for (int i = 0; i < s.width; ++i) {
                const uint32_t p = table ? table[indices[rowStart + size_t(i)]] : bits[rowStart + size_t(i)];
                const uint32_t a = p >> 24;
                if (sixteen && gDisplayChannelOrder && (l.is565 || l.is555)) {
                    // The packed blend again, as d + (c - d) * alpha in steps of 1/32: c = 16 over
                    // d = 0 at alpha 128 gives 16 * 16 >> 5 = 8. Where the source is darker the
                    // unsigned difference wraps, and the high bits lost in the shift lie above the
                    // spread mask, which drops them.
                    uint16_t& px = RowOf<uint16_t>(lockBits, lockPitch, y + j)[x + i];
                    const uint32_t spread = l.is565 ? 0x07E0F81Fu : 0x03E07C1Fu;
                    const uint32_t c = l.is565 ? ((p & 0xFC00u) << 11) | ((p >> 3) & 0x1Fu) | ((p >> 8) & 0xF800u)
                                               : ((p >> 3) & 0x1Fu) | ((p >> 9) & 0x7C00u) | ((p & 0xF800u) << 10);
                    const uint32_t d = (uint32_t(px) * 0x10001u) & spread;
                    const uint32_t t = (d + (((c - d) * (a >> 3)) >> 5)) & spread;
                    px = uint16_t(t | t >> 16);
                } else if (!sixteen && gDisplayChannelOrder) {
                    uint32_t& px = RowOf<uint32_t>(lockBits, lockPitch, y + j)[x + i];
                    const uint32_t d = px;
                    uint32_t out = 0;
                    // Red and blue go through together and green by itself, so that no product
                    // runs into a neighbouring channel.
                    for (uint32_t M : {0xFF00FFu, 0xFF00u})
                        out |= ((d & M) + ((((p & M) - (d & M)) * a) >> 8)) & M;
                    px = out;
                } else {
                    uint32_t d = sixteen ? RowOf<uint16_t>(lockBits, lockPitch, y + j)[x + i]
                                         : RowOf<uint32_t>(lockBits, lockPitch, y + j)[x + i];
                    uint32_t out = 0;
                    for (int k = 0; k < 3; ++k) {
                        // k counts red, green, blue, matching the order of l.ch. At 16 bits the
                        // product M * c * a just fits: 0xF800 * 255 * 255 is about 4.13 billion,
                        // below 2^32. With 32-bit masks it would overflow, so there c * a is
                        // divided by 256 first.
                        const uint32_t M = l.ch[k].M, c = (p >> (16 - 8 * k)) & 0xFF;
                        out += sixteen ? (((d & M) * (256 - a) + (M * c * a) / 256 + M / 2) >> 8) & M
                                       : (((d & M) * (256 - a) + M * ((c * a) / 256) + M / 2) >> 8) & M;
                    }
                    if (sixteen)
                        RowOf<uint16_t>(lockBits, lockPitch, y + j)[x + i] = uint16_t(out);
                    else
                        RowOf<uint32_t>(lockBits, lockPitch, y + j)[x + i] = out;
                }
            }
        }
    } else if (const uint32_t* opaque = !native && !source->HasTrans && !source->forced && !source->IsPalettized() &&
                                            !(surfaceSource && surfaceSource->HasSurface())
                                        ? source->PeekBits()
                                        : nullptr) {
        // Reached only for an untinted, opaque, true-colour source whose pixels PeekBits could
        // give. When it returns null the draw goes on to the native rows below.
        if (sixteen)
            OpaqueRows<uint16_t>(lockBits, lockPitch, x, y, s, opaque, source->GetWidth(), *display);
        else
            OpaqueRows<uint32_t>(lockBits, lockPitch, x, y, s, opaque, source->GetWidth(), *display);
    } else {
        const uint32_t* nativeData = source->GetNativeAlphaData(display);
        const uint8_t* runs = source->GetRLAlphaData();
        const uint8_t* indices = source->IsPalettized() ? source->GetIndices() : nullptr;
        if (native) {
            // Pixels of alpha 0 are skipped by whole runs, which leaves the destination as it was.
            const NativeBlend blend = MakeNativeBlend(l, color);
            auto skip = [](uint32_t N) { return (N >> 24) == 0; };
            if (!blend.tinted && !sixteen && l.ch[0].M == 0xFF0000 && l.ch[1].M == 0xFF00 && l.ch[2].M == 0xFF) {
                // The common untinted 32-bit case, without the per-pixel layout tests.
                auto over = [](uint32_t N, uint32_t d) {
                    const uint32_t A = N >> 24;
                    if (A == 255)
                        return N & 0xFFFFFFu;
                    return (N & 0xFFFFFFu) + ((((d & 0xFF00FFu) * (256 - A)) >> 8) & 0xFF00FFu) +
                           ((((d & 0xFF00u) * (256 - A)) >> 8) & 0xFF00u);
                };
                NativeRows<uint32_t>(lockBits, lockPitch, x, y, s, nativeData, indices, runs, source->GetWidth(),
                                     false, over, skip);
            } else if (sixteen)
                NativeRows<uint16_t>(lockBits, lockPitch, x, y, s, nativeData, indices, runs, source->GetWidth(),
                                     false, blend, skip);
            else
                NativeRows<uint32_t>(lockBits, lockPitch, x, y, s, nativeData, indices, runs, source->GetWidth(),
                                     false, blend, skip);
        } else {
            // Processor copy; keyed pixels (alpha 0) stay.
            const bool keyed = source->HasTrans;
            // Removes the alpha byte, which is not part of the display pixel.
            const uint32_t low = sixteen ? 0xFFFFu : 0xFFFFFFu;
            auto copy = [low](uint32_t N, uint32_t) { return N & low; };
            // Without a colour key no run is skipped, whatever its alpha says.
            auto skip = [keyed](uint32_t N) { return keyed && (N >> 24) == 0; };
            if (sixteen)
                NativeRows<uint16_t>(lockBits, lockPitch, x, y, s, nativeData, indices, runs, source->GetWidth(),
                                     false, copy, skip);
            else
                NativeRows<uint32_t>(lockBits, lockPitch, x, y, s, nativeData, indices, runs, source->GetWidth(),
                                     false, copy, skip);
        }
    }
    UnlockSurface();
    FreeMemoryForms();
}

namespace {

template <typename Blend, typename Skip>
void DrawNativeRows(int bpp, uint8_t* bits, int pitch, int x, int y, const IntRect& s, MemoryImage* source,
                    const uint32_t* native, const uint8_t* runs, bool mirrored, const Blend& blend, Skip skip) {
    // Null indices tell NativeRows that the source is true-colour; otherwise native is read as a
    // table of colours.
    const uint8_t* indices = source->IsPalettized() ? source->GetIndices() : nullptr;
    if (bpp == 16)
        NativeRows<uint16_t>(bits, pitch, x, y, s, native, indices, runs, source->GetWidth(), mirrored, blend, skip);
    else
        NativeRows<uint32_t>(bits, pitch, x, y, s, native, indices, runs, source->GetWidth(), mirrored, blend, skip);
}

} // namespace

// The shared body of the additive draw and both mirrored draws. Straight normal drawing has its
// own function, because it can also blit or copy.
void DDImage::SurfaceDrawNative(Image* image, int x, int y, const IntRect& sourceRect, const Color& color,
                                bool mirrored, bool additive) {
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!source || !display)
        return;
    source->drawn = true;
    // The alpha flags are refreshed for the normal blend only; the additive blend does not look at
    // alpha.
    if (!additive)
        source->RecomputeAlphaFlags();
    if (noCpuAccess)
        return;
    IntRect s = sourceRect;
    // The cut comes first, so a draw with nothing left returns before the surface is locked. The
    // order matters, as this return does not unlock.
    if (!ClipDraw(x, y, s, *source, width, height) || !ProcessorRoadOpen())
        return;
    const Layout l = LayoutOf(*display, lockFormat);
    if (l.bpp == 16 || l.bpp == 32) {
        const uint32_t* native = source->GetNativeAlphaData(display);
        // Run data and skip test go in pairs: additive runs with black pixels, which would add
        // nothing, and alpha runs with pixels of alpha 0. Mixing them would skip or draw whole
        // runs by the wrong first pixel.
        if (additive)
            DrawNativeRows(l.bpp, lockBits, lockPitch, x, y, s, source, native, source->GetRLAdditiveData(display),
                           mirrored, MakeAdditiveBlend(l, color), [](uint32_t N) { return (N & 0xFFFFFFu) == 0; });
        else
            DrawNativeRows(l.bpp, lockBits, lockPitch, x, y, s, source, native, source->GetRLAlphaData(), mirrored,
                           MakeNativeBlend(l, color), [](uint32_t N) { return (N >> 24) == 0; });
    }
    UnlockSurface();
    FreeMemoryForms();
}

void DDImage::SurfaceDrawImageAdditive(Image* image, int x, int y, const IntRect& sourceRect, const Color& color) {
    // The last two arguments are mirrored and additive, in that order, here and in the two
    // functions below.
    SurfaceDrawNative(image, x, y, sourceRect, color, false, true);
}

void DDImage::SurfaceDrawImageMirroredNormal(Image* image, int x, int y, const IntRect& sourceRect,
                                             const Color& color) {
    SurfaceDrawNative(image, x, y, sourceRect, color, true, false);
}

void DDImage::SurfaceDrawImageMirroredAdditive(Image* image, int x, int y, const IntRect& sourceRect,
                                               const Color& color) {
    SurfaceDrawNative(image, x, y, sourceRect, color, true, true);
}

} // namespace Zestra
