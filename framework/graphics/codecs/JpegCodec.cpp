// JPEG through libjpeg, with a source manager of our own on the group file system.
#include "framework/Utilities.h"
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/Files.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace ImageLib {

namespace {

// A JPEG spends at least one bit on each 8 x 8 block of a component.
constexpr uint64_t kJpegPixelsPerByte = 1024;
// libjpeg-turbo takes its fast Huffman path only with a few kilobytes of data ahead in
// the buffer, so the file is read in large pieces.
constexpr size_t kSourceBufferSize = 65536;

// The error manager and the place its error exit jumps back to, in one record.
struct JpegErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to this part alone, and
    // JpegErrorExit casts it to the whole record to reach jump.
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void JpegOutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    Zestra::DebugPrintf("libjpeg: %s\n", text);
}

// libjpeg requires that its error exit does not return. The message goes out first, then control
// lands in the setjmp of the function that owns the libjpeg object, whose nonzero branch cleans
// up.
void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// jpeg_std_error fills in the whole table, so the two replacements must come after it; the other
// handlers stay libjpeg's own.
void SetUpErrors(JpegErrorManager& errors) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegErrorExit;
    errors.pub.output_message = JpegOutputMessage;
}

// The libjpeg part comes first so that cinfo->src can be cast to this record. SetSource takes it
// as raw memory from libjpeg's pool, so no constructor or destructor runs and the members must
// stay plain.
struct JpegSource {
    jpeg_source_mgr pub;
    ByteSource* source;
    JOCTET* buffer;
    bool startOfFile;
};

// Runs when libjpeg starts on the header; the flag lets FillInputBuffer tell an empty file from
// one that breaks off later.
void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<JpegSource*>(cinfo->src)->startOfFile = true; }

// Never returns FALSE, which would ask libjpeg to suspend: it supplies at least one byte, or
// leaves by the error exit when the very first read brings nothing.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
    int n = src->source->Read(src->buffer, int(kSourceBufferSize));
    if (n <= 0) {
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // Only a warning, so decoding goes on and a cut-off picture can still be returned.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // A truncated file ends as if its end-of-image marker were there.
        src->buffer[0] = JOCTET(0xFF);
        src->buffer[1] = JOCTET(JPEG_EOI);
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    src->startOfFile = false;
    return TRUE;
}

// A skip may reach past the buffer: with 100 bytes left and 300 to skip, the loop drops the 100,
// refills and moves 200 into the new data. The refill's result needs no check, since it is TRUE or
// a jump away.
void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0)
        return;
    auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
    while (size_t(count) > src->pub.bytes_in_buffer) {
        count -= long(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

void SetSource(j_decompress_ptr cinfo, ByteSource& source) {
    // The record and its buffer come from the permanent pool, so they last until the libjpeg
    // object is destroyed and go with it, on the error path too.
    if (!cinfo->src) {
        cinfo->src = static_cast<jpeg_source_mgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
        reinterpret_cast<JpegSource*>(cinfo->src)->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kSourceBufferSize));
    }
    auto* src = reinterpret_cast<JpegSource*>(cinfo->src);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    // With no bytes left, libjpeg calls FillInputBuffer before it reads its first byte, so the
    // pointer may be null until then.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->source = &source;
}

// Only trivially destructible locals here: libjpeg leaves by longjmp.
bool WriteJpeg(FILE* file, const Image& image, int quality) {
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    // Zeroed before anything can fail: the destroy call skips a null memory manager, so an error
    // inside the create call can take the same cleanup branch.
    std::memset(&cinfo, 0, sizeof cinfo);
    SetUpErrors(errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // libjpeg writes to the file but does not close it; it still belongs to the AtomicFile in
    // SaveJpegImage.
    jpeg_stdio_dest(&cinfo, file);
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 JDIMENSION(image.width) * 3, 1);
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.get() + size_t(y) * size_t(image.width);
        JSAMPLE* out = line[0];
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = row[x];
            // The casts keep the low byte, so 0xFF123456 gives 0x12, 0x34, 0x56 and the alpha is
            // dropped.
            out[0] = JSAMPLE(p >> 16);
            out[1] = JSAMPLE(p >> 8);
            out[2] = JSAMPLE(p);
            out += 3;
        }
        jpeg_write_scanlines(&cinfo, line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Whether the picture's words come straight from libjpeg: grey, YCbCr and RGB files.
bool DecodesDirect(const jpeg_decompress_struct& cinfo) {
#if defined(JCS_ALPHA_EXTENSIONS) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // BGRA output is a libjpeg-turbo extension, and its bytes read as alpha, red, green, blue
    // words only on a little-endian machine; other builds use the conversion loop in DecodeJpeg.
    return cinfo.jpeg_color_space == JCS_GRAYSCALE || cinfo.jpeg_color_space == JCS_YCbCr ||
           cinfo.jpeg_color_space == JCS_RGB;
#else
    (void)cinfo;
    return false;
#endif
}

// Decodes the whole picture just to learn that it can be decoded; the sizes stay untouched on
// failure.
bool DecodedSize(ByteSource& source, int& width, int& height) {
    std::unique_ptr<Image> image = DecodeJpeg(source);
    if (!image)
        return false;
    width = image->width;
    height = image->height;
    return true;
}

} // namespace

