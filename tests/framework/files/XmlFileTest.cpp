#include "framework/files/XmlFile.h"
#include "tests/support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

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

// Bytes whose end meets a page nobody may read: a parser that reads past them faults.
class AtPageEnd {
public:
    explicit AtPageEnd(const std::string& bytes) : page_(size_t(::sysconf(_SC_PAGESIZE))) {
        void* base = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED || bytes.size() > page_)
            return;
        base_ = static_cast<char*>(base);
        ::mprotect(base_ + page_, page_, PROT_NONE);
        data_ = base_ + page_ - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    ~AtPageEnd() {
        if (base_)
            ::munmap(base_, 2 * page_);
    }
    const char* Data() const { return data_; }

private:
    size_t page_;
    char* base_ = nullptr;
    char* data_ = nullptr;
};

// Texts that end inside a UTF-8 character: the parser takes the lead byte's length.
const char* const kCutCharacters[] = {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xF0"};

std::string CutText(const char* tail) { return std::string("<?xml version=\"1.0\"?><GameApp><t>x") + tail; }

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

TEST(XmlFile, NestingCannotBeHiddenFromTheCount) {
    // Stray closing tags at the top level are skipped by the parser: they must not
    // lower the count either.
    std::string stray;
    for (int i = 0; i < 100; ++i)
        stray += "</a>";
    EXPECT_FALSE(Zestra::XmlNestingWithin(stray + Nest(51), 50));
    EXPECT_TRUE(Zestra::XmlNestingWithin(stray + Nest(50), 50));
    // A '<' that starts no element ends at its first '>', quotes or not: the parser
    // reads the elements after it.
    EXPECT_FALSE(Zestra::XmlNestingWithin("<1 x=\"" + Nest(52) + "\">", 50));
    EXPECT_FALSE(Zestra::XmlNestingWithin("<?pi x=\"" + Nest(52) + "\"?>", 50));

    testing_support::TempDir dir;
    TiXmlDocument doc;
    EXPECT_FALSE(Zestra::LoadXmlDocument(dir.Write("stray.xml", stray + Nest(300000)), doc, 8 << 20));
}

TEST(XmlFile, TextEndingInsideACharacterIsParsedWithinItsBuffer) {
    // A UTF-8 lead byte as the last byte: the parser steps over the following bytes.
    for (const char* tail : {"\xC3", "\xE2\x82", "\xF0\x9F\x98"}) {
        TiXmlDocument doc;
        EXPECT_FALSE(
            Zestra::ParseXmlText(std::string("<?xml version=\"1.0\"?><a>x") + tail, doc, Zestra::XmlEncoding::Utf8));
    }
    TiXmlDocument doc;
    ASSERT_TRUE(Zestra::ParseXmlText("<a v=\"\xC3\xA9\"/>", doc, Zestra::XmlEncoding::Utf8));
    EXPECT_STREQ(doc.FirstChildElement("a")->Attribute("v"), "\xC3\xA9");
}

TEST(XmlFile, ThePaddingHoldsEveryReadPastTheText) {
    for (const char* tail : kCutCharacters) {
        AtPageEnd padded(CutText(tail) + std::string(1 + Zestra::kXmlParsePadding, '\0'));
        ASSERT_NE(padded.Data(), nullptr);
        TiXmlDocument doc;
        doc.Parse(padded.Data(), nullptr, TIXML_ENCODING_UTF8);
        EXPECT_TRUE(doc.Error());
    }
}

TEST(XmlFileDeathTest, WithoutThePaddingTheParserReadsPastTheText) {
    // Why every text goes through ParseXmlText: TinyXML itself reads past the zero.
    auto faulted = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; };
    EXPECT_EXIT(
        {
            AtPageEnd bare(CutText("\xC3") + std::string(1, '\0'));
            TiXmlDocument doc;
            doc.Parse(bare.Data(), nullptr, TIXML_ENCODING_UTF8);
            ::_exit(0);
        },
        faulted, "");
}
