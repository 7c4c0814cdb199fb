// What the generated pictures say to a person playing, and that they say it whole: the
// captions by role and name and where their words come from, no picture of the game's data
// showing words made from its widget's name, a long caption wrapped or made smaller inside
// its box, the
// same words on every frame of a picture, lights that let what they light show and gauges
// that fill, and on the game's own sample data the click areas that draw nothing and the
// fourteen pointers.
#include "engine/cache/hxResourceCache.h"
#include "engine/fx/hxFxWidgetClasses.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "framework/widgets/Widget.h"
#include "platform/FolderWatcher.h"
#include "tests/tools/sampledata/DataFolder.h"
#include "tools/sampledata/BoxPainter.h"
#include "tools/sampledata/Captions.h"
#include "tools/sampledata/Manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace captions_test {

const char* const kScene = R"(layout screen\Scene_C\layout.xml
widget bg Bitmap role=background
widget i_lion_head Bitmap role=hidden
widget i_brush_2 Bitmap role=hidden
widget i_tamsvik Bitmap role=hidden
widget inventory_bas-relief_piece_1 Bitmap role=inventory
widget Target_Screen_02_h1 Bitmap role=target
widget Target_Screen_99 Bitmap role=target
widget Target_Back_3 Bitmap role=target
widget Target_zoom_2 Bitmap role=target
widget z1_Target_use_chest_key Bitmap role=target
widget z1_wheel Bitmap role=pickable
widget Target_click_snake Bitmap role=target
widget click_cocoon Bitmap role=target
widget ani_basket_left Bitmap role=target
widget scene_ok Bitmap role=button rect=10,10,100,40
widget scene_ok_text TextLabel role=text rect=10,18,100,24 Text=OK
widget scene_close Bitmap role=button rect=200,10,40,40
widget scene_panel Bitmap role=panel
widget tree_light Bitmap role=decor
widget piece_l Bitmap role=decor
widget old_tree Bitmap role=decor
widget named Bitmap role=target caption="Fine words"
widget house Bitmap role=decor rect=400,100,300,300 zOrder=2
widget door Bitmap role=decor rect=500,200,60,120 zOrder=3
widget ghost Bitmap role=decor rect=500,200,60,120 zOrder=4 Visible=0
widget shade Bitmap role=decor rect=500,200,60,120 zOrder=4 Color=0x00ffffff
widget Target_zoom_1 Bitmap role=target rect=480,180,100,160 zOrder=10
widget Target_zoom_3 Bitmap role=target rect=410,110,40,40 zOrder=10
widget cupboard Bitmap role=decor rect=700,100,80,80 zOrder=2
widget cupboard_open Bitmap role=decor rect=710,110,60,60 zOrder=3 Color=0
widget Target_zoom_4 Bitmap role=target rect=690,90,100,100 zOrder=10
widget z2_Target_info_1 Bitmap role=target rect=10,400,80,60
widget board0 Bitmap role=usable
widget clouds1 Bitmap role=decor
widget x1y3 Bitmap role=target
widget h1_dust Bitmap role=decor
widget z2_light3 Bitmap role=decor
widget blik1 Bitmap role=decor
widget lantern2_blik Bitmap role=decor
widget lantern2_l1 Bitmap role=decor
widget flashlight Bitmap role=decor
widget z3_ani_skeleton Bitmap role=target
widget i_sleepcatcher(wolf) Bitmap role=hidden
widget stool_fall Bitmap role=decor Visible=0
widget sign Bitmap role=decor caption="Sign"
loc inventory "Bas-relief piece"
loc inventory "Chest Key"
loc inventory "Wheel"
loc scene_c "Lion Head"
loc scene_c "Brush"
loc scene_c "Sleep Catcher"
loc scene_c "Tamsvik" "Jewelled Egg"
loc scene_c_msg "Tree light is a sentence, not a name"
place Screen_02H1 "the excavation"
)";

