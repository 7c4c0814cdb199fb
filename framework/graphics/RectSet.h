#pragma once
// A few rectangles that do not overlap, covering the parts of an image to paint afresh.
// Rectangles whose surrounding rectangle adds few pixels to theirs become that one, as
// painting each on its own would cost more; others stay apart (overlapping ones cut into
// pieces), so that a glow in one corner and a pointer in another cost their own areas.
#include "framework/graphics/Color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zestra {

class RectSet {
public:
    // Add keeps at most this many rectangles; past it the two that grow least when joined
    // are joined.
    static constexpr size_t kMaxRects = 8;

    // Adds the rectangle (an empty one adds nothing).
    void Add(const IntRect& rect);
    // Adds the parts of the rectangle that no rectangle of the set covers, as rectangles
    // of their own: the ones already there stay as they are, however many it makes.
    void AddUncovered(const IntRect& rect);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    const std::vector<IntRect>& Rects() const { return rects_; }
    // The rectangle around all of them; empty for an empty set.
    IntRect Bounds() const;
    // The pixels covered.
    int64_t Area() const;

    static bool IsEmpty(const IntRect& r) { return r.width <= 0 || r.height <= 0; }
    // The rectangle around both; an empty one adds nothing.
    static IntRect Join(const IntRect& a, const IntRect& b);

private:
    std::vector<IntRect> rects_;
    // Working space of AddUncovered, kept: the screen's invalid parts are added to at
    // every change.
    std::vector<IntRect> pieces_, rest_;
};

} // namespace Zestra
