/*
 * Fills the layers of a bitmap font, either by running the commands of a descriptor file or from
 * one strip image with a widths file. The base parser hands each command to ExecuteCommand, which
 * finds it in a table, checks its parameter count, looks up its layer if it needs one and runs the
 * matching function of FontCommands. Commands build on what earlier ones left: a layer must exist
 * before it is set up, and its image must be set before its image map. Sizes and offsets are
 * clamped, and layers and glyph pages are counted against limits.
 */
#include "framework/graphics/fonts/FontData.h"

#include "framework/Saturate.h"
#include "framework/Utilities.h"
#include "framework/graphics/display/DisplayInfo.h"
#include "framework/files/FileNames.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>

namespace Zestra {

namespace {

const char* const kBadType = "Invalid Paramater Type";
const char* const kMismatch = "List Size Mismatch";

// A character of a string list: one byte is that byte; a longer text is a 16-bit code
// written in hexadecimal after its first two characters. False for an empty text.
bool CharacterCode(const std::string& text, unsigned& code) {
    if (text.empty())
        return false;
    if (text.size() == 1) {
        code = (unsigned char)text[0];
        return true;
    }
    // 0x3042 gives that code, and 0x12345 keeps its low 16 bits, 0x2345. Reading stops at the
    // first character that is no hexadecimal digit.
    unsigned v = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        int c = (unsigned char)text[i];
        if (!std::isxdigit(c))
            break;
        v = v * 16 + unsigned(std::isdigit(c) ? c - '0' : (std::toupper(c) - 'A' + 10));
    }
    code = v & 0xFFFF;
    return true;
}

// Takes the word as written and looks up no define, so commands that read a parameter this way
// need the number itself.
bool Integer(const DataElement* e, int& out) {
    return !e->isList && StringToInt(static_cast<const SingleDataElement*>(e)->value, out);
}

// Sizes, offsets, advances and orders of a font, saturated where they are read: far
// beyond any glyph, and small enough that scaled sums of them stay within an int.
constexpr int kMaxFontMeasure = 1 << 16;

// 70000 becomes 65536 and -70000 becomes -65536.
int ClampMeasure(int64_t v) { return int(std::clamp<int64_t>(v, -kMaxFontMeasure, kMaxFontMeasure)); }

bool Measure(const DataElement* e, int& out) {
    int v;
    if (!Integer(e, v))
        return false;
    out = ClampMeasure(v);
    return true;
}

// Widths files are small text files; a larger one is refused rather than read.
constexpr uint32_t kMaxWidthsFile = 1 << 20;

// Skips blanks; then an optional '-' and decimal digits. False when there are none.
bool ScanInt(const std::string& s, size_t& i, int& out) {
    while (i < s.size() && std::isspace((unsigned char)s[i]))
        ++i;
    size_t j = i;
    bool negative = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+'))
        negative = s[j++] == '-';
    if (j >= s.size() || !std::isdigit((unsigned char)s[j]))
        return false;
    long long v = 0;
    while (j < s.size() && std::isdigit((unsigned char)s[j])) {
        // Once v has reached 100000000, further digits are consumed but not added, so the result
        // has at most nine digits and fits an int: 12345678901 gives 123456789.
        if (v < 100000000)
            v = v * 10 + (s[j] - '0');
        ++j;
    }
    out = int(negative ? -v : v);
    i = j;
    return true;
}

} // namespace

// Copies the settings and the 256 directly held glyph entries; the pages for codes from 256 up are
// not carried over.
FontLayerSpec::FontLayerSpec(const FontLayerSpec& other)
    : owner(other.owner), requiredTags(other.requiredTags), excludedTags(other.excludedTags),
      colorMult(other.colorMult), colorAdd(other.colorAdd), drawMode(other.drawMode), offsetX(other.offsetX),
      offsetY(other.offsetY), spacing(other.spacing), lowestPointSize(other.lowestPointSize),
      highestPointSize(other.highestPointSize), pointSize(other.pointSize), ascent(other.ascent),
      ascentPadding(other.ascentPadding), height(other.height), defaultHeight(other.defaultHeight),
      lineSpacingOffset(other.lineSpacingOffset), baseOrder(other.baseOrder) {
    for (int i = 0; i < 256; ++i)
        glyphs[i] = other.glyphs[i];
    // A shared image is shared on through its handle. An image given by pointer stays a plain
    // pointer, so its owner must keep it alive for both layers.
    if (other.image.shared)
        image.Assign(other.image);
    else
        image.AssignImage(other.image.image); // never owned by the copy
}

