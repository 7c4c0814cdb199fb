// The generated folder read back the way the game reads it: layouts through the engine,
// animations played on their widgets, sounds decoded, fonts measured, the workbook
// looked up; and two runs give the same bytes.
#include "engine/anim/AnimationContainer.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/files/SoundHeader.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "platform/Files.h"
#include "platform/FolderWatcher.h"
#include "platform/TextEncoding.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WidgetText.h"
#include "tests/tools/sampledata/DataFolder.h"
#include "tools/sampledata/Generator.h"
#include "tools/sampledata/SoundMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The test manifests generated into a fresh folder; "" when that failed.
std::string Generate(const std::string& name) {
    // The name is appended with no separator added, so the scratch folder's path has to bring its
    // own.
    std::string folder = testing_support::ScratchFolder() + name;
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_TEST_MANIFESTS}, manifest, errors);
    // Nothing is generated from a manifest that failed to read. Both steps write to the same list,
    // so the loop below reports whichever failed, and each error becomes a test failure of its
    // own.
    if (errors.empty())
        sampledata::GenerateSampleData(manifest, folder, errors);
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
    // The slash is added here because callers join file names straight on, as in Generated() +
    // "loc.xml".
    return errors.empty() ? folder + "/" : std::string();
}

const std::string& Generated() {
    // Generated at the first call and kept for the whole run, so the fixture's tests share one
    // folder. A failure is kept too: the folder stays "" and each later SetUp stops at its assert
    // without another try.
    static const std::string folder = Generate("generated");
    return folder;
}

std::string ReadFile(const std::string& path) {
    std::string data;
    platform::ReadWholeFile(path, data);
    return data;
}

// Opens the engine on the shared folder for each test and closes it after, so layouts loaded by
// one test are not left for the next; only the files on disk are shared.
class GeneratedData : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test's body, so the tests can use data
        // without checking it. TearDown still runs then, and resetting an empty pointer does
        // nothing.
        ASSERT_FALSE(Generated().empty());
        data = std::make_unique<sampledata_tests::OpenDataFolder>(Generated());
    }
    void TearDown() override { data.reset(); }
    static std::string Box(hxWidget* w) {
        // Gives "left,top,width,height". The casts drop the fraction of left and top towards zero,
        // so a widget at 100.7 reads as 100.
        return std::to_string(int(w->GetLeft())) + "," + std::to_string(int(w->GetTop())) + "," +
               std::to_string(w->GetWidth()) + "," + std::to_string(w->GetHeight());
    }

    std::unique_ptr<sampledata_tests::OpenDataFolder> data;
};