// Answers from the header alone unless the file is progressive. The sizes may be filled in even
// for a picture that is refused, so callers must go by the result.
bool ReadJpegSize(ByteSource& source, int& width, int& height) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    std::memset(&cinfo, 0, sizeof cinfo);
    SetUpErrors(errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    SetSource(&cinfo, source);
    jpeg_read_header(&cinfo, TRUE);
    bool fits = PictureFitsData(cinfo.image_width, cinfo.image_height, uint64_t(source.Size()), kJpegPixelsPerByte);
    if (fits && cinfo.progressive_mode) {
        // Whether a progressive file decodes shows only in its scans.
        jpeg_destroy_decompress(&cinfo);
        // Reading the header moved the source forward, and the decoder has to begin at the first
        // byte.
        source.Seek(0);
        return DecodedSize(source, width, height);
    }
    if (fits && !DecodesDirect(cinfo)) {
        // The decoder converts grey and RGB output only.
        jpeg_calc_output_dimensions(&cinfo);
        // The component count is known here without starting the decode. A CMYK file would come
        // out with 4 and is refused, as DecodeJpeg refuses it.
        fits = cinfo.output_components == 1 || cinfo.output_components == 3;
    }
    width = int(cinfo.image_width);
    height = int(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return fits;
}

std::unique_ptr<Image> DecodeJpeg(ByteSource& source) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    std::memset(&cinfo, 0, sizeof cinfo);
    SetUpErrors(errors);
    cinfo.err = &errors.pub;
    // Owned by hand: libjpeg leaves by longjmp, which must not skip a destructor.
    Image* volatile result = nullptr;
    // The pointer changes after setjmp, so without volatile its value would be undefined once
    // longjmp returns here. Before the picture exists it is null, and deleting null does nothing.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete result;
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    SetSource(&cinfo, source);
    jpeg_read_header(&cinfo, TRUE);
    // The size claimed by the header is weighed against the file's length before memory for the
    // picture is taken.
    if (!PictureFitsData(cinfo.image_width, cinfo.image_height, uint64_t(source.Size()), kJpegPixelsPerByte)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    // Grey and RGB pictures decode straight into the picture's words: blue, green, red
    // and an alpha of 0xFF in memory, the same pixels the conversion below makes.
    const bool direct = DecodesDirect(cinfo);
#if defined(JCS_ALPHA_EXTENSIONS) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (direct)
        cinfo.out_color_space = JCS_EXT_BGRA;
#endif
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    // Only grey and RGB output are converted.
    if (!direct && components != 1 && components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    const JDIMENSION width = cinfo.output_width;
    if (direct) {
        result = new Image;
        result->Allocate(int(width), int(cinfo.output_height));
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(result->pixels.get() + size_t(cinfo.output_scanline) * width);
            if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
                break;
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        return std::unique_ptr<Image>(result);
    }
    JSAMPARRAY line = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 width * JDIMENSION(components), 1);
    result = new Image;
    result->Allocate(int(width), int(cinfo.output_height));
    uint32_t* pixels = result->pixels.get();
    while (cinfo.output_scanline < cinfo.output_height) {
        // The row address must be taken before the read, because jpeg_read_scanlines advances
        // output_scanline itself.
        uint32_t* row = pixels + size_t(cinfo.output_scanline) * width;
        if (jpeg_read_scanlines(&cinfo, line, 1) != 1)
            break;
        const JSAMPLE* in = line[0];
        if (components == 1) {
            for (JDIMENSION x = 0; x < width; ++x) {
                uint32_t v = in[x];
                // One grey sample fills all three colours: 0x80 becomes 0xFF808080.
                row[x] = 0xFF000000u | v << 16 | v << 8 | v;
            }
        } else {
            for (JDIMENSION x = 0; x < width; ++x, in += 3)
                row[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return std::unique_ptr<Image>(result);
}

// True only when both the encoding and the commit succeed; a half-written file is discarded and
// never committed.
bool SaveJpegImage(const std::string& path, const Image& image, int quality) {
    platform::AtomicFile file;
    if (!file.Open(path))
        return false;
    if (!WriteJpeg(file.Get(), image, quality)) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

} // namespace ImageLib
