// The manifest grammar: what good lines give, and a clear "file:line: reason" for each bad one.
#include "tests/support/TestSupport.h"
#include "tools/sampledata/Generator.h"
#include "tools/sampledata/Manifest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using sampledata::Manifest;

// Parses under the fixed name "m.txt", so that is the file name expected in the messages checked
// below. The entries land in the caller's manifest and the errors come back as the result, so one
// call gives both for checking.
std::vector<std::string> Parse(const std::string& text, Manifest& manifest) {
    std::vector<std::string> errors;
    sampledata::ParseManifest("m.txt", text, manifest, errors);
    return errors;
}

// A manifest with one mistake, and what its one error says after "m.txt:<line>: ".
struct Case {
    const char* text;
    // A fragment of the message, looked for anywhere in it, so the rest of the wording may change
    // without breaking the case.
    const char* error;
    // Counted from 1, with blank lines and comment lines included.
    int line;
};

// The count is asserted first because errors[0] is read next. A failed ASSERT returns from this
// helper only, so a caller looping over cases still goes on to the next one.
void ExpectOneError(const std::vector<std::string>& errors, const Case& c) {
    ASSERT_EQ(errors.size(), 1u) << c.text;
    std::string where = "m.txt:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(errors[0].rfind(where, 0), 0u) << c.text << " -> " << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.text << " -> " << errors[0];
}

TEST(ManifestGrammar, GoodLinesGiveTheirEntries) {
    Manifest m;
    auto errors = Parse("# comment\n"
                        "\n"
                        "layout screen\\S\\layout.xml\n"
                        "widget Target_Back Bitmap role=target rect=1,2,30,40 parent=p image=none frames=3 mask=1 "
                        "Visible=0 Text=\"two \\\"quoted\\\" words\" caption=\"\" cursor=14\r\n"
                        "animation screen\\S\\a.xml frames=5-20 loop=1\n"
                        "track Target_Back Left 5:10 20:\"a b\"\n"
                        "image logos\\x.png size=64x32 role=panel text=\"Hi there\" fill=0xFFC03030\n"
                        "sound s\\a.ogg seconds=0.5 channels=2 rate=44100\n"
                        "clip v\\c.ogg size=32x16 frames=4\n"
                        "font fonts\\f.txt size=12 face=\"DejaVu Serif\"\n"
                        "loc menu_msg \"Play the game\"\n"
                        "place Screen_02H1 \"the excavation\"\n"
                        "text game.ini\n"
                        "[Links]\n"
                        "  end of line stays\n"
                        "end\n",
                        m);
    // The message after << is evaluated only when the assertion fails, so errors[0] is not read
    // from an empty vector.
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(m.layouts.size(), 1u);
    ASSERT_EQ(m.layouts[0].widgets.size(), 1u);
    const auto& w = m.layouts[0].widgets[0];
    EXPECT_EQ(w.origin.Where(), "m.txt:4");
    EXPECT_EQ(w.name, "Target_Back");
    EXPECT_EQ(w.className, "Bitmap");
    EXPECT_EQ(w.role, "target");
    EXPECT_TRUE(w.hasRect);
    // One sum checks the four numbers of the rect: 1 + 2 + 30 + 40 = 73. It would not notice two
    // of them swapped.
    EXPECT_EQ(w.rect.x + w.rect.y + w.rect.w + w.rect.h, 73);
    EXPECT_EQ(w.parent, "p");
    EXPECT_EQ(w.image, "none");
    EXPECT_EQ(w.frames, 3);
    EXPECT_TRUE(w.mask);
    // The flag tells an empty caption that was given from no caption at all; the string alone is
    // empty in both cases.
    EXPECT_TRUE(w.hasCaption && w.caption.empty());
    EXPECT_EQ(w.cursor, 14);
    using Props = std::vector<std::pair<std::string, std::string>>;
    // Visible and Text go through to the properties in the order written, while keys such as role,
    // rect and cursor fill fields of their own. The escaped quotes in Text arrive as plain ones.
    EXPECT_EQ(w.properties, (Props{{"Visible", "0"}, {"Text", "two \"quoted\" words"}}));
    ASSERT_EQ(m.animations.size(), 1u);
    EXPECT_EQ(m.animations[0].first, 5);
    EXPECT_EQ(m.animations[0].last, 20);
    EXPECT_TRUE(m.animations[0].loop);
    ASSERT_EQ(m.animations[0].tracks.size(), 1u);
    // The frame number becomes the int and what follows the colon stays text, so 5:10 gives {5,
    // "10"}. Quotes let a value hold a blank.
    EXPECT_EQ(m.animations[0].tracks[0].keys, (std::vector<std::pair<int, std::string>>{{5, "10"}, {20, "a b"}}));
    ASSERT_EQ(m.images.size(), 1u);
    // Width and height in one number: 64 * 1000 + 32 = 64032, so swapped sides would show.
    EXPECT_EQ(m.images[0].w * 1000 + m.images[0].h, 64032);
    EXPECT_EQ(m.images[0].text, "Hi there");
    EXPECT_EQ(m.images[0].fill, 0xFFC03030u);
    ASSERT_EQ(m.sounds.size(), 1u);
    EXPECT_EQ(m.sounds[0].channels, 2);
    EXPECT_EQ(m.sounds[0].rate, 44100);
    EXPECT_DOUBLE_EQ(m.sounds[0].seconds, 0.5);
    ASSERT_EQ(m.clips.size(), 1u);
    EXPECT_EQ(m.clips[0].frames, 4);
    ASSERT_EQ(m.fonts.size(), 1u);
    EXPECT_EQ(m.fonts[0].face, "DejaVu Serif");
    ASSERT_EQ(m.locs.size(), 1u);
    EXPECT_EQ(m.locs[0].text, "Play the game");
    ASSERT_EQ(m.places.size(), 1u);
    EXPECT_EQ(m.places[0].scene + ": " + m.places[0].name, "Screen_02H1: the excavation");
    ASSERT_EQ(m.texts.size(), 1u);
    // Only a line that is "end" closes the block. The indented line starting with the same word is
    // content, and its leading blanks are kept, as is the newline after the last line.
    EXPECT_EQ(m.texts[0].content, "[Links]\n  end of line stays\n");
}

