// Software triangle rasteriser on a 1024 x 768 frame with a 256 x 256 texture (soft alpha
// disc plus noise): full-screen rotated quads, 5,000 sprites of 96 x 96 and 50,000 quads
// of 12 x 12, drawn as four-vertex strips like the matrix draw makes them.
//
// Each run also times the same quads done by pixman (bilinear, OVER) and a memcpy of the
// frame, and reports our time as ratios of theirs: x_pixman <= 1 means at least as fast.
#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterizeTriangleStrip.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTextureSize = 256;

struct Quad {
    double scale, angle, x, y;  // centre position, uniform scale of the texture
};

enum Scenario { kFullScreen, kSprites, kSmallQuads };

std::vector<Quad> MakeQuads(Scenario scenario) {
    std::mt19937 random(1234);
    auto uniform = [&](double low, double high) { return low + (high - low) * double(random()) / 4294967295.0; };
    std::vector<Quad> quads;
    switch (scenario) {
    case kFullScreen:
        // Rotated enough to cover the whole frame.
        for (double angle : {0.3, 1.1, 2.0, 2.9})
            quads.push_back({1300.0 / kTextureSize, angle, kWidth / 2.0, kHeight / 2.0});
        break;
    case kSprites:
        for (int i = 0; i < 5000; ++i)
            quads.push_back({96.0 / kTextureSize, uniform(0, 6.283), uniform(0, kWidth), uniform(0, kHeight)});
        break;
    case kSmallQuads:
        for (int i = 0; i < 50000; ++i)
            quads.push_back({12.0 / kTextureSize, uniform(0, 6.283), uniform(0, kWidth), uniform(0, kHeight)});
        break;
    }
    return quads;
}

// Corners of a quad in destination coordinates (pixel centres on whole numbers).
void Corners(const Quad& q, double out[4][2]) {
    const double half = kTextureSize / 2.0;
    const double local[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
    double c = std::cos(q.angle) * q.scale, s = std::sin(q.angle) * q.scale;
    for (int i = 0; i < 4; ++i) {
        out[i][0] = c * local[i][0] - s * local[i][1] + q.x - 0.5;
        out[i][1] = s * local[i][0] + c * local[i][1] + q.y - 0.5;
    }
}

// Area of the quad inside the frame: the pixels the walk visits, near enough.
double VisibleArea(const Quad& q) {
    double c[4][2];
    Corners(q, c);
    std::vector<std::pair<double, double>> poly = {{c[0][0], c[0][1]}, {c[1][0], c[1][1]}, {c[3][0], c[3][1]},
                                                   {c[2][0], c[2][1]}};
    auto cut = [&](auto inside, auto cross) {
        std::vector<std::pair<double, double>> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            auto a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(a)) {
                out.push_back(a);
                if (!inside(b))
                    out.push_back(cross(a, b));
            } else if (inside(b)) {
                out.push_back(cross(a, b));
            }
        }
        poly = out;
    };
    auto atX = [](double x) {
        return [x](std::pair<double, double> a, std::pair<double, double> b) {
            double t = (x - a.first) / (b.first - a.first);
            return std::make_pair(x, a.second + t * (b.second - a.second));
        };
    };
    auto atY = [](double y) {
        return [y](std::pair<double, double> a, std::pair<double, double> b) {
            double t = (y - a.second) / (b.second - a.second);
            return std::make_pair(a.first + t * (b.first - a.first), y);
        };
    };
    cut([](auto p) { return p.first >= 0; }, atX(0));
    cut([](auto p) { return p.first <= kWidth; }, atX(kWidth));
    cut([](auto p) { return p.second >= 0; }, atY(0));
    cut([](auto p) { return p.second <= kHeight; }, atY(kHeight));
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        auto a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.first * b.second - b.first * a.second;
    }
    return std::fabs(area) / 2;
}

struct Frame {
    std::vector<uint32_t> texture;       // straight ARGB
    std::vector<uint32_t> premultiplied; // the same for pixman
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> copy;

    Frame() : texture(kTextureSize * kTextureSize), premultiplied(texture.size()), pixels(kWidth * kHeight),
              copy(pixels.size()) {
        std::mt19937 random(42);
        for (int y = 0; y < kTextureSize; ++y) {
            for (int x = 0; x < kTextureSize; ++x) {
                double dx = (x + 0.5 - 128) / 128, dy = (y + 0.5 - 128) / 128;
                double r = std::sqrt(dx * dx + dy * dy);
                double edge = std::clamp((1.0 - r) * 6.0, 0.0, 1.0);
                uint32_t noise = random();
                uint32_t a = uint32_t(edge * (200 + (noise & 55)));
                uint32_t rgb = (noise >> 8) & 0xFFFFFF;
                texture[y * kTextureSize + x] = a << 24 | rgb;
                uint32_t pr = ((rgb >> 16) & 0xFF) * a / 255, pg = ((rgb >> 8) & 0xFF) * a / 255, pb = (rgb & 0xFF) * a / 255;
                premultiplied[y * kTextureSize + x] = a << 24 | pr << 16 | pg << 8 | pb;
            }
        }
        Reset();
    }
    void Reset() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[y * kWidth + x] = 0xFF000000u | uint32_t(x * 255 / kWidth) << 16 | uint32_t(y * 255 / kHeight) << 8 | 0x40;
    }
};

Frame& SharedFrame() {
    static Frame frame;
    return frame;
}

