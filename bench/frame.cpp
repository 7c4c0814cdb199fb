// A busy game frame drawn the way the game draws it on the 2D road, onto the screen's
// surface image, and presented headless; at 1024 x 768 and at the wide 1360 x 768:
//   a full-screen opaque background placed as a bitmap widget places it (scale 1,
//   rotate 0, translate: a matrix draw), a video texture (a Theora clip decoded and
//   converted each frame), 50 sprites with soft alpha (12 of them turned), two particle
//   sources of 500 live particles each (one nearest-stretched and tinted, one turned and
//   additive, through the drawing context as the widget manager sets it on the 2D road),
//   800 tinted glyphs of a palettized strip, and the present.
// Against pixman composing the same frame: the same pictures premultiplied, the
// background an x8r8g8b8 picture, the same operators and places, the particles' draws
// as the sources made them (bench/PixmanParticles.h), the video decoded by libtheora and
// converted by libyuv, the present a copy. Before timing, both sides draw one frame and
// the pixels are compared.
//
// Each iteration is one frame; the frames' CPU times (one core) of all repetitions give
// the median, the 95th percentile and frames per second, printed at the end with the
// ratio. The same frame is also drawn on the 3D road (SDL's software renderer, and OpenGL
// where a context can be made) against the 2D road in the same run, in wall time; how far
// its picture lies from the 2D road's is printed at the end.
#include "bench/PixelDifference.h"
#include "bench/RatioReporter.h"
#include "bench/TheoraLibyuv.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/fx/hxParticleSource.h"
#include "engine/ui/GameClock.h"
#include "engine/video/hxVideoController.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/Transform2D.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "platform/Clock.h"
#include "platform/Device3D.h"
#include "platform/FolderWatcher.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/WindowService.h"
#include "tools/sampledata/TheoraClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef HAVE_PIXMAN
#include "bench/PixmanParticles.h"
#include <pixman.h>
#endif

namespace {

constexpr int kH = 768, kVideoW = 512, kVideoH = 288, kVideoFrames = 24;
constexpr int kWarmUp = 5, kFrames = 60;
constexpr int kSprites = 50, kTurnedSprites = 12, kGlyphs = 800;
constexpr uint64_t kFrameNs = 8333333; // the game clock's step per frame: 120 frames a second

using Zestra::Color;
using Zestra::DDImage;
using Zestra::IntRect;

// ---- what both sides draw ----

std::string VideoClip() {
    sampledata::ClipSpec spec;
    spec.width = kVideoW;
    spec.height = kVideoH;
    spec.quality = 40;
    spec.paint = [](int frame, const th_ycbcr_buffer planes) {
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < planes[p].height; ++y)
                for (int x = 0; x < planes[p].width; ++x)
                    planes[p].data[y * planes[p].stride + x] =
                        p == 0 ? uint8_t(40 + (x + y + 4 * frame) % 180) : uint8_t(100 + ((x * p + y + frame) & 63));
    };
    return sampledata::MakeTheoraClip(spec, std::vector<sampledata::ClipColour>(kVideoFrames));
}

struct Pictures {
    std::vector<uint32_t> sprite, particle, glyphs;
    std::string clip = VideoClip();
    Pictures() : sprite(64 * 64), particle(16 * 16), glyphs(256 * 64) {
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
    }
};

const Pictures& Pics() {
    static const Pictures pictures;
    return pictures;
}

std::vector<uint32_t> Background(int w) {
    std::vector<uint32_t> pixels(size_t(w) * kH);
    for (int j = 0; j < kH; ++j)
        for (int i = 0; i < w; ++i)
            pixels[size_t(j * w + i)] =
                0xFF000000u | uint32_t((i ^ j) & 0xFF) << 16 | uint32_t(j * 255 / kH) << 8 | uint32_t(i * 255 / w);
    return pixels;
}

// Where everything goes in the 1024-wide play area, frame after frame the same.
struct Layout {
    struct Sprite {
        int x, y;
        double angle;
    };
    Sprite sprites[kSprites];
    int glyphX[kGlyphs], glyphY[kGlyphs], glyphIndex[kGlyphs];
    int videoX = 256, videoY = 120;
    Layout() {
        for (int i = 0; i < kSprites; ++i)
            sprites[i] = {(i * 151) % (1024 - 80) + 8, (i * 89) % (kH - 80) + 8, i < kTurnedSprites ? 0.3 * (i + 1) : 0};
        for (int i = 0; i < kGlyphs; ++i)
            glyphX[i] = 16 + (i % 100) * 9, glyphY[i] = 600 + (i / 100) * 14, glyphIndex[i] = i % 128;
    }
};
const Layout kAt;
const Color kGlyphTint(255, 240, 200);

