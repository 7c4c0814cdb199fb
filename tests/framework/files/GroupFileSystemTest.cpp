/*
 * Builds folders of loose files and packed archives, starts the group file system on them and
 * checks what its table finds, opens and reads. Most of the work goes one way: files are written
 * with chosen times, InitGroupFileSystem scans them, and names are then looked up without regard
 * to case or to whether the content is loose or packed. Later tests change the table while handles
 * are open, through new registrations, new starts and threads. The table and the unchanging folder
 * are shared state that outlasts a call, so the fixture releases the table and the tests that
 * declare such a folder take that back.
 */
#include "framework/files/GroupFileSystem.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "tests/framework/files/FilesFixtures.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace Zestra;
using files_test::Member;
using files_test::SetFileTime;
using files_test::ReadAll;
using testing_support::TempDir;

namespace {

class GroupFileSystemTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ended the test early, and before the folders below are removed.
    void TearDown() override { ReleaseGroupFileSystem(); }

    // The time is set by hand because it decides which copy of a name wins; the moment of writing
    // would make that depend on the clock.
    std::string Loose(const std::string& relative, const std::string& content, int64_t unixTime = files_test::kSomeTime) {
        std::string path = dir.Write(relative, content);
        SetFileTime(path, unixTime);
        return path;
    }

    TempDir dir;
    // Sources of packed members are written here, outside the scanned folder, so they do not turn
    // up in the table as loose files.
    TempDir staging;
};

