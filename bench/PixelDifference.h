#pragma once
// How far two pictures of the same size lie apart, for the benchmarks' checks of both
// sides' output. The alpha byte is not compared.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

struct PixelDifference {
    size_t drawn = 0;      // pixels either picture changed from before (all, without before)
    size_t apart = 0;      // of those, pixels further apart than the tolerance in a channel
    size_t ours = 0, theirs = 0; // pixels each picture changed from before
    int most = 0;          // the largest channel difference
    double ShareApart() const { return drawn ? double(apart) / double(drawn) : 1.0; }
};

// a and b of n pixels; before: the picture both were drawn on (null: every pixel counts).
inline PixelDifference ComparePixels(const uint32_t* a, const uint32_t* b, size_t n, int tolerance,
                                     const uint32_t* before = nullptr) {
    PixelDifference d;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t x = a[i] & 0xFFFFFF, y = b[i] & 0xFFFFFF;
        if (before) {
            const uint32_t o = before[i] & 0xFFFFFF;
            d.ours += x != o;
            d.theirs += y != o;
            if (x == o && y == o)
                continue;
        }
        ++d.drawn;
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most, std::abs(int((x >> shift) & 0xFF) - int((y >> shift) & 0xFF)));
        d.most = std::max(d.most, most);
        d.apart += most > tolerance;
    }
    return d;
}