// The particle sources both sides' frames show, painting through a resource cache of
// their own; they move on the game clock, which only the caller advances.
class Particles {
public:
    Particles() {
        folder_ = std::filesystem::temp_directory_path().string() + "/vesperin3-bench-frame-" +
                  std::to_string(getpid()) + "/";
        std::filesystem::create_directories(folder_);
        ImageLib::Image picture;
        picture.Allocate(16, 16);
        std::copy(Pics().particle.begin(), Pics().particle.end(), picture.pixels.get());
        ImageLib::SavePngImage(folder_ + "spark.png", picture);
        Zestra::InitGroupFileSystem(folder_);
        hxResourceCacheOptions options;
        options.folder = folder_;
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        g_pHxResourceCache = new hxResourceCache(std::move(options));
        hxStartClock();
        platform::Srand(7);
        for (int kind = 0; kind < 2; ++kind) {
            hxWidgetCreateInfo info{"fx", nullptr, "Particle Source", ""};
            auto source = std::make_unique<hxParticleSource>(&info);
            auto set = [&](const char* name, const char* value) { source->SetPropertyByName(name, value, 0); };
            set("Image", "spark.png");
            set("SourceX", kind ? "300" : "700");
            set("SourceY", "380");
            set("SourceR", "250");
            set("velocity_max", "40");
            set("size_min", "20");
            set("size_max", "28");
            set("t_min", "1");
            set("t_max", "1");
            set("ParticleBirthSpeed", "500");
            set("Color000", "0xffffffff");
            set("Color100", "0x80ff8040");
            set("AdditiveBlending", kind ? "1" : "0");
            if (kind) {
                set("angular_min", "0.2");
                set("angular_max", "0.5");
            }
            sources_.push_back(std::move(source));
        }
    }
    ~Particles() {
        sources_.clear();
        delete g_pHxResourceCache;
        g_pHxResourceCache = nullptr;
        Zestra::ReleaseGroupFileSystem();
        std::filesystem::remove_all(folder_);
    }
    // The sources painted by a drawing context as the widget manager sets it on the 2D
    // road, moved across to the middle of a wide screen.
    void Paint(Zestra::Image* target, int offsetX) {
        Zestra::Graphics g(target);
        g.SetFastStretch(true);
        g.SetLinearBlend(false);
        g.Translate(offsetX - 168, 0);
        for (auto& source : sources_)
            source->PaintContent(&g);
    }
    size_t Live() const {
        size_t n = 0;
        for (const auto& source : sources_)
            n += source->Particles().size();
        return n;
    }

private:
    std::string folder_;
    std::vector<std::unique_ptr<hxParticleSource>> sources_;
};

// The game clock of every frame: a second of particles first, then 120 frames a second.
struct Clock {
    platform::ManualClock clock{1000};
    platform::ScopedClock scope{&clock};
};

// One frame's CPU time on this thread, in milliseconds.
double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The frame times of every benchmark over all its repetitions, printed at the end.
std::map<std::string, std::vector<double>> gFrameMs;

template <typename Frame>
void TimeFrames(benchmark::State& state, const std::string& name, Frame frame, bool wall) {
    for (int i = 0; i < kWarmUp; ++i)
        frame();
    std::vector<double>& all = gFrameMs[name];
    for (auto _ : state) {
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = ThreadMs();
        frame();
        all.push_back(wall ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count()
                           : ThreadMs() - c0);
    }
}

// ---- ours ----

