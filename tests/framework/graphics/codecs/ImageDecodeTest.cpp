// The decoders on bytes made here: TGA and GIF as byte arrays, PNG and JPEG through our
// writers or the libraries' encoders, JPEG-2000 through the platform codec's encoder.
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/J2kCodec.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

// Its own namespace: the folder's test files compile as one unit.
namespace image_decode_test {

using ImageLib::Image;
using namespace image_fixtures;

namespace {

// Copies the pixels into a vector so that one EXPECT_EQ compares their number as well as their
// values; the shape of the picture needs a check of its own.
std::vector<uint32_t> Pixels(const Image& image) {
    return std::vector<uint32_t>(image.pixels.get(), image.pixels.get() + image.PixelCount());
}

// Takes a decoder that reads a pointer and a size: TGA, GIF or PNG. The size comes from the
// string, so zero bytes inside the file do not end it, and an empty string arrives as size 0.
std::unique_ptr<Image> Decode(std::unique_ptr<Image> (*decode)(const uint8_t*, size_t), const std::string& bytes) {
    return decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::unique_ptr<Image> DecodeJpegBytes(const std::string& bytes) {
    ImageLib::MemorySource source(bytes.data(), bytes.size());
    return ImageLib::DecodeJpeg(source);
}

// A PNG of any layout, through libpng's own writer.
std::string EncodePng(int width, int height, int colorType, int depth, bool interlaced,
                      const std::vector<uint8_t>& rows, const std::vector<png_color>& palette = {},
                      const std::vector<uint8_t>& transparency = {}, const png_color_16* transparentGrey = nullptr) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands its output piece by piece to this callback, which finds the string through the
    // io pointer and appends to it. The lambda captures nothing, because libpng takes a plain
    // function pointer.
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, 0, 0);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // For a palette, tRNS is a list of alphas by index and may be shorter than the palette; for
    // grey it is the one grey value that counts as transparent. Like PLTE, it must be set before
    // png_write_info.
    if (!transparency.empty() || transparentGrey)
        png_set_tRNS(png, info, transparency.empty() ? nullptr : transparency.data(), int(transparency.size()),
                     transparentGrey);
    png_write_info(png, info);
    // Rows are packed without gaps, so their total size must be a multiple of the height: the 9 x
    // 9 RGB picture has 243 bytes, 27 a row. This also holds for depths below 8 bits.
    size_t stride = rows.size() / size_t(height);
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y)
        pointers.push_back(const_cast<png_bytep>(rows.data() + size_t(y) * stride));
    // png_write_image makes the Adam7 passes itself when the header asks for interlacing, so the
    // caller gives whole rows in either case.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A uniform grey JPEG.
std::string EncodeGreyJpeg(int width, int height, uint8_t value) {
    return EncodeJpeg(std::vector<uint32_t>(size_t(width) * size_t(height), value), width, height, true, false);
}

} // namespace

// Descriptor 0x28 means a top-left origin (bit 5) with 8 alpha bits; 0x08 lacks the origin bit and
// is refused, as is a depth of 24. The alphas 0x80, 0xFF, 0 and 1 must come through unchanged, and
// colour is kept even where a pixel is transparent.
TEST(TgaDecoder, ReadsTopLeftThirtyTwoBitPicturesOnly) {
    const std::vector<uint32_t> pixels = {0x80112233, 0xFF445566, 0x00778899, 0x01AABBCC};
    auto image = Decode(ImageLib::DecodeTga, Tga(2, 2, 32, 0x28, 0, pixels));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(Pixels(*image), pixels);

    image = Decode(ImageLib::DecodeTga, Tga(2, 2, 32, 0x28, 10, pixels));
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), pixels); // the 10-byte id is skipped

    EXPECT_FALSE(Decode(ImageLib::DecodeTga, Tga(2, 2, 24, 0x28, 0, pixels)));
    EXPECT_FALSE(Decode(ImageLib::DecodeTga, Tga(2, 2, 32, 0x08, 0, pixels)));
    EXPECT_FALSE(Decode(ImageLib::DecodeTga, Tga(2, 2, 32, 0x28, 0, pixels).substr(0, 17)));
    // A header that claims more pixels than the file holds is refused before allocating.
    EXPECT_FALSE(Decode(ImageLib::DecodeTga, Tga(2, 2, 32, 0x28, 0, pixels).substr(0, 18 + 15)));
    // Claims about 17 GB of pixels, 65535 x 65535 x 4 bytes, with 16 bytes behind the header.
    EXPECT_FALSE(Decode(ImageLib::DecodeTga, Tga(65535, 65535, 32, 0x28, 0, pixels)));
}

