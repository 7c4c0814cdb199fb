// The SDL 3D device: what lands in its target.
#include "platform/DebugOutput.h"
#include "platform/Device3D.h"
#include "platform/GraphicsCard.h"
#include "platform/SdlPresenter.h"
#include "platform/WindowService.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utime.h>
#include <vector>

using namespace platform;

namespace {

std::vector<uint32_t> Target(Device3D& d) {
    std::vector<uint32_t> out(size_t(d.TargetWidth()) * size_t(d.TargetHeight()));
    EXPECT_EQ(d.ReadTarget(out.data(), d.TargetWidth()), D3D_OK);
    return out;
}

Vertex3D V(float x, float y, uint32_t c, float u = 0, float v = 0) {
    Vertex3D out;
    out.x = x, out.y = y, out.diffuse = c, out.u = u, out.v = v;
    return out;
}

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

} // namespace

// Pixels 2..4 by 1..2 red on black, as a rectangle fill sends them.
void ExpectQuadCoversWholePixels(Device3D& d) {
    d.Clear(0xFF000000u);
    d.SetBlend(false);
    d.SetTexture(nullptr);
    Vertex3D q[4] = {V(1.5f, 0.5f, 0xFFFF0000u), V(1.5f, 2.5f, 0xFFFF0000u), V(4.5f, 0.5f, 0xFFFF0000u),
                     V(4.5f, 2.5f, 0xFFFF0000u)};
    ASSERT_EQ(d.DrawPrimitive(Primitive::TriangleStrip, q, 4), D3D_OK);
    auto t = Target(d);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(t[size_t(y * 8 + x)], inside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
        }
}

// An A8R8G8B8 texture of texel(x, y); null when it cannot be made.
template <typename Texel>
std::unique_ptr<Texture3D> ArgbTexture(Device3D& d, int w, int h, Texel texel) {
    std::unique_ptr<Texture3D> tex;
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (d.CreateTexture(w, h, kTexA8R8G8B8, tex) != D3D_OK || tex->Lock(&bits, &pitch) != D3D_OK)
        return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(bits + y * pitch)[x] = texel(x, y);
    return tex->Unlock() == D3D_OK ? std::move(tex) : nullptr;
}

// An opaque 1024-wide image cut at the target's left and top edges, as the clipper sends
// it: every pixel shows its own texel; with half alpha in the colour it still blends.
void ExpectClippedWideImageShowsEveryTexel(Device3D& d) {
    auto texel = [](int x, int y) {
        return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(x >> 8) << 8 | uint32_t(y * 60);
    };
    auto tex = ArgbTexture(d, 1024, 4, texel);
    ASSERT_TRUE(tex);
    d.SetTexture(tex.get());
    d.SetBlend(false);
    for (uint32_t alpha : {0xFFu, 0x80u}) {
        d.Clear(0xFF000000u);
        const uint32_t c = alpha << 24 | 0xFFFFFF;
        Vertex3D fan[4] = {V(0, 0, c, 0.5f / 1024, 0.5f / 4), V(0, 3.5f, c, 0.5f / 1024, 1),
                           V(1023.5f, 3.5f, c, 1, 1), V(1023.5f, 0, c, 1, 0.5f / 4)};
        ASSERT_EQ(d.DrawPrimitive(Primitive::TriangleFan, fan, 4), D3D_OK);
        auto t = Target(d);
        int wrong = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 1024; ++x)
                for (int shift : {0, 8, 16}) {
                    const int want = Channel(texel(x, y), shift) * int(alpha) / 255;
                    if (std::abs(Channel(t[size_t(y * 1024 + x)], shift) - want) > 1 && ++wrong < 5)
                        ADD_FAILURE() << x << "," << y << " " << std::hex << t[size_t(y * 1024 + x)] << " alpha "
                                      << alpha;
                }
        EXPECT_EQ(wrong, 0) << "alpha " << alpha;
    }
}

