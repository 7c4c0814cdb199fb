#pragma once
// System fonts, standing in for GDI fonts: a face is picked by family, weight and
// slant (substitutes are fine: "Tahoma" may give DejaVu Sans) and renders
// Windows-1252 text as grey-scale coverage. The real service uses fontconfig and
// FreeType and needs no display; the headless twin draws fixed boxes, so tests can
// count pixels exactly.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct FontRequest {
    std::string face;
    int pixelHeight = 0; // the character (em) height, as GDI's negative heights mean
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int charset = 0; // kept for callers; the text is always Windows-1252
};

// A bitmap of 32-bit pixels 0x00RRGGBB (the alpha byte is left alone).
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0; // in pixels
};

class FontFace {
public:
    virtual ~FontFace() = default;
    // Pixels from the top of a line to the baseline, and the whole line height.
    virtual int Ascent() const = 0;
    virtual int Height() const = 0;
    // The width the text advances, in pixels.
    virtual int TextWidth(const std::string& text) = 0;
    // Writes the text with the top of its line at (x, y): each pixel moves toward rgb by
    // the glyph's coverage. Pixels outside the target are not touched.
    virtual void DrawText(const std::string& text, int x, int y, uint32_t rgb, const PixelTarget& target) = 0;
    // The family actually used.
    virtual std::string FamilyName() const = 0;
};

class FontService {
public:
    virtual ~FontService() = default;
    // Never null: a face that cannot be found falls back to any face there is, and
    // with no face at all to one that measures and draws nothing.
    virtual std::unique_ptr<FontFace> CreateFace(const FontRequest& request) = 0;
    // Vertical pixels per inch of the screen.
    virtual int PixelsPerInch() const { return 96; }
};

// fontconfig and FreeType.
class FreeTypeFontService : public FontService {
public:
    FreeTypeFontService();
    ~FreeTypeFontService() override;
    std::unique_ptr<FontFace> CreateFace(const FontRequest& request) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Every character but the blank is a box of width pixelHeight / 2 whose last column is
// half covered; the advance is pixelHeight / 2 + 1. Ascent pixelHeight, height
// pixelHeight * 5 / 4. Underline: the row below the baseline.
class HeadlessFontService : public FontService {
public:
    std::unique_ptr<FontFace> CreateFace(const FontRequest& request) override;
};

// A pixel moved toward rgb by coverage 0-255 (its alpha byte kept).
uint32_t BlendCoverage(uint32_t pixel, uint32_t rgb, int coverage);

// The service of the process: the real one unless a test installed another (null
// restores the real one).
FontService& GetFontService();
void SetFontService(FontService* service);

} // namespace platform
