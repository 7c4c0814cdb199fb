// Surface images: the surface made from the pixels (colour keys), locking, reading the
// picture back, and the storage passes.
#include "tests/framework/graphics/display/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using Zestra::DDImage;
using platform::PixelFormat;

namespace {

constexpr uint32_t kClearBlack = 0x00000000, kBlack = 0xFF000000, kRed = 0xFFFF0000, kHalf = 0x80FF0000;

TEST(SurfaceImage, ColourKeyOnA565Display) {
    DisplayApp app(16, 16, PixelFormat::Rgb565());
    // A transparent black pixel and no opaque black: the key is 0x0000.
    std::unique_ptr<DDImage> a(MakeSurfaceImage(app.Display(), 3, 1, {kRed, kClearBlack, 0x00123456}));
    ASSERT_TRUE(a->CreateSurface());
    EXPECT_EQ(a->GetSurface()->ColorKey(), 0x0000u);
    EXPECT_EQ(SurfacePixel(*a, 0, 0), 0xF800u);
    EXPECT_EQ(SurfacePixel(*a, 1, 0), 0x0000u);
    EXPECT_EQ(SurfacePixel(*a, 2, 0), 0x0000u);
    // With an opaque black pixel the key moves to the lowest value no visible pixel takes.
    std::unique_ptr<DDImage> b(MakeSurfaceImage(app.Display(), 3, 1, {kBlack, kClearBlack, kRed}));
    ASSERT_TRUE(b->CreateSurface());
    EXPECT_EQ(b->GetSurface()->ColorKey(), 0x0001u);
    EXPECT_EQ(SurfacePixel(*b, 0, 0), 0x0000u);
    EXPECT_EQ(SurfacePixel(*b, 1, 0), 0x0001u);
    // Two opaque colours of one 565 value both stay visible.
    std::unique_ptr<DDImage> c(MakeSurfaceImage(app.Display(), 3, 1, {0xFF000001, 0xFF000002, kClearBlack}));
    ASSERT_TRUE(c->CreateSurface());
    EXPECT_EQ(SurfacePixel(*c, 0, 0), 0x0000u);
    EXPECT_EQ(SurfacePixel(*c, 1, 0), 0x0000u);
    EXPECT_EQ(c->GetSurface()->ColorKey(), 0x0001u);
}

TEST(SurfaceImage, ColourKeyOnA32BitDisplay) {
    DisplayApp app(16, 16, PixelFormat::Rgb32());
    std::unique_ptr<DDImage> b(MakeSurfaceImage(app.Display(), 3, 1, {kBlack, kClearBlack, kRed}));
    ASSERT_TRUE(b->CreateSurface());
    EXPECT_EQ(b->GetSurface()->ColorKey(), 0x000001u);
    EXPECT_EQ(SurfacePixel(*b, 2, 0), 0xFF0000u);
}

TEST(SurfaceImage, A32BitSurfaceHoldsEachPixelsColourOrTheKey) {
    DisplayApp app(16, 16, PixelFormat::Rgb32());
    // 37 wide: whole vectors and a tail; every seventh pixel transparent in the keyed one.
    std::vector<uint32_t> opaque(37 * 2), keyed(37 * 2);
    for (size_t i = 0; i < opaque.size(); ++i) {
        opaque[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        keyed[i] = i % 7 == 3 ? 0u : opaque[i];
    }
    std::unique_ptr<DDImage> plain(MakeSurfaceImage(app.Display(), 37, 2, opaque)),
        holes(MakeSurfaceImage(app.Display(), 37, 2, keyed));
    ASSERT_TRUE(plain->CreateSurface());
    ASSERT_TRUE(holes->CreateSurface());
    const uint32_t key = holes->GetSurface()->ColorKey();
    for (int i = 0; i < 74; ++i) {
        EXPECT_EQ(SurfacePixel(*plain, i % 37, i / 37), opaque[size_t(i)] & 0xFFFFFFu) << i;
        EXPECT_EQ(SurfacePixel(*holes, i % 37, i / 37), i % 7 == 3 ? key : opaque[size_t(i)] & 0xFFFFFFu) << i;
    }
}

TEST(SurfaceImage, PartlyTransparentPicturesGetNoSurface) {
    DisplayApp app(16, 16, PixelFormat::Rgb565());
    std::unique_ptr<DDImage> a(MakeSurfaceImage(app.Display(), 2, 1, {kRed, kHalf}));
    EXPECT_FALSE(a->CreateSurface());
    EXPECT_FALSE(a->HasSurface());
    EXPECT_NE(a->GetBits(), nullptr);
}

TEST(SurfaceImage, DiscardedBitsAreReadBackFromThe565Surface) {
    DisplayApp app(16, 16, PixelFormat::Rgb565());
    std::unique_ptr<DDImage> a(MakeSurfaceImage(app.Display(), 3, 1, {0xFFFFFFFF, 0xFF102030, kRed}));
    a->surfaceWanted = true;
    a->DiscardBits();
    EXPECT_EQ(a->PeekBits(), nullptr);
    ASSERT_TRUE(a->HasSurface());
    const uint32_t* bits = a->GetBits();
    EXPECT_EQ(bits[0], 0xFFF8FCF8u); // 248, 252, 248: the low bits of each channel are gone
    EXPECT_EQ(bits[1], 0xFF102030u & 0xFFF8FCF8u);
    EXPECT_EQ(bits[2], 0xFFF80000u);
    EXPECT_EQ(bits[3], DDImage::kGuard);
}

TEST(SurfaceImage, GetBitsIsNeverNullWhenTheSurfaceCannotBeRead) {
    DisplayApp app(16, 16, PixelFormat::Rgb32());
    std::unique_ptr<DDImage> a(MakeSurfaceImage(app.Display(), 2, 2, {kRed, kRed, kRed, kRed}));
    a->FillRect(Zestra::IntRect(0, 0, 2, 2), Zestra::Color(0, 255, 0), 0); // the picture is on the surface alone
    ASSERT_EQ(a->PeekBits(), nullptr);
    a->GetSurface()->SetLost(true);
    const uint32_t* bits = a->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[4], DDImage::kGuard);
    // The screen image in video memory cannot be read by the processor either.
    app.SetDrawBufferInVideoMemory(true);
    EXPECT_NE(app.ScreenImage().GetBits(), nullptr);
}

TEST(SurfaceImage, LocksNest) {
    DisplayApp app(16, 16, PixelFormat::Rgb32());
    std::unique_ptr<DDImage> a(MakeSurfaceImage(app.Display(), 1, 1, {kRed}));
    ASSERT_TRUE(a->LockSurface());
    ASSERT_TRUE(a->LockSurface());
    EXPECT_TRUE(a->UnlockSurface());
    EXPECT_EQ(a->GetSurface()->LockCount(), 1);
    EXPECT_TRUE(a->UnlockSurface());
    EXPECT_EQ(a->GetSurface()->LockCount(), 0);
    // A lock that fails leaves the count alone.
    a->GetSurface()->SetLost(true);
    EXPECT_FALSE(a->LockSurface());
    EXPECT_EQ(a->LockCount(), 0);
}

TEST(SurfaceImage, AttachedImagesIgnoreDiscards) {
    DisplayApp app(16, 16, PixelFormat::Rgb32());
    DDImage& screen = app.ScreenImage();
    platform::DisplaySurface* surface = screen.GetSurface();
    screen.DiscardBits();
    screen.DeleteCachedData();
    screen.DeleteNativeData();
    app.PurgeImageBits();
    app.ReleaseImageSurfaces();
    EXPECT_EQ(screen.GetSurface(), surface);
    EXPECT_TRUE(screen.attached);
}

TEST(SurfaceImage, VideoMemoryIsAskedForOnTheNextSurface) {
    DisplayApp app(16, 16, PixelFormat::Rgb32());
    std::unique_ptr<DDImage> a(MakeSurfaceImage(app.Display(), 1, 1, {kRed}));
    ASSERT_TRUE(a->CreateSurface());
    EXPECT_FALSE(a->GetSurface()->InVideoMemory());
    a->SetVideoMemory(true);
    EXPECT_FALSE(a->HasSurface());
    EXPECT_NE(a->PeekBits(), nullptr);
    ASSERT_TRUE(a->CreateSurface());
    EXPECT_TRUE(a->GetSurface()->InVideoMemory());
}

TEST(SurfaceImage, SurfacesSurviveADisplaySetUp) {
    DisplayApp app(16, 16, PixelFormat::Rgb565());
    std::unique_ptr<DDImage> a(MakeSurfaceImage(app.Display(), 2, 1, {kRed, 0xFF00FF00}));
    a->surfaceWanted = true;
    a->DiscardBits();
    ASSERT_EQ(a->PeekBits(), nullptr);
    ASSERT_EQ(app.InitDisplay(), 0); // read back and released before, made again after
    app.RestoreImageSurfaces();
    EXPECT_TRUE(a->HasSurface());
    EXPECT_EQ(SurfacePixel(*a, 0, 0), 0xF800u);
    EXPECT_EQ(SurfacePixel(*a, 1, 0), 0x07E0u);
}

TEST(SurfaceImage, ImagesOutliveTheirDisplayInMemory) {
    auto app = std::make_unique<DisplayApp>(16, 16, PixelFormat::Rgb32());
    std::unique_ptr<DDImage> a(MakeSurfaceImage(app->Display(), 1, 1, {kRed}));
    a->surfaceWanted = true;
    a->DiscardBits();
    app.reset();
    EXPECT_EQ(a->GetBits()[0], 0xFFFF0000u);
}

} // namespace

