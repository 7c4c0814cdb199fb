/*
 * Checks how images are tied to the life of the application object. Each test creates a TestApp,
 * often in an inner scope, and looks at images, shared handles or the codec before and after it
 * ends. What outlives the application must lose its link to it instead of pointing at a dead
 * object.
 */
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImage.h"
#include "tests/framework/TestApp.h"

#include <gtest/gtest.h>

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
        // Peek only looks and does not build the data anew, so null here means the purge dropped
        // it.
        EXPECT_EQ(kept.PeekNativeAlphaData(), nullptr);

        // Allocated raw so that it outlives the scope of the application; it is deleted by hand
        // after the check.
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
    // Releasing the last handle does not free the record at once: it stays counted until the fixed
    // update purges it.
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

TEST(AppImages, TheApplicationHoldsTheJpeg2000Codec) {
    {
        TestApp app;
        EXPECT_TRUE(ImageLib::J2kCodecLoaded());
        app.Shutdown();
        EXPECT_FALSE(ImageLib::J2kCodecLoaded());
    }
    // The codec state is shared by the whole process, so it is loaded again for whatever runs
    // after this test.
    ImageLib::LoadJ2kCodecLibrary();
}
