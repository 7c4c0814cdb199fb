#pragma once
// The clips the transformed image draws share: the bounds of a rotated draw and the
// source area that matches a clipped stretch.
#include "framework/graphics/Color.h"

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

} // namespace Zestra
