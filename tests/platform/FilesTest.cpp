/*
 * Checks path lookup, guarded reads, atomic replacement, renames and the removal of leftover
 * temporary files against real files on disk, plus how the user data folder is chosen. Tests build
 * a small tree in a TempDir or scratch folder, call the platform functions with Windows-style or
 * native names, then compare both the returned result and what the folder holds afterwards. The
 * atomic write tests belong together: one fixes the form of the temporary names, another relies on
 * that form to tell abandoned files from other ones.
 */
#include "platform/Files.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "platform/QuitSignals.h"
#include "tests/support/TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::TempDir;

TEST(Files, LogicalNamesMatchAnyCaseAndEitherSeparator) {
    TempDir dir;
    dir.Write("screen/a.png", "png");
    std::string native;
    // The folder and the logical name are passed apart; the result is the full path in the
    // spelling found on disk. Path() ends with a slash, so names can be appended directly.
    ASSERT_TRUE(platform::ResolveInFolder(dir.Path(), "SCREEN\\A.PNG", native));
    EXPECT_EQ(native, dir.Path() + "screen/a.png");
    std::string data;
    // The same lookup runs inside the reading functions, here on a joined path with mixed
    // separators.
    EXPECT_TRUE(platform::ReadWholeFile(dir.Path() + "Screen\\A.png", data));
    EXPECT_EQ(data, "png");
}

TEST(Files, ExactMatchWinsOverOtherCase) {
    TempDir dir;
    // The two folders differ only in the case of one letter, so this needs a file system that
    // tells case apart; elsewhere the second write would overwrite the first.
    dir.Write("Data/x.txt", "upper");
    dir.Write("data/x.txt", "lower");
    std::string data;
    ASSERT_TRUE(platform::ReadWholeFile(dir.Path() + "data/x.txt", data));
    EXPECT_EQ(data, "lower");
    // DATA matches neither folder exactly. 'D' (0x44) sorts before 'd' (0x64), so Data is taken
    // and the result doesn't depend on the order in which the system lists entries.
    ASSERT_TRUE(platform::ReadWholeFile(dir.Path() + "DATA/X.TXT", data));
    EXPECT_EQ(data, "upper"); // first in name order
}

TEST(Files, MissingTailKeepsItsSpelling) {
    TempDir dir;
    dir.Write("Saves/keep", "");
    // SAVES is corrected to the existing Saves. New and file.xml don't exist yet, so they keep the
    // caller's spelling and only their separators change; a new file thus gets the name it was
    // asked for.
    EXPECT_EQ(platform::ToNativePath(dir.Path() + "SAVES\\New\\file.xml"), dir.Path() + "Saves/New/file.xml");
}

TEST(Files, NamesThatLeaveTheirFolderAreRefused) {
    TempDir dir;
    // What counts is the depth reached along the way, not the mere presence of "..". For a\..\..\x
    // the depth runs 1, 0, -1 and the name is refused; for a\..\b it runs 1, 0, 1 and is accepted,
    // although no folder a exists. Rooted names, drive letters and the empty name are refused as
    // well.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"..\\x", false}, {"../x", false}, {"a\\..\\..\\x", false}, {"/etc/passwd", false},
        {"\\x", false},   {"C:\\x", false}, {"", false},           {"a\\..\\b", true},
        {"sub\\file", true},
    };
    for (const Case& c : cases) {
        std::string native;
        EXPECT_EQ(platform::ResolveInFolder(dir.Path(), c.name, native), c.ok) << c.name;
    }
}

TEST(Files, NonAsciiNamesAreUtf8OnDisk) {
    TempDir dir;
    dir.Write("Jos\xC3\xA9.ini", "x"); // UTF-8 on disk
    std::string native;
    // The single byte C9 is a capital E with acute; its small form is E9 in Windows-1252 and C3 A9
    // in UTF-8. The lookup therefore has to convert the encoding and also ignore case beyond
    // ASCII.
    ASSERT_TRUE(platform::ResolveInFolder(dir.Path(), "JOS\xC9.INI", native)); // Windows-1252 logical name
    EXPECT_EQ(native, dir.Path() + "Jos\xC3\xA9.ini");
}

TEST(Files, RenameWithoutReplaceNeverTakesAnExistingName) {
    TempDir dir;
    const std::string from = dir.Write("Bob.xml", "bob"), taken = dir.Write("ann.xml", "ann");
    // Taken in another letter case too: the lookup finds the existing file.
    for (const char* target : {"ann.xml", "ANN.xml"}) {
        // A refused rename must leave both files as they were: the source stays under its old name
        // and the target keeps its content.
        EXPECT_FALSE(platform::RenameFileNoReplace(from, dir.Path() + target)) << target;
        EXPECT_EQ(dir.Read("Bob.xml"), "bob");
        EXPECT_EQ(dir.Read("ann.xml"), "ann");
    }
    ASSERT_TRUE(platform::RenameFileNoReplace(from, dir.Path() + "Cid.xml"));
    EXPECT_FALSE(dir.Exists("Bob.xml"));
    EXPECT_EQ(dir.Read("Cid.xml"), "bob");
    EXPECT_FALSE(platform::RenameFileNoReplace(from, dir.Path() + "Dan.xml")); // nothing to move
}

