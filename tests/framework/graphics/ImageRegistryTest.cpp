/*
 * Covers two services of the image registry: tracking live memory images so that a pass can
 * convert or purge them all, and sharing images by path through counted handles. Tests of the
 * first kind use the registry that ImageHost returns, the others a local one. Handles raise and
 * lower a record's count, and a record that reaches zero stays until PurgeSharedImages removes it.
 */
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImage.h"

#include <gtest/gtest.h>

using Zestra::Image;
using Zestra::ImageRegistry;
using Zestra::MemoryImage;
using Zestra::SharedImageHandle;

namespace {

class CountedImage : public Image {
public:
    explicit CountedImage(int& deaths) : deaths_(deaths) {}
    // The counter belongs to the test and must outlive the image, as it is written during
    // destruction.
    ~CountedImage() override { ++deaths_; }

private:
    int& deaths_;
};

} // namespace

TEST(ImageRegistry, MemoryImagesRegisterForTheirLifetime) {
    ImageRegistry& registry = Zestra::ImageHost::GetRegistry(nullptr);
    // Other images may already be registered here, so the test compares with this count instead of
    // with zero.
    size_t before = registry.ImageCount();
    MemoryImage* image = new MemoryImage;
    EXPECT_TRUE(registry.IsRegistered(image));
    EXPECT_EQ(registry.ImageCount(), before + 1);
    delete image;
    EXPECT_EQ(registry.ImageCount(), before);
}

TEST(ImageRegistry, PassesReachEveryImage) {
    ImageRegistry& registry = Zestra::ImageHost::GetRegistry(nullptr);
    std::vector<uint32_t> pixels = {0xFF112233, 0x80445566};
    MemoryImage a, b;
    a.SetBits(pixels.data(), 2, 1, true);
    b.SetBits(pixels.data(), 1, 2, true);
    // The two wishes lead to different results in the restore pass below: `a` becomes palettized,
    // while `b` trades its plain pixels for a native form.
    a.palettizeWanted = true;
    b.purgeWanted = true;

    registry.RestoreImageSurfaces();
    EXPECT_TRUE(a.IsPalettized());
    EXPECT_EQ(b.PeekBits(), nullptr); // given up for its native form
    EXPECT_NE(b.PeekNativeAlphaData(), nullptr);

    registry.PurgeImageBits(); // native forms dropped, the pictures kept
    EXPECT_EQ(b.PeekNativeAlphaData(), nullptr);
    EXPECT_TRUE(a.IsPalettized());
    ASSERT_NE(b.PeekBits(), nullptr);
    EXPECT_EQ(b.PeekBits()[0], 0xFF112233u);

    // Neither building the run-length data, nor the release pass, nor building the native form may
    // undo the palette.
    a.GetRLAlphaData();
    registry.ReleaseImageSurfaces();
    a.GetNativeAlphaData(nullptr);
    EXPECT_TRUE(a.IsPalettized());
}

TEST(SharedImages, SharedByPathAndCountedByHandles) {
    // Declared before the handles, so it is destroyed after them and their records are still there
    // when they let go.
    ImageRegistry registry;
    SharedImageHandle first, second;
    bool created = false;
    registry.AcquireSharedImage(first, "!Canvas", "x", &created);
    EXPECT_TRUE(created);
    // Path and variant are both matched without regard to case, so this finds the first record and
    // creates nothing.
    registry.AcquireSharedImage(second, "!cANVAS", "X", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(registry.SharedImageCount(), 1u);
    ASSERT_NE(first.GetImage(), nullptr);
    EXPECT_EQ(first.GetImage(), second.GetImage());
    EXPECT_EQ(first.GetImage()->GetWidth(), 0); // empty, for the caller to fill
    EXPECT_EQ(first.shared->refCount, 2);

    SharedImageHandle third;
    // Assigning takes a reference of its own, 2 to 3; the three releases that follow bring the
    // count down to 0.
    third.Assign(first);
    EXPECT_EQ(first.shared->refCount, 3);
    third.Release();
    second.Release();
    EXPECT_FALSE(registry.SharedImagesNeedPurge());
    first.Release();
    EXPECT_TRUE(registry.SharedImagesNeedPurge());
    EXPECT_EQ(registry.SharedImageCount(), 1u); // deleted at the next purge, not at once
    registry.PurgeSharedImages();
    EXPECT_EQ(registry.SharedImageCount(), 0u);
    EXPECT_FALSE(registry.SharedImagesNeedPurge());

    // A path that loads nothing keeps a record without an image.
    registry.AcquireSharedImage(first, "no\\such\\image", "", nullptr);
    EXPECT_EQ(first.GetImage(), nullptr);
    EXPECT_EQ(registry.SharedImageCount(), 1u);
}

TEST(SharedImages, PlainImagesOfAHandle) {
    int deaths = 0;
    {
        SharedImageHandle owner;
        // Makes Release delete the image. The borrower below leaves this unset, so its Release
        // only lets go, and `kept` dies with its scope as the second death.
        owner.ownsImage = true;
        owner.AssignImage(new CountedImage(deaths));
        ASSERT_NE(owner.GetImage(), nullptr);
        owner.Release();
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(owner.GetImage(), nullptr);

        CountedImage kept(deaths);
        SharedImageHandle borrower;
        borrower.AssignImage(&kept);
        borrower.Release();
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(ImageRegistry, CopyImageRegionTakesSizeAndAnimation) {
    ImageRegistry registry;
    MemoryImage source;
    source.Create(8, 8);
    source.celRows = 2;
    source.animInfo = std::make_unique<Zestra::ImageAnimInfo>();
    // The region runs to 10,9, past the 8 x 8 source, and the copy still has the full 4 x 3 size
    // asked for.
    std::unique_ptr<MemoryImage> copy(registry.CopyImageRegion(Zestra::IntRect(6, 6, 4, 3), &source));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 4);
    EXPECT_EQ(copy->GetHeight(), 3);
    EXPECT_EQ(copy->celRows, 2);
    ASSERT_TRUE(copy->animInfo);
    EXPECT_NE(copy->animInfo.get(), source.animInfo.get());
}
