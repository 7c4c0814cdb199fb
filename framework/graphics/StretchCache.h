#pragma once
// Pictures the smooth stretch made of an image, kept with it for the next draw of the
// same part at the same size (a particle source draws one picture hundreds of times a
// frame). Dropped whenever the image's bits change.
#include <cstdint>
#include <vector>

namespace Zestra {

struct StretchCache {
    // The filtered picture of one source area at one size: alpha, red, green, blue
    // words, width x height.
    struct Entry {
        int changeCounter = 0;
        int sx0 = 0, sy0 = 0, sw = 0, sh = 0, width = 0, height = 0;
        double x = 0, y = 0, w = 0, h = 0; // the source area
        std::vector<uint32_t> pixels;
        uint64_t used = 0;
    };
    static constexpr size_t kEntries = 8;
    static constexpr size_t kMostPixels = 256 * 256; // larger pictures are made afresh each time
    std::vector<Entry> entries;
    uint64_t clock = 0;
};

} // namespace Zestra
