// TGA: uncompressed 32-bit pictures with eight alpha bits and a top-left origin only.
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/codecs/ImageLib.h"

#include <cstring>

namespace ImageLib {

bool ReadTgaSize(const uint8_t* data, size_t size, int& width, int& height) {
    const size_t kHeader = 18;
    if (size < kHeader)
        return false;
    size_t idLength = data[0];
    unsigned w = data[12] | unsigned(data[13]) << 8;
    unsigned h = data[14] | unsigned(data[15]) << 8;
    if (data[16] != 32 || data[17] != 0x28)
        return false;
    size_t offset = kHeader + idLength;
    uint64_t bytes = uint64_t(w) * h * 4;
    // The pixels are stored raw: a file too short for them is truncated.
    if (offset > size || bytes > size - offset)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    if (!ReadTgaSize(data, size, width, height))
        return nullptr;
    const size_t offset = 18 + size_t(data[0]);
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
    auto image = std::make_unique<Image>();
    image->Allocate(int(width), int(height));
    // Blue, green, red, alpha per pixel is the word order of the picture.
    std::memcpy(image->pixels.get(), data + offset, size_t(bytes));
    return image;
}

} // namespace ImageLib
