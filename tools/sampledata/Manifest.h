#pragma once
// Manifests: plain-text lists of the data files the game reads, one directive a line.
// The grammar (a '#' line is a comment, blank lines are skipped):
//   layout <path>                       widget lines after it belong to it
//   widget <name> <class> [key=value ...]
//       role=<background|target|pickable|hidden|usable|inventory|panel|button|text|particle|decor>
//       rect=<x>,<y>,<w>,<h>  parent=<widget>  image=<path>|none  frames=<n>  mask=1
//       any other key=value is a starting property of the widget
//   animation <path> frames=<first>-<last> [loop=1]
//   track <widget> <property> <frame>:<value> ...   keys of the preceding animation
//   image <path> size=<w>x<h> [role=...] [text="..."]
//   sound <path> [seconds=<s>] [channels=1|2] [rate=<hz>]
//   clip <path> size=<w>x<h> frames=<n>
//   font <path> [size=<pixels>] [face="..."]   "fonts\x.txt" is written to "fonts\LANG0\x.txt"
//   loc <group> "<English text>" ["<shown text>"]   shown: the text itself unless given
//   text <path>                         the following lines verbatim, up to a line "end"
// Paths are the game's logical names (backslashes, the game's case). A value may be put
// in double quotes to hold blanks; \" inside quotes is a quote.
#include <string>
#include <utility>
#include <vector>

namespace sampledata {

// Where a directive was written, for messages.
struct Origin {
    std::string file;
    int line = 0;
    std::string Where() const { return file + ":" + std::to_string(line); }
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WidgetEntry {
    Origin origin;
    std::string name, className, role, parent;
    bool hasRect = false;
    Rect rect;
    std::string image; // empty: the default picture; "none": no picture
    int frames = 0;    // 0: not given
    bool mask = false;
    std::vector<std::pair<std::string, std::string>> properties; // in the order given
};

struct LayoutEntry {
    Origin origin;
    std::string path;
    std::vector<WidgetEntry> widgets;
};

struct TrackEntry {
    Origin origin;
    std::string widget, property;
    std::vector<std::pair<int, std::string>> keys;
};

struct AnimationEntry {
    Origin origin;
    std::string path;
    int first = 0, last = 0;
    bool loop = false;
    std::vector<TrackEntry> tracks;
};

struct ImageEntry {
    Origin origin;
    std::string path, role, text;
    int w = 0, h = 0;
};

struct SoundEntry {
    Origin origin;
    std::string path;
    double seconds = 0.5;
    int channels = 1;
    int rate = 22050;
};

struct ClipEntry {
    Origin origin;
    std::string path;
    int w = 0, h = 0, frames = 0;
};

struct FontEntry {
    Origin origin;
    std::string path, face = "DejaVu Sans";
    int size = 16;
};

struct LocEntry {
    Origin origin;
    std::string group, text;
    std::string shown; // the language's text; empty: the English text itself
};

struct TextEntry {
    Origin origin;
    std::string path, content;
};

// Everything the manifests describe, in the order read.
struct Manifest {
    std::vector<LayoutEntry> layouts;
    std::vector<AnimationEntry> animations;
    std::vector<ImageEntry> images;
    std::vector<SoundEntry> sounds;
    std::vector<ClipEntry> clips;
    std::vector<FontEntry> fonts;
    std::vector<LocEntry> locs;
    std::vector<TextEntry> texts;
};

// The roles of widgets and pictures, each with its box colour.
bool IsRole(const std::string& role);

// Adds one manifest's directives; each bad line adds "file:line: message" to errors.
void ParseManifest(const std::string& fileName, const std::string& text, Manifest& into,
                   std::vector<std::string>& errors);
// Every "*.txt" below the folders (or the files themselves), in sorted order.
void ReadManifests(const std::vector<std::string>& paths, Manifest& into, std::vector<std::string>& errors);

} // namespace sampledata