class BenchApp : public Zestra::ZestraAppBase {
public:
    explicit BenchApp(int width) {
        mConfig.regKey = "Brightfold\\Bench";
        mConfig.productName = "Bench";
        mConfig.width = width;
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
    OurFrame(int width, const platform::Renderer3D* renderer) : width_(width), app_(width) {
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
        background_ = make(Background(width), width, kH);
        sprite_ = make(Pics().sprite, 64, 64);
        glyphs_ = make(Pics().glyphs, 256, 64);
        glyphs_->Palettize();
        video_ = std::make_unique<DDImage>(display_);
        player_ = std::make_unique<hxVideoController>(std::make_unique<std::istringstream>(Pics().clip));
        // A second of frames: the sources carry their full load from then on.
        Zestra::MemoryImage scratch;
        scratch.Create(width, kH);
        for (int i = 0; i < 120; ++i) {
            clock_.clock.AdvanceNs(kFrameNs);
            particles_.Paint(&scratch, OffsetX());
        }
    }

    int OffsetX() const { return (width_ - 1024) / 2; }

    // One frame; advance: the game clock moves on first.
    void Draw(bool advance = true) {
        if (advance)
            clock_.clock.AdvanceNs(kFrameNs);
        const int ox = OffsetX();
        Zestra::Graphics g(display_->screenImage.get());
        g.SetFastStretch(true);
        g.SetLinearBlend(false);
        g.SetDrawMode(0);
        g.SetColorizeImages(false);
        Zestra::Transform2D place;
        place.Scale(1, 1);
        place.RotateDeg(0);
        place.Translate(width_ / 2.0f, kH / 2.0f);
        g.DrawImageTransformed(background_.get(), place, IntRect(0, 0, width_, kH));
        int reached;
        player_->GoToFrame(frame_++ % kVideoFrames, video_.get(), nullptr, &reached);
        g.DrawImage(video_.get(), ox + kAt.videoX, kAt.videoY);
        for (const auto& s : kAt.sprites) {
            if (s.angle != 0)
                g.DrawImageRotated(sprite_.get(), float(ox + s.x), float(s.y), s.angle, 32, 32);
            else
                g.DrawImage(sprite_.get(), ox + s.x, s.y);
        }
        particles_.Paint(display_->screenImage.get(), ox);
        g.SetDrawMode(0);
        g.SetColorizeImages(true);
        g.SetColor(kGlyphTint);
        for (int i = 0; i < kGlyphs; ++i)
            g.DrawImageRegion(glyphs_.get(), ox + kAt.glyphX[i], kAt.glyphY[i],
                              IntRect((kAt.glyphIndex[i] % 32) * 8, (kAt.glyphIndex[i] / 32) * 16, 8, 12));
        display_->Redraw(nullptr);
    }

#ifdef HAVE_PIXMAN
    // The particles' draws of this moment, noted on a memory image of the screen's size.
    std::vector<ParticleDraw> NoteParticles() {
        NotingImage notes;
        notes.Create(width_, kH);
        std::vector<ParticleDraw> draws;
        notes.notes = &draws;
        particles_.Paint(&notes, OffsetX());
        return draws;
    }
#endif

    const std::vector<uint32_t>& Shown() { return services_.window.GetPresenter(app_.MainWindow())->frame; }
    void Use2DRoad() { app_.Set3DMode(false, true); }
    size_t LiveParticles() const { return particles_.Live(); }

    std::string error;

private:
    int width_;
    Services services_;
    Clock clock_;
    BenchApp app_;
    Zestra::DDInterface* display_ = nullptr;
    std::unique_ptr<DDImage> background_, sprite_, glyphs_, video_;
    std::unique_ptr<hxVideoController> player_;
    Particles particles_;
    int frame_ = 0;
};

void BM_Frame(benchmark::State& state) {
    OurFrame frame(int(state.range(0)), nullptr);
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    TimeFrames(state, "Frame/width:" + std::to_string(state.range(0)), [&] { frame.Draw(); }, false);
    state.counters["particles"] = double(frame.LiveParticles());
}

// ---- the 3D road against the 2D road ----

struct Road3D {
    const char* name;
    platform::Renderer3D renderer;
};
const Road3D kRoads3D[] = {{"software", platform::Renderer3D::Software}, {"opengl", platform::Renderer3D::OpenGL}};

// How far the 3D frame lies from the 2D frame, once per renderer, printed at the end.
std::map<std::string, PixelDifference> gDifferences;

void BM_Frame3D(benchmark::State& state, const Road3D* road) {
    OurFrame frame(1024, &road->renderer);
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    TimeFrames(state, std::string("Frame3D-") + road->name, [&] { frame.Draw(); }, true);
    if (!gDifferences.count(road->name)) {
        frame.Draw(false);
        const std::vector<uint32_t> shown = frame.Shown();
        frame.Use2DRoad();
        frame.Draw(false);
        gDifferences[road->name] =
            ComparePixels(shown.data(), frame.Shown().data(), std::min(shown.size(), frame.Shown().size()), 4);
    }
}

void BM_Frame2D(benchmark::State& state, const Road3D* road) {
    OurFrame frame(1024, nullptr);
    TimeFrames(state, std::string("Frame3D-") + road->name + "_2D", [&] { frame.Draw(); }, true);
}

#ifdef HAVE_PIXMAN
// ---- pixman ----

pixman_image_t* Bits(std::vector<uint32_t>& argb, int w, int h, pixman_format_code_t format = PIXMAN_a8r8g8b8) {
    return pixman_image_create_bits(format, w, h, argb.data(), w * 4);
}

std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i], a = p >> 24;
        auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
        out[i] = a << 24 | m((p >> 16) & 0xFF) << 16 | m((p >> 8) & 0xFF) << 8 | m(p & 0xFF);
    }
    return out;
}