// A table of loose files and archive members read through every operation.
TEST_F(GroupFileSystemTest, LooseFilesAndArchiveMembersReadAlike) {
    const std::string longLine(600, 'x');
    // 619 bytes in all: 7 for the first line with its CR and LF, 601 for the long line, 6 for
    // "after", 1 for the empty line and 4 for "last", which has no line end.
    const std::string text = "first\r\n" + longLine + "\nafter\n\nlast";
    Loose("readme.txt", text);
    Loose("screen/Screen_01/layout.xml", "<a/>");
    Loose("screen/Screen_02/b.png", "png");
    Loose("screen/top.txt", "top");
    files_test::PackArchive(staging, dir.Path() + "data.grp",
                            {{"TEXT\\LINES.TXT", text}, {"SCREEN\\SCREEN_03\\LAYOUT.XML", "<b/>"},
                             {"SCREEN\\SCREEN_01\\EXTRA.PNG", "extra"}});
    InitGroupFileSystem(dir.Path());

    for (const char* name : {"README.TXT", "TEXT\\LINES.TXT"}) {
        SCOPED_TRACE(name);
        GroupFile h = OpenGroupFile(name);
        ASSERT_NE(h, nullptr);
        const int size = int(text.size());
        EXPECT_EQ(GetGroupFileSize(h), uint32_t(size));

        EXPECT_EQ(ReadGroupFileLine(h), "first");
        // Five letters plus CR and LF: both are consumed though neither is returned.
        EXPECT_EQ(TellGroupFile(h), 7u);
        EXPECT_EQ(ReadGroupFileLine(h), longLine.substr(0, 511)); // the rest is skipped
        EXPECT_EQ(ReadGroupFileLine(h), "after");
        EXPECT_EQ(ReadGroupFileLine(h), "");
        EXPECT_EQ(ReadGroupFileLine(h), "last");
        EXPECT_EQ(TellGroupFile(h), uint32_t(size));
        // The end of the file gives the same empty string as the blank line above, so the text
        // alone does not tell a reader to stop; the position or the end test does.
        EXPECT_EQ(ReadGroupFileLine(h), "");

        char buf[16] = {};
        // The last argument picks the origin: 0 the start, 1 the current position, 2 the end. Here
        // 619 - 4 = 615.
        EXPECT_EQ(SeekGroupFile(h, -4, 2), size - 4);
        EXPECT_FALSE(IsGroupFileEof(h));
        EXPECT_EQ(ReadGroupFile(h, buf, 10), 4);
        EXPECT_EQ(std::string(buf, 4), "last");
        EXPECT_EQ(TellGroupFile(h), uint32_t(size));
        EXPECT_TRUE(IsGroupFileEof(h));
        EXPECT_EQ(ReadGroupFile(h, buf, 10), 0);
        // Targets outside the file are clamped to its ends, and the result is the position
        // reached, not an error.
        EXPECT_EQ(SeekGroupFile(h, -5, 0), 0);
        EXPECT_EQ(SeekGroupFile(h, 5, 2), size);
        EXPECT_EQ(SeekGroupFile(h, 2, 0), 2);
        EXPECT_EQ(SeekGroupFile(h, 2, 1), 4);
        // Position 4 is the "t" of "first". Unlike the line reader, a plain read hands over the
        // CR.
        EXPECT_EQ(ReadGroupFile(h, buf, 2), 2);
        EXPECT_EQ(std::string(buf, 2), "t\r");

        // A preload must not change what a handle delivers, so the whole text is read again after
        // it.
        PreloadGroupFile(h);
        SeekGroupFile(h, 0, 0);
        std::string all(text.size(), '\0');
        // The count is cut to what is left in the file: 719 bytes are asked for and 619 arrive,
        // which is just what the buffer holds.
        EXPECT_EQ(ReadGroupFile(h, &all[0], size + 100), size);
        EXPECT_EQ(all, text);
        h.reset();
    }
    EXPECT_EQ(ReadAll("screen\\screen_03\\Layout.xml"), "<b/>");
    EXPECT_EQ(OpenGroupFile("NOT\\THERE.TXT"), nullptr);
    EXPECT_EQ(FindFileIndex("not\\there.txt"), -1);

    // Sub-folders of SCREEN, each once, in table order, loose and packed alike; no plain files.
    GroupFindData find;
    // The pattern may be in lower case although the names found are in upper case. SCREEN_01
    // exists both loose and in the archive and still has to appear once.
    find.pattern = "screen\\*.*";
    std::vector<std::string> found;
    for (bool more = FindFirstGroupFile(find); more; more = FindNextGroupFile(find))
        found.push_back(find.foundName);
    EXPECT_EQ(found, (std::vector<std::string>{"SCREEN_01", "SCREEN_02", "SCREEN_03"}));
    // Asking again after the last match keeps failing and does not start over.
    EXPECT_FALSE(FindNextGroupFile(find));

    find.pattern = "SCREEN\\*_02";
    ASSERT_TRUE(FindFirstGroupFile(find));
    EXPECT_EQ(find.foundName, "SCREEN_02");
    find.pattern = "SCREEN\\X*";
    EXPECT_FALSE(FindFirstGroupFile(find));
    // A failed search clears the name that the search before it left in the same record.
    EXPECT_EQ(find.foundName, "");

    // Null handles are harmless.
    EXPECT_EQ(ReadGroupFile(nullptr, nullptr, 5), 0);
    EXPECT_EQ(SeekGroupFile(nullptr, 5, 0), 0);
    EXPECT_EQ(TellGroupFile(nullptr), 0u);
    EXPECT_EQ(ReadGroupFileLine(nullptr), "");
    // A null handle acts like an empty file at its end, so a loop that reads until the end stops
    // at once.
    EXPECT_TRUE(IsGroupFileEof(nullptr));
    CloseGroupFile(nullptr);
    PreloadGroupFile(nullptr);
}

TEST_F(GroupFileSystemTest, NewestCopyWinsAndEqualTimesPreferLooseThenEarlierArchive) {
    const int64_t older = files_test::kSomeTime, newer = older + 1000;
    Loose("a.txt", "loose newer", newer);
    Loose("b.txt", "loose older", older);
    Loose("c.txt", "loose same", older);
    files_test::PackArchive(staging, dir.Path() + "a.grp",
                            {{"A.TXT", "packed older", older},
                             {"B.TXT", "packed newer", newer},
                             {"C.TXT", "packed same", older},
                             {"D.TXT", "first archive", older}});
    // D.TXT has no loose copy, so its tie is settled between the archives alone, and a.grp comes
    // before b.grp.
    files_test::PackArchive(staging, dir.Path() + "b.grp", {{"D.TXT", "second archive", older}});
    InitGroupFileSystem(dir.Path());
    EXPECT_EQ(ReadAll("A.TXT"), "loose newer");
    EXPECT_EQ(ReadAll("B.TXT"), "packed newer");
    EXPECT_EQ(ReadAll("C.TXT"), "loose same");
    EXPECT_EQ(ReadAll("D.TXT"), "first archive");
    EXPECT_EQ(GetGroupFileSystemStats().archives, 2);
}