// Codes below 256 sit in a fixed table, the rest in pages of 256 entries made at first use: 0x3042
// is entry 0x42 of page 0x30. The commands come here through FontData::Entry, which counts new
// pages first.
GlyphEntry& FontLayerSpec::EntryForCode(unsigned code) {
    if (code < 256)
        return glyphs[code];
    auto& page = pages[(code >> 8) & 0xFF];
    if (!page)
        page = std::make_unique<GlyphPage>(256);
    return (*page)[code & 0xFF];
}

// Every byte maps to itself until SETCHARMAP or the case matching of a glyph strip changes it.
FontData::FontData() {
    for (int i = 0; i < 256; ++i)
        charMap[i] = uint8_t(i);
}

FontData::~FontData() = default;

// Shows the message behind the prefix set by LoadDescription and, while a command from a file
// runs, adds its line and text. Without an application nothing is shown, yet the result is still
// false.
bool FontData::ReportError(const std::string& message) {
    if (!app)
        return false;
    std::string text = errorPrefix + message;
    if (currentLine > 0)
        text += " on Line " + StrFormat("%d:\r\n\r\n", currentLine) + currentCommand;
    app->ShowFatalPopup(text);
    return false;
}

// The prefix and the path are set before the parse, since error reports use the one and image
// names are resolved against the other. The result is false only when the font was loaded before;
// whether the parse succeeded is kept in loaded.
bool FontData::LoadDescription(DisplayInfo* application, const std::string& descriptorPath) {
    if (loaded)
        return false;
    app = application;
    currentCommand.clear();
    errorPrefix = "Font Descriptor Error in " + descriptorPath + "\r\n";
    path = descriptorPath;
    loaded = ParseDescriptorFile(descriptorPath);
    return true;
}

namespace {

// The widths file through the group file system, else as a plain file; a file larger
// than the cap reads as empty.
bool ReadWidthsFile(const std::string& widthsPath, std::string& text) {
    text.clear();
    if (GroupFile file = OpenGroupFileFromPath(widthsPath)) {
        uint32_t size = GetGroupFileSize(file);
        if (size <= kMaxWidthsFile) {
            text.resize(size);
            // The text is sized for the whole file, then cut to the bytes really read; a negative
            // count is taken as none.
            text.resize(size_t(std::max(ReadGroupFile(file, &text[0], int(size)), 0)));
        }
        return true;
    }
    platform::FileInfo info = platform::GetFileInfo(widthsPath);
    if (!info.exists || info.isFolder)
        return false;
    if (info.size <= int64_t(kMaxWidthsFile) && !platform::ReadWholeFile(widthsPath, text, kMaxWidthsFile))
        return false;
    return true;
}

} // namespace

// Builds one layer from glyphs standing side by side in image. The widths file holds the width of
// the space, optionally the ascent, then pairs of a character and its width. The layer does not
// own the image, so the caller must keep it alive.
bool FontData::LoadFromGlyphStrip(Image* image, const std::string& widthsPath) {
    if (loaded || !image)
        return false;
    if (layerNames.count(""))
        return false;
    FontLayerSpec* layer = AddLayer("", nullptr);
    layer->image.AssignImage(image);
    layer->image.ownsImage = false;
    int imageHeight = image->GetHeight();
    layer->defaultHeight = imageHeight;
    layer->ascent = imageHeight;

    std::string text;
    if (!ReadWidthsFile(widthsPath, text))
        return false;
    path = widthsPath;

    size_t i = 0;
    int spaceWidth = 0, ascent = 0;
    if (ScanInt(text, i, spaceWidth)) {
        layer->glyphs[int(' ')].advance = ClampMeasure(spaceWidth);
        if (ScanInt(text, i, ascent))
            layer->ascent = ClampMeasure(ascent);
    }
    const int64_t stripWidth = image->GetWidth();
    int64_t x = 0;
    for (;;) {
        while (i < text.size() && std::isspace((unsigned char)text[i]))
            ++i;
        if (i >= text.size())
            break;
        // With the text 4 12 A 7 B 6 the space advances 4, the ascent is 12, A starts at x 0 and B
        // at 7. The character is read raw, so a digit can be given a width too; a missing number
        // leaves the width at 0.
        unsigned char c = (unsigned char)text[i++];
        int width = 0;
        ScanInt(text, i, width);
        width = ClampMeasure(width);
        // The glyph's pixels are the part of its place that lies on the strip.
        int64_t left = std::clamp<int64_t>(x, 0, stripWidth);
        // On a strip 10 wide, a glyph at 7 with width 6 gets the 3 columns 7 to 9 but still
        // advances 6.
        int64_t right = std::clamp<int64_t>(x + width, left, stripWidth);
        GlyphEntry& e = layer->glyphs[c];
        e.x = int(left);
        e.y = 0;
        e.width = int(right - left);
        e.height = imageHeight;
        e.advance = width;
        x += width;
    }
    // A letter present in only one case serves for both: when a has an advance and A has none, A
    // maps to a. With both or neither present the map is left alone.
    for (int c = 'A'; c <= 'Z'; ++c) {
        int lower = c - 'A' + 'a';
        if (layer->glyphs[c].advance == 0 && layer->glyphs[lower].advance != 0)
            charMap[c] = uint8_t(lower);
        if (layer->glyphs[lower].advance == 0 && layer->glyphs[c].advance != 0)
            charMap[lower] = uint8_t(c);
    }
    loaded = true;
    return true;
}

