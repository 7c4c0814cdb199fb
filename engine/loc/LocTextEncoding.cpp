/*
 * Converts game text between UTF-8 and its stored form, which is UTF-8 or single bytes in
 * Windows-1251 or Windows-1252. Conversions between the single-byte forms and UTF-8 go through
 * UTF-16. The Loc functions choose the form by the current text language, the LocCell functions by
 * the column number alone. A character the code page lacks becomes a question mark, so going to
 * single bytes can lose text.
 */
#include "engine/loc/LocTextEncoding.h"

#include "framework/TextLanguage.h"
#include "platform/TextEncoding.h"

namespace {

const int kRussian = 1;

// Code points of the Windows-1251 bytes 0x80..0xBF (0xC0..0xFF are U+0410..U+044F). The one
// undefined byte, 0x98, keeps its own value.
const char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char16_t Cp1251ToWide(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte < 0xC0)
        return kCp1251High[byte - 0x80];
    // The letters lie in one unbroken run: 0xE0 is 0x20 past 0xC0 and gives U+0430.
    return char16_t(0x0410 + (byte - 0xC0));
}

bool WideToCp1251(char16_t c, unsigned char& byte) {
    if (c < 0x80) {
        byte = (unsigned char)c;
        return true;
    }
    if (c >= 0x0410 && c <= 0x044F) {
        byte = (unsigned char)(0xC0 + (c - 0x0410));
        return true;
    }
    // The table is searched backwards from value to index: U+0451 is found at 56 and gives byte
    // 0xB8.
    for (int i = 0; i < 64; ++i) {
        if (kCp1251High[i] == c) {
            byte = (unsigned char)(0x80 + i);
            return true;
        }
    }
    return false;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Single-byte stored columns read from a workbook lose the typographic ellipsis and the
// right single quote, which fonts of the game may lack.
void PlainPunctuation(std::string& text) {
    // Bytes 0x85 and 0x92 mean the same in both code pages, so one pass serves either. In UTF-8
    // they can be parts of other characters, so such text must not come here.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if ((unsigned char)c == 0x85)
            out += "...";
        else if ((unsigned char)c == 0x92)
            out += '\'';
        else
            out += c;
    }
    text.swap(out);
}

bool IsUtf8Column(int column) { return column == 6 || column == 7; }
int CodePageOfColumn(int column) { return column == 2 ? 1 : 0; }

} // namespace

std::u16string AnsiToWide(const std::string& text) { return CodePageToWide(text, 0); }

std::u16string CodePageToWide(const std::string& text, int cp1251) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) {
        // A zero ends the text, as in a C string; Utf8ToWide below cuts at the same place.
        if (c == 0)
            break;
        out += cp1251 == 1 ? Cp1251ToWide((unsigned char)c) : char16_t(platform::Cp1252ToCodePoint((unsigned char)c));
    }
    return out;
}

std::u16string Utf8ToWide(const std::string& text) {
    // The qualifier matters: without it the function would call itself.
    std::u16string out = Zestra::Utf8ToWide(text);
    size_t zero = out.find(char16_t(0));
    if (zero != std::u16string::npos)
        out.resize(zero);
    return out;
}

std::string WideToAnsi(const std::u16string& text) { return WideToCodePage(text, 0); }

std::string WideToCodePage(const std::u16string& text, int cp1251) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A surrogate pair is one character outside both code pages, so it gives one question mark
        // instead of two.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out += '?';
            ++i;
            continue;
        }
        unsigned char byte;
        bool mapped = cp1251 == 1 ? WideToCp1251(c, byte) : platform::CodePointToCp1252(c, byte);
        out += mapped ? char(byte) : '?';
    }
    return out;
}

std::string WideToUtf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

std::string LocToUtf8(const std::string& text) {
    unsigned char language = Zestra::GetTextLanguage();
    if (Zestra::IsUtf8Language(language))
        return text;
    return WideToUtf8(CodePageToWide(text, language == kRussian ? 1 : 0));
}

std::string LocFromUtf8(const std::string& text) {
    unsigned char language = Zestra::GetTextLanguage();
    if (Zestra::IsUtf8Language(language))
        return text;
    return WideToCodePage(Utf8ToWide(text), language == kRussian ? 1 : 0);
}

std::string LocCellFromUtf8(const std::string& utf8, int column) {
    // Plain ASCII (most cells, the empty ones too) reads the same in every column's form.
    size_t ascii = 0;
    // The cast is needed because a signed char would make bytes from 0x80 up negative and pass
    // them as ASCII.
    while (ascii < utf8.size() && (unsigned char)utf8[ascii] < 0x80 && utf8[ascii] != '\0')
        ++ascii;
    if (ascii == utf8.size() || utf8[ascii] == '\0')
        return utf8.substr(0, ascii);
    std::u16string wide = Utf8ToWide(utf8);
    // Column 0 skips PlainPunctuation, so its ellipsis and right quote stay single bytes.
    if (column == 0)
        return WideToCodePage(wide, 0);
    // Only the ellipsis is spelled out in these columns; the right single quote is kept.
    if (IsUtf8Column(column)) {
        std::u16string plain;
        plain.reserve(wide.size());
        for (char16_t c : wide) {
            if (c == 0x2026)
                plain += u"...";
            else
                plain += c;
        }
        return WideToUtf8(plain);
    }
    // U+0410 becomes 0xC0 in column 2 but a question mark in column 3, which is Windows-1252.
    std::string stored = WideToCodePage(wide, CodePageOfColumn(column));
    PlainPunctuation(stored);
    return stored;
}

// Undoes the encoding only: an ellipsis stored as three dots comes back as three dots.
std::string LocCellToUtf8(const std::string& stored, int column) {
    if (IsUtf8Column(column))
        return stored;
    return WideToUtf8(CodePageToWide(stored, CodePageOfColumn(column)));
}