TEST_F(GeneratedData, ALayoutLoadsWithItsWidgetsPlacesAndProperties) {
    ASSERT_TRUE(g_pHxManager->LoadLayout("screen\\Scene_T\\layout.xml", true));
    struct Expected {
        const char* name;
        const char* className;
        const char* box; // empty: placed by the generator
        const char* property;
        const char* value;
    };
    const Expected expected[] = {
        {"bg", "Bitmap", "-168,0,1360,768", "Image", "screen\\Scene_T\\bg.png"}, // the widest screen
        {"Target_Door", "Bitmap", "100,200,120,80", "OnClickCallback", "OnClickCallback1"},
        {"i_ring", "Bitmap", "", "TileAnimFramesCount", "3"},
        {"GAMEMENU_panel", "Bitmap", "600,500,300,200", "Visible", "1"},
        {"GAMEMENU_ok", "Bitmap", "", "Visible", "0"},
        {"caption", "TextLabel", "10,10,300,24", "Text", "two words"},
        {"shared_b", "Bitmap", "40,700,32,32", "Image", "screen\\Scene_T\\shared.png"},
        {"click_area", "Bitmap", "100,700,32,32", "Color", "0x00ffffff"}, // draws nothing
        {"tinted_area", "Bitmap", "140,700,32,32", "Color", "0x80000000"},
    };
    for (const Expected& e : expected) {
        hxWidget* w = g_pHxManager->FindWidget(e.name);
        ASSERT_NE(w, nullptr) << e.name;
        EXPECT_STREQ(w->GetClassName(), e.className) << e.name;
        // An empty string's first character is the terminating zero, so a box the generator chose
        // is not compared here; the overlap check further down covers it.
        if (*e.box) {
            EXPECT_EQ(Box(w), e.box) << e.name;
        }
        EXPECT_EQ(testing_support::WidgetText(w, e.property), e.value) << e.name;
    }
    EXPECT_EQ(testing_support::WidgetText(g_pHxManager->FindWidget("Screen"), "Color"), "0xff102030");
    // Compares the widgets themselves: the button has to hang under the panel in the tree, not
    // merely be drawn over it.
    EXPECT_EQ(g_pHxManager->FindWidget("GAMEMENU_ok")->GetParent(), g_pHxManager->FindWidget("GAMEMENU_panel"));

    // Placed boxes keep clear of every other box but the background's.
    std::vector<std::pair<std::string, hxWidget*>> placed;
    // The background is left out because it lies under everything, and GAMEMENU_ok because it is a
    // child of the panel and belongs inside it.
    for (const char* name : {"Target_Door", "i_ring", "GAMEMENU_panel", "caption", "shared_a", "shared_b"})
        placed.emplace_back(name, g_pHxManager->FindWidget(name));
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b) {
            hxWidget *p = placed[a].second, *q = placed[b].second;
            // Two boxes are apart when one ends before the other begins on either axis; touching
            // edges count as apart. The caption (10 to 310 across, 10 to 34 down) and the door
            // (100 to 220, 200 to 280) share columns, but 34 <= 200 keeps them apart.
            bool apart = p->GetRight() <= q->GetLeft() || q->GetRight() <= p->GetLeft() ||
                         p->GetBottom() <= q->GetTop() || q->GetBottom() <= p->GetTop();
            EXPECT_TRUE(apart) << placed[a].first << " " << Box(p) << " overlaps " << placed[b].first << " " << Box(q);
        }
    hxWidget* ring = g_pHxManager->FindWidget("i_ring");
    // The inner find gives the first comma and the outer one the second, so "L,T,56,40" is cut to
    // ",56,40". The position is the generator's choice and is not fixed by the test.
    EXPECT_EQ(Box(ring).substr(Box(ring).find(',', Box(ring).find(',') + 1)), ",56,40"); // the role's size
}

TEST_F(GeneratedData, PicturesHaveTheirFramesAndMasks) {
    auto ring = ImageLib::LoadImageByName("screen\\Scene_T\\i_ring.png", false);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->width, 3 * 56); // three tile frames side by side
    EXPECT_EQ(ring->height, 40);
    // Pixels are stored row by row across the whole sheet, with alpha in the top eight bits.
    auto alpha = [&](int x, int y) { return ring->pixels[size_t(y) * size_t(ring->width) + size_t(x)] >> 24; };
    EXPECT_EQ(alpha(0, 0), 0u); // a corner is cut away for hit tests by alpha
    EXPECT_EQ(alpha(28, 20), 255u);
    // 168 is the sheet's width, 3 * 56, so both samples are in row 20. Columns 2 and 58 are the
    // same spot in the first and second frames, 56 apart.
    EXPECT_NE(ring->pixels[20 * 168 + 2], ring->pixels[20 * 168 + 58]) << "frames differ";
    auto studio = ImageLib::LoadImageByName("logos\\studio.jpg", false);
    ASSERT_NE(studio, nullptr);
    // Checks both sizes in one number: 256 * 1000 + 128. A failure shows width and height
    // together.
    EXPECT_EQ(studio->width * 1000 + studio->height, 256128);
}

