// The image and font cache: names, fonts, eviction, hot reload through the headless
// watcher with a hand-stepped clock, and video textures through a fake decoder.
#include "engine/cache/hxResourceCache.h"
#include "engine/video/hxVideoDecoder.h"
#include "engine/video/hxVideoSource.h"
#include "framework/files/FileNames.h"
#include "framework/MissingData.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/HitMask.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/MemoryImageRaster.h"
#include "platform/Clock.h"
#include "platform/FolderWatcher.h"
#include "tests/engine/cache/CacheFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using cache_fixtures::WritePng;
using Image = std::shared_ptr<Zestra::MemoryImage>;

namespace {

// A program folder with its file table, and a cache on it with a headless watcher.
class Cache {
public:
    explicit Cache(const testing_support::TempDir& dir, int limitMegabytes = 300, uint32_t quietMs = 2000)
        : dir_(dir) {
        Zestra::InitGroupFileSystem(dir.Path());
        hxResourceCacheOptions options;
        options.folder = dir.Path();
        options.limitMegabytes = limitMegabytes;
        options.quietMs = quietMs;
        auto watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        watcher_ = watcher.get();
        options.watcher = std::move(watcher);
        cache_ = std::make_unique<hxResourceCache>(std::move(options));
    }
    ~Cache() {
        cache_.reset();
        Zestra::ReleaseGroupFileSystem();
    }
    hxResourceCache* operator->() { return cache_.get(); }
    hxResourceCache& operator*() { return *cache_; }
    void Report(const std::string& name) { watcher_->Report(name); }
    platform::HeadlessFolderWatcher& Watcher() { return *watcher_; }

private:
    const testing_support::TempDir& dir_;
    platform::HeadlessFolderWatcher* watcher_;
    std::unique_ptr<hxResourceCache> cache_;
};

uint32_t FirstPixel(const Image& image) { return image->GetBits()[0]; }

// Draws the image over a 4 x 4 destination through the rasteriser: the draw reads its pixels.
uint32_t DrawCorner(const Image& image) {
    std::vector<TexturedVertex> strip = {
        {-0.5f, -0.5f, 0, 0, 0}, {3.5f, -0.5f, 1, 0, 0}, {-0.5f, 3.5f, 0, 1, 0}, {3.5f, 3.5f, 1, 1, 0}};
    std::vector<uint32_t> destination(16, 0);
    RasterizeTriangleStrip(strip.data(), 4, Zestra::IntRect(0, 0, 4, 4), Zestra::Color::White, image.get(),
                           destination.data(), 16, kRasterFormatArgb8888, false, false, 4, 4);
    return destination[0];
}

} // namespace

TEST(ResourceCache, NamesResolveToOneEntry) {
    // Requests in order; requests with the same number must give the same image, 0 none.
    struct Request {
        const char* name;
        int same;
    };
    struct Case {
        const char* what;
        std::vector<const char*> files;
        std::vector<Request> requests;
    } cases[] = {
        {"letter case and separators", {"screen/door.png"}, {{"Screen\\Door", 1}, {"screen\\door", 1}, {"SCREEN/DOOR", 1}}},
        {"a after a.png: the .png entry", {"a.png"}, {{"a.png", 1}, {"A", 1}}},
        {"a.png after a: loaded again", {"a.png"}, {{"a", 1}, {"a.PNG", 2}, {"a.png", 2}, {"a", 1}}},
        {"a after a.jpg: the .jpg entry", {"a.jpg"}, {{"a.jpg", 1}, {"a", 1}}},
        {"no other fall-backs", {"a.png"}, {{"a.PNG", 1}, {"a.png.jpg", 0}}},
        {"missing and empty names", {}, {{"none", 0}, {"", 0}}},
        {"names never leave the program folder", {"a.png"}, {{"..\\a", 0}, {"sub\\..\\..\\a", 0}}},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        for (const char* file : c.files)
            WritePng(dir, file, 2, 2, 0xFF112233);
        Cache cache(dir);
        std::map<int, Image> seen;
        for (const Request& r : c.requests) {
            Image image = cache->GetImage(r.name);
            if (!r.same) {
                EXPECT_FALSE(image) << c.what << ": " << r.name;
                continue;
            }
            ASSERT_TRUE(image) << c.what << ": " << r.name;
            for (const auto& [same, other] : seen)
                EXPECT_EQ(image == other, same == r.same) << c.what << ": " << r.name;
            seen.emplace(r.same, image);
        }
    }
}

