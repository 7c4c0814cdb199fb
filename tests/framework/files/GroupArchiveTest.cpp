/*
 * Packs small folders into group archives and checks the results as raw bytes, as member lists and
 * through the group file system. The fixture fills a temporary folder with a build list and data
 * files, starts the group file system on it and runs the archive maker, which leaves newgrp.grp
 * there. Damaged archives are derived from a good one to see that a start passes over them. The
 * last tests cover the text and folder helpers. The file table outlives a single call, so tests
 * that start it release it when they end.
 */
#include "framework/files/GroupArchive.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/files/GroupTools.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"
#include "tests/framework/files/FilesFixtures.h"

#include <algorithm>
#include <unistd.h>

using namespace Zestra;
using files_test::ReadAll;
using testing_support::TempDir;

namespace {

// Member names of an archive, read through the group file system's own reader.
std::vector<std::string> MemberNames(const std::string& path) {
    // Stays empty when the file cannot be opened or its directory is refused, so a broken archive
    // shows as a mismatch in the caller's comparison.
    std::vector<std::string> names;
    auto file = platform::ReadOnlyFile::Open(path);
    std::vector<GroupArchiveMember> members;
    std::string error;
    if (file && ReadGroupDirectory(*file, members, error))
        for (const GroupArchiveMember& m : members)
            names.push_back(m.name);
    return names;
}

class MakeGroupTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, and while dir still exists, so a test does not leave its
    // table to the next one.
    void TearDown() override { ReleaseGroupFileSystem(); }
    // As "-makegroup" runs on the folder "-changedir=" names: the archive goes into it.
    int Make() {
        // MakeGroupArchive takes no folder and depends on the one this start sets, so the order
        // matters.
        InitGroupFileSystem(dir.Path());
        return MakeGroupArchive();
    }
    TempDir dir;
};

TEST_F(MakeGroupTest, OneTenByteMemberGivesTheDocumentedLayout) {
    dir.Write("group.cfg", "sounds\\*.ogg\r\n");
    files_test::SetFileTime(dir.Write("sounds/a.ogg", "0123456789"), files_test::kSomeTime);
    platform::ScopedDebugCapture debug;
    ASSERT_EQ(Make(), 0);
    EXPECT_TRUE(debug.Contains("\nWrote " + dir.Path() + "newgrp.grp (1 file)\n")) << debug.Text();

    std::string grp = dir.Read("newgrp.grp");
    // A 16-byte header, a 26-byte directory and 10 bytes of content without padding: the content
    // begins at 16 + 26 = 42.
    ASSERT_EQ(grp.size(), 52u);
    EXPECT_EQ(grp.substr(0, 4), "FPRG");
    EXPECT_EQ(GetLe32(grp, 4), 1u);
    EXPECT_EQ(GetLe32(grp, 8), 1u);
    EXPECT_EQ(GetLe32(grp, 12), 26u);
    EXPECT_EQ(grp.substr(42), "0123456789");

    std::string expected;
    // One directory record holds the name's length in two bytes, the name without a terminator,
    // then offset, size and time in four bytes each: 2 + 12 + 3 * 4 = 26.
    AppendLe16(expected, 12);
    expected += "SOUNDS\\A.OGG";
    AppendLe32(expected, 42);
    AppendLe32(expected, 10);
    // Only the low 32 bits of the seconds since 1601 are kept.
    AppendLe32(expected, uint32_t(uint64_t(files_test::kSomeTime + files_test::kSecondsFrom1601To1970)));
    std::string directory = grp.substr(16, 26);
    EXPECT_NE(directory, expected); // stored scrambled
    // The scrambling depends on the size of the whole archive and undoes itself, so a second pass
    // with 52 gives the plain record.
    ScrambleDirectory(52, reinterpret_cast<uint8_t*>(&directory[0]), directory.size());
    EXPECT_EQ(directory, expected);
}