// The pictures of a device set by looking: shapes a frame, words and colours a frame, a
// round box with its mark, a dial's words and a window.
TEST(ManifestGrammar, ADevicesPicturesGiveTheirEntries) {
    Manifest m;
    auto errors = Parse("layout l.xml\n"
                        "widget s Bitmap frames=3 glyphs=star,cross,circle captions=\"E: off|E: on\" "
                        "fill=0xFF505050,0xFFFFD850\n"
                        "widget k Bitmap shape=disc mark=-69 dial=\"1@90,a b@-30\" window=87-93\n",
                        m);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const auto& s = m.layouts.at(0).widgets.at(0);
    EXPECT_EQ(s.glyphs, (std::vector<std::string>{"star", "cross", "circle"}));
    EXPECT_EQ(s.frameCaptions, (std::vector<std::string>{"E: off", "E: on"}));
    EXPECT_EQ(s.frameFills, (std::vector<uint32_t>{0xFF505050u, 0xFFFFD850u}));
    // With a list of colours, the single fill holds the first of them.
    EXPECT_EQ(s.fill, 0xFF505050u);
    // The words for the frames come from captions, a key apart from caption, so the flag for the
    // single caption stays unset.
    EXPECT_FALSE(s.hasCaption);
    const auto& k = m.layouts.at(0).widgets.at(1);
    EXPECT_EQ(k.shape, "disc");
    EXPECT_TRUE(k.hasMark);
    EXPECT_EQ(k.mark, -69);
    // Entries part at the comma and each splits into words and degrees at the @. Words may hold a
    // blank and degrees may be negative.
    EXPECT_EQ(k.dial, (std::vector<std::pair<std::string, int>>{{"1", 90}, {"a b", -30}}));
    EXPECT_TRUE(k.hasWindow);
    // Both ends of the window in one number: 87 * 1000 + 93 = 87093.
    EXPECT_EQ(k.windowFrom * 1000 + k.windowTo, 87093);
    // The device keys must be taken as known ones; any that fell through would turn up here as a
    // property.
    EXPECT_TRUE(k.properties.empty());
}