TEST(ResourceCache, AFailedNameIsTriedAgainAndHitMasksShareTheEntry) {
    testing_support::TempDir dir;
    Cache cache(dir);
    EXPECT_FALSE(cache->GetImage("ui\\knob"));
    EXPECT_FALSE(cache->GetHitMask("ui\\knob"));

    // The file arrives (and is entered in the file table): the next request loads it.
    std::vector<uint32_t> pixels = {0x00000000, 0xFF336699, 0xFF336699, 0xFF336699};
    cache_fixtures::WritePixels(dir, "ui/knob.png", 2, 2, pixels);
    Zestra::RegisterNewFile("ui\\knob.png");
    std::shared_ptr<Zestra::HitMask> mask = cache->GetHitMask("UI\\KNOB");
    ASSERT_TRUE(mask);
    EXPECT_FALSE(mask->TestPoint(0, 0));
    EXPECT_TRUE(mask->TestPoint(1, 0));

    // The image comes from the same entry: the damaged file is not read again.
    dir.Write("ui/knob.png", "damaged");
    Image image = cache->GetImage("ui\\knob");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[1], 0xFF336699u);
    EXPECT_EQ(cache->GetHitMask("ui/knob"), mask);
}

// Pictures decoded ahead on the worker are the ones a request would decode (pixels and
// hit mask, alpha images and extensions found alike), are taken once instead of decoded,
// pass over what the cache holds, and leave a missing name to be reported when asked for.
TEST(ResourceCache, PicturesDecodedAheadAreThoseARequestDecodes) {
    testing_support::TempDir dir;
    cache_fixtures::WritePixels(dir, "scene/back.png", 16, 8, cache_fixtures::Pixels(16, 8, 0xFF102030, true));
    cache_fixtures::WritePixels(dir, "scene/door.jpg", 8, 8, cache_fixtures::Pixels(8, 8, 0xFF808080, true));
    cache_fixtures::WritePixels(dir, "scene/leaf.png", 4, 4, cache_fixtures::Pixels(4, 4, 0xFF00FF00));
    // The leaf's alpha comes from its "_" image.
    cache_fixtures::WritePixels(dir, "scene/_leaf.png", 4, 4, cache_fixtures::Pixels(4, 4, 0xFF000080, true));
    cache_fixtures::WritePng(dir, "scene/held.png", 2, 2, 0xFF445566);
    const std::vector<std::string> names = {"Scene\\Back.png", "scene\\door", "scene\\leaf.png", "scene\\held.png",
                                            "scene\\gone.png"};

    Cache reference(dir);
    Cache ahead(dir);
    Image held = ahead->GetImage("scene\\held.png");
    ASSERT_TRUE(held);
    const int before = ahead->DecodedOnRequest();
    std::thread::id finder;
    ahead->DecodeAhead([&] {
        finder = std::this_thread::get_id();
        return names;
    });
    // Decoded: all but the one held already and the missing one.
    EXPECT_EQ(ahead->DecodedAheadWaiting(), 3u);
    EXPECT_NE(finder, std::this_thread::get_id());
    Zestra::ClearMissingData();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Image image = ahead->GetImage(name);
        Image expected = reference->GetImage(name);
        ASSERT_EQ(bool(image), bool(expected));
        if (!image)
            continue;
        ASSERT_EQ(image->width, expected->width);
        ASSERT_EQ(image->height, expected->height);
        EXPECT_TRUE(std::equal(image->GetBits(), image->GetBits() + image->width * image->height, expected->GetBits()));
        EXPECT_EQ(ahead->GetHitMask(name)->bits, reference->GetHitMask(name)->bits);
    }
    EXPECT_EQ(held, ahead->GetImage("scene\\held.png"));
    // Only the missing name was decoded on request, and reported then.
    EXPECT_EQ(ahead->DecodedOnRequest() - before, 1);
    EXPECT_EQ(Zestra::MissingDataList(), std::vector<std::string>{"image scene\\gone.png"});
    EXPECT_EQ(ahead->DecodedAheadWaiting(), 0u);

    // What nobody asked for is dropped; a later request decodes it.
    ahead->Unload("scene\\back.png");
    ahead->DecodeAhead([&] { return names; });
    ahead->DropDecodedAhead();
    EXPECT_EQ(ahead->DecodedAheadWaiting(), 0u);
    EXPECT_TRUE(ahead->GetImage("scene\\back.png"));
    EXPECT_EQ(ahead->DecodedOnRequest() - before, 2);
}