// A page about to be made is counted against kMaxGlyphPages, one limit for all layers of the font.
// At the limit the result is null and the error is already reported; codes below 256 always
// succeed.
GlyphEntry* FontData::Entry(FontLayerSpec& layer, unsigned code) {
    if (code >= 256 && !layer.GetPage(int(code >> 8) & 0xFF)) {
        if (glyphPages == kMaxGlyphPages) {
            ReportError("Too Many Glyph Pages");
            return nullptr;
        }
        ++glyphPages;
    }
    return &layer.EntryForCode(code);
}

// The vector holds unique_ptrs, so the returned pointer and those in layerNames stay valid when it
// grows. Layers keep the order in which they were added.
FontLayerSpec* FontData::AddLayer(const std::string& name, FontLayerSpec* copyOf) {
    auto layer = copyOf ? std::make_unique<FontLayerSpec>(*copyOf) : std::make_unique<FontLayerSpec>();
    layer->owner = this;
    FontLayerSpec* raw = layer.get();
    layers.push_back(std::move(layer));
    layerNames.emplace(name, raw); // an existing name keeps its layer
    return raw;
}

bool FontData::LookupLayer(const DataElement* element, FontLayerSpec*& out) {
    if (element->isList)
        return false;
    auto it = layerNames.find(StringToUpper(static_cast<const SingleDataElement*>(element)->value));
    if (it == layerNames.end())
        return ReportError("Undefined Layer");
    out = it->second;
    return true;
}

// Reads two forms. A list of at least four numbers is scaled by 255, so 1 gives 255 and 2 gives
// 510. A single integer holds alpha in its top byte and the colours below it. out is written only
// on success.
bool FontData::ResolveColor(const DataElement* element, Color& out) {
    if (element->isList) {
        std::vector<double> n;
        if (!ResolveNumberList(element, n) || n.size() < 4)
            return false;
        // Not clamped to 0..255 (a multiplier may brighten), only kept within reach.
        auto channel = [](double v) { return ClampMeasure(SaturateToInt(v * 255)); };
        out = Color(channel(n[0]), channel(n[1]), channel(n[2]), channel(n[3]));
        return true;
    }
    int v;
    if (!StringToInt(static_cast<const SingleDataElement*>(element)->value, v))
        return false;
    uint32_t u = uint32_t(v);
    // An alpha byte of 0 counts as opaque, so that a plain three-byte colour works: 16711680,
    // which is 0xFF0000, becomes 255, 0, 0 with alpha 255. An alpha of 0 needs the list form.
    int alpha = int(u >> 24);
    out = Color(int((u >> 16) & 0xFF), int((u >> 8) & 0xFF), int(u & 0xFF), alpha == 0 ? 255 : alpha);
    return true;
}

