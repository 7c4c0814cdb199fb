/*
 * Pins down the edge cases of the general helpers: number parsing, text conversion, paths,
 * formatting, folders and random numbers. Most tests run a table of inputs through one function
 * and print the failing input. The application data folder and the random generator are shared
 * state, so those tests set them before reading them.
 */
#include "framework/Utilities.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace Zestra;

// An x is accepted only as the second character, after a 0 or a minus: "-x10" gives -16 while
// "x10" and "-0x1F" fail. 4294967295 does not fail but wraps to -1.
TEST(Utilities, StringToInt) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0x1f", true, 31}, {"12a", false, 0}, {"", false, 0},     {"-", true, 0},      {"-x10", true, -16},
        {"x10", false, 0},  {"-0x1F", false, 0}, {"1x2", false, 0}, {"0X1F", true, 31},  {"-42", true, -42},
        {"007", true, 7},   {" 1", false, 0},    {"0xfF", true, 255}, {"4294967295", true, -1},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a failed parse writes 0 rather than leaving the variable
        // alone.
        int v = 99;
        EXPECT_EQ(StringToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// Digits may be missing on either side of the point, but an exponent or a second point fails.
TEST(Utilities, StringToDouble) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"-2.5", true, -2.5}, {"3.", true, 3.0},    {".25", true, 0.25}, {"1e3", false, 0}, {"1.2.3", false, 0},
        {"", false, 0},       {"-", true, 0},       {"10", true, 10},    {"0.125", true, 0.125},
    };
    for (const Case& c : cases) {
        double v = 99;
        EXPECT_EQ(StringToDouble(c.text, v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// An unknown name between & and ; is dropped and leaves only the &, and names are case-sensitive,
// so "&LT;" becomes "&". An & with no ; after it stays as it is. Decoding is a single pass:
// "&amp;amp;" ends as "&amp;".
TEST(Utilities, XmlDecode) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&lt;b&gt;", "a<b>"}, {"&foo;x", "&x"},        {"a & b", "a & b"},    {"&nbsp;", " "},
        {"&amp;amp;", "&amp;"}, {"&quot;&apos;", "\"'"}, {"x&cr;y", "x\ny"},   {"&LT;", "&"},
        {"& ;", "&"},           {"tail &", "tail &"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlDecode(c.in), c.out) << c.in;
        // The wide version has to agree with the narrow one on the same table.
        EXPECT_EQ(XmlDecodeWide(StringToWString(c.in)), StringToWString(c.out)) << c.in;
    }
}

// Each leading ".." takes one folder off the base. With "fonts" and "../../x.png" the first
// removes "fonts" and the second finds nothing left, so it stays in the result. A base that itself
// ends in ".." cannot be shortened either, which gives "../../x". Absolute paths ignore the base.
TEST(Utilities, ResolvePath) {
    struct Case {
        const char* base;
        const char* rel;
        const char* out;
    } cases[] = {
        {"C:\\game\\fonts", "..\\images\\a.png", "C:\\game\\images\\a.png"},
        {"fonts", "../../x.png", "../x.png"},
        {"screen\\s01", "img.png", "screen\\s01\\img.png"},
        {"a/b", "./c/d.png", "a/b/c/d.png"},
        {"a/b", "c/../d.png", "a/b/c/../d.png"}, // only the first name is resolved
        {"a/b", "/x.png", "/x.png"},
        {"a", "D:\\abs.png", "D:\\abs.png"},
        {"", "x\\y.png", "x\\y.png"},
        {"../", "../x", "../../x"},
        {"a/b/", "..\\c", "a\\c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.base, c.rel), c.out) << c.base << " + " << c.rel;
}

// Only the last dot after the last separator of either kind counts, so the dot in "dir.old" is
// ignored and ".hidden" has an empty name.
TEST(Utilities, GetFileNameWithoutExtension) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"dir.old/file", "file"}, {"a/b.c.d", "b.c"}, {"name", "name"}, {"x.png", "x"},
        {"a\\b/c.txt", "c"},      {"a/b\\c.txt", "c"}, {"dir/", ""},    {".hidden", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileNameWithoutExtension(c.in), c.out) << c.in;
}

// Negative numbers give an empty string, not a signed one.
TEST(Utilities, CommaSeparate) {
    struct Case {
        int in;
        const char* out;
    } cases[] = {{999, "999"}, {1000, "1,000"}, {-5, ""}, {0, "0"}, {1234567, "1,234,567"}, {123456, "123,456"}};
    for (const Case& c : cases)
        EXPECT_EQ(CommaSeparate(c.in), c.out) << c.in;
}

// The lengths sit just below, on and above 160 and 320, where the terminating zero decides whether
// a text still fits.
TEST(Utilities, StrFormatAroundTheFirstBuffer) {
    for (int len : {0, 159, 160, 161, 320, 321, 5000}) {
        std::string expected(size_t(len), 'x');
        EXPECT_EQ(StrFormat("%s", expected.c_str()), expected) << len;
    }
    EXPECT_EQ(StrFormat("%d-%s-%.2f", 7, "ab", 1.5), "7-ab-1.50");
}

TEST(Utilities, StrFormatCutsAtTheLargestBuffer) {
    std::string huge(1400000, 'y');
    // The limit of 1310720 is 160 doubled 13 times; longer output is cut there without an error.
    EXPECT_EQ(StrFormat("%s", huge.c_str()).size(), 1310720u);
}

TEST(Utilities, SmallStringHelpers) {
    EXPECT_EQ(Trim("  a b \t\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(StrFindNoCase("Hello World", "WORLD"), 6);
    EXPECT_EQ(StrFindNoCase("abc", ""), 0);
    EXPECT_EQ(StrFindNoCase("", ""), -1);
    EXPECT_EQ(StrFindNoCase("abc", "abcd"), -1);
    EXPECT_TRUE(StrLessNoCase("apple", "BANANA"));
    // Names that differ only in case compare as equal, so neither is less; a sorted container
    // relies on that.
    EXPECT_FALSE(StrLessNoCase("Apple", "apple"));
    EXPECT_EQ(RemoveTrailingSlash("a//"), "a/");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    EXPECT_EQ(AddTrailingSlash("a"), "a\\");
    EXPECT_EQ(AddTrailingSlash("a/"), "a/");
    EXPECT_EQ(AddTrailingSlash(""), "");
    EXPECT_EQ(GetFileDir("a\\b/c.txt"), "a\\b");
    EXPECT_EQ(GetFileDir("c.txt"), "");
    EXPECT_EQ(StringToWString("\xE9"), std::u16string(1, char16_t(0xE9)));
    // The narrow form follows Windows-1252, where the euro sign is the byte 0x80.
    EXPECT_EQ(WStringToString(u"caf\u00E9 \u20AC"), "caf\xE9 \x80");
    EXPECT_EQ(WStringToString(u"\u4E2D"), "");
}

TEST(Utilities, DebugPrintfReachesTheSink) {
    platform::ScopedDebugCapture capture;
    DebugPrintf("value %d", 5);
    EXPECT_EQ(capture.Text(), "value 5");
}

// The added separator is a backslash even when the path uses forward slashes. An empty folder
// stays empty instead of turning into a root path.
TEST(Utilities, AppDataFolderGetsATrailingSeparator) {
    SetAppDataFolder("/data/Brightfold/Game");
    EXPECT_EQ(GetAppDataFolder(), "/data/Brightfold/Game\\");
    SetAppDataFolder("/data/x/");
    EXPECT_EQ(GetAppDataFolder(), "/data/x/");
    SetAppDataFolder("");
    EXPECT_EQ(GetAppDataFolder(), "");
}

TEST(Utilities, FoldersAreMadeAndRemovedWhole) {
    testing_support::TempDir dir;
    MakeDirectories(dir.Path() + "one\\two/three");
    dir.Write("one/two/three/f.txt", "x");
    dir.Write("one/g.txt", "y");
    dir.Write("outside/keep.txt", "z");
    ASSERT_EQ(::symlink((dir.Path() + "outside").c_str(), (dir.Path() + "one/link").c_str()), 0);
    EXPECT_TRUE(platform::GetFileInfo(dir.Path() + "one/two/three").isFolder);
    // The lookup ignores case and accepts backslashes; 0 is kept for a file that isn't there.
    EXPECT_GT(GetFileModificationTime(dir.Path() + "ONE\\G.TXT"), 1000000000);
    EXPECT_EQ(GetFileModificationTime(dir.Path() + "none"), 0);
    EXPECT_TRUE(RemoveDirectoryTree(dir.Path() + "one"));
    EXPECT_FALSE(dir.Exists("one"));
    EXPECT_TRUE(dir.Exists("outside/keep.txt")); // a link's target is not removed
    EXPECT_FALSE(RemoveDirectoryTree(dir.Path() + "one"));
    EXPECT_FALSE(RemoveDirectoryTree("a"));
}

TEST(Utilities, MersenneTwisterMatchesTheReference) {
    // Reference outputs of MT19937 seeded with 5489.
    SeedRandom(5489);
    EXPECT_EQ(RandomUInt32(), 3499211612u);
    EXPECT_EQ(RandomUInt32(), 581869302u);
    SeedRandom(0); // a zero seed means 4357
    uint32_t a = RandomUInt32();
    SeedRandom(4357);
    EXPECT_EQ(RandomUInt32(), a);
}
