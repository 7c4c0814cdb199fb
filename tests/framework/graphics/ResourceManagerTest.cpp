// The resource manager over descriptions written in the test: groups read, loaded,
// unloaded and loaded again, the read and load errors, the getters' exceptions, and
// alpha images and grids applied to the pictures.
#include "framework/graphics/ResourceManager.h"

#include "framework/XmlReader.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/fonts/FontFixtures.h"

#include <climits>
#include <gtest/gtest.h>

using namespace Zestra;

namespace {

// Serves images from real files and has no cache: each call decodes the path again, even for a
// path it has seen. A failed load leaves the handle as it came and reports created as false. The
// remaining loaders return null, so only images can be loaded through this host.
class TestHost : public ResourceHost {
public:
    bool DisplayRuns3D() override { return false; }
    SharedImageHandle& AcquireSharedImage(SharedImageHandle& handle, const std::string& path, const std::string&,
                                          bool* created) override {
        std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageByName(path, false);
        if (picture) {
            auto* image = new MemoryImage(nullptr);
            image->SetBits(picture->pixels.get(), picture->width, picture->height, true);
            image->filePath = path;
            handle.AssignImage(image);
            // Nothing else here keeps the pointer, so the new image is marked as belonging to the
            // handle.
            handle.ownsImage = true;
        }
        if (created)
            *created = picture != nullptr;
        return handle;
    }
    MemoryImage* LoadImageFile(const std::string&) override { return nullptr; }
    Font* CreateSysFont(const std::string&, int, bool, bool, bool, bool) override { return nullptr; }
    ImageFont* CreateImageFont(const std::string&) override { return nullptr; }
};

// Records what the manager asks of the sound system. Asking for a free id does not reserve it: the
// counter moves only when a load succeeds. There are three ids, 0 to 2, and releasing a sound does
// not give its id back. Volumes and pans stay recorded after a release.
class TestSounds : public ResourceSounds {
public:
    int GetFreeSoundId() override { return next < 3 ? next : -1; }
    bool LoadSound(int id, const std::string& path) override {
        if (path.find("missing") != std::string::npos)
            return false;
        loaded[id] = path;
        ++next;
        return true;
    }
    void SetBaseVolume(int id, double volume) override { volumes[id] = volume; }
    void SetBasePan(int id, int pan) override { pans[id] = pan; }
    void ReleaseSound(int id) override { loaded.erase(id); }
    int next = 0;
    std::map<int, std::string> loaded;
    std::map<int, double> volumes;
    std::map<int, int> pans;
};

// Holds one manager with its host and sounds. Those two are declared before the manager because it
// takes their addresses, and so they are also destroyed after it.
struct ResourceManagerTest : ::testing::Test {
    // Reads "<group>" + body + "</group>" as the group.
    bool Read(const std::string& body, const std::string& group = "Main") {
        reader = std::make_unique<XmlReader>();
        reader->OpenText(StringToWString("<" + group + ">\n" + body + "\n</" + group + ">"), "res.xml");
        XmlItem start;
        // The group's start tag has to be consumed first: ReadGroup is called with the reader
        // already inside the group.
        EXPECT_TRUE(reader->ReadItem(start));
        return manager.ReadGroup(reader.get(), group);
    }
    // For handles that hold a loaded MemoryImage, with x and y inside the picture; nothing is
    // checked here.
    uint32_t Pixel(const SharedImageHandle& handle, int x, int y) {
        auto* image = dynamic_cast<MemoryImage*>(handle.GetImage());
        return image->GetBits()[y * image->width + x];
    }

    FontDataFolder folder;
    TestHost host;
    TestSounds sounds;
    ResourceManager manager{&host, &sounds};
    std::unique_ptr<XmlReader> reader;
};

} // namespace

