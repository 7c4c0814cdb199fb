#pragma once
// The clips the transformed image draws share: the bounds of a rotated draw and the
// source area that matches a clipped stretch.
#include "framework/graphics/Color.h"

#include <cstdint>

namespace Zestra {

struct DoubleRect {
    double x = 0, y = 0, width = 0, height = 0;

    DoubleRect() = default;
    DoubleRect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    // A negative width or height gives all zeros; a zero one keeps its position.
    static DoubleRect IntersectWith(const DoubleRect& a, const DoubleRect& b);
};

// The destination area of the source rectangle drawn at (x, y) rotated by angle about
// (x + centreX, y + centreY), cut to the clip; false when nothing is left.
bool GetRotatedDrawRect(float x, float y, DoubleRect& out, double angle, const IntRect& sourceRect,
                        const IntRect& clip, float centreX, float centreY);
// The destination cut to the clip, and the source area that lands in it; false when the
// source area is empty.
bool GetStretchRects(IntRect& clippedDest, const IntRect& sourceRect, const IntRect& clip, const IntRect& destRect,
                     DoubleRect& sourceArea);
// The same with the source mirrored left to right: what the clip cuts off the
// destination's right comes off the source's left.
bool GetStretchRectsMirrored(IntRect& clippedDest, const IntRect& sourceRect, const IntRect& clip,
                             const IntRect& destRect, DoubleRect& sourceArea);

// Whether r lies inside an image of width x height pixels.
inline bool RectInsideImage(const IntRect& r, int width, int height) {
    return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.x <= width - r.width &&
           r.y <= height - r.height;
}
// A 16.16 value of a coordinate, held far inside the int range.
int64_t ToFixed16(double v);
// Narrows [start, end] of a rotated row to the pixels whose 2 x 2 source neighbourhood
// lies inside 0..size - 1 along one axis (p0 the row's first position, step its change
// per pixel, both 16.16); false when the row has none.
bool SolveRotatedAxis(int64_t p0, int64_t step, int64_t size, bool yAxis, int64_t& start, int64_t& end);

} // namespace Zestra