TEST(GifDecoder, FirstFrameWithTransparencyAndInterlace) {
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
    auto image = Decode(ImageLib::DecodeGif, Bytes(kGif87Plain, sizeof kGif87Plain));
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{red, green, blue, white}));

    image = Decode(ImageLib::DecodeGif, Bytes(kGif89Transparent, sizeof kGif89Transparent));
    ASSERT_TRUE(image);
    // The pixel with the transparent index becomes 0 as a whole: its palette colour is dropped
    // too.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{red, 0, blue, white}));

    // Rows come in the order 0, 2, 1.
    image = Decode(ImageLib::DecodeGif, Bytes(kGifInterlaced, sizeof kGifInterlaced));
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{red, blue, green}));

    // Real compression, repeats included.
    image = Decode(ImageLib::DecodeGif, Bytes(kGifCompressed, sizeof kGifCompressed));
    ASSERT_TRUE(image);
    const uint32_t palette[] = {red, green, blue, white};
    std::vector<uint32_t> pattern;
    // Pixels whose x + y is divisible by 5 are white; the others form blocks of 4 x 3. Pixel (4,
    // 0) takes palette[(1 + 0) % 4], green, and (5, 0) is white.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pattern.push_back(palette[(x + y) % 5 ? (x / 4 + y / 3) % 4 : 3]);
    EXPECT_EQ(Pixels(*image), pattern);

    // A code stream cut short keeps what was decoded; the rest is transparent black.
    std::string cut = Bytes(kGif87Plain, sizeof kGif87Plain);
    cut = cut.substr(0, cut.size() - 4); // ends after the first data byte
    image = Decode(ImageLib::DecodeGif, cut);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{red, 0, 0, 0}));

    std::string bad = Bytes(kGif87Plain, sizeof kGif87Plain);
    bad[4] = '8';
    EXPECT_FALSE(Decode(ImageLib::DecodeGif, bad)); // "GIF88"
    // Replaces everything from the image on with the trailer byte 0x3B, so the file ends in order
    // but holds no frame.
    std::string noImage = Bytes(kGif87Plain, sizeof kGif87Plain).substr(0, 25) + "\x3B";
    EXPECT_FALSE(Decode(ImageLib::DecodeGif, noImage));
    std::string zeroWidth = Bytes(kGif87Plain, sizeof kGif87Plain);
    // Bytes 38 and 39 hold the image's width, 40 and 41 its height. The offsets belong to
    // kGif87Plain and must follow any change to its layout.
    zeroWidth[38] = zeroWidth[39] = 0;
    EXPECT_FALSE(Decode(ImageLib::DecodeGif, zeroWidth));
    std::string huge = Bytes(kGif87Plain, sizeof kGif87Plain);
    huge[38] = huge[39] = huge[40] = huge[41] = char(0xFF); // 65535 x 65535 from a few bytes
    EXPECT_FALSE(Decode(ImageLib::DecodeGif, huge));
}