TEST_F(GroupFileSystemTest, TimesAfter2009StillMakeTheNewerFileWin) {
    // 2008 against 2012: the low 32 bits of the 1601-based time wrapped in between.
    Loose("x.txt", "2012", 1330000000);
    // In seconds since 1601 the times are 12974473600 and 12854473600, whose low 32 bits are
    // 89571712 and 4264539008. Comparing those directly would pick the 2008 copy; their difference
    // modulo 2^32 is still 120000000 in favour of 2012.
    files_test::PackArchive(staging, dir.Path() + "a.grp", {{"X.TXT", "2008", 1210000000}});
    InitGroupFileSystem(dir.Path());
    EXPECT_EQ(ReadAll("X.TXT"), "2012");
}

TEST_F(GroupFileSystemTest, LowerCaseFilesOpenByUpperCaseBackslashedNames) {
    Loose("sounds/sub dir/click.ogg", "ogg");
    Loose("Fonts/LANG0/Main.txt", "font");
    InitGroupFileSystem(dir.Path());
    EXPECT_EQ(ReadAll("SOUNDS\\SUB DIR\\CLICK.OGG"), "ogg");
    EXPECT_EQ(ReadAll("sounds\\Sub Dir\\Click.Ogg"), "ogg");
    EXPECT_EQ(ReadAll("fonts\\lang0\\main.txt"), "font");
    // A full path may mix separators and differ in case below the program folder.
    GroupFile h = OpenGroupFileFromPath(dir.Path() + "FONTS\\LANG0\\MAIN.TXT");
    ASSERT_NE(h, nullptr);
    h.reset();

    // One rule for a path inside the program folder: letters without case, either separator.
    std::string upper = dir.Path(), backslashed = dir.Path();
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_TRUE(PathInsideProgramFolder(upper + "x"));
    EXPECT_TRUE(PathInsideProgramFolder(backslashed + "x"));
    EXPECT_FALSE(PathInsideProgramFolder("/elsewhere/x"));
    // On a case-sensitive disk the upper-cased path need not exist, so the open has to go through
    // the table and not use the path as given.
    EXPECT_NE(OpenGroupFileFromPath(upper + "FONTS\\LANG0\\MAIN.TXT"), nullptr);
}

TEST_F(GroupFileSystemTest, NonAsciiNamesWarnOnceAndAreListed) {
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxService(&boxes);
    Loose("Caf\xC3\xA9.txt", "utf-8 on disk");
    Loose(".hidden/skipped.txt", "not scanned");
    InitGroupFileSystem(dir.Path());
    // Unset before the first ASSERT, which could return and leave the service pointing at the
    // destroyed local.
    platform::SetMessageBoxService(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    // The two UTF-8 bytes C3 A9 become the single byte E9 in the message, and the lookup below
    // uses that same one-byte form.
    EXPECT_NE(boxes.shown[0].text.find("Incorrect filename <" + dir.Path() + "Caf\xE9.txt>!"), std::string::npos);
    EXPECT_EQ(ReadAll("caf\xE9.TXT"), "utf-8 on disk");
    EXPECT_EQ(FindFileIndex(".HIDDEN\\SKIPPED.TXT"), -1);
}

// A start says in one line what it found; the file list is a detail a verbose run shows,
// with '/' between folders.
TEST_F(GroupFileSystemTest, AStartPrintsASummaryAndTheFileListOnlyWhenVerbose) {
    Loose("a.png", "a");
    Loose("sub/c.ogg", "c");
    for (bool verbose : {false, true}) {
        platform::SetVerboseOutput(verbose);
        // Made anew in each pass, so the output of the quiet start cannot satisfy or spoil the
        // checks of the verbose one.
        platform::ScopedDebugCapture debug;
        InitGroupFileSystem(dir.Path());
        // Switched off before the checks so that the setting does not carry over into later tests.
        platform::SetVerboseOutput(false);
        EXPECT_TRUE(debug.Contains("Data: 2 files (0 archives) in " + dir.Path() + "\n")) << debug.Text();
        EXPECT_EQ(debug.Contains(". SUB/C.OGG\n"), verbose) << debug.Text();
        EXPECT_EQ(debug.Contains(". A.PNG\n"), verbose) << debug.Text();
        EXPECT_FALSE(debug.Contains("\\"));
    }
}

TEST_F(GroupFileSystemTest, OpenHandlesShareTheEntryUntilTheLastCloses) {
    Loose("a.txt", "abcdef");
    InitGroupFileSystem(dir.Path());
    GroupFile first = OpenGroupFile("A.TXT");
    GroupFile second = OpenGroupFile("a.txt");
    ASSERT_TRUE(first && second);
    // Both handles refer to one open file, so closing the first must leave it open for the second.
    EXPECT_EQ(first->file, second->file);
    first.reset();
    char buf[6];
    EXPECT_EQ(ReadGroupFile(second, buf, 6), 6);
    second.reset();
    // The last close must leave the entry ready to be opened afresh and read from its beginning.
    GroupFile again = OpenGroupFile("A.TXT");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ReadGroupFile(again, buf, 6), 6);
    again.reset();
}

