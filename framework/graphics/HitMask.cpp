/*
 * Builds one-bit-per-pixel hit masks, either from the alpha of a picture or with every bit set.
 * Both ways share one helper that fixes the size and row length, then fill the bits in the layout
 * TestPoint reads. Picture rows are packed 32 pixels at a time, with a byte-wise loop for the
 * rest.
 */
#include "framework/graphics/HitMask.h"

#include "framework/graphics/codecs/ImageLib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zestra {

namespace {

// Bit k set when pixel k has an alpha of at least 0xB0.
inline uint32_t Pack32(const uint32_t* p) {
#if defined(__SSE2__)
    // Unsigned compare through the signed one: flip the top bits of both sides.
    const __m128i bias = _mm_set1_epi32(int(0x80000000u));
    // Alpha is the top byte, so the whole pixel can be compared; "greater than 0xAFFFFFFF" stands
    // for "at least 0xB0000000".
    const __m128i limit = _mm_set1_epi32(int(0xAFFFFFFFu ^ 0x80000000u));
    uint32_t word = 0;
    for (int k = 0; k < 32; k += 4) {
        __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), bias);
        word |= uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(v, limit)))) << k;
    }
    return word;
#else
    uint32_t word = 0;
    for (int k = 0; k < 32; ++k)
        word |= uint32_t(p[k] >= 0xB0000000u) << k;
    return word;
#endif
}

// Negative sizes become 0, which keeps the later size_t products from turning huge. Rows round up
// to whole bytes: 33 pixels take 5.
std::unique_ptr<HitMask> MakeMask(int width, int height) {
    auto mask = std::make_unique<HitMask>();
    mask->width = width > 0 ? width : 0;
    mask->height = height > 0 ? height : 0;
    mask->bytesPerRow = mask->width / 8 + (mask->width % 8 ? 1 : 0);
    return mask;
}

} // namespace

std::unique_ptr<HitMask> HitMask::CreateFromImage(const ImageLib::Image& image) {
    auto mask = MakeMask(image.width, image.height);
    mask->bits.assign(size_t(mask->bytesPerRow) * size_t(mask->height), 0);
    const int w = mask->width;
    for (int y = 0; y < mask->height; ++y) {
        const uint32_t* row = image.pixels.get() + size_t(y) * size_t(w);
        uint8_t* out = mask->bits.data() + size_t(y) * size_t(mask->bytesPerRow);
        int x = 0;
        // 32 pixels to a little-endian word.
        for (; x + 32 <= w; x += 32) {
            uint32_t word = Pack32(row + x);
            // Storing the low byte first puts pixel x at bit x % 8 on a machine of either byte
            // order.
            out[0] = uint8_t(word);
            out[1] = uint8_t(word >> 8);
            out[2] = uint8_t(word >> 16);
            out[3] = uint8_t(word >> 24);
            out += 4;
        }
        // At width 45 this writes two bytes, for pixels 32 to 39 and 40 to 44; the spare bits stay
        // 0.
        for (; x < w; x += 8) {
            uint8_t byte = 0;
            for (int k = 0; k < 8 && x + k < w; ++k)
                byte |= uint8_t((row[x + k] >= 0xB0000000u) << k);
            *out++ = byte;
        }
    }
    return mask;
}

std::unique_ptr<HitMask> HitMask::CreateFilled(int width, int height) {
    auto mask = MakeMask(width, height);
    mask->bits.assign(size_t(mask->bytesPerRow) * size_t(mask->height), 0xFF);
    return mask;
}

} // namespace Zestra