TEST(ManifestGrammar, BadLinesAreErrorsWithTheirLine) {
    // The line is where the mistake belongs, not always where the text stops: an unclosed text
    // block is reported at its "text" line, and a repeated widget at the second one, naming the
    // first. An image line ends the layout before it, so a widget after it is refused.
    const Case cases[] = {
        {"frobnicate x", "unknown directive", 1},
        {"widget a Bitmap", "after a layout line", 1},
        {"layout l.xml\nwidget a", "expected widget <name> <class>", 2},
        {"layout l.xml\nwidget a Bitmap role=boss", "unknown role", 2},
        {"layout l.xml\nwidget a Bitmap rect=1,2,3", "rect", 2},
        {"layout l.xml\nwidget a Bitmap rect=1,2,0,4", "positive size", 2},
        {"layout l.xml\nwidget a Bitmap frames=0", "frames", 2},
        {"layout l.xml\nwidget a Bitmap mask=2", "mask is 0 or 1", 2},
        {"layout l.xml\nwidget a Bitmap Visible", "is not key=value", 2},
        {"layout l.xml\nwidget a Bitmap 1x=2", "not a property name", 2},
        {"layout l.xml\nwidget a Bitmap\nwidget a Bitmap", "in this layout already (m.txt:2)", 3},
        {"layout l.xml x", "expected layout <path>", 1},
        {"layout l.xml\n\nimage i.png size=4x4\nwidget a Bitmap", "after a layout line", 4},
        {"animation a.xml loop=1", "needs frames", 1},
        {"animation a.xml frames=9-2", "is not <first>-<last>", 1},
        {"animation a.xml frames=0-9 speed=2", "takes no key \"speed\"", 1},
        {"track w Left 0:1", "after an animation line", 1},
        {"animation a.xml frames=0-9\ntrack w Left x:1", "is not <frame>:<value>", 2},
        {"animation a.xml frames=0-9\ntrack w Left 3:1 3:2", "frame 3 has a key already", 2},
        {"image i.png role=panel", "needs size", 1},
        {"image i.png size=0x5", "is not <width>x<height>", 1},
        {"image i.png size=4x4 fill=0x80C03030", "not an opaque colour", 1},
        {"sound s.ogg rate=100", "rate", 1},
        {"sound s.ogg channels=3", "channels is 1 or 2", 1},
        {"clip c.ogg size=33x16 frames=2", "even", 1},
        {"clip c.ogg size=32x16", "expected clip", 1},
        {"font fonts\\f.txt size=2", "size", 1},
        {"loc g", "expected loc <group>", 1},
        {"place Screen_02", "expected place <scene>", 1},
        {"layout l.xml\nwidget a Bitmap cursor=15", "pointer kind from 1 to 14", 2},
        {"# ok\ntext a.ini\nline", "has no line \"end\"", 2},
        {"end", "without a \"text\" line", 1},
        {"loc g \"open", "quote is not closed", 1},
        {"loc g \"a\" \"b\" \"c\"", "expected loc <group>", 1},
        {"layout l.xml\nwidget a Bitmap glyphs=star,moon", "glyph \"moon\"", 2},
        {"layout l.xml\nwidget a Bitmap shape=oval", "shape is disc or ring", 2},
        {"layout l.xml\nwidget a Bitmap mark=400", "mark \"400\"", 2},
        {"layout l.xml\nwidget a Bitmap mark=90,45:5", "mark \"45:5\"", 2},
        {"layout l.xml\nwidget a Bitmap bars=left,middle", "bar side \"middle\"", 2},
        {"layout l.xml\nwidget a Bitmap dial=1@90,2", "dial entry \"2\"", 2},
        {"layout l.xml\nwidget a Bitmap dial=@90", "dial entry \"@90\"", 2},
        {"layout l.xml\nwidget a Bitmap window=93-87", "window \"93-87\"", 2},
        {"layout l.xml\nwidget a Bitmap fill=0xFF505050,0x00FFFFFF", "fill \"0x00FFFFFF\"", 2},
    };
    for (const Case& c : cases) {
        // A fresh manifest for every case, so that a layout or widget from one cannot hide or
        // cause an error in the next.
        Manifest m;
        ExpectOneError(Parse(c.text, m), c);
    }
}

