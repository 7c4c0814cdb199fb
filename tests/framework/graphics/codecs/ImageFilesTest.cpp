// Loading by name through the group file system: format order, extensions, "_" alpha
// images, and the application's image factories on top.
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/HitMask.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImage.h"
#include "platform/J2kCodec.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace image_fixtures;

namespace {

// A picture file of the name's format; width tells the formats apart (GIFs are 2 wide).
void WriteImage(const testing_support::TempDir& dir, const std::string& name, int width, uint32_t pixel) {
    // The name needs an extension: without a dot, rfind gives npos and substr throws. The ASSERTs
    // below return from this helper alone, so the calling test goes on after a failure.
    std::string extension = name.substr(name.rfind('.'));
    std::vector<uint32_t> pixels(size_t(width), pixel);
    std::string path = dir.Path() + name;
    // SavePngImage refuses a path whose folder is missing, so an empty file goes first and is then
    // overwritten.
    dir.Write(name, ""); // creates the folders
    if (extension == ".tga") {
        dir.Write(name, Tga(width, 1, 32, 0x28, 0, pixels));
    } else if (extension == ".png") {
        ASSERT_TRUE(ImageLib::SavePngImage(path, *MakePicture(width, 1, pixels)));
    } else if (extension == ".jpg") {
        ASSERT_TRUE(ImageLib::SaveJpegImage(path, *MakePicture(width, 1, pixels), 90));
    } else if (extension == ".gif") {
        // A GIF has fixed bytes: the width and pixel passed in have no effect on it.
        dir.Write(name, Bytes(kGif87Plain, sizeof kGif87Plain));
    } else {
        std::string file;
        ASSERT_TRUE(platform::EncodeJ2k(pixels.data(), width, 1, false, extension == ".jp2", file));
        dir.Write(name, file);
    }
}

struct File {
    const char* name;
    int width;
    uint32_t pixel;
};

} // namespace