TEST(ResourceCache, FontsComeFromTheFactoryOnceByExactNameAndStay) {
    testing_support::TempDir dir;
    Cache cache(dir, 0);
    EXPECT_EQ(cache->GetFont("fonts\\menu.xml"), nullptr); // no font layer yet

    // The cache never looks inside a font: markers stand in for them.
    std::vector<std::string> made;
    std::vector<std::weak_ptr<int>> markers;
    cache->SetFontFactory([&](const std::string& descriptor) {
        made.push_back(descriptor);
        auto marker = std::make_shared<int>(int(made.size()));
        markers.push_back(marker);
        return std::shared_ptr<Zestra::ImageFont>(marker, reinterpret_cast<Zestra::ImageFont*>(marker.get()));
    });
    Zestra::ImageFont* menu = cache->GetFont("fonts\\menu.xml");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(cache->GetFont("fonts\\menu.xml"), menu);
    Zestra::ImageFont* upper = cache->GetFont("FONTS\\MENU.XML");
    EXPECT_NE(upper, menu);
    EXPECT_EQ(made, (std::vector<std::string>{"fonts\\menu.xml", "FONTS\\MENU.XML"}));

    // Eviction at a limit of 0 MB leaves fonts alone.
    WritePng(dir, "big.png", 512, 256, 0xFF000000);
    Zestra::RegisterNewFile("big.png");
    cache->SetGameClock([] { return 1.0f; }, [] { return 5; });
    EXPECT_TRUE(cache->GetImage("big"));
    cache->SetGameClock([] { return 2.0f; }, [] { return 6; });
    cache->EvictUnused();
    EXPECT_EQ(cache->EstimateMegabytes(), 0);
    EXPECT_EQ(cache->GetFont("fonts\\menu.xml"), menu);
    EXPECT_FALSE(markers[0].expired());
    EXPECT_EQ(made.size(), 2u);
}

TEST(ResourceCache, EvictionUnloadsTheOldestOfOtherStatesAndSparesHeldImages) {
    // Each 512 x 256 picture costs 1 MB and 16 KB by the estimate.
    struct Use {
        const char* name;
        float time;
        int state;
    };
    struct Case {
        const char* what;
        int limit;
        std::vector<Use> uses;
        int currentState;
        std::vector<const char*> evicted;
    } cases[] = {
        {"oldest first, down to the limit", 1, {{"c", 1, 1}, {"a", 2, 1}, {"b", 3, 1}}, 2, {"c", "a"}},
        {"the current state is spared", 0, {{"a", 1, 2}, {"b", 2, 1}, {"c", 3, 2}}, 2, {"b"}},
        {"nothing of another state: nothing goes", 0, {{"a", 1, 2}, {"b", 2, 2}}, 2, {}},
        {"equal times: the first name", 2, {{"b", 5, 1}, {"a", 5, 1}, {"c", 5, 1}}, 2, {"a"}},
        {"at the limit nothing goes", 3, {{"a", 1, 1}, {"b", 2, 1}, {"c", 3, 1}}, 2, {}},
    };
    testing_support::TempDir dir;
    for (const char* name : {"a", "b", "c"})
        WritePng(dir, std::string(name) + ".png", 512, 256, 0xFF445566);
    for (const Case& c : cases) {
        Cache cache(dir, c.limit);
        float now = 0;
        int state = 0;
        cache->SetGameClock([&] { return now; }, [&] { return state; });
        std::map<std::string, std::weak_ptr<Zestra::MemoryImage>> loaded;
        for (const Use& u : c.uses) {
            now = u.time;
            state = u.state;
            loaded[u.name] = cache->GetImage(u.name);
        }
        state = c.currentState;
        cache->EvictUnused();
        for (const auto& [name, image] : loaded) {
            bool expected = std::find_if(c.evicted.begin(), c.evicted.end(),
                                         [&key = name](const char* e) { return key == e; }) != c.evicted.end();
            EXPECT_EQ(image.expired(), expected) << c.what << ": " << name;
        }
        EXPECT_EQ(cache->EstimateMegabytes(), int(c.uses.size() - c.evicted.size())) << c.what;
    }

    // A widget that holds an image keeps it drawable after its eviction.
    Cache cache(dir, 0);
    float now = 1;
    cache->SetGameClock([&] { return now; }, [&] { return int(now); });
    Image held = cache->GetImage("a");
    now = 2;
    cache->EvictUnused();
    EXPECT_EQ(cache->EstimateMegabytes(), 0);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(DrawCorner(held), 0xFF445566u);
    Image again = cache->GetImage("a");
    EXPECT_NE(again, held);
}

