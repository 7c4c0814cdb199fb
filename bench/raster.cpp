// Software triangle rasteriser on a 1024 x 768 frame with a 256 x 256 texture (soft alpha
// disc plus noise): full-screen rotated quads, 5,000 sprites of 96 x 96 and 50,000 quads
// of 12 x 12, drawn as four-vertex strips like the matrix draw makes them.
//
// The "Pixman" twin of each benchmark has pixman do the same job: the same two triangles
// of every quad (with 1-bit coverage, aliased edges like ours), the same transformed
// texture sampled bilinearly, OVER the same frame.
// The tint and the vertex colours become a mask that pixman first renders through the
// same triangles (a solid colour, or a gradient that varies across the quad), then
// composites the texture with. Prints ours / pixman from the medians of the repetitions,
// with both sides' pixel rates.
#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterizeTriangleStrip.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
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

// Vertex colours of the four corners in strip order.
const uint32_t kVertexColours[4] = {0xFFFFFFFF, 0xE0FFC080, 0xC080C0FF, 0xFFFFFF80};

void DrawOurs(Frame& frame, const std::vector<Quad>& quads, const Job& job, const RasterTexture& texture) {
    const Zestra::IntRect clip(0, 0, kWidth, kHeight);
    for (const Quad& q : quads) {
        double c[4][2];
        Corners(q, c);
        TexturedVertex strip[4];
        for (int i = 0; i < 4; ++i)
            strip[i] = TexturedVertex{float(c[i][0]), float(c[i][1]), float(i & 1), float(i >> 1),
                                      job.vertexColors ? kVertexColours[i] : 0xFFFFFFFFu};
        RasterizeTriangleStripTexture(strip, 4, clip, job.tint, &texture, frame.pixels.data(), kWidth * 4, job.format,
                                      true, job.vertexColors, kWidth, kHeight);
    }
}

#ifdef HAVE_PIXMAN
pixman_fixed_t Fixed(double value) { return pixman_double_to_fixed(value); }

struct PixmanJob {
    pixman_image_t* source = nullptr;       // the texture, bilinear, moved by each quad's transform
    pixman_image_t* destination = nullptr;
    pixman_image_t* modulation = nullptr;   // what the mask is drawn with: solid tint or gradient
    pixman_image_t* mask = nullptr;         // component-alpha mask, one quad's box at a time
    bool gradient = false;                  // the modulation moves with the texture
    std::vector<uint32_t> maskPixels;

    PixmanJob(Frame& frame, const Job& job) {
        source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTextureSize, kTextureSize, frame.premultiplied.data(),
                                          kTextureSize * 4);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
        destination = pixman_image_create_bits(job.format == 0x888 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, kWidth,
                                               kHeight, frame.pixels.data(), kWidth * 4);
        if (job.vertexColors) {
            // Across the texture from its first corner to its last, as the vertex colours go.
            auto colour = [](uint32_t c) {
                return pixman_color_t{uint16_t((c >> 16 & 0xFF) * 257), uint16_t((c >> 8 & 0xFF) * 257),
                                      uint16_t((c & 0xFF) * 257), uint16_t((c >> 24) * 257)};
            };
            pixman_gradient_stop_t stops[3] = {{Fixed(0), colour(kVertexColours[0])},
                                               {Fixed(0.5), colour(kVertexColours[1])},
                                               {Fixed(1), colour(kVertexColours[3])}};
            pixman_point_fixed_t from{Fixed(0), Fixed(0)}, to{Fixed(kTextureSize), Fixed(kTextureSize)};
            modulation = pixman_image_create_linear_gradient(&from, &to, stops, 3);
            gradient = true;
        } else if (job.tint != Zestra::Color::White) {
            const Zestra::Color& t = job.tint;
            pixman_color_t colour = {uint16_t(t.r * 257), uint16_t(t.g * 257), uint16_t(t.b * 257), uint16_t(t.a * 257)};
            modulation = pixman_image_create_solid_fill(&colour);
        }
        if (modulation) {
            maskPixels.resize(size_t(kWidth) * kHeight);
            mask = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, maskPixels.data(), kWidth * 4);
            pixman_image_set_component_alpha(mask, 1);
        }
    }
    ~PixmanJob() {
        for (pixman_image_t* image : {source, destination, modulation, mask})
            if (image)
                pixman_image_unref(image);
    }
};

