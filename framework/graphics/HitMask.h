#pragma once
// One bit per pixel of a picture: set where the pixel is opaque enough to be hit.
// Row y starts at byte y * bytesPerRow; pixel x is bit (x % 8) of byte x / 8 of the row.
#include <cstdint>
#include <memory>
#include <vector>

namespace ImageLib {
class Image;
}

namespace Zestra {

class HitMask {
public:
    // Alpha 0xB0 and above is a hit.
    static std::unique_ptr<HitMask> CreateFromImage(const ImageLib::Image& image);
    static std::unique_ptr<HitMask> CreateFilled(int width, int height);

    // Points outside the picture are hits.
    bool TestPoint(int x, int y) const {
        if (x < 0 || x >= width || y < 0 || y >= height)
            return true;
        return (bits[size_t(y) * size_t(bytesPerRow) + size_t(x >> 3)] >> (x & 7)) & 1;
    }

    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> bits;
};

} // namespace Zestra