// What a stretch of play cost the cache: the pictures its limit unloaded and that were
// asked for again, and the megabytes asked for since a time, the unloaded ones included.
TEST(ResourceCache, CountsWhatItsLimitMadeItDecodeAgain) {
    testing_support::TempDir dir;
    for (const char* name : {"a", "b", "c"})
        WritePng(dir, std::string(name) + ".png", 512, 256, 0xFF445566); // 1 MB and 16 KB each
    Cache cache(dir, 2);
    float now = 0;
    int state = 1;
    cache->SetGameClock([&] { return now; }, [&] { return state; });
    auto use = [&](const char* name, float time, int inState) {
        now = time;
        state = inState;
        EXPECT_TRUE(cache->GetImage(name)) << name;
        cache->EvictUnused();
    };
    use("a", 1, 1);
    use("b", 2, 1);
    use("c", 3, 2); // the limit unloads a
    EXPECT_EQ(cache->EstimateMegabytes(), 2);
    EXPECT_EQ(cache->MegabytesAskedForSince(0), 3);
    EXPECT_EQ(cache->MegabytesAskedForSince(2), 2);
    EXPECT_EQ(cache->MegabytesAskedForSince(3.5f), 0);
    EXPECT_EQ(cache->DecodedOnRequest(), 3);
    EXPECT_EQ(cache->DecodedAgain(), 0);

    use("a", 4, 3); // decoded again; the limit unloads b
    EXPECT_EQ(cache->DecodedOnRequest(), 4);
    EXPECT_EQ(cache->DecodedAgainOnRequest(), 1);
    EXPECT_EQ(cache->DecodedAgain(), 1);
    EXPECT_EQ(cache->MegabytesAskedForSince(0), 3);

    // Decoded again ahead of its request: again, though not on request.
    cache->DecodeAhead([] { return std::vector<std::string>{"b"}; });
    use("b", 5, 3);
    EXPECT_EQ(cache->DecodedOnRequest(), 4);
    EXPECT_EQ(cache->DecodedAgainOnRequest(), 1);
    EXPECT_EQ(cache->DecodedAgain(), 2);

    // An unload asked for by name is not the limit's.
    cache->Unload("a");
    use("a", 6, 3);
    EXPECT_EQ(cache->DecodedOnRequest(), 5);
    EXPECT_EQ(cache->DecodedAgain(), 2);
}

TEST(ResourceCache, ChangedFilesReloadAfterTheQuietTime) {
    // Entries cached under a name; a change of a file; whether the entry reloads.
    struct Case {
        const char* what;
        const char* file;    // written first and cached
        const char* request; // the cached name
        const char* changed; // reported by the watcher, rewritten with new pixels
        bool reloads;
    } cases[] = {
        {"the entry's file", "screen/hint/x.png", "screen\\hint\\x", "screen\\hint\\x.png", true},
        {"an entry cached with its extension", "screen/hint/x.png", "screen\\hint\\x.png", "screen\\hint\\x.png", true},
        {"letter case of the report", "screen/hint/x.png", "screen\\hint\\x", "SCREEN\\Hint\\X.png", true},
        {"a longer name sharing the start", "screen/hint/x.png", "screen\\hint\\x", "screen\\hint\\xy.png", true},
        {"another file", "screen/hint/x.png", "screen\\hint\\x", "screen\\hint\\y.png", false},
        {"a shorter name", "screen/hint/xy.png", "screen\\hint\\xy", "screen\\hint\\x.png", false},
    };
    for (const Case& c : cases) {
        platform::ManualClock clock;
        platform::ScopedClock scoped(&clock);
        testing_support::TempDir dir;
        WritePng(dir, c.file, 2, 2, 0xFF000001);
        Cache cache(dir);
        Image before = cache->GetImage(c.request);
        ASSERT_TRUE(before) << c.what;

        std::string changed = c.changed;
        std::string real = changed;
        std::replace(real.begin(), real.end(), '\\', '/');
        WritePng(dir, c.file, 2, 2, 0xFF000002);
        if (Zestra::StringToUpper(real) != Zestra::StringToUpper(c.file))
            WritePng(dir, real, 2, 2, 0xFF000003);
        cache.Report(changed);
        clock.Advance(2000);
        Image after = cache->GetImage(c.request);
        EXPECT_EQ(after != before, c.reloads) << c.what;
        EXPECT_EQ(FirstPixel(after), c.reloads ? 0xFF000002u : 0xFF000001u) << c.what;
        // The old picture stays whole for whoever holds it.
        EXPECT_EQ(DrawCorner(before), 0xFF000001u) << c.what;
    }
}

