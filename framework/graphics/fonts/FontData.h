#pragma once
// The loaded form of one bitmap font: a character map, the defines of its descriptor
// and an ordered list of layers, each a set of glyph rectangles on one image with
// metrics, colours, tags and a point-size range. Shared by the image fonts made from
// it, which count their references in it.
#include "framework/graphics/Color.h"
#include "framework/graphics/fonts/DescParser.h"
#include "framework/graphics/SharedImage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zestra {

class Image;
class DisplayInfo;
class FontData;

struct GlyphEntry {
    int x = 0, y = 0, width = 0, height = 0; // the glyph's pixels in the layer image
    int offsetX = 0, offsetY = 0;
    int8_t kerning[256] = {}; // indexed by the character that follows
    int advance = 0;          // 0: the glyph is absent
    int order = 0;            // lower draws first
};

using GlyphPage = std::vector<GlyphEntry>; // 256 entries

class FontLayerSpec {
public:
    FontLayerSpec() = default;
    // A copy shares the image and starts without glyph pages.
    FontLayerSpec(const FontLayerSpec& other);
    FontLayerSpec& operator=(const FontLayerSpec&) = delete;

    // The entry of a character code: below 256 the one-byte entry, else entry (low
    // byte) of page (high byte), made on first use.
    GlyphEntry& EntryForCode(unsigned code);
    const GlyphPage* GetPage(int index) const { return pages[index].get(); }
    Image* GetImage() const { return image.GetImage(); }

    FontData* owner = nullptr;
    std::vector<std::string> requiredTags, excludedTags; // upper-cased
    GlyphEntry glyphs[256];
    std::unique_ptr<GlyphPage> pages[256];
    Color colorMult{255, 255, 255, 255};
    Color colorAdd{0, 0, 0, 0};
    SharedImageHandle image;
    int drawMode = -1; // -1 leaves the drawing context's mode
    int offsetX = 0, offsetY = 0;
    int spacing = 0;
    int lowestPointSize = -1, highestPointSize = -1;
    int pointSize = 0; // 0: suits every size
    int ascent = 0, ascentPadding = 0, height = 0;
    int defaultHeight = 0;
    int lineSpacingOffset = 0;
    int baseOrder = 0;
};

class FontData : public DescParser {
public:
    // A description holds at most this many layers, and this many glyph pages over all
    // its layers; a command that would make more fails ("Too Many Layers", "Too Many
    // Glyph Pages").
    static constexpr size_t kMaxLayers = 64;
    static constexpr int kMaxGlyphPages = 1024;

    FontData();
    ~FontData() override;

    bool ReportError(const std::string& message) override;
    bool ExecuteCommand(ListDataElement* command) override;

    // Runs the descriptor; true even when it failed (see loaded).
    bool LoadDescription(DisplayInfo* app, const std::string& path);
    // One layer from a strip of glyphs side by side and a widths file read through
    // the group file system; the caller keeps the image.
    bool LoadFromGlyphStrip(Image* image, const std::string& widthsPath);

    bool LookupLayer(const DataElement* element, FontLayerSpec*& out);
    bool ResolveColor(const DataElement* element, Color& out);

    bool loaded = false;
    int refCount = 0;
    DisplayInfo* app = nullptr;
    int defaultPointSize = 0;
    uint8_t charMap[256];
    std::vector<std::unique_ptr<FontLayerSpec>> layers; // selection and drawing order
    std::map<std::string, FontLayerSpec*> layerNames;    // upper-cased
    std::string path;
    std::string errorPrefix;

private:
    friend struct FontCommands;

    FontLayerSpec* AddLayer(const std::string& name, FontLayerSpec* copyOf);
    // The entry of a character code in the layer; null (reported) when it would need a
    // glyph page beyond kMaxGlyphPages.
    GlyphEntry* Entry(FontLayerSpec& layer, unsigned code);
    bool SetLayerImage(FontLayerSpec& layer, const std::string& file);
    bool SetImageMap(FontLayerSpec& layer, const std::vector<std::string>& chars, const ListDataElement& rects);

    int glyphPages = 0;
};

} // namespace Zestra
