/*
 * Draws and measures text with a bitmap font whose layers are picked by point size and tags and
 * scaled to fit. Setters only mark the active layers stale; Prepare, run before drawing or
 * measuring, fetches a matching kept set or has GenerateActiveLayers build one from the shared
 * description. Drawing walks the text once, queues a command per glyph and layer in a pool shared
 * by the image fonts, and paints the pool by glyph order at the end. In a UTF-8 language the text
 * is read as 16-bit codes looked up in glyph pages; otherwise each byte goes through the character
 * map and may be kerned.
 */
#include "framework/graphics/fonts/ImageFont.h"

#include "framework/Saturate.h"
#include "framework/TextLanguage.h"
#include "framework/Utilities.h"
#include "framework/files/FileNames.h"
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <mutex>

namespace Zestra {

namespace {

// One queued glyph, linked through next to the following one of the same order bucket. Commands
// live in the fixed pool below, so a pointer to one is good only until ResetBuckets lets the pool
// be filled again.
struct GlyphDrawCommand {
    Image* image;
    int x, y;
    IntRect source;
    int drawMode;
    Color color;
    GlyphDrawCommand* next;
};

// Shared by every image font; only used under the glyph draw lock, which a font holds
// for each whole string it draws (the drawing may take the display lock).
std::mutex g_glyphDrawLock;
GlyphDrawCommand g_commands[ImageFont::kCommandPool];
int g_commandCount = 0;
// Head and tail of each bucket's list. The tail lets NextCommand append without walking the list,
// which keeps glyphs of equal order in the sequence they were queued.
GlyphDrawCommand* g_bucketFirst[256];
GlyphDrawCommand* g_bucketLast[256];

// Cuts toward zero, so 10.5 gives 10 and -1.5 gives -1. Offsets and kerning below zero therefore
// shrink in size and don't round down.
inline int T(double v) { return int(v); }

// A layer is scaled by at most this factor (a negative or undefined one counts as 0), so
// that scaled measures stay within reach of an int.
constexpr double kMaxLayerScale = 64.0;
// The scaled glyph strips of one font's active layers hold at most this many pixels
// together; a layer past it keeps its measures but draws nothing.
constexpr int64_t kMaxScaledGlyphPixels = int64_t(1) << 21;
// Glyphs whose pen has gone this far are off every image and are not drawn.
constexpr int kFarthestGlyph = 1 << 30;

// The comparison is false for an undefined factor as well as for a negative one, which is why it
// is written as >= 0 and not as a test for < 0.
double BoundedScale(double factor) { return factor >= 0 ? std::min(factor, kMaxLayerScale) : 0.0; }

bool WideMode() { return IsUtf8Language(GetTextLanguage()); }

// Forgets the queued commands without drawing them. The commands themselves aren't cleared:
// NextCommand resets the link of each one it hands out.
void ResetBuckets() {
    g_commandCount = 0;
    std::fill(std::begin(g_bucketFirst), std::end(g_bucketFirst), nullptr);
    std::fill(std::begin(g_bucketLast), std::end(g_bucketLast), nullptr);
}

// Draws the collected commands, lowest order first, and empties the pool.
void DrawBuckets(Graphics* graphics) {
    for (int b = 0; b < 256; ++b) {
        for (GlyphDrawCommand* c = g_bucketFirst[b]; c; c = c->next) {
            // The mode is saved and put back around each command, so a layer with its own mode
            // doesn't pass it on to a following glyph whose mode is -1.
            int previousMode = graphics->drawMode;
            if (c->drawMode != -1)
                graphics->SetDrawMode(c->drawMode);
            graphics->SetColor(c->color);
            graphics->DrawImageRegion(c->image, c->x, c->y, c->source);
            graphics->SetDrawMode(previousMode);
        }
    }
    ResetBuckets();
}

// Takes the next command; a full pool is drawn first so that no glyph is lost.
GlyphDrawCommand* NextCommand(Graphics* graphics, int order) {
    // Order is kept only among commands that sit in the pool together. In a string that overfills
    // it, a high-order glyph of the first batch is painted before a low-order glyph of the next.
    if (g_commandCount == ImageFont::kCommandPool)
        DrawBuckets(graphics);
    GlyphDrawCommand* c = &g_commands[g_commandCount++];
    c->next = nullptr;
    // Order 0 falls in bucket 128. Orders from -128 to 127 get a bucket of their own; anything
    // outside joins the nearest end, so order 200 gives 328 and lands in 255 with order 127.
    int bucket = std::min(255, std::max(0, order + 128));
    if (g_bucketLast[bucket])
        g_bucketLast[bucket]->next = c;
    else
        g_bucketFirst[bucket] = c;
    g_bucketLast[bucket] = c;
    return c;
}

// Tints the text colour by the layer: multiply, divide by 255 in whole numbers, then add. With a
// multiplier of 200, a value of 100 and an addition of 10, 20000 / 255 gives 78 and the result is
// 88. Sums above 255 are capped.
Color LayerColor(const FontLayerSpec& layer, const Color& color) {
    auto channel = [](int mult, int value, int add) {
        int v = mult * value / 255 + add;
        return v >= 255 ? 255 : v;
    };
    return Color(channel(layer.colorMult.r, color.r, layer.colorAdd.r),
                 channel(layer.colorMult.g, color.g, layer.colorAdd.g),
                 channel(layer.colorMult.b, color.b, layer.colorAdd.b),
                 channel(layer.colorMult.a, color.a, layer.colorAdd.a));
}

std::string Upper(const std::string& s) { return StringToUpper(s); }

// One glyph into the pool (a layer without an image draws nothing) and the rectangle list.
void QueueGlyph(Graphics* graphics, const ActiveFontLayer& active, const GlyphEntry& e, int x, int y,
                const IntRect& source, const Color& color, std::vector<IntRect>* rects) {
    const FontLayerSpec& layer = *active.layer;
    bool near = x > -kFarthestGlyph && x < kFarthestGlyph && y > -kFarthestGlyph && y < kFarthestGlyph;
    if (active.image && near) {
        // NextCommand has already linked the command as the tail of its bucket, so overwriting it
        // whole, with a null next, doesn't break the list.
        GlyphDrawCommand* cmd = NextCommand(graphics, e.order + layer.baseOrder);
        *cmd = {active.image, x, y, source, layer.drawMode, LayerColor(layer, color), nullptr};
    }
    // The rectangle is recorded even when the glyph wasn't queued, so the list has an entry for
    // each call, whether or not the layer has an image.
    if (rects)
        rects->push_back(IntRect(x, y, source.width, source.height));
}

} // namespace

// Copies the rectangles and pages, and clones the image only when the other layer owns it; a
// borrowed image stays shared. Without the clone both destructors would delete the same strip. The
// cast holds because the owned images are made as MemoryImage in GenerateActiveLayers.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : layer(other.layer), image(other.image), ownsImage(other.ownsImage) {
    std::copy(std::begin(other.rects), std::end(other.rects), std::begin(rects));
    for (int i = 0; i < 256; ++i)
        if (other.pages[i])
            pages[i] = std::make_unique<Page>(*other.pages[i]);
    if (ownsImage && other.image)
        image = new MemoryImage(*static_cast<MemoryImage*>(other.image));
}

