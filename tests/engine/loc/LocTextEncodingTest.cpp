/*
 * Checks the conversions between stored bytes, UTF-16 and UTF-8, from single characters up to
 * whole workbook cells and saved texts. The two single-byte code pages are compared byte by byte
 * with the system's iconv, and the other tests use fixed samples shared at the top. Workbook cells
 * get their encoding from a column number passed in, while saved texts follow a global text
 * language, which the last test changes and sets back to 0.
 */
#include "engine/loc/LocTextEncoding.h"
#include "framework/TextLanguage.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The system's own conversion of one byte, as the reference.
std::u16string IconvToWide(const char* codePage, unsigned char byte) {
    // The byte order is spelled out, so iconv writes no byte order mark and the bytes can be
    // joined in a known order below.
    iconv_t cd = iconv_open("UTF-16LE", codePage);
    char in[1] = {char(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is looked at, so the failing path releases it too.
    iconv_close(cd);
    // iconv reports a byte it cannot convert as size_t(-1); the empty result tells the caller that
    // the page has no such character.
    if (done == size_t(-1))
        return std::u16string();
    std::u16string wide;
    for (char* p = out; p < outPtr; p += 2)
        wide += char16_t((unsigned char)p[0] | (unsigned char)p[1] << 8);
    return wide;
}

const std::string kKorean = "\xEC\x95\x88\xEB\x85\x95"; // two syllables
const std::string kRussianUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"; // Privet in Cyrillic
// The same word as above, one byte a letter instead of two.
const std::string kRussian1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kEllipsis = "\xE2\x80\xA6";
const std::string kRightQuote = "\xE2\x80\x99";

} // namespace

TEST(LocEncodings, SingleByteCodePagesMatchTheSystemTablesBothWays) {
    struct CodePage {
        const char* name;
        // Passed on as the second argument of the conversions: 1 selects CP1251 and 0 selects
        // CP1252.
        int flag;
    } pages[] = {{"CP1251", 1}, {"CP1252", 0}};
    for (const CodePage& page : pages) {
        int checked = 0;
        // Zero is left out because the conversions treat it as the end of the text.
        for (int byte = 1; byte < 256; ++byte) {
            std::u16string reference = IconvToWide(page.name, (unsigned char)byte);
            if (reference.empty())
                continue; // undefined in the code page
            std::string narrow(1, char(byte));
            ASSERT_EQ(CodePageToWide(narrow, page.flag), reference) << page.name << " byte " << byte;
            ASSERT_EQ(WideToCodePage(reference, page.flag), narrow) << page.name << " byte " << byte;
            ++checked;
        }
        // CP1252 leaves five of the 255 bytes undefined, which makes 250. Without the check, an
        // iconv that converted nothing would skip every byte and pass.
        EXPECT_GE(checked, 250) << page.name;
    }
    EXPECT_EQ(AnsiToWide("Caf\xE9 \x80"), u"Caf\u00E9 \u20AC");
    EXPECT_EQ(WideToAnsi(u"Caf\u00E9 \u20AC"), "Caf\xE9 \x80");
}

TEST(LocEncodings, UnmappableCharactersSurrogatesAndFailures) {
    // A character the page lacks becomes a question mark and the text goes on; the same letter has
    // a byte of its own, 0xC6, in the Cyrillic page.
    EXPECT_EQ(WideToCodePage(u"\u0416x", 0), "?x");
    EXPECT_EQ(WideToCodePage(u"\u0416x", 1), "\xC6x");
    EXPECT_EQ(WideToCodePage(u"\u00E9", 1), "?");
    // A character beyond U+FFFF travels as a surrogate pair.
    std::string emoji = "\xF0\x9F\x98\x80";
    std::u16string wide = Utf8ToWide(emoji);
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(wide, (std::u16string{char16_t(0xD83D), char16_t(0xDE00)}));
    EXPECT_EQ(WideToUtf8(wide), emoji);
    // The pair counts as one character and gives one question mark, not two.
    EXPECT_EQ(WideToCodePage(u"a" + wide + u"b", 0), "a?b");
    // Half a pair has no UTF-8 form and is replaced by U+FFFD.
    EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD"); // a lone half
    EXPECT_EQ(Utf8ToWide(kKorean), u"\uC548\uB155");
    EXPECT_EQ(WideToUtf8(Utf8ToWide(kKorean)), kKorean);
    EXPECT_EQ(Utf8ToWide("abc\xC3"), u"");                 // malformed: nothing
    EXPECT_EQ(Utf8ToWide(std::string("ab\0cd", 5)), u"ab"); // up to the first zero
    EXPECT_EQ(CodePageToWide(std::string("ab\0cd", 5), 0), u"ab");
    for (int flag : {0, 1}) {
        EXPECT_EQ(CodePageToWide("", flag), u"");
        EXPECT_EQ(WideToCodePage(u"", flag), "");
    }
    EXPECT_EQ(Utf8ToWide(""), u"");
    EXPECT_EQ(WideToUtf8(u""), "");
    // Long enough to show that the length is not bound to a small fixed buffer.
    std::string longText(100000, 'x');
    EXPECT_EQ(WideToUtf8(Utf8ToWide(longText)), longText);
}

TEST(LocEncodings, WorkbookCellsByColumn) {
    struct Case {
        // The column decides both the encoding and the punctuation: column 0 keeps the ellipsis
        // and curly quote as single bytes, while columns 2, 3 and 6 get plain dots and quotes.
        // Column 2 is stored in CP1251 and columns 6 and 7 as UTF-8; Korean in the single-byte
        // column 1 is lost, one question mark a syllable.
        int column;
        std::string utf8, stored;
    } cases[] = {
        {0, "Wait" + kEllipsis + " don" + kRightQuote + "t", "Wait\x85 don\x92t"}, // originals unchanged
        {3, "Warte" + kEllipsis + " nicht" + kRightQuote, "Warte... nicht'"},
        {2, kRussianUtf8 + kEllipsis, kRussian1251 + "..."},
        {6, kKorean + kEllipsis, kKorean + "..."},
        {7, kKorean, kKorean},
        {1, kKorean, "??"},
        {5, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocCellFromUtf8(c.utf8, c.column), c.stored) << "column " << c.column;
    EXPECT_EQ(LocCellToUtf8(kRussian1251, 2), kRussianUtf8);
    // A stored ellipsis byte comes back as the real character.
    EXPECT_EQ(LocCellToUtf8("Wait\x85", 0), "Wait" + kEllipsis);
    EXPECT_EQ(LocCellToUtf8(kKorean, 6), kKorean);
    EXPECT_EQ(LocCellToUtf8("Gr\xFC\xDF", 3), "Gr\xC3\xBC\xC3\x9F");
}

TEST(LocEncodings, SavedTextsUseTheLanguagesOwnCodePage) {
    struct Case {
        // One less than the workbook column of the same language: Russian is 1 here and column 2
        // there.
        unsigned char language;
        std::string stored, utf8;
    } cases[] = {
        {0, "Caf\xE9", "Caf\xC3\xA9"},
        {1, kRussian1251, kRussianUtf8},
        {2, "Gr\xFC\xDF", "Gr\xC3\xBC\xC3\x9F"},
        {5, kKorean, kKorean},
        {6, kKorean, kKorean},
    };
    for (const Case& c : cases) {
        // Set before each pair of calls, since neither conversion takes a language.
        Zestra::SetTextLanguage(c.language);
        // Printed as a number; an unsigned char would appear as a character.
        EXPECT_EQ(LocToUtf8(c.stored), c.utf8) << int(c.language);
        EXPECT_EQ(LocFromUtf8(c.utf8), c.stored) << int(c.language);
    }
    Zestra::SetTextLanguage(0);
}