// The source position of a destination point relative to the drawn origin, turned by
// angle about (cx, cy), as the game's rotated draw maps it.
void SetRotation(pixman_image_t* image, double angle, double cx, double cy) {
    const double c = std::cos(angle), s = std::sin(angle);
    pixman_f_transform f;
    pixman_f_transform_init_identity(&f);
    f.m[0][0] = c, f.m[0][1] = -s, f.m[0][2] = cx - c * cx + s * cy - 0.5 * c + 0.5 * s;
    f.m[1][0] = s, f.m[1][1] = c, f.m[1][2] = cy - s * cx - c * cy - 0.5 * s - 0.5 * c;
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(image, &t);
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

class PixmanFrame {
public:
    PixmanFrame(int width, std::vector<ParticleDraw> particleDraws)
        : width_(width), screen_(size_t(width) * kH), shown_(screen_.size()), background_(Background(width)),
          sprite_(Premultiplied(Pics().sprite)), glyphs_(Premultiplied(Pics().glyphs)),
          video_(size_t(kVideoW) * kVideoH), player_(Pics().clip) {
        dst_ = Bits(screen_, width, kH, PIXMAN_x8r8g8b8);
        backgroundImage_ = Bits(background_, width, kH, PIXMAN_x8r8g8b8);
        spriteImage_ = Bits(sprite_, 64, 64);
        turnedImage_ = Bits(sprite_, 64, 64);
        glyphImage_ = Bits(glyphs_, 256, 64);
        videoImage_ = Bits(video_, kVideoW, kVideoH, PIXMAN_x8r8g8b8);
        const pixman_color_t tint = {uint16_t(kGlyphTint.r * 257), uint16_t(kGlyphTint.g * 257),
                                     uint16_t(kGlyphTint.b * 257), 0xFFFF};
        tint_ = pixman_image_create_solid_fill(&tint);
        particles_ = std::make_unique<PixmanParticles>(Pics().particle, 16, 16, std::move(particleDraws), dst_, width, kH);
    }
    ~PixmanFrame() {
        particles_.reset();
        for (pixman_image_t* i : {dst_, backgroundImage_, spriteImage_, turnedImage_, glyphImage_, videoImage_, tint_})
            pixman_image_unref(i);
    }

    void Draw() {
        const int ox = (width_ - 1024) / 2;
        // The matrix draw covers the pixel centres inside the picture's corners, which lie
        // half a pixel up and left of the pixels': the last column and row stay.
        pixman_image_composite32(PIXMAN_OP_SRC, backgroundImage_, nullptr, dst_, 0, 0, 0, 0, 0, 0, width_ - 1, kH - 1);
        player_.Next(video_.data(), kVideoW) || player_.Next(video_.data(), kVideoW);
        pixman_image_composite32(PIXMAN_OP_SRC, videoImage_, nullptr, dst_, 0, 0, 0, 0, ox + kAt.videoX, kAt.videoY,
                                 kVideoW, kVideoH);
        for (const auto& s : kAt.sprites) {
            if (s.angle != 0) {
                SetRotation(turnedImage_, s.angle, 32, 32);
                pixman_image_composite32(PIXMAN_OP_OVER, turnedImage_, nullptr, dst_, -24, -24, 0, 0, ox + s.x - 24,
                                         s.y - 24, 112, 112);
            } else {
                pixman_image_composite32(PIXMAN_OP_OVER, spriteImage_, nullptr, dst_, 0, 0, 0, 0, ox + s.x, s.y, 64,
                                         64);
            }
        }
        particles_->Draw();
        for (int i = 0; i < kGlyphs; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, tint_, glyphImage_, dst_, 0, 0, (kAt.glyphIndex[i] % 32) * 8,
                                     (kAt.glyphIndex[i] / 32) * 16, ox + kAt.glyphX[i], kAt.glyphY[i], 8, 12);
        std::memcpy(shown_.data(), screen_.data(), screen_.size() * 4);
    }
    const std::vector<uint32_t>& Shown() const { return shown_; }

private:
    int width_;
    std::vector<uint32_t> screen_, shown_, background_, sprite_, glyphs_, video_;
    TheoraLibyuvPlayer player_;
    pixman_image_t *dst_ = nullptr, *backgroundImage_ = nullptr, *spriteImage_ = nullptr, *turnedImage_ = nullptr,
                   *glyphImage_ = nullptr, *videoImage_ = nullptr, *tint_ = nullptr;
    std::unique_ptr<PixmanParticles> particles_;
};

void BM_FramePixman(benchmark::State& state) {
    const int width = int(state.range(0));
    std::vector<ParticleDraw> draws = OurFrame(width, nullptr).NoteParticles();
    PixmanFrame frame(width, std::move(draws));
    TimeFrames(state, "FramePixman/width:" + std::to_string(width), [&] { frame.Draw(); }, false);
}
BENCHMARK(BM_FramePixman)->ArgName("width")->Arg(1024)->Arg(1360)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// Of the pixels, the share further apart than kTolerance in a channel: the edges of the
// turned sprites (pixman samples outside them, the game's turned draw does not) and of
// the particles (texel positions rounded another way) differ.
constexpr int kTolerance = 4;
constexpr double kMostApart = 0.05;

bool SamePixels(int width) {
    OurFrame ours(width, nullptr);
    PixmanFrame theirs(width, ours.NoteParticles());
    ours.Draw(false);
    theirs.Draw();
    const std::vector<uint32_t>& a = ours.Shown();
    const std::vector<uint32_t>& b = theirs.Shown();
    const PixelDifference d = ComparePixels(a.data(), b.data(), std::min(a.size(), b.size()), kTolerance);
    std::printf("%d x %d: %.2f %% of the pixels more than %d apart from pixman's\n", width, kH,
                100.0 * d.ShareApart(), kTolerance);
    return a.size() == b.size() && d.ShareApart() <= kMostApart;
}
#endif

BENCHMARK(BM_Frame)->ArgName("width")->Arg(1024)->Arg(1360)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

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
        benchmark::RegisterBenchmark((name + "_2D").c_str(), BM_Frame2D, &road)
            ->Iterations(kFrames)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

double Percentile(std::vector<double> ms, double p) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[std::min(ms.size() - 1, size_t(double(ms.size()) * p))];
}

} // namespace