ActiveFontLayer::~ActiveFontLayer() {
    if (ownsImage)
        delete image;
}

// Loads the descriptor for the current text language. The path is lower-cased first, so the prefix
// test ignores case: with language 3, "Fonts\Big.txt" becomes "fonts\LANG3\big.txt". A path that
// doesn't begin with "fonts\" is only lower-cased. The new description starts with this font as
// its one reference.
ImageFont::ImageFont(DisplayInfo* app, const std::string& descriptorPath) {
    description = new FontData();
    description->refCount = 1;
    std::string path = descriptorPath;
    for (char& c : path)
        c = char(std::tolower((unsigned char)c));
    if (path.compare(0, 6, "fonts\\") == 0)
        path = "fonts\\LANG" + std::to_string(int(GetTextLanguage())) + "\\" + path.substr(6);
    description->LoadDescription(app, path);
    pointSize = description->defaultPointSize;
    Prepare();
}

ImageFont::ImageFont(Image* glyphStrip, const std::string& widthsPath) {
    description = new FontData();
    description->refCount = 1;
    description->LoadFromGlyphStrip(glyphStrip, widthsPath);
    pointSize = description->defaultPointSize;
    Prepare();
}

// Shares the description by adding a reference, but takes its own copy of the active layers, since
// each font rebuilds them for its own size, scale and tags. If the other font's layers are stale
// they aren't copied, and the copy builds its own on first use. Kept sets stay with the other
// font.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), description(other.description), pointSize(other.pointSize), tags(other.tags),
      activeLayersValid(other.activeLayersValid), scale(other.scale) {
    ++description->refCount;
    if (activeLayersValid)
        for (const auto& a : other.activeLayers)
            activeLayers.push_back(std::make_unique<ActiveFontLayer>(*a));
}

