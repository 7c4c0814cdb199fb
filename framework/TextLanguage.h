#pragma once
// The language column of the localisation table (0-12) that texts are shown in.
// It lives here, below the engine layer, because the framework's fonts and the main
// window follow it; the localisation table sets it.
#include <string>

namespace Zestra {

unsigned char GetTextLanguage();
void SetTextLanguage(unsigned char index);

// Languages 5 and 6 (Korean, Japanese) keep their texts in UTF-8 and are drawn per
// 16-bit character.
inline bool IsUtf8Language(unsigned char index) { return index == 5 || index == 6; }

// UTF-8 text as wide text; empty when it does not convert.
std::u16string Utf8ToWide(const std::string& text);

} // namespace Zestra
