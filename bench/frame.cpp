// A whole 1024 x 768 game frame drawn the way the game draws it onto the 32-bit screen
// surface image and presented headless, against pixman composing the same frame (the same
// images, transforms and operators, bilinear where the game filters; the present is a copy).
// The same frame is also drawn on the 3D road (SDL's software renderer, and OpenGL where a
// context can be made) against the 2D road in the same run; how far its picture lies from
// the 2D road's is printed at the end (the roads differ at additive and filtered draws).
// Each benchmark iteration is one frame; median and 95th-percentile frame times, frames
// per second and a checksum of the frame are reported per run.
#include "bench/RatioReporter.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Matrix3x3.h"
#include "platform/Device3D.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/WindowService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kW = 1024, kH = 768, kVideoW = 1024, kVideoH = 576;
constexpr int kWarmUp = 5, kFrames = 60;

using Zestra::Color;
using Zestra::DDImage;
using Zestra::IntRect;

// ---- the pictures, the same for both sides ----

struct Pictures {
    std::vector<uint32_t> background, layer, sprite, particle, glyphs;
    std::vector<uint8_t> y, u, v;
    Pictures() : background(size_t(kW) * kH), layer(512 * 256), sprite(64 * 64), particle(16 * 16), glyphs(256 * 64) {
        for (int j = 0; j < kH; ++j)
            for (int i = 0; i < kW; ++i)
                background[size_t(j * kW + i)] = 0xFF000000u | uint32_t((i ^ j) & 0xFF) << 16 |
                                                 uint32_t(j * 255 / kH) << 8 | uint32_t(i * 255 / kW);
        for (int j = 0; j < 256; ++j)
            for (int i = 0; i < 512; ++i)
                layer[size_t(j * 512 + i)] = uint32_t((i + j) % 200 + 30) << 24 | 0x305080u;
        for (int j = 0; j < 64; ++j)
            for (int i = 0; i < 64; ++i) {
                const int r2 = (i - 32) * (i - 32) + (j - 32) * (j - 32);
                sprite[size_t(j * 64 + i)] = r2 < 28 * 28 ? 0xFFC08040u + uint32_t(i) : r2 < 31 * 31 ? 0x80C08040u : 0;
            }
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const int a = std::max(0, 255 - 4 * ((i - 8) * (i - 8) + (j - 8) * (j - 8)));
                particle[size_t(j * 16 + i)] = uint32_t(a) << 24 | 0xFFD090u;
            }
        for (int j = 0; j < 64; ++j)
            for (int i = 0; i < 256; ++i)
                glyphs[size_t(j * 256 + i)] = ((i * 13 + j * 7) % 9 < 4) ? 0xFFFFFFFFu : ((i + j) % 5 ? 0 : 0x80FFFFFFu);
        y.resize(size_t(kVideoW) * kVideoH);
        u.resize(size_t(kVideoW / 2) * (kVideoH / 2));
        v.resize(u.size());
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = uint8_t(i * 31 % 220 + 16);
        for (size_t i = 0; i < u.size(); ++i)
            u[i] = uint8_t(128 + int(i % 61) - 30), v[i] = uint8_t(128 + int(i % 47) - 23);
    }
};

// Where everything goes, frame after frame the same.
struct Layout {
    struct Sprite {
        int x, y;
        double angle;
    };
    Sprite layers[6], sprites[40], particles[200];
    int glyphX[800], glyphY[800], glyphIndex[800];
    Layout() {
        for (int i = 0; i < 6; ++i)
            layers[i] = {(i * 173) % (kW - 512), (i * 97) % (kH - 256), 0};
        for (int i = 0; i < 40; ++i)
            sprites[i] = {(i * 151) % (kW - 80) + 8, (i * 89) % (kH - 80) + 8, i < 10 ? 0.3 * (i + 1) : 0};
        for (int i = 0; i < 200; ++i)
            particles[i] = {(i * 211) % (kW - 40) + 4, (i * 131) % (kH - 40) + 4, 0.07 * i};
        for (int i = 0; i < 800; ++i)
            glyphX[i] = 16 + (i % 100) * 9, glyphY[i] = 600 + (i / 100) * 14, glyphIndex[i] = i % 128;
    }
};

const Color kGlyphTint(255, 240, 200);

uint64_t Checksum(const uint32_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ (p[i] & 0xFFFFFFu)) * 1099511628211ull;
    return h;
}