TEST(Captions, SayWhatAWidgetIsToAPlayer) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ParseManifest("scene.txt", kScene, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const sampledata::Captions captions(manifest);
    const std::pair<const char*, const char*> expected[] = {
        {"bg", ""},                                        // backgrounds, panels and texts say nothing
        {"i_lion_head", "Lion Head"},                      // a name from the table
        {"i_brush_2", "Brush"},                            // one of several
        {"i_tamsvik", "Jewelled Egg"},                     // as the list shows it
        {"inventory_bas-relief_piece_1", "Bas-relief piece"},
        {"Target_Screen_02_h1", "To the excavation"},      // where an exit leads
        {"Target_Screen_99", "Way on"},                    // a place without a name
        {"Target_Back_3", "Back"},
        {"Target_zoom_2", "Look closer"},
        {"Target_zoom_1", "Look closer: Door"},            // the smallest thing shown under it
        {"Target_zoom_3", "Look closer: House"},
        {"Target_zoom_4", "Look closer: Cupboard"},        // not what a later step shows there
        {"z1_Target_use_chest_key", "Use: Chest Key"},     // in a close-up
        {"z2_Target_info_1", "Examine"},                   // a sign or a note to read
        {"z1_wheel", "Wheel"},
        {"Target_click_snake", "Snake"},                   // the thing pressed, not the press
        {"click_cocoon", "Cocoon"},
        {"ani_basket_left", "Basket left"},                // an animated picture's mark goes
        {"scene_ok", ""},                                  // its label says it
        {"scene_close", "Close"},                          // the layout's common prefix goes
        {"scene_panel", ""},
        {"old_tree", ""},                                  // what cannot be pressed says nothing of its own
        {"tree_light", ""},                                // a glow
        {"piece_l", ""},
        {"named", "Fine words"},                           // the manifest's own
        {"board0", "Board"},                               // a copy's number says nothing
        {"clouds1", ""},
        {"x1y3", "X1y3"},                                  // a cell's name is its numbers
        {"h1_dust", ""},
        {"z2_light3", ""},                                 // one of several lights
        {"blik1", ""},                                     // a glint
        {"lantern2_blik", ""},
        {"lantern2_l1", ""},                               // one of a lantern's lights
        {"flashlight", ""},
        {"house", ""},
        {"stool_fall", ""},                                // not "Stool fall"
        {"z3_ani_skeleton", "Skeleton"},                   // a picture that moves
        {"i_sleepcatcher(wolf)", "Sleep Catcher"},         // the list's name, not the drawing's
        {"sign", "Sign"},                                  // what the manifest gives it, pressed or not
    };
    const sampledata::LayoutEntry& layout = manifest.layouts[0];
    for (const auto& [name, caption] : expected) {
        auto widget = std::find_if(layout.widgets.begin(), layout.widgets.end(),
                                   [name = name](const sampledata::WidgetEntry& w) { return w.name == name; });
        ASSERT_NE(widget, layout.widgets.end()) << name;
        EXPECT_EQ(captions.ForWidget(layout, *widget), caption) << name;
    }
}

// Where the words come from: only those of the table, the places, the kind of spot and the
// manifest are a player's; words made from a widget's name are the game's own names.
TEST(Captions, TellWhereTheirWordsComeFrom) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ParseManifest("scene.txt", kScene, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const sampledata::Captions captions(manifest);
    using From = sampledata::WordsFrom;
    const std::pair<const char*, From> expected[] = {
        {"bg", From::kNothing},          {"old_tree", From::kNothing},
        {"stool_fall", From::kNothing},  {"named", From::kManifest},
        {"sign", From::kManifest},       {"i_lion_head", From::kTable},
        {"Target_Screen_02_h1", From::kTable},
        {"z1_Target_use_chest_key", From::kTable},
        {"Target_Screen_99", From::kKind}, {"Target_Back_3", From::kKind},
        {"Target_zoom_2", From::kKind},  {"z2_Target_info_1", From::kKind},
        {"Target_zoom_1", From::kName}, // "Door": the name of the picture under it
        {"x1y3", From::kName},           {"scene_close", From::kName},
        {"ani_basket_left", From::kName},
    };
    const sampledata::LayoutEntry& layout = manifest.layouts[0];
    for (const auto& [name, from] : expected) {
        auto widget = std::find_if(layout.widgets.begin(), layout.widgets.end(),
                                   [name = name](const sampledata::WidgetEntry& w) { return w.name == name; });
        ASSERT_NE(widget, layout.widgets.end()) << name;
        EXPECT_EQ(int(captions.SourceOf(layout, *widget)), int(from)) << name;
    }
}