TEST_F(ResourceManagerTest, ReadErrorsNameTheLineAndFile) {
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"<Image id=\"a\"/>", "No path specified. on Line 2 in File 'res.xml'"},
        {"<Image path=\"a.png\" id=\"Door\"/>\n<Image path=\"b.png\" id=\"DOOR\"/>",
         "Resource already defined. on Line 3 in File 'res.xml'"},
        {"<Image path=\"a.png\" anim=\"spin\"/>", "Invalid animation type. on Line 2 in File 'res.xml'"},
        {"<Font path=\"!sys:Tahoma\"/>", "SysFont needs point size on Line 2 in File 'res.xml'"},
        {"<Picture path=\"a.png\"/>", "Invalid Section 'Picture' on Line 2 in File 'res.xml'"},
        {"loose words", "Element Not Expected 'loose words' on Line 3 in File 'res.xml'"},
        {"<Image path=\"a.png\"><x/></Image>", "Unexpected element found. on Line 2 in File 'res.xml'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ResourceManager fresh(&host, &sounds);
        auto r = std::make_unique<XmlReader>();
        r->OpenText(StringToWString(std::string("<Main>\n") + c.body + "\n</Main>"), "res.xml");
        XmlItem start;
        ASSERT_TRUE(r->ReadItem(start));
        EXPECT_FALSE(fresh.ReadGroup(r.get(), "Main"));
        EXPECT_EQ(c.error, fresh.ErrorText());
    }
}

TEST_F(ResourceManagerTest, AnimationKindIgnoresCase) {
    EXPECT_TRUE(Read("<Image path=\"a.png\" anim=\"LOOP\" cols=\"4\" framedelay=\"5\"/>")) << manager.ErrorText();
}

TEST_F(ResourceManagerTest, GroupsLoadUnloadAndLoadAgain) {
    folder.WriteImage("img/door.png", 4, 2, 0xFF102030);
    folder.WriteImage("img/wall.png", 3, 3, 0xFF405060);
    ASSERT_TRUE(Read("<SetDefaults path=\"img\\\" idprefix=\"ui_\"/>\n<Image path=\"door.png\"/>\n"
                     "<Image path=\"wall.png\" id=\"Wall\" nopal=""/>"))
        << manager.ErrorText();
    // An entry without an id takes its file name without the extension, after the default prefix:
    // door.png becomes ui_door.
    EXPECT_THROW(manager.RequireImage("ui_door"), ResourceManagerException); // read, not loaded

    ASSERT_TRUE(manager.LoadGroup("Main")) << manager.ErrorText();
    EXPECT_TRUE(manager.IsGroupLoaded("Main"));
    // Ids are found whatever their case, although the prefix and the name were written in lower
    // case.
    SharedImageHandle door = manager.RequireImage("UI_DOOR");
    ASSERT_NE(nullptr, door.GetImage());
    EXPECT_EQ(4, door.GetImage()->width);
    EXPECT_EQ(0xFF102030u, Pixel(door, 0, 0));
    EXPECT_EQ(3, manager.RequireImage("ui_Wall").GetImage()->width);

    manager.UnloadGroup("Main");
    EXPECT_FALSE(manager.IsGroupLoaded("Main"));
    try {
        manager.RequireImage("ui_door");
        FAIL() << "no exception";
    } catch (const ResourceManagerException& e) {
        EXPECT_STREQ("Image resource not found: ui_door on Line 5 in File 'res.xml'", e.what());
    }
    // The second load works from the entries already read; the description is not read again.
    ASSERT_TRUE(manager.LoadGroup("Main")) << manager.ErrorText();
    EXPECT_NE(nullptr, manager.RequireImage("ui_door").GetImage());
}

TEST_F(ResourceManagerTest, MissingImageFailsTheLoad) {
    // Reading does not look for the file, so the missing picture shows up only in the load.
    ASSERT_TRUE(Read("<Image path=\"gone.png\"/>"));
    EXPECT_FALSE(manager.LoadGroup("Main"));
    EXPECT_EQ("Failed to load image: gone.png on Line 3 in File 'res.xml'", manager.ErrorText());
    EXPECT_FALSE(manager.IsGroupLoaded("Main"));
}

