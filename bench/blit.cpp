// Image draws through the drawing context into a 1024 x 768 opaque memory image: normal,
// tinted and additive blits of 64 x 64, 256 x 256 and 1024 x 768 sprites with soft alpha
// (enough copies of the small ones to cover the frame; tinted by a colour or faded by
// white with alpha), and a full-screen background drawn
// as a widget draws it (scale, rotate 0, translate: a matrix draw).
//
// Each scenario also times pixman doing the same job (OVER, or ADD for the additive blit,
// with the same rectangles; the tint as a solid component-alpha mask, the fade as a solid
// mask; the background with
// the same scale and nearest filtering) and prints ours / pixman: at most 1 is the goal.
#include "bench/RatioReporter.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform2D.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// A sprite with an opaque middle, a soft edge and transparent corners.
std::vector<uint32_t> Sprite(int w, int h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    const double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry, d = dx * dx + dy * dy;
            uint32_t a = d < 0.6 ? 255 : d < 1.0 ? uint32_t(255 * (1.0 - d) / 0.4) : 0;
            uint32_t r = uint32_t(x * 255 / w), g = uint32_t(y * 255 / h), b = uint32_t((x ^ y) & 0xFF);
            pixels[size_t(y) * size_t(w) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
        }
    return pixels;
}

std::vector<uint32_t> Background(int w, int h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] =
                0xFF000000u | uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 3) & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
    return pixels;
}

std::vector<uint32_t> Frame() { return std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xFF304050); }

// Positions of the copies of a w x h sprite that cover the frame once.
std::vector<std::pair<int, int>> Positions(int w, int h) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y + h <= kHeight; y += h)
        for (int x = 0; x + w <= kWidth; x += w)
            out.push_back({x, y});
    return out;
}

enum Mode { kNormal, kTinted, kFaded, kAdditive };
const Zestra::Color kTint(255, 200, 150, 200);
// A fade: white with alpha, as widgets fade their images.
const Zestra::Color kFade(255, 255, 255, 160);

void SetPixels(benchmark::State& state, double pixels) {
    state.counters["Mpix/s"] = benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void Ours(benchmark::State& state, int size, Mode mode) {
    const int w = size, h = size == 1024 ? 768 : size;
    std::vector<uint32_t> spritePixels = Sprite(w, h), framePixels = Frame();
    Zestra::MemoryImage sprite, frame;
    sprite.SetBits(spritePixels.data(), w, h, true);
    frame.SetBits(framePixels.data(), kWidth, kHeight, true);
    const auto positions = Positions(w, h);
    Zestra::Graphics g(&frame);
    if (mode == kTinted || mode == kFaded) {
        g.SetColorizeImages(true);
        g.SetColor(mode == kTinted ? kTint : kFade);
    }
    if (mode == kAdditive)
        g.SetDrawMode(Zestra::DRAWMODE_ADDITIVE);
    for (auto _ : state) {
        for (const auto& p : positions)
            g.DrawImage(&sprite, p.first, p.second);
        benchmark::DoNotOptimize(frame.PeekBits());
    }
    SetPixels(state, double(positions.size()) * w * h);
}

void OursBackground(benchmark::State& state) {
    std::vector<uint32_t> pixels = Background(800, 600), framePixels = Frame();
    Zestra::MemoryImage background, frame;
    background.SetBits(pixels.data(), 800, 600, true);
    frame.SetBits(framePixels.data(), kWidth, kHeight, true);
    Zestra::Graphics g(&frame);
    for (auto _ : state) {
        Zestra::Transform2D t;
        t.Scale(kWidth / 800.0f, kHeight / 600.0f);
        t.RotateDeg(0);
        t.Translate(kWidth / 2.0f, kHeight / 2.0f);
        g.DrawImageTransformed(&background, t, Zestra::IntRect(0, 0, 800, 600));
        benchmark::DoNotOptimize(frame.PeekBits());
    }
    SetPixels(state, double(kWidth) * kHeight);
}

#ifdef HAVE_PIXMAN

// Premultiplied, as pixman composites.
std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t p = pixels[i], a = p >> 24;
        uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return out;
}

void Pixman(benchmark::State& state, int size, Mode mode) {
    const int w = size, h = size == 1024 ? 768 : size;
    std::vector<uint32_t> spritePixels = Premultiplied(Sprite(w, h)), framePixels = Frame();
    pixman_image_t* sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, spritePixels.data(), w * 4);
    pixman_image_t* frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, framePixels.data(), kWidth * 4);
    pixman_image_t* mask = nullptr;
    if (mode == kTinted) {
        pixman_color_t c = {uint16_t(kTint.r * kTint.a / 255 * 257), uint16_t(kTint.g * kTint.a / 255 * 257),
                            uint16_t(kTint.b * kTint.a / 255 * 257), uint16_t(kTint.a * 257)};
        mask = pixman_image_create_solid_fill(&c);
        pixman_image_set_component_alpha(mask, 1);
    } else if (mode == kFaded) {
        pixman_color_t c = {uint16_t(kFade.a * 257), uint16_t(kFade.a * 257), uint16_t(kFade.a * 257),
                            uint16_t(kFade.a * 257)};
        mask = pixman_image_create_solid_fill(&c);
    }
    const pixman_op_t op = mode == kAdditive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    const auto positions = Positions(w, h);
    for (auto _ : state) {
        for (const auto& p : positions)
            pixman_image_composite32(op, sprite, mask, frame, 0, 0, 0, 0, p.first, p.second, w, h);
        benchmark::DoNotOptimize(framePixels.data());
    }
    SetPixels(state, double(positions.size()) * w * h);
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(sprite);
    pixman_image_unref(frame);
}

void PixmanBackground(benchmark::State& state) {
    std::vector<uint32_t> pixels = Background(800, 600), framePixels = Frame();
    pixman_image_t* background = pixman_image_create_bits(PIXMAN_a8r8g8b8, 800, 600, pixels.data(), 800 * 4);
    pixman_image_t* frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, framePixels.data(), kWidth * 4);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(800.0 / kWidth),
                                pixman_double_to_fixed(600.0 / kHeight));
    pixman_image_set_transform(background, &transform);
    pixman_image_set_filter(background, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, background, nullptr, frame, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(framePixels.data());
    }
    SetPixels(state, double(kWidth) * kHeight);
    pixman_image_unref(background);
    pixman_image_unref(frame);
}

#endif

void Register() {
    const char* modeNames[] = {"Normal", "Tinted", "Faded", "Additive"};
    for (int size : {64, 256, 1024})
        for (Mode mode : {kNormal, kTinted, kFaded, kAdditive}) {
            std::string name = std::string("BM_") + modeNames[mode] + (size == 1024 ? "1024x768" : std::to_string(size) + "x" + std::to_string(size));
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { Ours(s, size, mode); })
                ->Unit(benchmark::kMicrosecond);
#ifdef HAVE_PIXMAN
            benchmark::RegisterBenchmark((name + "Pixman").c_str(), [=](benchmark::State& s) { Pixman(s, size, mode); })
                ->Unit(benchmark::kMicrosecond);
#endif
        }
    benchmark::RegisterBenchmark("BM_Background", OursBackground)->Unit(benchmark::kMicrosecond);
#ifdef HAVE_PIXMAN
    benchmark::RegisterBenchmark("BM_BackgroundPixman", PixmanBackground)->Unit(benchmark::kMicrosecond);
#endif
}

} // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("Pixman", " (goal <= 1)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
