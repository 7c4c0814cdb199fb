// TGA: uncompressed 32-bit pictures with eight alpha bits and a top-left origin only.
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/codecs/ImageLib.h"

#include <cstring>

namespace ImageLib {

std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size) {
    const size_t kHeader = 18;
    if (size < kHeader)
        return nullptr;
    size_t idLength = data[0];
    unsigned width = data[12] | unsigned(data[13]) << 8;
    unsigned height = data[14] | unsigned(data[15]) << 8;
    if (data[16] != 32 || data[17] != 0x28)
        return nullptr;
    size_t offset = kHeader + idLength;
    uint64_t bytes = uint64_t(width) * height * 4;
    // The pixels are stored raw: a file too short for them is truncated.
    if (offset > size || bytes > size - offset)
        return nullptr;
    auto image = std::make_unique<Image>();
    image->Allocate(int(width), int(height));
    // Blue, green, red, alpha per pixel is the word order of the picture.
    std::memcpy(image->pixels.get(), data + offset, size_t(bytes));
    return image;
}

} // namespace ImageLib