int main(int argc, char** argv) {
    setenv("VESPERIN3_QUIET", "1", 0);
#ifdef HAVE_PIXMAN
    RequireSame(SamePixels(1024) && SamePixels(1360), "pixman draws another frame");
#endif
    InitializeInterleaved(&argc, argv);
    RegisterRoads3D();
    RatioReporter reporter("Pixman", " (goal <= 0.8)");
    reporter.AddTwin("_2D", "2D road");
#ifdef HAVE_PIXMAN
    reporter.SetCheck("BM_Frame/", "pixels within " + std::to_string(kTolerance) + " of pixman's but " +
                                       std::to_string(int(kMostApart * 100)) + " %");
#endif
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, ms] : gFrameMs) {
        const double median = Percentile(ms, 0.5), p95 = Percentile(ms, 0.95);
        std::printf("%s: median %.2f ms, 95th percentile %.2f ms, %.0f frames per second over %zu frames%s\n",
                    name.c_str(), median, p95, median > 0 ? 1000.0 / median : 0.0, ms.size(),
                    name.find("3D") != std::string::npos || name.find("_2D") != std::string::npos ? " (wall time)"
                                                                                                  : " (CPU time)");
    }
    for (const auto& [name, d] : gDifferences)
        std::printf("Frame3D-%s: max channel difference to the 2D road %d, %.2f %% of pixels more than 4 apart\n",
                    name.c_str(), d.most, 100.0 * d.ShareApart());
    benchmark::Shutdown();
    return 0;
}
