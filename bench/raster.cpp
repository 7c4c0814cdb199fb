// Software triangle rasteriser on a 1024 x 768 frame with a 256 x 256 texture (a disc
// with a soft edge, colours and alpha varying smoothly, so that peers that round a texel
// position differently still draw nearly the same picture): full-screen rotated quads, 5,000 sprites of 96 x 96 and 50,000 quads
// of 12 x 12, drawn as four-vertex strips like the matrix draw makes them.
//
// The "Pixman" twin of each benchmark has pixman do the same job: the same two triangles
// of every quad (with 1-bit coverage, aliased edges like ours), the same transformed
// texture sampled bilinearly, OVER the same frame.
// With a tint or vertex colours pixman first multiplies the texture by them in the quad's
// box (a solid colour, or a gradient that varies across the quad), then composites that
// through the triangles. Prints ours / pixman from the medians of the repetitions,
// with both sides' pixel rates.
//
// SDL's software renderer is the second peer: SDL_RenderGeometry draws the same quads as
// two indexed triangles with the tint or the vertex colours as vertex colours. It samples
// the nearest texel only, so it is set against our nearest-texel draws ("Nearest").
//
// Before timing, both sides draw the first 500 quads of every scenario on a fresh frame
// and the pixels are compared: nearly all that either side drew must agree within a few
// steps per channel (the edges of the triangles and the rounding of texel positions
// differ a little between the three).
#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterizeTriangleStrip.h"
#include "bench/PixelDifference.h"
#include "bench/RatioReporter.h"

#include <SDL.h>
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
        for (int y = 0; y < kTextureSize; ++y) {
            for (int x = 0; x < kTextureSize; ++x) {
                double dx = (x + 0.5 - 128) / 128, dy = (y + 0.5 - 128) / 128;
                double r = std::sqrt(dx * dx + dy * dy);
                double edge = std::clamp((1.0 - r) * 2.0, 0.0, 1.0);
                uint32_t a = uint32_t(edge * (200 + 55 * std::sin(x * 0.05) * std::sin(y * 0.07)));
                uint32_t rgb = uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t((x + y) / 2);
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
    bool linear = true; // bilinear, or the nearest texel
};

Job JobForKey(int key, bool linear = true) {
    Job job{(key & 32) ? 0x888 : 0x8888, Zestra::Color::White, false, linear};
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
                                      job.linear, job.vertexColors, kWidth, kHeight);
    }
}