// A device a person sets by looking (the range-finder): its signs differ by their shapes,
// not their shades; a knob's mark points where it is turned, round its plate's numbers; a
// lens ring is clear in its middle with its mark on the band, its housing bright in its
// window; a switch's frames have their own colours and words; a round glow is a round rim;
// a plank's frames lie across and on either diagonal; a grip dragged round shows a curved
// arrow with a head at each end.
TEST_F(GeneratedData, ADevicesPicturesShowWhereItIsSet) {
    // The check here cannot end the test, since a lambda that returns a value cannot use ASSERT.
    // Each caller therefore asserts on the result before reading its pixels.
    auto load = [](const char* name) {
        auto image = ImageLib::LoadImageByName(std::string("screen\\Device_T\\") + name + ".png", false);
        EXPECT_NE(image, nullptr) << name;
        return image;
    };
    const uint32_t red = 0xFFD02020, bright = 0xFFFFD850;
    auto at = [](const std::unique_ptr<ImageLib::Image>& image, int x, int y) {
        return image->pixels[size_t(y) * size_t(image->width) + size_t(x)];
    };

    const auto sign = load("sign");
    ASSERT_NE(sign, nullptr);
    ASSERT_EQ(sign->width, 6 * 60);
    std::set<std::vector<bool>> shapes;
    for (int frame = 0; frame < 6; ++frame) {
        // Pixel (2, 2) of each frame stands for its background. It has to match the first frame's,
        // or the ink test below would take a change of shade for a shape.
        EXPECT_EQ(at(sign, frame * 60 + 2, 2), at(sign, 2, 2)) << "frame " << frame << " in the same colour";
        std::vector<bool> ink; // the shape's pixels, above the words
        for (int y = 2; y < 40; ++y)
            for (int x = 2; x < 58; ++x)
                ink.push_back(at(sign, frame * 60 + x, y) != at(sign, 2, 2));
        // Equal shapes collapse in the set, so its size counts the distinct ones. The pixels are
        // gathered in the same order for each frame, which makes the lists comparable.
        shapes.insert(ink);
    }
    EXPECT_EQ(shapes.size(), 6u) << "six shapes told apart";

    const auto knob = load("knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(at(knob, 1, 1) >> 24, 0u) << "round: its corner clear";
    // Sampled at the top, bottom and right, each 24 pixels from the centre (30, 30); the mark may
    // show only at the top.
    EXPECT_EQ(at(knob, 30, 6), red) << "its mark up";
    EXPECT_NE(at(knob, 30, 54), red);
    EXPECT_NE(at(knob, 54, 30), red);
    const auto plate = load("plate");
    ASSERT_NE(plate, nullptr);
    // Counts the pixels of a rectangle, right and bottom edges excluded, that are neither
    // transparent nor the plate's fill, which is sampled in the middle. Without the alpha test a
    // cleared corner would count as ink.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        const uint32_t fill = at(plate, 50, 50);
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += (at(plate, x, y) >> 24) && at(plate, x, y) != fill ? 1 : 0;
        return count;
    };
    EXPECT_GT(inked(35, 3, 65, 30), 10) << "\"1\" at the top";
    EXPECT_GT(inked(35, 70, 65, 97), 10) << "\"2\" at the bottom";
    // The limit is not zero because some of the border may reach into the rectangle.
    EXPECT_LT(inked(3, 35, 30, 65), 10) << "nothing at the left but the border";

    const auto lens = load("lens");
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(at(lens, 50, 50) >> 24, 0u) << "clear in its middle";
    // Angles start at the right and run anticlockwise: 0 degrees is 43 pixels right of the centre
    // (50, 50), and the housing's 90 degrees below is straight up.
    EXPECT_EQ(at(lens, 93, 50), red) << "its mark on the band at 0 degrees";
    EXPECT_NE(at(lens, 7, 50), red);
    EXPECT_EQ(at(lens, 7, 50) >> 24, 0xFFu) << "the band";
    const auto housing = load("housing");
    ASSERT_NE(housing, nullptr);
    EXPECT_EQ(at(housing, 50, 6), bright) << "the window at 90 degrees";
    EXPECT_NE(at(housing, 6, 50), bright);
    // This point is 25 left of and 38 above the centre, at about 123 degrees. It is about as far
    // out as the window's sample, so only the angle sets them apart.
    EXPECT_NE(at(housing, 25, 12), bright) << "outside 80 to 100 degrees";

    const auto onOff = load("switch");
    ASSERT_NE(onOff, nullptr);
    EXPECT_EQ(at(onOff, 2, 30), 0xFF505050u);
    EXPECT_EQ(at(onOff, 62, 30), bright);
    // Each frame is compared with its own background, unlike the sign's, because the two fills
    // differ. What remains is the words' shape, so a change of colour alone cannot pass for
    // different words.
    auto words = [&](int frame) {
        std::vector<bool> ink;
        for (int y = 2; y < 58; ++y)
            for (int x = 2; x < 58; ++x)
                ink.push_back(at(onOff, frame * 60 + x, y) != at(onOff, frame * 60 + 2, 30));
        return ink;
    };
    EXPECT_NE(words(0), words(1)) << "\"off\" and \"on\"";

    const auto glow = load("HIGHLIGHT_lens");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(at(glow, 50, 50) >> 24, 0u);
    EXPECT_EQ(at(glow, 2, 2) >> 24, 0u) << "round";
    EXPECT_EQ(at(glow, 50, 1), bright);

    // The plank's frames: across, rising to the right, rising to the left.
    const auto plank = load("plank");
    ASSERT_NE(plank, nullptr);
    ASSERT_EQ(plank->width, 3 * 60);
    auto inkAt = [&](int frame, int x, int y) { return at(plank, frame * 60 + x, y) != at(plank, frame * 60 + 2, 2); };
    // Rows grow downward, so a plank rising to the right passes (45, 15) and one rising to the
    // left passes (15, 15). Each frame has to miss the other frames' points as well as hit its
    // own.
    const struct {
        int frame;
        bool left, right, upperRight, upperLeft;
    } planks[] = {{0, true, true, false, false}, {1, false, false, true, false}, {2, false, false, false, true}};
    for (const auto& p : planks) {
        SCOPED_TRACE(p.frame);
        EXPECT_TRUE(inkAt(p.frame, 30, 30)) << "through the middle";
        EXPECT_EQ(inkAt(p.frame, 8, 30), p.left);
        EXPECT_EQ(inkAt(p.frame, 52, 30), p.right);
        EXPECT_EQ(inkAt(p.frame, 45, 15), p.upperRight);
        EXPECT_EQ(inkAt(p.frame, 15, 15), p.upperLeft);
    }

    // The grip: a band bent over the top with a head at each end, pointing down and round.
    const auto grip = load("grip");
    ASSERT_NE(grip, nullptr);
    // Ink is whatever differs from the pixel near the corner, so the test does not depend on the
    // colours of the grip or its arrow.
    auto gripInk = [&](int x, int y) { return at(grip, x, y) != at(grip, 2, 2); };
    EXPECT_TRUE(gripInk(30, 12)) << "the band over the top";
    EXPECT_TRUE(gripInk(14, 36) && gripInk(46, 36)) << "a head at each end";
    EXPECT_FALSE(gripInk(30, 30)) << "clear in the middle";
    EXPECT_FALSE(gripInk(30, 48)) << "open at the bottom";
}

