/*
 * Exercises the text table: how keys are compared, how a source file names its group, which row a
 * lookup picks, and in what order rows are kept. The lookup tests share a small table, filled in
 * SetUp with German as the language, in which some keys appear in several groups and most rows
 * have no Korean. A lookup starts from the group asked for, and the tests pin down when it may go
 * on to other groups and when it gives the asked text back.
 */
#include "engine/loc/hxLocalization.h"

#include <gtest/gtest.h>

namespace {

const int kGerman = 2;

hxLocRow Row(const std::string& key, const std::string& group, const std::string& german = "",
             const std::string& korean = "") {
    // Columns not filled below stay empty, which a lookup takes as not translated.
    hxLocRow row(hxLocalization::kColumns);
    row[0] = key;
    // Column 0 holds the key, so a language is found one column after its number: German, 2, in
    // column 3 and Korean, 5, in column 6.
    row[kGerman + 1] = german;
    row[5 + 1] = korean;
    row[hxLocalization::kGroupColumn] = group;
    return row;
}

class Lookups : public ::testing::Test {
protected:
    void SetUp() override {
        loc.InsertRow(Row("It doesn't work here", "cursor_msg", "Geht hier nicht"));
        loc.InsertRow(Row("Wheel", "inventory", "Rad"));
        loc.InsertRow(Row("Slingshot", "screen_02h1", "Schleuder"));
        loc.InsertRow(Row("Open the door", "screen_02_msg", "Mach die T\xFCr auf"));
        // Inserted before the Common row with the same key, and equal keys keep that order, so a
        // lookup across groups meets this one first.
        loc.InsertRow(Row("Hello", "trailer_trailer_01_1", "Hallo"));
        loc.InsertRow(Row("Hello", "Common", "Servus"));
        loc.InsertRow(Row("Bye", "Common", "Tsch\xFC\xDF", "\xEC\x95\x88\xEB\x85\x95"));
        loc.InsertRow(Row("...", "Common", "Punkte"));
        loc.SetLanguage(kGerman);
    }
    void TearDown() override { loc.SetLanguage(0); }
    hxLocalization loc;
};

} // namespace

