/*
 * Converts text between Windows-1252, UTF-8 and UTF-16 by taking each character through its
 * Unicode code point. One table serves both directions for the bytes 0x80 to 0x9F, and one strict
 * decoder serves both readers of UTF-8. Utf8ToCp1252 puts '?' for what it cannot convert, while
 * the functions returning bool give up and leave the result empty.
 */
#include "platform/TextEncoding.h"

namespace platform {

namespace {
// Code points of the bytes 0x80..0x9F; the five undefined bytes keep their own value.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Expects a code point up to 0x10FFFF that is no surrogate, since nothing is checked here. 0x20AC
// takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at i; false on malformed input.
bool DecodeUtf8(const std::string& s, size_t& i, char32_t& cp) {
    unsigned char c = (unsigned char)s[i];
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else return false;
    // A sequence cut off by the end of the string fails before its missing bytes are read. On
    // every failure i stays put, so the caller decides how far to skip.
    if (i + extra >= s.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = (unsigned char)s[i + k];
        if ((d & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (d & 0x3F);
    }
    static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Refuses values written longer than needed (C0 80 would decode to 0, below the minimum 0x80
    // for two bytes), values past the Unicode range and encoded surrogates.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += extra + 1;
    return true;
}
} // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

bool CodePointToCp1252(char32_t cp, unsigned char& byte) {
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
        byte = (unsigned char)cp;
        return true;
    }
    // 0x20AC is found at index 0 and gives byte 0x80. The code point 0x80 is not in the table and
    // so has no byte, whereas 0x81 maps to itself.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp) {
            byte = (unsigned char)(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        AppendUtf8(out, Cp1252ToCodePoint(c));
    return out;
}

std::string Utf8ToCp1252(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        unsigned char b;
        if (!DecodeUtf8(text, i, cp)) {
            out += '?';
            // Skipping a single byte lets decoding pick up again at the next valid character; a
            // lone E2 82 at the end therefore yields two '?'.
            ++i;
            continue;
        }
        out += CodePointToCp1252(cp, b) ? char(b) : '?';
    }
    return out;
}

std::u16string Cp1252ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        out += char16_t(Cp1252ToCodePoint(c));
    return out;
}

bool Utf16ToCp1252(const std::u16string& text, std::string& out) {
    out.clear();
    for (char16_t c : text) {
        unsigned char b;
        // Both halves of a surrogate pair fail here, so a character beyond 0xFFFF makes the whole
        // conversion fail.
        if (!CodePointToCp1252(c, b)) {
            out.clear();
            return false;
        }
        out += char(b);
    }
    return true;
}

bool Utf8ToUtf16(const std::string& text, std::u16string& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        if (!DecodeUtf8(text, i, cp)) {
            out.clear();
            return false;
        }
        if (cp >= 0x10000) {
            // The 20 bits left after the subtraction are split in two tens: 0x1F600 leaves 0xF600,
            // which gives D83D and DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return true;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // The length is tested before the next unit is read, so a high surrogate at the very end
        // counts as lone. D83D DE00 joins to 0x1F600, and the extra step of i keeps the low half
        // from being read again.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD; // lone surrogate
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace platform
