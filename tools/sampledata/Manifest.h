#pragma once
// Manifests: plain-text lists of the data files the game reads, one directive a line.
// The grammar (a '#' line is a comment, blank lines are skipped):
//   layout <path>                       widget lines after it belong to it
//   widget <name> <class> [key=value ...]
//       role=<background|target|pickable|hidden|usable|inventory|panel|button|text|particle|decor>
//       rect=<x>,<y>,<w>,<h>  parent=<widget>  image=<path>|none  frames=<n>  mask=1
//       caption="..."  the words on its picture instead of those made from its name ("" none)
//       cursor=<1-14>  its picture is the game's pointer of that kind, hot spot included
//       meter=1  a gauge: its tile frames fill from the left, the first empty, the last full
//       inset=<px>  the box drawn that far inside its picture, clear round it (a piece
//                   smaller than the place the game puts its picture at)
//       clear=1  only its words are drawn (bars that other pieces in the same cell
//                complete), the box clear
//       fill=<0xAARRGGBB>[,...]  the box in this colour instead of its role's (a white
//                stone); one colour a tile frame (the last for the rest): a lamp lit and dark
//       captions="a|b"  the words of each tile frame ("E: off|E: on")
//       glyphs=<shape>[,...]  a shape drawn large on each tile frame (one: on every frame),
//                its words under it: circle, triangle, square, diamond, cross, star; or a
//                plank lying across (bar), rising to the right (slash) or to the left
//                (backslash); or a curved arrow with a head at each end (turn): a grip
//                dragged round
//       shape=disc|ring  the box is round (a knob), or a ring clear in its middle (a lens)
//       mark=<degrees>[:<percent>][,...]  a red pointer from the middle toward the edge at
//                that angle, counted counter-clockwise from the right as "Rotate" turns the
//                picture, that share of the way long (100 unless given): a token's two
//                arms, a clock's hands (the hour hand the shorter)
//       bars=<side>[,...]  a thick bar along each side named (right, top, left, bottom) of
//                the picture unturned: a piece whose bars make up the segments of digits
//       dial="<words>@<degrees>,..."  words round the edge at those angles (a knob's
//                scale); window=<from>-<to> a bright sector of the edge between two angles
//       any other key=value is a starting property of the widget
//   animation <path> frames=<first>-<last> [loop=1]
//   track <widget> <property> <frame>:<value> ...   keys of the preceding animation
//   image <path> size=<w>x<h> [role=...] [text="..."] [fill=<0xAARRGGBB>]
//   sound <path> [seconds=<s>] [channels=1|2] [rate=<hz>]
//   clip <path> size=<w>x<h> frames=<n>
//   font <path> [size=<pixels>] [face="..."]   "fonts\x.txt" is written to "fonts\LANG0\x.txt"
//   loc <group> "<English text>" ["<shown text>"]   shown: the text itself unless given
//   place <scene> "<where>"            what exits to the scene ("Screen_02H1") say: "To <where>"
//   text <path>                         the following lines verbatim, up to a line "end"
// Paths are the game's logical names (backslashes, the game's case). A value may be put
// in double quotes to hold blanks; \" inside quotes is a quote.
//
// Pictures say what they are to a person playing: an object or item its name from the
// localisation table as the game shows it ("i_lion_head": "Lion Head"), an exit where it
// leads, a use spot what it takes ("Use: Fish Hook"); backgrounds, panels, texts and
// whatever cannot be pressed (decor) say nothing unless "caption=" gives their words, and
// a widget without a picture (image=none) draws nothing unless it is given a Color. Words
// made from a widget's name are a stand-in only: the game's own manifests give a caption
// wherever no table names the thing (a check keeps them so). Where what a spot takes
// changes, pictures laid over it carry its words, each shown by the step before it. A light or glow (a decor named "..._light", "..._glow" or "..._l") is a
// bright rim, clear inside, so that what it lights stays readable; words keep clear of
// that rim where they fit; a "HIGHLIGHT_..." decor is such a glow too (round where its
// shape is). The widget names stay in the picture files' names.
//
// Draw order: the zOrder of every widget follows one scheme, values the game sets itself
// included (those marked *); a widget drawn later takes the clicks where boxes overlap.
//     0        backgrounds (they span the widest screen, x -168 to 1192)
//     1-51     a scene's pictures and objects (the arrow board's pieces 48-51*)
//     52-58    the game menu along the bottom: panel 52, coulisses and frames 53,
//              buttons 54, lights 55, texts 56-58 (the list and the objective 58)
//     64*      an object flying to the list
//     100      the close field of a close-up (a dark veil), 101 the zoom frame,
//     102-118  the close-up's own widgets, 119 the frame's close button, 120 its flourish
//     128*     sparkles; 135* items in the inventory strip; 140 its arrows, counters and
//              raise and lower buttons (141 their words); 140* an item flying to the strip;
//              142 the name of the item under the pointer;
//     150      the list area; 160* items flying in and out
//     161-196  panels, each in its own band: the case 161-162, the task sheet 163-164, the
//              found window 165-167, the journal 170-172, the story window 175-177, the
//              tutorial 190-193 (over what it points into); 197-198 the hint's line and ring
//     199*-200* the hint window
//     201-239  dialogs, each in its own band so that a later one covers an earlier one:
//              fast menu 201-204, options 205-208, help 209-212, difficulty 213-216,
//              player selection 217-220, name entry 221-224, yes/no 225-228
//     240*     a task object flying; 241* the found effect
//     249*     the item on the pointer; 250* the pointer and items flying back
#include <cstdint>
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
    bool hasCaption = false;
    std::string caption;
    int cursor = 0; // the pointer kind whose picture it has; 0: none
    bool meter = false;
    int inset = 0;      // clear pixels round the box on each side
    bool clear = false; // its words alone, no box
    uint32_t fill = 0;  // the box's colour; 0: its role's
    std::vector<uint32_t> frameFills;      // one a tile frame where several are given
    std::vector<std::string> frameCaptions; // the words of each tile frame
    std::vector<std::string> glyphs;        // a shape a tile frame (one: every frame)
    std::string shape;                      // "", "disc" or "ring"
    bool hasMark = false;
    int mark = 0; // degrees counter-clockwise from the right; the first of marks
    std::vector<std::pair<int, int>> marks;       // each pointer: degrees, percent of the way
    std::vector<std::string> bars;                // sides with a bar: right, top, left, bottom
    std::vector<std::pair<std::string, int>> dial; // words and their angles
    bool hasWindow = false;
    int windowFrom = 0, windowTo = 0; // degrees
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
    uint32_t fill = 0; // the box's colour; 0: its role's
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

struct PlaceEntry {
    Origin origin;
    std::string scene, name;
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
    std::vector<PlaceEntry> places;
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