TEST(ImageFiles, LoadImageByName) {
    ImageLib::LoadJ2kCodecLibrary();
    // Files of different widths show by the loaded width which one was chosen. The alpha image's
    // blue becomes the picture's alpha: 0xFF0000C4 beside 0xFF112233 gives 0xC4112233, and the
    // alpha image's own alpha plays no part, as the TGA with 0x00000077 shows. An alpha image
    // alone gives white, 0x80FFFFFF for a blue of 0x80.
    struct Case {
        const char* what;
        std::vector<File> files;
        const char* load;
        bool withAlpha;
        int width;      // 0: nothing loads
        uint32_t pixel; // checked for TGA and PNG results
    } cases[] = {
        {"tga before png", {{"ui/door.tga", 1, 0x11223344}, {"ui/door.png", 3, 0xFF000000}}, "ui\\door", true, 1, 0x11223344},
        {"jpg before png", {{"ui/door.jpg", 8, 0xFF808080}, {"ui/door.png", 3, 0xFF000000}}, "ui\\door", true, 8, 0},
        {"png before gif", {{"ui/door.gif", 2, 0}, {"ui/door.png", 3, 0xFF0000FF}}, "UI\\DOOR", true, 3, 0xFF0000FF},
        {"gif before j2k", {{"ui/door.gif", 2, 0}, {"ui/door.j2k", 5, 0xFF102030}}, "ui\\door", true, 2, 0},
        {"j2k before jp2", {{"ui/door.j2k", 5, 0xFF102030}, {"ui/door.jp2", 6, 0xFF102030}}, "ui\\door", true, 5, 0},
        {"jp2 last", {{"ui/door.jp2", 6, 0xFF102030}}, "ui\\door", true, 6, 0},
        {"an extension picks its loader only", {{"ui/door.tga", 1, 0}, {"ui/door.png", 3, 0xFF00FF00}}, "ui\\door.PNG", true, 3, 0xFF00FF00},
        {"unknown extensions load nothing", {{"ui/door.png", 3, 0}}, "ui\\door.jpeg", true, 0, 0},
        {"bmp is no format", {{"ui/door.png", 3, 0}, {"ui/_door.png", 3, 0}}, "ui\\door.bmp", true, 0, 0},
        {"missing", {}, "ui\\door", true, 0, 0},
        {"_name alpha: blue becomes alpha", {{"ui/door.png", 3, 0xFF112233}, {"ui/_door.png", 3, 0xFF0000C4}}, "ui\\door", true, 3, 0xC4112233},
        {"name_ alpha", {{"ui/door.png", 3, 0xFF112233}, {"ui/door_.tga", 3, 0x00000077}}, "ui\\door", true, 3, 0x77112233},
        {"_name wins over name_", {{"ui/door.png", 3, 0xFF112233}, {"ui/_door.png", 3, 0xFF000001}, {"ui/door_.png", 3, 0xFF000002}}, "ui\\door", true, 3, 0x01112233},
        {"alpha of another size is ignored", {{"ui/door.png", 3, 0xFF112233}, {"ui/_door.png", 4, 0xFF000000}}, "ui\\door", true, 3, 0xFF112233},
        {"without alpha no look-up", {{"ui/door.png", 3, 0xFF112233}, {"ui/_door.png", 3, 0xFF000000}}, "ui\\door", false, 3, 0xFF112233},
        {"with extension: _name.png", {{"ui/door.png", 3, 0xFF112233}, {"ui/_door.png", 3, 0xFF000010}}, "ui\\door.png", true, 3, 0x10112233},
        {"alpha image alone is white", {{"ui/_glow.png", 3, 0xFF000080}}, "ui\\glow", true, 3, 0x80FFFFFF},
        {"no separator", {{"door.png", 3, 0xFF112233}, {"_door.png", 3, 0xFF000020}}, "door", true, 3, 0x20112233},
        {"absolute names outside the program folder", {{"door.png", 3, 0}}, "C:\\elsewhere\\door.png", true, 0, 0},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        for (const File& f : c.files)
            WriteImage(dir, f.name, f.width, f.pixel);
        // Each case has a folder of its own. Initialising again moves the file system there, so
        // files of an earlier case cannot answer for this one.
        Zestra::InitGroupFileSystem(dir.Path());
        auto image = ImageLib::LoadImageByName(c.load, c.withAlpha);
        // The size read from the headers is the loaded picture's.
        int width = 0, height = 0;
        // Reading the size must succeed exactly where loading does, also when the alpha image
        // alone supplies the picture.
        EXPECT_EQ(ImageLib::ReadImageSizeByName(c.load, c.withAlpha, width, height), c.width != 0) << c.what;
        if (!c.width) {
            EXPECT_FALSE(image) << c.what;
            continue;
        }
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(width, image->width) << c.what;
        EXPECT_EQ(height, image->height) << c.what;
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->width, c.width) << c.what;
        if (c.pixel) {
            EXPECT_EQ(image->pixels[0], c.pixel) << c.what;
        }
    }
    Zestra::ReleaseGroupFileSystem();
}

