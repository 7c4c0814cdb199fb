#include "framework/graphics/fonts/FontData.h"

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

bool Integer(const DataElement* e, int& out) {
    return !e->isList && StringToInt(static_cast<const SingleDataElement*>(e)->value, out);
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
        if (v < 100000000)
            v = v * 10 + (s[j] - '0');
        ++j;
    }
    out = int(negative ? -v : v);
    i = j;
    return true;
}

} // namespace

FontLayerSpec::FontLayerSpec(const FontLayerSpec& other)
    : owner(other.owner), requiredTags(other.requiredTags), excludedTags(other.excludedTags),
      colorMult(other.colorMult), colorAdd(other.colorAdd), drawMode(other.drawMode), offsetX(other.offsetX),
      offsetY(other.offsetY), spacing(other.spacing), lowestPointSize(other.lowestPointSize),
      highestPointSize(other.highestPointSize), pointSize(other.pointSize), ascent(other.ascent),
      ascentPadding(other.ascentPadding), height(other.height), defaultHeight(other.defaultHeight),
      lineSpacingOffset(other.lineSpacingOffset), baseOrder(other.baseOrder) {
    for (int i = 0; i < 256; ++i)
        glyphs[i] = other.glyphs[i];
    if (other.image.shared)
        image.Assign(other.image);
    else
        image.AssignImage(other.image.image); // never owned by the copy
}

GlyphEntry& FontLayerSpec::EntryForCode(unsigned code) {
    if (code < 256)
        return glyphs[code];
    auto& page = pages[(code >> 8) & 0xFF];
    if (!page)
        page = std::make_unique<GlyphPage>(256);
    return (*page)[code & 0xFF];
}

FontData::FontData() {
    for (int i = 0; i < 256; ++i)
        charMap[i] = uint8_t(i);
}

FontData::~FontData() = default;

bool FontData::ReportError(const std::string& message) {
    if (!app)
        return false;
    std::string text = errorPrefix + message;
    if (currentLine > 0)
        text += " on Line " + StrFormat("%d:\r\n\r\n", currentLine) + currentCommand;
    app->ShowFatalPopup(text);
    return false;
}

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
        layer->glyphs[' '].advance = spaceWidth;
        if (ScanInt(text, i, ascent))
            layer->ascent = ascent;
    }
    int x = 0;
    for (;;) {
        while (i < text.size() && std::isspace((unsigned char)text[i]))
            ++i;
        if (i >= text.size())
            break;
        unsigned char c = (unsigned char)text[i++];
        int width = 0;
        ScanInt(text, i, width);
        GlyphEntry& e = layer->glyphs[c];
        e.x = x;
        e.y = 0;
        e.width = width;
        e.height = imageHeight;
        e.advance = width;
        x += width;
    }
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

bool FontData::ResolveColor(const DataElement* element, Color& out) {
    if (element->isList) {
        std::vector<double> n;
        if (!ResolveNumberList(element, n) || n.size() < 4)
            return false;
        out = Color(int(n[0] * 255), int(n[1] * 255), int(n[2] * 255), int(n[3] * 255));
        return true;
    }
    int v;
    if (!StringToInt(static_cast<const SingleDataElement*>(element)->value, v))
        return false;
    uint32_t u = uint32_t(v);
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
    SharedImageHandle acquired;
    bool created = false;
    if (app)
        app->AcquireSharedImage(acquired, resolved, "", &created);
    Image* image = acquired.GetImage();
    if (!image)
        return ReportError("Failed to Load Image");
    if (created)
        if (auto* memory = dynamic_cast<MemoryImage*>(image))
            memory->Palettize();
    layer.image.Assign(acquired);
    return true;
}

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
        GlyphEntry& e = layer.EntryForCode(code);
        e.x = r[0];
        e.y = r[1];
        e.width = r[2];
        e.height = r[3];
    }
    int tallest = 0;
    for (const GlyphEntry& e : layer.glyphs)
        if (e.height + e.offsetY > tallest)
            tallest = e.height + e.offsetY;
    layer.defaultHeight = tallest;
    return true;
}