TEST(LocKeys, EqualWhenLettersDigitsUnderscoresAndHyphensAgreeApartFromCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"It doesn't work here...", "it doesnt work here", true},
        {"A_b-C 1", "a_B-c1", true},
        {"a_b", "ab", false},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"", "... !?", true},
        {"1", "2", false},
        {"\xC9t\xE9", "\xE9T\xC9", true},  // Windows-1252 letters fold too
        {"\x8A\x9F", "\x9A\xFF", true},    // S and Y with caron/diaeresis
        {"a\xD7" "b", "ab", true},          // the multiplication sign is no letter
        {"\xDF", "ss", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocKeysEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Asked the other way round as well, because a key that is the beginning of the other must
        // fail from either side.
        EXPECT_EQ(LocKeysEqual(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(LocKeys, GroupOfASourceFileIsItsLowerCasedBaseName) {
    struct Case {
        const char* path;
        const char* group;
    } cases[] = {
        {".\\Screen_01.cpp", "screen_01"},
        {".\\Screen_01P1.cpp", "screen_01p1"},
        {"src\\Old.Screen.cpp", "oldscreen"},
        {".\\Makefile", ""},
        {"Cursor.cpp", "cursor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hxLocalization::GroupOfSourceFile(c.path), c.group) << c.path;
}

TEST_F(Lookups, MessagesHiddenObjectsAndInventoryNames) {
    // The file name gives cursor, and the row lies in cursor_msg; the trailing dots of the asked
    // text do not count.
    EXPECT_STREQ(loc.GetMessage(".\\Cursor.cpp", "It doesn't work here..."), "Geht hier nicht");
    // Hidden objects use the file's group as it is, screen_02h1, without the ending that messages
    // have.
    EXPECT_STREQ(loc.GetHiddenObjectName(".\\Screen_02H1.cpp", "Slingshot"), "Schleuder");
    // A message asked for in another scene's group is still found...
    EXPECT_STREQ(loc.GetMessage(".\\Screen_03.cpp", "Open the door"), "Mach die T\xFCr auf");
    // ...but inventory names come only from the inventory group.
    EXPECT_STREQ(loc.GetInventoryName("wheel"), "Rad");
    EXPECT_STREQ(loc.GetInventoryName("Slingshot"), "Slingshot");
    // Same text and group as the line above, but the general lookup goes on to other groups.
    EXPECT_STREQ(loc.Lookup("Slingshot", "inventory"), "Schleuder");
}

TEST_F(Lookups, CommonTextsTakeTheFirstRowInTableOrder) {
    EXPECT_EQ(loc.Get("Hello"), "Hallo");
    EXPECT_STREQ(loc.GetC("hello!"), "Hallo");
    // A match in the group asked for wins over an earlier row elsewhere.
    EXPECT_STREQ(loc.Lookup("Hello", "Common"), "Servus");
    // A key that sorts first wins although it came later; a key sorting after does not.
    loc.InsertRow(Row("Hello!", "Common", "Moin"));
    EXPECT_EQ(loc.Get("hello"), "Hallo");
    // The apostrophe sorts before the letter o, so this row moves ahead of both Hello rows
    // although the keys compare as equal.
    loc.InsertRow(Row("Hell'o", "Common", "Tach"));
    EXPECT_EQ(loc.Get("hello"), "Tach");
    auto it = loc.Rows().begin();
    // No check for the end is needed, as the row was inserted just above.
    while ((*it)[0] != "Hell'o")
        ++it;
    loc.EraseRow(it);
    EXPECT_EQ(loc.Get("hello"), "Hallo");
}

TEST_F(Lookups, UntranslatedEmptyAndMissingTextsShowWhatWasAsked) {
    const char* missing = "Not in the table";
    // Two char pointers are compared here, not their texts: the very pointer passed in comes back.
    // A caller must therefore keep the asked text alive as long as it uses the result.
    EXPECT_EQ(loc.GetC(missing), missing);
    EXPECT_EQ(loc.Lookup(missing, "screen_02_msg"), missing);
    EXPECT_EQ(loc.GetInventoryName(missing), missing);
    EXPECT_EQ(loc.Get(missing), missing);
    const char* empty = "";
    EXPECT_EQ(loc.GetC(empty), empty);
    EXPECT_EQ(loc.Lookup(empty, "x"), empty);
    EXPECT_EQ(loc.Get(""), "Punkte"); // the first row without a significant character
    loc.SetLanguage(5);
    EXPECT_EQ(loc.Get("Hello"), "Hello"); // no Korean: the original, not English
    EXPECT_EQ(loc.Get("Bye"), "\xEC\x95\x88\xEB\x85\x95");
}

TEST_F(Lookups, ShowingOriginalsSparesRowsFoundInAnotherGroup) {
    // Originals replace translations where the row was found in the group asked for. The last two
    // checks ask for one text from its own scene and from another, and the second still gets
    // German.
    loc.m_bShowOriginals = 1;
    EXPECT_EQ(loc.Get("Bye"), "Bye");
    EXPECT_STREQ(loc.GetInventoryName("Wheel"), "Wheel");
    EXPECT_STREQ(loc.GetMessage(".\\Screen_02.cpp", "Open the door"), "Open the door");
    EXPECT_STREQ(loc.GetMessage(".\\Screen_03.cpp", "Open the door"), "Mach die T\xFCr auf");
}

TEST(LocTable, RowsAreKeptInKeyOrderWithEqualKeysInInsertionOrder) {
    hxLocalization loc;
    loc.InsertRow({"b"});
    loc.InsertRow(Row("a", "one"));
    loc.InsertRow(Row("a", "two"));
    // Longer than the helper's rows, as the first one, with a single cell, is shorter; both end up
    // with kColumns cells.
    loc.InsertRow(hxLocRow(25, "x"));
    std::vector<std::string> order;
    for (const hxLocRow& row : loc.Rows()) {
        EXPECT_EQ(row.size(), size_t(hxLocalization::kColumns));
        order.push_back(row[0] + "/" + row[hxLocalization::kGroupColumn]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a/one", "a/two", "b/", "x/x"}));
    // An empty group accepts a row from any group, and the first in table order is returned.
    EXPECT_EQ((*loc.FindRow("A", ""))[hxLocalization::kGroupColumn], "one");
    EXPECT_EQ((*loc.FindRow("A", "two"))[hxLocalization::kGroupColumn], "two");
    // FindRow itself does not go on to other groups and answers null when the named one has no
    // such key.
    EXPECT_EQ(loc.FindRow("A", "three"), nullptr);
}
