// Transformed draws of memory images: at a float position, rotated (bilinear, 16.16
// fixed point), stretched (nearest or a separable smooth filter), through a matrix and
// as textured triangles (both on the software triangle rasteriser).
#include "framework/graphics/BlitRows.h"
#include "framework/graphics/Compositing.h"
#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/MemoryImageRaster.h"
#include "framework/graphics/StretchCache.h"
#include "framework/graphics/TransformedDrawRects.h"
#include "framework/graphics/raster/RasterTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zestra {

using namespace Compositing;

namespace {

struct RotatedPixel {
    int mode; // 0 normal untinted, 1 normal tinted, 2 additive
    bool whiteTint;
    uint32_t rt, gt, bt, at, kr, kg, kb;

    // t00, t01 (right), t10 (below), t11 and the fractions of the sample.
    void Draw(uint32_t& d, uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, uint32_t fx, uint32_t fy) const {
        const uint32_t ex = 65536 - fx, ey = 65536 - fy;
        uint32_t a00 = uint32_t((uint64_t((ex * uint64_t(ey)) >> 16) * (t00 >> 24)) >> 16);
        uint32_t a01 = uint32_t((uint64_t((fx * uint64_t(ey)) >> 16) * (t01 >> 24)) >> 16);
        uint32_t a10 = uint32_t((uint64_t((ex * uint64_t(fy)) >> 16) * (t10 >> 24)) >> 16);
        uint32_t a11 = uint32_t((uint64_t((fx * uint64_t(fy)) >> 16) * (t11 >> 24)) >> 16);
        if (mode == 1) {
            a00 = (a00 * at) >> 8, a01 = (a01 * at) >> 8, a10 = (a10 * at) >> 8, a11 = (a11 * at) >> 8;
        }
        const uint32_t A = a00 + a01 + a10 + a11;
        if (A == 0)
            return;
        auto sum = [&](int shift) {
            return ((t00 >> shift) & 0xFF) * a00 + ((t01 >> shift) & 0xFF) * a01 + ((t10 >> shift) & 0xFF) * a10 +
                   ((t11 >> shift) & 0xFF) * a11;
        };
        const uint32_t sr = sum(16), sg = sum(8), sb = sum(0);
        if (mode == 2) {
            uint32_t r, g, b;
            if (whiteTint) {
                r = sr >> 8, g = sg >> 8, b = sb >> 8;
            } else {
                r = ((sr >> 8) * kr) >> 8, g = (sg * kg) >> 16, b = (sb * kb) >> 16;
            }
            d = (d & 0xFF000000u) | Sat(((d >> 16) & 0xFF) + r) << 16 | Sat(((d >> 8) & 0xFF) + g) << 8 |
                Sat((d & 0xFF) + b);
            return;
        }
        uint32_t tr, tg, tb;
        if (mode == 1) {
            tr = ((sr * (rt + 1)) >> 8) & 0xFF00;
            tg = (((sg & 0xFF00) * (gt + 1)) >> 8) & 0xFF00;
            tb = (((sb & 0xFF00) * (bt + 1)) >> 8) & 0xFF00;
        } else {
            tr = sr & 0xFF00, tg = sg & 0xFF00, tb = sb & 0xFF00;
        }
        if (A >= 251) {
            d = 0xFF000000u | (tr >> 8) << 16 | (tg >> 8) << 8 | (tb >> 8);
            return;
        }
        const uint32_t ad = d >> 24, inv = 256 - A, k = ((256 - ad) * inv) >> 8, divisor = 256 - k;
        auto channel = [&](int shift, uint32_t t) {
            return (((((((d >> shift) & 0xFF) * ad) >> 8) * inv) + t) / divisor) & 0xFF;
        };
        d = (255 - k) << 24 | channel(16, tr) << 16 | channel(8, tg) << 8 | channel(0, tb);
    }
};

template <typename Src>
void RotatedRows(uint32_t* bits, int width, const DoubleRect& f, const IntRect& s, const Src& src, float x, float y,
                 double angle, float cx, float cy, const RotatedPixel& pixel) {
    const double c = std::cos(angle), sn = std::sin(angle);
    const int64_t cl = int64_t(c * 65536), sl = int64_t(sn * 65536);
    const int xi = int(f.x), yi = int(f.y);
    const int64_t w = s.width, h = s.height;
    // Texel positions a 2 x 2 sample may start at.
    auto usable = [&](int64_t sx, int64_t sy) {
        return sx >= 0 && sy >= 0 && (sx >> 16) <= w - 2 && (sy >> 16) <= h - 2;
    };
    for (int r = 0; r < f.height; ++r) {
        const float dx = float(xi) - cx - x, dy = float(yi + r) - cy - y;
        const int64_t sx0 = ToFixed16(cx + c * dx - sn * dy), sy0 = ToFixed16(cy + sn * dx + c * dy);
        int64_t start = 0, end = int64_t(f.width - 1.0);
        if (!SolveRotatedAxis(sx0, cl, w, false, start, end) || !SolveRotatedAxis(sy0, sl, h, true, start, end))
            continue;
        // Rounding at the ends of a span never reads outside the source rectangle.
        while (start <= end && !usable(sx0 + start * cl, sy0 + start * sl))
            ++start;
        while (end >= start && !usable(sx0 + end * cl, sy0 + end * sl))
            --end;
        uint32_t* d = bits + size_t(yi + r) * size_t(width) + size_t(xi);
        int64_t sx = sx0 + start * cl, sy = sy0 + start * sl;
        for (int64_t p = start; p <= end; ++p, sx += cl, sy += sl) {
            const int tx = int(sx >> 16), ty = int(sy >> 16);
            auto top = src.Row(s.y + ty, s.x + tx);
            auto bottom = src.Row(s.y + ty + 1, s.x + tx);
            pixel.Draw(d[p], top[0], top[1], bottom[0], bottom[1], uint32_t((sx & 0xFFFE) + 1),
                       uint32_t((sy & 0xFFFE) + 1));
        }
    }
}

} // namespace