// A black and a white texel stretched over 8 pixels, filtered on row 0, then unfiltered
// on row 1 in the same frame: each draw keeps its own filter.
void ExpectEachDrawKeepsItsFilter(Device3D& d) {
    auto tex = ArgbTexture(d, 2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    ASSERT_TRUE(tex);
    d.Clear(0xFF000000u);
    d.SetBlend(false);
    d.SetTexture(tex.get());
    for (int row = 0; row < 2; ++row) {
        const float y = float(row) - 0.5f;
        Vertex3D q[4] = {V(-0.5f, y, 0xFFFFFFFFu, 0, 0), V(-0.5f, y + 1, 0xFFFFFFFFu, 0, 1),
                         V(7.5f, y, 0xFFFFFFFFu, 1, 0), V(7.5f, y + 1, 0xFFFFFFFFu, 1, 1)};
        d.SetFilter(row == 0);
        ASSERT_EQ(d.DrawPrimitive(Primitive::TriangleStrip, q, 4), D3D_OK);
    }
    auto t = Target(d);
    int between = 0;
    for (int x = 0; x < 8; ++x) {
        const int filtered = Channel(t[size_t(x)], 8), plain = Channel(t[size_t(8 + x)], 8);
        between += filtered > 40 && filtered < 215;
        EXPECT_TRUE(plain == 0 || plain == 255) << x << ": " << plain;
    }
    EXPECT_GE(between, 2);
}

TEST(SdlDevice3D, QuadCornersAtHalfPixelsCoverWholePixels) {
    std::string error;
    auto d = CreateSdlDevice3D(8, 8, &error);
    ASSERT_TRUE(d) << error;
    EXPECT_NE(d->Identity().find("software"), std::string::npos) << d->Identity();
    uint64_t memory = 0;
    EXPECT_EQ(d->DriverFile(), "");
    EXPECT_FALSE(d->VideoMemory(memory));
    ExpectQuadCoversWholePixels(*d);
    ExpectEachDrawKeepsItsFilter(*d);
}

TEST(SdlDevice3D, ClippedWideImageShowsEveryTexel) {
    auto d = CreateSdlDevice3D(1024, 4, nullptr);
    ASSERT_TRUE(d);
    ExpectClippedWideImageShowsEveryTexel(*d);
}

// Runs under xvfb-run (Mesa); skipped where no OpenGL context can be made.
TEST(SdlDevice3DOpenGL, NamesTheCardAndDrawsLikeTheSoftwareRenderer) {
    std::string error;
    auto d = CreateSdlDevice3D(8, 8, &error, Renderer3D::OpenGL);
    if (!d)
        GTEST_SKIP() << "no OpenGL context: " << error;
    // "opengl: <vendor>, <renderer>"
    const std::string identity = d->Identity();
    EXPECT_EQ(identity.rfind("opengl: ", 0), 0u) << identity;
    const size_t comma = identity.find(", ");
    ASSERT_NE(comma, std::string::npos) << identity;
    EXPECT_GT(comma, 8u) << identity;
    EXPECT_GT(identity.size(), comma + 2) << identity;
    // The library drawing for it, and the video memory where the driver tells it.
    const std::string driver = d->DriverFile();
    EXPECT_TRUE(driver.find("_dri.so") != std::string::npos || driver.find("libGLX_") != std::string::npos)
        << driver;
    uint64_t memory = 0;
    if (d->VideoMemory(memory)) {
        EXPECT_GE(memory, uint64_t(1) << 20);
    }
    ExpectQuadCoversWholePixels(*d);
    ExpectEachDrawKeepsItsFilter(*d);
    auto wide = CreateSdlDevice3D(1024, 4, &error, Renderer3D::OpenGL);
    ASSERT_TRUE(wide) << error;
    ExpectClippedWideImageShowsEveryTexel(*wide);
}

// The card is named without a device (a start whose verdict is cached makes none) the
// way its preferred device names it, so the cached verdict stays the card's. First in
// its group: under xvfb nothing has asked OpenGL yet.
TEST(SdlDevice3DOpenGL, TheCardIsNamedWithoutADeviceAsItsDeviceNamesIt) {
    Renderer3DIdentity asked;
    ASSERT_TRUE(IdentifyPreferredRenderer3D(asked));
    std::string error;
    auto device = CreateSdlDevice3D(1, 1, &error, Renderer3D::Preferred);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(asked.identity, device->Identity());
    EXPECT_EQ(asked.driverFile, device->DriverFile());
    uint64_t memory = 0;
    EXPECT_EQ(asked.videoMemoryKnown, device->VideoMemory(memory));
    EXPECT_EQ(asked.videoMemory, memory);
}

// Once the process knows OpenGL draws in software, a window's presenter writes into the
// window's surface without first making a GL renderer (and re-making the window for it)
// only to throw it away; with OpenGL in hardware it keeps its renderer.
TEST(SdlDevice3DOpenGL, APresenterMakesNoRendererToThrowAway) {
    const bool hardware = HardwareRasteriser3D();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 48, 0);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        std::unique_ptr<Presenter> presenter = CreateSdlPresenter(window);
        std::vector<uint32_t> picture(64 * 48, 0xFF336699u);
        const ScreenRect all{0, 0, 64, 48};
        EXPECT_TRUE(presenter->Present(reinterpret_cast<const uint8_t*>(picture.data()), 64 * 4, 64, 48,
                                       PixelFormat::Rgb32(), all, all));
        EXPECT_EQ(SDL_GetRenderer(window) != nullptr, hardware);
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0, hardware);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The card draws where it rasterises in hardware; a software GL (Mesa's llvmpipe under
// xvfb), no GL at all, or SDL's render-driver setting naming another renderer give
// SDL's software renderer.
TEST(SdlDevice3DOpenGL, PreferredTakesHardwareOpenGlOnly) {
    std::string error;
    auto gl = CreateSdlDevice3D(8, 8, &error, Renderer3D::OpenGL);
    const std::string glIdentity = gl ? gl->Identity() : std::string();
    gl.reset();
    const bool softwareGl = glIdentity.find("llvmpipe") != std::string::npos ||
                            glIdentity.find("softpipe") != std::string::npos;
    auto preferred = CreateSdlDevice3D(8, 8, &error, Renderer3D::Preferred);
    ASSERT_TRUE(preferred) << error;
    EXPECT_EQ(preferred->Identity(), glIdentity.empty() || softwareGl ? "software" : glIdentity);

    const char* before = std::getenv("SDL_RENDER_DRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    auto told = CreateSdlDevice3D(8, 8, &error, Renderer3D::Preferred);
    if (before)
        setenv("SDL_RENDER_DRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
    ASSERT_TRUE(told) << error;
    EXPECT_EQ(told->Identity(), "software");
}

TEST(SdlDevice3D, TexturesBlendAndAdd) {
    auto d = CreateSdlDevice3D(4, 4, nullptr);
    ASSERT_TRUE(d);
    for (int format : {kTexA8R8G8B8, kTexA4R4G4B4}) {
        std::unique_ptr<Texture3D> tex;
        ASSERT_EQ(d->CreateTexture(2, 2, format, tex), D3D_OK);
        uint8_t* bits;
        int pitch;
        ASSERT_EQ(tex->Lock(&bits, &pitch), D3D_OK);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                if (format == kTexA8R8G8B8)
                    reinterpret_cast<uint32_t*>(bits + y * pitch)[x] = 0x800000FFu;
                else
                    reinterpret_cast<uint16_t*>(bits + y * pitch)[x] = 0x800F;
            }
        ASSERT_EQ(tex->Unlock(), D3D_OK);
        d->Clear(0xFF404040u);
        d->SetTexture(tex.get());
        Vertex3D q[4] = {V(-0.5f, -0.5f, 0xFFFFFFFFu, 0, 0), V(-0.5f, 1.5f, 0xFFFFFFFFu, 0, 1),
                         V(1.5f, -0.5f, 0xFFFFFFFFu, 1, 0), V(1.5f, 1.5f, 0xFFFFFFFFu, 1, 1)};
        d->SetBlend(false);
        ASSERT_EQ(d->DrawPrimitive(Primitive::TriangleStrip, q, 4), D3D_OK);
        for (auto& v : q)
            v.x += 2;
        d->SetBlend(true);
        ASSERT_EQ(d->DrawPrimitive(Primitive::TriangleStrip, q, 4), D3D_OK);
        auto t = Target(*d);
        // Half blue over grey, and grey plus half blue (4-bit alpha 8 reads as 0x88).
        const int a = format == kTexA8R8G8B8 ? 0x80 : 0x88;
        EXPECT_NEAR(Channel(t[0], 0), 0x40 * (255 - a) / 255 + a, 2) << format;
        EXPECT_NEAR(Channel(t[0], 16), 0x40 * (255 - a) / 255, 2);
        EXPECT_NEAR(Channel(t[2], 0), 0x40 + a, 2);
        EXPECT_NEAR(Channel(t[2], 16), 0x40, 2);
        // The CPU copy reads back what was written.
        ASSERT_EQ(tex->Lock(&bits, &pitch), D3D_OK);
        EXPECT_EQ(bits[0] | bits[1], format == kTexA8R8G8B8 ? 0xFF : 0x8F);
        tex->Unlock();
    }
}

TEST(SdlDevice3D, FansAndLines) {
    auto d = CreateSdlDevice3D(32, 32, nullptr);
    ASSERT_TRUE(d);
    d->Clear(0xFF000000u);
    d->SetBlend(false);
    d->SetTexture(nullptr);
    Vertex3D line[3] = {V(10, 10, 0xFFFFFFFFu), V(20, 10, 0xFFFFFFFFu), V(20.5f, 10.5f, 0xFFFFFFFFu)};
    ASSERT_EQ(d->DrawPrimitive(Primitive::LineStrip, line, 3), D3D_OK);
    Vertex3D fan[5] = {V(-0.5f, 19.5f, 0xFF00FF00u), V(9.5f, 19.5f, 0xFF00FF00u), V(9.5f, 24.5f, 0xFF00FF00u),
                       V(4.5f, 29.5f, 0xFF00FF00u), V(-0.5f, 29.5f, 0xFF00FF00u)};
    ASSERT_EQ(d->DrawPrimitive(Primitive::TriangleFan, fan, 5), D3D_OK);
    auto t = Target(*d);
    for (int x = 10; x <= 20; ++x)
        EXPECT_EQ(t[size_t(10 * 32 + x)], 0xFFFFFFFFu) << x;
    EXPECT_EQ(t[size_t(10 * 32 + 9)], 0xFF000000u);
    EXPECT_EQ(t[size_t(21 * 32 + 5)], 0xFF00FF00u);
    EXPECT_EQ(t[size_t(28 * 32 + 9)], 0xFF000000u); // the cut corner
}

TEST(SdlDevice3D, RenderStatesAndTextureAlpha) {
    auto d = CreateSdlDevice3D(4, 1, nullptr);
    ASSERT_TRUE(d);
    std::unique_ptr<Texture3D> tex;
    ASSERT_EQ(d->CreateTexture(1, 1, kTexA8R8G8B8, tex), D3D_OK);
    uint8_t* bits;
    int pitch;
    ASSERT_EQ(tex->Lock(&bits, &pitch), D3D_OK);
    *reinterpret_cast<uint32_t*>(bits) = 0x80800000u; // half-transparent dark red
    ASSERT_EQ(tex->Unlock(), D3D_OK);
    d->Clear(0xFF202020u);
    d->SetTexture(tex.get());
    struct Step {
        bool blend;
        uint32_t src, dest, alphaOp;
        int red; // over 0x20
    };
    const Step steps[] = {
        {false, kBlendSrcAlpha, kBlendInvSrcAlpha, kTopModulate, 0x80},                 // replaces
        {true, kBlendSrcAlpha, kBlendInvSrcAlpha, kTopModulate, 0x20 * 191 / 255 + 0x20}, // alpha 0x40
        {true, kBlendSrcAlpha, kBlendInvSrcAlpha, kTopSelectArg1, 0x20 * 127 / 255 + 0x40}, // vertex alpha ignored
        {true, kBlendSrcAlpha, kBlendOne, kTopModulate, 0x20 + 0x20},
    };
    for (int i = 0; i < 4; ++i) {
        const Step& s = steps[i];
        ASSERT_EQ(d->SetRenderState(kRsAlphaBlendEnable, s.blend), D3D_OK);
        ASSERT_EQ(d->SetRenderState(kRsSrcBlend, s.src), D3D_OK);
        ASSERT_EQ(d->SetRenderState(kRsDestBlend, s.dest), D3D_OK);
        ASSERT_EQ(d->SetRenderState(kRsCullMode, kCullNone), D3D_OK);
        ASSERT_EQ(d->SetAlphaOperation(s.alphaOp), D3D_OK);
        const float x = float(i) - 0.5f;
        Vertex3D q[4] = {V(x, -0.5f, 0x80FFFFFFu, 0, 0), V(x, 0.5f, 0x80FFFFFFu, 0, 1), V(x + 1, -0.5f, 0x80FFFFFFu, 1, 0),
                         V(x + 1, 0.5f, 0x80FFFFFFu, 1, 1)};
        ASSERT_EQ(d->DrawPrimitive(Primitive::TriangleStrip, q, 4), D3D_OK);
    }
    auto t = Target(*d);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Channel(t[size_t(i)], 16), steps[i].red, 2) << i;
    EXPECT_NE(d->SetRenderState(12345, 1), D3D_OK);
    EXPECT_NE(d->SetAlphaOperation(99), D3D_OK);
}

// A driver's age is the UTC year of its file's last write.
TEST(SystemGraphicsCard, DriverYearIsTheFilesLastWrite) {
    testing_support::TempDir dir;
    const std::string driver = dir.Write("lib/Old_Dri.so", "x");
    struct utimbuf when {};
    when.actime = when.modtime = 1009843199; // 2001-12-31 23:59:59 UTC
    ASSERT_EQ(utime(driver.c_str(), &when), 0);
    HeadlessWindowService windows;
    std::unique_ptr<GraphicsCard> card = CreateSystemGraphicsCard(windows);
    EXPECT_EQ(card->LastWriteYear(driver), 2001);
    when.actime = when.modtime = 1009843200; // a second later: 2002
    ASSERT_EQ(utime(driver.c_str(), &when), 0);
    EXPECT_EQ(card->LastWriteYear(driver), 2002);
    EXPECT_EQ(card->LastWriteYear(dir.Path() + "lib/missing.so"), 0);
    // A folder (the system folder of a card that names no driver) has no date, quietly.
    ScopedDebugCapture debug;
    EXPECT_EQ(card->LastWriteYear(dir.Path() + "lib/"), 0);
    EXPECT_EQ(debug.Text(), "");
}
