/*
 * Exercises tuning values that are read back from tagged calls in source files while the program
 * runs. A test writes a source file, registers a record for a file and line, calls the reparse,
 * then looks at the record or at the message box that was shown. Records, named values and the
 * message box service are shared by the process, so a fixture resets them around each test that
 * reparses.
 */
#include "framework/ModVals.h"

#include "tests/support/TestSupport.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Zestra;

namespace {

// The body of the destructor runs before the members are destroyed, so the service is unset while
// the boxes object still exists.
struct ModValsTest : ::testing::Test {
    ModValsTest() {
        ResetModVals();
        platform::SetMessageBoxService(&boxes);
    }
    ~ModValsTest() override {
        platform::SetMessageBoxService(nullptr);
        ResetModVals();
        ModValNamedValues().clear();
    }
    platform::HeadlessMessageBoxes boxes;
    testing_support::TempDir dir;
};

} // namespace

TEST_F(ModValsTest, NothingTaggedWarnsNoChangesWithNoneParsed) {
    EXPECT_FALSE(ReparseModVals());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("MODVAL WARNING!", boxes.shown[0].caption);
    EXPECT_EQ("WARNING: No file changes detected.  Files parsed: \r\n  none", boxes.shown[0].text);
    // The mask 0xF0 keeps the icon bits of the flags and ignores the button bits.
    EXPECT_EQ(unsigned(platform::MB_ICONWARNING), boxes.shown[0].flags & 0xF0);
}

TEST_F(ModValsTest, SourceValuesAreReadFromTagCalls) {
    std::string path = dir.Write("tune.cpp", "int a = M(0x10);\n"
                                             "double b = M2(2.5f);\n"
                                             "const char* c = M(\"x\\ty\");\n"
                                             "// int d = M(99);\n"
                                             "int e = XM(3) + (M(7));\n"
                                             "/* M(1)\n M(2) */ int f = M(-4);\n");
    // The pointers are kept across later registrations and the reparse, so records must not move
    // once they are registered.
    ModValRecord* a = RegisterModVal(path, 1, 0);
    ModValRecord* b = RegisterModVal(path, 2, 0);
    ModValRecord* c = RegisterModVal(path, 3, 0);
    ModValRecord* d = RegisterModVal(path, 4, 0);
    ModValRecord* e = RegisterModVal(path, 5, 0);
    ModValRecord* f = RegisterModVal(path, 7, 0);
    // The first reparse counts the sources as changed when they are newer than the program.
    ReparseModVals();
    EXPECT_TRUE(a->set);
    EXPECT_EQ(16, a->intValue);
    EXPECT_DOUBLE_EQ(2.5, b->doubleValue);
    EXPECT_EQ("x\ty", c->stringValue);
    EXPECT_FALSE(d->set);
    EXPECT_EQ(7, e->intValue);
    EXPECT_EQ(-4, f->intValue);

    // Unchanged since: the warning lists the parsed file.
    boxes.shown.clear();
    EXPECT_FALSE(ReparseModVals());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("WARNING: No file changes detected.  Files parsed: \r\n  " + path, boxes.shown[0].text);
}

TEST_F(ModValsTest, FailuresShowTheirMessage) {
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"int a = M(abc);\n", " on line 1.  Parsing Error."},
        {"const char* s = \"open;\n", " on line 1: Error parsing quotes"},
        {"int a; /* open\n\n", " on line 2: Error parsing c comment"},
        {"int a; // open \\\n", " on line 1: Error parsing c++ comment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Each case reuses the name bad.cpp, so the record of the previous case has to go first.
        ResetModVals();
        boxes.shown.clear();
        std::string path = dir.Write("bad.cpp", c.source);
        RegisterModVal(path, 1, 0);
        EXPECT_FALSE(ReparseModVals());
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ("MODVAL ERROR", boxes.shown[0].caption);
        EXPECT_EQ("ERROR in " + path + c.message, boxes.shown[0].text);
    }
    ResetModVals();
    boxes.shown.clear();
    RegisterModVal(dir.Path() + "missing.cpp", 1, 0);
    EXPECT_FALSE(ReparseModVals());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("MODVAL ERROR!", boxes.shown[0].caption);
}

// The parsers take the text after the opening bracket and need the closing one right behind the
// value: "12 )" fails on its blank, and the failure sets the result to 0.
TEST(ModValParseTest, ArgumentsAndDescriptorTexts) {
    int i = 1;
    EXPECT_TRUE(ParseModValInt("0X1f)", i));
    EXPECT_EQ(31, i);
    EXPECT_FALSE(ParseModValInt("12 )", i));
    EXPECT_EQ(0, i);
    ModValNamedValues()["LIMIT"] = 40;
    EXPECT_TRUE(ParseModValInt("LIMIT)", i));
    EXPECT_EQ(40, i);
    ModValNamedValues().clear();
    double d = 1;
    EXPECT_TRUE(ParseModValDouble("-0.25)", d));
    EXPECT_DOUBLE_EQ(-0.25, d);
    EXPECT_FALSE(ParseModValDouble("1.5e3)", d));
    std::string s;
    EXPECT_FALSE(ParseModValString("\"a\\qb\")", s));
    EXPECT_FALSE(ParseModValString("\"open", s));

    // The line and counter are cut from the end of the text, leaving the path in place. With no
    // path in front, as in "120,3", the split fails.
    std::string text = "src\\game.cpp120,3";
    int line = 0, counter = 0;
    EXPECT_TRUE(SplitModValLine(text, line, counter));
    EXPECT_EQ("src\\game.cpp", text);
    EXPECT_EQ(120, line);
    EXPECT_EQ(3, counter);
    std::string bare = "120,3";
    EXPECT_FALSE(SplitModValLine(bare, line, counter));
}
