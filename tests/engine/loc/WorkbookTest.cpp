/*
 * Checks how hxLocalization saves its table of texts to a spreadsheet workbook in XML and loads it
 * back, using files in a temporary folder. Helpers register groups and fill in sample rows; a test
 * saves them, loads the file into a second object and compares the two, allowing for what a save
 * leaves out. Other tests load hand-written sheets, go through the group file system, make saves
 * fail or damage a valid file. The format has to be set before a load or save, since the two
 * formats store groups differently.
 */
#include "engine/loc/hxLocalization.h"
#include "framework/files/GroupFileSystem.h"
#include "platform/Random.h"
#include "tests/support/LocRows.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LocRow;

// "Screen_01_msg" differs in case from the group of the rows in FillTable, and "Unused" gets no
// row there, so a save has to match groups regardless of case and skip an empty one.
void RegisterSome(hxLocalization& loc) {
    loc.m_iWorkbookFormat = 2;
    loc.RegisterGroup("Screen_01_msg", "First screen with a cart and big tree");
    loc.RegisterGroup("Unused", "Nobody uses it");
    loc.RegisterGroup("inventory", "Inventory items");
}

// A table of the kinds of rows the game has.
void FillTable(hxLocalization& loc) {
    loc.InsertRow(LocRow("Look at the tree", "screen_01_msg", 3, "Sieh den Baum an"));
    loc.InsertRow(LocRow("Wheel", "inventory", 2, "\xCA\xEE\xEB\xE5\xF1\xEE"));
    // Column 6 holds multi-byte UTF-8 while column 3 holds one byte per letter, so a load has to
    // restore the encoding that belongs to the column.
    loc.InsertRow(LocRow("Wait\x85", "", 6, "\xEC\x95\x88"));
    loc.InsertRow(LocRow("Play", "zz_layout", 13, "Pelaa"));
    loc.InsertRow(LocRow("Extras", "a_layout", 1, "Extras & <more>"));
    loc.InsertRow(LocRow("Story", "a_layout", 4, std::string(9000, 'x') + "\xE9")); // longer than any cell buffer
    // Has a picture path, which is saved as the cell's link, and a seen mark, which must not reach
    // the file.
    hxLocRow linked = LocRow("Teapot", "inventory", 15, "carried");
    linked[hxLocalization::kLinkColumn] = "C:\\game\\screen\\inventory\\teapot.png";
    linked[hxLocalization::kSeenColumn] = "C";
    loc.InsertRow(linked);
}

// Copies the rows, so a comparison covers their order too and a test can edit its expected rows
// without touching the table.
std::vector<hxLocRow> RowsOf(const hxLocalization& loc) { return {loc.Rows().begin(), loc.Rows().end()}; }

const char* const kHead =
    "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">"
    "<Worksheet ss:Name=\"LocKit\"><Table>";
const char* const kTail = "</Table></Worksheet></Workbook>\n";

} // namespace

TEST(Workbook, FormatTwoRoundTripIsByteForByte) {
    testing_support::TempDir dir;
    hxLocalization written;
    RegisterSome(written);
    FillTable(written);
    ASSERT_TRUE(written.SaveWorkbook(dir.Path() + "loc.xml"));
    std::string first = dir.Read("loc.xml");
    // The registered group takes the table's spelling.
    EXPECT_EQ(written.m_groups[0].name, "screen_01_msg");

    // Section order and titles come from the registered groups, so the reader registers the same
    // ones; otherwise its own save could not match the first file byte for byte.
    hxLocalization read;
    RegisterSome(read);
    ASSERT_TRUE(read.LoadWorkbook(dir.Path() + "loc.xml"));
    std::vector<hxLocRow> expected = RowsOf(written);
    for (hxLocRow& row : expected) {
        row[hxLocalization::kSeenColumn].clear(); // never written
        // Format two writes an empty group as "Common" and reads that name back as it stands.
        if (row[hxLocalization::kGroupColumn].empty())
            row[hxLocalization::kGroupColumn] = "Common";
    }
    EXPECT_EQ(RowsOf(read), expected);
    ASSERT_TRUE(read.SaveWorkbook(dir.Path() + "again.xml"));
    EXPECT_EQ(dir.Read("again.xml"), first);

    // Sections: registered groups in registration order, then the others sorted.
    size_t registered = first.find("First screen with a cart and big tree");
    size_t inventory = first.find("Inventory items");
    size_t common = first.find(">Common<");
    size_t a = first.find(">a_layout<"), z = first.find(">zz_layout<");
    EXPECT_LT(registered, inventory);
    EXPECT_LT(inventory, common);
    EXPECT_LT(common, a);
    EXPECT_LT(a, z);
    EXPECT_EQ(first.find("Nobody uses it"), std::string::npos);
    EXPECT_NE(first.find("ss:HRef=\"C:\\game\\screen\\inventory\\teapot.png\""), std::string::npos);
    EXPECT_NE(first.find("<?mso-application progid=\"Excel.Sheet\"?>"), std::string::npos);
}

