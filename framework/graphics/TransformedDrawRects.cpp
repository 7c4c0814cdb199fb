/*
 * Geometry for drawing transformed images: the clipped bounds of a rotated draw, the source area
 * that answers a clipped stretch, and the span of a rotated row that can be sampled. The two
 * stretch functions differ only in the mirrored flag they pass to one shared helper. ToFixed16
 * produces 16.16 numbers, the format in which SolveRotatedAxis takes its positions and steps.
 */
#include "framework/graphics/TransformedDrawRects.h"

#include <algorithm>
#include <cmath>

namespace Zestra {

DoubleRect DoubleRect::IntersectWith(const DoubleRect& a, const DoubleRect& b) {
    double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    double w = std::min(a.x + a.width, b.x + b.width) - left;
    double h = std::min(a.y + a.height, b.y + b.height) - top;
    // Written as negated comparisons so that a NaN width or height also gives the empty rectangle.
    if (!(w >= 0) || !(h >= 0))
        return DoubleRect();
    return DoubleRect(left, top, w, h);
}

bool GetRotatedDrawRect(float x, float y, DoubleRect& out, double angle, const IntRect& sourceRect,
                        const IntRect& clip, float centreX, float centreY) {
    const double c = std::cos(angle), s = std::sin(angle);
    float minX = 10000000.0f, minY = 10000000.0f, maxX = -10000000.0f, maxY = -10000000.0f;
    for (int corner = 0; corner < 4; ++corner) {
        double u = (corner & 1) ? sourceRect.width : 0, v = (corner & 2) ? sourceRect.height : 0;
        // With y growing downwards a positive angle turns counterclockwise: at a quarter turn a
        // corner right of the centre lands above it.
        float px = float(x + centreX + (u - centreX) * c + (v - centreY) * s);
        float py = float(y + centreY - (u - centreX) * s + (v - centreY) * c);
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    out = DoubleRect::IntersectWith(DoubleRect(minX, minY, double(maxX) - minX, double(maxY) - minY),
                                    DoubleRect(clip.x, clip.y, clip.width, clip.height));
    // Rectangles that only touch intersect with zero width or height, which counts as nothing to
    // draw.
    return out.width > 0 && out.height > 0;
}

namespace {

bool StretchRects(IntRect& c, const IntRect& s, const IntRect& clip, const IntRect& d, DoubleRect& area,
                  bool mirrored) {
    c = d.IntersectWith(clip);
    // Must come before the divisions by d's size below.
    if (d.width <= 0 || d.height <= 0)
        return false;
    const double sx = double(s.width) / d.width, sy = double(s.height) / d.height;
    // Example: a source 50 wide at s.x = 0 stretched to 100 and clipped to its first 60 pixels has
    // sx = 0.5. Unmirrored it keeps source 0 to 30; mirrored, left is 0.5 * (100 - 60) = 20, so it
    // keeps 20 to 50.
    const double left = mirrored ? sx * (d.x + d.width - c.x - c.width) : sx * (c.x - d.x);
    area = DoubleRect(left + s.x, sy * (c.y - d.y) + s.y, s.width + sx * (c.width - d.width),
                      s.height + sy * (c.height - d.height));
    return area.width > 0 && area.height > 0;
}

} // namespace

bool GetStretchRects(IntRect& clippedDest, const IntRect& sourceRect, const IntRect& clip, const IntRect& destRect,
                     DoubleRect& sourceArea) {
    return StretchRects(clippedDest, sourceRect, clip, destRect, sourceArea, false);
}

bool GetStretchRectsMirrored(IntRect& clippedDest, const IntRect& sourceRect, const IntRect& clip,
                             const IntRect& destRect, DoubleRect& sourceArea) {
    return StretchRects(clippedDest, sourceRect, clip, destRect, sourceArea, true);
}

// A 16.16 value of a coordinate, held far inside the int range.
int64_t ToFixed16(double v) {
    v *= 65536.0;
    // The negated test also catches NaN, whose conversion to an integer would be undefined.
    if (!(v > -1e15))
        return int64_t(-1e15);
    return int64_t(std::min(v, 1e15));
}

// Narrows [start, end] to the pixels whose 2 x 2 neighbourhood lies inside 0..size - 1
// along one axis; false when the row has none.
bool SolveRotatedAxis(int64_t p0, int64_t step, int64_t size, bool yAxis, int64_t& start, int64_t& end) {
    const int64_t limit = size << 16;
    if (step > 0) {
        // Positions only grow along this row, so one starting at the last pixel or beyond never
        // gets a right-hand neighbour.
        if ((p0 >> 16) >= size - 1)
            return false;
        start = std::max(start, (65536 - p0) / step);
        // Example: p0 = 0, step = 0x10000 and size = 10 give start 1 and end (655360 - 98303) /
        // 65536 = 8, whose neighbour is 9, the last pixel.
        end = std::min(end, (limit - p0 - 0x17FFF) / step);
    } else if (step < 0) {
        if ((p0 >> 16) < 0)
            return false;
        start = std::max(start, (limit - p0 - 0x27FFF) / step);
        end = std::min(end, yAxis ? -(p0 / step) : (0x7FFF - p0) / step);
    } else if (!(p0 >= 0 && p0 < limit - 65536)) {
        return false;
    }
    return true;
}

} // namespace Zestra
