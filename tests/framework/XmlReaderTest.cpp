/*
 * Checks a pull reader for XML that hands out one item per call: start, end, text, instruction or
 * comment. Most tests pass a whole document through a helper that collects the items and the final
 * error state, then compare names, attributes and sections. The reader is lenient in places, and
 * these tests fix which input it accepts and which error text and line it gives for the rest.
 */
#include "framework/XmlReader.h"

#include "framework/Utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Zestra;

namespace {

struct Read {
    std::vector<XmlItem> items;
    bool failed = false;
    std::string error;
    int line = 0;
};

// A false return means either the end of the input or an error, so the failure state is copied
// after the loop. Items read before an error are kept.
Read ReadAll(const std::string& text, bool comments = false) {
    XmlReader reader(comments);
    reader.OpenText(StringToWString(text), "res.xml");
    Read out;
    XmlItem item;
    while (reader.ReadItem(item))
        out.items.push_back(item);
    out.failed = reader.HasFailed();
    out.error = reader.ErrorText();
    out.line = reader.Line();
    return out;
}

std::string Describe(const XmlItem& item) {
    // Indexed by the item type, so the order must match the values of the type in XmlItem; a new
    // type needs an entry here too.
    static const char* kinds[] = {"none", "start", "end", "text", "pi", "comment"};
    return std::string(kinds[item.type]) + ":" + item.value;
}

std::vector<std::string> Kinds(const Read& r) {
    std::vector<std::string> out;
    for (const XmlItem& item : r.items)
        out.push_back(Describe(item));
    return out;
}

} // namespace

// A bare name such as z is stored with an empty value, not left out.
TEST(XmlReaderTest, AttributesComeInDocumentOrderWithQuotedUnquotedAndBareValues) {
    Read r = ReadAll("<a x=\"1 2\" y=3 z></a>");
    ASSERT_FALSE(r.failed) << r.error;
    ASSERT_EQ(2u, r.items.size());
    const XmlItem& a = r.items[0];
    EXPECT_EQ(XmlItem::TYPE_START, a.type);
    EXPECT_EQ("a", a.value);
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z"}), a.attributeOrder);
    EXPECT_EQ("1 2", a.attributes.at("x"));
    EXPECT_EQ("3", a.attributes.at("y"));
    EXPECT_EQ("", a.attributes.at("z"));
    EXPECT_EQ(XmlItem::TYPE_END, r.items[1].type);
}

// The slash may follow the name, a blank or a quoted value. In each form it must yield its own end
// item and must not stay behind as an attribute.
TEST(XmlReaderTest, ThreeSelfEndingFormsYieldStartAndEnd) {
    for (const char* text : {"<r><a/></r>", "<r><a /></r>", "<r><a k=\"v\"/></r>"}) {
        SCOPED_TRACE(text);
        Read r = ReadAll(text);
        ASSERT_FALSE(r.failed) << r.error;
        EXPECT_EQ((std::vector<std::string>{"start:r", "start:a", "end:a", "end:r"}), Kinds(r));
        // A start item carries the section around it, while an end item still includes the element
        // being closed.
        EXPECT_EQ("r", r.items[1].section);
        EXPECT_EQ("r/a", r.items[2].section);
        const std::string* k = r.items[1].FindAttribute("k");
        if (std::string(text).find('k') != std::string::npos) {
            ASSERT_NE(nullptr, k);
            EXPECT_EQ("v", *k);
        }
        EXPECT_EQ(0u, r.items[1].attributes.count("/"));
    }
}

TEST(XmlReaderTest, SectionsTrackOpenElements) {
    Read r = ReadAll("<res><group><Image path=\"a.png\"/></group></res>");
    ASSERT_FALSE(r.failed) << r.error;
    ASSERT_EQ(6u, r.items.size());
    EXPECT_EQ("", r.items[0].section);
    EXPECT_EQ("res", r.items[1].section);
    EXPECT_EQ("res/group", r.items[2].section);
    EXPECT_EQ("res/group/Image", r.items[3].section);
    EXPECT_EQ("res/group", r.items[4].section);
    EXPECT_EQ("res", r.items[5].section);
}

// The items are start t, text, end t, start v, end v, so index 3 is the second element. A second
// top-level element is accepted.
TEST(XmlReaderTest, TextCollapsesWhiteSpaceAndDecodesEntities) {
    Read r = ReadAll("<t>  one   two\n\tthree  </t><v a=\"&lt;b&gt; &amp; &quot;\"/>");
    ASSERT_FALSE(r.failed) << r.error;
    ASSERT_GE(r.items.size(), 4u);
    EXPECT_EQ(XmlItem::TYPE_TEXT, r.items[1].type);
    EXPECT_EQ("one two three", r.items[1].value);
    EXPECT_EQ("<b> & \"", r.items[3].attributes.at("a"));
}

