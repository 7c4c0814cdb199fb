// Image draws through the drawing context into a 1024 x 768 opaque memory image: normal,
// tinted and additive blits of 64 x 64, 256 x 256 and 1024 x 768 sprites with soft alpha
// (enough copies of the small ones to cover the frame; tinted by a colour or faded by
// white with alpha), a full-screen background drawn as a widget draws it (scale, rotate 0,
// translate: a matrix draw), scaled from 800 x 600 and unscaled (a translate-only draw).
//
// Each scenario also has pixman do the same job and prints ours / pixman (goal: at most
// 1): OVER, or ADD for the additive blit, with the same rectangles, the sprites
// premultiplied; the tint as a solid component-alpha mask, the fade as a solid mask; the
// background an x8r8g8b8 picture with the same scale and nearest filtering. Before timing,
// both sides draw once into the same frame and their pixels are compared. The full-screen
// tinted and faded blits and the unscaled background are also set against a memcpy of
// the frame (goals: at most 2 and 1.1).
#include "bench/PixelDifference.h"
#include "bench/RatioReporter.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform2D.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// The largest difference of a colour channel allowed between the two sides: pixman
// rounds where the game's arithmetic truncates. A tint differs more: pixman's
// component-alpha mask also tints the share of the destination that shows through.
constexpr int kTolerance = 4, kTintTolerance = 28;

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

// The backgrounds: 800 x 600 scaled to the frame, or the frame's size placed unscaled.
enum BackgroundKind { kScaled, kUnscaled };

void SetPixels(benchmark::State& state, double pixels) {
    state.counters["pixels"] = benchmark::Counter(pixels * double(state.iterations()), benchmark::Counter::kIsRate);
}

std::string Name(int size, Mode mode) {
    const char* modeNames[] = {"Normal", "Tinted", "Faded", "Additive"};
    return std::string("BM_") + modeNames[mode] +
           (size == 1024 ? "1024x768" : std::to_string(size) + "x" + std::to_string(size));
}

// ---- ours ----

class OurBlits {
public:
    OurBlits(int size, Mode mode) : w_(size), h_(size == 1024 ? 768 : size), positions_(Positions(w_, h_)) {
        std::vector<uint32_t> spritePixels = Sprite(w_, h_), framePixels = Frame();
        sprite_.SetBits(spritePixels.data(), w_, h_, true);
        frame.SetBits(framePixels.data(), kWidth, kHeight, true);
        g_ = std::make_unique<Zestra::Graphics>(&frame);
        if (mode == kTinted || mode == kFaded) {
            g_->SetColorizeImages(true);
            g_->SetColor(mode == kTinted ? kTint : kFade);
        }
        if (mode == kAdditive)
            g_->SetDrawMode(Zestra::DRAWMODE_ADDITIVE);
    }
    void Draw() {
        for (const auto& p : positions_)
            g_->DrawImage(&sprite_, p.first, p.second);
    }
    double Pixels() const { return double(positions_.size()) * w_ * h_; }
    Zestra::MemoryImage frame;

private:
    int w_, h_;
    std::vector<std::pair<int, int>> positions_;
    Zestra::MemoryImage sprite_;
    std::unique_ptr<Zestra::Graphics> g_;
};

class OurBackground {
public:
    explicit OurBackground(BackgroundKind kind) : w_(kind == kScaled ? 800 : kWidth), h_(kind == kScaled ? 600 : kHeight) {
        std::vector<uint32_t> pixels = Background(w_, h_), framePixels = Frame();
        background_.SetBits(pixels.data(), w_, h_, true);
        frame.SetBits(framePixels.data(), kWidth, kHeight, true);
        g_ = std::make_unique<Zestra::Graphics>(&frame);
    }
    void Draw() {
        Zestra::Transform2D t;
        t.Scale(float(kWidth) / float(w_), float(kHeight) / float(h_));
        t.RotateDeg(0);
        t.Translate(kWidth / 2.0f, kHeight / 2.0f);
        g_->DrawImageTransformed(&background_, t, Zestra::IntRect(0, 0, w_, h_));
    }
    Zestra::MemoryImage frame;

private:
    int w_, h_;
    Zestra::MemoryImage background_;
    std::unique_ptr<Zestra::Graphics> g_;
};