// The active layers point into the description's layers, so they go before the reference that may
// be the last one is dropped.
ImageFont::~ImageFont() {
    activeLayers.clear();
    if (--description->refCount == 0)
        delete description;
}

Font* ImageFont::Duplicate() const { return new ImageFont(*this); }

// The factor from the layer's own measures to the current size. A layer made for 12 points in a
// font at 24 with scale 1.5 gives 24 * 1.5 / 12 = 3; a layer with point size 0 follows the scale
// alone.
double ImageFont::LayerFactor(const ActiveFontLayer& active) const {
    int p = active.layer->pointSize;
    return BoundedScale(p != 0 ? pointSize * scale / p : scale);
}

// Rebuilds the active layers and the font's measures from the description, keeping its layer
// order. It replaces what is there, so Prepare moves a set worth keeping away first. A description
// that failed to load leaves everything as it was.
void ImageFont::GenerateActiveLayers() {
    if (!description->loaded)
        return;
    activeLayers.clear();
    ascent = ascentPadding = height = lineSpacingOffset = 0;
    const bool wide = WideMode();
    bool first = true;
    int64_t pixelsLeft = kMaxScaledGlyphPixels;
    for (const auto& owned : description->layers) {
        FontLayerSpec& layer = *owned;
        // Both limits are inclusive, and -1 leaves that end open: a layer with 10 and 14 serves
        // sizes 10 to 14.
        if (layer.lowestPointSize != -1 && pointSize < layer.lowestPointSize)
            continue;
        if (layer.highestPointSize != -1 && pointSize > layer.highestPointSize)
            continue;
        bool selected = true;
        // A layer is taken when the font has each tag it requires and none that it excludes. A
        // layer without tags passes on size alone.
        for (const std::string& t : layer.requiredTags)
            selected = selected && std::find(tags.begin(), tags.end(), t) != tags.end();
        for (const std::string& t : tags)
            selected = selected && std::find(layer.excludedTags.begin(), layer.excludedTags.end(), t) ==
                                       layer.excludedTags.end();
        if (!selected)
            continue;

        auto active = std::make_unique<ActiveFontLayer>();
        active->layer = &layer;
        double divisor = 1.0, factor = scale;
        if (layer.pointSize != 0) {
            divisor = layer.pointSize;
            factor = pointSize * scale;
        }
        // Factor and divisor stay apart unless the bound changes their quotient; then the bounded
        // value replaces both. An undefined quotient differs even from itself, so it also comes
        // here and turns into 0.
        if (double bounded = BoundedScale(factor * (1.0 / divisor)); bounded != factor * (1.0 / divisor)) {
            factor = bounded;
            divisor = 1.0;
        }
        auto scaled = [&](int v) { return int(v * factor * (1.0 / divisor)); };

        // At its natural size the layer's image is used directly and not owned, with the glyph
        // rectangles as they stand. This path takes nothing from the pixel allowance.
        if (scale == 1.0 && (layer.pointSize == 0 || layer.pointSize == pointSize)) {
            active->image = layer.GetImage();
            for (int i = 0; i < 256; ++i) {
                const GlyphEntry& e = layer.glyphs[i];
                active->rects[i] = IntRect(e.x, e.y, e.width, e.height);
            }
            if (wide) {
                // Page 0 repeats the one-byte rectangles because DrawStringWide looks up its
                // source by page, including page 0 for codes below 256.
                active->pages[0] = std::make_unique<ActiveFontLayer::Page>();
                std::copy(std::begin(active->rects), std::end(active->rects), active->pages[0]->begin());
                for (int p = 1; p < 256; ++p) {
                    const GlyphPage* page = layer.GetPage(p);
                    if (!page)
                        continue;
                    active->pages[p] = std::make_unique<ActiveFontLayer::Page>();
                    for (int i = 0; i < 256; ++i) {
                        const GlyphEntry& e = (*page)[size_t(i)];
                        (*active->pages[p])[size_t(i)] = IntRect(e.x, e.y, e.width, e.height);
                    }
                }
            }
        } else {
            // The glyphs are drawn once, scaled, into a strip of their own.
            struct Job {
                IntRect from, to;
            };
            std::vector<Job> jobs;
            // The sum is kept in 64 bits since 256 wide glyphs per page can pass the range of an
            // int. Rectangles are clamped to INT_MAX, and the pixel test further down decides
            // whether the strip is made.
            int64_t runningX = 0;
            int tallest = 0;
            auto place = [&](const GlyphEntry& e, IntRect& target) {
                // Sizes are cut to whole pixels one glyph at a time: at 1.5, widths 7 and 5 become
                // 10 and 7, so the second glyph starts at 10 and the strip is 17 wide.
                int w = scaled(e.width), h = scaled(e.height);
                target = IntRect(int(std::min<int64_t>(runningX, INT_MAX)), 0, w, h);
                runningX += w;
                tallest = std::max(tallest, h);
                jobs.push_back({IntRect(e.x, e.y, e.width, e.height), target});
            };
            if (!wide) {
                for (int i = 0; i < 256; ++i)
                    place(layer.glyphs[i], active->rects[i]);
            } else {
                // In wide mode only glyphs with an advance are placed, which keeps absent codes
                // from using up strip width and drawing jobs.
                active->pages[0] = std::make_unique<ActiveFontLayer::Page>();
                for (int i = 0; i < 256; ++i)
                    if (layer.glyphs[i].advance != 0) {
                        place(layer.glyphs[i], (*active->pages[0])[size_t(i)]);
                        active->rects[i] = (*active->pages[0])[size_t(i)];
                    }
                for (int p = 1; p < 256; ++p) {
                    const GlyphPage* page = layer.GetPage(p);
                    if (!page)
                        continue;
                    for (int i = 0; i < 256; ++i) {
                        const GlyphEntry& e = (*page)[size_t(i)];
                        if (e.advance == 0)
                            continue;
                        if (!active->pages[p])
                            active->pages[p] = std::make_unique<ActiveFontLayer::Page>();
                        place(e, (*active->pages[p])[size_t(i)]);
                    }
                }
            }
            // The allowance is shared in layer order, so earlier layers are served first. A strip
            // of 8192 x 200 takes 1638400 of the 2097152 pixels and leaves 458752; a later one of
            // 4096 x 200 needs 819200 and is refused, though a smaller one after it may still fit.
            if (runningX * tallest <= pixelsLeft) {
                pixelsLeft -= runningX * tallest;
                auto* image = description->app ? new MemoryImage(description->app) : new MemoryImage();
                image->Create(int(runningX), tallest);
                if (Image* source = layer.GetImage()) {
                    Graphics g(image);
                    for (const Job& j : jobs)
                        g.DrawImageRegionStretched(j.to, source, j.from);
                }
                image->Palettize();
                active->image = image;
                active->ownsImage = true;
            } else {
                DebugPrintf("ImageFont: the glyphs of a layer scaled to %lld x %d are too many pixels; the layer "
                            "draws nothing\n",
                            (long long)runningX, tallest);
            }
        }

        int layerHeight = scaled(layer.height != 0 ? layer.height : layer.defaultHeight);
        // The measures cover all active layers: the largest ascent, height and line spacing
        // offset, but the smallest padding. The first layer sets padding and offset outright,
        // because the starting 0 would otherwise win over a positive padding or a negative offset.
        ascent = std::max(ascent, scaled(layer.ascent));
        height = std::max(height, layerHeight);
        ascentPadding = first ? scaled(layer.ascentPadding) : std::min(ascentPadding, scaled(layer.ascentPadding));
        lineSpacingOffset =
            first ? scaled(layer.lineSpacingOffset) : std::max(lineSpacingOffset, scaled(layer.lineSpacingOffset));
        first = false;
        activeLayers.push_back(std::move(active));
    }
}