TEST_F(GeneratedData, AnAnimationPlaysItsTracksOnTheLayoutsWidgets) {
    // The layout comes first, so that the widgets the tracks name exist when the animation plays.
    ASSERT_TRUE(g_pHxManager->LoadLayout("screen\\Scene_T\\layout.xml", true));
    AnimationContainer animation;
    ASSERT_TRUE(animation.LoadFromFile("screen\\Scene_T\\door.xml"));
    EXPECT_EQ(animation.totalStart, 0);
    EXPECT_EQ(animation.totalEnd, 30);
    animation.PlayTotalRange(false, nullptr);
    hxWidget* door = g_pHxManager->FindWidget("Target_Door");
    EXPECT_FLOAT_EQ(door->GetLeft(), 100);
    // Time is passed in, counted from startTime, so the test does not wait on a clock. Half a
    // frame is used on purpose: whole-frame steps would give 250 or 260, both outside the
    // tolerance around 255.
    animation.Update(animation.startTime + 15.5f * AnimationContainer::kFrameSeconds);
    EXPECT_NEAR(door->GetLeft(), 255, 1); // 100 + 15.5 frames of 10
    EXPECT_EQ(testing_support::WidgetText(door, "Visible"), "0");
    // One frame past the end at 30: the door has to rest at its last place, 100 + 30 * 10 = 400,
    // and not run on to 410.
    animation.Update(animation.startTime + 31 * AnimationContainer::kFrameSeconds);
    EXPECT_FLOAT_EQ(door->GetLeft(), 400);
    EXPECT_EQ(testing_support::WidgetText(g_pHxManager->FindWidget("Screen"), "Color"), "0xffffffff");
}

