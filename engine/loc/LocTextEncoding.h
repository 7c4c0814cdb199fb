#pragma once
// Text encodings of the localisation. Narrow texts are held in their language's code page
// (Windows-1251 for Russian, UTF-8 for Korean and Japanese, Windows-1252 for every other
// language and for the original texts); wide text is UTF-16 in char16_t. Characters a
// single-byte code page lacks become '?'.
#include <string>

// The system code page here is Windows-1252.
std::u16string AnsiToWide(const std::string& text);
// Windows-1251 when cp1251 is 1, Windows-1252 otherwise.
std::u16string CodePageToWide(const std::string& text, int cp1251);
// Empty when the text is not UTF-8; the result ends at the first zero character.
std::u16string Utf8ToWide(const std::string& text);

// One byte per character; a surrogate pair (a character beyond U+FFFF) gives one '?'.
std::string WideToAnsi(const std::u16string& text);
std::string WideToCodePage(const std::u16string& text, int cp1251);
// A lone surrogate half becomes U+FFFD.
std::string WideToUtf8(const std::u16string& text);

// Stored text of the current language to UTF-8 and back, for saved games. Each language
// uses its own code page, so a Russian text survives on any system.
std::string LocToUtf8(const std::string& text);
std::string LocFromUtf8(const std::string& text);

// Workbook cells: the UTF-8 text of column c as the table stores it, and back.
std::string LocCellFromUtf8(const std::string& utf8, int column);
std::string LocCellToUtf8(const std::string& stored, int column);
