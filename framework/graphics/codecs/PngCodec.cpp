// PNG through libpng: every accepted file arrives as blue, green, red, alpha bytes,
// which is the word order of the picture.
#include "framework/Utilities.h"
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/Files.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <zlib.h>

namespace ImageLib {

namespace {

// Deflate packs at most 1032 bytes into one.
constexpr uint64_t kDeflateRatio = 1032;

struct PngMemoryInput {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<PngMemoryInput*>(png_get_io_ptr(png));
    if (count > in->size - in->pos)
        png_error(png, "Read Error");
    std::memcpy(out, in->data + in->pos, count);
    in->pos += count;
}

void PngError(png_structp png, png_const_charp message) {
    Zestra::DebugPrintf("libpng error: %s\n", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp message) { Zestra::DebugPrintf("libpng warning: %s\n", message); }

int Channels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1; // grey, palette
    }
}

// Only trivially destructible locals here: libpng leaves by longjmp.
bool WritePng(FILE* file, const Image& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_color_8 sig;
    sig.red = sig.green = sig.blue = sig.alpha = 8;
    sig.gray = 0;
    png_set_sBIT(png, info, &sig);
    png_set_bgr(png);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, 0, 0);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, reinterpret_cast<png_bytep>(image.pixels.get() + size_t(y) * size_t(image.width)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The header and the transformations to 32-bit words; a file refused leaves by png_error.
// Returns the number of passes.
int StartRead(png_structp png, png_infop info, size_t size, png_uint_32& width, png_uint_32& height) {
    png_read_info(png, info);
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    uint64_t rowBytes = 1 + (uint64_t(width) * uint64_t(Channels(colorType)) * uint64_t(depth) + 7) / 8;
    uint64_t pixelCount = uint64_t(width) * height;
    bool fits = pixelCount > 0 && pixelCount <= kMaxDecodedPixels &&
                (pixelCount <= kFreeDecodedPixels || rowBytes * height / kDeflateRatio <= size);
    if (!fits)
        png_error(png, "picture larger than its data");

    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row size");
    return passes;
}

uint32_t BigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Whether the chunks run whole up to the end chunk, each critical one with its checksum
// right: the faults the decoder meets outside the compressed stream itself.
bool ChunksComplete(const uint8_t* data, size_t size) {
    size_t pos = 8;
    while (size - pos >= 12) {
        const uint32_t length = BigEndian(data + pos);
        if (length > 0x7FFFFFFFu || length > size - pos - 12)
            return false;
        const uint8_t* type = data + pos + 4;
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && crc32(crc32(0, nullptr, 0), type, 4 + length) != BigEndian(type + 4 + length))
            return false;
        if (std::memcmp(type, "IEND", 4) == 0)
            return true;
        pos += 12 + size_t(length);
    }
    return false;
}

} // namespace

bool ReadPngSize(const uint8_t* data, size_t size, int& width, int& height) {
    PngMemoryInput input{data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, ReadFromMemory);
    png_uint_32 w = 0, h = 0;
    StartRead(png, info, size, w, h);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ChunksComplete(data, size))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

std::unique_ptr<Image> DecodePng(const uint8_t* data, size_t size) {
    PngMemoryInput input{data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // Owned by hand: libpng leaves by longjmp, which must not skip a destructor.
    Image* volatile result = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        delete result;
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &input, ReadFromMemory);
#ifdef PNG_IGNORE_ADLER32
    // The compressed bytes are checked by their chunks' CRCs, and the same bytes always
    // inflate to the same pixels: the stream's Adler-32 of those pixels only costs time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_uint_32 width = 0, height = 0;
    const int passes = StartRead(png, info, size, width, height);
    result = new Image;
    result->Allocate(int(width), int(height));
    uint32_t* pixels = result->pixels.get();
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + size_t(y) * width), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::unique_ptr<Image>(result);
}

bool SavePngImage(const std::string& path, const Image& image) {
    platform::AtomicFile file;
    if (!file.Open(path))
        return false;
    if (!WritePng(file.Get(), image)) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

} // namespace ImageLib
