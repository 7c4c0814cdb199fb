/*
 * Turns manifest text into the entry lists of a Manifest. ReadManifests gathers the files, sorts
 * them and hands each one's text to ParseManifest, which runs a fresh LineParser over it. The
 * parser cuts a line into words, picks a handler by the first word, and the handler appends an
 * entry once the whole line has passed its checks. Widget and track lines join the layout or
 * animation opened before them, so the order of lines matters. Problems go to a shared list of
 * messages and parsing goes on with the next line, so one run can report many of them.
 */
#include "tools/sampledata/Manifest.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace sampledata {

namespace {

// The roles that widget and image lines accept, matched by exact spelling through IsRole.
const char* const kRoles[] = {"background", "target", "pickable", "hidden", "usable", "inventory",
                              "panel",      "button", "text",     "particle", "decor"};

// A line cut into words; quotes hold blanks and are removed.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
    // Quotes may open in the middle of a word, which is how an option value gets its blanks:
    // caption="say \"hi\" now" becomes the single word caption=say "hi" now. A backslash counts as
    // an escape just before a quote inside quotes; anywhere else it is kept as it stands.
    words.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string word;
        bool quoted = false;
        for (; i < n; ++i) {
            char c = line[i];
            if (quoted) {
                if (c == '\\' && i + 1 < n && line[i + 1] == '"') {
                    word += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    word += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ' ' || c == '\t') {
                break;
            } else {
                word += c;
            }
        }
        // The line ran out inside quotes, so where the last word was meant to end is unknown and
        // the whole line is refused.
        if (quoted) {
            why = "a quote is not closed";
            return false;
        }
        // An empty pair of quotes also ends up here and gives an empty word, so handlers that need
        // some text test for that themselves.
        words.push_back(std::move(word));
    }
    return true;
}

// Decimal only, with the whole text used up and the value in [low, high]. out is written on
// success alone, so a caller's default survives a refusal.
bool ParseInt(const std::string& text, int& out, int low, int high) {
    // strtol would read an empty text as 0 with nothing left over, which the test below would let
    // through.
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // errno catches values too large for long, *end catches leftovers such as the "px" of "12px",
    // and the range test makes the narrowing to int lossless as low and high are ints.
    if (errno || *end || value < low || value > high)
        return false;
    out = int(value);
    return true;
}

bool ParseDouble(const std::string& text, double& out, double low, double high) {
    if (text.empty())
        return false;
    std::istringstream in(text);
    // The classic locale keeps the decimal sign a point, whatever global locale the program runs
    // under.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // peek must find the end of the text, so "1.5s" is refused. The range test is written as a
    // negated "inside", which a NaN would fail as well.
    if (!in || in.peek() != EOF || !(value >= low && value <= high))
        return false;
    out = value;
    return true;
}

// "a<sep>b<sep>..." into exactly count ints in [low, high].
bool ParseInts(const std::string& text, char separator, size_t count, std::vector<int>& out, int low, int high) {
    // out is filled part by part and may hold some values when false is returned, so use it only
    // after success.
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        int value = 0;
        // An empty part fails in ParseInt, so "640x" and "1,,2" are refused. With '-' as the
        // separator no part can be negative: "-5-3" starts with an empty part.
        if (!ParseInt(text.substr(start, end == std::string::npos ? std::string::npos : end - start), value, low, high))
            return false;
        out.push_back(value);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out.size() == count;
}