void Report(benchmark::State& state, std::vector<double>& ms, uint64_t checksum) {
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["fps"] = 1000.0 / median;
    char label[40];
    std::snprintf(label, sizeof label, "checksum %016llx", (unsigned long long)checksum);
    state.SetLabel(label);
}

// Each iteration one frame, after a warm-up; the times of the frames in milliseconds.
template <typename Frame>
std::vector<double> TimeFrames(benchmark::State& state, Frame frame) {
    for (int i = 0; i < kWarmUp; ++i)
        frame();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return ms;
}

// ---- ours ----

class BenchApp : public Zestra::ZestraAppBase {
public:
    BenchApp() {
        mConfig.regKey = "Brightfold\\Bench";
        mConfig.productName = "Bench";
        mConfig.width = kW;
        mConfig.height = kH;
        mConfig.colorDepth = 32;
    }
    void UpdateFrame() override {}
};

struct Services {
    platform::HeadlessWindowService window;
    platform::SettingsStore store{std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                  "/vesperin-bench-frame/"};
    platform::ScopedServices installed{Set()};
    platform::Services Set() {
        platform::Services s;
        s.window = &window;
        s.settings = &store;
        return s;
    }
};

// The game's images on the app's display, drawn as one frame and presented headless; on
// the 2D road, or on the 3D road with a device of the given renderer.
class OurFrame {
public:
    explicit OurFrame(const platform::Renderer3D* renderer) {
        app_.ChangeScreenMode(true, false, true);
        display_ = app_.GetDisplay();
        if (!display_ || !display_->screenImage) {
            error = "no display";
            return;
        }
        if (renderer) {
            const platform::Renderer3D kind = *renderer;
            display_->makeDevice3D = [kind](int w, int h, std::string* e) {
                return platform::CreateSdlDevice3D(w, h, e, kind);
            };
            app_.Set3DMode(true, true);
            if (!display_->is3D || !display_->d3d) {
                error = "no 3D device: " + display_->errorText;
                return;
            }
        }
        auto make = [&](const std::vector<uint32_t>& argb, int w, int h) {
            auto* image = new DDImage(display_);
            image->SetBits(argb.data(), w, h, true);
            return std::unique_ptr<DDImage>(image);
        };
        background_ = make(pics_.background, kW, kH), sprite_ = make(pics_.sprite, 64, 64);
        particle_ = make(pics_.particle, 16, 16), glyphs_ = make(pics_.glyphs, 256, 64);
        for (int i = 0; i < 6; ++i)
            layers_.push_back(make(pics_.layer, 512, 256));
        glyphs_->Palettize();
        Zestra::Matrix3x3::Translate(place_, kW / 2.0f, kH / 2.0f);
    }

    void Draw() {
        Zestra::Graphics g(display_->screenImage.get());
        g.SetDrawMode(0);
        g.SetColorizeImages(false);
        g.SetLinearBlend(false);
        g.DrawImageMatrix(background_.get(), place_, IntRect(0, 0, kW, kH));
        for (const auto& l : at_.layers)
            g.DrawImage(layers_[size_t(&l - at_.layers)].get(), l.x, l.y);
        video_.SetBitsFromYUV420(kVideoW, kVideoH, pics_.y.data(), kVideoW, pics_.u.data(), kVideoW / 2,
                                 pics_.v.data(), kVideoW / 2);
        g.DrawImage(&video_, 0, 96);
        for (const auto& s : at_.sprites) {
            if (s.angle != 0)
                g.DrawImageRotated(sprite_.get(), float(s.x), float(s.y), s.angle, 32, 32);
            else
                g.DrawImage(sprite_.get(), s.x, s.y);
        }
        g.SetFastStretch(false);
        for (int i = 0; i < 200; ++i) {
            const auto& p = at_.particles[i];
            if (i % 2) {
                g.SetDrawMode(0);
                g.DrawImageRotated(particle_.get(), float(p.x), float(p.y), p.angle, 8, 8);
            } else {
                g.SetDrawMode(1);
                g.DrawImageRegionStretched(IntRect(p.x, p.y, 24, 24), particle_.get(), IntRect(0, 0, 16, 16));
            }
        }
        g.SetDrawMode(0);
        g.SetColorizeImages(true);
        g.SetColor(kGlyphTint);
        for (int i = 0; i < 800; ++i)
            g.DrawImageRegion(glyphs_.get(), at_.glyphX[i], at_.glyphY[i],
                              IntRect((at_.glyphIndex[i] % 32) * 8, (at_.glyphIndex[i] / 32) * 16, 8, 12));
        display_->Redraw(nullptr);
    }

