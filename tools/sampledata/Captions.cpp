#include "tools/sampledata/Captions.h"

#include "platform/TextEncoding.h"

#include <cctype>
#include <cstdlib>

namespace sampledata {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return Lower(text).rfind(Lower(prefix), 0) == 0;
}

// Letters and digits only, in lower case: "Bas-relief piece" and "bas-relief_piece" meet.
std::string Key(const std::string& text) {
    std::string key;
    for (unsigned char c : text)
        if (std::isalnum(c))
            key += char(std::tolower(c));
    return key;
}

// "lion_head" -> "Lion head".
std::string Words(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '_') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (!out.empty())
        out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// The name without a number written onto its last word ("board0", "clouds1"): the numbers
// tell copies apart to the game, not to a player. Names made of letters and numbers
// ("x1y3", "d4") keep theirs.
std::string WithoutNumber(const std::string& name) {
    const size_t end = name.find_last_not_of("0123456789");
    if (end == std::string::npos || end + 1 == name.size() || name.find_first_of("0123456789") <= end)
        return name;
    size_t letters = 0;
    for (size_t i = end + 1; i-- > 0 && std::isalpha(static_cast<unsigned char>(name[i]));)
        ++letters;
    return letters >= 2 ? name.substr(0, end + 1) : name;
}

// The name without a close-up's "z1_" and the object prefixes the game's names carry
// ("ani_" marks a picture that animates, not a word of its name).
std::string Bare(const std::string& name) {
    std::string rest = name;
    if (rest.size() > 3 && (rest[0] == 'z' || rest[0] == 'Z') && std::isdigit(static_cast<unsigned char>(rest[1]))) {
        size_t underscore = rest.find('_');
        if (underscore != std::string::npos)
            rest = rest.substr(underscore + 1);
    }
    // "ani_" marks a picture that moves: the words are the thing's.
    for (const char* prefix : {"inventory_", "inventrory_", "Particle_", "i_", "u_", "ani_", "click_"})
        if (StartsWith(rest, prefix) && rest.size() > std::char_traits<char>::length(prefix))
            return rest.substr(std::char_traits<char>::length(prefix));
    return rest;
}

// The name without its first word where other widgets of the layout share that word
// ("journal_close" -> "close"), or where that word is a number or the scene's tag
// ("03_wood", "h1_dust", "s12p1_board").
std::string WithoutSharedPrefix(const LayoutEntry& layout, const std::string& name) {
    size_t underscore = name.find('_');
    if (underscore == std::string::npos || underscore == 0 || underscore + 1 == name.size())
        return name;
    const std::string first = name.substr(0, underscore + 1);
    int letters = 0;
    for (size_t i = 0; i < underscore; ++i)
        letters += std::isalpha(static_cast<unsigned char>(name[i])) ? 1 : 0;
    const bool number = first.find_first_of("0123456789") != std::string::npos && letters <= 2;
    int sharing = 0;
    for (const WidgetEntry& other : layout.widgets)
        sharing += other.name.compare(0, first.size(), first) == 0 ? 1 : 0;
    return number || sharing > 1 ? name.substr(underscore + 1) : name;
}

bool Inside(const Rect& box, int x, int y) { return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h; }

std::string Property(const WidgetEntry& widget, const char* name, const char* otherwise) {
    for (const auto& [key, value] : widget.properties)
        if (key == name)
            return value;
    return otherwise;
}

// Whether its colour lets everything through ("Color=0" as well as "Color=0x00ffffff"):
// such a picture is not seen until a step gives it a colour.
bool Clear(const WidgetEntry& widget) {
    const std::string color = Property(widget, "Color", "");
    return !color.empty() && (std::strtoul(color.c_str(), nullptr, 0) >> 24) == 0;
}

// A label with its own text whose middle lies on the button.
bool LabelOn(const LayoutEntry& layout, const WidgetEntry& button) {
    if (!button.hasRect)
        return false;
    for (const WidgetEntry& other : layout.widgets) {
        if (other.className != "TextLabel" || !other.hasRect)
            continue;
        bool hasText = false;
        for (const auto& [key, value] : other.properties)
            hasText = hasText || (key == "Text" && !value.empty());
        if (hasText && Inside(button.rect, other.rect.x + other.rect.w / 2, other.rect.y + other.rect.h / 2))
            return true;
    }
    return false;
}

} // namespace

bool IsLight(const WidgetEntry& widget) {
    if (!widget.role.empty() && widget.role != "decor")
        return false;
    // "z2_light1" and "lantern2_l1" are one of several lights, "blik1" a glint.
    const std::string lower = Lower(widget.name);
    if (lower.rfind("highlight_", 0) == 0) // "HIGHLIGHT_LENS" glows round the lens
        return true;
    const std::string stem = lower.substr(0, lower.find_last_not_of("0123456789") + 1);
    const std::string word = "_" + Lower(WithoutNumber(Bare(widget.name)));
    for (const std::string* name : {&stem, &word})
        for (const char* end : {"_light", "_glow", "_l", "_blik"}) {
            const size_t length = std::char_traits<char>::length(end);
            if (name->size() >= length && name->compare(name->size() - length, std::string::npos, end) == 0)
                return true;
        }
    return false;
}