// The first blank after the comment's opening is consumed but the one before its end is kept,
// hence "note here " with a trailing blank.
TEST(XmlReaderTest, CommentsAndInstructions) {
    const char* text = "<?xml version=\"1.0\"?><!-- note here --><a/><!--x-->";
    Read skipped = ReadAll("<?xml version=\"1.0\"?><!-- note here --><a/>");
    ASSERT_FALSE(skipped.failed) << skipped.error;
    EXPECT_EQ((std::vector<std::string>{"pi:xml", "start:a", "end:a"}), Kinds(skipped));
    EXPECT_EQ(" version=\"1.0\"", skipped.items[0].instruction);

    // The text ends inside the element made from the last comment, yet the read does not fail:
    // elements still open at the end of the input are no error here.
    Read kept = ReadAll(text, true);
    ASSERT_FALSE(kept.failed) << kept.error;
    ASSERT_GE(kept.items.size(), 5u);
    EXPECT_EQ(XmlItem::TYPE_COMMENT, kept.items[1].type);
    EXPECT_EQ("note here ", kept.items[1].instruction);
    // Without white space after its opening, a comment reads as a start tag.
    EXPECT_EQ(XmlItem::TYPE_START, kept.items[4].type);
    EXPECT_EQ("!--x--", kept.items[4].value);
}

TEST(XmlReaderTest, ErrorsCarryTheirTextAndLine) {
    struct Case {
        const char* text;
        const char* error;
        int line;
    } cases[] = {
        {"<a>\n<b>\n</a>", "End 'a' Doesn't Match Start 'b'", 3},
        {"<a></b>", "End 'b' Doesn't Match Start 'a'", 1},
        {"</a>", "Unexpected End", 1},
        {"<a>\n\n<b", "Unexpected End of File", 3},
        {"<a <b>", "Unexpected '<'", 1},
        {"<a>x > y</a>", "Unexpected '>'", 1},
        {"<a\x01>", "Illegal Character", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Read r = ReadAll(c.text);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(c.error, r.error);
        EXPECT_EQ(c.line, r.line);
    }
}

// The same bad character gives different errors by position: after a "<" it is reported as the end
// of the file, as the very first character as illegal.
TEST(XmlReaderTest, BadCharacterFromTheSource) {
    XmlReader reader;
    int calls = 0;
    reader.Open(
        [&](char16_t& c) {
            // The first call delivers "<" and each later one reports a bad character.
            if (calls++ == 0) {
                c = u'<';
                return XmlReader::CharResult::Char;
            }
            return XmlReader::CharResult::Bad;
        },
        "f.xml");
    XmlItem item;
    EXPECT_FALSE(reader.ReadItem(item));
    EXPECT_EQ("Unexpected End of File", reader.ErrorText());

    XmlReader first;
    first.Open([](char16_t&) { return XmlReader::CharResult::Bad; }, "f.xml");
    EXPECT_FALSE(first.ReadItem(item));
    EXPECT_EQ("Illegal Character", first.ErrorText());
    EXPECT_EQ("f.xml", first.FileName());
}

// White space after the last end tag produces no text item.
TEST(XmlReaderTest, CleanEndIsNoError) {
    Read r = ReadAll("<a></a>\n  ");
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(2u, r.items.size());
}

// Every level yields one start item until the limit, so the number of items equals the greatest
// depth allowed.
TEST(XmlReaderTest, DeepNestIsRefused) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    Read r = ReadAll(text);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ("Nesting Too Deep", r.error);
    EXPECT_EQ(size_t(XmlReader::kMaxDepth), r.items.size());
}

// A repeated name returns false and overwrites the value, but is listed again in the order. The
// name "/" is accepted without being listed.
TEST(XmlItemTest, RepeatedAttributeNameIsListedPerOccurrence) {
    XmlItem item;
    EXPECT_TRUE(item.SetAttribute("a", "1"));
    EXPECT_FALSE(item.SetAttribute("a", "2"));
    EXPECT_TRUE(item.SetAttribute("/", ""));
    EXPECT_EQ("2", item.attributes["a"]);
    EXPECT_EQ((std::vector<std::string>{"a", "a"}), item.attributeOrder);
}
