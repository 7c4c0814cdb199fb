/*
 * Gives fonts that override nothing a harmless default: text has no width, single characters
 * measure as one-character strings, and drawing does nothing.
 */
#include "framework/graphics/fonts/Font.h"

namespace Zestra {

int Font::StringWidth(const std::string&) const { return 0; }

int Font::CharWidth(char c) const { return StringWidth(std::string(1, c)); }

int Font::CharWidthKern(char c, char) const { return CharWidth(c); }

void Font::DrawString(Graphics*, int, int, const std::string&, const Color&, const IntRect&) {}

} // namespace Zestra