// "a,b,,c" into its parts, the empty ones kept.
std::vector<std::string> Split(const std::string& text, char separator) {
    // The result has at least one part, even for an empty text, so callers may use front() on what
    // they build from it.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The same names are spelled out in ParseWidget's message for a bad glyph; change both together.
bool IsGlyph(const std::string& name) {
    for (const char* glyph : {"circle", "triangle", "square", "diamond", "cross", "star", "bar", "slash", "backslash",
                              "turn"})
        if (name == glyph)
            return true;
    return false;
}

// A letter or underscore first, then letters, digits and underscores: "pos_x2" passes, "2x" and
// "pos-x" do not. The casts to unsigned char are needed because the ctype functions are undefined
// for negative values, which bytes beyond ASCII can be where char is signed.
bool IsPropertyName(const std::string& key) {
    if (key.empty() || !(std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_'))
        return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Parses the text of one manifest. It keeps references to the manifest and the error list, so both
// must outlive it, and the current line number that each entry and message takes its origin from.
class LineParser {
public:
    LineParser(const std::string& fileName, Manifest& into, std::vector<std::string>& errors)
        : file_(fileName), into_(into), errors_(errors) {}

    void Parse(const std::string& text) {
        // All lines are split off first because ParseText has to run ahead through them to find
        // its "end".
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // The files are read in binary, so lines ending in CR LF still carry the CR here. Left
            // in place it would stick to the last word and keep "end" from matching.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            // Set before anything can fail, since Here() reads it for messages and origins; lines
            // count from 1.
            line_ = int(i) + 1;
            std::vector<std::string> words;
            std::string why;
            const std::string& line = lines[i];
            // Blank lines and lines whose first visible character is '#' are skipped before
            // splitting. That also ensures words[0] exists below. A '#' further along a line is
            // ordinary text.
            size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#')
                continue;
            if (!SplitWords(line, words, why)) {
                Error(why);
                continue;
            }
            const std::string& directive = words[0];
            if (directive == "text") {
                // ParseText returns the index of the closing line and the loop's ++i steps past
                // it, so the literal lines are not taken for directives.
                i = ParseText(words, lines, i);
                continue;
            }
            // A refused widget line leaves the layout open for the next one, while a refused
            // layout line leaves none open, so each widget below it is reported too. Blank lines,
            // '#' lines and lines with an unclosed quote never get this far and leave the layout
            // open.
            if (directive != "widget")
                layout_ = nullptr;
            if (directive != "track")
                animation_ = nullptr;
            if (directive == "layout")
                ParseLayout(words);
            else if (directive == "widget")
                ParseWidget(words);
            else if (directive == "animation")
                ParseAnimation(words);
            else if (directive == "track")
                ParseTrack(words);
            else if (directive == "image")
                ParseImage(words);
            else if (directive == "sound")
                ParseSound(words);
            else if (directive == "clip")
                ParseClip(words);
            else if (directive == "font")
                ParseFont(words);
            else if (directive == "loc")
                ParseLoc(words);
            else if (directive == "place")
                ParsePlace(words);
            else if (directive == "end")
                Error("\"end\" without a \"text\" line before it");
            else
                Error("unknown directive \"" + directive + "\"");
        }
    }

private:
    Origin Here() const { return Origin{file_, line_}; }
    void Error(const std::string& message) { errors_.push_back(Here().Where() + ": " + message); }

    // An opaque colour written 0xAARRGGBB; false (with an error) otherwise.
    bool Opaque(const std::string& text, uint32_t& colour) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(text.c_str(), &end, 16);
        // Ten characters are "0x" and eight hex digits, which fit in 32 bits, so strtoul cannot
        // overflow. The top byte must be FF: "0xFF336699" passes, "0x80336699" and "0xFFF" do not.
        if (text.size() != 10 || text.compare(0, 2, "0x") != 0 || *end != '\0' || (value >> 24) != 0xFF) {
            Error("fill \"" + text + "\" is not an opaque colour 0xAARRGGBB");
            return false;
        }
        colour = uint32_t(value);
        return true;
    }

    // The key=value words from index on; false (with an error) on a word without '='.
    bool Options(const std::vector<std::string>& words, size_t from,
                 std::vector<std::pair<std::string, std::string>>& out) {
        out.clear();
        for (size_t i = from; i < words.size(); ++i) {
            // Cut at the first '=', so a value may contain more of them: caption=a=b gives the key
            // "caption" and the value "a=b". An empty value is let through here and left to the
            // handler, an empty key is not.
            size_t eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                Error("\"" + words[i] + "\" is not key=value");
                return false;
            }
            out.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
        }
        return true;
    }
    bool Unknown(const std::string& key, const char* directive) {
        Error("\"" + std::string(directive) + "\" takes no key \"" + key + "\"");
        return false;
    }
    // Both sides come out at 1 or more, or neither is touched; the callers' later test for a width
    // of 0 depends on that.
    bool Size(const std::string& value, int& w, int& h) {
        std::vector<int> v;
        if (!ParseInts(value, 'x', 2, v, 1, 8192)) {
            Error("size \"" + value + "\" is not <width>x<height> (1 to 8192)");
            return false;
        }
        w = v[0];
        h = v[1];
        return true;
    }
    // Checks for a minimum of words, the directive itself counted; surplus words are dealt with by
    // Options or the handler.
    bool Count(const std::vector<std::string>& words, size_t least, const char* form) {
        if (words.size() >= least)
            return true;
        Error(std::string("expected ") + form);
        return false;
    }

    void ParseLayout(const std::vector<std::string>& words) {
        if (words.size() != 2) {
            Error("expected layout <path>");
            return;
        }
        // Unlike most entries this one is appended at once, as its widgets are added to it in
        // place through layout_.
        into_.layouts.push_back(LayoutEntry{Here(), words[1], {}});
        layout_ = &into_.layouts.back();
    }

    void ParseWidget(const std::vector<std::string>& words) {
        if (!layout_) {
            Error("a widget line belongs after a layout line");
            return;
        }
        if (!Count(words, 3, "widget <name> <class> [key=value ...]"))
            return;
        // Built apart from the layout and moved in at the very end, so a line refused halfway
        // leaves no partial widget behind.
        WidgetEntry w;
        w.origin = Here();
        w.name = words[1];
        w.className = words[2];
        std::vector<std::pair<std::string, std::string>> options;
        if (!Options(words, 3, options))
            return;
        // Keys are handled in the order written, and the first bad one reports its error and drops
        // the whole line.
        for (const auto& [key, value] : options) {
            if (key == "role") {
                if (!IsRole(value))
                    return Error("unknown role \"" + value + "\"");
                w.role = value;
            } else if (key == "rect") {
                std::vector<int> v;
                // The position may be negative, the size may not: "-10,20,64,48" is accepted,
                // "0,0,0,48" is refused.
                if (!ParseInts(value, ',', 4, v, -8192, 8192) || v[2] <= 0 || v[3] <= 0)
                    return Error("rect \"" + value + "\" is not <x>,<y>,<w>,<h> with a positive size");
                w.hasRect = true;
                w.rect = Rect{v[0], v[1], v[2], v[3]};
            } else if (key == "parent") {
                w.parent = value;
            } else if (key == "image") {
                if (value.empty())
                    return Error("image= needs a path or none");
                w.image = value;
            } else if (key == "frames") {
                if (!ParseInt(value, w.frames, 1, 256))
                    return Error("frames \"" + value + "\" is not a count from 1 to 256");
            } else if (key == "mask") {
                if (value != "0" && value != "1")
                    return Error("mask is 0 or 1");
                w.mask = value == "1";
            } else if (key == "fill") {
                for (const std::string& one : Split(value, ',')) {
                    uint32_t colour = 0;
                    // Opaque has already reported the bad colour, so a plain return is enough.
                    if (!Opaque(one, colour))
                        return;
                    w.frameFills.push_back(colour);
                }
                // One colour ends up in fill with frameFills empty. Several stay in frameFills in
                // their order, with the first in fill as well.
                w.fill = w.frameFills.front();
                if (w.frameFills.size() == 1)
                    w.frameFills.clear();
            } else if (key == "captions") {
                // Separated by '|' so that a caption can contain commas. Empty parts keep their
                // place: "a||c" gives three captions with an empty one in the middle.
                w.frameCaptions = Split(value, '|');
            } else if (key == "glyphs") {
                w.glyphs = Split(value, ',');
                for (const std::string& glyph : w.glyphs)
                    if (!IsGlyph(glyph))
                        return Error("glyph \"" + glyph + "\" is none of circle, triangle, square, diamond, cross, star, bar, slash, backslash, turn");
            } else if (key == "shape") {
                if (value != "disc" && value != "ring")
                    return Error("shape is disc or ring");
                w.shape = value;
            } else if (key == "mark") {
                for (const std::string& one : Split(value, ',')) {
                    const size_t colon = one.find(':');
                    int degrees = 0, percent = 100;
                    // The length is optional and stays at 100 when there is no colon: "45:80,-90"
                    // gives the marks (45, 80) and (-90, 100). When colon is npos, substr(0,
                    // colon) is the whole part.
                    if (!ParseInt(one.substr(0, colon), degrees, -360, 360) ||
                        (colon != std::string::npos && !ParseInt(one.substr(colon + 1), percent, 10, 100)))
                        return Error("mark \"" + one +
                                     "\" is not an angle from -360 to 360 with a length of 10 to 100 %");
                    w.marks.emplace_back(degrees, percent);
                }
                // mark repeats the angle of the first pair in marks, 45 in that example.
                w.mark = w.marks.front().first;
                w.hasMark = true;
            } else if (key == "bars") {
                w.bars = Split(value, ',');
                for (const std::string& side : w.bars)
                    if (side != "right" && side != "top" && side != "left" && side != "bottom")
                        return Error("bar side \"" + side + "\" is none of right, top, left, bottom");
            } else if (key == "dial") {
                for (const std::string& entry : Split(value, ',')) {
                    // The last '@' splits the entry, so the words may hold one themselves:
                    // "a@b@90" gives "a@b" at 90. They cannot hold a comma, which parts the
                    // entries.
                    const size_t at = entry.rfind('@');
                    int angle = 0;
                    if (at == std::string::npos || at == 0 || !ParseInt(entry.substr(at + 1), angle, -360, 360))
                        return Error("dial entry \"" + entry + "\" is not <words>@<degrees>");
                    w.dial.emplace_back(entry.substr(0, at), angle);
                }
            } else if (key == "window") {
                std::vector<int> v;
                // The upper limit of 720 lets a window run on past 360, as in "300-420", where
                // from must not exceed to.
                if (!ParseInts(value, '-', 2, v, 0, 720) || v[0] > v[1])
                    return Error("window \"" + value + "\" is not <from>-<to>, angles from 0 to 720");
                w.hasWindow = true;
                w.windowFrom = v[0];
                w.windowTo = v[1];
            } else if (key == "clear") {
                if (value != "0" && value != "1")
                    return Error("clear is 0 or 1");
                w.clear = value == "1";
            } else if (key == "inset") {
                if (!ParseInt(value, w.inset, 0, 1000))
                    return Error("inset \"" + value + "\" is not a width from 0 to 1000");
            } else if (key == "meter") {
                if (value != "0" && value != "1")
                    return Error("meter is 0 or 1");
                w.meter = value == "1";
            } else if (key == "caption") {
                // The flag tells an empty caption= apart from a widget without the key.
                w.hasCaption = true;
                w.caption = value;
            } else if (key == "cursor") {
                if (!ParseInt(value, w.cursor, 1, 14))
                    return Error("cursor \"" + value + "\" is not a pointer kind from 1 to 14");
            } else if (IsPropertyName(key)) {
                // Any other well-formed key is kept as a property with its value unchecked. The
                // keys tested above come first, so a property with one of their names cannot be
                // given this way, and a new key added above takes its name away from properties.
                w.properties.emplace_back(key, value);
            } else {
                return Error("\"" + key + "\" is not a property name");
            }
        }
        // Names are unique within a layout, compared exactly; the same name may appear in another
        // layout. The message also gives the place of the first one.
        for (const WidgetEntry& other : layout_->widgets)
            if (other.name == w.name)
                return Error("widget \"" + w.name + "\" is in this layout already (" + other.origin.Where() + ")");
        layout_->widgets.push_back(std::move(w));
    }

    void ParseAnimation(const std::vector<std::string>& words) {
        if (!Count(words, 3, "animation <path> frames=<first>-<last> [loop=1]"))
            return;
        AnimationEntry a;
        a.origin = Here();
        a.path = words[1];
        std::vector<std::pair<std::string, std::string>> options;
        if (!Options(words, 2, options))
            return;
        bool framesGiven = false;
        for (const auto& [key, value] : options) {
            if (key == "frames") {
                std::vector<int> v;
                // Both ends lie from 0 to 1000000 and may be equal, so "0-0" is accepted.
                if (!ParseInts(value, '-', 2, v, 0, 1000000) || v[0] > v[1])
                    return Error("frames \"" + value + "\" is not <first>-<last>");
                a.first = v[0];
                a.last = v[1];
                framesGiven = true;
            } else if (key == "loop") {
                if (value != "0" && value != "1")
                    return Error("loop is 0 or 1");
                a.loop = value == "1";
            } else {
                Unknown(key, "animation");
                return;
            }
        }
        // The flag is needed because 0 is a valid first and last frame, so the values cannot show
        // whether the key was given.
        if (!framesGiven)
            return Error("an animation needs frames=<first>-<last>");
        into_.animations.push_back(std::move(a));
        // Taken after the push_back, which may move the vector's elements; track lines then append
        // through this pointer.
        animation_ = &into_.animations.back();
    }

    void ParseTrack(const std::vector<std::string>& words) {
        if (!animation_) {
            Error("a track line belongs after an animation line");
            return;
        }
        if (!Count(words, 4, "track <widget> <property> <frame>:<value> ..."))
            return;
        TrackEntry t;
        t.origin = Here();
        t.widget = words[1];
        t.property = words[2];
        if (!IsPropertyName(t.property))
            return Error("\"" + t.property + "\" is not a property name");
        for (size_t i = 3; i < words.size(); ++i) {
            // Cut at the first colon, so the value may contain others: "10:1:2" is frame 10 with
            // the value "1:2". The value is stored as text, unchecked.
            size_t colon = words[i].find(':');
            int frame = 0;
            if (colon == std::string::npos || !ParseInt(words[i].substr(0, colon), frame, 0, 1000000))
                return Error("key \"" + words[i] + "\" is not <frame>:<value>");
            // A frame can have one key per track line. The keys stay in the order written, not
            // sorted by frame.
            for (const auto& key : t.keys)
                if (key.first == frame)
                    return Error("frame " + std::to_string(frame) + " has a key already");
            t.keys.emplace_back(frame, words[i].substr(colon + 1));
        }
        // Reached when every key of the line is good, so a bad key drops the whole track and
        // leaves the animation open for further tracks.
        animation_->tracks.push_back(std::move(t));
    }

    void ParseImage(const std::vector<std::string>& words) {
        if (!Count(words, 3, "image <path> size=<w>x<h> [role=...] [text=\"...\"] [fill=0xAARRGGBB]"))
            return;
        ImageEntry e;
        e.origin = Here();
        e.path = words[1];
        // Stands unless a role= key replaces it.
        e.role = "decor";
        std::vector<std::pair<std::string, std::string>> options;
        if (!Options(words, 2, options))
            return;
        for (const auto& [key, value] : options) {
            if (key == "size") {
                if (!Size(value, e.w, e.h))
                    return;
            } else if (key == "role") {
                if (!IsRole(value))
                    return Error("unknown role \"" + value + "\"");
                e.role = value;
            } else if (key == "text") {
                e.text = value;
            } else if (key == "fill") {
                if (!Opaque(value, e.fill))
                    return;
            } else {
                Unknown(key, "image");
                return;
            }
        }
        // Size gives no width below 1, so a 0 here means there was no size= key.
        if (e.w == 0)
            return Error("an image needs size=<w>x<h>");
        into_.images.push_back(std::move(e));
    }

    void ParseSound(const std::vector<std::string>& words) {
        if (!Count(words, 2, "sound <path> [seconds=<s>] [channels=1|2] [rate=<hz>]"))
            return;
        SoundEntry s;
        s.origin = Here();
        s.path = words[1];
        std::vector<std::pair<std::string, std::string>> options;
        if (!Options(words, 2, options))
            return;
        // Every key is optional; one left out keeps the value SoundEntry starts with.
        for (const auto& [key, value] : options) {
            if (key == "seconds") {
                if (!ParseDouble(value, s.seconds, 0.01, 60))
                    return Error("seconds \"" + value + "\" is not from 0.01 to 60");
            } else if (key == "channels") {
                if (!ParseInt(value, s.channels, 1, 2))
                    return Error("channels is 1 or 2");
            } else if (key == "rate") {
                if (!ParseInt(value, s.rate, 8000, 48000))
                    return Error("rate \"" + value + "\" is not from 8000 to 48000");
            } else {
                Unknown(key, "sound");
                return;
            }
        }
        into_.sounds.push_back(std::move(s));
    }

    void ParseClip(const std::vector<std::string>& words) {
        if (!Count(words, 4, "clip <path> size=<w>x<h> frames=<n>"))
            return;
        ClipEntry c;
        c.origin = Here();
        c.path = words[1];
        std::vector<std::pair<std::string, std::string>> options;
        if (!Options(words, 2, options))
            return;
        for (const auto& [key, value] : options) {
            if (key == "size") {
                if (!Size(value, c.w, c.h))
                    return;
                // Tested after Size has checked the range, so "320x240" passes and "321x240" is
                // refused.
                if (c.w % 2 || c.h % 2)
                    return Error("a clip's width and height are even");
            } else if (key == "frames") {
                if (!ParseInt(value, c.frames, 1, 1000))
                    return Error("frames \"" + value + "\" is not a count from 1 to 1000");
            } else {
                Unknown(key, "clip");
                return;
            }
        }
        // The word count alone does not prove that both keys are there, as one of them may be
        // written twice.
        if (c.w == 0 || c.frames == 0)
            return Error("a clip needs size=<w>x<h> and frames=<n>");
        into_.clips.push_back(std::move(c));
    }

    void ParseFont(const std::vector<std::string>& words) {
        if (!Count(words, 2, "font <path> [size=<pixels>] [face=\"...\"]"))
            return;
        FontEntry f;
        f.origin = Here();
        f.path = words[1];
        std::vector<std::pair<std::string, std::string>> options;
        if (!Options(words, 2, options))
            return;
        for (const auto& [key, value] : options) {
            if (key == "size") {
                if (!ParseInt(value, f.size, 4, 200))
                    return Error("size \"" + value + "\" is not from 4 to 200");
            } else if (key == "face") {
                if (value.empty())
                    return Error("face= needs a family name");
                f.face = value;
            } else {
                Unknown(key, "font");
                return;
            }
        }
        into_.fonts.push_back(std::move(f));
    }

    void ParseLoc(const std::vector<std::string>& words) {
        // Texts with blanks must be quoted, or they fall apart into too many words and are refused
        // here.
        if (words.size() < 3 || words.size() > 4 || words[2].empty()) {
            Error("expected loc <group> \"<English text>\" [\"<shown text>\"]");
            return;
        }
        // Without a fourth word the shown text is stored empty, the same as when it is written as
        // an empty pair of quotes.
        into_.locs.push_back(LocEntry{Here(), words[1], words[2], words.size() == 4 ? words[3] : std::string()});
    }

    void ParsePlace(const std::vector<std::string>& words) {
        if (words.size() != 3 || words[2].empty()) {
            Error("expected place <scene> \"<where>\"");
            return;
        }
        into_.places.push_back(PlaceEntry{Here(), words[1], words[2]});
    }

    // Returns the index of the "end" line.
    size_t ParseText(const std::vector<std::string>& words, const std::vector<std::string>& lines, size_t at) {
        // Parse sends text lines here before its own resets, so the open layout and animation are
        // closed here.
        layout_ = nullptr;
        animation_ = nullptr;
        // No return after the error: the lines up to "end" still have to be consumed, or each
        // would be parsed as a directive and reported as well.
        if (words.size() != 2) {
            Error("expected text <path>, then its lines, then end");
        }
        std::string content;
        for (size_t i = at + 1; i < lines.size(); ++i) {
            // Must match exactly: " end" with a blank before it is content. Lines are taken raw,
            // so '#', quotes and blank lines are kept as written.
            if (lines[i] == "end") {
                // line_ has not moved since the "text" line, so the entry's origin points there,
                // as does the error for a missing "end".
                if (words.size() == 2)
                    into_.texts.push_back(TextEntry{Here(), words[1], content});
                return i;
            }
            content += lines[i];
            // Each line gets a single LF, the last one too, so the content is the same whether the
            // manifest uses LF or CR LF.
            content += '\n';
        }
        Error("the text has no line \"end\"");
        // Past the last index, so the loop in Parse ends here.
        return lines.size();
    }

    std::string file_;
    int line_ = 0;
    Manifest& into_;
    std::vector<std::string>& errors_;
    // The entries widget and track lines go to: always the last of their vector, and
    // reset by every other directive, so no later append moves them.
    LayoutEntry* layout_ = nullptr;
    AnimationEntry* animation_ = nullptr;
};

} // namespace