bool FontData::SetLayerImage(FontLayerSpec& layer, const std::string& file) {
    // Data names use backslashes; a one-folder base gives ResolvePath nothing to copy.
    std::string resolved = ResolvePath(GetFileDir(path), file);
    for (char& c : resolved)
        if (c == '/')
            c = '\\';
    // A temporary handle: the layer takes its share only after the image has proved to exist, so a
    // failed load leaves the layer's former image in place.
    SharedImageHandle acquired;
    bool created = false;
    if (app)
        app->AcquireSharedImage(acquired, resolved, "", &created);
    Image* image = acquired.GetImage();
    if (!image)
        return ReportError("Failed to Load Image");
    // Only the call that created the image converts it; one that was there before may already be
    // in use elsewhere.
    if (created)
        if (auto* memory = dynamic_cast<MemoryImage*>(image))
            memory->Palettize();
    layer.image.Assign(acquired);
    return true;
}

// Gives each character the rectangle (x, y, width, height) at the same index. The layer's image
// must be set first, as the rectangles are checked against its size. Entries before a bad one keep
// their new rectangles.
bool FontData::SetImageMap(FontLayerSpec& layer, const std::vector<std::string>& chars,
                           const ListDataElement& rects) {
    if (chars.size() != rects.elements.size())
        return ReportError(kMismatch);
    Image* image = layer.GetImage();
    if (!image)
        return ReportError("Layer image not set");
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> r;
        unsigned code;
        if (!ResolveIntList(rects.elements[i], r) || r.size() != 4 || !CharacterCode(chars[i], code))
            return ReportError(kBadType);
        // 64-bit sums: a huge width must not wrap back inside the image.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || int64_t(r[0]) + r[2] > image->GetWidth() ||
            int64_t(r[1]) + r[3] > image->GetHeight())
            return ReportError("Image rectangle out of bounds");
        GlyphEntry* e = Entry(layer, code);
        if (!e)
            return false;
        e->x = r[0];
        e->y = r[1];
        e->width = r[2];
        e->height = r[3];
    }
    // defaultHeight becomes the furthest reach of the glyphs below 256: one 12 high with a
    // vertical offset of 3 reaches 15. Offsets changed later do not count until the next image
    // map.
    int tallest = 0;
    for (const GlyphEntry& e : layer.glyphs)
        if (e.height + e.offsetY > tallest)
            tallest = e.height + e.offsetY;
    layer.defaultHeight = tallest;
    return true;
}

// ---- the font commands ----

// One command: its name (matched in any case), its parameters with the name, whether
// the first parameter names a layer (looked up before the command runs) and the work.
struct FontCommands {
    using Params = std::vector<DataElement*>;
    // count includes the name, so DEFINE a 5 has 3. The run functions index p without a check of
    // their own, so count must cover every index they use.
    struct Command {
        const char* name;
        size_t count;
        bool onLayer;
        bool (*run)(FontData& font, FontLayerSpec* layer, const Params& p);
    };
    static const Command kTable[];

    static bool Bad(FontData& font) { return font.ReportError(kBadType); }
    static std::string Name(const DataElement* e) { return static_cast<const SingleDataElement*>(e)->value; }
    // A value stored under a define's name, replacing an earlier one.
    static void Store(FontData& font, const std::string& name, DataElement* value) {
        // A new name gets a null slot, and deleting null does nothing. The map owns value from
        // here on, so it must be a separate copy and not an element of the command.
        DataElement*& slot = font.defines[StringToUpper(name)];
        delete slot;
        slot = value;
    }

    static bool Define(FontData& font, FontLayerSpec*, const Params& p) {
        if (p[1]->isList || DescParser::IsLiteralToken(Name(p[1])))
            return Bad(font);
        DataElement* value;
        if (p[2]->isList) {
            // Names inside the list are replaced now, so redefining them later does not change
            // this value. The unique_ptr frees a half-made list when resolving fails.
            auto list = std::make_unique<ListDataElement>();
            if (!font.ResolveList(*static_cast<ListDataElement*>(p[2]), *list))
                return false;
            value = list.release();
        } else {
            // A word that names a define copies its value; any other is stored as written, quotes
            // included. The copy is made before Store deletes the old value, so a name may be
            // defined from itself.
            DataElement* existing = font.LookupDefine(Name(p[2]));
            if (existing && !font.Spend(DescParser::CountElements(existing)))
                return false;
            value = existing ? existing->Duplicate() : p[2]->Duplicate();
        }
        Store(font, Name(p[1]), value);
        return true;
    }

