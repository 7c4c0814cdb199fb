#pragma once
// Clips in memory streams and what a decoded image shows.
#include "engine/video/hxVideoController.h"
#include "framework/graphics/ChromaKey.h"
#include "framework/graphics/MemoryImage.h"
#include "tools/sampledata/TheoraClip.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace video_test {

using sampledata::ClipColour;
using sampledata::ClipSpec;
using sampledata::GreyLevel;
using sampledata::GreyRamp;
using sampledata::MakeTheoraClip;

// A pure green key.
inline hxChromaKey GreenKey(float threshold = 0.5f) {
    hxChromaKey key;
    key.keyRed = 0;
    key.keyGreen = 255;
    key.keyBlue = 0;
    key.threshold = threshold;
    key.alphaAdjust = 1.0f;
    return key;
}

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

// The size of the header of the Ogg page at the given place.
inline size_t PageHeaderSize(const std::string& s, size_t at) { return 27 + size_t(uint8_t(s[at + 26])); }

// Recomputes the checksum of every whole page, so damage inside pages gets past the Ogg reader.
inline void FixChecksums(std::string& s) {
    size_t at = 0;
    while ((at = s.find("OggS", at)) != std::string::npos && s.size() - at >= 27 &&
           s.size() - at >= PageHeaderSize(s, at)) {
        ogg_page page;
        page.header = reinterpret_cast<unsigned char*>(&s[at]);
        page.header_len = long(PageHeaderSize(s, at));
        page.body_len = 0;
        for (int i = 0; i < page.header[26]; ++i)
            page.body_len += page.header[27 + i];
        if (s.size() - at < size_t(page.header_len + page.body_len))
            break;
        page.body = page.header + page.header_len;
        ogg_page_checksum_set(&page);
        at += size_t(page.header_len + page.body_len);
    }
}

// The whole pages of an Ogg stream, in order.
inline std::vector<std::string> SplitPages(const std::string& s) {
    std::vector<std::string> pages;
    size_t at = 0;
    while (at + 27 <= s.size() && s.size() - at >= PageHeaderSize(s, at)) {
        size_t size = PageHeaderSize(s, at);
        for (int i = 0; i < uint8_t(s[at + 26]); ++i)
            size += uint8_t(s[at + 27 + size_t(i)]);
        if (s.size() - at < size)
            break;
        pages.push_back(s.substr(at, size));
        at += size;
    }
    return pages;
}

} // namespace video_test
