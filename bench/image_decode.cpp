// Decoding a 1024 x 768 PNG and JPEG with our decoders against libpng and libjpeg used
// directly (the "Direct" twins), both from the same bytes in memory and both into the
// same new picture of 32-bit words, blue, green, red, alpha in memory. Prints the ratio
// ours / direct of the medians for each format.
#include "framework/graphics/codecs/ImageLib.h"
#include "bench/RatioReporter.h"
#include "platform/FreshBuffers.h"

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

std::string pngBytes, jpegBytes;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A picture with smooth areas, edges and some noise, like a painted screen.
void MakeFiles() {
    char pattern[] = "/tmp/bench_image_decodeXXXXXX";
    std::string folder = std::string(mkdtemp(pattern)) + "/";
    ImageLib::Image image;
    image.Allocate(kWidth, kHeight);
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            uint32_t n = (noise >> 16) & 15;
            uint32_t r = (x * 255 / kWidth + n) & 0xFF, g = (y * 255 / kHeight + n) & 0xFF;
            uint32_t b = ((x / 64 + y / 64) & 1) ? 200 : 40;
            uint32_t a = x < 512 ? 0xFF : (x + y) & 0xFF;
            image.pixels[size_t(y) * kWidth + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
        }
    ImageLib::SavePngImage(folder + "picture.png", image);
    ImageLib::SaveJpegImage(folder + "picture.jpg", image, 90);
    pngBytes = ReadFile(folder + "picture.png");
    jpegBytes = ReadFile(folder + "picture.jpg");
    std::filesystem::remove_all(folder);
}

struct PngInput {
    const std::string* data;
    size_t pos;
};

// Like a loader, each decode makes a new picture (as the loaders make it).
void DirectPng(std::unique_ptr<uint32_t[]>& out) {
    out = platform::NewLargeArray<uint32_t>(size_t(kWidth) * kHeight);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngInput input{&pngBytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    png_set_read_fn(png, &input, [](png_structp p, png_bytep dst, png_size_t n) {
        auto* in = static_cast<PngInput*>(png_get_io_ptr(p));
        std::memcpy(dst, in->data->data() + in->pos, n);
        in->pos += n;
    });
    // The chunks' CRCs check the compressed bytes, as in the loader.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    // The transforms that take any PNG to these words, as a loader must.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < kHeight; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(out.get() + size_t(y) * kWidth), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void DirectJpeg(std::unique_ptr<uint32_t[]>& out) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpegBytes.data()), jpegBytes.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    out = platform::NewLargeArray<uint32_t>(size_t(cinfo.output_width) * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out.get() + size_t(cinfo.output_scanline) * cinfo.output_width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

void CountPixels(benchmark::State& state) {
    state.counters["pixels"] = benchmark::Counter(double(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Png(benchmark::State& state) {
    for (auto _ : state) {
        auto image = ImageLib::DecodePng(reinterpret_cast<const uint8_t*>(pngBytes.data()), pngBytes.size());
        benchmark::DoNotOptimize(image->pixels[0]);
    }
    CountPixels(state);
}
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond);

void BM_PngDirect(benchmark::State& state) {
    for (auto _ : state) {
        // Made and freed within the iteration, like the loader's picture.
        std::unique_ptr<uint32_t[]> out;
        DirectPng(out);
        benchmark::DoNotOptimize(out[0]);
    }
    CountPixels(state);
}
BENCHMARK(BM_PngDirect)->Unit(benchmark::kMillisecond);

void BM_Jpeg(benchmark::State& state) {
    for (auto _ : state) {
        ImageLib::MemorySource source(jpegBytes.data(), jpegBytes.size());
        auto image = ImageLib::DecodeJpeg(source);
        benchmark::DoNotOptimize(image->pixels[0]);
    }
    CountPixels(state);
}
BENCHMARK(BM_Jpeg)->Unit(benchmark::kMillisecond);

void BM_JpegDirect(benchmark::State& state) {
    for (auto _ : state) {
        // Made and freed within the iteration, like the loader's picture.
        std::unique_ptr<uint32_t[]> out;
        DirectJpeg(out);
        benchmark::DoNotOptimize(out[0]);
    }
    CountPixels(state);
}
BENCHMARK(BM_JpegDirect)->Unit(benchmark::kMillisecond);

} // namespace

// Both sides must make the same picture, or the ratio compares different work.
bool SamePictures() {
    std::unique_ptr<uint32_t[]> png, jpeg;
    DirectPng(png);
    DirectJpeg(jpeg);
    ImageLib::MemorySource source(jpegBytes.data(), jpegBytes.size());
    auto ourPng = ImageLib::DecodePng(reinterpret_cast<const uint8_t*>(pngBytes.data()), pngBytes.size());
    auto ourJpeg = ImageLib::DecodeJpeg(source);
    size_t bytes = size_t(kWidth) * kHeight * 4;
    return ourPng && ourJpeg && std::memcmp(ourPng->pixels.get(), png.get(), bytes) == 0 &&
           std::memcmp(ourJpeg->pixels.get(), jpeg.get(), bytes) == 0;
}

int main(int argc, char** argv) {
    MakeFiles();
    RequireSame(SamePictures(), "the decoders and their twins make different pictures");
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Direct", " (goal: at most 1.10)");
    reporter.SetCheck("", "same pixels");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