// Damaged files: the size is read where the picture loads, and refused where it does not.
TEST(ImageFiles, ASizeIsReadOnlyWhereThePictureLoads) {
    testing_support::TempDir dir;
    std::vector<uint32_t> pixels(size_t(40) * 30);
    // Multiplying by a large odd number scatters the colours, so they compress badly and the files
    // stay long: half of one still ends in picture data, well past the headers.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    ASSERT_TRUE(ImageLib::SavePngImage(dir.Path() + "sound.png", *MakePicture(40, 30, pixels)));
    const std::string png = dir.Read("sound.png");
    const std::string jpeg = EncodeJpeg(pixels, 40, 30, false, false);
    const std::string progressive = EncodeJpeg(pixels, 40, 30, false, true);
    const std::string tga = Tga(40, 30, 32, 0x28, 0, pixels);
    std::string badChecksum = png;
    // The last 16 bytes are the data chunk's CRC and the 12-byte end chunk, so the byte changed
    // here is data, and the CRC no longer matches it.
    badChecksum[badChecksum.size() - 20] ^= 0x40; // inside the last data chunk
    std::string badAncillary = png;
    const size_t ancillary = badAncillary.find("sBIT");
    ASSERT_NE(ancillary, std::string::npos);
    // The lower-case first letter of its type marks a PNG chunk as one that a reader may skip, so
    // damage here must not stop the picture from loading, unlike damage to the data.
    badAncillary[ancillary + 4] ^= 1; // its value: a warning, the chunk dropped
    std::string huge = png;
    // Byte 16 is the highest of the big-endian width, which goes from 40 to 0x7F000028.
    huge[16] = 0x7F; // a width of about two thousand million
    // The field loads holds for the picture and for its size alike. Formats differ on short files:
    // a baseline JPEG cut in half still loads, while a progressive JPEG, a PNG or a TGA does not,
    // even when just the PNG's 12-byte end chunk or one 4-byte TGA pixel is lost.
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
        bool loads;
    } cases[] = {
        {"png", png, "a.png", true},
        {"png cut in its data", png.substr(0, png.size() / 2), "a.png", false},
        {"png without its end chunk", png.substr(0, png.size() - 12), "a.png", false},
        {"png with a wrong data checksum", badChecksum, "a.png", false},
        {"png with a damaged ancillary chunk", badAncillary, "a.png", true},
        {"png claiming a huge width", huge, "a.png", false},
        {"png signature alone", png.substr(0, 8), "a.png", false},
        {"garbage png", "not a picture at all", "a.png", false},
        {"empty png", "", "a.png", false},
        {"jpeg", jpeg, "a.jpg", true},
        {"jpeg cut short: grey to its end", jpeg.substr(0, jpeg.size() / 2), "a.jpg", true},
        {"progressive jpeg", progressive, "a.jpg", true},
        {"progressive jpeg cut short", progressive.substr(0, progressive.size() / 2), "a.jpg", false},
        {"jpeg header cut", jpeg.substr(0, 40), "a.jpg", false},
        {"garbage jpeg", std::string(300, 'x'), "a.jpg", false},
        {"tga", tga, "a.tga", true},
        {"tga cut short", tga.substr(0, tga.size() - 4), "a.tga", false},
        {"tga of another depth", Tga(40, 30, 24, 0x28, 0, pixels), "a.tga", false},
    };
    for (const Case& c : cases) {
        testing_support::TempDir files;
        files.Write(c.name, c.bytes);
        Zestra::InitGroupFileSystem(files.Path());
        // The name has no extension, and the file is alone in its folder, so a refused file cannot
        // be hidden by another format loading in its place.
        auto image = ImageLib::LoadImageByName("a", true);
        int width = 0, height = 0;
        // A sound header is not enough for a size: the PNG cut in its data still has one, yet its
        // size must be refused.
        const bool sized = ImageLib::ReadImageSizeByName("a", true, width, height);
        EXPECT_EQ(bool(image), c.loads) << c.what;
        EXPECT_EQ(sized, c.loads) << c.what;
        if (image && sized) {
            EXPECT_EQ(width, image->width) << c.what;
            EXPECT_EQ(height, image->height) << c.what;
        }
    }
    Zestra::ReleaseGroupFileSystem();
}

TEST(ImageFiles, AlphaImageColorTintsAnAlphaImageAlone) {
    testing_support::TempDir dir;
    WriteImage(dir, "_glow.png", 2, 0xFF000040);
    Zestra::InitGroupFileSystem(dir.Path());
    // The tint takes the place of white for an alpha image without a picture: 0x123456 with the
    // file's blue of 0x40 as alpha gives 0x40123456.
    ImageLib::AlphaImageColor = 0x123456;
    auto image = ImageLib::LoadImageByName("glow", true);
    // The global is set back before the first ASSERT, which could leave the test early and pass
    // the tint on to later tests.
    ImageLib::AlphaImageColor = 0xFFFFFF;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[1], 0x40123456u);
    Zestra::ReleaseGroupFileSystem();
}

