#pragma once
// The bitmap font: draws from a shared layered description, selecting and scaling its
// layers for the font's point size, scale and tags. Two languages are drawn per 16-bit
// character from paged glyph tables, all others per byte through the character map.
#include "framework/graphics/fonts/Font.h"

#include <array>
#include <cstdint>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace Zestra {

class FontData;
class FontLayerSpec;
class Image;
class DisplayInfo;

// One selected layer of a font, with the image its glyphs are drawn from.
class ActiveFontLayer {
public:
    using Page = std::array<IntRect, 256>;

    ActiveFontLayer() = default;
    // An owned (scaled) image is copied; the layer's own image is shared.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    FontLayerSpec* layer = nullptr;
    Image* image = nullptr;
    bool ownsImage = false;
    IntRect rects[256];
    std::unique_ptr<Page> pages[256]; // wide-character languages only
};

class ImageFont : public Font {
public:
    // From a descriptor; a path starting with "fonts\" is read from the folder of the
    // current language ("fonts\LANG<n>\").
    ImageFont(DisplayInfo* app, const std::string& descriptorPath);
    // From a glyph strip the caller keeps and a widths file.
    ImageFont(Image* glyphStrip, const std::string& widthsPath);
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int StringWidth(const std::string& text) const override;
    int CharWidth(char c) const override;
    int CharWidthKern(char c, char previous) const override;
    void DrawString(Graphics* graphics, int x, int y, const std::string& text, const Color& color,
                    const IntRect& clip) override;
    Font* Duplicate() const override;

    virtual void GenerateActiveLayers();
    // rects (may be null) receives each glyph's drawn rectangle; width (may be null) the
    // distance the pen moved.
    virtual void DrawStringSingleByte(Graphics* graphics, int x, int y, const std::string& text,
                                      const Color& color, const IntRect& clip, std::vector<IntRect>* rects,
                                      int* width);
    virtual void DrawStringWide(Graphics* graphics, int x, int y, const std::string& text, const Color& color,
                                const IntRect& clip, std::vector<IntRect>* rects, int* width);
    virtual int CharWidthWide(unsigned code) const;
    virtual void SetPointSize(int size);
    virtual int GetPointSize() const { return pointSize; }
    virtual void SetScale(double value);
    virtual int GetDefaultPointSize() const;
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    // The descriptor's define as text; empty when there is none.
    virtual std::string GetDefine(const std::string& name);
    // Rebuilds the active layers when the size, scale or tags changed.
    virtual void Prepare();

    FontData* GetDescription() const { return description; }
    const std::vector<std::unique_ptr<ActiveFontLayer>>& GetActiveLayers() const { return activeLayers; }
    double GetScale() const { return scale; }

    // The glyph draws one call collects before they are drawn in order.
    static constexpr int kCommandPool = 4096;

private:
    // Under the glyph draw lock: empties the pool and the outputs; false when the
    // description did not load.
    // Saves the graphics' colorize flag and sets it.
    bool StartGlyphDraw(Graphics* graphics, std::vector<IntRect>* rects, int* width, bool& colorize);
    // Draws the pool and restores the graphics' colour and colorize flag.
    void FinishGlyphDraw(Graphics* graphics, bool colorize);
    void PrepareConst() const { const_cast<ImageFont*>(this)->Prepare(); }
    // The layer's scale factor for measuring and drawing.
    double LayerFactor(const ActiveFontLayer& active) const;

    // Active layers made for another size, scale or tags, with the metrics they gave.
    struct LayerSet {
        int pointSize = 0;
        double scale = 1.0;
        std::vector<std::string> tags;
        std::vector<std::pair<const Image*, int>> sources; // each layer's image and its change count
        std::vector<std::unique_ptr<ActiveFontLayer>> layers;
        int ascent = 0, ascentPadding = 0, height = 0, lineSpacingOffset = 0;
        uint64_t used = 0;
        int64_t ownedPixels = 0;
    };
    static constexpr size_t kKeptLayerSets = 8;
    static constexpr int64_t kKeptLayerPixels = int64_t(1) << 22;
    static std::vector<std::pair<const Image*, int>> SourcesOf(const std::vector<std::unique_ptr<ActiveFontLayer>>& layers);

    FontData* description = nullptr;
    int pointSize = 0;
    std::vector<std::string> tags; // upper-cased
    bool activeLayersValid = false;
    std::vector<std::unique_ptr<ActiveFontLayer>> activeLayers;
    double scale = 1.0;
    // Labels sharing a font at different scales switch it back and forth at every paint:
    // the layers of the last few keys are kept instead of being scaled again.
    bool currentKeyed_ = false; // current_ holds the key the active layers were made for
    LayerSet current_;
    std::vector<LayerSet> keptSets_;
    uint64_t keptClock_ = 0;
};

} // namespace Zestra