bool FontData::ExecuteCommand(ListDataElement* command) {
    const auto& p = command->elements;
    const std::string name = StringToUpper(static_cast<const SingleDataElement*>(p[0])->value);
    const size_t count = p.size();

    struct Spec {
        const char* name;
        size_t count;
    };
    static const Spec kCommands[] = {
        {"DEFINE", 3}, {"CREATEHORZSPANRECTLIST", 4}, {"SETDEFAULTPOINTSIZE", 2}, {"SETCHARMAP", 3},
        {"CREATELAYER", 2}, {"CREATELAYERFROM", 3}, {"LAYERREQUIRETAGS", 3}, {"LAYEREXCLUDETAGS", 3},
        {"LAYERPOINTRANGE", 4}, {"LAYERSETPOINTSIZE", 3}, {"LAYERSETHEIGHT", 3}, {"LAYERSETIMAGE", 3},
        {"LAYERSETDRAWMODE", 3}, {"LAYERSETCOLORMULT", 3}, {"LAYERSETCOLORADD", 3}, {"LAYERSETASCENT", 3},
        {"LAYERSETASCENTPADDING", 3}, {"LAYERSETLINESPACINGOFFSET", 3}, {"LAYERSETOFFSET", 3},
        {"LAYERSETCHARWIDTHS", 4}, {"LAYERSETSPACING", 3}, {"LAYERSETIMAGEMAP", 4}, {"LAYERSETCHAROFFSETS", 4},
        {"LAYERSETKERNINGPAIRS", 4}, {"LAYERSETBASEORDER", 3}, {"LAYERSETCHARORDERS", 4},
    };
    const Spec* spec = nullptr;
    for (const Spec& s : kCommands)
        if (name == s.name)
            spec = &s;
    if (!spec)
        return ReportError("Unknown Command");
    if (count != spec->count)
        return ReportError("Invalid Number of Parameters");
    auto bad = [this] { return ReportError(kBadType); };

    if (name == "DEFINE") {
        if (p[1]->isList)
            return bad();
        const std::string& defName = static_cast<SingleDataElement*>(p[1])->value;
        if (IsLiteralToken(defName))
            return bad();
        DataElement* value;
        if (p[2]->isList) {
            auto* list = new ListDataElement();
            if (!ResolveList(*static_cast<ListDataElement*>(p[2]), *list)) {
                delete list;
                return false;
            }
            value = list;
        } else {
            DataElement* existing = LookupDefine(static_cast<SingleDataElement*>(p[2])->value);
            value = existing ? existing->Duplicate() : p[2]->Duplicate();
        }
        DataElement*& slot = defines[StringToUpper(defName)];
        delete slot;
        slot = value;
        return true;
    }
    if (name == "CREATEHORZSPANRECTLIST") {
        std::vector<int> rect, widths;
        if (p[1]->isList || !ResolveIntList(p[2], rect) || rect.size() != 4 || !ResolveIntList(p[3], widths))
            return bad();
        auto* list = new ListDataElement();
        int x = rect[0];
        for (int w : widths) {
            auto* r = new ListDataElement();
            for (int v : {x, rect[1], w, rect[3]})
                r->elements.push_back(new SingleDataElement(std::to_string(v)));
            list->elements.push_back(r);
            x += w;
        }
        DataElement*& slot = defines[StringToUpper(static_cast<SingleDataElement*>(p[1])->value)];
        delete slot;
        slot = list;
        return true;
    }
    if (name == "SETDEFAULTPOINTSIZE")
        return Integer(p[1], defaultPointSize) ? true : bad();
    if (name == "SETCHARMAP") {
        std::vector<std::string> from, to;
        if (!ResolveStringList(p[1], from) || !ResolveStringList(p[2], to))
            return bad();
        if (from.size() != to.size())
            return ReportError(kMismatch);
        bool skipped = false;
        for (size_t i = 0; i < from.size(); ++i) {
            if (from[i].size() != 1 || to[i].size() != 1) {
                skipped = true;
                continue;
            }
            charMap[(unsigned char)from[i][0]] = (unsigned char)to[i][0];
        }
        return skipped ? bad() : true;
    }
    if (name == "CREATELAYER" || name == "CREATELAYERFROM") {
        if (p[1]->isList)
            return bad();
        FontLayerSpec* source = nullptr;
        if (name == "CREATELAYERFROM" && !LookupLayer(p[2], source))
            return bad();
        std::string layerName = StringToUpper(static_cast<SingleDataElement*>(p[1])->value);
        bool exists = layerNames.count(layerName) != 0;
        AddLayer(layerName, source);
        if (exists)
            ReportError("Layer Already Exists");
        return true;
    }

    // Every other command works on a layer.
    FontLayerSpec* layer = nullptr;
    if (!LookupLayer(p[1], layer))
        return bad();

    if (name == "LAYERREQUIRETAGS" || name == "LAYEREXCLUDETAGS") {
        std::vector<std::string> tags;
        if (!ResolveStringList(p[2], tags))
            return bad();
        auto& target = name == "LAYERREQUIRETAGS" ? layer->requiredTags : layer->excludedTags;
        for (const std::string& t : tags)
            target.push_back(StringToUpper(t));
        return true;
    }
    if (name == "LAYERPOINTRANGE") {
        int lo, hi;
        if (!Integer(p[2], lo) || !Integer(p[3], hi))
            return bad();
        layer->lowestPointSize = lo;
        layer->highestPointSize = hi;
        return true;
    }
    struct IntField {
        const char* name;
        int FontLayerSpec::*field;
    };
    static const IntField kIntFields[] = {
        {"LAYERSETPOINTSIZE", &FontLayerSpec::pointSize},
        {"LAYERSETHEIGHT", &FontLayerSpec::height},
        {"LAYERSETASCENT", &FontLayerSpec::ascent},
        {"LAYERSETASCENTPADDING", &FontLayerSpec::ascentPadding},
        {"LAYERSETLINESPACINGOFFSET", &FontLayerSpec::lineSpacingOffset},
        {"LAYERSETSPACING", &FontLayerSpec::spacing},
        {"LAYERSETBASEORDER", &FontLayerSpec::baseOrder},
    };
    for (const IntField& f : kIntFields)
        if (name == f.name)
            return Integer(p[2], layer->*f.field) ? true : bad();
    if (name == "LAYERSETIMAGE") {
        std::string file;
        if (!ResolveString(p[2], file))
            return bad();
        return SetLayerImage(*layer, file);
    }
    if (name == "LAYERSETDRAWMODE") {
        int mode;
        if (!Integer(p[2], mode) || (mode != 0 && mode != 1))
            return bad();
        layer->drawMode = mode;
        return true;
    }
    if (name == "LAYERSETCOLORMULT" || name == "LAYERSETCOLORADD") {
        Color c;
        if (!ResolveColor(p[2], c))
            return bad();
        (name == "LAYERSETCOLORMULT" ? layer->colorMult : layer->colorAdd) = c;
        return true;
    }
    if (name == "LAYERSETOFFSET") {
        std::vector<int> xy;
        if (!ResolveIntList(p[2], xy) || xy.size() != 2)
            return bad();
        layer->offsetX = xy[0];
        layer->offsetY = xy[1];
        return true;
    }
    std::vector<std::string> chars;
    if (!ResolveStringList(p[2], chars))
        return bad();
    if (name == "LAYERSETIMAGEMAP") {
        ListDataElement rects;
        if (!ResolveListOrDefine(p[3], rects))
            return bad();
        return SetImageMap(*layer, chars, rects);
    }
    if (name == "LAYERSETCHAROFFSETS") {
        ListDataElement points;
        if (!ResolveListOrDefine(p[3], points))
            return bad();
        if (chars.size() != points.elements.size())
            return ReportError(kMismatch);
        bool skipped = false;
        for (size_t i = 0; i < chars.size(); ++i) {
            std::vector<int> xy;
            if (chars[i].size() != 1 || !ResolveIntList(points.elements[i], xy) || xy.size() != 2) {
                skipped = true;
                continue;
            }
            GlyphEntry& e = layer->glyphs[(unsigned char)chars[i][0]];
            e.offsetX = xy[0];
            e.offsetY = xy[1];
        }
        return skipped ? bad() : true;
    }
    // LayerSetCharWidths, LayerSetKerningPairs, LayerSetCharOrders: strings and integers.
    std::vector<int> values;
    if (!ResolveIntList(p[3], values))
        return bad();
    if (chars.size() != values.size())
        return ReportError(kMismatch);
    bool skipped = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        const std::string& s = chars[i];
        if (name == "LAYERSETCHARWIDTHS") {
            unsigned code;
            if (!CharacterCode(s, code)) {
                skipped = true;
                continue;
            }
            layer->EntryForCode(code).advance = values[i];
        } else if (name == "LAYERSETKERNINGPAIRS") {
            if (s.size() != 2) {
                skipped = true;
                continue;
            }
            layer->glyphs[(unsigned char)s[0]].kerning[(unsigned char)s[1]] = int8_t(uint8_t(values[i] & 0xFF));
        } else { // LAYERSETCHARORDERS
            if (s.size() != 1) {
                skipped = true;
                continue;
            }
            layer->glyphs[(unsigned char)s[0]].order = values[i];
        }
    }
    return skipped ? bad() : true;
}

} // namespace Zestra