// SDL's software renderer drawing into the frame's pixels.
class SdlJob {
public:
    SdlJob(Frame& frame, const Job& job) : job_(job) {
        const Uint32 format = job.format == 0x888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        target_ = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), kWidth, kHeight, 32, kWidth * 4, format);
        source_ = SDL_CreateRGBSurfaceWithFormatFrom(frame.texture.data(), kTextureSize, kTextureSize, 32,
                                                     kTextureSize * 4, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
        texture_ = renderer_ && source_ ? SDL_CreateTextureFromSurface(renderer_, source_) : nullptr;
        if (texture_)
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    ~SdlJob() {
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(source_);
        SDL_FreeSurface(target_);
    }
    bool Ready() const { return texture_ != nullptr; }

    void Draw(const std::vector<Quad>& quads) {
        static const int indices[6] = {0, 1, 2, 1, 3, 2};
        for (const Quad& q : quads) {
            double c[4][2];
            Corners(q, c);
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) {
                // SDL's pixel centres lie at +0.5, as pixman's.
                v[i].position = {float(c[i][0] + 0.5), float(c[i][1] + 0.5)};
                v[i].tex_coord = {float(i & 1), float(i >> 1)};
                const uint32_t argb = job_.vertexColors ? kVertexColours[i] : job_.tint.ToARGB();
                v[i].color = {Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
            }
            SDL_RenderGeometry(renderer_, texture_, v, 4, indices, 6);
        }
        SDL_RenderFlush(renderer_);
    }

private:
    Job job_;
    SDL_Surface *target_ = nullptr, *source_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

#ifdef HAVE_PIXMAN
pixman_fixed_t Fixed(double value) { return pixman_double_to_fixed(value); }

struct PixmanJob {
    pixman_image_t* source = nullptr;       // the texture, bilinear, moved by each quad's transform
    pixman_image_t* destination = nullptr;
    pixman_image_t* modulation = nullptr;   // the tint (solid) or the vertex colours (a gradient)
    pixman_image_t* modulated = nullptr;    // the texture times the modulation, one quad's box at a time
    bool gradient = false;                  // the modulation moves with the texture
    std::vector<uint32_t> modulatedPixels;

    PixmanJob(Frame& frame, const Job& job) {
        source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTextureSize, kTextureSize, frame.premultiplied.data(),
                                          kTextureSize * 4);
        pixman_image_set_filter(source, job.linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
        destination = pixman_image_create_bits(job.format == 0x888 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, kWidth,
                                               kHeight, frame.pixels.data(), kWidth * 4);
        auto colour = [](uint32_t c) {
            return pixman_color_t{uint16_t((c >> 16 & 0xFF) * (c >> 24) / 255 * 257),
                                  uint16_t((c >> 8 & 0xFF) * (c >> 24) / 255 * 257),
                                  uint16_t((c & 0xFF) * (c >> 24) / 255 * 257), uint16_t((c >> 24) * 257)};
        };
        if (job.vertexColors) {
            // Across the texture from its first corner to its last, as the vertex colours go.
            pixman_gradient_stop_t stops[3] = {{Fixed(0), colour(kVertexColours[0])},
                                               {Fixed(0.5), colour(kVertexColours[1])},
                                               {Fixed(1), colour(kVertexColours[3])}};
            pixman_point_fixed_t from{Fixed(0), Fixed(0)}, to{Fixed(kTextureSize), Fixed(kTextureSize)};
            modulation = pixman_image_create_linear_gradient(&from, &to, stops, 3);
            gradient = true;
        } else if (job.tint != Zestra::Color::White) {
            const pixman_color_t c = colour(job.tint.ToARGB());
            modulation = pixman_image_create_solid_fill(&c);
        }
        if (modulation) {
            pixman_image_set_component_alpha(modulation, 1);
            modulatedPixels.resize(size_t(kWidth) * kHeight);
            modulated = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, modulatedPixels.data(), kWidth * 4);
        }
    }
    ~PixmanJob() {
        for (pixman_image_t* image : {source, destination, modulation, modulated})
            if (image)
                pixman_image_unref(image);
    }
};

// The modulated texture is made inside the quad's box (SRC through the modulation as a
// component-alpha mask: colour and alpha multiplied as the rasteriser multiplies them),
// then laid OVER the destination through the quad's two triangles.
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
        if (!p.modulated) {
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
        if (p.gradient)
            pixman_image_set_transform(p.modulation, &transform);
        pixman_image_composite32(PIXMAN_OP_SRC, p.source, p.modulation, p.modulated, x0, y0, x0, y0, x0, y0, x1 - x0,
                                 y1 - y0);
        pixman_composite_triangles(PIXMAN_OP_OVER, p.modulated, p.destination, PIXMAN_a1, 0, 0, 0, 0, 2, triangles);
    }
}
#endif

double CoveredPixels(const std::vector<Quad>& quads) {
    double pixels = 0;
    for (const Quad& q : quads)
        pixels += VisibleArea(q);
    return pixels;
}

RasterTexture Texture(Frame& frame) {
    RasterTexture texture;
    texture.texels = frame.texture.data();
    texture.width = texture.height = kTextureSize;
    texture.hasAlpha = true;
    return texture;
}