// Every picture of the game's data says a player's words or nothing: none shows words made
// from its widget's name ("Note vis", "Stool fall", "Flyes idle", "Map big", "Rope 1 lvl1").
// A picture that cannot be pressed says nothing unless its manifest line gives it words.
TEST(Captions, NoPictureOfTheGameShowsItsWidgetsName) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const sampledata::Captions captions(manifest);
    int pictures = 0;
    for (const sampledata::LayoutEntry& layout : manifest.layouts)
        for (const sampledata::WidgetEntry& widget : layout.widgets) {
            if (widget.image == "none")
                continue; // a click area draws nothing
            ++pictures;
            EXPECT_NE(captions.SourceOf(layout, widget), sampledata::WordsFrom::kName)
                << widget.origin.Where() << ": " << widget.name << " says \"" << captions.ForWidget(layout, widget)
                << "\", made from its name; give it caption=\"...\" in a player's words (or \"\")";
        }
    EXPECT_GT(pictures, 2000);
}

// A spot where something is used says the names the player sees on the things in the
// inventory, or on the thing of the scene carried to it, not the word the scene's widget
// is called by ("Use: Schiptsi" for the pliers, "Use: All" for three things).
TEST(Captions, AUseSpotNamesThingsOfTheInventory) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const sampledata::Captions captions(manifest);
    std::set<std::string> carried;
    for (const sampledata::LocEntry& loc : manifest.locs)
        if (loc.group == "inventory")
            carried.insert(loc.shown.empty() ? loc.text : loc.shown);
    int spots = 0;
    for (const sampledata::LayoutEntry& layout : manifest.layouts) {
        std::set<std::string> here = carried;
        for (const sampledata::WidgetEntry& widget : layout.widgets)
            if (widget.role == "usable")
                here.insert(captions.ForWidget(layout, widget));
        for (const sampledata::WidgetEntry& widget : layout.widgets) {
            const std::string caption = captions.ForWidget(layout, widget);
            // A picture over a spot may say what the spot wants now.
            if ((widget.role != "target" && widget.role != "decor") || caption.rfind("Use: ", 0) != 0)
                continue;
            ++spots;
            std::string things = caption.substr(5) + ", ";
            for (size_t comma; (comma = things.find(", ")) != std::string::npos; things.erase(0, comma + 2))
                EXPECT_TRUE(here.count(things.substr(0, comma)))
                    << layout.path << ": " << widget.name << " says \"" << caption << "\"";
        }
    }
    EXPECT_GE(spots, 50);
}

// Where the words of a box of the widget's size lie, in the layout: the pixels of neither
// the box's fill nor its border.
sampledata::Rect WordsOf(sampledata::BoxPainter& painter, const sampledata::WidgetEntry& widget,
                         const std::string& words) {
    sampledata::BoxSpec spec;
    spec.width = widget.rect.w;
    spec.height = widget.rect.h;
    spec.role = widget.role;
    spec.text = words;
    const auto image = painter.Paint(spec);
    const uint32_t fill = image->pixels[size_t(image->height / 2) * size_t(image->width) + 1], border = image->pixels[0];
    int left = image->width, top = image->height, right = -1, bottom = -1;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if (const uint32_t p = image->pixels[size_t(y) * size_t(image->width) + size_t(x)]; p != fill && p != border) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? sampledata::Rect{} : sampledata::Rect{widget.rect.x + left, widget.rect.y + top, right - left + 1,
                                                              bottom - top + 1};
}

