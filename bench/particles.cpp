// Particle sources painting 2,000 live particles per frame into a 1024 x 768 frame:
// half drawn stretched and half rotated, half of each additive, 24 x 24 pixels each;
// each frame also moves, ages, emits and expires them. Reports the time per frame and the
// pixels drawn per second.
//
// The twin has pixman do the same pixel work: the draws of one frame, as the sources made
// them, composited by pixman each iteration. A stretched draw (the drawing context's
// smooth stretch, which lays the picture over the frame untinted, as the game's does)
// becomes a bilinear scaled OVER; a turned one (the rasteriser, nearest texel, colour
// and alpha multiplied by the tint) becomes the picture multiplied by the tint in its box
// (SRC through the tint as a component-alpha mask) laid OVER the frame through the
// quad's two triangles. Before timing, both sides draw that frame on the same picture and
// the pixels are compared.
#include "bench/RatioReporter.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/fx/hxParticleSource.h"
#include "engine/ui/GameClock.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/Clock.h"
#include "platform/FolderWatcher.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768, kSize = 24, kPerSource = 500;
constexpr uint32_t kBackground = 0xFF203040;

// One draw a particle source made.
struct Draw {
    bool matrix;
    Zestra::IntRect dest, source, clip; // stretched: the rectangles; both: the clip
    Zestra::Color tint;
    Zestra::Matrix3x3 m;
    float x = 0, y = 0;
};

// The frame the sources paint: a memory image that also notes the draws while asked to.
class Target : public Zestra::MemoryImage {
public:
    void DrawImageStretched(Image* source, const Zestra::IntRect& destRect, const Zestra::IntRect& sourceRect,
                            const Zestra::IntRect& clip, const Zestra::Color& color, int drawMode,
                            bool fastStretch) override {
        if (notes)
            notes->push_back({false, destRect, sourceRect, clip, color, {}, 0, 0});
        MemoryImage::DrawImageStretched(source, destRect, sourceRect, clip, color, drawMode, fastStretch);
    }
    void DrawImageMatrix(Image* source, float x, float y, const Zestra::Matrix3x3& matrix, const Zestra::IntRect& clip,
                         const Zestra::Color& color, int drawMode, const Zestra::IntRect& sourceRect,
                         bool linearBlend) override {
        if (notes)
            notes->push_back({true, {}, sourceRect, clip, color, matrix, x, y});
        MemoryImage::DrawImageMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, linearBlend);
    }
    std::vector<Draw>* notes = nullptr;
};