TEST(ResourceCache, ReloadWaitsForQuietAndKeepsThePictureOfAHalfWrittenFile) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(&clock);
    testing_support::TempDir dir;
    WritePng(dir, "ui/door.png", 1, 1, 0xFF000001);
    Cache cache(dir, 300, 500);
    Image first = cache->GetImage("ui\\door");

    // Notifications keep restarting the quiet time; one pass follows the last of them.
    WritePng(dir, "ui/door.png", 1, 1, 0xFF000002);
    cache.Report("ui\\door.png");
    clock.Advance(400);
    cache.Report("ui\\door.png");
    clock.Advance(400);
    EXPECT_EQ(cache->GetImage("ui\\door"), first);
    clock.Advance(100);
    Image second = cache->GetImage("ui\\door");
    EXPECT_NE(second, first);
    EXPECT_EQ(FirstPixel(second), 0xFF000002u);

    // A file caught half-written keeps the picture; the end of the write brings the new one.
    std::string whole = cache_fixtures::PngBytes(64, 64, 0xFF000003, true);
    dir.Write("ui/door.png", whole.substr(0, whole.size() / 2));
    cache.Report("ui\\door.png");
    clock.Advance(500);
    EXPECT_EQ(cache->GetImage("ui\\door"), second);
    dir.Write("ui/door.png", whole); // larger than the file the table knew
    cache.Report("ui\\door.png");
    clock.Advance(500);
    Image third = cache->GetImage("ui\\door");
    ASSERT_NE(third, second);
    EXPECT_EQ(third->width, 64);
    EXPECT_EQ(FirstPixel(third), 0xFF000003u);

    // A file that appears is entered in the file table, so a later request finds it.
    EXPECT_FALSE(cache->GetImage("ui\\window"));
    WritePng(dir, "ui/window.png", 1, 1, 0xFF000004);
    cache.Report("ui\\window.png");
    clock.Advance(500);
    Image window = cache->GetImage("ui\\window");
    ASSERT_TRUE(window);
    EXPECT_EQ(FirstPixel(window), 0xFF000004u);
}

TEST(ResourceCache, WithoutAWatchableFolderThereIsNoReload) {
    testing_support::TempDir dir;
    Zestra::InitGroupFileSystem(dir.Path());
    hxResourceCacheOptions options;
    options.folder = dir.Path() + "missing/";
    {
        hxResourceCache cache(std::move(options)); // the real watcher
        EXPECT_FALSE(cache.Watching());
    }
    options = hxResourceCacheOptions();
    options.folder = dir.Path();
    options.watcher = std::make_unique<platform::HeadlessFolderWatcher>(false);
    hxResourceCache cache(std::move(options));
    EXPECT_FALSE(cache.Watching());
    Zestra::ReleaseGroupFileSystem();
}

// A folder declared unchanging is not watched; any other is.
TEST(ResourceCache, AnUnchangingFolderIsNotWatched) {
    testing_support::TempDir kept, plain;
    Zestra::SetUnchangingDataFolder(kept.Path());
    for (const testing_support::TempDir* dir : {&kept, &plain}) {
        Zestra::InitGroupFileSystem(dir->Path());
        hxResourceCacheOptions options;
        options.watcher = std::make_unique<platform::HeadlessFolderWatcher>();
        hxResourceCache cache(std::move(options));
        EXPECT_EQ(cache.Watching(), dir == &plain);
    }
    Zestra::SetUnchangingDataFolder(std::string());
    Zestra::ReleaseGroupFileSystem();
}

