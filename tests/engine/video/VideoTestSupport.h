#pragma once
// Clips in memory streams and what a decoded image shows.
#include "engine/video/VideoController.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/support/TheoraClip.h"

#include <memory>
#include <sstream>
#include <string>

namespace video_test {

using testing_support::ClipColour;
using testing_support::ClipSpec;
using testing_support::GreyLevel;
using testing_support::GreyRamp;
using testing_support::MakeTheoraClip;

inline std::unique_ptr<std::istream> StreamOf(const std::string& bytes) {
    return std::make_unique<std::istringstream>(bytes);
}

inline std::unique_ptr<hxVideoController> ControllerOf(const std::string& bytes) {
    return std::make_unique<hxVideoController>(StreamOf(bytes));
}

// A grey clip of count frames, 32 x 16.
inline std::string GreyClip(int count) { return MakeTheoraClip(ClipSpec(), GreyRamp(count)); }

inline uint32_t Pixel(Zestra::MemoryImage& image, int x, int y) {
    return image.GetBits()[size_t(y) * size_t(image.width) + size_t(x)];
}

// The frame of a grey clip of count frames that the image shows; -1 for anything else.
inline int GreyFrameShown(Zestra::MemoryImage& image, int count) {
    uint32_t p = Pixel(image, image.width / 2, image.height / 2);
    int level = int(p & 0xFF);
    if (p != (0xFF000000u | uint32_t(level) * 0x010101u))
        return -1;
    for (int n = 0; n < count; ++n)
        if (GreyLevel(n, count) == level)
            return n;
    return -1;
}

} // namespace video_test