TEST_F(MakeGroupTest, BuildListLinesPatternsAndTheRecurseFlag) {
    // Blanks and tabs around a pattern and its flag do not count. The empty third line ends the
    // list, so the pattern after it has no effect.
    dir.Write("group.cfg", "  text\\*.txt \t r \n\tdata\\*\n\nlater\\*.*\n");
    dir.Write("text/a.txt", "a");
    dir.Write("text/b.dat", "no");
    dir.Write("text/sub.txt/c.txt", "in a folder the wildcard selects");
    dir.Write("text/other/d.txt", "in a folder it does not select");
    dir.Write("data/x.bin", "x");
    dir.Write("data/deep/y.bin", "not searched without the flag");
    dir.Write("later/z.txt", "after the empty line");
    ASSERT_EQ(Make(), 0);
    // Members are sorted by name, not by their place in the list: DATA comes before TEXT although
    // its pattern is second. With the flag, *.txt selects folders too, so SUB.TXT is entered and
    // OTHER is not.
    EXPECT_EQ(MemberNames(dir.Path() + "newgrp.grp"),
              (std::vector<std::string>{"DATA\\X.BIN", "TEXT\\A.TXT", "TEXT\\SUB.TXT\\C.TXT"}));

    // A following start reads the new archive.
    for (const char* gone : {"text/a.txt", "data/x.bin", "text/sub.txt/c.txt"})
        ASSERT_EQ(::unlink((dir.Path() + gone).c_str()), 0);
    // The loose copies are gone by now, so the contents can come only from the archive.
    InitGroupFileSystem(dir.Path());
    EXPECT_EQ(ReadAll("TEXT\\A.TXT"), "a");
    EXPECT_EQ(ReadAll("text\\sub.txt\\c.txt"), "in a folder the wildcard selects");
    EXPECT_EQ(ReadAll("DATA\\X.BIN"), "x");
}

TEST_F(MakeGroupTest, AnUnreadableListedFileLeavesTheOldArchive) {
    dir.Write("group.cfg", "data\\*.*\n");
    dir.Write("data/good.bin", "good");
    dir.Write("newgrp.grp", "old archive");
    // A dangling link is listed with its folder but fails to open, whatever rights the test runs
    // with.
    ASSERT_EQ(::symlink((dir.Path() + "nowhere").c_str(), (dir.Path() + "data/bad.bin").c_str()), 0);
    platform::ScopedDebugCapture debug;
    EXPECT_NE(Make(), 0);
    EXPECT_TRUE(debug.Contains("Error: file DATA\\BAD.BIN can not be opened"));
    EXPECT_EQ(dir.Read("newgrp.grp"), "old archive");
    EXPECT_EQ(dir.Read("data/good.bin"), "good");
    // No temporary file is left behind either.
    std::vector<std::string> left;
    for (const auto& e : platform::ListFolder(dir.Path()))
        left.push_back(e.name);
    EXPECT_EQ(left, (std::vector<std::string>{"data", "group.cfg", "newgrp.grp"}));
}

TEST_F(MakeGroupTest, MissingBuildListIsAnError) {
    platform::ScopedDebugCapture debug;
    EXPECT_NE(Make(), 0);
    EXPECT_TRUE(debug.Contains("group.cfg can not be opened"));
    EXPECT_FALSE(dir.Exists("newgrp.grp"));
}