// A fingerprint of the pictures a set was built from: each layer's image and, for a memory image,
// its change counter. Other images count as 0, so only a different image pointer shows for them.
std::vector<std::pair<const Image*, int>>
ImageFont::SourcesOf(const std::vector<std::unique_ptr<ActiveFontLayer>>& layers) {
    std::vector<std::pair<const Image*, int>> sources;
    for (const auto& a : layers) {
        const Image* image = a->layer->GetImage();
        const auto* memory = dynamic_cast<const MemoryImage*>(image);
        sources.emplace_back(image, memory ? memory->changeCounter : 0);
    }
    return sources;
}

// Makes the active layers match the size, scale and tags. The outgoing set is put away before the
// search, so going from 12 to 14 and back to 12 before any use finds that same set again and
// rebuilds nothing.
void ImageFont::Prepare() {
    if (activeLayersValid)
        return;
    activeLayersValid = true;
    if (!description->loaded)
        return;
    // The set is filed under current_, the key it was built with; the font's own fields already
    // hold the new values. The measures go along because they belong to those layers.
    if (currentKeyed_) {
        LayerSet set;
        set.pointSize = current_.pointSize;
        set.scale = current_.scale;
        set.tags = std::move(current_.tags);
        set.sources = std::move(current_.sources);
        set.layers = std::move(activeLayers);
        activeLayers.clear();
        set.ascent = ascent, set.ascentPadding = ascentPadding, set.height = height;
        set.lineSpacingOffset = lineSpacingOffset;
        for (const auto& a : set.layers)
            if (a->ownsImage && a->image)
                set.ownedPixels += int64_t(a->image->GetWidth()) * a->image->GetHeight();
        set.used = ++keptClock_;
        keptSets_.push_back(std::move(set));
        // Drops the least recently used sets until both the count and the pixel limit hold. The
        // set just filed has the newest stamp and goes last, but it goes too if it exceeds the
        // pixel limit by itself. Only owned strips count as pixels.
        for (;;) {
            int64_t pixels = 0;
            for (const LayerSet& k : keptSets_)
                pixels += k.ownedPixels;
            if (keptSets_.size() <= kKeptLayerSets && pixels <= kKeptLayerPixels)
                break;
            keptSets_.erase(std::min_element(keptSets_.begin(), keptSets_.end(),
                                             [](const LayerSet& a, const LayerSet& b) { return a.used < b.used; }));
        }
    }
    currentKeyed_ = true;
    current_.pointSize = pointSize;
    current_.scale = scale;
    current_.tags = tags;
    for (auto it = keptSets_.begin(); it != keptSets_.end(); ++it) {
        // Tags are compared as a list, so the same tags added in another order count as a
        // different key and lead to a rebuild.
        if (it->pointSize != pointSize || it->scale != scale || it->tags != tags)
            continue;
        if (it->sources != SourcesOf(it->layers)) { // a picture changed under them
            keptSets_.erase(it);
            break;
        }
        // Layers and sources are moved out before the entry is erased, so a set is either active
        // or kept, not both.
        activeLayers = std::move(it->layers);
        current_.sources = std::move(it->sources);
        ascent = it->ascent, ascentPadding = it->ascentPadding, height = it->height;
        lineSpacingOffset = it->lineSpacingOffset;
        keptSets_.erase(it);
        return;
    }
    GenerateActiveLayers();
    current_.sources = SourcesOf(activeLayers);
}

