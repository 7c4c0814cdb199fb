#include "framework/graphics/RectSet.h"

#include <algorithm>

namespace Zestra {

namespace {

int64_t AreaOf(const IntRect& r) { return RectSet::IsEmpty(r) ? 0 : int64_t(r.width) * r.height; }

// What painting the widgets once more for a rectangle of its own costs, in pixels.
const int64_t kJoinSlack = 64 * 64;

// Joined, two rectangles paint no more than kJoinSlack pixels besides the ones they cover.
bool WorthJoining(const IntRect& a, const IntRect& b) {
    const int64_t covered = AreaOf(a) + AreaOf(b) - AreaOf(a.IntersectWith(b));
    return AreaOf(RectSet::Join(a, b)) <= covered + kJoinSlack;
}

// The parts of r outside cut, at most four, appended to out.
void Subtract(const IntRect& r, const IntRect& cut, std::vector<IntRect>& out) {
    const IntRect common = r.IntersectWith(cut);
    if (RectSet::IsEmpty(common)) {
        out.push_back(r);
        return;
    }
    const int right = r.x + r.width, bottom = r.y + r.height;
    const int cRight = common.x + common.width, cBottom = common.y + common.height;
    if (common.y > r.y)
        out.push_back(IntRect(r.x, r.y, r.width, common.y - r.y));
    if (cBottom < bottom)
        out.push_back(IntRect(r.x, cBottom, r.width, bottom - cBottom));
    if (common.x > r.x)
        out.push_back(IntRect(r.x, common.y, common.x - r.x, common.height));
    if (cRight < right)
        out.push_back(IntRect(cRight, common.y, right - cRight, common.height));
}

} // namespace

IntRect RectSet::Join(const IntRect& a, const IntRect& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return IntRect(left, top, right - left, bottom - top);
}

void RectSet::Add(const IntRect& rect) {
    if (IsEmpty(rect))
        return;
    IntRect r = rect;
    // Every join may reach further rectangles: looked at again until none is worth it.
    for (size_t i = 0; i < rects_.size();) {
        if (WorthJoining(rects_[i], r)) {
            r = Join(rects_[i], r);
            rects_.erase(rects_.begin() + std::ptrdiff_t(i));
            i = 0;
        } else {
            ++i;
        }
    }
    // Overlapping ones far from alike (a tall and a wide one crossing) keep apart: the
    // parts of it no other covers.
    AddUncovered(r);
    while (rects_.size() > kMaxRects) {
        size_t bestA = 0, bestB = 1;
        int64_t bestGrowth = INT64_MAX;
        for (size_t a = 0; a < rects_.size(); ++a)
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                const int64_t growth = AreaOf(Join(rects_[a], rects_[b])) - AreaOf(rects_[a]) - AreaOf(rects_[b]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        IntRect joined = Join(rects_[bestA], rects_[bestB]);
        rects_.erase(rects_.begin() + std::ptrdiff_t(bestB));
        rects_.erase(rects_.begin() + std::ptrdiff_t(bestA));
        // It takes in whole whatever it overlaps: the count only goes down.
        for (size_t i = 0; i < rects_.size();) {
            if (!IsEmpty(rects_[i].IntersectWith(joined))) {
                joined = Join(rects_[i], joined);
                rects_.erase(rects_.begin() + std::ptrdiff_t(i));
                i = 0;
            } else {
                ++i;
            }
        }
        rects_.push_back(joined);
    }
}

void RectSet::AddUncovered(const IntRect& rect) {
    if (IsEmpty(rect))
        return;
    pieces_.assign(1, rect);
    for (const IntRect& have : rects_) {
        rest_.clear();
        for (const IntRect& piece : pieces_)
            Subtract(piece, have, rest_);
        pieces_.swap(rest_);
        if (pieces_.empty())
            break;
    }
    rects_.insert(rects_.end(), pieces_.begin(), pieces_.end());
}

IntRect RectSet::Bounds() const {
    IntRect all;
    for (const IntRect& r : rects_)
        all = Join(all, r);
    return all;
}

int64_t RectSet::Area() const {
    int64_t total = 0;
    for (const IntRect& r : rects_)
        total += AreaOf(r);
    return total;
}

} // namespace Zestra