    // Cuts a row into one rectangle per width, left to right: (10, 0, 100, 16) with widths (5, 7)
    // gives (10, 0, 5, 16) and (15, 0, 7, 16). The third number of the rectangle is not used. The
    // result is stored as a define that LAYERSETIMAGEMAP can take.
    static bool CreateHorzSpanRectList(FontData& font, FontLayerSpec*, const Params& p) {
        std::vector<int> rect, widths;
        if (p[1]->isList || !font.ResolveIntList(p[2], rect) || rect.size() != 4 || !font.ResolveIntList(p[3], widths))
            return Bad(font);
        // Each rectangle costs its list and four numbers, and the outer list one more: two widths
        // cost 11.
        if (!font.Spend(5 * widths.size() + 1))
            return false;
        auto list = std::make_unique<ListDataElement>();
        int64_t x = rect[0];
        for (int w : widths) {
            auto* r = new ListDataElement();
            for (int64_t v : {x, int64_t(rect[1]), int64_t(w), int64_t(rect[3])})
                r->elements.push_back(new SingleDataElement(std::to_string(SaturateToInt(v))));
            list->elements.push_back(r);
            x += w;
        }
        Store(font, Name(p[1]), list.release());
        return true;
    }

    static bool SetDefaultPointSize(FontData& font, FontLayerSpec*, const Params& p) {
        return Measure(p[1], font.defaultPointSize) ? true : Bad(font);
    }

    static bool SetCharMap(FontData& font, FontLayerSpec*, const Params& p) {
        std::vector<std::string> from, to;
        if (!font.ResolveStringList(p[1], from) || !font.ResolveStringList(p[2], to))
            return Bad(font);
        if (from.size() != to.size())
            return font.ReportError(kMismatch);
        bool skipped = false;
        for (size_t i = 0; i < from.size(); ++i) {
            // A pair that is not two single bytes is passed over; the others still take effect
            // before the command fails.
            if (from[i].size() != 1 || to[i].size() != 1) {
                skipped = true;
                continue;
            }
            font.charMap[(unsigned char)from[i][0]] = (unsigned char)to[i][0];
        }
        return skipped ? Bad(font) : true;
    }

    static bool CreateLayer(FontData& font, FontLayerSpec*, const Params& p) {
        if (p[1]->isList)
            return Bad(font);
        return AddNamedLayer(font, Name(p[1]), nullptr);
    }

    static bool CreateLayerFrom(FontData& font, FontLayerSpec*, const Params& p) {
        if (p[1]->isList)
            return Bad(font);
        FontLayerSpec* source = nullptr;
        if (!font.LookupLayer(p[2], source))
            return Bad(font);
        return AddNamedLayer(font, Name(p[1]), source);
    }

    // A name already taken is reported, yet the layer is added (the name keeps the
    // earlier layer).
    static bool AddNamedLayer(FontData& font, const std::string& name, FontLayerSpec* source) {
        if (font.layers.size() >= FontData::kMaxLayers)
            return font.ReportError("Too Many Layers");
        std::string layerName = StringToUpper(name);
        bool exists = font.layerNames.count(layerName) != 0;
        font.AddLayer(layerName, source);
        // The result of the report is ignored, so the parse goes on.
        if (exists)
            font.ReportError("Layer Already Exists");
        return true;
    }

    static bool RequireTags(FontData& font, FontLayerSpec* layer, const Params& p) {
        return AddTags(font, layer->requiredTags, p[2]);
    }
    static bool ExcludeTags(FontData& font, FontLayerSpec* layer, const Params& p) {
        return AddTags(font, layer->excludedTags, p[2]);
    }
    static bool AddTags(FontData& font, std::vector<std::string>& target, const DataElement* list) {
        std::vector<std::string> tags;
        if (!font.ResolveStringList(list, tags))
            return Bad(font);
        // Tags add to those of earlier commands instead of replacing them.
        for (const std::string& t : tags)
            target.push_back(StringToUpper(t));
        return true;
    }

    static bool PointRange(FontData& font, FontLayerSpec* layer, const Params& p) {
        int lo, hi;
        // Both ends are read before either is stored, so a bad one leaves the range as it was.
        // They are not clamped as the measures are.
        if (!Integer(p[2], lo) || !Integer(p[3], hi))
            return Bad(font);
        layer->lowestPointSize = lo;
        layer->highestPointSize = hi;
        return true;
    }

