// The missing-data report as the engine feeds it: each look-up that finds nothing is
// listed once, under the name asked for, and the probes behind it (other formats, alpha
// pictures, the animation's file) add nothing of their own.
#include "engine/cache/hxResourceCache.h"
#include "framework/MissingData.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "platform/FolderWatcher.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

class MissingDataTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        WriteFile("anim/ok.xml", "<AnimationContainer version=\"1\"/>");
        ImageLib::Image picture;
        picture.Allocate(2, 2);
        std::fill(picture.pixels.get(), picture.pixels.get() + 4, 0xFF00FF00u);
        ASSERT_TRUE(ImageLib::SavePngImage(WriteFile("pics/ok.png", ""), picture));
        Zestra::InitGroupFileSystem(dir.Path());
        hxResourceCacheOptions options;
        options.folder = dir.Path();
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        cache = std::make_unique<hxResourceCache>(std::move(options));
        Zestra::ClearMissingData();
    }
    void TearDown() override {
        cache.reset();
        Zestra::ReleaseGroupFileSystem();
        AnimTest::TearDown();
    }

    std::unique_ptr<hxResourceCache> cache;
};

TEST_F(MissingDataTest, EachMissListedOnceUnderItsOwnName) {
    // Twice over: the second round adds nothing.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(manager.FindWidget("Target_Gone"), nullptr);
        EXPECT_EQ(manager.FindWidgetIfAny("maybe_there"), nullptr); // a probe: not listed
        EXPECT_EQ(manager.FindWidget("w"), probe);
        hxRegisterCallback::Run("OnClickCallback7", nullptr);
        hxRegisterCallback::Run("", nullptr); // no callback asked for
        EXPECT_EQ(registry.GetAnimation("anim\\gone.xml"), nullptr);
        EXPECT_NE(registry.GetAnimation("anim\\ok.xml"), nullptr);
        EXPECT_EQ(cache->GetImage("pics\\gone", 0, nullptr), nullptr);
        EXPECT_NE(cache->GetImage("pics\\ok", 0, nullptr), nullptr);
        EXPECT_EQ(cache->GetHitMask("pics\\nomask.png"), nullptr);
        EXPECT_FALSE(Zestra::OpenGroupFile("sounds\\gone.ogg"));
        EXPECT_FALSE(Zestra::OpenGroupFile(dir.Path() + "outside.xml")); // a real path: the caller's
        {
            Zestra::QuietLookups quiet;
            EXPECT_FALSE(Zestra::OpenGroupFile("optional.dat"));
        }
    }
    EXPECT_EQ(Zestra::MissingDataList(),
              (std::vector<std::string>{"animation anim\\gone.xml", "callback OnClickCallback7",
                                        "file sounds\\gone.ogg", "image pics\\gone", "image pics\\nomask.png",
                                        "widget Target_Gone"}));
    Zestra::ClearMissingData();
    EXPECT_TRUE(Zestra::MissingDataList().empty());
}

} // namespace