TEST_F(ResourceManagerTest, AlphaImageTakesTheDefaultPrefixOnlyWhenNamed) {
    folder.WriteImage("img/door.png", 2, 2, 0xFF102030);
    folder.WriteImage("img/door_a.png", 2, 2, 0xFF000080);
    folder.WriteImage("img/plain.png", 2, 2, 0xFF112233);
    ASSERT_TRUE(Read("<SetDefaults path=\"img\"/>\n<Image path=\"door.png\" alphaimage=\"door_a.png\" nopal=""/>\n"
                     "<Image path=\"plain.png\" nopal=""/>"));
    ASSERT_TRUE(manager.LoadGroup("Main")) << manager.ErrorText();
    // The alpha picture has 0x80 in its blue byte alone, and that byte replaces the door's alpha
    // of 0xFF. The plain picture names no alpha image and keeps its own alpha.
    EXPECT_EQ(0x80102030u, Pixel(manager.RequireImage("door"), 1, 1));
    EXPECT_EQ(0xFF112233u, Pixel(manager.RequireImage("plain"), 0, 0));
}

TEST_F(ResourceManagerTest, AlphaGridIsOneCelLarge) {
    ImageLib::Image picture;
    picture.Allocate(4, 4);
    // Each pixel carries its index in the low byte, so a result tells which source pixel it came
    // from.
    for (int i = 0; i < 16; ++i)
        picture.pixels[i] = 0xFF000000u | uint32_t(i);
    folder.dir.Write("cels.png", "");
    ASSERT_TRUE(ImageLib::SavePngImage(folder.Path() + "cels.png", picture));
    ImageLib::Image grid;
    grid.Allocate(2, 2);
    // The grid's four low bytes are 0x10, 0x20, 0x30 and 0x40, a different alpha for each place in
    // a cel.
    for (int i = 0; i < 4; ++i)
        grid.pixels[i] = 0xFF000000u | uint32_t(0x10 * (i + 1));
    folder.dir.Write("grid.png", "");
    ASSERT_TRUE(ImageLib::SavePngImage(folder.Path() + "grid.png", grid));
    folder.WriteImage("big.png", 4, 4, 0xFF000000);
    // Two pictures were saved past the folder's own WriteImage, so the rescan follows the last
    // file and precedes the load.
    folder.Rescan();

    // A 4 x 4 picture in two rows and two columns has 2 x 2 cels. The second entry's grid is as
    // large as the whole picture, which must still be refused.
    ASSERT_TRUE(Read("<Image path=\"cels.png\" alphagrid=\"grid.png\" rows=\"2\" cols=\"2\" nopal=""/>\n"
                     "<Image path=\"cels.png\" id=\"bad\" variant=\"v\" alphagrid=\"big.png\" rows=\"2\" cols=\"2\"/>"));
    // Loading entry by entry lets the first picture be checked before the second entry fails.
    manager.BeginGroupLoad("Main");
    ASSERT_TRUE(manager.LoadNextEntry()) << manager.ErrorText();
    SharedImageHandle cels = manager.RequireImage("cels");
    // Every cel takes the grid: (3, 2) is (1, 0) of the lower right cel.
    EXPECT_EQ(0x2000000Bu, Pixel(cels, 3, 2));
    // Pixel (1, 1) has index 5 and is the last pixel of the upper left cel, so it takes the grid's
    // fourth value, 0x40.
    EXPECT_EQ(0x40000005u, Pixel(cels, 1, 1));
    EXPECT_FALSE(manager.LoadNextEntry());
    EXPECT_EQ("GridAlphaImage size mismatch between cels.png and big.png on Line 4 in File 'res.xml'",
              manager.ErrorText());
}