struct Scene {
    Scene() {
        folder = std::filesystem::temp_directory_path().string() + "/vesperin3-bench-fx-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(folder);
        ImageLib::Image picture;
        picture.Allocate(16, 16);
        for (int i = 0; i < 256; ++i)
            picture.pixels[size_t(i)] = uint32_t(i % 16 * 16) << 24 | 0x00C08040u;
        spark.assign(picture.pixels.get(), picture.pixels.get() + 256);
        ImageLib::SavePngImage(folder + "spark.png", picture);
        Zestra::InitGroupFileSystem(folder);
        hxResourceCacheOptions options;
        options.folder = folder;
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        g_pHxResourceCache = new hxResourceCache(std::move(options));
        hxStartClock();
        clock.Advance(1000);
        platform::Srand(1);
        ClearTarget();
        for (int kind = 0; kind < 4; ++kind) {
            hxWidgetCreateInfo info{"fx", nullptr, "Particle Source", ""};
            auto source = std::make_unique<hxParticleSource>(&info);
            auto set = [&](const char* name, const char* value) { source->SetPropertyByName(name, value, 0); };
            set("Image", "spark.png");
            set("SourceX", "512");
            set("SourceY", "384");
            set("SourceR", "380");
            set("velocity_max", "40");
            set("size_min", "24");
            set("size_max", "24");
            set("t_min", "1");
            set("t_max", "1");
            set("ParticleBirthSpeed", "500");
            set("Color000", "0xffffffff");
            set("Color100", "0x80ff8040");
            set("AdditiveBlending", kind & 1 ? "1" : "0");
            if (kind & 2) {
                set("angular_min", "0.2");
                set("angular_max", "0.5");
            }
            sources.push_back(std::move(source));
        }
        // One second of frames: every source carries its full load from then on.
        for (int frame = 0; frame < 70; ++frame)
            Frame();
    }
    ~Scene() {
        sources.clear();
        delete g_pHxResourceCache;
        g_pHxResourceCache = nullptr;
        Zestra::ReleaseGroupFileSystem();
        std::filesystem::remove_all(folder);
    }
    void ClearTarget() {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, kBackground);
        target.SetBits(pixels.data(), kWidth, kHeight, true);
    }
    size_t Frame() {
        clock.AdvanceNs(16666667);
        Zestra::Graphics graphics(&target);
        size_t live = 0;
        for (auto& source : sources) {
            source->PaintContent(&graphics);
            live += source->Particles().size();
        }
        return live;
    }

    platform::ManualClock clock{1000};
    platform::ScopedClock scope{&clock};
    std::string folder;
    std::vector<uint32_t> spark;
    Target target;
    std::vector<std::unique_ptr<hxParticleSource>> sources;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_Paint2000Particles(benchmark::State& state) {
    Scene& scene = TheScene();
    size_t particles = 0;
    for (auto _ : state)
        particles += scene.Frame();
    state.counters["particles/frame"] = double(particles) / double(state.iterations());
    state.counters["Mpix/s"] = benchmark::Counter(double(particles) * kSize * kSize / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Paint2000Particles)->Unit(benchmark::kMillisecond);

#ifdef HAVE_PIXMAN
// The draws of one frame replayed by pixman onto a frame of its own.
class PixmanParticles {
public:
    PixmanParticles(const std::vector<uint32_t>& spark, std::vector<Draw> draws)
        : draws_(std::move(draws)), frame(size_t(kWidth) * kHeight, kBackground),
          modulatedPixels_(size_t(kWidth) * kHeight) {
        for (uint32_t p : spark) {
            const uint32_t a = p >> 24;
            auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
            premultiplied_.push_back(a << 24 | m((p >> 16) & 0xFF) << 16 | m((p >> 8) & 0xFF) << 8 | m(p & 0xFF));
        }
        spark_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 16, 16, premultiplied_.data(), 16 * 4);
        dest_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
        modulated_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, modulatedPixels_.data(), kWidth * 4);
    }
    ~PixmanParticles() {
        for (pixman_image_t* image : {spark_, dest_, modulated_})
            pixman_image_unref(image);
    }
    void Draw() {
        for (const ::Draw& d : draws_)
            d.matrix ? Turned(d) : Stretched(d);
    }