TEST(Files, AtomicFileReplacesOnlyOnCommit) {
    TempDir dir;
    std::string target = dir.Write("save.xml", "old");
    {
        // The inner block ends this object's life before the checks below, so its destructor has
        // to discard the half-written text.
        platform::AtomicFile f;
        ASSERT_TRUE(f.Open(target));
        f.Write("half");
        // dropped without commit
    }
    EXPECT_EQ(dir.Read("save.xml"), "old");
    ASSERT_TRUE(platform::WriteFileAtomically(target, "new"));
    EXPECT_EQ(dir.Read("save.xml"), "new");
    // One entry means that neither the dropped write nor the committed one left its temporary file
    // in the folder.
    EXPECT_EQ(platform::ListFolder(dir.Path()).size(), 1u); // no temporary left behind
}

TEST(Files, AtomicWritesNeverOpenWhatIsPlantedAtTheirTemporaryNames) {
    TempDir dir, elsewhere;
    const std::string target = dir.Write("P.xml", "old");
    const std::string outside = elsewhere.Write("outside", "outside");
    const std::vector<std::string> links = testing_support::PlantLinksAtTemporaryNames(target, outside);
    // With no links planted, the checks below would pass without testing anything.
    ASSERT_FALSE(links.empty());
    // Every round checks that the file outside is untouched and that the target is a regular file
    // with the new text, since a write that went through a link would show up in one of them.
    for (int write = 0; write < 3; ++write) {
        ASSERT_TRUE(platform::WriteFileAtomically(target, "new" + std::to_string(write)));
        EXPECT_EQ(elsewhere.Read("outside"), "outside");
        EXPECT_TRUE(platform::GetEntryInfo(target).isRegular);
        EXPECT_EQ(dir.Read("P.xml"), "new" + std::to_string(write));
    }
    // The links must still be there: the writes neither followed them nor cleared them out of the
    // way.
    for (const std::string& link : links)
        EXPECT_TRUE(platform::GetEntryInfo(link).isLink) << link;
    // While open, the temporary file is a regular file beside the target, and every
    // write draws another name.
    platform::AtomicFile a, b;
    // Both writers are open on the same target at once, so they would collide if the temporary
    // name depended on the target and process alone.
    ASSERT_TRUE(a.Open(target));
    ASSERT_TRUE(b.Open(target));
    std::vector<std::string> temporary;
    // Leaving out the target and the planted links leaves just the temporary files of a and b.
    for (const platform::FolderEntry& entry : platform::ListFolder(dir.Path()))
        if (entry.name != "P.xml" && !platform::GetEntryInfo(dir.Path() + entry.name).isLink)
            temporary.push_back(entry.name);
    ASSERT_EQ(temporary.size(), 2u);
    for (const std::string& name : temporary) {
        // rfind with position 0 is a starts-with test. The process id in the name is what lets a
        // later cleanup see whether the writer still runs.
        EXPECT_EQ(name.rfind("P.xml.tmp" + std::to_string(::getpid()) + "_", 0), 0u) << name;
        EXPECT_TRUE(platform::GetEntryInfo(dir.Path() + name).isRegular) << name;
    }
}

TEST(Files, OnlyUnfinishedWritesOfEndedProcessesAreRemoved) {
    TempDir dir;
    const std::string dead = "99999999"; // above any process id the system hands out
    // The parent process runs while this test does, so its id stands for a live writer other than
    // this process.
    const std::string alive = std::to_string(::getppid());
    // A removable name has a non-empty base, ".tmp", the id of an ended process, "_" and exactly
    // 16 lower-case hex digits. The kept cases each miss one of these: capitals, 15 or 17 digits,
    // no suffix, no base name, or a writer still running.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"a.xml.tmp" + dead + "_0123456789abcdef", true},
        {"game.ini.tmp" + dead + "_ffffffffffffffff", true},
        {"a.xml.tmp" + alive + "_0123456789abcdef", false}, // its writer still runs
        {"a.xml.tmp" + dead + "_0123456789ABCDEF", false},
        {"a.xml.tmp" + dead + "_0123456789abcde", false},
        {"a.xml.tmp" + dead + "_0123456789abcdef0", false},
        {"a.xml.tmp" + dead, false},
        {".tmp" + dead + "_0123456789abcdef", false},
        {"a.xml", false},
        {"a.xml.tmp", false},
    };
    for (const auto& c : cases)
        dir.Write(c.name, "x");
    const std::string outside = dir.Write("sub/outside", "outside");
    // The link's name fits the pattern in full, so only its being a link keeps it from removal.
    ASSERT_EQ(::symlink(outside.c_str(), (dir.Path() + "b.xml.tmp" + dead + "_0123456789abcdef").c_str()), 0);
    // Two is the number of cases marked removed; the link is not counted.
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(dir.Path()), 2);
    for (const auto& c : cases)
        EXPECT_EQ(dir.Exists(c.name), !c.removed) << c.name;
    EXPECT_TRUE(platform::GetEntryInfo(dir.Path() + "b.xml.tmp" + dead + "_0123456789abcdef").isLink);
    EXPECT_EQ(dir.Read("sub/outside"), "outside");
}

