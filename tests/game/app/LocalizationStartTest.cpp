#include "engine/loc/hxLocalization.h"
#include "framework/files/GroupFileSystem.h"
#include "game/app/LocalizationGroups.h"
#include "game/app/WorkbookReadAhead.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A workbook "loc.xml" in the folder with one text of the first location and its German.
void WriteWorkbook(const std::string& folder, const char* english, const char* german) {
    hxLocalization translator;
    translator.m_iWorkbookFormat = kGameWorkbookFormat;
    hxLocRow row(hxLocalization::kColumns);
    row[0] = english;
    row[3] = german;
    row[hxLocalization::kGroupColumn] = "screen_01_msg";
    translator.InsertRow(row);
    ASSERT_TRUE(translator.SaveWorkbook(folder + "loc.xml"));
}

} // namespace

TEST(LocalizationStart, GroupsInTheirOrderThenTheWorkbookOfTheDataFolder) {
    testing_support::TempDir dir;
    WriteWorkbook(dir.Path(), "Look at the tree", "Sieh den Baum an");
    Zestra::InitGroupFileSystem(dir.Path());
    // One table started as the game, the editor, then the game again (a test program
    // starts many): the editor's originals do not outlast its start.
    hxLocalization loc;
    for (bool editor : {false, true, false}) {
        SCOPED_TRACE(editor ? "editor" : "game");
        loc.SetLanguage(2);
        StartLocalization(loc, editor);
        EXPECT_EQ(loc.m_iWorkbookFormat, 2);
        EXPECT_EQ(loc.GetLanguage(), 0);
        ASSERT_EQ(loc.m_groups.size(), 70u);
        EXPECT_EQ(loc.m_groups.front().name, "Screen_01_msg");
        EXPECT_EQ(loc.m_groups[7].name, "screen_02h1");
        EXPECT_EQ(loc.m_groups.back().name, "trailer_trailer_16_3");
        EXPECT_EQ(loc.m_groups.back().description, "Trailer: Final 3");
        loc.SetLanguage(2);
        EXPECT_STREQ(loc.GetMessage(".\\Screen_01.cpp", "Look at the tree"),
                     editor ? "Look at the tree" : "Sieh den Baum an");
        loc.SetLanguage(0);
    }
    Zestra::ReleaseGroupFileSystem();
    // No workbook: an empty table, every text its own original.
    testing_support::TempDir empty;
    Zestra::InitGroupFileSystem(empty.Path());
    hxLocalization bare;
    StartLocalization(bare, false);
    EXPECT_TRUE(bare.Rows().empty());
    EXPECT_EQ(bare.Get("Play"), "Play");
    Zestra::ReleaseGroupFileSystem();
}

// The program's later starts (a test program starts many games) find the same table, not
// one grown by every start, and read a workbook anew once its bytes changed.
TEST(LocalizationStart, EachStartBeginsFromAnEmptyTableAndFollowsTheWorkbook) {
    testing_support::TempDir dir;
    auto write = [&dir](const char* german) { WriteWorkbook(dir.Path(), "Look at the tree", german); };
    write("Sieh den Baum an");
    Zestra::InitGroupFileSystem(dir.Path());
    hxLocalization loc;
    for (const char* german : {"Sieh den Baum an", "Sieh den Baum an", "Schau den Baum an"}) {
        SCOPED_TRACE(german);
        write(german);
        StartLocalization(loc, false);
        EXPECT_EQ(loc.Rows().size(), 1u);
        EXPECT_EQ(loc.m_groups.size(), 70u);
        loc.SetLanguage(2);
        EXPECT_STREQ(loc.GetMessage(".\\Screen_01.cpp", "Look at the tree"), german);
        loc.SetLanguage(0);
    }
    Zestra::ReleaseGroupFileSystem();
}

// As the game starts: the read-ahead beside each start. One that finds the workbook an
// earlier start loaded leaves the kept rows to the start; a changed one is read again.
TEST(LocalizationStart, StartsWithTheReadAheadFollowTheWorkbook) {
    testing_support::TempDir dir;
    Zestra::InitGroupFileSystem(dir.Path());
    hxLocalization loc;
    for (const char* german : {"Sieh den Baum an", "Sieh den Baum an", "Schau den Baum an", "Schau den Baum an",
                               "Sieh den Baum an"}) {
        SCOPED_TRACE(german);
        WriteWorkbook(dir.Path(), "Look at the tree", german);
        WorkbookReadAhead readAhead(dir.Path(), kGameWorkbookFormat);
        StartLocalization(loc, false, &readAhead);
        EXPECT_EQ(loc.Rows().size(), 1u);
        loc.SetLanguage(2);
        EXPECT_STREQ(loc.GetMessage(".\\Screen_01.cpp", "Look at the tree"), german);
        loc.SetLanguage(0);
    }
    Zestra::ReleaseGroupFileSystem();
}

// The workbook read and parsed on a thread while the file table is made counts only for
// the very bytes the table's "loc.xml" holds, and only once; a start whose table finds
// another file (an archive's newer one, say) reads that one.
TEST(LocalizationStart, TheWorkbookReadAheadCountsOnlyForTheTablesBytes) {
    testing_support::TempDir ahead, table;
    WriteWorkbook(ahead.Path(), "Read the note", "Lies den Zettel (voraus gelesen)");
    WriteWorkbook(table.Path(), "Read the note", "Lies den Zettel (aus der Tabelle)");
    {
        WorkbookReadAhead readAhead(ahead.Path(), kGameWorkbookFormat);
        std::vector<hxLocRow> rows;
        EXPECT_FALSE(readAhead.Take(table.Read("loc.xml"), rows));
        EXPECT_TRUE(rows.empty());
    }
    {
        WorkbookReadAhead readAhead(ahead.Path(), kGameWorkbookFormat);
        std::vector<hxLocRow> rows;
        ASSERT_TRUE(readAhead.Take(ahead.Read("loc.xml"), rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][3], "Lies den Zettel (voraus gelesen)");
        EXPECT_FALSE(readAhead.Take(ahead.Read("loc.xml"), rows));
    }
    Zestra::InitGroupFileSystem(table.Path());
    WorkbookReadAhead readAhead(ahead.Path(), kGameWorkbookFormat);
    hxLocalization loc;
    StartLocalization(loc, false, &readAhead);
    loc.SetLanguage(2);
    EXPECT_STREQ(loc.GetMessage(".\\Screen_01.cpp", "Read the note"), "Lies den Zettel (aus der Tabelle)");
    loc.SetLanguage(0);
    Zestra::ReleaseGroupFileSystem();
}