// Two captions in one place, one through the other, read as neither: words laid over the
// words of what the scene shows from its start let nothing through where they rest (the
// cellar's light on the monster's glasses), or are not there at all.
TEST(Captions, WordsOverOthersWordsHideThem) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const sampledata::Captions captions(manifest);
    sampledata::BoxPainter painter;
    auto property = [](const sampledata::WidgetEntry& widget, const char* name, const char* otherwise) {
        for (const auto& [key, value] : widget.properties)
            if (key == name)
                return value;
        return std::string(otherwise);
    };
    auto alpha = [](const std::string& colour) { return std::stoul(colour, nullptr, 16) >> 24; };
    auto meet = [](const sampledata::Rect& a, const sampledata::Rect& b) {
        return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    int pairs = 0;
    for (const sampledata::LayoutEntry& layout : manifest.layouts)
        for (size_t b = 0; b < layout.widgets.size(); ++b) {
            const sampledata::WidgetEntry& over = layout.widgets[b];
            const std::string overWords = captions.ForWidget(layout, over);
            if (!over.hasRect || overWords.empty())
                continue;
            // Where it rests: its own colour, and the colour each animation leaves it in.
            std::vector<unsigned long> rests = {alpha(property(over, "Color", "0xffffffff"))};
            for (const sampledata::AnimationEntry& animation : manifest.animations)
                for (const sampledata::TrackEntry& track : animation.tracks)
                    if (animation.origin.file == over.origin.file && track.widget == over.name &&
                        track.property == "Color" && !track.keys.empty())
                        rests.push_back(alpha(track.keys.back().second));
            if (std::none_of(rests.begin(), rests.end(), [](unsigned long a) { return a > 0 && a < 255; }))
                continue;
            const int zOver = std::stoi(property(over, "zOrder", "1"));
            for (size_t a = 0; a < layout.widgets.size(); ++a) {
                const sampledata::WidgetEntry& under = layout.widgets[a];
                const std::string underWords = captions.ForWidget(layout, under);
                const int zUnder = std::stoi(property(under, "zOrder", "1"));
                // The same words over each other read as one; what a later step shows (the open
                // cross, once the moss is gone) is not paired here.
                if (a == b || !under.hasRect || underWords.empty() || underWords == overWords || zUnder > zOver ||
                    (zUnder == zOver && a > b) || !meet(over.rect, under.rect) || property(under, "Visible", "1") == "0" ||
                    alpha(property(under, "Color", "0xffffffff")) == 0)
                    continue;
                ++pairs;
                EXPECT_FALSE(meet(WordsOf(painter, over, overWords), WordsOf(painter, under, underWords)))
                    << over.origin.Where() << ": \"" << overWords << "\" (" << over.name << ") rests see-through over \""
                    << underWords << "\" (" << under.name << ") of " << layout.path;
            }
        }
    EXPECT_GT(pairs, 20);
}

// The rows and columns where the caption's pixels lie: those of neither the box's fill nor
// its border.
struct Ink {
    int left = 1 << 20, right = -1, lines = 0;
};