    const std::vector<uint32_t>& Shown() { return services_.window.GetPresenter(app_.MainWindow())->frame; }
    bool On3D() const { return display_->is3D && display_->d3d; }
    void Use2DRoad() { app_.Set3DMode(false, true); }

    std::string error;

private:
    static inline const Pictures pics_;
    static inline const Layout at_;
    Services services_;
    BenchApp app_;
    Zestra::DDInterface* display_ = nullptr;
    std::unique_ptr<DDImage> background_, sprite_, particle_, glyphs_;
    std::vector<std::unique_ptr<DDImage>> layers_;
    Zestra::MemoryImage video_;
    Zestra::Matrix3x3 place_;
};

void BM_Frame(benchmark::State& state) {
    OurFrame frame(nullptr);
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    std::vector<double> ms = TimeFrames(state, [&] { frame.Draw(); });
    Report(state, ms, Checksum(frame.Shown().data(), frame.Shown().size()));
}

// ---- the 3D road against the 2D road ----

struct Road3D {
    const char* name;
    platform::Renderer3D renderer;
};
const Road3D kRoads3D[] = {{"software", platform::Renderer3D::Software}, {"opengl", platform::Renderer3D::OpenGL}};

// How far the 3D frame lies from the 2D frame, once per renderer, printed at the end.
struct Difference {
    int maxChannel = 0;
    size_t over4 = 0, pixels = 0;
};
std::map<std::string, Difference> gDifferences;

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Difference d;
    d.pixels = std::min(a.size(), b.size());
    for (size_t i = 0; i < d.pixels; ++i) {
        int most = 0;
        for (int s = 0; s < 24; s += 8)
            most = std::max(most, std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)));
        d.maxChannel = std::max(d.maxChannel, most);
        d.over4 += most > 4;
    }
    return d;
}

void BM_Frame3D(benchmark::State& state, const Road3D* road) {
    OurFrame frame(&road->renderer);
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    std::vector<double> ms = TimeFrames(state, [&] { frame.Draw(); });
    const std::vector<uint32_t> shown = frame.Shown();
    Report(state, ms, Checksum(shown.data(), shown.size()));
    if (!gDifferences.count(road->name)) {
        frame.Use2DRoad();
        frame.Draw();
        gDifferences[road->name] = Compare(shown, frame.Shown());
    }
}

#ifdef HAVE_PIXMAN
// ---- pixman ----

pixman_image_t* Bits(const std::vector<uint32_t>& argb, int w, int h) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, const_cast<uint32_t*>(argb.data()), w * 4);
}

