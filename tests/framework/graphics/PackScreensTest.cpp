/*
 * Runs the screen packer on a temporary data folder and reads back what it wrote. A test first
 * fills the folder's screen tree, then PackScreensIn opens the group file system on it, runs the
 * tool and closes it again. The JPEG checks read the quantisation table for the quality and decode
 * the file for its pixels.
 */
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/PackScreens.h"
#include "platform/DebugOutput.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace image_fixtures;

namespace {

// The first entry of the first quantisation table: 1 at quality 96, 3 at quality 90.
int FirstQuantValue(const std::string& jpeg) {
    // After the two marker bytes come a two-byte length and one byte with the table's precision
    // and number, so the first entry is at offset 5. The -1 for a missing or cut table matches
    // neither expected value.
    size_t at = jpeg.find("\xFF\xDB");
    return at == std::string::npos || at + 5 >= jpeg.size() ? -1 : uint8_t(jpeg[at + 5]);
}

std::unique_ptr<ImageLib::Image> Decode(const std::string& bytes, bool png) {
    if (png)
        return ImageLib::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ImageLib::MemorySource source(bytes.data(), bytes.size());
    return ImageLib::DecodeJpeg(source);
}

// The tool run on the folder as "-changedir=" names it, from another current folder:
// everything it writes goes into the data folder. Returns its exit code.
int PackScreensIn(const testing_support::TempDir& dir) {
    Zestra::InitGroupFileSystem(dir.Path());
    int code = Zestra::PackScreens();
    Zestra::ReleaseGroupFileSystem();
    return code;
}

} // namespace

TEST(PackScreens, ScreenImagesBecomeJpegsWithGreyMasks) {
    testing_support::TempDir dir;
    dir.Write("screen/a/info.txt", "hello");
    dir.Write("screen/a/b/solid.png", ""); // makes the folder
    ASSERT_TRUE(ImageLib::SavePngImage(dir.Path() + "screen/a/see-through.png",
                                       *MakePicture(2, 1, {0xFF102030, 0x80405060})));
    ASSERT_TRUE(ImageLib::SavePngImage(dir.Path() + "screen/a/b/solid.png",
                                       *MakePicture(2, 1, {0xFF102030, 0xFF405060})));
    dir.Write("other/ignored.txt", "x");
    platform::ScopedDebugCapture debug;
    EXPECT_EQ(PackScreensIn(dir), 0);
    // Three is the number of source files under screen/, not of the four outputs checked below.
    EXPECT_TRUE(debug.Contains("\nWrote 3 files into " + dir.Path() + "SCREEN_PACKED/\n")) << debug.Text();

    EXPECT_EQ(dir.Read("SCREEN_PACKED/A/INFO.TXT"), "hello");
    EXPECT_FALSE(dir.Exists("SCREEN_PACKED/OTHER"));

    std::string jpeg = dir.Read("SCREEN_PACKED/A/SEE-THROUGH.JPG");
    EXPECT_EQ(FirstQuantValue(jpeg), 1);
    auto picture = Decode(jpeg, false);
    ASSERT_TRUE(picture);
    // JPEG has no alpha, so the half-transparent second pixel survives only in the mask, where
    // alpha 0x80 becomes the opaque grey 0x808080.
    EXPECT_EQ(picture->pixels[0] >> 24, 0xFFu);
    auto mask = Decode(dir.Read("SCREEN_PACKED/A/SEE-THROUGH_.PNG"), true);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(mask->pixels[1], 0xFF808080u);

    // A fully opaque picture needs no mask and gets the coarser table.
    EXPECT_EQ(FirstQuantValue(dir.Read("SCREEN_PACKED/A/B/SOLID.JPG")), 3);
    EXPECT_FALSE(dir.Exists("SCREEN_PACKED/A/B/SOLID_.PNG"));
}

TEST(PackScreens, AnUnreadablePngFailsTheTool) {
    testing_support::TempDir dir;
    dir.Write("screen/broken.png", "not a png");
    EXPECT_EQ(PackScreensIn(dir), 1);
}