TEST_F(GeneratedData, SoundsDecodeToTheirLengthAtTheirOwnPitch) {
    struct Expected {
        const char* file;
        int channels, rate, frames;
    };
    // The frame counts are length times rate, with halves rounded up: a quarter second at 22050 is
    // 5512.5, so 5513; a tenth at 11025 is 1102.5, so 1103; the theme lasts one second.
    const Expected expected[] = {
        {"sounds/click.ogg", 1, 22050, 5513},
        {"music/theme.ogg", 2, 44100, 44100},
        {"sounds/beep.wav", 1, 11025, 1103},
    };
    std::set<int> pitches;
    for (const Expected& e : expected) {
        std::string bytes = ReadFile(Generated() + e.file);
        // Has to come before the header is read, which needs that many bytes to be there.
        ASSERT_GT(bytes.size(), Zestra::SoundHeader::kSize) << e.file;
        auto header = Zestra::SoundHeader::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()));
        EXPECT_EQ(header.channels, e.channels) << e.file;
        EXPECT_EQ(int(header.samplesPerSecond), e.rate) << e.file;
        // The header gives the size of the decoded 16-bit samples even where the data behind it is
        // compressed: 44100 * 2 * 2 = 176400 bytes for the theme.
        EXPECT_EQ(int(header.dataSize), e.frames * e.channels * 2) << e.file;
        std::vector<int16_t> pcm;
        if (std::string(e.file).find(".ogg") != std::string::npos) {
            // The Ogg stream starts right after the sound header, which the decoder must not be
            // given.
            pcm = sampledata::DecodeOgg(bytes.substr(Zestra::SoundHeader::kSize));
        } else {
            // A plain WAV header takes 44 bytes and the rest is 16-bit samples. They are copied
            // because the string's bytes need not be aligned for int16_t.
            pcm.resize((bytes.size() - 44) / 2);
            std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * 2);
        }
        // Fatal, because the loop below indexes up to this many samples.
        ASSERT_EQ(int(pcm.size()), e.frames * e.channels) << e.file;
        // Rising zero crossings of the first channel per second: the tone's pitch.
        int rises = 0;
        // Stepping by the channel count keeps to the first channel of interleaved stereo.
        for (int i = 1; i < e.frames; ++i)
            rises += pcm[size_t(i - 1) * e.channels] < 0 && pcm[size_t(i) * e.channels] >= 0;
        // Rises per second, rounded to steps of 10 Hz: 110 rises in 5513 frames at 22050 would be
        // about 440 Hz, kept as 44. Sounds whose pitches round to the same step would count as one
        // below.
        pitches.insert(int(std::lround(rises * double(e.rate) / e.frames / 10)));
    }
    EXPECT_EQ(pitches.size(), 3u);
}

TEST_F(GeneratedData, AFontLoadsAndMeasures) {
    Zestra::ImageFont font(data->app.get(), "fonts\\small.txt");
    ASSERT_TRUE(font.GetDescription()->loaded);
    EXPECT_GE(font.GetHeight(), 14);
    int open = font.StringWidth("Open"), door = font.StringWidth("door");
    EXPECT_GT(open, 20);
    // Widths have to add up exactly, so text can be measured piece by piece and joined.
    EXPECT_EQ(font.StringWidth("Open door"), open + font.StringWidth(" ") + door);
}

TEST_F(GeneratedData, TheWorkbookTextAndClipAreThere) {
    hxLocalization table;
    ASSERT_TRUE(table.LoadWorkbook(Generated() + "loc.xml"));
    const hxLocRow* open = table.FindRow("Open the door", "scene_t_msg");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ((*open)[1], "Open the door");
    // A text shown otherwise than its key.
    const hxLocRow* close = table.FindRow("Close the door", "scene_t_msg");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ((*close)[1], "Shut it");
    // Keys are looked up in code page 1252, where the accented letter is one byte; the source's
    // UTF-8 has two and would not match.
    EXPECT_NE(table.FindRow(platform::Utf8ToCp1252("Café"), "common"), nullptr);
    EXPECT_EQ(ReadFile(Generated() + "game.ini"), "[Links]\nSite=https://example.org/\n");
    std::string clip = ReadFile(Generated() + "video/intro.ogg");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix. "OggS" opens every Ogg page.
    EXPECT_EQ(clip.rfind("OggS", 0), 0u);
    // Byte 0x80 followed by "theora" opens a Theora stream's first header, so the clip holds video
    // and not just sound. The escape ends at the "t", which is no hex digit.
    EXPECT_NE(clip.find("\x80theora"), std::string::npos);
}

TEST(Generator, TwoRunsGiveTheSameBytes) {
    // Fresh folders: reading a folder through the group file system adds its sound cache.
    std::string once = Generate("generated-once"), again = Generate("generated-again");
    ASSERT_FALSE(once.empty() || again.empty());
    // Keyed by the path relative to the root, so the two folders' different names do not enter the
    // comparison.
    auto contents = [](const std::string& root) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path().string());
        return files;
    };
    auto first = contents(once), second = contents(again);
    // A fixed count, to be changed along with the test manifests when they gain or lose a file. It
    // also keeps two equally empty folders from passing.
    EXPECT_EQ(first.size(), 29u);
    // With the sizes equal, finding each first name in the second run is enough to show that
    // neither has a file the other lacks.
    ASSERT_EQ(first.size(), second.size());
    // count comes first because operator[] would add an empty entry for a missing name.
    for (const auto& [name, bytes] : first)
        EXPECT_TRUE(second.count(name) && second[name] == bytes) << name;
}

} // namespace