TEST_F(ResourceManagerTest, CelCountsAndDelaysAreBoundedWhereRead) {
    folder.WriteImage("strip.png", 4, 4, 0xFF000000);
    // The row count is far above the cel limit and the delay does not fit an int. Both are cut to
    // their limits, not refused, so the read succeeds.
    ASSERT_TRUE(Read("<Image path=\"strip.png\" rows=\"300000000\" anim=\"pingpong\" framedelay=\"99999999999\"/>"));
    ASSERT_TRUE(manager.LoadGroup("Main")) << manager.ErrorText();
    Image* strip = manager.RequireImage("strip").GetImage();
    ASSERT_TRUE(strip->animInfo);
    EXPECT_EQ(strip->celRows, ResourceManager::kMaxCels);
    // Ping-pong runs forward and back without repeating either end: four cels would give 0 1 2 3 2
    // 1, six frames.
    EXPECT_EQ(strip->animInfo->frameCount, 2 * ResourceManager::kMaxCels - 2);
    EXPECT_EQ(strip->animInfo->frameDelay, INT_MAX);
    // With every frame at the largest delay the sum would overflow an int, so the total is held at
    // INT_MAX.
    EXPECT_EQ(strip->animInfo->totalTime, INT_MAX);
}

TEST_F(ResourceManagerTest, SoundsLoadThroughTheSoundManager) {
    ASSERT_TRUE(Read("<Sound path=\"sfx/click.ogg\" volume=\"0.5\" pan=\"-300\"/>\n<Sound path=\"sfx/hum.ogg\"/>"));
    EXPECT_THROW(manager.RequireSound("click"), ResourceManagerException);
    ASSERT_TRUE(manager.LoadGroup("Main")) << manager.ErrorText();
    int click = manager.RequireSound("CLICK");
    EXPECT_EQ("sfx/click.ogg", sounds.loaded[click]);
    EXPECT_DOUBLE_EQ(0.5, sounds.volumes[click]);
    EXPECT_EQ(-300, sounds.pans[click]);
    // Uses count because indexing the map would itself add the entry. Without a volume attribute
    // SetBaseVolume is not called at all.
    EXPECT_EQ(0u, sounds.volumes.count(manager.RequireSound("hum"))); // volume unset
    manager.UnloadGroup("Main");
    // Unloading must release both sounds, since only ReleaseSound removes entries from this map.
    EXPECT_TRUE(sounds.loaded.empty());
    try {
        manager.RequireSound("click");
        FAIL() << "no exception";
    } catch (const ResourceManagerException& e) {
        EXPECT_STREQ("Sound resource not found: click on Line 4 in File 'res.xml'", e.what());
    }

    // A manager without a sound system still reads sound entries, but loading one fails as if no
    // id were free. The empty file name leaves the file out of the message.
    ResourceManager noSounds(&host);
    auto r = std::make_unique<XmlReader>();
    r->OpenText(u"<G><Sound path=\"a.ogg\"/></G>", "");
    XmlItem start;
    r->ReadItem(start);
    ASSERT_TRUE(noSounds.ReadGroup(r.get(), "G"));
    EXPECT_FALSE(noSounds.LoadGroup("G"));
    EXPECT_EQ("Out of free sound ids on Line 1", noSounds.ErrorText());
}

TEST_F(ResourceManagerTest, FontsNotLoadedOrMissingReferences) {
    // A reference to an unknown font passes the read and is looked up only when the group loads.
    ASSERT_TRUE(Read("<Font path=\"!ref:base\" id=\"copy\"/>"));
    EXPECT_THROW(manager.RequireFont("copy"), ResourceManagerException);
    EXPECT_FALSE(manager.LoadGroup("Main"));
    EXPECT_EQ("Ref font not found: base on Line 3 in File 'res.xml'", manager.ErrorText());
}

TEST(ResourceManagerParseTest, IntListsReadEveryPiece) {
    // An empty piece counts as 0, so empty text gives one number and "3,,5" gives three.
    EXPECT_EQ((std::vector<int>{0}), ResourceManager::ParseIntList(""));
    EXPECT_EQ((std::vector<int>{3, 0, 5}), ResourceManager::ParseIntList("3,,5"));
}