void Ours(benchmark::State& state, int size, Mode mode) {
    OurBlits blits(size, mode);
    for (auto _ : state) {
        blits.Draw();
        benchmark::DoNotOptimize(blits.frame.PeekBits());
    }
    SetPixels(state, blits.Pixels());
}

void OursBackground(benchmark::State& state, BackgroundKind kind) {
    OurBackground background(kind);
    for (auto _ : state) {
        background.Draw();
        benchmark::DoNotOptimize(background.frame.PeekBits());
    }
    SetPixels(state, double(kWidth) * kHeight);
}

// A copy of the whole frame: the least any full-screen draw costs.
void Memcpy(benchmark::State& state) {
    std::vector<uint32_t> from = Background(kWidth, kHeight), to = Frame();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetPixels(state, double(kWidth) * kHeight);
}

#ifdef HAVE_PIXMAN
// ---- pixman ----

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

class PixmanBlits {
public:
    PixmanBlits(int size, Mode mode)
        : w_(size), h_(size == 1024 ? 768 : size), positions_(Positions(w_, h_)),
          op_(mode == kAdditive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER), spritePixels_(Premultiplied(Sprite(w_, h_))),
          frame(Frame()) {
        sprite_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, w_, h_, spritePixels_.data(), w_ * 4);
        frame_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
        if (mode == kTinted) {
            pixman_color_t c = {uint16_t(kTint.r * kTint.a / 255 * 257), uint16_t(kTint.g * kTint.a / 255 * 257),
                                uint16_t(kTint.b * kTint.a / 255 * 257), uint16_t(kTint.a * 257)};
            mask_ = pixman_image_create_solid_fill(&c);
            pixman_image_set_component_alpha(mask_, 1);
        } else if (mode == kFaded) {
            pixman_color_t c = {uint16_t(kFade.a * 257), uint16_t(kFade.a * 257), uint16_t(kFade.a * 257),
                                uint16_t(kFade.a * 257)};
            mask_ = pixman_image_create_solid_fill(&c);
        }
    }
    ~PixmanBlits() {
        for (pixman_image_t* image : {sprite_, frame_, mask_})
            if (image)
                pixman_image_unref(image);
    }
    void Draw() {
        for (const auto& p : positions_)
            pixman_image_composite32(op_, sprite_, mask_, frame_, 0, 0, 0, 0, p.first, p.second, w_, h_);
    }
    double Pixels() const { return double(positions_.size()) * w_ * h_; }

private:
    int w_, h_;
    std::vector<std::pair<int, int>> positions_;
    pixman_op_t op_;
    std::vector<uint32_t> spritePixels_;

public:
    std::vector<uint32_t> frame;

private:
    pixman_image_t *sprite_ = nullptr, *frame_ = nullptr, *mask_ = nullptr;
};

class PixmanBackground {
public:
    explicit PixmanBackground(BackgroundKind kind)
        : w_(kind == kScaled ? 800 : kWidth), h_(kind == kScaled ? 600 : kHeight), pixels_(Background(w_, h_)),
          frame(Frame()) {
        background_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, w_, h_, pixels_.data(), w_ * 4);
        frame_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
        if (kind == kScaled) {
            pixman_transform_t transform;
            pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(w_) / kWidth),
                                        pixman_double_to_fixed(double(h_) / kHeight));
            pixman_image_set_transform(background_, &transform);
            pixman_image_set_filter(background_, PIXMAN_FILTER_NEAREST, nullptr, 0);
        }
    }
    ~PixmanBackground() {
        pixman_image_unref(background_);
        pixman_image_unref(frame_);
    }
    // The game's matrix draw covers the pixel centres inside the picture's corners, which
    // lie half a pixel up and left of the pixels': the last column and row stay as they were.
    void Draw() {
        pixman_image_composite32(PIXMAN_OP_OVER, background_, nullptr, frame_, 0, 0, 0, 0, 0, 0, kWidth - 1,
                                 kHeight - 1);
    }