TEST(Files, OnlyRegularFilesAreReadAndWholeReadsAreCapped) {
    TempDir dir;
    const std::string fifo = dir.Path() + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    dir.Write("ten", "0123456789");
    platform::ScopedDebugCapture log;
    // Starts non-empty so that the first refused read shows that a failure clears the output.
    std::string data = "stale";
    // A pipe nobody writes to would block an ordinary open for ever; a device never ends.
    for (const std::string& special : {fifo, std::string("/dev/zero"), dir.Path()}) {
        EXPECT_FALSE(platform::ReadWholeFile(special, data)) << special;
        EXPECT_TRUE(data.empty()) << special;
        // On Linux a plain fopen for reading can succeed on a folder, so the refusal has to come
        // from a check of the file type.
        EXPECT_EQ(platform::OpenFile(special, "rb"), nullptr) << special;
    }
    EXPECT_TRUE(log.Contains("File refused, not a regular file: " + fifo));
    EXPECT_TRUE(log.Contains("File refused, not a regular file: /dev/zero"));

    // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9. The file is
    // refused rather than cut short.
    EXPECT_TRUE(platform::ReadWholeFile(dir.Path() + "ten", data, 10));
    EXPECT_EQ(data, "0123456789");
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path() + "ten", data, 9));
    EXPECT_TRUE(log.Contains("File refused, larger than 9 bytes: " + dir.Path() + "ten"));
    FILE* f = platform::OpenFile(dir.Path() + "ten", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    // A reader that refuses links refuses them wherever they point.
    const std::string link = dir.Path() + "link";
    ASSERT_EQ(::symlink((dir.Path() + "ten").c_str(), link.c_str()), 0);
    // Links are followed by default; the caller has to ask for the refusal.
    EXPECT_TRUE(platform::ReadWholeFile(link, data));
    EXPECT_FALSE(platform::ReadWholeFile(link, data, 100, platform::Links::Refuse));
    EXPECT_TRUE(log.Contains("File refused, a symbolic link: " + link));
    // The same mode still accepts the file itself, so it was the link that was refused and not its
    // target.
    EXPECT_TRUE(platform::ReadWholeFile(dir.Path() + "ten", data, 100, platform::Links::Refuse));
}

TEST(FilesDeathTest, AnInterruptedToolLeavesNoTemporaryFile) {
    // The dying child runs in this process's scratch folder, so both see this folder.
    const std::string folder = testing_support::ScratchFolder() + "interrupted/";
    ASSERT_TRUE(platform::CreateFolderTree(folder));
    const std::string target = folder + "archive.grp";
    ASSERT_TRUE(platform::WriteFileAtomically(target, "old"));
    // The block runs in a child process. The child must die from SIGTERM itself, so the cleanup
    // may not turn the signal into a normal exit; if opening or writing fails, exit code 3 makes
    // the test fail instead.
    EXPECT_EXIT(
        {
            platform::InstallQuitSignals();
            platform::ScopedSignalInterrupt tool;
            static platform::AtomicFile f; // never destroyed: only the signal may clean up
            if (f.Open(target) && f.Write("half written"))
                ::raise(SIGTERM);
            ::_exit(3); // not reached: the signal ends the process
        },
        testing::KilledBySignal(SIGTERM), "");
    std::string data;
    EXPECT_TRUE(platform::ReadWholeFile(target, data));
    EXPECT_EQ(data, "old");
    // Only archive.grp remains, so the child's temporary file went before the process ended.
    EXPECT_EQ(platform::ListFolder(folder).size(), 1u);
}

TEST(Files, AtomicFileIntoMissingFolderFails) {
    TempDir dir;
    // An atomic write does not create the folders above its target.
    EXPECT_FALSE(platform::WriteFileAtomically(dir.Path() + "nofolder/x", "data"));
}

TEST(Folders, XdgLocationsAreUsedWhenAbsolute) {
    // Copied into a string because the pointer from getenv may not survive the setenv calls below.
    std::string old = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", "/some/where", 1);
    // A closing slash is added, so callers can append a name directly.
    EXPECT_EQ(platform::UserDataFolder(), "/some/where/");
    setenv("XDG_DATA_HOME", "relative", 1); // ignored
    setenv("HOME", "/home/tester", 1);
    EXPECT_EQ(platform::UserDataFolder(), "/home/tester/.local/share/");
    setenv("XDG_DATA_HOME", old.c_str(), 1);
}

TEST(Folders, CreateFolderTreeMakesParents) {
    TempDir dir;
    // None of the three levels exists, and both separators divide the path.
    EXPECT_TRUE(platform::CreateFolderTree(dir.Path() + "a/b\\c"));
    EXPECT_TRUE(platform::GetFileInfo(dir.Path() + "a/b/c").isFolder);
}
