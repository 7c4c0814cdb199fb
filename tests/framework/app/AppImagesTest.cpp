#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImage.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Zestra::IntRect;
using Zestra::MemoryImage;
using Zestra::SharedImageHandle;

TEST(AppImages, MemoryImagesLiveInTheApplicationsSet) {
    MemoryImage* survivor = nullptr;
    {
        TestApp app;
        auto image = std::make_unique<MemoryImage>();
        EXPECT_EQ(image->app, &app);
        EXPECT_TRUE(app.GetImageRegistry()->IsRegistered(image.get()));
        image.reset();
        EXPECT_EQ(app.GetImageRegistry()->ImageCount(), 0u);

        // Display set-up passes reach the images: the purge before it drops native data.
        MemoryImage kept;
        std::vector<uint32_t> pixels = {0x80FFFFFF};
        kept.SetBits(pixels.data(), 1, 1, true);
        kept.GetNativeAlphaData(nullptr);
        app.PurgeImageBits();
        EXPECT_EQ(kept.PeekNativeAlphaData(), nullptr);

        survivor = new MemoryImage;
    }
    // An image that outlives its application falls back to the process.
    EXPECT_EQ(survivor->app, nullptr);
    delete survivor;
}

TEST(AppImages, SharedImagesArePurgedAtTheNextFixedUpdate) {
    TestApp app;
    SharedImageHandle handle;
    app.AcquireSharedImage(handle, "!scratch", "", nullptr);
    ASSERT_NE(handle.GetImage(), nullptr);
    handle.Release();
    EXPECT_EQ(app.GetImageRegistry()->SharedImageCount(), 1u);
    app.UpdateFixedFrame();
    EXPECT_EQ(app.GetImageRegistry()->SharedImageCount(), 0u);

    // A handle that outlives the application finds a record without image.
    SharedImageHandle late;
    {
        TestApp second;
        second.AcquireSharedImage(late, "!late", "", nullptr);
        ASSERT_NE(late.GetImage(), nullptr);
    }
    EXPECT_EQ(late.GetImage(), nullptr);
}

TEST(AppImages, CopyImageRegionDrawsTheRegionIntoANewImage) {
    TestApp app;
    MemoryImage source;
    const std::vector<uint32_t> pixels = {0xFF000000, 0xFF808080, 0x00000000, 0xFFFFFFFF, 0x80FF0000, 0xFF102030};
    source.SetBits(pixels.data(), 3, 2, true);
    source.celColumns = 3;
    std::unique_ptr<MemoryImage> copy(app.CopyImageRegion(IntRect(1, 0, 3, 2), &source));
    ASSERT_EQ(copy->GetWidth(), 3);
    ASSERT_EQ(copy->GetHeight(), 2);
    EXPECT_EQ(copy->celColumns, 3);
    // Drawn onto transparent black by the general blit: each channel c x 255 >> 8; the
    // column beyond the source stays transparent.
    const uint32_t* bits = copy->GetBits();
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 6),
              (std::vector<uint32_t>{0xFF7F7F7F, 0, 0, 0x80FE0000, 0xFF0F1F2F, 0}));
}

TEST(AppImages, TheApplicationHoldsTheJpeg2000Codec) {
    {
        TestApp app;
        EXPECT_TRUE(ImageLib::J2kCodecLoaded());
        app.Shutdown();
        EXPECT_FALSE(ImageLib::J2kCodecLoaded());
    }
    ImageLib::LoadJ2kCodecLibrary();
}
