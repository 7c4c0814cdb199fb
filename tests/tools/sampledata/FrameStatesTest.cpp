// A picture whose tile frame a scene sets to show a state (a wheel's number, the stars on
// an epaulette, a ladder mended step by step) tells its frames apart by what it draws:
// words, a colour or a shape of their own on each frame. A shade stepped from frame to
// frame, colours a few units apart, or the same words on all of them, leave a person
// guessing the state.
#include "framework/graphics/codecs/ImageLib.h"
#include "tests/tools/sampledata/DataFolder.h"
#include "tools/sampledata/Manifest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace frame_states_test {

using sampledata::WidgetEntry;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names a scene's source writes a frame index to: the name in the statement that
// writes it, or in the widget look-up just before it ("z3_code" + n names every
// "z3_code<n>"), or a file constant such a statement names. A trailing '*' marks a prefix.
std::set<std::string> NamesScenesSetFramesOf() {
    std::set<std::string> names;
    const std::regex constant("\\b(k\\w+)\\s*(?:\\[\\w*\\])?\\s*=\\s*\\{?\\s*((?:\"[^\"]*\"\\s*,?\\s*)+)");
    const std::regex literal("\"([A-Za-z0-9_\\-]+)\"(\\s*\\+)?");
    const std::regex constantUse("\\b(k\\w+)\\b");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(VESPERIN_GAME_SOURCES) + "/scenes")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
            continue;
        const std::string source = ReadAll(entry.path());
        std::map<std::string, std::vector<std::string>> constants;
        for (std::sregex_iterator m(source.begin(), source.end(), constant), end; m != end; ++m) {
            const std::string values = (*m)[2];
            for (std::sregex_iterator v(values.begin(), values.end(), literal); v != end; ++v)
                constants[(*m)[1]].push_back((*v)[1]);
        }
        for (size_t at = source.find("\"TileAnimFrameIndex\""); at != std::string::npos;
             at = source.find("\"TileAnimFrameIndex\"", at + 1)) {
            // Back to the end of the statement before, past the ';' of a for's head.
            const size_t from = source.find_last_of(";{}", at) == std::string::npos ? 0 : source.find_last_of(";{}", at) + 1;
            const std::string statement = source.substr(from, at - from);
            bool named = false;
            for (std::sregex_iterator m(statement.begin(), statement.end(), literal), end; m != end; ++m) {
                names.insert((*m)[1].str() + ((*m)[2].matched ? "*" : ""));
                named = true;
            }
            if (named)
                continue;
            for (std::sregex_iterator m(statement.begin(), statement.end(), constantUse), end; m != end; ++m)
                for (const std::string& value : constants[(*m)[1]])
                    names.insert(value);
        }
    }
    return names;
}

// What frame f draws that may differ from the others: its words, its box's colour, its shape.
std::tuple<std::string, uint32_t, std::string> FrameLooks(const WidgetEntry& w, int f) {
    auto pick = [f](const auto& list) { return list[std::min(size_t(f), list.size() - 1)]; };
    return {w.frameCaptions.empty() ? std::string() : pick(w.frameCaptions),
            w.frameFills.empty() ? w.fill : pick(w.frameFills), w.glyphs.empty() ? std::string() : pick(w.glyphs)};
}

bool FramesLookApart(const WidgetEntry& w) {
    std::set<std::tuple<std::string, uint32_t, std::string>> seen;
    for (int f = 0; f < w.frames; ++f)
        if (!seen.insert(FrameLooks(w, f)).second)
            return false;
    return true;
}

// Two frames as drawn look apart where enough pixels differ plainly: a colour told from the
// other at a glance (its channels, weighed by their cover, differing by this much in all),
// over more than a speck: fills a few units apart show no such pixel.
const int kPlainDifference = 96, kFewestPixelsApart = 24;

