/*
 * Tests the steps by which texts leave and enter the localization table: collecting them from game
 * sources, screen layouts and trailer files, merging a translated workbook back in, and writing
 * the list of characters the texts use. A collection runs in a fixed order: BeginScan, then the
 * scans, which mark the rows they meet or add new ones, then RemoveUnseenRows, which drops the
 * rest. Rows that match keep their translations. The import changes a single language column and
 * never adds a row.
 */
#include "engine/loc/hxLocalization.h"
#include "framework/files/GroupFileSystem.h"
#include "tests/support/LocRows.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

// Its own namespace: the folder's test files compile as one unit.
namespace workbook_tools_test {

namespace {

using Cols = hxLocalization;

using testing_support::LocRow;

// original -> (group, link, German)
using Seen = std::map<std::string, std::tuple<std::string, std::string, std::string>>;

// The map is keyed by the original text alone, so a text present in two groups would show just its
// last row. The tables compared through it hold each original once.
Seen SeenRows(const hxLocalization& loc) {
    Seen seen;
    for (const hxLocRow& row : loc.Rows())
        seen[row[0]] = std::make_tuple(row[Cols::kGroupColumn], row[Cols::kLinkColumn], row[3]);
    return seen;
}

// Get and GetC put a text in the empty group, LOC_GET_STRING in the file's name plus "_msg",
// LOC_GET_PICITEM in "inventory", and LOC_GET_SCRSTRING in the group it names. LOC_GET_HOITEM
// counts only beside an AddHiddenObject call, whose widget name leads to the picture. A line break
// inside a text becomes a space, outer spaces are trimmed, and a blank text gives no row.
const char* const kSource = R"(void TScreen_01::Init() {
    Say(Loc.Get("Hello there"));
    Title(Loc.GetC("Options"));
    AddHiddenObject("key", 3, LOC_GET_HOITEM("Old key"));
    Note(LOC_GET_HOITEM("No call on this line"));
    Msg(LOC_GET_STRING("The door is
locked"));
    Give(LOC_GET_PICITEM("wheel", "Wheel"));
    Show(LOC_GET_SCRSTRING("Extras_Screen", "Bonus"));
    Bad(Loc.Get(
        "Not on the tag's line"));
    Say(Loc.Get("  spaced  "));
    Say(Loc.Get("   "));
}
)";

struct ExportFixture {
    testing_support::TempDir src, data;
    ExportFixture() {
        src.Write("game/Screen_01.cpp", kSource);
        // Files ending in ".cpp.orig" are scanned as sources too, unlike the dot folder and the
        // .txt file below.
        src.Write("game/Backup.cpp.orig", "Loc.Get(\"From the backup\")");
        src.Write("game/.git/x.cpp", "Loc.Get(\"In a dot folder\")");
        src.Write("game/notes.txt", "Loc.Get(\"Not a source\")");
        // Of this layout's texts just the first one of "label" is collected: "Second" is a further
        // text of the same widget and "Nested" sits in a widget inside another.
        data.Write("screen/Screen_01/layout.xml",
                   "<WidgetLayout>"
                   "<Widget name=\"key\"><Image value=\"screen\\Screen_01\\key_pic\"/></Widget>"
                   "<Widget name=\"label\"><Text value=\"Caf\xC3\xA9 open\"/><Text value=\"Second\"/></Widget>"
                   "<Widget name=\"box\"><Widget name=\"inner\"><Text value=\"Nested\"/></Widget></Widget>"
                   "</WidgetLayout>");
        data.Write("screen/Screen_01/key_pic.png", "png");
        data.Write("screen/Screen_01/anim.xml", "<Animation><Widget><Text value=\"Anim\"/></Widget></Animation>");
        // The deeper layout is searched before the folder's own.
        data.Write("screen/inventory/layout.xml",
                   "<WidgetLayout><Widget name=\"wheel\"><Image value=\"other\"/></Widget></WidgetLayout>");
        // No picture file exists under this path, so the link ends in ".jpg", while key_pic gets
        // ".png" from the file written above.
        data.Write("screen/inventory/items/layout.xml",
                   "<WidgetLayout><Widget name=\"wheel\"><Image value=\"pics\\wheel\"/></Widget></WidgetLayout>");
        data.Write("screen/trailer_01_1/text", "1\nFirst phrase\r\n3\n4\n5\nSecond phrase\n7\n8\n");
        data.Write("screen/Trailer1/part_2/text", "a\nDeep\nc");
        Zestra::InitGroupFileSystem(data.Path());
    }
    ~ExportFixture() { Zestra::ReleaseGroupFileSystem(); }
    // RemoveUnseenRows has to come after both scans; between them it would drop rows that only the
    // layouts or trailers still use.
    void Export(hxLocalization& loc) {
        loc.BeginScan();
        EXPECT_TRUE(loc.ScanSources(src.Path()));
        EXPECT_TRUE(loc.ScanLayouts(data.Path() + "screen\\"));
        loc.RemoveUnseenRows();
    }
};

} // namespace

TEST(WorkbookExport, CollectsSourceLayoutAndTrailerTextsDropsTheUnseenAndReadsBack) {
    ExportFixture f;
    hxLocalization loc;
    loc.m_iWorkbookFormat = 2;
    loc.InsertRow(LocRow("Hello there!", "", 3, "Hallo!"));         // reworded in punctuation only
    loc.InsertRow(LocRow("Gone", "screen_01_msg", 3, "Weg"));       // no longer in the game
    loc.InsertRow(LocRow("Bonus", "old_group", 3, "Zugabe"));       // moved to another group: a new row
    f.Export(loc);

    const std::string base = f.data.Path();
    // "Hello there!" keeps its old spelling and its German, because the scanned text without the
    // mark counts as the same key. "Bonus" loses "Zugabe", since the row in its new group starts
    // empty.
    const Seen expected = {
        {"Hello there!", {"", "", "Hallo!"}},
        {"Options", {"", "", ""}},
        {"Old key", {"screen_01", base + "screen\\Screen_01\\key_pic.png", ""}},
        {"The door is locked", {"screen_01_msg", "", ""}},
        {"Wheel", {"inventory", base + "pics\\wheel.jpg", ""}},
        {"Bonus", {"Extras_Screen", "", ""}},
        {"spaced", {"", "", ""}},
        {"From the backup", {"", "", ""}},
        {"Caf\xE9 open", {"screen_01_layout", "", ""}},
        {"First phrase", {"trailer_trailer_01_1", "", ""}},
        {"Second phrase", {"trailer_trailer_01_1", "", ""}},
        {"Deep", {"trailer_trailer1_part_2", "", ""}},
    };
    EXPECT_EQ(SeenRows(loc), expected);

    ASSERT_TRUE(loc.SaveWorkbook(base + "loc.xml"));
    EXPECT_EQ(f.data.Read("loc.xml").find(">C<"), std::string::npos); // the seen flag stays in memory
    hxLocalization read;
    read.m_iWorkbookFormat = 2;
    ASSERT_TRUE(read.LoadWorkbook(base + "loc.xml"));
    // The empty group comes back under its written name.
    Seen reread = expected;
    for (auto& entry : reread)
        if (std::get<0>(entry.second).empty())
            std::get<0>(entry.second) = "Common";
    EXPECT_EQ(SeenRows(read), reread);
}

TEST(WorkbookExport, CommonTextLeavesInventoryNamesTheirOwnRow) {
    hxLocalization loc;
    loc.InsertRow(LocRow("Apple", "inventory", 3, "Apfel"));
    loc.InsertRow(LocRow("Rope", "screen_02_msg", 3, "Seil"));
    loc.BeginScan();
    loc.AddScannedText("Apple", "inventory", "");
    // The inventory row is not taken over, so this adds a second "Apple" with the empty group;
    // with "Rope" and the "x" row that makes four.
    loc.AddScannedText("Apple", "", "");
    loc.AddScannedText("Rope", "", ""); // any other group's row is taken over
    // The carriage return and the line feed each become a space and the end is trimmed, which
    // gives "Line  one" with two spaces.
    loc.AddScannedText("Line\r\none ", "x", "");
    loc.RemoveUnseenRows();
    ASSERT_EQ(loc.Rows().size(), 4u);
    // Language 2 reads column 3, since column 0 holds the original and language 0 starts at column
    // 1.
    loc.SetLanguage(2);
    EXPECT_STREQ(loc.GetInventoryName("Apple"), "Apfel");
    ASSERT_NE(loc.FindRow("Rope", ""), nullptr);
    EXPECT_EQ((*loc.FindRow("Rope", ""))[Cols::kGroupColumn], "");
    EXPECT_EQ((*loc.FindRow("Rope", ""))[3], "Seil");
    EXPECT_NE(loc.FindRow("Line  one", "x"), nullptr);
    loc.SetLanguage(0);
}

TEST(WorkbookExport, MissingFoldersAreReported) {
    hxLocalization loc;
    testing_support::TempDir dir;
    EXPECT_FALSE(loc.ScanSources(dir.Path() + "nothing\\"));
    EXPECT_FALSE(loc.ScanLayouts(dir.Path() + "screen\\"));
}

namespace {

const char* const kHead =
    "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">"
    "<Worksheet ss:Name=\"LocKit\"><Table>"
    "<Row><Cell><Data>Original (DONT EDIT!!!)</Data></Cell><Cell><Data>ENGLISH</Data></Cell></Row>";
const char* const kTail = "</Table></Worksheet></Workbook>\n";

// After the jump to cell 4 the next two cells follow on, so the Dutch text is cell 6, which is
// column 5. The German and French fillers would show up in the table if the import merged more
// than Dutch.
std::string ImportRow(const std::string& key, const std::string& dutch, const std::string& group) {
    return "<Row><Cell><Data>" + key + "</Data></Cell><Cell ss:Index=\"4\"><Data>Deutsch</Data></Cell>"
           "<Cell><Data>Francais</Data></Cell><Cell><Data>" + dutch + "</Data></Cell>"
           "<Cell ss:Index=\"18\"><Data>" + group + "</Data></Cell></Row>";
}

} // namespace

TEST(WorkbookImport, MergesOnlyTheDutchColumnIntoMatchingRows) {
    testing_support::TempDir dir;
    hxLocalization loc;
    loc.m_iWorkbookFormat = 2;
    loc.InsertRow(LocRow("Open the door", "screen_01_msg", 5, "old1"));
    loc.InsertRow(LocRow("Open the door", "screen_02_msg", 5, "old2"));
    loc.InsertRow(LocRow("Take it", "screen_01_msg", 5, "keep"));
    loc.InsertRow(LocRow("Wait", "screen_03_msg", 5, "short"));
    loc.InsertRow(LocRow("Wait!", "screen_03_msg", 5, "long"));
    loc.InsertRow(LocRow("Tree", "inventory", 5, "boom"));
    loc.InsertRow(LocRow("Unrelated", "screen_04_msg", 5, "same"));
    dir.Write("loc_fr_nl.xml", std::string(kHead) + ImportRow("Open the door", "Deur openen", "Common") +
                                   ImportRow("Take it.", "Neem het", "screen_01_msg") +
                                   ImportRow("Wait!", "Wacht!", "screen_03_msg") + ImportRow("Tree", "", "inventory") +
                                   ImportRow("Not in the table", "Niets", "Common") +
                                   ImportRow("Unrelated", "other group", "screen_01_msg") +
                                   ImportRow("Unrelated", "no group", "") + kTail);
    ASSERT_TRUE(loc.ImportWorkbook(dir.Path() + "loc_fr_nl.xml"));

    struct Case {
        const char* key;
        const char* group;
        const char* dutch;
    } cases[] = {
        {"Open the door", "screen_01_msg", "Deur openen"}, // "Common" reaches every group
        {"Open the door", "screen_02_msg", "Deur openen"},
        {"Take it", "screen_01_msg", "Neem het"},          // equal only as a key
        {"Wait", "screen_03_msg", "short"},                // the exact row wins over an earlier key-equal one
        {"Wait!", "screen_03_msg", "Wacht!"},
        {"Tree", "inventory", ""},                         // an empty cell empties the translation
        {"Unrelated", "screen_04_msg", "same"},            // other group, or no group cell
    };
    ASSERT_EQ(loc.Rows().size(), 7u); // nothing inserted
    for (const Case& c : cases) {
        // Compares text and group exactly instead of calling FindRow, which is looser: with an
        // empty group it also finds a row of another group, as the format one test below relies
        // on.
        const hxLocRow* found = nullptr;
        for (const hxLocRow& row : loc.Rows())
            if (row[0] == c.key && row[Cols::kGroupColumn] == c.group)
                found = &row;
        ASSERT_NE(found, nullptr) << c.key;
        EXPECT_EQ((*found)[5], c.dutch) << c.key << " " << c.group;
        EXPECT_EQ((*found)[3], "") << c.key; // only the Dutch column
        EXPECT_EQ((*found)[4], "") << c.key;
    }
    EXPECT_FALSE(loc.ImportWorkbook(dir.Path() + "missing.xml"));
}

TEST(WorkbookImport, FormatOneHonoursCellIndexAndCommonSheets) {
    testing_support::TempDir dir;
    hxLocalization loc;
    loc.m_iWorkbookFormat = 1;
    loc.InsertRow(LocRow("Take it", "screen_01_msg"));
    loc.InsertRow(LocRow("Go", "screen_05_msg"));
    dir.Write("loc_fr_nl.xml",
              "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">"
              "<Worksheet ss:Name=\"Screen_01_MSG\"><Table>"
              "<Row><Cell><Data>Take it</Data></Cell><Cell ss:Index=\"5\"/><Cell><Data>Neem</Data></Cell></Row>"
              "</Table></Worksheet><Worksheet ss:Name=\"Common texts\"><Table>"
              "<Row><Cell><Data>Go</Data></Cell><Cell ss:Index=\"6\"><Data>Ga</Data></Cell></Row>"
              "</Table></Worksheet></Workbook>");
    ASSERT_TRUE(loc.ImportWorkbook(dir.Path() + "loc_fr_nl.xml"));
    EXPECT_EQ((*loc.FindRow("Take it", "screen_01_msg"))[5], "Neem");
    EXPECT_EQ((*loc.FindRow("Go", ""))[5], "Ga");
}

TEST(CharMap, LettersDigitsPunctuationAndEveryKoreanCodeUnitOnce) {
    testing_support::TempDir dir;
    std::string base;
    // The file is UTF-16 with the low byte first, so each of these 66 characters is followed by a
    // zero byte: 132 bytes, in ascending order.
    for (char c : std::string("()/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\\abcdefghijklmnopqrstuvwxyz")) {
        base += c;
        base += '\0';
    }
    hxLocalization loc;
    ASSERT_TRUE(loc.WriteCharMap(dir.Path() + "chars.txt"));
    EXPECT_EQ(dir.Read("chars.txt"), base);
    ASSERT_EQ(base.size(), 132u);

    // U+C548 twice, 'a' again and U+1F600 as its two surrogate halves.
    loc.InsertRow(LocRow("Wait", "", 6, "\xEC\x95\x88\xEC\x95\x88" "a\xF0\x9F\x98\x80"));
    ASSERT_TRUE(loc.WriteCharMap(dir.Path() + "chars.txt"));
    // U+C548 becomes 48 C5 and U+1F600 becomes the halves D83D and DE00, stored as 3D D8 00 DE.
    // The length is given because the bytes contain a zero, which would otherwise end the string
    // early.
    EXPECT_EQ(dir.Read("chars.txt"), base + std::string("\x48\xC5\x3D\xD8\x00\xDE", 6));
    EXPECT_FALSE(loc.WriteCharMap(dir.Path() + "no/such/folder/chars.txt"));
}

} // namespace workbook_tools_test