void DrawPixman(PixmanJob& p, const std::vector<Quad>& quads) {
    for (const Quad& q : quads) {
        // Texture space to pixman's destination space, whose pixel centres lie at +0.5.
        double cs = std::cos(q.angle) * q.scale, sn = std::sin(q.angle) * q.scale;
        pixman_f_transform forward = {{{cs, -sn, q.x - cs * 128 + sn * 128}, {sn, cs, q.y - sn * 128 - cs * 128}, {0, 0, 1}}};
        pixman_f_transform inverse;
        pixman_f_transform_invert(&inverse, &forward);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &inverse);
        pixman_image_set_transform(p.source, &transform);

        double c[4][2];
        Corners(q, c);
        pixman_point_fixed_t corner[4];
        for (int i = 0; i < 4; ++i)
            corner[i] = {Fixed(c[i][0] + 0.5), Fixed(c[i][1] + 0.5)};
        // The two triangles of the strip.
        pixman_triangle_t triangles[2] = {{corner[0], corner[1], corner[2]}, {corner[1], corner[3], corner[2]}};
        if (!p.mask) {
            pixman_composite_triangles(PIXMAN_OP_OVER, p.source, p.destination, PIXMAN_a1, 0, 0, 0, 0, 2, triangles);
            continue;
        }
        double left = kWidth, top = kHeight, right = 0, bottom = 0;
        for (auto& point : c) {
            left = std::min(left, point[0]), right = std::max(right, point[0]);
            top = std::min(top, point[1]), bottom = std::max(bottom, point[1]);
        }
        int x0 = std::max(0, int(std::floor(left))), y0 = std::max(0, int(std::floor(top)));
        int x1 = std::min(kWidth, int(std::ceil(right)) + 2), y1 = std::min(kHeight, int(std::ceil(bottom)) + 2);
        if (x1 <= x0 || y1 <= y0)
            continue;
        for (int y = y0; y < y1; ++y)
            std::memset(&p.maskPixels[size_t(y) * kWidth + size_t(x0)], 0, size_t(x1 - x0) * 4);
        if (p.gradient)
            pixman_image_set_transform(p.modulation, &transform);
        pixman_composite_triangles(PIXMAN_OP_ADD, p.modulation, p.mask, PIXMAN_a1, 0, 0, 0, 0, 2, triangles);
        pixman_image_composite32(PIXMAN_OP_OVER, p.source, p.mask, p.destination, x0, y0, x0, y0, x0, y0, x1 - x0,
                                 y1 - y0);
    }
}
#endif

double CoveredPixels(const std::vector<Quad>& quads) {
    double pixels = 0;
    for (const Quad& q : quads)
        pixels += VisibleArea(q);
    return pixels;
}

void BM_Ours(benchmark::State& state, Scenario scenario, int key) {
    Job job = JobForKey(key);
    std::vector<Quad> quads = MakeQuads(scenario);
    Frame& frame = SharedFrame();
    frame.Reset();
    RasterTexture texture;
    texture.texels = frame.texture.data();
    texture.width = texture.height = kTextureSize;
    texture.hasAlpha = true;
    for (auto _ : state) {
        DrawOurs(frame, quads, job, texture);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(CoveredPixels(quads), benchmark::Counter::kIsIterationInvariantRate);
}

#ifdef HAVE_PIXMAN
void BM_Pixman(benchmark::State& state, Scenario scenario, int key) {
    Job job = JobForKey(key);
    std::vector<Quad> quads = MakeQuads(scenario);
    Frame& frame = SharedFrame();
    frame.Reset();
    PixmanJob pixman(frame, job);
    for (auto _ : state) {
        DrawPixman(pixman, quads);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(CoveredPixels(quads), benchmark::Counter::kIsIterationInvariantRate);
}
#endif

#ifdef HAVE_PIXMAN
// Both sides must touch the same pixels, or the ratio compares different work: the pixels
// each changes on a fresh frame, counted for some quads of every scenario, may differ by
// no more than pixman's edges, which cover a little more.
bool SamePixelsTouched() {
    RasterTexture texture;
    Frame& frame = SharedFrame();
    texture.texels = frame.texture.data();
    texture.width = texture.height = kTextureSize;
    texture.hasAlpha = true;
    Job job = JobForKey(25);
    for (Scenario scenario : {kFullScreen, kSprites, kSmallQuads}) {
        std::vector<Quad> quads = MakeQuads(scenario);
        quads.resize(std::min<size_t>(quads.size(), 500));
        auto touched = [&](auto draw) {
            frame.Reset();
            std::vector<uint32_t> before = frame.pixels;
            draw();
            size_t count = 0;
            for (size_t i = 0; i < before.size(); ++i)
                count += (before[i] & 0xFFFFFF) != (frame.pixels[i] & 0xFFFFFF);
            return double(count);
        };
        double ours = touched([&] { DrawOurs(frame, quads, job, texture); });
        double theirs = touched([&] {
            PixmanJob pixman(frame, job);
            DrawPixman(pixman, quads);
        });
        if (!(ours > 0) || std::fabs(theirs / ours - 1) > 0.03)
            return false;
    }
    return true;
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef HAVE_PIXMAN
    if (!SamePixelsTouched()) {
        std::fprintf(stderr, "pixman and the rasteriser touch different pixels\n");
        return 1;
    }
#endif
    const char* names[] = {"FullScreen", "Sprites", "SmallQuads"};
    for (Scenario scenario : {kFullScreen, kSprites, kSmallQuads}) {
        for (int key : {25, 27, 29, 57, 59, 61}) {
            std::string args = "/key:" + std::to_string(key);
            benchmark::RegisterBenchmark((std::string("BM_") + names[scenario] + args).c_str(), BM_Ours, scenario, key)
                ->Unit(benchmark::kMillisecond);
#ifdef HAVE_PIXMAN
            benchmark::RegisterBenchmark((std::string("BM_") + names[scenario] + "Pixman" + args).c_str(), BM_Pixman,
                                         scenario, key)
                ->Unit(benchmark::kMillisecond);
#endif
        }
    }
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Pixman", " (goal: at most 1.0)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