TEST(Workbook, SparseRowsHeadersTitlesAndRowsWithoutGroup) {
    testing_support::TempDir dir;
    // Six rows follow, and two of them give texts: "Key" and "Wide".
    std::string xml = std::string(kHead) +
        // header and a title row
        "<Row><Cell><Data ss:Type=\"String\">Original (DONT EDIT!!!)</Data></Cell></Row>"
        "<Row><Cell ss:StyleID=\"s63\"><Data ss:Type=\"String\">Title</Data></Cell></Row>"
        // a spreadsheet's sparse save: the group cell by index
        "<Row><Cell><Data ss:Type=\"String\">Key</Data></Cell>"
        "<Cell ss:Index=\"4\"><Data ss:Type=\"String\">Schl\xC3\xBC" "ssel\xE2\x80\xA6</Data></Cell>"
        "<Cell ss:Index=\"18\"><Data ss:Type=\"String\">screen_05_msg</Data></Cell></Row>"
        // an empty group cell, and the header text with a group: no texts
        "<Row><Cell><Data ss:Type=\"String\">Dropped</Data></Cell><Cell ss:Index=\"18\"><Data/></Cell></Row>"
        "<Row><Cell><Data>Original (DONT EDIT!!!)</Data></Cell><Cell ss:Index=\"18\"><Data>g</Data></Cell></Row>"
        // more than 20 cells, and an index far beyond them
        "<Row><Cell><Data>Wide</Data></Cell><Cell ss:Index=\"18\"><Data>Common</Data></Cell>"
        "<Cell ss:Index=\"21\"><Data>cut</Data></Cell><Cell ss:Index=\"99999999999\"><Data>far</Data></Cell></Row>" +
        kTail;
    dir.Write("sparse.xml", xml);
    hxLocalization loc;
    loc.m_iWorkbookFormat = 2;
    ASSERT_TRUE(loc.LoadWorkbook(dir.Path() + "sparse.xml"));
    std::vector<hxLocRow> rows = RowsOf(loc);
    ASSERT_EQ(rows.size(), 2u);
    // ss:Index counts from 1, so index 4 lands in column 3 and index 18 in the group column. The
    // UTF-8 pair C3 BC becomes the single byte FC, and the ellipsis character becomes three dots.
    hxLocRow key = LocRow("Key", "screen_05_msg", 3, "Schl\xFCssel...");
    EXPECT_EQ(rows[0], key);
    // Index 21 is already past the row's 20 columns, so "cut" and "far" are dropped while the row
    // itself is kept.
    EXPECT_EQ(rows[1], LocRow("Wide", "Common"));
}

TEST(Workbook, FormatOneKeepsAWorksheetPerGroup) {
    testing_support::TempDir dir;
    dir.Write("v1.xml",
              "<?xml version=\"1.0\"?><Workbook>"
              "<Worksheet ss:Name=\"Common\"><Table>"
              "<Row><Cell><Data>Original (DONT EDIT!!!)</Data></Cell></Row>"
              "<Row><Cell><Data>Yes</Data></Cell><Cell><Data>Yes</Data></Cell><Cell ss:Index=\"9\"><Data>Da</Data></Cell></Row>"
              "</Table></Worksheet>"
              "<Worksheet ss:Name=\"Screen_05H1\"><Table>"
              "<Row><Cell><Data>Bee</Data></Cell></Row>"
              "</Table></Worksheet>"
              "<Worksheet ss:Name=\"NoTable\"/>"
              "<Worksheet ss:Name=\"Later\"><Table><Row><Cell><Data>Unread</Data></Cell></Row></Table></Worksheet>"
              "</Workbook>");
    hxLocalization loc;
    // No format is set here, so this also shows that format one is the default.
    ASSERT_TRUE(loc.LoadWorkbook(dir.Path() + "v1.xml"));
    std::vector<hxLocRow> rows = RowsOf(loc);
    ASSERT_EQ(rows.size(), 2u);
    // The sheet name in lower case becomes the group, and the "Common" sheet gives the empty
    // group. Reading ends at the sheet without a table, so "Unread" never becomes a row.
    EXPECT_EQ(rows[0], LocRow("Bee", "screen_05h1"));
    hxLocRow yes = LocRow("Yes", "", 1, "Yes");
    yes[2] = "Da"; // ss:Index is not read in this format
    EXPECT_EQ(rows[1], yes);

    // Written in this format and read again, the rows come back as they were.
    hxLocalization written;
    FillTable(written);
    ASSERT_TRUE(written.SaveWorkbook(dir.Path() + "out.xml"));
    hxLocalization read;
    ASSERT_TRUE(read.LoadWorkbook(dir.Path() + "out.xml"));
    // Here the empty group survives the trip, so clearing the seen mark is the one change needed.
    std::vector<hxLocRow> expected = RowsOf(written);
    for (hxLocRow& row : expected)
        row[hxLocalization::kSeenColumn].clear();
    EXPECT_EQ(RowsOf(read), expected);
}

