/*
 * Draws the wanted characters side by side into one strip with a real system font and writes it as
 * a PNG, with a widths file and a text descriptor that cuts the strip up again. The strip, both
 * width lists and the character list follow one glyph order, kept in two parallel lists; a glyph's
 * place is just the sum of the widths before it. The blank is left out of the strip and
 * contributes its advance alone.
 */
#include "tools/sampledata/FontMaker.h"

#include "framework/graphics/codecs/ImageLib.h"
#include "platform/SystemFonts.h"

#include <filesystem>
#include <fstream>

namespace sampledata {

// An apostrophe goes into double quotes and a backslash is doubled inside single ones; other
// characters get plain single quotes, so A becomes 'A'.
std::string QuoteDescriptorChar(char c) {
    if (c == '\'')
        return "\"'\"";
    if (c == '\\')
        return "'\\\\'";
    return std::string("'") + c + "'";
}

BitmapFontFiles MakeBitmapFont(const std::string& folder, const std::string& subFolder, const std::string& name,
                               const BitmapFontSpec& spec) {
    platform::FreeTypeFontService service;
    platform::FontRequest request;
    request.face = spec.face;
    request.pixelHeight = spec.pixelHeight;
    auto face = service.CreateFace(request);

    BitmapFontFiles out;
    out.ascent = face->Ascent();
    out.height = face->Height();
    out.spaceWidth = face->TextWidth(" ");
    // From here glyphs[i] and widthsInOrder[i] belong together; both skip the blank, so an index
    // into spec.chars would not fit them.
    std::string glyphs;
    for (char c : spec.chars)
        if (c != ' ') {
            glyphs += c;
            out.widthsInOrder.push_back(face->TextWidth(std::string(1, c)));
        }
    int stripWidth = 0;
    for (int w : out.widthsInOrder)
        stripWidth += w;

    // White on black: each channel then holds the coverage.
    std::vector<uint32_t> cells(size_t(stripWidth > 0 ? stripWidth : 1) * size_t(out.height), 0);
    int x = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        int w = out.widthsInOrder[i];
        // The cell starts x pixels into the first row but steps by the full strip width, so the
        // glyph lands straight in the shared buffer. With widths 10 and 7, the second cell covers
        // columns 10 to 16.
        platform::PixelTarget cell{cells.data() + x, w, out.height, stripWidth};
        face->DrawText(std::string(1, glyphs[i]), 0, 0, 0xFFFFFF, cell);
        x += w;
    }
    ImageLib::Image strip;
    strip.Allocate(stripWidth > 0 ? stripWidth : 1, out.height);
    // The lowest channel becomes alpha over white: grey 0x808080 turns into 0x80FFFFFF.
    for (size_t i = 0; i < strip.PixelCount(); ++i)
        strip.pixels[i] = ((cells[i] & 0xFF) << 24) | 0xFFFFFF;

    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    std::string prefix; // relative name prefix with backslashes
    // The disk path keeps forward slashes while the returned names use backslashes: "fonts/LANG0"
    // gives the prefix "fonts\LANG0\".
    if (!subFolder.empty()) {
        dir += subFolder + "/";
        for (char c : subFolder)
            prefix += c == '/' ? '\\' : c;
        prefix += '\\';
    }
    std::filesystem::create_directories(dir);
    ImageLib::SavePngImage(dir + name + ".png", strip);

    std::ofstream widths(dir + name + "_widths.txt", std::ios::binary);
    widths << out.spaceWidth << ' ' << out.ascent << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i)
        widths << glyphs[i] << ' ' << out.widthsInOrder[i] << "\n";

    // Both lists are built in one loop because the descriptor pairs characters, widths and
    // rectangles by position.
    std::string chars, list;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        chars += (i ? " " : "") + QuoteDescriptorChar(glyphs[i]);
        list += (i ? " " : "") + std::to_string(out.widthsInOrder[i]);
    }
    std::ofstream d(dir + name + ".txt", std::ios::binary);
    d << "# " << spec.face << " at " << spec.pixelHeight << " pixels\n";
    if (spec.pointSize)
        d << "SetDefaultPointSize " << spec.pointSize << ";\n";
    d << "Define Chars (" << chars << ");\n";
    d << "Define Widths (" << list << ");\n";
    d << "CreateHorzSpanRectList Rects (0 0 0 " << out.height << ") Widths;\n";
    d << "CreateLayer Main;\n";
    d << "LayerSetImage Main '" << name << ".png';\n";
    d << "LayerSetImageMap Main Chars Rects;\n";
    d << "LayerSetCharWidths Main Chars Widths;\n";
    d << "LayerSetCharWidths Main (' ') (" << out.spaceWidth << ");\n";
    d << "LayerSetAscent Main " << out.ascent << ";\n";
    d << "LayerSetHeight Main " << out.height << ";\n";
    if (spec.pointSize)
        d << "LayerSetPointSize Main " << spec.pointSize << ";\n";
    d << spec.extraCommands;

    out.image = prefix + name + ".png";
    out.widths = prefix + name + "_widths.txt";
    out.descriptor = prefix + name + ".txt";
    return out;
}

} // namespace sampledata