TEST(GroupArchive, DamagedArchivesAreSkippedWithALine) {
    TempDir dir, staging;
    dir.Write("loose.txt", "still here");
    files_test::PackArchive(staging, dir.Path() + "a.grp", {{"A.TXT", "aaaa"}, {"B.TXT", "bbbb"}});
    // The last member made to end beyond the file: the directory is scrambled anew for
    // the shorter size, so only the bound check can refuse it.
    std::string cut = dir.Read("a.grp");
    uint8_t* directory = reinterpret_cast<uint8_t*>(&cut[16]);
    ScrambleDirectory(uint32_t(cut.size()), directory, GetLe32(cut, 12));
    // The directory still records all four bytes of B.TXT, which now end one byte past the file.
    cut.pop_back();
    ScrambleDirectory(uint32_t(cut.size()), directory, GetLe32(cut, 12));
    dir.Write("cut.grp", cut);
    dir.Write("not.grp", "just some text, not an archive");
    platform::ScopedDebugCapture debug;
    InitGroupFileSystem(dir.Path());
    // Refused archives are counted as found too, so the total is three with two of them skipped.
    EXPECT_EQ(GetGroupFileSystemStats().archives, 3);
    EXPECT_EQ(GetGroupFileSystemStats().archivesSkipped, 2);
    EXPECT_TRUE(debug.Contains("Group archive cut.grp skipped: member B.TXT lies beyond the end of the file"));
    EXPECT_TRUE(debug.Contains("Group archive not.grp skipped: no archive magic"));
    EXPECT_EQ(ReadAll("B.TXT"), "bbbb");
    EXPECT_EQ(ReadAll("LOOSE.TXT"), "still here");
    ReleaseGroupFileSystem();
}

TEST(GroupTools, LineRules) {
    struct {
        const char* in;
        const char* out;
    } collapse[] = {
        {"  a \t b  ", "a b"}, {"\t\tsounds\\*.ogg\t\tr\n", "sounds\\*.ogg r"}, {"a\r", "a\r"}, {"", ""}, {" \t ", ""},
    };
    for (const auto& c : collapse) {
        std::string line = c.in;
        CollapseWhitespace(line);
        EXPECT_EQ(line, c.out) << c.in;
    }
    std::string big(5000, 'x');
    CollapseWhitespace(big);
    EXPECT_EQ(big.size(), 2048u);

    std::string token;
    EXPECT_TRUE(GetToken("pat r", token, 0));
    EXPECT_EQ(token, "pat");
    EXPECT_TRUE(GetToken("pat r", token, 1));
    EXPECT_EQ(token, "r");
    // A missing token also clears the output, so the result of the call before does not linger.
    EXPECT_FALSE(GetToken("pat", token, 1));
    EXPECT_EQ(token, "");
    // Each blank separates on its own, so two in a row enclose an empty token that still counts as
    // found.
    EXPECT_TRUE(GetToken("a  b", token, 1)); // a blank where the token begins
    EXPECT_EQ(token, "");

    TempDir dir;
    std::string text = "one\r\n" + std::string(600, 'y') + "\ntwo";
    FILE* f = std::fopen(dir.Write("d.txt", text).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadDescriptorLine(f), "one");
    // A line yields at most 511 characters and the rest is dropped: 89 of the 600 are skipped and
    // the next call begins at "two".
    EXPECT_EQ(ReadDescriptorLine(f), std::string(511, 'y'));
    EXPECT_EQ(ReadDescriptorLine(f), "two");
    EXPECT_EQ(ReadDescriptorLine(f), "");
    std::fclose(f);
}

TEST(GroupTools, CollectFilesAndCreateFolders) {
    TempDir dir;
    dir.Write("screen/A/info.txt", "i");
    dir.Write("screen/A/B/pic.png", "p");
    dir.Write("screen/top.png", "t");
    dir.Write("screen/.svn/x", "hidden");
    InitGroupFileSystem(dir.Path());
    std::vector<ToolFileRecord> list;
    CollectFiles(list, "screen\\*.*", true);
    std::vector<std::string> names;
    for (const ToolFileRecord& r : list)
        names.push_back(r.name);
    // The order of collection is not part of the check, so the names are sorted first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SCREEN\\A\\B\\PIC.PNG", "SCREEN\\A\\INFO.TXT", "SCREEN\\TOP.PNG"}));
    ReleaseGroupFileSystem();

    // The part after the last separator is taken as a file name and gets no folder. One path may
    // mix both separators.
    CreateFoldersForPath(dir.Path() + "SCREEN_PACKED\\A\\B\\name.jpg");
    EXPECT_TRUE(dir.Exists("SCREEN_PACKED/A/B"));
    EXPECT_FALSE(dir.Exists("SCREEN_PACKED/A/B/name.jpg"));
}

} // namespace