int MemoryImage::RasterFormat() const {
    return forced && !HasAlpha && !HasTrans ? kRasterFormatRgb888 : kRasterFormatArgb8888;
}

void MemoryImage::DrawImageAtFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                                   const Color& color, int drawMode) {
    DrawImageRotated(source, x, y, sourceRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::DrawImageRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                                   const Color& color, int drawMode, double angle, float centreX, float centreY) {
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    if (!src || !RectInsideImage(sourceRect, src->width, src->height))
        return;
    DoubleRect area;
    if (!GetRotatedDrawRect(x, y, area, angle, sourceRect, clip.IntersectWith(IntRect(0, 0, width, height)),
                            centreX, centreY))
        return;
    uint32_t* bits = GetBits();
    src->drawn = true;
    RotatedPixel pixel{};
    pixel.whiteTint = color == Color::White;
    pixel.mode = drawMode != DRAWMODE_NORMAL ? 2 : pixel.whiteTint ? 0 : 1;
    pixel.rt = uint32_t(color.r & 0xFF), pixel.gt = uint32_t(color.g & 0xFF), pixel.bt = uint32_t(color.b & 0xFF);
    pixel.at = uint32_t(color.a & 0xFF);
    pixel.kr = pixel.rt * pixel.at / 255, pixel.kg = pixel.gt * pixel.at / 255, pixel.kb = pixel.bt * pixel.at / 255;
    WithSource(src, [&](const auto& texels) {
        RotatedRows(bits, width, area, sourceRect, texels, x, y, angle, centreX, centreY, pixel);
    });
    MarkBitsChanged();
}

void MemoryImage::DrawImageStretched(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                     const IntRect& clip, const Color& color, int, bool fastStretch) {
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    if (!src || !RectInsideImage(sourceRect, src->width, src->height))
        return;
    IntRect target;
    DoubleRect area;
    if (!GetStretchRects(target, sourceRect, clip.IntersectWith(IntRect(0, 0, width, height)), destRect, area))
        return;
    GetBits();
    src->drawn = true;
    if (fastStretch)
        StretchBlitFast(this, src, target, area, color);
    else
        StretchBlitFiltered(this, src, target, area);
}

void MemoryImage::StretchBlitFast(MemoryImage* destination, MemoryImage* source, const IntRect& c,
                                  const DoubleRect& area, const Color& tint) {
    uint32_t* bits = destination->GetBits();
    const int dw = destination->width;
    if (c.width > 0 && c.height > 0) {
        const double stepX = area.width / c.width, stepY = area.height / c.height;
        thread_local std::vector<int> columns;
        thread_local std::vector<uint32_t> picked;
        columns.resize(size_t(c.width));
        picked.resize(size_t(c.width));
        for (int j = 0; j < c.width; ++j)
            columns[size_t(j)] = std::clamp(int(area.x + j * stepX), 0, source->width - 1);
        const bool white = tint == Color::White, grey = tint.r == tint.g && tint.g == tint.b;
        const uint32_t rt = uint32_t(tint.r & 0xFF), gt = uint32_t(tint.g & 0xFF), bt = uint32_t(tint.b & 0xFF),
                       at = uint32_t(tint.a & 0xFF);
        // Each row's texels are picked first (again for the next row only when the image
        // is drawn onto itself), then blended by the row kernels, whose formulas are the
        // per-pixel ones.
        WithSource(source, [&](const auto& texels) {
            int pickedRow = -1;
            for (int i = 0; i < c.height; ++i) {
                const int row = std::clamp(int(area.y + i * stepY), 0, source->height - 1);
                if (row != pickedRow || source == destination) {
                    auto sp = texels.Row(row, 0);
                    for (int j = 0; j < c.width; ++j)
                        picked[size_t(j)] = sp[columns[size_t(j)]];
                    pickedRow = row;
                }
                uint32_t* d = bits + size_t(c.y + i) * size_t(dw) + size_t(c.x);
                if (white)
                    BlitRows::Over(d, picked.data(), c.width);
                else if (grey)
                    BlitRows::GreyTint(d, picked.data(), c.width, rt, at);
                else
                    BlitRows::ColorTint(d, picked.data(), c.width, rt, gt, bt, at);
            }
        });
    }
    destination->MarkBitsChanged();
}

namespace {

// One term of the smooth stretch along an axis: a source unit (column or row) adds its
// value times weight to a cell; cells 1..n are the n output pixels.
struct Tap {
    int cell, unit;
    int32_t weight;
};

// Spreads n source units over cells with the given full weight: unit i covers p to
// p + scale in cell units, where p = i x scale + offset + 1. Only the taps of cells
// 1..cells are kept: the others never reach a pixel.
void MinifyTaps(int n, double scale, double offset, int full, int lastCell, int cells, std::vector<Tap>& taps) {
    auto add = [&](int i, int cell, int32_t weight) {
        if (cell >= 1 && cell <= cells)
            taps.push_back({cell, i, weight});
    };
    for (int i = 0; i < n; ++i) {
        const double p = i * scale + offset + 1, q = p + scale;
        const int d0 = std::clamp(int(p), 0, lastCell), d1 = std::clamp(int(q), 0, lastCell);
        if (d0 == d1) {
            add(i, d0, int32_t(full * scale));
        } else {
            add(i, d0, int32_t((d1 - p) * full));
            add(i, d1, int32_t((q - d1) * full));
        }
    }
}

// The scratch sums of one stretch, kept by the thread for the next: four channel sums
// (blue, green, red, alpha) per cell.
struct StretchScratch {
    std::vector<Tap> across, down;
    std::vector<int32_t> rows, cells;
};

// The filtered picture of the source area at c's size: for every output pixel its
// clamped alpha, red, green and blue. Horizontal weights are scaled by 257, vertical ones
// by 256; a sum's top bits above 16 are the channel.
void Resample(MemoryImage* source, const IntRect& c, const DoubleRect& area, int sx0, int sy0, int sw, int sh,
              uint32_t* out) {
    thread_local StretchScratch scratch;
    std::vector<Tap>& across = scratch.across;
    std::vector<Tap>& down = scratch.down;
    across.clear();
    down.clear();
    const int lastColumn = c.width + 3, lastRow = c.height + 3;
    if (area.width >= c.width) {
        const double scale = c.width / area.width;
        MinifyTaps(sw, scale, (sx0 - area.x) * scale, 257, lastColumn, c.width, across);
    } else {
        const double step = c.width == 1 ? area.width : (area.width - 1) / (c.width - 1);
        for (int j = 1; j <= c.width; ++j) {
            const double p = (j - 1) * step + area.x;
            const int xs = std::clamp(int(p), sx0, sx0 + sw - 1);
            const int right = std::min(xs + 1, sx0 + sw - 1);
            const int32_t f = int32_t((1 - (p - int(p))) * 257);
            across.push_back({j, xs - sx0, f});
            across.push_back({j, right - sx0, 257 - f});
        }
    }
    if (area.height >= c.height) {
        const double scale = c.height / area.height;
        MinifyTaps(sh, scale, (sy0 - area.y) * scale, 256, lastRow, c.height, down);
    } else {
        const double step = c.height == 1 ? area.height / c.height : (area.height - 1) / (c.height - 1);
        for (int j = 1; j <= c.height; ++j) {
            const double p = (area.y - int(area.y)) + (j - 1) * step;
            const int y = std::clamp(int(p), 0, sh - 1), below = std::min(y + 1, sh - 1);
            const int32_t f = int32_t((1 - (p - int(p))) * 256);
            down.push_back({j, y, f});
            down.push_back({j, below, 256 - f});
        }
    }

    // Horizontal pass: sh rows of c.width cells.
    const size_t rowCells = size_t(c.width) * 4;
    std::vector<int32_t>& rows = scratch.rows;
    rows.assign(size_t(sh) * rowCells, 0);
    WithSource(source, [&](const auto& texels) {
        for (int r = 0; r < sh; ++r) {
            auto row = texels.Row(sy0 + r, sx0);
            int32_t* sums = rows.data() + size_t(r) * rowCells;
            for (const Tap& t : across) {
                const uint32_t p = row[t.unit];
                int32_t* cell = sums + size_t(t.cell - 1) * 4;
                cell[0] += int32_t(p & 0xFF) * t.weight;
                cell[1] += int32_t((p >> 8) & 0xFF) * t.weight;
                cell[2] += int32_t((p >> 16) & 0xFF) * t.weight;
                cell[3] += int32_t(p >> 24) * t.weight;
            }
        }
    });

    // Vertical pass into c.height rows.
    std::vector<int32_t>& cells = scratch.cells;
    cells.assign(size_t(c.height) * rowCells, 0);
    for (const Tap& t : down) {
        int32_t* to = cells.data() + size_t(t.cell - 1) * rowCells;
        const int32_t* from = rows.data() + size_t(t.unit) * rowCells;
        for (size_t k = 0; k < rowCells; ++k)
            to[k] += from[k] * t.weight;
    }
    for (size_t i = 0; i < size_t(c.width) * size_t(c.height); ++i) {
        const int32_t* cell = cells.data() + i * 4;
        auto channel = [](int32_t v) { return uint32_t(std::clamp(v >> 16, 0, 255)); };
        out[i] = channel(cell[3]) << 24 | channel(cell[2]) << 16 | channel(cell[1]) << 8 | channel(cell[0]);
    }
}

// The filtered picture of the source area: from the source's cache when it made this one
// before, else made (and kept when it is small enough).
const uint32_t* FilteredPicture(MemoryImage* source, StretchCache* cache, const IntRect& c, const DoubleRect& area,
                                int sx0, int sy0, int sw, int sh, std::vector<uint32_t>& own) {
    const size_t pixels = size_t(c.width) * size_t(c.height);
    if (!cache || pixels > StretchCache::kMostPixels) {
        own.resize(pixels);
        Resample(source, c, area, sx0, sy0, sw, sh, own.data());
        return own.data();
    }
    StretchCache::Entry* found = nullptr;
    for (StretchCache::Entry& e : cache->entries)
        if (e.changeCounter == source->changeCounter && e.sx0 == sx0 && e.sy0 == sy0 && e.sw == sw && e.sh == sh &&
            e.width == c.width && e.height == c.height && e.x == area.x && e.y == area.y && e.w == area.width &&
            e.h == area.height)
            found = &e;
    if (!found) {
        if (cache->entries.size() < StretchCache::kEntries) {
            found = &cache->entries.emplace_back();
        } else {
            found = &*std::min_element(cache->entries.begin(), cache->entries.end(),
                                       [](const auto& a, const auto& b) { return a.used < b.used; });
        }
        found->changeCounter = source->changeCounter;
        found->sx0 = sx0, found->sy0 = sy0, found->sw = sw, found->sh = sh;
        found->width = c.width, found->height = c.height;
        found->x = area.x, found->y = area.y, found->w = area.width, found->h = area.height;
        found->pixels.resize(pixels);
        Resample(source, c, area, sx0, sy0, sw, sh, found->pixels.data());
    }
    found->used = ++cache->clock;
    return found->pixels.data();
}

} // namespace

void MemoryImage::StretchBlitFiltered(MemoryImage* destination, MemoryImage* source, const IntRect& c,
                                      const DoubleRect& area) {
    uint32_t* bits = destination->GetBits();
    int sx0 = std::max(int(std::floor(area.x)), 0), sy0 = std::max(int(std::floor(area.y)), 0);
    int sw = int(std::ceil(area.x - std::floor(area.x) + area.width));
    int sh = int(std::ceil(area.y - std::floor(area.y) + area.height));
    sw = std::min(sw, source->width - sx0);
    sh = std::min(sh, source->height - sy0);
    if (sw < 1 || sh < 1 || c.width < 1 || c.height < 1) {
        destination->MarkBitsChanged();
        return;
    }
    // An image stretched onto itself changes under its cache.
    StretchCache* cache = nullptr;
    if (source != destination) {
        if (!source->stretchCache_)
            source->stretchCache_ = std::make_unique<StretchCache>();
        cache = source->stretchCache_.get();
    }
    std::vector<uint32_t> own;
    const uint32_t* picture = FilteredPicture(source, cache, c, area, sx0, sy0, sw, sh, own);

    const int dw = destination->width;
    for (int i = 0; i < c.height; ++i)
        BlitRows::FilteredOver(bits + size_t(c.y + i) * size_t(dw) + size_t(c.x), picture + size_t(i) * size_t(c.width),
                               c.width);
    destination->MarkBitsChanged();
}

namespace {

// The rasteriser cuts at its bounds' last column and row and leaves them out, so it gets
// bounds one pixel wider: a clipped draw then paints exactly its part of the whole draw. The
// destination's own edge still bounds it, so a draw clipped to the whole destination is as before.
IntRect RasterClip(const IntRect& clip) {
    if (clip.width <= 0 || clip.height <= 0 || clip.width == INT32_MAX || clip.height == INT32_MAX)
        return clip;
    return IntRect(clip.x, clip.y, clip.width + 1, clip.height + 1);
}

// The source rectangle mirrored left to right, as a new image.
std::unique_ptr<MemoryImage> MirroredCopy(MemoryImage* source, const IntRect& s) {
    std::vector<uint32_t> pixels(size_t(s.width) * size_t(s.height));
    WithSource(source, [&](const auto& texels) {
        for (int y = 0; y < s.height; ++y) {
            auto row = texels.Row(s.y + y, s.x);
            uint32_t* out = pixels.data() + size_t(y) * size_t(s.width);
            for (int x = 0; x < s.width; ++x)
                out[x] = row[s.width - 1 - x];
        }
    });
    auto copy = std::make_unique<MemoryImage>(source->app);
    copy->SetBits(pixels.data(), s.width, s.height, true);
    return copy;
}

} // namespace

void MemoryImage::DrawImageMirrored(Image* source, int x, int y, const IntRect& sourceRect, const Color& color,
                                    int drawMode) {
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    if (!src || !RectInsideImage(sourceRect, src->width, src->height) || sourceRect.width < 1 || sourceRect.height < 1)
        return;
    if (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE)
        return;
    std::unique_ptr<MemoryImage> mirrored = MirroredCopy(src, sourceRect);
    DrawImage(mirrored.get(), x, y, IntRect(0, 0, sourceRect.width, sourceRect.height), color, drawMode);
    src->drawn = true;
}

void MemoryImage::DrawImageStretchedMirrored(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                             const IntRect& clip, const Color& color, int, bool fastStretch) {
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    if (!src || !RectInsideImage(sourceRect, src->width, src->height) || sourceRect.width < 1 || sourceRect.height < 1)
        return;
    IntRect target;
    DoubleRect area;
    if (!GetStretchRectsMirrored(target, sourceRect, clip.IntersectWith(IntRect(0, 0, width, height)), destRect,
                                 area))
        return;
    GetBits();
    src->drawn = true;
    // In the mirrored copy, source column u lies at sourceRect.x + sourceRect.width - u.
    std::unique_ptr<MemoryImage> mirrored = MirroredCopy(src, sourceRect);
    const DoubleRect flipped(sourceRect.x + sourceRect.width - area.x - area.width, area.y - sourceRect.y, area.width,
                             area.height);
    if (fastStretch)
        StretchBlitFast(this, mirrored.get(), target, flipped, color);
    else
        StretchBlitFiltered(this, mirrored.get(), target, flipped);
}

void MemoryImage::DrawImageMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                                  const Color& color, int, const IntRect& sourceRect, bool linearBlend) {
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    uint32_t* bits = GetBits();
    src->drawn = true;
    BlitMatrix(sourceRect, matrix, src, x, y, clip, color, bits, width * 4, RasterFormat(), linearBlend, width,
               height);
    MarkBitsChanged();
}

