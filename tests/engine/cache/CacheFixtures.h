#pragma once
// Picture files for the cache tests, written with the project's PNG and JPEG writers.
#include "framework/graphics/codecs/ImageLib.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cache_fixtures {

inline void WritePixels(const testing_support::TempDir& dir, const std::string& relative, int width, int height,
                        const std::vector<uint32_t>& pixels) {
    dir.Write(relative, ""); // makes the folders
    ImageLib::Image picture;
    picture.Allocate(width, height);
    std::copy(pixels.begin(), pixels.end(), picture.pixels.get());
    std::string path = dir.Path() + relative;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0)
        ASSERT_TRUE(ImageLib::SaveJpegImage(path, picture, 90));
    else
        ASSERT_TRUE(ImageLib::SavePngImage(path, picture));
}

// noisy: every pixel after the first differs, so the file does not compress away.
inline std::vector<uint32_t> Pixels(int width, int height, uint32_t first, bool noisy = false) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), first);
    for (size_t i = 1; noisy && i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return pixels;
}

inline void WritePng(const testing_support::TempDir& dir, const std::string& relative, int width, int height,
                     uint32_t pixel) {
    WritePixels(dir, relative, width, height, Pixels(width, height, pixel));
}

inline std::string PngBytes(int width, int height, uint32_t first, bool noisy) {
    testing_support::TempDir dir;
    WritePixels(dir, "p.png", width, height, Pixels(width, height, first, noisy));
    return dir.Read("p.png");
}

} // namespace cache_fixtures
