// Widths files: a glyph strip font from the 64 x 32 strip and the input as its widths
// file, measured and drawn.
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "fuzz/FuzzSupport.h"

#include <string>

namespace {

// Builds the strip on the first call and returns the same image from then on; it is never freed,
// so each run's font can point at it.
Zestra::MemoryImage* Strip() {
    static Zestra::MemoryImage* strip = [] {
        auto* image = new Zestra::MemoryImage(nullptr);
        image->Create(64, 32);
        uint32_t* bits = image->GetBits();
        // Stripes three pixels wide: pixels 0 to 2 are zero, 3 to 5 opaque white. As 64 is not a
        // multiple of 3 they shift from row to row, and row 1 opens with two white pixels.
        for (int i = 0; i < 64 * 32; ++i)
            bits[i] = (i / 3) % 2 ? 0xFFFFFFFFu : 0;
        image->MarkBitsChanged();
        return image;
    }();
    return strip;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialize();
    Strip();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile("widths.txt", data, size);
    Zestra::ImageFont font(Strip(), "widths.txt");
    const std::string text = "The quick brown fox, 0123456789 AVAWAY! \xE9\xFF";
    font.StringWidth(text);
    Zestra::MemoryImage target(nullptr);
    target.Create(48, 24);
    Zestra::Graphics graphics(&target);
    // Starts left of the clip rectangle and near its bottom edge, so glyphs get cut.
    font.DrawString(&graphics, -5, 20, text, Zestra::Color(255, 0, 0, 255), Zestra::IntRect(0, 0, 48, 24));
    // Size and scale change after the font has already drawn, so the second draw uses new settings
    // on a font in use.
    font.SetPointSize(7);
    font.SetScale(1.5);
    font.DrawString(&graphics, 3, 12, text, Zestra::Color(0, 0, 255, 255), Zestra::IntRect(0, 0, 48, 24));
    return 0;
}
