// Decoding a 1024 x 768 PNG and JPEG through our loaders (group file system included)
// against libpng and libjpeg used directly on the same bytes in memory (the "Direct"
// twins). Prints the ratio ours / direct for each format.
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/ImageLib.h"
#include "bench/RatioReporter.h"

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

std::string folder;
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
    folder = std::string(mkdtemp(pattern)) + "/";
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
    Zestra::InitGroupFileSystem(folder);
}

struct PngInput {
    const std::string* data;
    size_t pos;
};

// Like a loader, each decode makes a new picture.
void DirectPng(std::unique_ptr<uint32_t[]>& out) {
    out.reset(new uint32_t[size_t(kWidth) * kHeight]);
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
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    for (int y = 0; y < kHeight; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(out.get() + size_t(y) * kWidth), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

void DirectJpeg(std::unique_ptr<uint8_t[]>& out) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpegBytes.data()), jpegBytes.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    out.reset(new uint8_t[size_t(cinfo.output_width) * cinfo.output_height * 3]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.get() + size_t(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

void BM_Png(benchmark::State& state) {
    for (auto _ : state) {
        auto image = ImageLib::LoadPngImage("picture.png");
        benchmark::DoNotOptimize(image->pixels[0]);
    }
}
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond);

void BM_PngDirect(benchmark::State& state) {
    std::unique_ptr<uint32_t[]> out;
    for (auto _ : state) {
        DirectPng(out);
        benchmark::DoNotOptimize(out[0]);
    }
}
BENCHMARK(BM_PngDirect)->Unit(benchmark::kMillisecond);

void BM_Jpeg(benchmark::State& state) {
    for (auto _ : state) {
        auto image = ImageLib::LoadJpegImage("picture.jpg");
        benchmark::DoNotOptimize(image->pixels[0]);
    }
}
BENCHMARK(BM_Jpeg)->Unit(benchmark::kMillisecond);

void BM_JpegDirect(benchmark::State& state) {
    std::unique_ptr<uint8_t[]> out;
    for (auto _ : state) {
        DirectJpeg(out);
        benchmark::DoNotOptimize(out[0]);
    }
}
BENCHMARK(BM_JpegDirect)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    MakeFiles();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("Direct", " (goal: at most 1.10)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Zestra::ReleaseGroupFileSystem();
    std::filesystem::remove_all(folder);
    return 0;
}