    // The commands that set one measure of the layer.
    template <int FontLayerSpec::*field>
    static bool SetMeasure(FontData& font, FontLayerSpec* layer, const Params& p) {
        // The field is a template argument, so each table entry gets a function of its own with
        // the common signature.
        return Measure(p[2], layer->*field) ? true : Bad(font);
    }

    static bool SetImage(FontData& font, FontLayerSpec* layer, const Params& p) {
        std::string file;
        if (!font.ResolveString(p[2], file))
            return Bad(font);
        return font.SetLayerImage(*layer, file);
    }

    static bool SetDrawMode(FontData& font, FontLayerSpec* layer, const Params& p) {
        int mode;
        if (!Integer(p[2], mode) || (mode != 0 && mode != 1))
            return Bad(font);
        layer->drawMode = mode;
        return true;
    }

    static bool SetColorMult(FontData& font, FontLayerSpec* layer, const Params& p) {
        return font.ResolveColor(p[2], layer->colorMult) ? true : Bad(font);
    }
    static bool SetColorAdd(FontData& font, FontLayerSpec* layer, const Params& p) {
        return font.ResolveColor(p[2], layer->colorAdd) ? true : Bad(font);
    }

    static bool SetOffset(FontData& font, FontLayerSpec* layer, const Params& p) {
        std::vector<int> xy;
        // Exactly two numbers are taken, x and then y.
        if (!font.ResolveIntList(p[2], xy) || xy.size() != 2)
            return Bad(font);
        layer->offsetX = ClampMeasure(xy[0]);
        layer->offsetY = ClampMeasure(xy[1]);
        return true;
    }

    static bool SetImageMap(FontData& font, FontLayerSpec* layer, const Params& p) {
        std::vector<std::string> chars;
        ListDataElement rects;
        // The rectangles may be written out or named by a define such as CREATEHORZSPANRECTLIST
        // makes.
        if (!font.ResolveStringList(p[2], chars) || !font.ResolveListOrDefine(p[3], rects))
            return Bad(font);
        return font.SetImageMap(*layer, chars, rects);
    }

    static bool SetCharOffsets(FontData& font, FontLayerSpec* layer, const Params& p) {
        std::vector<std::string> chars;
        ListDataElement points;
        if (!font.ResolveStringList(p[2], chars) || !font.ResolveListOrDefine(p[3], points))
            return Bad(font);
        if (chars.size() != points.elements.size())
            return font.ReportError(kMismatch);
        bool skipped = false;
        for (size_t i = 0; i < chars.size(); ++i) {
            std::vector<int> xy;
            // Takes one-byte characters only, while the image map and the widths also accept
            // hexadecimal codes. A wrong entry is skipped, the rest are still set, and then the
            // command fails.
            if (chars[i].size() != 1 || !font.ResolveIntList(points.elements[i], xy) || xy.size() != 2) {
                skipped = true;
                continue;
            }
            GlyphEntry& e = layer->glyphs[(unsigned char)chars[i][0]];
            e.offsetX = ClampMeasure(xy[0]);
            e.offsetY = ClampMeasure(xy[1]);
        }
        return skipped ? Bad(font) : true;
    }

    // The commands that pair characters with integers; set(character, value) is false
    // for a character it cannot take, which is skipped and fails the command at the end.
    template <typename Set>
    static bool PerCharacter(FontData& font, const Params& p, Set set) {
        std::vector<std::string> chars;
        std::vector<int> values;
        if (!font.ResolveStringList(p[2], chars) || !font.ResolveIntList(p[3], values))
            return Bad(font);
        if (chars.size() != values.size())
            return font.ReportError(kMismatch);
        bool skipped = false;
        for (size_t i = 0; i < chars.size(); ++i) {
            // set gives 1 for done, 0 for skipped and -1 for a failure it has reported itself,
            // which stops the command at once without a second report.
            int result = set(chars[i], values[i]);
            if (result < 0)
                return false; // reported
            skipped = skipped || result == 0;
        }
        return skipped ? Bad(font) : true;
    }

    static bool SetCharWidths(FontData& font, FontLayerSpec* layer, const Params& p) {
        return PerCharacter(font, p, [&](const std::string& s, int value) {
            unsigned code;
            if (!CharacterCode(s, code))
                return 0;
            GlyphEntry* e = font.Entry(*layer, code);
            if (!e)
                return -1;
            e->advance = ClampMeasure(value);
            return 1;
        });
    }