bool IsRole(const std::string& role) { return std::find(std::begin(kRoles), std::end(kRoles), role) != std::end(kRoles); }

// Adds to what is already in into and errors, so several texts can share them. The parser lives
// for one text, so a widget cannot join a layout opened in an earlier file.
void ParseManifest(const std::string& fileName, const std::string& text, Manifest& into,
                   std::vector<std::string>& errors) {
    LineParser(fileName, into, errors).Parse(text);
}

void ReadManifests(const std::vector<std::string>& paths, Manifest& into, std::vector<std::string>& errors) {
    std::vector<fs::path> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            // Folders are searched in depth for files ending in ".txt"; a file named directly is
            // taken whatever its extension.
            for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file() && it->path().extension() == ".txt")
                    files.push_back(it->path());
        } else if (fs::is_regular_file(path, ec)) {
            files.push_back(path);
        } else {
            // A path that is missing is reported and the rest are still read, so their errors show
            // up in the same run.
            errors.push_back(path + ": no such manifest or folder");
        }
    }
    // Directory iteration has no set order. Sorting the whole list fixes the order of entries in
    // the manifest, independent of the file system and of the order of the arguments.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Tests the file stream, not text: an empty file sets the fail bit on text because nothing
        // was inserted, yet it is a valid manifest without entries. A file that could not be
        // opened has the bit set on in.
        if (!in) {
            errors.push_back(file.string() + ": cannot be read");
            continue;
        }
        ParseManifest(file.string(), text.str(), into, errors);
    }
}

} // namespace sampledata
