/*
 * Pixel allocation for pictures, and a byte source over memory that the caller keeps alive. Read
 * and Seek hold position_ at or below size_, so the unsigned subtraction in Read cannot wrap.
 */
#include "framework/graphics/codecs/ImageLib.h"

#include "platform/FreshBuffers.h"

#include <cstring>

namespace ImageLib {

uint32_t AlphaImageColor = 0xFFFFFF;

void Image::Allocate(int w, int h) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    // Negative sizes became 0 above, so PixelCount cannot turn them into huge numbers.
    pixels = platform::NewLargeArray<uint32_t>(PixelCount() + 1);
}

int MemorySource::Read(void* buffer, int count) {
    if (count <= 0)
        return 0;
    size_t n = size_ - position_;
    if (size_t(count) < n)
        n = size_t(count);
    std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return int(n);
}

int MemorySource::Seek(int64_t position) {
    if (position < 0)
        position = 0;
    if (uint64_t(position) > size_)
        position = int64_t(size_);
    position_ = size_t(position);
    return int(position_);
}

} // namespace ImageLib