TEST(Workbook, ReadThroughTheGroupFileSystemAndAddedToTheTable) {
    testing_support::TempDir dir;
    hxLocalization written;
    RegisterSome(written);
    FillTable(written);
    ASSERT_TRUE(written.SaveWorkbook(dir.Path() + "loc.xml"));
    Zestra::InitGroupFileSystem(dir.Path());
    hxLocalization loc;
    loc.m_iWorkbookFormat = 2;
    // A row present before the load shows that loading adds to the table and does not replace it.
    loc.InsertRow(LocRow("Kept", "x"));
    EXPECT_TRUE(loc.LoadWorkbook(Zestra::GetGroupBaseFolder() + "loc.xml"));
    EXPECT_EQ(loc.Rows().size(), written.Rows().size() + 1);
    // A save over it is seen by the next read.
    written.InsertRow(LocRow("New", "x"));
    ASSERT_TRUE(written.SaveWorkbook(Zestra::GetGroupBaseFolder() + "loc.xml"));
    hxLocalization again;
    again.m_iWorkbookFormat = 2;
    EXPECT_TRUE(again.LoadWorkbook(Zestra::GetGroupBaseFolder() + "loc.xml"));
    EXPECT_EQ(again.Rows().size(), written.Rows().size());
    EXPECT_FALSE(again.LoadWorkbook(Zestra::GetGroupBaseFolder() + "missing.xml"));
    Zestra::ReleaseGroupFileSystem();
}

TEST(Workbook, AFailedSaveIsReportedAndLeavesTheOldFile) {
    testing_support::TempDir dir;
    hxLocalization loc;
    FillTable(loc);
    EXPECT_FALSE(loc.SaveWorkbook(dir.Path() + "no/such/folder/loc.xml"));
    dir.Write("loc.xml/keep", "x"); // a folder where the file should go
    EXPECT_FALSE(loc.SaveWorkbook(dir.Path() + "loc.xml"));
    EXPECT_EQ(dir.Read("loc.xml/keep"), "x");
}

TEST(Workbook, MalformedAndTruncatedWorkbooksAreRefused) {
    testing_support::TempDir dir;
    hxLocalization written;
    RegisterSome(written);
    FillTable(written);
    ASSERT_TRUE(written.SaveWorkbook(dir.Path() + "loc.xml"));
    const std::string valid = dir.Read("loc.xml");
    const std::string path = dir.Path() + "bad.xml";
    // A fixed seed makes the damage the same in every run, so a failing round can be repeated.
    platform::Srand(25);
    for (int round = 0; round < 300; ++round) {
        std::string bad = valid;
        if (round % 2 == 0) {
            // Cut inside the root element: never a whole document.
            size_t root = valid.find("<Workbook");
            // Dividing by kRandMax + 1 keeps the scaled offset below valid.size() - 20 - root. A
            // draw of 0 cuts right before the root tag, and the highest draw still removes at
            // least 21 bytes, which takes the closing root tag with it.
            bad.resize(root + size_t(platform::Rand()) * (valid.size() - 20 - root) / (platform::kRandMax + 1));
        } else {
            // Overwrites up to seven bytes: round 7 makes one change, round 13 makes seven. The
            // result may still be readable, so success is not checked for these rounds.
            for (int k = 0; k < 1 + round % 7; ++k)
                bad[size_t(platform::Rand()) * bad.size() / (platform::kRandMax + 1)] = char(platform::Rand() & 0xFF);
        }
        dir.Write("bad.xml", bad);
        hxLocalization loc;
        // Rounds 0 and 1 of every four use format two, 2 and 3 format one, so both formats meet
        // cut files and changed bytes.
        loc.m_iWorkbookFormat = round % 4 < 2 ? 2 : 1;
        bool loaded = loc.LoadWorkbook(path);
        if (round % 2 == 0) {
            EXPECT_FALSE(loaded) << "cut at " << bad.size();
            EXPECT_TRUE(loc.Rows().empty());
        }
        // The other format reads title rows as texts too.
        if (loc.m_iWorkbookFormat == 2) {
            EXPECT_LE(loc.Rows().size(), written.Rows().size());
        }
    }
    for (const char* text : {"", "<", "<Workbook>", "<?xml version=\"1.0\"?><Other/>", "\xEF\xBB\xBF<Workbook><Worksheet>"}) {
        dir.Write("bad.xml", text);
        hxLocalization loc;
        loc.m_iWorkbookFormat = 2;
        loc.LoadWorkbook(path);
        EXPECT_TRUE(loc.Rows().empty()) << text;
    }
}