// The widest advance of the character over the active layers, kerned against the character before
// it. Advance and kerning are cut separately: at 1.5 an advance of 7 gives 10 and a kerning of -1
// gives -1, so 9. A previous character of 0, or one mapped to 0, adds neither kerning nor spacing.
int ImageFont::CharWidthKern(char c, char previous) const {
    PrepareConst();
    unsigned m = description->charMap[(unsigned char)c];
    unsigned q = previous ? description->charMap[(unsigned char)previous] : 0;
    int widest = 0;
    bool any = false;
    for (const auto& a : activeLayers) {
        double t = LayerFactor(*a);
        const FontLayerSpec& layer = *a->layer;
        int advance = T(layer.glyphs[m].advance * t);
        if (q)
            advance += T((layer.glyphs[q].kerning[m] + layer.spacing) * t);
        // The flag lets the first layer set the result even when its kerned width is negative;
        // comparing with the initial 0 would hide that.
        widest = any ? std::max(widest, advance) : advance;
        any = true;
    }
    return widest;
}

int ImageFont::CharWidth(char c) const { return CharWidthKern(c, 0); }

// Measures a 16-bit code. Wide text uses neither the character map nor kerning and layer spacing,
// so the width doesn't depend on neighbouring characters.
int ImageFont::CharWidthWide(unsigned code) const {
    PrepareConst();
    unsigned h = (code >> 8) & 0xFF, l = code & 0xFF;
    int widest = 0;
    bool any = false;
    for (const auto& a : activeLayers) {
        const FontLayerSpec& layer = *a->layer;
        const GlyphPage* page = h ? layer.GetPage(int(h)) : nullptr;
        const GlyphEntry& e = page ? (*page)[l] : layer.glyphs[l];
        int advance = T(e.advance * LayerFactor(*a));
        widest = any ? std::max(widest, advance) : advance;
        any = true;
    }
    return widest;
}

