#pragma once
// Conversions between the system's text forms: narrow text is Windows-1252,
// wide text is UTF-16 (char16_t), and the outside world (SDL, file names, fonts) speaks UTF-8.
#include <string>

namespace platform {

// Unicode code point of a Windows-1252 byte (undefined bytes map to the same code point).
char32_t Cp1252ToCodePoint(unsigned char byte);
// Windows-1252 byte of a code point; false when it has none.
bool CodePointToCp1252(char32_t cp, unsigned char& byte);

std::string Cp1252ToUtf8(const std::string& text);
// Characters without a Windows-1252 form become '?'.
std::string Utf8ToCp1252(const std::string& text);

std::u16string Cp1252ToUtf16(const std::string& text);
// False (and an empty result) when a character has no Windows-1252 form.
bool Utf16ToCp1252(const std::u16string& text, std::string& out);

// False (and an empty result) on malformed UTF-8.
bool Utf8ToUtf16(const std::string& text, std::u16string& out);
std::string Utf16ToUtf8(const std::u16string& text);

} // namespace platform