    static bool SetKerningPairs(FontData& font, FontLayerSpec* layer, const Params& p) {
        return PerCharacter(font, p, [&](const std::string& s, int value) {
            if (s.size() != 2)
                return 0;
            // The value is kept with the first character and indexed by the second: AV with -2
            // sets the entry for V in the glyph A. Only the low byte is stored, which leaves a
            // range of -128 to 127.
            layer->glyphs[(unsigned char)s[0]].kerning[(unsigned char)s[1]] = int8_t(uint8_t(value & 0xFF));
            return 1;
        });
    }

    static bool SetCharOrders(FontData& font, FontLayerSpec* layer, const Params& p) {
        return PerCharacter(font, p, [&](const std::string& s, int value) {
            if (s.size() != 1)
                return 0;
            layer->glyphs[(unsigned char)s[0]].order = ClampMeasure(value);
            return 1;
        });
    }
};

// Names are in upper case because ExecuteCommand compares them with the upper-cased word. Entries
// marked true have their layer in p[1], so their own parameters start at p[2].
const FontCommands::Command FontCommands::kTable[] = {
    {"DEFINE", 3, false, &Define},
    {"CREATEHORZSPANRECTLIST", 4, false, &CreateHorzSpanRectList},
    {"SETDEFAULTPOINTSIZE", 2, false, &SetDefaultPointSize},
    {"SETCHARMAP", 3, false, &SetCharMap},
    {"CREATELAYER", 2, false, &CreateLayer},
    {"CREATELAYERFROM", 3, false, &CreateLayerFrom},
    {"LAYERREQUIRETAGS", 3, true, &RequireTags},
    {"LAYEREXCLUDETAGS", 3, true, &ExcludeTags},
    {"LAYERPOINTRANGE", 4, true, &PointRange},
    {"LAYERSETPOINTSIZE", 3, true, &SetMeasure<&FontLayerSpec::pointSize>},
    {"LAYERSETHEIGHT", 3, true, &SetMeasure<&FontLayerSpec::height>},
    {"LAYERSETIMAGE", 3, true, &SetImage},
    {"LAYERSETDRAWMODE", 3, true, &SetDrawMode},
    {"LAYERSETCOLORMULT", 3, true, &SetColorMult},
    {"LAYERSETCOLORADD", 3, true, &SetColorAdd},
    {"LAYERSETASCENT", 3, true, &SetMeasure<&FontLayerSpec::ascent>},
    {"LAYERSETASCENTPADDING", 3, true, &SetMeasure<&FontLayerSpec::ascentPadding>},
    {"LAYERSETLINESPACINGOFFSET", 3, true, &SetMeasure<&FontLayerSpec::lineSpacingOffset>},
    {"LAYERSETOFFSET", 3, true, &SetOffset},
    {"LAYERSETCHARWIDTHS", 4, true, &SetCharWidths},
    {"LAYERSETSPACING", 3, true, &SetMeasure<&FontLayerSpec::spacing>},
    {"LAYERSETIMAGEMAP", 4, true, &SetImageMap},
    {"LAYERSETCHAROFFSETS", 4, true, &SetCharOffsets},
    {"LAYERSETKERNINGPAIRS", 4, true, &SetKerningPairs},
    {"LAYERSETBASEORDER", 3, true, &SetMeasure<&FontLayerSpec::baseOrder>},
    {"LAYERSETCHARORDERS", 4, true, &SetCharOrders},
};

// The cast of p[0] relies on ParseCommandText, which refuses an empty command and one that opens
// with a list.
bool FontData::ExecuteCommand(ListDataElement* command) {
    const auto& p = command->elements;
    const std::string name = StringToUpper(static_cast<const SingleDataElement*>(p[0])->value);
    for (const FontCommands::Command& c : FontCommands::kTable) {
        if (name != c.name)
            continue;
        // The count is checked before p[1] is read for the layer and before run indexes the rest.
        if (p.size() != c.count)
            return ReportError("Invalid Number of Parameters");
        FontLayerSpec* layer = nullptr;
        if (c.onLayer && !LookupLayer(p[1], layer))
            return ReportError(kBadType);
        return c.run(*this, layer, p);
    }
    return ReportError("Unknown Command");
}

} // namespace Zestra
