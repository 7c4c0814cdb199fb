#include "framework/files/XmlFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

std::string Nest(int levels, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

} // namespace

TEST(XmlFile, NestingIsCountedOnlyForRealElements) {
    EXPECT_TRUE(Zestra::XmlNestingWithin(Nest(50), 50));
    EXPECT_FALSE(Zestra::XmlNestingWithin(Nest(51), 50));
    // Empty elements, comments, CDATA and quoted '>' add nothing.
    std::string noise = "<b/><!-- <a><a> --><![CDATA[<a><a>]]><c x=\"/>\" y='>'/>";
    EXPECT_TRUE(Zestra::XmlNestingWithin(Nest(50, noise + noise), 50));
    EXPECT_TRUE(Zestra::XmlNestingWithin("<?xml ?><a><b></b><b></b></a>", 2));
}

TEST(XmlFile, DocumentsTooDeepOrTooLargeAreRefusedUnparsed) {
    testing_support::TempDir dir;
    TiXmlDocument doc;
    EXPECT_TRUE(Zestra::LoadXmlDocument(dir.Write("ok.xml", Nest(50)), doc, 1 << 20));
    TiXmlDocument deep;
    // Far deeper than the parser's recursion could survive.
    EXPECT_FALSE(Zestra::LoadXmlDocument(dir.Write("deep.xml", Nest(300000)), deep, 8 << 20));
    TiXmlDocument large;
    EXPECT_FALSE(Zestra::LoadXmlDocument(dir.Write("large.xml", Nest(10)), large, 20));
    TiXmlDocument missing;
    EXPECT_FALSE(Zestra::LoadXmlDocument(dir.Path() + "missing.xml", missing, 1 << 20));
}