private:
    void Stretched(const ::Draw& d) {
        const Zestra::IntRect r = d.dest.IntersectWith(d.clip).IntersectWith(Zestra::IntRect(0, 0, kWidth, kHeight));
        if (r.width < 1 || r.height < 1)
            return;
        // Destination pixel centres to source positions.
        pixman_f_transform f;
        pixman_f_transform_init_identity(&f);
        const double sx = double(d.source.width) / d.dest.width, sy = double(d.source.height) / d.dest.height;
        f.m[0][0] = sx, f.m[0][2] = d.source.x - d.dest.x * sx;
        f.m[1][1] = sy, f.m[1][2] = d.source.y - d.dest.y * sy;
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(spark_, &t);
        pixman_image_set_filter(spark_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_OVER, spark_, nullptr, dest_, r.x, r.y, 0, 0, r.x, r.y, r.width, r.height);
    }

    void Turned(const ::Draw& d) {
        // The picture's corners where the matrix puts them; pixman's pixel centres lie
        // half a pixel right of and below the rasteriser's.
        const double hw = d.source.width * 0.5, hh = d.source.height * 0.5;
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        for (int row = 0; row < 2; ++row) {
            forward.m[row][0] = d.m.m[row][0];
            forward.m[row][1] = d.m.m[row][1];
            forward.m[row][2] = d.m.m[row][2] + (row ? d.y : d.x) - d.m.m[row][0] * (d.source.x + hw) -
                                d.m.m[row][1] * (d.source.y + hh);
        }
        pixman_f_transform inverse;
        if (!pixman_f_transform_invert(&inverse, &forward))
            return;
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &inverse);
        pixman_image_set_transform(spark_, &t);
        pixman_image_set_filter(spark_, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_point_fixed_t corner[4];
        double left = kWidth, top = kHeight, right = 0, bottom = 0;
        for (int i = 0; i < 4; ++i) {
            double u = d.source.x + (i & 1) * d.source.width, v = d.source.y + (i >> 1) * d.source.height;
            double px = forward.m[0][0] * u + forward.m[0][1] * v + forward.m[0][2];
            double py = forward.m[1][0] * u + forward.m[1][1] * v + forward.m[1][2];
            corner[i] = {pixman_double_to_fixed(px), pixman_double_to_fixed(py)};
            left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
        }
        pixman_triangle_t triangles[2] = {{corner[0], corner[1], corner[2]}, {corner[1], corner[3], corner[2]}};
        if (d.tint == Zestra::Color::White) {
            pixman_composite_triangles(PIXMAN_OP_OVER, spark_, dest_, PIXMAN_a1, 0, 0, 0, 0, 2, triangles);
            return;
        }
        const int x0 = std::max(0, int(std::floor(left))), y0 = std::max(0, int(std::floor(top)));
        const int x1 = std::min(kWidth, int(std::ceil(right)) + 1), y1 = std::min(kHeight, int(std::ceil(bottom)) + 1);
        if (x1 <= x0 || y1 <= y0)
            return;
        const uint32_t c = d.tint.ToARGB(), a = c >> 24;
        const pixman_color_t colour = {uint16_t((c >> 16 & 0xFF) * a / 255 * 257), uint16_t((c >> 8 & 0xFF) * a / 255 * 257),
                                       uint16_t((c & 0xFF) * a / 255 * 257), uint16_t(a * 257)};
        pixman_image_t* tint = pixman_image_create_solid_fill(&colour);
        pixman_image_set_component_alpha(tint, 1);
        pixman_image_composite32(PIXMAN_OP_SRC, spark_, tint, modulated_, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        pixman_image_unref(tint);
        pixman_composite_triangles(PIXMAN_OP_OVER, modulated_, dest_, PIXMAN_a1, 0, 0, 0, 0, 2, triangles);
    }

    std::vector<::Draw> draws_;

public:
    std::vector<uint32_t> frame;

private:
    std::vector<uint32_t> premultiplied_, modulatedPixels_;
    pixman_image_t *spark_ = nullptr, *dest_ = nullptr, *modulated_ = nullptr;
};

// One frame's draws, with the picture the sources made of them on a fresh frame.
std::vector<Draw> NoteFrame(std::vector<uint32_t>* picture = nullptr) {
    Scene& scene = TheScene();
    std::vector<Draw> draws;
    scene.ClearTarget();
    scene.target.notes = &draws;
    scene.Frame();
    scene.target.notes = nullptr;
    if (picture)
        picture->assign(scene.target.GetBits(), scene.target.GetBits() + size_t(kWidth) * kHeight);
    return draws;
}

void BM_Paint2000ParticlesPixman(benchmark::State& state) {
    PixmanParticles particles(TheScene().spark, NoteFrame());
    for (auto _ : state) {
        particles.Draw();
        benchmark::DoNotOptimize(particles.frame.data());
    }
}
BENCHMARK(BM_Paint2000ParticlesPixman)->Unit(benchmark::kMillisecond);

// Of the pixels either side changed, the share further apart than kTolerance in a channel.
constexpr int kTolerance = 8;
constexpr double kMostApart = 0.05;

bool SamePixels() {
    std::vector<uint32_t> ours;
    PixmanParticles theirs(TheScene().spark, NoteFrame(&ours));
    theirs.Draw();
    size_t drawn = 0, apart = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const uint32_t a = ours[i] & 0xFFFFFF, b = theirs.frame[i] & 0xFFFFFF, o = kBackground & 0xFFFFFF;
        if (a == o && b == o)
            continue;
        ++drawn;
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kTolerance) {
                ++apart;
                break;
            }
    }
    std::printf("%zu pixels drawn, %.1f %% more than %d apart\n", drawn, 100.0 * double(apart) / double(drawn),
                kTolerance);
    return drawn > 0 && double(apart) <= kMostApart * double(drawn);
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef HAVE_PIXMAN
    RequireSame(SamePixels(), "pixman draws other pixels");
#endif
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Pixman", " (goal <= 0.35)");
#ifdef HAVE_PIXMAN
    reporter.SetCheck("", "pixels within " + std::to_string(kTolerance) + " of pixman's but " +
                              std::to_string(int(kMostApart * 100)) + " %");
#endif
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
