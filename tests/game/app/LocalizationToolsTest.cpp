/*
 * Runs the localization tools chosen by command-line switches against a temporary data folder and
 * source tree, and checks the exit code, the debug output and the files left on disk. A shared
 * fixture writes a small workbook, keeps its bytes and starts a tool the way the program does.
 * Tests of a refused or failed run compare the workbook with known bytes, so even a partial
 * rewrite shows. Tests of a successful export or import load the saved workbook into a new table
 * instead of looking at the one the tool used. One test goes through the program entry itself and
 * has to empty the global table afterwards.
 */
#include "engine/loc/hxLocalization.h"
#include "framework/files/GroupFileSystem.h"
#include "game/app/LocalizationGroups.h"
#include "game/app/LocalizationTools.h"
#include "game/app/WinMain.h"
#include "platform/DebugOutput.h"
#include "tests/support/LocRows.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// A data folder with a workbook holding one translated text, and a source tree.
struct ToolFolders {
    testing_support::TempDir data, src;
    // The bytes of "loc.xml" as first written; a run that must not touch the workbook has to leave
    // exactly these.
    std::string workbook;
    ToolFolders() {
        {
            hxLocalization translator;
            translator.m_iWorkbookFormat = 2;
            translator.InsertRow(testing_support::LocRow("Look at the tree", "screen_01_msg", 3, "Sieh den Baum an"));
            // No source file uses this text, so an export has to drop its row.
            translator.InsertRow(testing_support::LocRow("Old text", "screen_01_msg", 3, "Alter Text"));
            translator.SaveWorkbook(data.Path() + "loc.xml");
        }
        workbook = data.Read("loc.xml");
        // An export also needs the "screen" folder: without it the tool stops with an error.
        data.Write("screen/Screen_01/layout.xml", "<WidgetLayout/>");
        src.Write("Screen_01.cpp", "Say(LOC_GET_STRING(\"Look at the tree\"));\nSay(Loc.Get(\"Play\"));\n");
    }
    // The tool as the program entry runs it, after the ordinary start.
    bool Run(const std::string& switches, int& exitCode) {
        // Each run gets its own file system and table, so one test can run several tools and
        // nothing but the files carries over.
        Zestra::InitGroupFileSystem(data.Path());
        hxLocalization loc;
        StartLocalization(loc, false);
        bool ran = RunLocalizationTool("\"vesperin3\" " + switches, loc, exitCode);
        Zestra::ReleaseGroupFileSystem();
        return ran;
    }
    void Reload(hxLocalization& loc) {
        loc.m_iWorkbookFormat = 2;
        loc.LoadWorkbook(data.Path() + "loc.xml");
    }
};

} // namespace

TEST(LocalizationTools, ExportRescansIntoTheWorkbookKeepingTranslations) {
    ToolFolders f;
    int exitCode = -1;
    // A quoted folder may hold blanks; "-import" given too is not run.
    ASSERT_TRUE(f.Run("\"-export=" + f.src.Path() + "\" -import", exitCode));
    EXPECT_EQ(exitCode, 0);
    hxLocalization loc;
    f.Reload(loc);
    // Two rows before and two after: "Old text" went and "Play" came in, with an empty group.
    EXPECT_EQ(loc.Rows().size(), 2u);
    ASSERT_NE(loc.FindRow("Look at the tree", "screen_01_msg"), nullptr);
    EXPECT_EQ((*loc.FindRow("Look at the tree", "screen_01_msg"))[3], "Sieh den Baum an");
    EXPECT_NE(loc.FindRow("Play", ""), nullptr);
    EXPECT_EQ(loc.FindRow("Old text", ""), nullptr);
}

TEST(LocalizationTools, ExportThatCannotScanLeavesTheWorkbookAlone) {
    ToolFolders f;
    testing_support::TempDir emptyData;
    struct Case {
        std::string switches;
        std::string message;
        bool dropScreens;
    } cases[] = {
        {"-export", "-export needs the game's source folder", false},
        {"-export=", "-export needs the game's source folder", false},
        {"-export=" + f.src.Path() + "missing/", "missing/ not found", false},
        {"-export=" + f.src.Path(), "screen\\ not found", true},
    };
    for (const Case& c : cases) {
        if (c.dropScreens) {
            ASSERT_EQ(std::system(("rm -r '" + f.data.Path() + "screen'").c_str()), 0);
        }
        platform::ScopedDebugCapture capture;
        // Starts at the value of success, so a tool that fails without setting the code is caught.
        int exitCode = 0;
        EXPECT_TRUE(f.Run(c.switches, exitCode)) << c.switches;
        EXPECT_NE(exitCode, 0) << c.switches;
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        EXPECT_EQ(f.data.Read("loc.xml"), f.workbook) << c.switches;
    }
}