// How many pixels of frames a and b of the picture differ plainly.
int PixelsApart(const ImageLib::Image& picture, int frames, int a, int b) {
    const int w = picture.width / frames;
    int apart = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t row = size_t(y) * size_t(picture.width);
            const uint32_t p = picture.pixels[row + size_t(a * w + x)], q = picture.pixels[row + size_t(b * w + x)];
            const int pa = int(p >> 24), qa = int(q >> 24);
            int difference = std::abs(pa - qa);
            for (int shift = 0; shift < 24; shift += 8)
                difference += std::abs(int((p >> shift) & 0xFF) * pa - int((q >> shift) & 0xFF) * qa) / 255;
            apart += difference >= kPlainDifference;
        }
    return apart;
}

class FrameStates : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest_, errors);
        ASSERT_TRUE(errors.empty()) << errors[0];
        for (const sampledata::LayoutEntry& layout : manifest_.layouts)
            for (const WidgetEntry& w : layout.widgets)
                widgets_.emplace(w.name, &w);
    }
    std::vector<const WidgetEntry*> Named(const std::string& name) const {
        std::vector<const WidgetEntry*> found;
        const bool prefix = !name.empty() && name.back() == '*';
        const std::string stem = prefix ? name.substr(0, name.size() - 1) : name;
        for (auto it = widgets_.lower_bound(stem); it != widgets_.end() && it->first.compare(0, stem.size(), stem) == 0; ++it)
            if (prefix || it->first == stem)
                found.push_back(it->second);
        return found;
    }

    sampledata::Manifest manifest_;
    std::multimap<std::string, const WidgetEntry*> widgets_;
};

// Every widget a scene or an animation shows a state of by its frame has a frame for each.
TEST_F(FrameStates, WhatTheGameSetsTheFrameOfHasFrames) {
    std::set<std::string> names = NamesScenesSetFramesOf();
    EXPECT_GE(names.size(), 10u) << "the scan of the scenes found too little";
    for (const sampledata::AnimationEntry& animation : manifest_.animations)
        for (const sampledata::TrackEntry& track : animation.tracks)
            if (track.property == "TileAnimFrameIndex")
                names.insert(track.widget);
    for (const std::string& name : names) {
        const std::vector<const WidgetEntry*> found = Named(name);
        EXPECT_FALSE(found.empty()) << name << ": its frame is set but no manifest draws it";
        for (const WidgetEntry* w : found)
            EXPECT_GE(w->frames, 2) << w->origin.Where() << ": " << w->name << " has its frame set but one frame";
    }
}

// A picture of several frames that is no gauge tells each frame by its words, fill or shape,
// and its generated picture shows every two frames plainly apart.
TEST_F(FrameStates, EveryFrameOfAStatePictureLooksItsOwn) {
    sampledata_tests::OpenDataFolder data{VESPERIN_SAMPLE_DATA_DIR "/"};
    int pictures = 0;
    for (const sampledata::LayoutEntry& layout : manifest_.layouts)
        for (const WidgetEntry& w : layout.widgets) {
            if (w.frames < 2 || w.meter)
                continue;
            ++pictures;
            EXPECT_TRUE(FramesLookApart(w)) << w.origin.Where() << ": the frames of " << w.name
                                            << " look alike (give each its words, fill or shape)";
            const std::string file =
                w.image.empty() ? layout.path.substr(0, layout.path.find_last_of('\\') + 1) + w.name + ".png" : w.image;
            const std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageByName(file, false);
            ASSERT_NE(picture, nullptr) << file;
            for (int a = 0; a < w.frames; ++a)
                for (int b = a + 1; b < w.frames; ++b)
                    EXPECT_GE(PixelsApart(*picture, w.frames, a, b), kFewestPixelsApart)
                        << w.origin.Where() << ": frames " << a << " and " << b << " of " << w.name
                        << " are drawn alike (give each its words, a colour far from the other's, or a shape)";
        }
    EXPECT_GE(pictures, 20);
}

} // namespace frame_states_test
