// 800 glyphs of a 16-point bitmap font drawn per frame into an opaque 1024 x 768 32-bit
// memory image, against pixman compositing the same glyph rectangles (solid colour through the
// glyph strip's alpha, OVER) at the same places. Prints the ratio.
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "bench/RatioReporter.h"
#include "tools/sampledata/FontMaker.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
const Zestra::Color kColor(40, 60, 200);
constexpr uint32_t kBackground = 0xFF203040;

struct Scene {
    Scene() {
        folder = std::filesystem::temp_directory_path() / ("bench_image_font_" + std::to_string(getpid()));
        sampledata::BitmapFontSpec spec;
        spec.pixelHeight = 21; // 16 points at 96 pixels per inch
        spec.pointSize = 16;
        auto files = sampledata::MakeBitmapFont(folder.string(), "fonts", "body", spec);
        Zestra::InitGroupFileSystem(folder.string());
        // A glyph-strip font: it needs no application to load its image.
        std::unique_ptr<ImageLib::Image> png = ImageLib::LoadImageByName(files.image, false);
        stripImage = std::make_unique<Zestra::MemoryImage>();
        stripImage->SetBits(png->pixels.get(), png->width, png->height, true);
        stripImage->Palettize();
        font = std::make_unique<Zestra::ImageFont>(stripImage.get(), files.widths);
        // 20 lines of 40 glyphs.
        const std::string letters = "The quick brown fox jumps over lazy dogs";
        for (int line = 0; line < 20; ++line) {
            std::string text;
            for (int i = 0; i < 40; ++i) {
                char c = letters[size_t(line * 7 + i) % letters.size()];
                text += c == ' ' ? 'x' : c; // every character a glyph
            }
            lines.push_back(text);
        }
        // An opaque screen, as the game's is.
        target = std::make_unique<Zestra::MemoryImage>();
        std::vector<uint32_t> screen(size_t(kWidth) * kHeight, kBackground);
        target->SetBits(screen.data(), kWidth, kHeight, true);
        // The glyph rectangles the font draws, for pixman.
        Zestra::Graphics g(target.get());
        for (int line = 0; line < 20; ++line) {
            std::vector<Zestra::IntRect> rects;
            font->DrawStringSingleByte(&g, 20, 40 + line * 34, lines[size_t(line)], kColor, Zestra::IntRect(),
                                       &rects, nullptr);
            const auto& active = *font->GetActiveLayers()[0];
            for (size_t i = 0; i < rects.size(); ++i) {
                unsigned char c = font->GetDescription()->charMap[(unsigned char)lines[size_t(line)][i]];
                glyphs.push_back({rects[i], active.rects[c]});
            }
        }
        strip = static_cast<Zestra::MemoryImage*>(font->GetActiveLayers()[0]->image);
    }
    ~Scene() {
        font.reset();
        Zestra::ReleaseGroupFileSystem();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    struct Glyph {
        Zestra::IntRect at, source;
    };
    std::filesystem::path folder;
    std::unique_ptr<Zestra::MemoryImage> stripImage;
    std::unique_ptr<Zestra::ImageFont> font;
    std::vector<std::string> lines;
    std::unique_ptr<Zestra::MemoryImage> target;
    Zestra::MemoryImage* strip = nullptr;
    std::vector<Glyph> glyphs;
};

Scene& GetScene() {
    static Scene scene;
    return scene;
}

void BM_Glyphs800(benchmark::State& state) {
    Scene& s = GetScene();
    Zestra::Graphics g(s.target.get());
    for (auto _ : state) {
        for (int line = 0; line < 20; ++line)
            s.font->DrawString(&g, 20, 40 + line * 34, s.lines[size_t(line)], kColor, Zestra::IntRect());
        benchmark::DoNotOptimize(s.target->PeekBits());
    }
    state.counters["glyphs"] = double(s.glyphs.size());
}
BENCHMARK(BM_Glyphs800)->Unit(benchmark::kMicrosecond);

void BM_Glyphs800Pixman(benchmark::State& state) {
    Scene& s = GetScene();
    // The same glyph pixels as premultiplied ARGB for pixman.
    const uint32_t* bits = s.strip->GetBits();
    std::vector<uint32_t> premultiplied(size_t(s.strip->width) * size_t(s.strip->height));
    for (size_t i = 0; i < premultiplied.size(); ++i) {
        uint32_t a = bits[i] >> 24;
        auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
        premultiplied[i] = a << 24 | m((bits[i] >> 16) & 0xFF) << 16 | m((bits[i] >> 8) & 0xFF) << 8 | m(bits[i] & 0xFF);
    }
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight, kBackground);
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.strip->width, s.strip->height,
                                                    premultiplied.data(), s.strip->width * 4);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
    pixman_color_t colour = {uint16_t(kColor.r * 257), uint16_t(kColor.g * 257), uint16_t(kColor.b * 257), 0xFFFF};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
    for (auto _ : state) {
        for (const Scene::Glyph& gl : s.glyphs)
            pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dest, 0, 0, gl.source.x, gl.source.y, gl.at.x,
                                     gl.at.y, gl.source.width, gl.source.height);
        benchmark::DoNotOptimize(frame.data());
    }
    pixman_image_unref(solid);
    pixman_image_unref(dest);
    pixman_image_unref(mask);
}
BENCHMARK(BM_Glyphs800Pixman)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("Pixman");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