TEST_F(GroupFileSystemTest, RegisteredFilesAreFoundAndReplaceSafely) {
    Loose("a.txt", "a");
    InitGroupFileSystem(dir.Path());
    EXPECT_EQ(FindFileIndex("SAVES\\NEW.XML"), -1);
    dir.Write("saves/new.xml", "<saved/>");
    int index = RegisterNewFile("saves\\new.xml");
    // The scan gave a.txt index 0, so the new entry is appended as 1.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(FindFileIndex("Saves\\New.xml"), index);
    EXPECT_EQ(ReadAll("SAVES\\NEW.XML"), "<saved/>");

    // Growing past the start-up table.
    for (int i = 0; i < 1100; ++i)
        EXPECT_GE(RegisterNewFile("more\\f" + std::to_string(i) + ".xml"), 0);
    dir.Write("more/f1099.xml", "late");
    EXPECT_EQ(ReadAll("MORE\\F1099.XML"), ""); // entered before it existed, with size 0
    // Registering a known name again refreshes its entry; without this the size of 0 would stay
    // and the content would read as empty.
    RegisterNewFile("more\\f1099.xml");
    EXPECT_EQ(ReadAll("MORE\\F1099.XML"), "late");

    // Replacing an entry that has an open handle: the old handle stays its own.
    GroupFile old = OpenGroupFile("A.TXT");
    ASSERT_NE(old, nullptr);
    dir.Write("a.txt", "rewritten");
    // The replaced entry keeps its index, 0.
    EXPECT_EQ(RegisterNewFile("a.txt"), 0);
    GroupFile fresh = OpenGroupFile("A.TXT");
    ASSERT_NE(fresh, nullptr);
    // Closed while the new handle is open, to show that the old handle's end does not touch the
    // replacement.
    old.reset();
    std::string data(9, '\0');
    EXPECT_EQ(ReadGroupFile(fresh, &data[0], 9), 9);
    EXPECT_EQ(data, "rewritten");
    fresh.reset();

    // Paths that lead out of the program folder are refused.
    EXPECT_EQ(RegisterNewFile("..\\outside.txt"), -1);
}

TEST_F(GroupFileSystemTest, HandlesOfAnOlderTableCloseSafely) {
    Loose("a.txt", "abc");
    InitGroupFileSystem(dir.Path());
    GroupFile h = OpenGroupFile("A.TXT");
    ASSERT_NE(h, nullptr);
    // Puts a new table in place while h still belongs to the old one. The handle must go on
    // reading, and its close must not disturb the new table.
    InitGroupFileSystem(dir.Path());
    char buf[3];
    EXPECT_EQ(ReadGroupFile(h, buf, 3), 3);
    h.reset();
    EXPECT_EQ(ReadAll("A.TXT"), "abc");
}

