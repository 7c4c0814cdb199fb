#pragma once
// Bitmap fonts for the sample data and the tests: renders a free system font into a glyph
// strip image (white glyphs, coverage in alpha), a widths file and a descriptor that
// maps the same strip.
#include <string>
#include <vector>

namespace sampledata {

struct BitmapFontSpec {
    std::string face = "DejaVu Sans";
    int pixelHeight = 16;
    // The characters of the strip, in order; the blank is given its advance only.
    std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?'-";
    // Written as the default point size and the layer's point size when not 0.
    int pointSize = 0;
    // Appended to the descriptor after the layer "Main" is complete.
    std::string extraCommands;
};

struct BitmapFontFiles {
    // Names relative to the folder given to MakeBitmapFont, with backslashes.
    std::string image, widths, descriptor;
    int ascent = 0, height = 0, spaceWidth = 0;
    std::vector<int> widthsInOrder; // one per character of the spec, blank excluded
};

// Writes <name>.png, <name>_widths.txt and <name>.txt below the real folder (in its
// sub-folder subFolder, which may be empty, e.g. "fonts/LANG0"). The files are made with
// the real font service, whatever service the process has installed.
BitmapFontFiles MakeBitmapFont(const std::string& folder, const std::string& subFolder, const std::string& name,
                               const BitmapFontSpec& spec = BitmapFontSpec());

// A character as the descriptor writes it in a quoted list.
std::string QuoteDescriptorChar(char c);

} // namespace sampledata
