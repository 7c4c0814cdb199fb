#pragma once
// Bounds on the picture size a header may claim, checked before anything is allocated.
#include <cstdint>

namespace ImageLib {

// No loader makes a larger picture (256 MB of pixels).
constexpr uint64_t kMaxDecodedPixels = uint64_t(1) << 26;
// Pictures up to this size load from any amount of data; larger ones need data in
// proportion to the best compression their format can reach.
constexpr uint64_t kFreeDecodedPixels = uint64_t(1) << 21;

inline bool PictureFitsData(uint64_t width, uint64_t height, uint64_t dataBytes, uint64_t pixelsPerByte) {
    if (width == 0 || height == 0)
        return false;
    uint64_t pixels = width * height;
    if (pixels > kMaxDecodedPixels)
        return false;
    return pixels <= kFreeDecodedPixels || pixels / pixelsPerByte <= dataBytes;
}

} // namespace ImageLib