TEST_F(GroupFileSystemTest, ThreadsOpenReadAndCloseTogether) {
    for (int i = 0; i < 4; ++i)
        Loose("f" + std::to_string(i) + ".txt", std::string(1000, char('a' + i)));
    files_test::PackArchive(staging, dir.Path() + "a.grp", {{"P.TXT", std::string(3000, 'p')}});
    InitGroupFileSystem(dir.Path());
    std::atomic<int> bad{0};
    auto work = [&bad](int seed) {
        for (int k = 0; k < 300; ++k) {
            // Values 0 to 3 pick a loose file and 4 the packed one. The seeds 0 and 3 keep the
            // threads on different files at the same step.
            int i = (seed + k) % 5;
            std::string name = i == 4 ? "P.TXT" : "F" + std::to_string(i) + ".TXT";
            std::string data = ReadAll(name);
            if (data != std::string(i == 4 ? 3000 : 1000, i == 4 ? 'p' : char('a' + i)))
                ++bad;
            // Re-registers an entry while the other thread may be reading it. As 50 is a multiple
            // of 5, i equals the seed at these steps: one thread renews f0.txt and the other
            // f3.txt, six times each.
            if (k % 50 == 0)
                RegisterNewFile("f" + std::to_string(i % 4) + ".txt");
        }
    };
    std::thread a(work, 0), b(work, 3);
    a.join();
    b.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace

// A folder declared unchanging is scanned once: a later start on it keeps the first
// table (with open handles of its own), any other folder is scanned as ever.
TEST_F(GroupFileSystemTest, AnUnchangingFolderIsScannedOnce) {
    Loose("a.txt", "abc");
    TempDir other;
    other.Write("b.txt", "b");
    // Declared before the first start, so that start's scan is the one that is kept.
    SetUnchangingDataFolder(dir.Path());
    InitGroupFileSystem(dir.Path());
    GroupFile first = OpenGroupFile("A.TXT");
    // Written after the scan, so finding it later would betray a second scan.
    Loose("late.txt", "late");
    // Two rounds, so the kept table is also taken up again after a start on the other folder has
    // replaced it.
    for (int start = 0; start < 2; ++start) {
        InitGroupFileSystem(dir.Path());
        EXPECT_EQ(FindFileIndex("LATE.TXT"), -1);
        EXPECT_EQ(ReadAll("A.TXT"), "abc");
        InitGroupFileSystem(other.Path());
        EXPECT_EQ(ReadAll("B.TXT"), "b");
        EXPECT_EQ(FindFileIndex("A.TXT"), -1);
    }
    char buf[3];
    // Four starts have passed since this handle was opened, and it still reads its file.
    EXPECT_EQ(ReadGroupFile(first.get(), buf, 3), 3);
    first.reset();
    // Forgotten: scanned anew.
    SetUnchangingDataFolder(std::string());
    InitGroupFileSystem(dir.Path());
    EXPECT_EQ(ReadAll("LATE.TXT"), "late");
}

// Starts on the unchanging folder (taking the kept scan) and on another folder (keeping
// its scan with the table locked) at once must not wait on each other for ever.
TEST_F(GroupFileSystemTest, StartsOnTheUnchangingAndAnotherFolderTogetherFinish) {
    Loose("a.txt", "abc");
    TempDir other;
    other.Write("b.txt", "b");
    SetUnchangingDataFolder(dir.Path());
    InitGroupFileSystem(dir.Path());
    std::atomic<bool> done{false};
    std::thread watchdog([&done] {
        // Waits up to 600 * 100 ms, about a minute, and looks at the flag between sleeps so that a
        // normal run ends soon.
        for (int i = 0; i < 600 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            fprintf(stderr, "the two starts deadlocked\n");
            // Threads stuck on each other can never be joined, so only ending the process turns a
            // deadlock into a failure and not a hang.
            std::abort();
        }
    });
    auto start = [](const std::string& folder) {
        for (int k = 0; k < 200; ++k)
            InitGroupFileSystem(folder);
    };
    // Two hundred starts on each side give the two lock orders many chances to meet.
    std::thread a(start, dir.Path()), b(start, other.Path());
    a.join();
    b.join();
    // Set only after both joins; the watchdog then leaves after at most about one more sleep.
    done = true;
    watchdog.join();
    // Taken back because the folder is removed when the test ends.
    SetUnchangingDataFolder(std::string());
}