TEST(LocalizationTools, ProgramEntryRefusesAnExportWithoutSourceFolder) {
    ToolFolders f;
    platform::ScopedDebugCapture capture;
    EXPECT_NE(WinMain("\"vesperin3\" -changedir=" + f.data.Path() + " -export"), 0);
    EXPECT_TRUE(capture.Contains("source folder"));
    EXPECT_EQ(f.data.Read("loc.xml"), f.workbook);
    // The program entry works on the global table, which would otherwise carry its rows and groups
    // into later tests of the same process.
    Loc.ClearRows();
    Loc.m_groups.clear();
    Zestra::ReleaseGroupFileSystem();
}

TEST(LocalizationTools, SwitchesInsideOtherWordsRunNothing) {
    ToolFolders f;
    int exitCode = -1;
    for (const char* switches : {"x-export.dmo", "-exports", "my-import", "-importer"}) {
        EXPECT_FALSE(f.Run(switches, exitCode)) << switches;
        EXPECT_EQ(f.data.Read("loc.xml"), f.workbook) << switches;
    }
}

TEST(LocalizationTools, AnUnreadableWorkbookIsNotReplaced) {
    ToolFolders f;
    f.data.Write("loc.xml", "<Workbook><Worksheet>"); // cut short by an editor
    // With a good translated workbook in place, the import can fail only over the broken
    // "loc.xml".
    f.data.Write("loc_fr_nl.xml", f.workbook);
    for (const std::string& switches : {"-export=" + f.src.Path(), std::string("-import")}) {
        int exitCode = 0;
        EXPECT_TRUE(f.Run(switches, exitCode));
        EXPECT_NE(exitCode, 0) << switches;
        EXPECT_EQ(f.data.Read("loc.xml"), "<Workbook><Worksheet>") << switches;
    }
}

TEST(LocalizationTools, ImportMergesTheTranslatedWorkbook) {
    ToolFolders f;
    int exitCode = 0;
    // Without "loc_fr_nl.xml" nothing is written.
    EXPECT_TRUE(f.Run("-import", exitCode));
    EXPECT_NE(exitCode, 0);
    EXPECT_EQ(f.data.Read("loc.xml"), f.workbook);

    {
        hxLocalization translated;
        translated.m_iWorkbookFormat = 2;
        hxLocRow row = testing_support::LocRow("Look at the tree", "screen_01_msg", 5, "Kijk naar de boom");
        // The import must take column 5 and leave column 3, so this word may not replace the
        // German already there.
        row[3] = "ignored";
        translated.InsertRow(row);
        ASSERT_TRUE(translated.SaveWorkbook(f.data.Path() + "loc_fr_nl.xml"));
    }
    EXPECT_TRUE(f.Run("-import", exitCode));
    EXPECT_EQ(exitCode, 0);
    hxLocalization loc;
    f.Reload(loc);
    // Still two rows: the translated row joined the one with the same text and group, and "Old
    // text" stayed.
    ASSERT_EQ(loc.Rows().size(), 2u);
    const hxLocRow* row = loc.FindRow("Look at the tree", "screen_01_msg");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[5], "Kijk naar de boom");
    EXPECT_EQ((*row)[3], "Sieh den Baum an");
}

TEST(LocalizationTools, SymmapWritesTheCharacterMapInTheDataFolder) {
    ToolFolders f;
    testing_support::TempDir work;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // Working from another folder shows that the map goes to the data folder and not to the
    // current one.
    ASSERT_EQ(chdir(work.Path().c_str()), 0);
    int exitCode = -1;
    platform::ScopedDebugCapture debug;
    // The first tool wins.
    bool ran = f.Run("-symmap -export", exitCode);
    // The old folder is restored before the results are checked, so a failed check can't leave
    // later tests in a deleted folder.
    ASSERT_EQ(chdir(old), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(f.data.Read("chars.txt").size(), 132u);
    EXPECT_FALSE(work.Exists("chars.txt"));
    EXPECT_TRUE(debug.Contains("Wrote " + f.data.Path() + "chars.txt\n")) << debug.Text();
    EXPECT_EQ(f.data.Read("loc.xml"), f.workbook);
}