int ImageFont::StringWidth(const std::string& text) const {
    int width = 0;
    if (WideMode()) {
        for (char16_t code : Utf8ToWide(text))
            width = AddSaturated(width, CharWidthWide(code));
        return width;
    }
    for (size_t i = 0; i < text.size(); ++i)
        width = AddSaturated(width, CharWidthKern(text[i], i ? text[i - 1] : 0));
    return width;
}

void ImageFont::DrawString(Graphics* graphics, int x, int y, const std::string& text, const Color& color,
                           const IntRect& clip) {
    if (WideMode())
        DrawStringWide(graphics, x, y, text, color, clip, nullptr, nullptr);
    else
        DrawStringSingleByte(graphics, x, y, text, color, clip, nullptr, nullptr);
}

// Readies the shared pool and the graphics for one string; the caller must already hold the glyph
// draw lock. On false the outputs are emptied, colorize is left unset and FinishGlyphDraw must not
// follow. On true the earlier colorize setting is handed back for FinishGlyphDraw to restore.
bool ImageFont::StartGlyphDraw(Graphics* graphics, std::vector<IntRect>* rects, int* width, bool& colorize) {
    ResetBuckets();
    if (rects)
        rects->clear();
    if (!description->loaded) {
        if (width)
            *width = 0;
        return false;
    }
    Prepare();
    colorize = graphics->colorizeImages;
    graphics->SetColorizeImages(true); // glyph images are tinted
    return true;
}

// Paints what is still queued; until this runs, the glyphs of a string that fits the pool exist
// only as commands. It has to run under the same lock as the queuing.
void ImageFont::FinishGlyphDraw(Graphics* graphics, bool colorize) {
    const Color saved = graphics->color;
    DrawBuckets(graphics);
    graphics->SetColor(saved);
    graphics->SetColorizeImages(colorize);
}

void ImageFont::DrawStringSingleByte(Graphics* graphics, int x, int y, const std::string& text, const Color& color,
                                     const IntRect&, std::vector<IntRect>* rects, int* width) {
    std::lock_guard<std::mutex> lock(g_glyphDrawLock);
    bool colorize;
    if (!StartGlyphDraw(graphics, rects, width, colorize))
        return;

    const uint8_t* map = description->charMap;
    int penX = x;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = map[(unsigned char)text[i]];
        // The next character, mapped, for the kerning pair. 0 stands for the end of the text and
        // for characters mapped to 0, and both go without kerning and spacing.
        unsigned n = i + 1 < text.size() ? map[(unsigned char)text[i + 1]] : 0;
        int nextPen = penX;
        for (const auto& a : activeLayers) {
            const FontLayerSpec& layer = *a->layer;
            const GlyphEntry& e = layer.glyphs[c];
            double t = LayerFactor(*a);
            // The first glyph's own offset is left out, so that the text begins at x apart from
            // the layer's offset.
            int glyphX = AddSaturated(penX, T((i == 0 ? 0 : e.offsetX) * t + layer.offsetX));
            // y is the baseline, and the glyph's top lies above it by the ascent less the offsets.
            // With ascent 12, glyph offset 3, layer offset 0 and factor 2, the top is at y - 18.
            int glyphY = AddSaturated(y, -T((layer.ascent - e.offsetY - layer.offsetY) * t));
            int advance = T(e.advance * t);
            int kerning = n ? T((e.kerning[n] + layer.spacing) * t) : 0;
            QueueGlyph(graphics, *a, e, glyphX, glyphY, a->rects[c], color, rects);
            // All layers of a character start at the same pen, and the furthest one sets the next
            // position. Starting from penX means that negative kerning can't move the pen back
            // past where the character began.
            nextPen = std::max(nextPen, SaturateToInt(int64_t(penX) + advance + kerning));
        }
        penX = nextPen;
    }
    if (width)
        *width = SaturateToInt(int64_t(penX) - x);
    FinishGlyphDraw(graphics, colorize);
}