// The source position of a destination point relative to the drawn origin, turned by
// angle about (cx, cy), as the game's rotated draw maps it.
void SetRotation(pixman_image_t* image, double angle, double cx, double cy) {
    const double c = std::cos(angle), s = std::sin(angle);
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(c), t.matrix[0][1] = pixman_double_to_fixed(-s);
    t.matrix[0][2] = pixman_double_to_fixed(cx - c * cx + s * cy);
    t.matrix[1][0] = pixman_double_to_fixed(s), t.matrix[1][1] = pixman_double_to_fixed(c);
    t.matrix[1][2] = pixman_double_to_fixed(cy - s * cx - c * cy);
    pixman_image_set_transform(image, &t);
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

void BM_FramePixman(benchmark::State& state) {
    static const Pictures pics;
    static const Layout at;
    std::vector<uint32_t> screen(size_t(kW) * kH), shown(screen.size());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, screen.data(), kW * 4);
    pixman_image_t* background = Bits(pics.background, kW, kH);
    pixman_image_t* layer = Bits(pics.layer, 512, 256);
    pixman_image_t* sprite = Bits(pics.sprite, 64, 64);
    pixman_image_t* spriteTurned = Bits(pics.sprite, 64, 64);
    pixman_image_t* particle = Bits(pics.particle, 16, 16);
    pixman_image_t* particleScaled = Bits(pics.particle, 16, 16);
    pixman_image_t* particleTurned = Bits(pics.particle, 16, 16);
    pixman_image_t* glyphs = Bits(pics.glyphs, 256, 64);
    pixman_color_t tint = {uint16_t(kGlyphTint.r * 257), uint16_t(kGlyphTint.g * 257), uint16_t(kGlyphTint.b * 257),
                           0xFFFF};
    pixman_image_t* tintMask = pixman_image_create_solid_fill(&tint);
    pixman_image_set_component_alpha(tintMask, 1);
    // The video frame in pixman's planar 4:2:0 layout: Y, then V, then U.
    std::vector<uint8_t> planes(pics.y.size() + 2 * pics.u.size());
    pixman_image_t* video = pixman_image_create_bits(PIXMAN_yv12, kVideoW, kVideoH,
                                                     reinterpret_cast<uint32_t*>(planes.data()), kVideoW);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(16.0 / 24.0), pixman_double_to_fixed(16.0 / 24.0));
    pixman_image_set_transform(particleScaled, &scale);
    pixman_image_set_filter(particleScaled, PIXMAN_FILTER_BILINEAR, nullptr, 0);

    auto frame = [&] {
        pixman_image_composite32(PIXMAN_OP_SRC, background, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        for (const auto& l : at.layers)
            pixman_image_composite32(PIXMAN_OP_OVER, layer, nullptr, dst, 0, 0, 0, 0, l.x, l.y, 512, 256);
        std::memcpy(planes.data(), pics.y.data(), pics.y.size());
        std::memcpy(planes.data() + pics.y.size(), pics.v.data(), pics.v.size());
        std::memcpy(planes.data() + pics.y.size() + pics.v.size(), pics.u.data(), pics.u.size());
        pixman_image_composite32(PIXMAN_OP_SRC, video, nullptr, dst, 0, 0, 0, 0, 0, 96, kVideoW, kVideoH);
        for (const auto& s : at.sprites) {
            if (s.angle != 0) {
                SetRotation(spriteTurned, s.angle, 32, 32);
                pixman_image_composite32(PIXMAN_OP_OVER, spriteTurned, nullptr, dst, -24, -24, 0, 0, s.x - 24,
                                         s.y - 24, 112, 112);
            } else {
                pixman_image_composite32(PIXMAN_OP_OVER, sprite, nullptr, dst, 0, 0, 0, 0, s.x, s.y, 64, 64);
            }
        }
        for (int i = 0; i < 200; ++i) {
            const auto& p = at.particles[i];
            if (i % 2) {
                SetRotation(particleTurned, p.angle, 8, 8);
                pixman_image_composite32(PIXMAN_OP_OVER, particleTurned, nullptr, dst, -6, -6, 0, 0, p.x - 6,
                                         p.y - 6, 28, 28);
            } else {
                pixman_image_composite32(PIXMAN_OP_ADD, particleScaled, nullptr, dst, 0, 0, 0, 0, p.x, p.y, 24, 24);
            }
        }
        for (int i = 0; i < 800; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, glyphs, tintMask, dst, (at.glyphIndex[i] % 32) * 8,
                                     (at.glyphIndex[i] / 32) * 16, 0, 0, at.glyphX[i], at.glyphY[i], 8, 12);
        std::memcpy(shown.data(), screen.data(), screen.size() * 4);
    };
    std::vector<double> ms = TimeFrames(state, frame);
    Report(state, ms, Checksum(shown.data(), shown.size()));
    for (pixman_image_t* i : {dst, background, layer, sprite, spriteTurned, particle, particleScaled, particleTurned,
                              glyphs, tintMask, video})
        pixman_image_unref(i);
}
BENCHMARK(BM_FramePixman)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_Frame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// Each 3D road with its own 2D twin, both in wall time: OpenGL under Mesa draws on
// threads of its own. OpenGL only where a context can be made (an X server).
void RegisterRoads3D() {
    for (const Road3D& road : kRoads3D) {
        std::string error;
        if (road.renderer != platform::Renderer3D::Software &&
            !platform::CreateSdlDevice3D(16, 16, &error, road.renderer)) {
            std::printf("Frame3D-%s: not run (%s)\n", road.name, error.c_str());
            continue;
        }
        const std::string name = std::string("BM_Frame3D-") + road.name;
        benchmark::RegisterBenchmark(name.c_str(), BM_Frame3D, &road)
            ->Iterations(kFrames)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_2D").c_str(), BM_Frame)
            ->Iterations(kFrames)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    InitializeInterleaved(&argc, argv);
    RegisterRoads3D();
    RatioReporter reporter("Pixman", " (goal <= 1.0, >= 100 fps)");
    reporter.AddTwin("_2D", "2D road");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, d] : gDifferences)
        std::printf("Frame3D-%s: max channel difference to the 2D road %d, %.2f %% of pixels more than 4 apart\n",
                    name.c_str(), d.maxChannel, d.pixels ? 100.0 * double(d.over4) / double(d.pixels) : 0.0);
    benchmark::Shutdown();
    return 0;
}