bool IsBackdrop(const LayoutEntry& layout, const WidgetEntry& widget, const std::string& words) {
    return Lower(layout.path).rfind("screen\\screen_", 0) == 0 && (widget.role.empty() || widget.role == "decor") &&
           widget.image != "none" && words.empty() && !widget.fill &&
           widget.frameFills.empty() && widget.glyphs.empty() && widget.shape.empty() && !widget.clear &&
           widget.bars.empty() && !widget.hasMark && !IsLight(widget);
}

Captions::Captions(const Manifest& manifest) {
    // Sentences (the "_msg" groups) name nothing.
    for (const LocEntry& loc : manifest.locs) {
        const std::string& group = loc.group;
        if (group.size() >= 4 && group.compare(group.size() - 4, 4, "_msg") == 0)
            continue;
        things_.emplace(Key(loc.text), loc.shown.empty() ? loc.text : loc.shown); // as the list shows it
    }
    for (const PlaceEntry& place : manifest.places)
        places_.emplace(Key(place.scene), place.name);
}

std::string Captions::ThingName(const std::string& words) const { return Thing(words).words; }

Captions::Made Captions::Thing(const std::string& words) const {
    std::string key = Key(words);
    auto found = things_.find(key);
    if (found == things_.end()) {
        // "brush_1" is one of the brushes.
        size_t digits = key.find_last_not_of("0123456789");
        if (digits != std::string::npos && digits + 1 < key.size())
            found = things_.find(key.substr(0, digits + 1));
    }
    const size_t open = words.find('(');
    if (found == things_.end() && open != std::string::npos && open > 0) {
        // "sleepcatcher(wolf)" is the list's sleep catcher, drawn as a wolf.
        found = things_.find(Key(words.substr(0, open)));
    }
    if (found != things_.end())
        return {found->second, WordsFrom::kTable};
    return {Words(WithoutNumber(words)), WordsFrom::kName};
}

Captions::Made Captions::LookCloser(const LayoutEntry& layout, const WidgetEntry& target) const {
    // The smallest thing shown from the start under the spot's middle, drawn below it, is
    // what it shows closer ("Look closer: House"): the spot's box hides that thing. Its
    // manifest's words where it has them, else its name.
    const WidgetEntry* under = nullptr;
    if (target.hasRect) {
        const int x = target.rect.x + target.rect.w / 2, y = target.rect.y + target.rect.h / 2;
        const int z = std::atoi(Property(target, "zOrder", "1").c_str());
        for (const WidgetEntry& other : layout.widgets)
            if (other.role == "decor" && other.hasRect && Inside(other.rect, x, y) && other.parent.empty() &&
                Property(other, "Visible", "1") != "0" && !Clear(other) && !IsLight(other) &&
                !(other.hasCaption && other.caption.empty()) && std::atoi(Property(other, "zOrder", "1").c_str()) <= z &&
                (!under || other.rect.w * other.rect.h < under->rect.w * under->rect.h))
                under = &other;
    }
    if (!under)
        return {"Look closer", WordsFrom::kKind};
    if (under->hasCaption)
        return {"Look closer: " + under->caption, WordsFrom::kManifest};
    return {"Look closer: " + Words(WithoutNumber(WithoutSharedPrefix(layout, Bare(under->name)))), WordsFrom::kName};
}

Captions::Made Captions::ExitTo(const std::string& scene) const {
    auto found = places_.find(Key(scene));
    return found != places_.end() ? Made{"To " + found->second, WordsFrom::kTable} : Made{"Way on", WordsFrom::kKind};
}

Captions::Made Captions::Make(const LayoutEntry& layout, const WidgetEntry& widget) const {
    if (widget.hasCaption)
        return {widget.caption, widget.caption.empty() ? WordsFrom::kNothing : WordsFrom::kManifest};
    if (!widget.frameCaptions.empty()) // the words of its first state
        return {widget.frameCaptions.front(), WordsFrom::kManifest};
    const std::string role = widget.role.empty() ? "decor" : widget.role;
    // What cannot be pressed says nothing of its own: its name is the game's, and a
    // picture with words looks like something to press.
    if (role == "background" || role == "panel" || role == "text" || role == "particle" || role == "decor")
        return {};
    const std::string name = Bare(widget.name);
    if (StartsWith(name, "Target_")) {
        const std::string rest = name.substr(7);
        if (StartsWith(rest, "Screen_"))
            return ExitTo(rest);
        if (StartsWith(rest, "Back"))
            return {"Back", WordsFrom::kKind};
        if (StartsWith(rest, "zoom"))
            return LookCloser(layout, widget);
        if (StartsWith(rest, "use_")) {
            Made thing = Thing(rest.substr(4));
            return {"Use: " + thing.words, thing.from};
        }
        if (StartsWith(rest, "click_"))
            return Thing(rest.substr(6)); // the thing pressed, not the press
        if (StartsWith(rest, "info"))
            return {"Examine", WordsFrom::kKind}; // a sign or a note to read, not a thing called "Info 1"
        return Thing(rest);
    }
    if (role == "button") {
        if (LabelOn(layout, widget))
            return {};
        return {Words(WithoutSharedPrefix(layout, widget.name)), WordsFrom::kName};
    }
    return Thing(name);
}

std::string Captions::ForWidget(const LayoutEntry& layout, const WidgetEntry& widget) const {
    return platform::Utf8ToCp1252(Make(layout, widget).words);
}

WordsFrom Captions::SourceOf(const LayoutEntry& layout, const WidgetEntry& widget) const {
    return Make(layout, widget).from;
}

} // namespace sampledata