namespace {

// Frames are numbered pixels: frame n fills the target with 0xFF000000 + n + 1.
struct VideoLog {
    std::vector<std::string> opened;
    std::vector<int> seeks; // frames asked for
    int frames = 8;         // in the file
    bool countKnown = false;
    int stepLimit = 100; // frames decoded per request at most
    bool fail = false;
};

class FakeVideo : public hxVideoSource {
public:
    explicit FakeVideo(VideoLog& log) : log_(log) {}
    int Width() const override { return 4; }
    int Height() const override { return 2; }
    int FrameCount() override { return log_.countKnown ? log_.frames : -1; }
    int GoToFrame(int frame, Zestra::MemoryImage* target, const hxChromaKey*, int* reached) override {
        log_.seeks.push_back(frame);
        if (log_.countKnown && frame >= log_.frames) {
            *reached = -1;
            return -1;
        }
        int to = std::min(frame, current_ + log_.stepLimit);
        int result = to == frame ? 1 : 0;
        if (to >= log_.frames) {
            log_.countKnown = true;
            to = log_.frames - 1;
            result = -1;
        }
        current_ = to;
        *reached = to;
        std::vector<uint32_t> pixels(8, 0xFF000000u + uint32_t(to + 1));
        target->SetBits(pixels.data(), 4, 2, false);
        return result;
    }

private:
    VideoLog& log_;
    int current_ = -1;
};

void InstallVideo(hxResourceCache& cache, VideoLog& log) {
    cache.SetVideoOpener([&log](const std::string& path) -> std::unique_ptr<hxVideoSource> {
        log.opened.push_back(path);
        if (log.fail)
            throw hxVideoError("No Theora stream found in Ogg file");
        return std::make_unique<FakeVideo>(log);
    });
}

} // namespace

TEST(ResourceCache, VideoTexturesComeFromTheProgramFolder) {
    testing_support::TempDir dir;
    dir.Write("video/Intro.ogg", "not read by the fake");
    Cache cache(dir);
    EXPECT_FALSE(cache->GetImage("video\\intro.ogg")); // not a clip

    VideoLog log;
    InstallVideo(*cache, log);
    log.fail = true;
    EXPECT_FALSE(cache->GetImage("video\\intro.ogg"));
    log.fail = false;
    Image white = cache->GetImage("VIDEO\\INTRO.OGG");
    ASSERT_TRUE(white);
    EXPECT_EQ(log.opened.back(), dir.Path() + "video/Intro.ogg");
    EXPECT_EQ(white->width, 4);
    EXPECT_EQ(FirstPixel(white), 0xFFFFFFFFu); // no frame asked for: opaque white
    EXPECT_TRUE(log.seeks.empty());
    EXPECT_TRUE(cache->GetHitMask("video\\intro.ogg")->TestPoint(3, 1));

    EXPECT_NE(cache->FindVideo("video\\intro.ogg"), nullptr);
    EXPECT_EQ(cache->FindVideo("video\\intro"), nullptr);
    EXPECT_EQ(cache->GetImage("..\\intro.ogg"), nullptr);
    EXPECT_EQ(log.opened.size(), 2u);
}

TEST(ResourceCache, VideoFramesDecodeOnlyWhenFrameOrKeyChange) {
    testing_support::TempDir dir;
    Cache cache(dir);
    VideoLog log;
    InstallVideo(*cache, log);
    hxChromaKey green;
    green.keyRed = 0;
    green.keyGreen = 255;
    green.keyBlue = 0;
    hxChromaKey greenDerived = green;
    greenDerived.keyLuma = 149; // derived fields do not make another key
    hxChromaKey wider = green;
    wider.threshold = 0.75f;

    struct Step {
        int frame;
        const hxChromaKey* key;
        int seek; // the frame asked of the decoder, -2 none
        uint32_t pixel;
    } steps[] = {
        {2, nullptr, 2, 0xFF000003}, // the first frame asked for is decoded
        {2, nullptr, -2, 0xFF000003},
        {-1, nullptr, -2, 0xFF000003}, // no frame asked: the picture as it is
        {2, &green, 2, 0xFF000003},
        {2, &greenDerived, -2, 0xFF000003},
        {2, &wider, 2, 0xFF000003},
        {2, nullptr, 2, 0xFF000003},
        {3, nullptr, 3, 0xFF000004},
        {-7, nullptr, -2, 0xFF000004},
    };
    Image image;
    for (const Step& s : steps) {
        size_t before = log.seeks.size();
        image = cache->GetImage("clip.ogg", s.frame, s.key);
        ASSERT_TRUE(image);
        if (s.seek == -2) {
            EXPECT_EQ(log.seeks.size(), before) << "frame " << s.frame;
        } else {
            ASSERT_EQ(log.seeks.size(), before + 1) << "frame " << s.frame;
            EXPECT_EQ(log.seeks.back(), s.seek);
        }
        EXPECT_EQ(FirstPixel(image), s.pixel) << "frame " << s.frame;
    }
    EXPECT_EQ(cache->shortSeekCount, 0);
}