void BM_Ours(benchmark::State& state, Scenario scenario, int key, bool linear) {
    Job job = JobForKey(key, linear);
    std::vector<Quad> quads = MakeQuads(scenario);
    Frame& frame = SharedFrame();
    frame.Reset();
    const RasterTexture texture = Texture(frame);
    for (auto _ : state) {
        DrawOurs(frame, quads, job, texture);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(CoveredPixels(quads), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Sdl(benchmark::State& state, Scenario scenario, int key) {
    Job job = JobForKey(key, false);
    std::vector<Quad> quads = MakeQuads(scenario);
    Frame& frame = SharedFrame();
    frame.Reset();
    SdlJob sdl(frame, job);
    if (!sdl.Ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        sdl.Draw(quads);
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

// How far apart two sides' pictures of the same quads lie: of the pixels either side
// changed on a fresh frame, the share that differ by more than kTolerance in a channel;
// where colours are not compared, how far apart the numbers of pixels each changed lie.
constexpr int kTolerance = 8;
constexpr double kMostApart = 0.06;

template <typename OursDraw, typename TheirsDraw>
double ShareApart(Frame& frame, bool colours, OursDraw ours, TheirsDraw theirs) {
    frame.Reset();
    const std::vector<uint32_t> before = frame.pixels;
    ours();
    const std::vector<uint32_t> mine = frame.pixels;
    frame.Reset();
    theirs();
    const PixelDifference d = ComparePixels(mine.data(), frame.pixels.data(), before.size(), kTolerance, before.data());
    if (!colours)
        return d.ours ? std::fabs(double(d.theirs) / double(d.ours) - 1) : 1.0;
    return d.ShareApart();
}

bool SamePixels() {
    Frame& frame = SharedFrame();
    const RasterTexture texture = Texture(frame);
    for (Scenario scenario : {kFullScreen, kSprites, kSmallQuads})
        for (int key : {25, 27, 29, 57, 59, 61}) {
            std::vector<Quad> quads = MakeQuads(scenario);
            quads.resize(std::min<size_t>(quads.size(), 500));
            const Job nearest = JobForKey(key, false);
            // 12-pixel quads of a 256-texel texture step 21 texels a pixel: there the
            // nearest texels of two renderers lie apart, and only the number drawn counts.
            const double sdl = ShareApart(
                frame, scenario != kSmallQuads, [&] { DrawOurs(frame, quads, nearest, texture); },
                [&] {
                    SdlJob job(frame, nearest);
                    job.Draw(quads);
                });
            double pixman = 0;
#ifdef HAVE_PIXMAN
            const Job linear = JobForKey(key);
            // Pixman's gradient only comes near the vertex colours: there only the number drawn counts.
            pixman = ShareApart(
                frame, !linear.vertexColors, [&] { DrawOurs(frame, quads, linear, texture); },
                [&] {
                    PixmanJob job(frame, linear);
                    DrawPixman(job, quads);
                });
#endif
            if (sdl > kMostApart || pixman > kMostApart) {
                std::printf("scenario %d key %d: %.1f %% of the pixels apart from SDL's, %.1f %% from pixman's\n",
                            int(scenario), key, 100 * sdl, 100 * pixman);
                return false;
            }
        }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    RequireSame(SamePixels(), "the peers draw other pixels");
    const char* names[] = {"FullScreen", "Sprites", "SmallQuads"};
    for (Scenario scenario : {kFullScreen, kSprites, kSmallQuads}) {
        for (int key : {25, 27, 29, 57, 59, 61}) {
            const std::string name = std::string("BM_") + names[scenario], args = "/key:" + std::to_string(key);
            benchmark::RegisterBenchmark((name + args).c_str(), BM_Ours, scenario, key, true)
                ->Unit(benchmark::kMillisecond);
#ifdef HAVE_PIXMAN
            benchmark::RegisterBenchmark((name + "Pixman" + args).c_str(), BM_Pixman, scenario, key)
                ->Unit(benchmark::kMillisecond);
#endif
            benchmark::RegisterBenchmark((name + "Nearest" + args).c_str(), BM_Ours, scenario, key, false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "NearestSdl" + args).c_str(), BM_Sdl, scenario, key)
                ->Unit(benchmark::kMillisecond);
        }
    }
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Pixman", " (goal: at most 1.0)");
    reporter.AddTwin("Sdl", "SDL", " (goal: at most 1.0)");
    const std::string check = "pixels within " + std::to_string(kTolerance) + " of the peer's but " +
                              std::to_string(int(kMostApart * 100)) + " %";
    reporter.SetCheck("", check);
    // Keys with vertex colours (4) against pixman's gradient, small quads against SDL's
    // nearest texels: as many pixels drawn.
    const std::string drawn = "as many pixels drawn as the peer within " + std::to_string(int(kMostApart * 100)) + " %";
    for (const char* name : {"BM_FullScreen/key:29", "BM_FullScreen/key:61", "BM_Sprites/key:29", "BM_Sprites/key:61",
                             "BM_SmallQuads/key:29", "BM_SmallQuads/key:61", "BM_SmallQuadsNearest"})
        reporter.SetCheck(name, drawn);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