TEST(PngCodec, RoundTripThroughOurWriter) {
    testing_support::TempDir dir;
    // The set has a colour far brighter than its alpha (0x010203FF), so premultiplying anywhere on
    // the way would show.
    const std::vector<uint32_t> pixels = {0x00000000, 0x80FF0000, 0xFF00FF00, 0x010203FF, 0xFFFFFFFF, 0x7F7F7F7F};
    auto picture = MakePicture(3, 2, pixels);
    ASSERT_TRUE(ImageLib::SavePngImage(dir.Path() + "out.png", *picture));
    auto image = Decode(ImageLib::DecodePng, dir.Read("out.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(Pixels(*image), pixels);
}

TEST(PngCodec, LayoutsArriveAsBgra) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<uint32_t> pixels;
    };
    png_color_16 grey{};
    grey.gray = 0x40;
    // Grey 0x40 matches the transparent grey: its alpha becomes 0 and its colour stays. Palette
    // index 0 has alpha 0x80; index 1 lies past the one-entry alpha list and is opaque.
    // Sixteen-bit samples shrink to 8 bits, 0x1234 to 0x12. The byte 0x1B is 00 01 10 11 in bits,
    // and each 2-bit step is worth 0x55, so the row runs 0x00, 0x55, 0xAA, 0xFF.
    std::vector<Case> cases = {
        {"grey with tRNS", EncodePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0x40, 0x90}, {}, {}, &grey),
         {0x00404040, 0xFF909090}},
        {"palette with tRNS", EncodePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {{1, 2, 3}, {4, 5, 6}}, {0x80}),
         {0xFF040506, 0x80010203}},
        {"palette without tRNS", EncodePng(1, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0}, {{9, 8, 7}}),
         {0xFF090807}},
        {"16-bit RGB", EncodePng(1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
         {0xFF12569A}},
        {"2-bit grey", EncodePng(4, 1, PNG_COLOR_TYPE_GRAY, 2, false, {0x1B}), {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"grey and alpha", EncodePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {0x20, 0x30}), {0x30202020}},
    };
    // Interlaced: every row of the picture, de-interlaced.
    std::vector<uint8_t> rows;
    std::vector<uint32_t> expected;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // v is at most 8 * 16 + 8 = 136, so it fits a byte, and it differs for every pixel, so
            // a misplaced row or column shows. At x = 3, y = 2 it is 35 and the pixel is
            // 0xFF23DC07.
            uint8_t v = uint8_t(y * 16 + x);
            rows.insert(rows.end(), {v, uint8_t(255 - v), 7});
            expected.push_back(0xFF000000u | uint32_t(v) << 16 | uint32_t(255 - v) << 8 | 7);
        }
    // Nine is one more than the 8 x 8 Adam7 block, so blocks cut off at the right and bottom edges
    // are covered.
    cases.push_back({"interlaced", EncodePng(9, 9, PNG_COLOR_TYPE_RGB, 8, true, rows), expected});
    for (const Case& c : cases) {
        auto image = Decode(ImageLib::DecodePng, c.file);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(Pixels(*image), c.pixels) << c.what;
    }
}

TEST(PngCodec, RefusesBrokenFiles) {
    auto picture = MakePicture(2, 2, {1, 2, 3, 4});
    testing_support::TempDir dir;
    ASSERT_TRUE(ImageLib::SavePngImage(dir.Path() + "a.png", *picture));
    std::string file = dir.Read("a.png");
    EXPECT_FALSE(Decode(ImageLib::DecodePng, file.substr(0, file.size() - 20)));
    EXPECT_FALSE(Decode(ImageLib::DecodePng, ""));
    // A compressed byte changed on the way is caught by its chunk's CRC.
    std::string flipped = file;
    const size_t idat = flipped.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The data starts 4 bytes after the chunk's type, and its first two bytes are the zlib header,
    // so this flips a bit of the compressed stream itself.
    flipped[idat + 6] = char(flipped[idat + 6] ^ 0x10);
    EXPECT_FALSE(Decode(ImageLib::DecodePng, flipped));
    std::string wide = EncodePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0});
    // Claim 60000 x 60000 in the header (and fix its CRC): refused before allocating.
    wide[16] = wide[20] = 0, wide[17] = wide[21] = 0, wide[18] = wide[22] = char(0xEA), wide[19] = wide[23] = 0x60;
    // A chunk's CRC covers its type and data, here 4 + 13 bytes from offset 12, and is stored at
    // offset 29, high byte first. With a wrong CRC the file could be refused for that alone, and
    // the size check would go untested.
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(wide.data() + 12), 17));
    for (int k = 0; k < 4; ++k)
        wide[29 + k] = char(crc >> (24 - 8 * k));
    EXPECT_FALSE(Decode(ImageLib::DecodePng, wide));
}

