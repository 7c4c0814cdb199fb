// The scenes' layouts keep to the draw order written at the top of the manifests'
// grammar: a scene's pictures under the game menu, a close-up's above its scene and
// under the strip and the panels. A scene added later with a close-up in a dialog's band
// would draw over the options and take their clicks. A picture the game turns is drawn
// where the turn puts it, not cut to its box.
#include "tools/sampledata/Manifest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace draw_order_test {

int ZOrderOf(const sampledata::WidgetEntry& widget) {
    for (const auto& [key, value] : widget.properties)
        if (key == "zOrder")
            return std::stoi(value);
    return 1; // the widgets' own default
}

TEST(DrawOrder, ScenesAndTheirCloseUpsDrawInTheirOwnBands) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    int scenes = 0, closeUps = 0;
    for (const sampledata::LayoutEntry& layout : manifest.layouts) {
        if (layout.path.rfind("screen\\Screen_", 0) != 0)
            continue;
        const bool closeUp = layout.path.find("\\zoom_") != std::string::npos;
        const int low = closeUp ? 100 : 0, high = closeUp ? 120 : 51;
        ++(closeUp ? closeUps : scenes);
        for (const sampledata::WidgetEntry& widget : layout.widgets) {
            const int z = ZOrderOf(widget);
            EXPECT_TRUE(z >= low && z <= high) << widget.origin.Where() << ": " << widget.name << " of "
                                               << layout.path << " has zOrder " << z << ", outside " << low
                                               << "-" << high;
        }
    }
    EXPECT_GE(scenes, 20);
    EXPECT_GE(closeUps, 15);
}

std::string PropertyOf(const sampledata::WidgetEntry& widget, const std::string& name) {
    for (const auto& [key, value] : widget.properties)
        if (key == name)
            return value;
    return std::string();
}

// Widgets the game's code turns, a pattern of their names in their layout, by the source
// that turns them. Animations' "Rotate" tracks, a layout's own "Rotate" and a pivot
// (RotateX, RotateY) name the rest.
struct TurnedInCode {
    const char* source; // under game/
    const char* layout;
    const char* names;
};
const TurnedInCode kTurnedInCode[] = {
    {"scenes/chapter1/Screen_01P1.cpp", "screen\\Screen_01_p1\\layout.xml", "[1-5]_[1-5]"}, // the arrows
    {"scenes/chapter1/Screen_06P1.cpp", "screen\\Screen_06_p1\\layout.xml", "[1-4]_[1-6]"}, // the rings' parts
    {"scenes/chapter1/Screen_07P1.cpp", "screen\\Screen_07_p1\\layout.xml", "[1-6][bc]"},   // the handle's parts
    {"scenes/chapter3/Screen_18P1.cpp", "screen\\Screen_18_p1\\layout.xml",
     "affector|affector_sh|a[2-5]_[1-3]"}, // the token, its shadow, the pieces
    {"scenes/chapter3/Screen_20P1.cpp", "screen\\Screen_20_p1\\layout.xml", "LENS_obod"},
    {"scenes/chapter3/Screen_22P1.cpp", "screen\\Screen_22_p1\\layout.xml", "SQUARE_[0-9]"},
    {"panels/TutorialWindow.cpp", "screen\\Tutorial\\layout.xml", "tut_arrow"},
    {"gameplay/HintManager.cpp", "Screen\\Particles\\hint\\layout.xml", "particle[12]_hint_(line|round)"},
    // The pointer turns only while presses wait; drawn beyond its box it would repaint
    // the whole screen at every move.
    {"media/Cursor.cpp", "", ""},
};

std::string Source(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A picture turned is drawn where the turn puts it, not cut to its box: a ring's part
// turning about the ring's centre (the cave door's rings showed only the upright one), the
// cellar door's round token (squashed) and its handle (its word cut).
TEST(DrawOrder, APictureTheGameTurnsIsNotCutToItsBox) {
    // Every source that sets "Rotate" is in the table.
    std::set<std::string> listed, setting;
    for (const TurnedInCode& row : kTurnedInCode)
        listed.insert(row.source);
    const std::filesystem::path game(VESPERIN_GAME_SOURCES);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game))
        if (entry.is_regular_file() && entry.path().extension() == ".cpp" &&
            Source(entry.path()).find("\"Rotate\"") != std::string::npos)
            setting.insert(entry.path().lexically_relative(game).generic_string());
    EXPECT_EQ(setting, listed) << "a source that turns a widget is missing from the table, or one no longer does";

    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    // The widgets an animation turns, by the manifest the animation is written in.
    std::set<std::pair<std::string, std::string>> tracked;
    for (const sampledata::AnimationEntry& animation : manifest.animations)
        for (const sampledata::TrackEntry& track : animation.tracks)
            if (track.property == "Rotate")
                tracked.insert({animation.origin.file, track.widget});
    std::map<const TurnedInCode*, int> found;
    int turned = 0;
    for (const sampledata::LayoutEntry& layout : manifest.layouts)
        for (const sampledata::WidgetEntry& widget : layout.widgets) {
            std::string why;
            const std::string x = PropertyOf(widget, "RotateX"), y = PropertyOf(widget, "RotateY"),
                              r = PropertyOf(widget, "Rotate");
            if (!(x.empty() || x == "0") || !(y.empty() || y == "0"))
                why = "turns about a pivot";
            else if (!(r.empty() || r == "0"))
                why = "stands turned";
            else if (tracked.count({widget.origin.file, widget.name}))
                why = "is turned by an animation";
            for (const TurnedInCode& row : kTurnedInCode)
                if (layout.path == row.layout && std::regex_match(widget.name, std::regex(row.names))) {
                    why = std::string("is turned by ") + row.source;
                    ++found[&row];
                }
            if (why.empty())
                continue;
            ++turned;
            EXPECT_EQ(PropertyOf(widget, "NoClipping"), "1")
                << widget.origin.Where() << ": " << widget.name << " of " << layout.path << " " << why
                << " but is cut to its box";
        }
    for (const TurnedInCode& row : kTurnedInCode)
        EXPECT_TRUE(*row.layout == 0 || found[&row] > 0) << row.source << ": no widget of " << row.layout
                                                         << " is called " << row.names;
    EXPECT_GE(turned, 100);
}

} // namespace draw_order_test
