#include "framework/files/FileNames.h"

#include <gtest/gtest.h>

using namespace Zestra;

namespace {

TEST(FileNames, WildcardMatchFollowsTheGroupRule) {
    struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "SCREEN_01", true},       // no dot needed: the name runs out first
        {"*.PNG", "A.PNG", true},
        {"*.PNG", "A.JPG", false},
        {"S?REEN", "SCREEN", true},
        {"S?REEN", "SXREEX", false},
        {"*_02", "SCREEN_02", true},
        {"*3", "SCREEN_01", true},        // the star took everything: the name is used up
        {"X*", "SCREEN", false},
        {"*", "A\\B", false},             // a star never crosses a backslash ...
        {"*\\B", "A\\B", true},           // ... unless one follows it
        {"abc", "ABC", false},            // case counts
        {"ABCD", "AB", true},             // either text running out ends the match
        {"", "ANY", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(FileNames, FileSearchMatchIsTheOperatingSystemRule) {
    struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "noext", true}, {"*.ogg", "A.OGG", true}, {"*.ogg", "a.ogg.bak", false}, {"a?c", "ABC", true},
        {"*b*", "abc", true},   {"*.txt", "txt", false},  {"exact.txt", "EXACT.TXT", true}, {"*", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSearchMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(FileNames, CompareNoCaseAndUpperCase) {
    EXPECT_EQ(CompareNoCase("Sounds\\a.ogg", "SOUNDS\\A.OGG"), 0);
    EXPECT_NE(CompareNoCase("abc", "abd"), 0);
    EXPECT_NE(CompareNoCase("abc", "ab"), 0);
    EXPECT_NE(CompareNoCase("", "a"), 0);
    EXPECT_EQ(StringToUpper("sounds\\caf\xe9.ogg"), "SOUNDS\\CAF\xe9.OGG"); // ASCII letters only
}

} // namespace