namespace {

// The surface of a fresh image given the same pixels: value by value, and its key.
void ExpectSurfaceAsFresh(Zestra::DDInterface& display, DDImage& played, const char* what) {
    SCOPED_TRACE(what);
    std::unique_ptr<DDImage> fresh(new DDImage(&display));
    fresh->SetBits(played.GetBits(), played.width, played.height, true);
    ASSERT_TRUE(fresh->CreateSurface());
    ASSERT_TRUE(played.CreateSurface());
    EXPECT_EQ(played.GetSurface()->HasColorKey(), fresh->GetSurface()->HasColorKey());
    if (fresh->GetSurface()->HasColorKey()) {
        EXPECT_EQ(played.GetSurface()->ColorKey(), fresh->GetSurface()->ColorKey());
    }
    for (int y = 0; y < played.height; ++y)
        for (int x = 0; x < played.width; ++x)
            ASSERT_EQ(SurfacePixel(played, x, y), SurfacePixel(*fresh, x, y)) << x << "," << y;
}

// A video's frames, each put into the same image and drawn: the surface of the last frame
// is filled again when the next one has its size and needs no other key, and every frame
// shows as a fresh image of its pixels would.
TEST(SurfaceImage, VideoFramesReuseTheirSurfaceAndShowAsFreshImages) {
    for (const PixelFormat& format : {PixelFormat::Rgb32(), PixelFormat::Rgb565()}) {
        DisplayApp app(16, 16, format);
        DDImage played(&app.Display());
        std::vector<uint8_t> y(8 * 4), u(4 * 2), v(4 * 2);
        platform::DisplaySurface* last = nullptr;
        for (int frame = 0; frame < 4; ++frame) {
            for (size_t i = 0; i < y.size(); ++i)
                y[i] = uint8_t(i * 7 + frame * 40);
            for (size_t i = 0; i < u.size(); ++i)
                u[i] = uint8_t(100 + i * 9 - frame * 20), v[i] = uint8_t(60 + i * 13 + frame * 30);
            played.SetBitsFromYUV420(8, 4, y.data(), 8, u.data(), 4, v.data(), 4);
            ExpectSurfaceAsFresh(app.Display(), played, "a frame");
            if (last) {
                EXPECT_EQ(played.GetSurface(), last) << "frame " << frame;
            }
            last = played.GetSurface();
        }
        // A keyed picture between frames, then a frame without a key and one of another size.
        std::vector<uint32_t> keyed(32, kRed);
        keyed[5] = kClearBlack;
        played.SetBits(keyed.data(), 8, 4, true);
        ExpectSurfaceAsFresh(app.Display(), played, "a keyed picture");
        played.SetBitsFromYUV420(8, 4, y.data(), 8, u.data(), 4, v.data(), 4);
        ExpectSurfaceAsFresh(app.Display(), played, "a frame after the key");
        played.SetBitsFromYUV420(4, 2, y.data(), 8, u.data(), 4, v.data(), 4);
        ExpectSurfaceAsFresh(app.Display(), played, "a smaller frame");
        EXPECT_EQ(played.GetSurface()->Width(), 4);
    }
}

TEST(SurfaceImage, ASurfaceMadeClearedIsAllZeroEvenWhereAnEarlierOneWasWritten) {
    DisplayApp app(16, 16, PixelFormat::Rgb32());
    platform::DisplayDevice& device = *app.Display().device;
    // Small and large (its own pages) surfaces; each size made twice, the first written over.
    for (int size : {8, 700}) {
        for (int round = 0; round < 2; ++round) {
            platform::SurfaceDesc desc;
            desc.width = desc.height = size;
            std::shared_ptr<platform::DisplaySurface> surface;
            ASSERT_EQ(device.CreateSurface(desc, surface), platform::DD_OK);
            uint8_t* bits = nullptr;
            int pitch = 0;
            ASSERT_EQ(surface->Lock(&bits, &pitch), platform::DD_OK);
            size_t nonZero = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < pitch; ++x)
                    nonZero += bits[size_t(y) * size_t(pitch) + size_t(x)] != 0;
            EXPECT_EQ(nonZero, 0u) << size << " round " << round;
            std::memset(bits, 0xA5, size_t(pitch) * size_t(size));
            surface->Unlock();
        }
    }
}

} // namespace
