// 800 glyphs of a 16-point bitmap font drawn per frame into an opaque 1024 x 768 32-bit
// memory image, against pixman compositing the same glyph rectangles (solid colour through
// the glyph strip's alpha, OVER) at the same places. Before timing, both sides draw the
// text once into a fresh frame and the pixels are compared. Prints the ratio.
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "bench/PixelDifference.h"
#include "bench/RatioReporter.h"
#include "tools/sampledata/FontMaker.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the same laid-out text through the game's ImageFont and through pixman. Scene is built
// once and shared: it writes and loads a font, makes 20 lines, and records for each glyph where it
// lands and where it lies in the strip. DrawOurs draws the lines through the font, while
// PixmanText replays the recorded rectangles from a premultiplied copy of the strip. SamePixels
// must pass before the benchmarks run, since the ratio means something only when both sides paint
// the same text.
constexpr int kWidth = 1024, kHeight = 768;
const Zestra::Color kColor(40, 60, 200);
constexpr uint32_t kBackground = 0xFF203040;
// The largest channel difference allowed: pixman rounds where the game truncates.
constexpr int kTolerance = 4;

// The constructor's order matters: the font files are written before the group file system is
// opened on their folder, and the font must exist before its glyph rectangles can be recorded. The
// process id in the folder's name keeps simultaneous runs apart.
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
            // Pairs the i-th rectangle with the i-th character, which holds only while each
            // character yields one rectangle; a space that yielded none would shift the later
            // pairs. The source rectangle is found through charMap, as the layer's rects are
            // indexed by mapped character.
            for (size_t i = 0; i < rects.size(); ++i) {
                unsigned char c = font->GetDescription()->charMap[(unsigned char)lines[size_t(line)][i]];
                glyphs.push_back({rects[i], active.rects[c]});
            }
        }
        // The source rectangles belong to this layer's image, so pixman's copy is made from it.
        // The pointer is borrowed from the font and is dead once the font is reset.
        strip = static_cast<Zestra::MemoryImage*>(font->GetActiveLayers()[0]->image);
    }
    ~Scene() {
        // The font goes first, while the strip image it was given still exists. The error code
        // keeps a failed removal from throwing out of the destructor.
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

// The start positions must stay equal to those in Scene's constructor, or the recorded rectangles
// no longer match this text.
void DrawOurs(Scene& s, Zestra::Graphics& g) {
    for (int line = 0; line < 20; ++line)
        s.font->DrawString(&g, 20, 40 + line * 34, s.lines[size_t(line)], kColor, Zestra::IntRect());
}

void BM_Glyphs800(benchmark::State& state) {
    Scene& s = GetScene();
    Zestra::Graphics g(s.target.get());
    for (auto _ : state) {
        DrawOurs(s, g);
        benchmark::DoNotOptimize(s.target->PeekBits());
    }
    state.counters["glyphs"] = double(s.glyphs.size());
}
BENCHMARK(BM_Glyphs800)->Unit(benchmark::kMicrosecond);

// The glyphs through pixman into a frame of its own.
class PixmanText {
public:
    // Pixman works directly on the memory of premultiplied_ and frame, so neither vector may be
    // resized after this. The images are released in the destructor's body, before the vectors are
    // freed.
    explicit PixmanText(Scene& s) : s_(s), frame(size_t(kWidth) * kHeight, kBackground) {
        // The same glyph pixels as premultiplied ARGB for pixman.
        const uint32_t* bits = s.strip->GetBits();
        premultiplied_.resize(size_t(s.strip->width) * size_t(s.strip->height));
        for (size_t i = 0; i < premultiplied_.size(); ++i) {
            uint32_t a = bits[i] >> 24;
            // Adding 127 rounds to the nearest value: 150 at alpha 100 gives 15127 / 255 = 59,
            // where plain division gives 58.
            auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
            premultiplied_[i] =
                a << 24 | m((bits[i] >> 16) & 0xFF) << 16 | m((bits[i] >> 8) & 0xFF) << 8 | m(bits[i] & 0xFF);
        }
        mask_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.strip->width, s.strip->height, premultiplied_.data(),
                                         s.strip->width * 4);
        dest_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
        // Multiplying by 257 spreads 8 bits over 16, so 255 becomes 65535 and the blue of 200
        // becomes 51400. With full alpha the premultiplied colour equals the plain one.
        pixman_color_t colour = {uint16_t(kColor.r * 257), uint16_t(kColor.g * 257), uint16_t(kColor.b * 257),
                                 0xFFFF};
        solid_ = pixman_image_create_solid_fill(&colour);
    }
    ~PixmanText() {
        pixman_image_unref(solid_);
        pixman_image_unref(dest_);
        pixman_image_unref(mask_);
    }
    void Draw() {
        for (const Scene::Glyph& gl : s_.glyphs)
            pixman_image_composite32(PIXMAN_OP_OVER, solid_, mask_, dest_, 0, 0, gl.source.x, gl.source.y, gl.at.x,
                                     gl.at.y, gl.source.width, gl.source.height);
    }

private:
    Scene& s_;
    std::vector<uint32_t> premultiplied_;

public:
    std::vector<uint32_t> frame;

private:
    pixman_image_t *mask_ = nullptr, *dest_ = nullptr, *solid_ = nullptr;
};

void BM_Glyphs800Pixman(benchmark::State& state) {
    // Built outside the loop, so premultiplying the strip is not timed.
    PixmanText text(GetScene());
    for (auto _ : state) {
        text.Draw();
        benchmark::DoNotOptimize(text.frame.data());
    }
}
BENCHMARK(BM_Glyphs800Pixman)->Unit(benchmark::kMicrosecond);

// Both sides' text on fresh frames.
bool SamePixels() {
    // The shared target will not do here: it was used while the rectangles were recorded, and
    // drawing again over partly covered pixels moves them closer to the text colour. Each side
    // therefore draws once on its own background.
    Scene& s = GetScene();
    std::vector<uint32_t> screen(size_t(kWidth) * kHeight, kBackground);
    Zestra::MemoryImage ours;
    ours.SetBits(screen.data(), kWidth, kHeight, true);
    Zestra::Graphics g(&ours);
    DrawOurs(s, g);
    PixmanText theirs(s);
    theirs.Draw();
    const std::vector<uint32_t> background(screen.size(), kBackground);
    const PixelDifference d =
        ComparePixels(ours.GetBits(), theirs.frame.data(), screen.size(), kTolerance, background.data());
    return d.ours > 0 && d.most <= kTolerance;
}

} // namespace

int main(int argc, char** argv) {
    RequireSame(SamePixels(), "pixman draws other pixels");
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Pixman", " (goal <= 1.0)");
    reporter.SetCheck("", "same pixels as pixman within " + std::to_string(kTolerance));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