struct Job {
    int format;
    Zestra::Color tint;
    bool vertexColors;
};

Job JobForKey(int key) {
    Job job{(key & 32) ? 0x888 : 0x8888, Zestra::Color::White, false};
    if (key & 2)
        job.tint = Zestra::Color(255, 200, 160, 220);
    if (key & 4)
        job.vertexColors = true;
    return job;
}

void DrawOurs(Frame& frame, const std::vector<Quad>& quads, const Job& job, const RasterTexture& texture) {
    static const uint32_t kColours[4] = {0xFFFFFFFF, 0xE0FFC080, 0xC080C0FF, 0xFFFFFF80};
    const Zestra::IntRect clip(0, 0, kWidth, kHeight);
    for (const Quad& q : quads) {
        double c[4][2];
        Corners(q, c);
        TexturedVertex strip[4];
        for (int i = 0; i < 4; ++i)
            strip[i] = TexturedVertex{float(c[i][0]), float(c[i][1]), float(i & 1), float(i >> 1),
                                      job.vertexColors ? kColours[i] : 0xFFFFFFFFu};
        RasterizeTriangleStripTexture(strip, 4, clip, job.tint, &texture, frame.pixels.data(), kWidth * 4, job.format,
                                      true, job.vertexColors, kWidth, kHeight);
    }
}

#ifdef HAVE_PIXMAN
void DrawPixman(Frame& frame, const std::vector<Quad>& quads, const Job& job) {
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTextureSize, kTextureSize,
                                                      frame.premultiplied.data(), kTextureSize * 4);
    pixman_image_t* destination = pixman_image_create_bits(job.format == 0x888 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8,
                                                           kWidth, kHeight, frame.pixels.data(), kWidth * 4);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    // Tint and vertex colours become a solid per-channel mask: the same amount of work.
    pixman_image_t* mask = nullptr;
    if (job.tint != Zestra::Color::White || job.vertexColors) {
        Zestra::Color t = job.vertexColors ? Zestra::Color(255, 224, 192, 240) : job.tint;
        pixman_color_t colour = {uint16_t(t.r * 257), uint16_t(t.g * 257), uint16_t(t.b * 257), uint16_t(t.a * 257)};
        mask = pixman_image_create_solid_fill(&colour);
        pixman_image_set_component_alpha(mask, 1);
    }
    for (const Quad& q : quads) {
        double c[4][2];
        Corners(q, c);
        double left = kWidth, top = kHeight, right = 0, bottom = 0;
        for (auto& p : c) {
            left = std::min(left, p[0]), right = std::max(right, p[0]);
            top = std::min(top, p[1]), bottom = std::max(bottom, p[1]);
        }
        int x0 = std::max(0, int(std::floor(left))), y0 = std::max(0, int(std::floor(top)));
        int x1 = std::min(kWidth, int(std::ceil(right)) + 1), y1 = std::min(kHeight, int(std::ceil(bottom)) + 1);
        if (x1 <= x0 || y1 <= y0)
            continue;
        // Destination point (pixman centres at +0.5) back to texture space.
        double cs = std::cos(q.angle) * q.scale, sn = std::sin(q.angle) * q.scale;
        pixman_f_transform forward = {{{cs, -sn, q.x - cs * 128 + sn * 128}, {sn, cs, q.y - sn * 128 - cs * 128}, {0, 0, 1}}};
        pixman_f_transform inverse;
        pixman_f_transform_invert(&inverse, &forward);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &inverse);
        pixman_image_set_transform(source, &transform);
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, destination, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(destination);
    pixman_image_unref(source);
}
#endif

template <class F>
double SecondsPerRun(F&& work, int runs) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_Raster(benchmark::State& state) {
    Scenario scenario = Scenario(state.range(0));
    int key = int(state.range(1));
    Job job = JobForKey(key);
    std::vector<Quad> quads = MakeQuads(scenario);
    Frame& frame = SharedFrame();
    frame.Reset();
    RasterTexture texture;
    texture.texels = frame.texture.data();
    texture.width = texture.height = kTextureSize;
    texture.hasAlpha = true;
    double pixels = 0;
    for (const Quad& q : quads)
        pixels += VisibleArea(q);

    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DrawOurs(frame, quads, job, texture);
        benchmark::ClobberMemory();
    }
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  double(state.iterations());
    state.counters["Mpixels/s"] = benchmark::Counter(pixels * double(state.iterations()) / 1e6,
                                                     benchmark::Counter::kIsRate);
    int runs = std::max<int>(2, int(std::min<int64_t>(state.iterations(), 20)));
    double copy = SecondsPerRun([&] {
        std::memcpy(frame.copy.data(), frame.pixels.data(), frame.pixels.size() * 4);
        benchmark::ClobberMemory();
    }, 50);
    state.counters["x_memcpy"] = ours / copy;
#ifdef HAVE_PIXMAN
    double theirs = SecondsPerRun([&] { DrawPixman(frame, quads, job); }, runs);
    state.counters["x_pixman"] = ours / theirs;
#endif
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (int scenario : {kFullScreen, kSprites, kSmallQuads})
        for (int key : {25, 27, 29, 57, 59, 61})
            b->Args({scenario, key});
}

BENCHMARK(BM_Raster)->Apply(Arguments)->Unit(benchmark::kMillisecond)->ArgNames({"scene", "key"});

} // namespace

BENCHMARK_MAIN();