// The counterpart for 16-bit codes: the high byte picks the page and the low byte the entry. Each
// glyph keeps its own horizontal offset, the first one included.
void ImageFont::DrawStringWide(Graphics* graphics, int x, int y, const std::string& text, const Color& color,
                               const IntRect&, std::vector<IntRect>* rects, int* width) {
    std::lock_guard<std::mutex> lock(g_glyphDrawLock);
    bool colorize;
    if (!StartGlyphDraw(graphics, rects, width, colorize))
        return;

    int penX = x;
    for (char16_t code : Utf8ToWide(text)) {
        unsigned h = (code >> 8) & 0xFF, l = code & 0xFF;
        int nextPen = penX;
        for (const auto& a : activeLayers) {
            const FontLayerSpec& layer = *a->layer;
            const GlyphPage* page = h ? layer.GetPage(int(h)) : nullptr;
            // A layer without the page draws nothing for this code and doesn't move the pen, so
            // the other layers alone decide the advance.
            if (h && !page)
                continue;
            const GlyphEntry& e = page ? (*page)[l] : layer.glyphs[l];
            double t = LayerFactor(*a);
            int glyphX = AddSaturated(penX, T((layer.offsetX + e.offsetX) * t));
            int glyphY = AddSaturated(y, -T((layer.ascent - e.offsetY - layer.offsetY) * t));
            IntRect source = a->pages[h] ? (*a->pages[h])[l] : IntRect(e.x, e.y, e.width, e.height);
            QueueGlyph(graphics, *a, e, glyphX, glyphY, source, color, rects);
            nextPen = std::max(nextPen, AddSaturated(penX, T(e.advance * t)));
        }
        penX = nextPen;
    }
    if (width)
        *width = SaturateToInt(int64_t(penX) - x);
    FinishGlyphDraw(graphics, colorize);
}

// Only marks the layers stale. Several changes in a row therefore cost one rebuild, at the next
// Prepare.
void ImageFont::SetPointSize(int size) {
    if (size == pointSize)
        return;
    pointSize = size;
    activeLayersValid = false;
}

// Changes under 0.001 are ignored to spare a rebuild. The comparison is with the stored scale, so
// small steps don't get lost for good: from 1.0, 1.0006 is ignored but 1.0012 is taken.
void ImageFont::SetScale(double value) {
    if (std::abs(value - scale) < 0.001)
        return;
    scale = value;
    activeLayersValid = false;
}

int ImageFont::GetDefaultPointSize() const { return description->defaultPointSize; }

// Tags are stored in upper case, as the layers' tags are, so lookups ignore case and
// GenerateActiveLayers can compare them directly.
bool ImageFont::HasTag(const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), Upper(tag)) != tags.end();
}

// Returns false and leaves the active layers valid when the tag is already there, which keeps the
// list free of duplicates; RemoveTag relies on that when it erases a single match.
bool ImageFont::AddTag(const std::string& tag) {
    if (HasTag(tag))
        return false;
    tags.push_back(Upper(tag));
    activeLayersValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    auto it = std::find(tags.begin(), tags.end(), Upper(tag));
    if (it == tags.end())
        return false;
    tags.erase(it);
    activeLayersValid = false;
    return true;
}

// The define's value as text. An unknown name gives an empty string, which a caller can't tell
// from a define that formats to nothing.
std::string ImageFont::GetDefine(const std::string& name) {
    DataElement* value = description->LookupDefine(name);
    return value ? DescParser::FormatElement(value) : std::string();
}

} // namespace Zestra