Ink InkOf(const ImageLib::Image& image) {
    const uint32_t fill = image.pixels[size_t(image.height / 2) * size_t(image.width) + 1];
    const uint32_t border = image.pixels[0];
    Ink ink;
    bool inLine = false;
    for (int y = 0; y < image.height; ++y) {
        bool any = false;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            if (p != fill && p != border) {
                any = true;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
        ink.lines += any && !inLine;
        inLine = any;
    }
    return ink;
}

TEST(Captions, ALongCaptionWrapsOrShrinksInsideItsBoxNeverCut) {
    sampledata::BoxPainter painter;
    const struct {
        int width, height;
        const char* text;
        int lines;
    } cases[] = {
        {56, 40, "Night Butterfly", 2},
        {130, 150, "To the archaeologists' camp", 2},
        {600, 40, "Enter your name", 1},
        {56, 20, "Centripede", 1},
        {20, 200, "Rope ladder", 3}, // a word too wide even in the smallest size: a few letters a line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sampledata::BoxSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.role = "hidden";
        spec.text = c.text;
        const auto image = painter.Paint(spec);
        const Ink ink = InkOf(*image);
        EXPECT_GE(ink.lines, c.lines);
        EXPECT_GT(ink.left, 0) << "cut at the left";
        EXPECT_LT(ink.right, c.width - 1) << "cut at the right";
    }
}

// A picture of several tile frames (a chest shut and open) carries the same words on each.
TEST(Captions, EveryFrameOfAPictureSaysTheSame) {
    sampledata::BoxPainter painter;
    sampledata::BoxSpec spec;
    spec.width = 80;
    spec.height = 40;
    spec.frames = 3;
    spec.text = "Ladder";
    const auto image = painter.Paint(spec);
    // Where each frame's words lie: the pixels of neither its fill nor its border.
    auto words = [&](int frame) {
        std::set<std::pair<int, int>> ink;
        auto at = [&](int x, int y) { return image->pixels[size_t(y) * size_t(image->width) + size_t(frame * 80 + x)]; };
        const uint32_t fill = at(1, 20), border = at(0, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                if (at(x, y) != fill && at(x, y) != border)
                    ink.emplace(x, y);
        return ink;
    };
    EXPECT_FALSE(words(0).empty());
    for (int frame = 1; frame < 3; ++frame)
        EXPECT_EQ(words(frame), words(0)) << "frame " << frame;
}

// The words on a button stay clear of the rim of a light laid over the same box (the game
// menu's reset button and its light): no letter stands under the rim.
TEST(Captions, ALightOverAButtonLeavesItsWordsClear) {
    sampledata::BoxPainter painter;
    for (const auto& [width, height, text] : {std::tuple{44, 46, "Reset"}, {60, 40, "Journal"}, {120, 30, "Menu"}}) {
        SCOPED_TRACE(text);
        sampledata::BoxSpec spec;
        spec.width = width;
        spec.height = height;
        spec.role = "button";
        spec.text = text;
        const auto button = painter.Paint(spec);
        spec.text.clear();
        spec.rim = true;
        const auto rim = painter.Paint(spec);
        const Ink ink = InkOf(*button);
        ASSERT_GE(ink.right, ink.left);
        for (int x : {ink.left, ink.right})
            EXPECT_EQ(rim->pixels[size_t(height / 2) * size_t(width) + size_t(x)] >> 24, 0u)
                << "a letter at x " << x << " lies under the rim";
    }
}

// A light lets what it lights show through its middle; a gauge's frames fill from the left,
// the first empty, the last full.
TEST(Captions, ALightIsARimAndAGaugeFillsFrameByFrame) {
    sampledata::BoxPainter painter;
    sampledata::BoxSpec light;
    light.width = 60;
    light.height = 40;
    light.rim = true;
    const auto rim = painter.Paint(light);
    EXPECT_EQ(rim->pixels[size_t(20) * 60 + 30] >> 24, 0u) << "clear inside";
    EXPECT_EQ(rim->pixels[size_t(20) * 60 + 1] >> 24, 0xFFu) << "bright at the edge";

    sampledata::BoxSpec gauge;
    gauge.width = 40;
    gauge.height = 8;
    gauge.frames = 5;
    gauge.meter = true;
    gauge.role = "usable";
    const auto bar = painter.Paint(gauge);
    const uint32_t full = sampledata::RoleColour("usable");
    auto filledAt = [&](int frame, int x) { return bar->pixels[size_t(4) * 200 + size_t(frame * 40 + x)] == full; };
    EXPECT_FALSE(filledAt(0, 2));
    EXPECT_TRUE(filledAt(2, 18));
    EXPECT_FALSE(filledAt(2, 22));
    EXPECT_TRUE(filledAt(4, 37));
}

// A piece drawn smaller than the picture the game places ("inset"), in a colour of its own
// ("fill"), leaves a clear margin round it; a piece that is only its bars ("clear") draws
// its words and nothing else.
TEST(Captions, AnInsetPieceAndABarsOnlyPieceLeaveTheRestClear) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ParseManifest("m.txt",
                              "layout l.xml\n"
                              "widget stone Bitmap rect=0,0,90,90 inset=17 fill=0xFFF0ECE0 caption=\"\"\n"
                              "widget bars Bitmap role=target rect=0,0,55,55 clear=1 caption=\"L\"\n"
                              "widget bad Bitmap inset=x\n",
                              manifest, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("m.txt:4: inset"), std::string::npos) << errors[0];
    const sampledata::WidgetEntry &stone = manifest.layouts.at(0).widgets.at(0),
                                  &bars = manifest.layouts.at(0).widgets.at(1);
    EXPECT_EQ(stone.inset, 17);
    EXPECT_EQ(stone.fill, 0xFFF0ECE0u);
    EXPECT_TRUE(bars.clear);

    sampledata::BoxPainter painter;
    sampledata::BoxSpec piece;
    piece.width = piece.height = 90;
    piece.inset = stone.inset;
    piece.fill = stone.fill;
    const auto inset = painter.Paint(piece);
    EXPECT_EQ(inset->pixels[size_t(45) * 90 + 10] >> 24, 0u) << "clear in the margin";
    EXPECT_EQ(inset->pixels[size_t(10) * 90 + 45] >> 24, 0u) << "clear in the margin";
    EXPECT_EQ(inset->pixels[size_t(45) * 90 + 45], 0xFFF0ECE0u) << "the white stone in the middle";
    EXPECT_EQ(inset->pixels[size_t(17) * 90 + 17] >> 24, 0xFFu) << "its border at the inset";

    sampledata::BoxSpec lone;
    lone.width = lone.height = 55;
    lone.role = "target";
    lone.text = "L";
    lone.clear = bars.clear;
    const auto alone = painter.Paint(lone);
    size_t drawn = 0;
    for (size_t i = 0; i < alone->PixelCount(); ++i)
        drawn += (alone->pixels[i] >> 24) != 0 ? 1 : 0;
    EXPECT_EQ(alone->pixels[0] >> 24, 0u) << "no border";
    EXPECT_EQ(alone->pixels[size_t(27) * 55 + 2] >> 24, 0u) << "no fill";
    EXPECT_GT(drawn, 20u) << "the bars are drawn";
    EXPECT_LT(drawn, alone->PixelCount() / 4) << "and nothing else";
}

// A piece of bars ("bars") is bright bars along the sides named and clear elsewhere; a
// clock's hands ("mark" with lengths) reach as far as they are long, the hour hand short.
TEST(Captions, BarsLieAlongTheirSidesAndHandsReachTheirLength) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ParseManifest("m.txt",
                              "layout l.xml\n"
                              "widget piece Bitmap role=target rect=0,0,56,56 clear=1 caption=\"\" bars=left,bottom\n"
                              "widget clock Bitmap rect=0,0,100,100 caption=\"\" shape=disc fill=0xFFF4EED8 "
                              "mark=270:90,0:40\n",
                              manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const sampledata::WidgetEntry &bars = manifest.layouts.at(0).widgets.at(0),
                                  &clock = manifest.layouts.at(0).widgets.at(1);
    EXPECT_EQ(bars.bars, (std::vector<std::string>{"left", "bottom"}));
    EXPECT_EQ(clock.marks, (std::vector<std::pair<int, int>>{{270, 90}, {0, 40}}));
    EXPECT_EQ(clock.mark, 270);

    sampledata::BoxPainter painter;
    sampledata::BoxSpec piece;
    piece.width = piece.height = 56;
    piece.role = "target";
    piece.clear = true;
    piece.bars = bars.bars;
    const auto drawn = painter.Paint(piece);
    auto opaque = [&](int x, int y) { return (drawn->pixels[size_t(y) * 56 + size_t(x)] >> 24) != 0; };
    EXPECT_TRUE(opaque(2, 28)) << "the left bar";
    EXPECT_TRUE(opaque(28, 53)) << "the bottom bar";
    EXPECT_FALSE(opaque(53, 28)) << "no right bar";
    EXPECT_FALSE(opaque(28, 2)) << "no top bar";
    EXPECT_FALSE(opaque(28, 28)) << "clear in the middle";

    sampledata::BoxSpec face;
    face.width = face.height = 100;
    face.shape = clock.shape;
    face.fill = clock.fill;
    for (const auto& [degrees, percent] : clock.marks)
        face.marks.emplace_back(float(degrees), float(percent) / 100);
    const auto hands = painter.Paint(face);
    const uint32_t red = 0xFFD02020;
    auto at = [&](int x, int y) { return hands->pixels[size_t(y) * 100 + size_t(x)]; };
    EXPECT_EQ(at(50, 90), red) << "the long hand nearly to the edge below";
    EXPECT_EQ(at(80, 50), 0xFFF4EED8u) << "the short hand stops short of the edge";
    EXPECT_EQ(at(65, 50), red) << "the short hand to the right";
}

// Scenery of a place that says nothing is a darker patch of its backdrop with no border;
// a thing with words, a picture with a colour of its own and a panel's decor stay boxes.
TEST(Captions, SceneryThatSaysNothingIsAPatchOfTheBackdrop) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ParseManifest("m.txt",
                              "layout screen\\Screen_01\\layout.xml\n"
                              "widget clouds Bitmap rect=0,0,60,40\n"
                              "widget crate Bitmap rect=0,0,60,40 caption=Crate\n"
                              "widget stone Bitmap rect=0,0,60,40 fill=0xFFF0ECE0\n"
                              "widget glow Bitmap rect=0,0,60,40 role=decor\n"
                              "layout screen\\Screen_01\\zoom_1\\layout.xml\n"
                              "widget leaves Bitmap rect=0,0,60,40\n"
                              "layout screen\\gamemenu\\layout.xml\n"
                              "widget strip Bitmap rect=0,0,60,40\n",
                              manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const sampledata::Captions captions(manifest);
    auto backdrop = [&](size_t layout, size_t widget) {
        const sampledata::LayoutEntry& l = manifest.layouts.at(layout);
        const sampledata::WidgetEntry& w = l.widgets.at(widget);
        return sampledata::IsBackdrop(l, w, captions.ForWidget(l, w));
    };
    EXPECT_TRUE(backdrop(0, 0)) << "clouds";
    EXPECT_FALSE(backdrop(0, 1)) << "a thing with words";
    EXPECT_FALSE(backdrop(0, 2)) << "a colour of its own";
    EXPECT_FALSE(backdrop(0, 3)) << "a light";
    EXPECT_TRUE(backdrop(1, 0)) << "a close-up's scenery";
    EXPECT_FALSE(backdrop(2, 0)) << "a panel's decor";

    sampledata::BoxPainter painter;
    sampledata::BoxSpec patch;
    patch.width = 60;
    patch.height = 40;
    patch.backdrop = "background";
    const auto drawn = painter.Paint(patch);
    const uint32_t middle = drawn->pixels[size_t(20) * 60 + 30];
    EXPECT_EQ(drawn->pixels[0], middle) << "no border";
    EXPECT_NE(middle, sampledata::RoleColour("decor"));
    EXPECT_LT(middle & 0xFFu, sampledata::RoleColour("background") & 0xFFu) << "darker than the backdrop";
}

// The generated data of the game, read as the game reads it.
class SampleData : public ::testing::Test {
protected:
    sampledata_tests::OpenDataFolder data{VESPERIN_SAMPLE_DATA_DIR "/"};
};

TEST_F(SampleData, ClickAreasWithoutAPictureDrawNothingButTakeTheClicks) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    int areas = 0;
    for (const sampledata::LayoutEntry& layout : manifest.layouts) {
        std::vector<const sampledata::WidgetEntry*> plain;
        for (const sampledata::WidgetEntry& w : layout.widgets) {
            const bool coloured = std::any_of(w.properties.begin(), w.properties.end(),
                                              [](const auto& p) { return p.first == "Color"; });
            if (w.image == "none" && !coloured)
                plain.push_back(&w);
        }
        if (plain.empty())
            continue;
        ASSERT_TRUE(g_pHxManager->LoadLayout(layout.path, false)) << layout.path;
        for (const sampledata::WidgetEntry* w : plain) {
            SCOPED_TRACE(layout.path + ": " + w->name);
            hxWidget* widget = g_pHxManager->FindWidget(w->name);
            ASSERT_NE(widget, nullptr);
            widget->SetPropertyByName("Visible", "1", 0);
            Zestra::MemoryImage image;
            image.Create(1360, 768);
            Zestra::Graphics graphics(&image);
            widget->GetFrameworkWidget()->Paint(graphics);
            const uint32_t* bits = image.GetBits();
            EXPECT_TRUE(std::all_of(bits, bits + 1360 * 768, [](uint32_t p) { return p == 0; })) << "it drew";
            const bool ignores = std::any_of(w->properties.begin(), w->properties.end(), [](const auto& p) {
                return p.first == "IgnoreMouseClicks" && p.second == "1";
            });
            EXPECT_EQ(widget->GetFrameworkWidget()->hittable, !ignores);
            ++areas;
        }
        g_pHxManager->ClearLayouts();
    }
    EXPECT_GE(areas, 6); // the three close fields, the list area, the journal's and the close-up's pointers
}