// Mistakes only the engine's class table or the whole set of manifests can show; the
// folder is then left alone.
TEST(ManifestGrammar, MistakesAcrossTheManifestsStopTheGeneratorBeforeWriting) {
    // These texts parse without an error, and the generator has to refuse them. Paths that differ
    // only in case, like a.ogg and A.OGG, count as the same file. In the last case the track comes
    // before the layout that gives its widget a class, so it can be judged only once the whole
    // manifest is read.
    const Case cases[] = {
        {"layout l.xml\nwidget a Gizmo", "no widget class \"Gizmo\"", 2},
        {"layout l.xml\nwidget a Bitmap Colour=1", "class \"Bitmap\" has no property \"Colour\"", 2},
        {"layout l.xml\nwidget a Bitmap parent=b\nwidget b Bitmap", "parent \"b\" is not a widget listed before", 2},
        {"layout ..\\l.xml", "has an empty, \".\" or \"..\" part", 1},
        {"text /etc/x\nend", "not a path inside the data folder", 1},
        {"sound a.ogg\ntext A.OGG\nend", "is made already by m.txt:1", 2},
        {"image p.png size=4x4\nimage P size=4x5", "at another size", 2},
        {"sound a.mp3", "\".ogg\" or \".wav\"", 1},
        {"font fonts\\f.fnt", "descriptor", 1},
        {"loc Menu \"Play\"", "lower case", 1},
        {"image p.bmp size=4x4", "\".png\" or \".jpg\"", 1},
        {"layout l.xml\nwidget a Bitmap cursor=2 rect=0,0,40,40", "its rect must be as large", 2},
        {"layout l.xml\nwidget a Bitmap cursor=13 rect=0,0,32,32 PointerX=0", "PointerX is 13", 2},
        {"animation a.xml frames=0-9\ntrack w Lefty 0:1\nlayout l.xml\nwidget w Bitmap", "has no property \"Lefty\"", 2},
    };
    testing_support::TempDir dir;
    // The folder is not created here, so finding it later means the generator wrote something. The
    // cases share it: one that wrote would make the following ones fail too.
    const std::string out = dir.Path() + "out";
    for (const Case& c : cases) {
        Manifest m;
        // An error at this stage would mean the case tests the parser instead. Being in the test's
        // own body, this ASSERT ends the whole test, not just the case.
        ASSERT_TRUE(Parse(c.text, m).empty()) << c.text;
        std::vector<std::string> errors;
        EXPECT_FALSE(sampledata::GenerateSampleData(m, out, errors)) << c.text;
        ExpectOneError(errors, c);
        EXPECT_FALSE(std::filesystem::exists(out)) << c.text;
    }
}

// Runs the built program through a shell, to check what the tests above cannot: its exit status
// and what it prints.
TEST(ManifestGrammar, TheProgramExitsNonZeroNamingTheLine) {
    testing_support::TempDir dir;
    dir.Write("manifests/good.txt", "image a.png size=4x4\n");
    dir.Write("manifests/bad.txt", "# fine\nsound a.ogg rate=5\n");
    // The output folder is the first argument and the manifests' folder the second. popen reads
    // only standard output, so 2>&1 brings in messages written to standard error.
    std::string command = std::string(VESPERIN_SAMPLEDATA_PROGRAM) + " " + dir.Path() + "out " + dir.Path() +
                          "manifests 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    // fread gives 0 at the end of the output, which ends the loop. Reading it all before pclose
    // lets the program finish writing.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code. WEXITSTATUS means something only after a
    // normal exit, so WIFEXITED is asked first and a crash fails the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("bad.txt:2: rate"), std::string::npos) << output;
    EXPECT_FALSE(dir.Exists("out"));
}

} // namespace
