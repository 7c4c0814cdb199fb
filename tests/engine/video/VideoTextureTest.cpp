// Clips on disk played as images through the image cache.
#include "engine/cache/hxResourceCache.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/HitMask.h"
#include "platform/Clock.h"
#include "platform/FolderWatcher.h"
#include "tests/engine/video/VideoTestSupport.h"
#include "tools/sampledata/SoundMaker.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace video_test;

namespace {

// A program folder and a cache on it: ".ogg" names are video textures.
class VideoTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zestra::InitGroupFileSystem(folder.Path());
        hxResourceCacheOptions options;
        options.folder = folder.Path();
        auto headless = std::make_unique<platform::HeadlessFolderWatcher>();
        // The cache takes ownership of the watcher below, so the fixture keeps only a raw pointer
        // for reporting changes; it is valid no longer than the cache is.
        watcher = headless.get();
        options.watcher = std::move(headless);
        cache = std::make_unique<hxResourceCache>(std::move(options));
    }
    void TearDown() override {
        // The cache goes first, while the file system it was created on still exists.
        cache.reset();
        Zestra::ReleaseGroupFileSystem();
    }

    platform::ManualClock clock;
    // Declared after the clock it points to, so it is destroyed before it. Both exist before SetUp
    // creates the cache.
    platform::ScopedClock scopedClock{&clock};
    testing_support::TempDir folder;
    platform::HeadlessFolderWatcher* watcher = nullptr;
    std::unique_ptr<hxResourceCache> cache;
};

} // namespace

TEST_F(VideoTextureTest, ClipsPlayAsImagesByFrame) {
    // Written as "Intro.ogg" but requested in other cases and with backslashes: all spellings must
    // lead to the same clip.
    folder.Write("video/Intro.ogg", GreyClip(10));
    // No frame asked for: the clip's size in opaque white.
    auto image = cache->GetImage("VIDEO\\intro.OGG");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 16);
    EXPECT_EQ(Pixel(*image, 3, 3), 0xFFFFFFFFu);
    EXPECT_TRUE(cache->GetHitMask("video\\intro.ogg")->TestPoint(31, 15));

    // From 2 to 7 is five frames ahead, within the ten one request may decode. From 7 to 3 goes
    // backward, so the clip starts over. The image pointer stays the same throughout; only its
    // pixels change.
    for (int frame : {0, 1, 2, 7, 3}) {
        EXPECT_EQ(cache->GetImage("video\\intro.ogg", frame), image);
        EXPECT_EQ(GreyFrameShown(*image, 10), frame);
    }
    // Beyond the end: the last frame, and from then on the count is known.
    cache->GetImage("video\\intro.ogg", 20);
    EXPECT_EQ(GreyFrameShown(*image, 10), 9);
    EXPECT_EQ(cache->FindVideo("video\\intro.ogg")->FrameCount(), 10);
    // With the count known, the controller alone refuses frame 30 and leaves the image as it was,
    // at frame 4. The cache still has to bring up frame 9.
    cache->GetImage("video\\intro.ogg", 4);
    cache->GetImage("video\\intro.ogg", 30);
    EXPECT_EQ(GreyFrameShown(*image, 10), 9);

    // Keyed: the grey frames lie far from a green key and stay (nearly) opaque.
    const hxChromaKey green = GreenKey();
    cache->GetImage("video\\intro.ogg", 9, &green);
    // Alpha is masked out because edge softening may lower it slightly; 0xC8 is the grey of the
    // last of ten frames.
    EXPECT_EQ(Pixel(*image, 5, 5) & 0xFFFFFFu, 0xC8C8C8u);
}

TEST_F(VideoTextureTest, JumpsAreCountedAsShortRequestsUntilReached) {
    folder.Write("long.ogg", GreyClip(30));
    // Pairs of frame shown and running total of short requests. Each request decodes at most ten
    // frames, so 25 is reached by way of 9 and 19; the third request arrives and adds nothing to
    // the total.
    int expected[][2] = {{9, 1}, {19, 2}, {25, 2}};
    for (auto [frame, shortRequests] : expected) {
        auto image = cache->GetImage("long.ogg", 25);
        EXPECT_EQ(GreyFrameShown(*image, 30), frame);
        EXPECT_EQ(cache->shortSeekCount, shortRequests);
    }
}

TEST_F(VideoTextureTest, BrokenOrMissingClipsAreNoImage) {
    // 100 bytes end inside the Theora headers, while the sound file is intact Ogg without a Theora
    // stream. Both make the controller throw, which the cache must turn into a null image.
    folder.Write("broken.ogg", GreyClip(3).substr(0, 100));
    folder.Write("sound.ogg", sampledata::EncodeOgg(sampledata::Tone(22050, 440, 5000, 0.1, 1), 1, 22050));
    for (const char* name : {"broken.ogg", "sound.ogg", "missing.ogg"})
        EXPECT_FALSE(cache->GetImage(name, 0)) << name;
}

TEST_F(VideoTextureTest, AChangedClipGetsAFreshTexture) {
    folder.Write("clip.ogg", GreyClip(4));
    auto old = cache->GetImage("clip.ogg", 2);
    ASSERT_TRUE(old);
    EXPECT_EQ(GreyFrameShown(*old, 4), 2);

    folder.Write("clip.ogg", GreyClip(8));
    watcher->Report("clip.ogg");
    clock.Advance(2000);
    // Frame 6 does not exist in the old four-frame clip, so showing it proves the new file was
    // opened.
    auto fresh = cache->GetImage("clip.ogg", 6);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(GreyFrameShown(*fresh, 8), 6);
    // The replaced image still belongs to its holder and keeps its last picture.
    EXPECT_EQ(GreyFrameShown(*old, 4), 2);
}