void MemoryImage::DrawTexturedTriangles(Image* source, const TriVertex* vertices, int triangleCount,
                                        const IntRect& clip, const Color& color, int, float tx, float ty,
                                        bool blend) {
    MemoryImage* src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    uint32_t* bits = GetBits();
    src->drawn = true;
    BlitTriangles(src, vertices, triangleCount, clip, color, bits, width * 4, RasterFormat(), tx, ty, blend, width,
                  height);
    MarkBitsChanged();
}

void MemoryImage::BlitMatrix(const IntRect& s, const Matrix3x3& m, MemoryImage* source, float x, float y,
                             const IntRect& clip, const Color& color, uint32_t* pixels, int pitch, int format,
                             bool linearBlend, int destinationWidth, int destinationHeight) {
    if (source->width <= 0 || source->height <= 0)
        return;
    const float ua = float(s.x) / source->width, ub = float(s.x + s.width) / source->width;
    const float va = float(s.y) / source->height, vb = float(s.y + s.height) / source->height;
    const float hw = s.width * 0.5f, hh = s.height * 0.5f;
    const float corners[4][4] = {{-hw, -hh, ua, va}, {hw, -hh, ub, va}, {-hw, hh, ua, vb}, {hw, hh, ub, vb}};
    TexturedVertex strip[4];
    for (int i = 0; i < 4; ++i) {
        const float cx = corners[i][0], cy = corners[i][1];
        strip[i] = {m.m[0][0] * cx + m.m[0][1] * cy + m.m[0][2] + x - 0.5f,
                    m.m[1][0] * cx + m.m[1][1] * cy + m.m[1][2] + y - 0.5f, corners[i][2], corners[i][3],
                    0xFFFFFFFFu};
    }
    RasterizeTriangleStrip(strip, 4, RasterClip(clip), color, source, pixels, pitch, format, linearBlend, false,
                           destinationWidth, destinationHeight);
}

void MemoryImage::BlitTriangles(MemoryImage* source, const TriVertex* vertices, int triangleCount,
                                const IntRect& clip, const Color& color, uint32_t* pixels, int pitch, int format,
                                float tx, float ty, bool blend, int destinationWidth, int destinationHeight) {
    for (int t = 0; t < triangleCount; ++t) {
        TexturedVertex three[3];
        bool colours = false;
        for (int k = 0; k < 3; ++k) {
            const TriVertex& v = vertices[t * 3 + k];
            three[k] = {v.x + tx, v.y + ty, v.u, v.v, v.color};
            colours = colours || v.color != 0;
        }
        RasterizeTriangleStrip(three, 3, RasterClip(clip), color, source, pixels, pitch, format, blend, colours,
                               destinationWidth, destinationHeight);
    }
}

} // namespace Zestra