TEST(ResourceCache, VideoSeeksCountShortRequestsAndClampToTheLastFrame) {
    testing_support::TempDir dir;
    Cache cache(dir);
    VideoLog log;
    log.stepLimit = 10;
    InstallVideo(*cache, log);
    log.frames = 30;

    // A far frame takes several requests; each short one is counted.
    EXPECT_EQ(FirstPixel(cache->GetImage("clip.ogg", 25)), 0xFF000000u + 10);
    EXPECT_EQ(cache->shortSeekCount, 1);
    EXPECT_EQ(FirstPixel(cache->GetImage("clip.ogg", 25)), 0xFF000000u + 20);
    EXPECT_EQ(FirstPixel(cache->GetImage("clip.ogg", 25)), 0xFF000000u + 26);
    EXPECT_EQ(cache->shortSeekCount, 2);

    // Running past the end shows the last frame; once the count is known, later frames clamp.
    EXPECT_EQ(FirstPixel(cache->GetImage("clip.ogg", 31)), 0xFF000000u + 30);
    EXPECT_EQ(cache->shortSeekCount, 2);
    EXPECT_EQ(cache->GetImage("clip.ogg", 50), cache->GetImage("clip.ogg", 29));
    EXPECT_EQ(log.seeks.back(), 31); // the last frame was already there: no decode
    // The known frame count is charged by the estimate: 30 frames of 4 x 2 are tiny.
    EXPECT_EQ(cache->EstimateMegabytes(), 0);
}

TEST(ResourceCache, AChangedVideoGetsAFreshTexture) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(&clock);
    testing_support::TempDir dir;
    dir.Write("intro.ogg", "v1");
    Cache cache(dir);
    VideoLog log;
    InstallVideo(*cache, log);
    hxChromaKey key;
    Image old = cache->GetImage("intro.ogg", 3, &key);

    // A broken new file keeps the playing video.
    log.fail = true;
    cache.Report("INTRO.OGG");
    clock.Advance(2000);
    EXPECT_EQ(cache->GetImage("intro.ogg", 3, &key), old);
    log.fail = false;
    cache.Report("INTRO.OGG");
    clock.Advance(2000);
    Image fresh = cache->GetImage("intro.ogg", 1, &key);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(log.opened.size(), 3u);
    EXPECT_EQ(log.seeks.back(), 1);
    EXPECT_EQ(FirstPixel(fresh), 0xFF000002u);
    EXPECT_EQ(FirstPixel(old), 0xFF000004u);
}

// The estimate the eviction reads follows what the entries hold as they change: a picture
// reloaded at another size, an unloaded one, a video whose end has been met.
TEST(ResourceCache, TheEstimateFollowsReloadsUnloadsAndAVideosEnd) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(&clock);
    testing_support::TempDir dir;
    // 512 x 256 costs 1 MB and 16 KB; 1024 x 512 four times that.
    WritePng(dir, "a.png", 512, 256, 0xFF000001);
    WritePng(dir, "b.png", 512, 256, 0xFF000001);
    Cache cache(dir);
    VideoLog log;
    log.frames = 400000; // of 4 x 2 pixels: 2.4 MB once the count is known
    log.stepLimit = log.frames;
    InstallVideo(*cache, log);
    struct Step {
        const char* what;
        std::function<void()> act;
        int megabytes;
    } steps[] = {
        {"two pictures", [&] { cache->GetImage("a"), cache->GetHitMask("b"); }, 2},
        {"one reloaded bigger",
         [&] {
             WritePng(dir, "a.png", 1024, 512, 0xFF000002);
             cache.Report("a.png");
             clock.Advance(2000);
             cache->GetImage("a");
         },
         5},
        {"a video, its length unknown", [&] { cache->GetImage("clip.ogg", 0); }, 5},
        {"its end met", [&] { cache->GetImage("clip.ogg", log.frames + 5); }, 7},
        {"one unloaded", [&] { cache->Unload("a"); }, 3},
        {"asked for again", [&] { cache->GetImage("a"); }, 7},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(cache->EstimateMegabytes(), step.megabytes) << step.what;
    }
}