TEST(ImageFiles, RegistryLoadsSharedImagesOnceWithTheirMasks) {
    testing_support::TempDir dir;
    WriteImage(dir, "ui/knob.png", 3, 0xFF336699);
    WriteImage(dir, "ui/_knob.png", 3, 0xFF0000AF);
    Zestra::InitGroupFileSystem(dir.Path());
    // Declared before the handles a and b, so it is destroyed after them and is still there when
    // they go.
    Zestra::ImageRegistry registry;

    // The caller owns the image returned here. Its filePath is the name as asked for, with neither
    // the extension nor the folder of the file that was found.
    std::unique_ptr<Zestra::MemoryImage> loaded(registry.LoadImageFile("ui\\knob", true));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->filePath, "ui\\knob");
    EXPECT_EQ(loaded->GetBits()[2], 0xAF336699u);
    EXPECT_TRUE(loaded->HasAlpha); // committed: flags computed
    EXPECT_EQ(registry.LoadImageFile("ui\\none", true), nullptr);

    Zestra::MemoryImage* image = nullptr;
    std::unique_ptr<Zestra::HitMask> mask;
    registry.CreateImageWithMask("ui\\knob", image, mask);
    ASSERT_TRUE(image);
    ASSERT_TRUE(mask);
    EXPECT_FALSE(mask->TestPoint(0, 0)); // alpha 0xAF: just below a hit
    delete image;
    // The pointer still holds the address of the deleted image, so a failed load has to overwrite
    // it with null.
    registry.CreateImageWithMask("ui\\none", image, mask);
    EXPECT_EQ(image, nullptr);

    // Two spellings of one path share one record; the file is read once.
    Zestra::SharedImageHandle a, b;
    registry.AcquireSharedImage(a, "UI\\KNOB", "", nullptr);
    ASSERT_NE(a.GetImage(), nullptr);
    dir.Write("ui/knob.png", "gone"); // a second load would fail now
    registry.AcquireSharedImage(b, "ui\\knob", "", nullptr);
    // Equal pointers show that b got the image a already holds and not a new one; each handle
    // counts once, which makes the count 2.
    EXPECT_EQ(b.GetImage(), a.GetImage());
    EXPECT_EQ(a.shared->refCount, 2);
    Zestra::ReleaseGroupFileSystem();
}

// A folder declared unchanging has its pictures decoded once: a load after the file
// changed still gets the first pixels, each load its own copy of them; any other folder
// is decoded anew.
TEST(ImageFiles, PicturesOfAnUnchangingFolderAreDecodedOnce) {
    testing_support::TempDir kept, plain;
    for (const testing_support::TempDir* dir : {&kept, &plain})
        WriteImage(*dir, "bg.png", 2, 0xFF102030);
    // Just one of the two folders is declared, so the same steps must give the old pixels in one
    // and the new ones in the other.
    Zestra::SetUnchangingDataFolder(kept.Path());
    for (const testing_support::TempDir* dir : {&kept, &plain}) {
        SCOPED_TRACE(dir == &kept ? "unchanging" : "plain");
        Zestra::InitGroupFileSystem(dir->Path());
        auto first = ImageLib::LoadImageByName("bg", true);
        ASSERT_TRUE(first);
        // If a load handed out the kept pixels themselves, the zero written here would turn up
        // again in the second picture.
        first->pixels[0] = 0; // a caller's own copy
        WriteImage(*dir, "bg.png", 2, 0xFF405060);
        auto second = ImageLib::LoadImageByName("bg", true);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->pixels[0], dir == &kept ? 0xFF102030u : 0xFF405060u);
        EXPECT_EQ(second->pixels[1], second->pixels[0]);
    }
    // The declaration outlives the test, so it is set back for the tests that follow.
    Zestra::SetUnchangingDataFolder(std::string());
    Zestra::ReleaseGroupFileSystem();
}