TEST_F(SampleData, TheFourteenPointersAreShapesOfTheirOwnWithTheHotSpotOnThem) {
    ASSERT_TRUE(g_pHxManager->LoadLayout("screen\\cursor\\layout.xml", false));
    const char* const kinds[] = {"cursor_arrow", "cursor_action", "cursor_scroll_left", "cursor_scroll_right",
                                 "cursor_goback", "cursor_gofwd", "cursor_goleft", "cursor_goright",
                                 "cursor_gofr", "cursor_gofl", "cursor_gobr", "cursor_gobl",
                                 "cursor_zoom", "cursor_hand"};
    std::set<std::vector<uint32_t>> shapes;
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        hxWidget* widget = g_pHxManager->FindWidget(kind);
        ASSERT_NE(widget, nullptr);
        std::string file;
        widget->GetPropertyTextByName("Image", file);
        auto picture = ImageLib::LoadImageByName(file, false);
        ASSERT_NE(picture, nullptr);
        const int x = widget->GetIntByName("PointerX"), y = widget->GetIntByName("PointerY");
        ASSERT_TRUE(x >= 0 && y >= 0 && x < picture->width && y < picture->height);
        EXPECT_NE(picture->pixels[size_t(y) * size_t(picture->width) + size_t(x)] >> 24, 0u) << "off the shape";
        shapes.insert(std::vector<uint32_t>(picture->pixels.get(),
                                            picture->pixels.get() + size_t(picture->width) * size_t(picture->height)));
    }
    EXPECT_EQ(shapes.size(), std::size(kinds)) << "two kinds look alike";
}

} // namespace captions_test