private:
    int w_, h_;
    std::vector<uint32_t> pixels_;

public:
    std::vector<uint32_t> frame;

private:
    pixman_image_t *background_ = nullptr, *frame_ = nullptr;
};

void Pixman(benchmark::State& state, int size, Mode mode) {
    PixmanBlits blits(size, mode);
    for (auto _ : state) {
        blits.Draw();
        benchmark::DoNotOptimize(blits.frame.data());
    }
    SetPixels(state, blits.Pixels());
}

void PixmanBackgroundDraw(benchmark::State& state, BackgroundKind kind) {
    PixmanBackground background(kind);
    for (auto _ : state) {
        background.Draw();
        benchmark::DoNotOptimize(background.frame.data());
    }
    SetPixels(state, double(kWidth) * kHeight);
}

// The largest channel difference of the two frames.
int MostApart(const uint32_t* a, const std::vector<uint32_t>& b) { return ComparePixels(a, b.data(), b.size(), 0).most; }

// Both sides draw each scenario once into a fresh frame.
bool SamePixels() {
    for (int size : {64, 256, 1024})
        for (Mode mode : {kNormal, kTinted, kFaded, kAdditive}) {
            OurBlits ours(size, mode);
            PixmanBlits theirs(size, mode);
            ours.Draw();
            theirs.Draw();
            const int apart = MostApart(ours.frame.GetBits(), theirs.frame);
            if (apart > (mode == kTinted ? kTintTolerance : kTolerance)) {
                std::printf("%s: largest channel difference to pixman %d\n", Name(size, mode).c_str(), apart);
                return false;
            }
        }
    for (BackgroundKind kind : {kScaled, kUnscaled}) {
        OurBackground ours(kind);
        PixmanBackground theirs(kind);
        ours.Draw();
        theirs.Draw();
        const int apart = MostApart(ours.frame.GetBits(), theirs.frame);
        if (apart > kTolerance) {
            std::printf("background: largest channel difference to pixman %d\n", apart);
            return false;
        }
    }
    return true;
}
#endif

void Register() {
    for (int size : {64, 256, 1024})
        for (Mode mode : {kNormal, kTinted, kFaded, kAdditive}) {
            const std::string name = Name(size, mode);
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { Ours(s, size, mode); })
                ->Unit(benchmark::kMicrosecond);
#ifdef HAVE_PIXMAN
            benchmark::RegisterBenchmark((name + "Pixman").c_str(), [=](benchmark::State& s) { Pixman(s, size, mode); })
                ->Unit(benchmark::kMicrosecond);
#endif
        }
    const std::pair<const char*, BackgroundKind> backgrounds[] = {{"BM_Background", kScaled},
                                                                 {"BM_UnscaledBackground", kUnscaled}};
    for (const auto& [name, kind] : backgrounds) {
        const BackgroundKind k = kind;
        benchmark::RegisterBenchmark(name, [=](benchmark::State& s) { OursBackground(s, k); })
            ->Unit(benchmark::kMicrosecond);
#ifdef HAVE_PIXMAN
        benchmark::RegisterBenchmark((std::string(name) + "Pixman").c_str(),
                                     [=](benchmark::State& s) { PixmanBackgroundDraw(s, k); })
            ->Unit(benchmark::kMicrosecond);
#endif
    }
    for (const std::string& name : {Name(1024, kTinted), Name(1024, kFaded), std::string("BM_UnscaledBackground")})
        benchmark::RegisterBenchmark((name + "Memcpy").c_str(), Memcpy)->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
#ifdef HAVE_PIXMAN
    RequireSame(SamePixels(), "pixman draws other pixels");
#endif
    Register();
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Pixman", " (goal <= 1)");
    reporter.AddTwin("Memcpy", "memcpy", " (goal <= 2; unscaled background <= 1.1)");
    reporter.SetCheck("", "same pixels as pixman within " + std::to_string(kTolerance));
    reporter.SetCheck("BM_Tinted", "same pixels as pixman within " + std::to_string(kTintTolerance) +
                                       ", pixman tinting what shows through");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