// The images of every game in a process share the kept picture's pixels; an image that
// changes its pixels in any way works on a copy of its own, and the other images and
// every later load still show the picture as decoded. Without a folder declared
// unchanging each image has pixels of its own.
TEST(ImageFiles, KeptPicturesAreSharedUntilAnImageChangesThem) {
    testing_support::TempDir dir;
    const std::vector<uint32_t> picture = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    dir.Write("bg.png", "");
    ASSERT_TRUE(ImageLib::SavePngImage(dir.Path() + "bg.png", *MakePicture(2, 2, picture)));
    const std::vector<uint32_t> other = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    // In 4:2:0 a 2 x 2 frame has four luma samples and one sample of each chroma. Luma 16 is video
    // black and chroma 128 is neutral, so the frame differs from the picture.
    const uint8_t luma[4] = {16, 16, 16, 16}, chroma[1] = {128};
    Zestra::MemoryImage brush;
    brush.SetBits(other.data(), 2, 2, true);
    // Each entry must alter at least one pixel, because the loop checks that the changed image
    // differs from the picture. Drawing the black brush, for example, replaces the pixel at (1,
    // 1), 0xFFA0B0C0.
    const struct {
        const char* change;
        std::function<void(Zestra::MemoryImage&)> make;
    } changes[] = {
        {"filled", [](Zestra::MemoryImage& m) { m.FillRect({0, 0, 1, 1}, Zestra::Color(1, 2, 3), 0); }},
        {"drawn onto", [&](Zestra::MemoryImage& m) { m.DrawImage(&brush, 1, 1, {0, 0, 1, 1}, Zestra::Color(255, 255, 255), 0); }},
        {"written", [](Zestra::MemoryImage& m) { m.GetBits()[3] = 0; }},
        {"cleared", [](Zestra::MemoryImage& m) { m.Clear(); }},
        {"given pixels of its size", [&](Zestra::MemoryImage& m) { m.SetBits(other.data(), 2, 2, true); }},
        {"a video frame of its size", [&](Zestra::MemoryImage& m) { m.SetBitsFromYUV420(2, 2, luma, 2, chroma, 1, chroma, 1); }},
    };
    // Reads through PeekBits, which leaves the sharing as it is. GetBits hands out pixels for
    // writing, so the image must have its own by then. The length of 4 fits the 2 x 2 pictures
    // used here.
    auto pixelsOf = [](const Zestra::MemoryImage& image) {
        return std::vector<uint32_t>(image.PeekBits(), image.PeekBits() + 4);
    };
    Zestra::SetUnchangingDataFolder(dir.Path());
    Zestra::InitGroupFileSystem(dir.Path());
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        // Two registries stand for two games: the pixels have to be shared across registries, not
        // just within one.
        Zestra::ImageRegistry oneGame, otherGame;
        std::unique_ptr<Zestra::MemoryImage> changed(oneGame.LoadImageFile("bg", true));
        std::unique_ptr<Zestra::MemoryImage> kept(otherGame.LoadImageFile("bg", true));
        ASSERT_TRUE(changed && kept);
        EXPECT_EQ(changed->PeekBits(), kept->PeekBits()); // one copy of the pixels
        c.make(*changed);
        // Guards pixelsOf, which reads four pixels without checking for null.
        ASSERT_NE(changed->PeekBits(), nullptr);
        EXPECT_NE(pixelsOf(*changed), picture);
        EXPECT_EQ(pixelsOf(*kept), picture);
        // A fresh load shows that the kept picture itself was left alone, and not just the image
        // that was already loaded.
        std::unique_ptr<Zestra::MemoryImage> later(otherGame.LoadImageFile("bg", true));
        EXPECT_EQ(pixelsOf(*later), picture);
    }
    Zestra::SetUnchangingDataFolder(std::string());
    Zestra::InitGroupFileSystem(dir.Path());
    Zestra::ImageRegistry registry;
    std::unique_ptr<Zestra::MemoryImage> one(registry.LoadImageFile("bg", true)), two(registry.LoadImageFile("bg", true));
    ASSERT_TRUE(one && two);
    // With no folder declared, even two loads through one registry have separate pixels with the
    // same content.
    EXPECT_NE(one->PeekBits(), two->PeekBits());
    EXPECT_EQ(pixelsOf(*two), picture);
    Zestra::ReleaseGroupFileSystem();
}