TEST(JpegCodec, RoundTripIsOpaque) {
    testing_support::TempDir dir;
    // JPEG has no alpha, so the 0x40 given here is lost and 0xFF comes back. The colours may be
    // off by 2 because the coding is lossy.
    std::vector<uint32_t> pixels(64, 0x40C08040);
    auto picture = MakePicture(8, 8, pixels);
    ASSERT_TRUE(ImageLib::SaveJpegImage(dir.Path() + "out.jpg", *picture, 96));
    auto image = DecodeJpegBytes(dir.Read("out.jpg"));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 8);
    for (uint32_t p : Pixels(*image)) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(int((p >> 16) & 0xFF), 0xC0, 2);
        EXPECT_NEAR(int((p >> 8) & 0xFF), 0x80, 2);
        EXPECT_NEAR(int(p & 0xFF), 0x40, 2);
    }

    image = DecodeJpegBytes(EncodeGreyJpeg(4, 4, 0x66));
    ASSERT_TRUE(image);
    for (uint32_t p : Pixels(*image))
        EXPECT_EQ(p, 0xFF666666u);
}

TEST(JpegCodec, TruncatedFilesDecodeAsFarAsTheyGo) {
    std::string file = EncodeGreyJpeg(64, 64, 0x66);
    EXPECT_FALSE(DecodeJpegBytes(""));
    // The cut takes the 2-byte end marker and the 2 bytes before it. Width and opacity are checked
    // but not colour, which may suffer at the end of the picture.
    auto image = DecodeJpegBytes(file.substr(0, file.size() - 4));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    for (uint32_t p : Pixels(*image))
        EXPECT_EQ(p >> 24, 0xFFu);
}

// Two kinds of failure are tried: a picture without pixels and a folder that does not exist. The
// listing at the end also reports the missing folders if a writer created them.
TEST(ImageWriters, AFailedWriteLeavesNoFile) {
    testing_support::TempDir dir;
    auto empty = MakePicture(0, 0, {});
    EXPECT_FALSE(ImageLib::SaveJpegImage(dir.Path() + "e.jpg", *empty, 90));
    EXPECT_FALSE(ImageLib::SavePngImage(dir.Path() + "e.png", *empty));
    auto picture = MakePicture(1, 1, {0xFF000000});
    EXPECT_FALSE(ImageLib::SavePngImage(dir.Path() + "no/such/folder/e.png", *picture));
    // Nothing left behind, temporary files included.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST(J2kDecoder, LosslessPicturesLoadOpaque) {
    ImageLib::LoadJ2kCodecLibrary();
    std::vector<uint32_t> pixels;
    // Alpha and blue are i * 7, red i * 3 and green i * 5. The largest, 34 * 7 = 238, fits a byte,
    // so no channel carries into the next. Pixel 10 is 0x461E3246 and must come back as
    // 0xFF1E3246.
    for (int i = 0; i < 35; ++i)
        pixels.push_back(uint32_t(i * 7) << 24 | uint32_t(i * 0x030507));
    for (bool jp2 : {true, false}) {
        std::string file;
        ASSERT_TRUE(platform::EncodeJ2k(pixels.data(), 7, 5, true, jp2, file));
        ImageLib::MemorySource source(file.data(), file.size());
        auto image = ImageLib::DecodeJ2k(source);
        ASSERT_TRUE(image) << jp2;
        EXPECT_EQ(image->width, 7);
        EXPECT_EQ(image->height, 5);
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(image->pixels[i], pixels[i] | 0xFF000000u) << i;
    }
    const char junk[] = "not a JPEG-2000 file";
    ImageLib::MemorySource source(junk, sizeof junk);
    EXPECT_FALSE(ImageLib::DecodeJ2k(source));

    // Without the codec nothing loads.
    std::string file;
    // Encoded while the codec is still loaded, so the decoder gets a real JPEG-2000 file and has
    // only the freed library as a reason to refuse it.
    ASSERT_TRUE(platform::EncodeJ2k(pixels.data(), 7, 5, false, true, file));
    ImageLib::FreeJ2kCodecLibrary();
    ImageLib::MemorySource again(file.data(), file.size());
    EXPECT_FALSE(ImageLib::DecodeJ2k(again));
    // The codec is shared by the whole process, so it is loaded again for the tests that follow.
    ImageLib::LoadJ2kCodecLibrary();
}

} // namespace image_decode_test
