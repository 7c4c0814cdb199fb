#pragma once
// What the sample data draws, as its manifests describe it: the pictures, their words,
// shapes, marks and scales. A test that solves a puzzle by looking reads the clue and the
// controls' states here, never from the scene's own constants.
#include "tools/sampledata/Manifest.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

// Every manifest of the game, read once a process.
inline const sampledata::Manifest& SampleManifest() {
    static const sampledata::Manifest manifest = [] {
        sampledata::Manifest read;
        std::vector<std::string> errors;
        sampledata::ReadManifests({VESPERIN_MANIFESTS}, read, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return read;
    }();
    return manifest;
}

// The layout of that path as drawn.
inline const sampledata::LayoutEntry& Drawn(const std::string& layout) {
    for (const sampledata::LayoutEntry& entry : SampleManifest().layouts)
        if (entry.path == layout)
            return entry;
    ADD_FAILURE() << "no layout " << layout;
    static const sampledata::LayoutEntry none;
    return none;
}

// The first picture of the layout that is so.
template <class Is>
const sampledata::WidgetEntry& Picture(const sampledata::LayoutEntry& layout, Is is, const char* what) {
    for (const sampledata::WidgetEntry& widget : layout.widgets)
        if (is(widget))
            return widget;
    ADD_FAILURE() << "no " << what << " in " << layout.path;
    static const sampledata::WidgetEntry none;
    return none;
}

// The pictures drawn on that widget: the layout's widgets whose parent it is.
inline std::vector<const sampledata::WidgetEntry*> PartsOf(const sampledata::LayoutEntry& layout,
                                                           const std::string& name) {
    std::vector<const sampledata::WidgetEntry*> parts;
    for (const sampledata::WidgetEntry& widget : layout.widgets)
        if (widget.parent == name)
            parts.push_back(&widget);
    return parts;
}

// A starting property the manifest gives the widget; empty when it gives none.
inline std::string Given(const sampledata::WidgetEntry& w, const std::string& property) {
    for (const auto& [name, value] : w.properties)
        if (name == property)
            return value;
    return "";
}

// The words the picture shows on that tile frame (its one caption where it has no words
// a frame).
inline std::string WordsOn(const sampledata::WidgetEntry& w, int frame) {
    if (w.frameCaptions.empty())
        return w.caption;
    return w.frameCaptions.at(size_t(std::max(0, std::min(frame, int(w.frameCaptions.size()) - 1))));
}

inline float CentreX(const sampledata::WidgetEntry& w) { return float(w.rect.x) + float(w.rect.w) / 2; }
inline float CentreY(const sampledata::WidgetEntry& w) { return float(w.rect.y) + float(w.rect.h) / 2; }
inline bool Holds(const sampledata::WidgetEntry& w, float x, float y) {
    return x >= float(w.rect.x) && x < float(w.rect.x + w.rect.w) && y >= float(w.rect.y) && y < float(w.rect.y + w.rect.h);
}
// An angle from -180 to 180 degrees.
inline float Turn(float degrees) { return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f); }

// The words nearest to the angle round a knob's scale.
inline std::string PointedAt(const sampledata::WidgetEntry& scale, float degrees) {
    std::string nearest;
    float best = 360;
    for (const auto& [words, at] : scale.dial)
        if (std::fabs(Turn(float(at) - degrees)) < best) {
            best = std::fabs(Turn(float(at) - degrees));
            nearest = words;
        }
    return nearest;
}

// What a hand at that angle reads on a numbered scale: the number it has passed going
// clockwise and the share of the way on to the next (a clock's hour hand a little past 21
// on a ring numbered every three hours reads 21.4). A ring whose numbers start at 0 closes
// one step past its largest (minutes: 55, then 60), any other at its largest (hours: 24).
inline float DialReading(const sampledata::WidgetEntry& scale, float degrees) {
    auto turn = [](float d) { return d - 360.0f * std::floor(d / 360.0f); }; // 0 to 360
    const std::pair<std::string, int>* passed = nullptr;
    float behind = 360;
    for (const auto& entry : scale.dial)
        if (turn(float(entry.second) - degrees) < behind) {
            behind = turn(float(entry.second) - degrees);
            passed = &entry;
        }
    const std::pair<std::string, int>* next = nullptr;
    float ahead = 360;
    for (const auto& entry : scale.dial)
        if (&entry != passed && turn(degrees - float(entry.second)) < ahead) {
            ahead = turn(degrees - float(entry.second));
            next = &entry;
        }
    if (!passed || !next) {
        ADD_FAILURE() << "no numbers round " << scale.name;
        return 0;
    }
    int top = 0, step = 360;
    bool fromZero = false;
    for (const auto& a : scale.dial) {
        top = std::max(top, std::stoi(a.first));
        fromZero = fromZero || std::stoi(a.first) == 0;
        for (const auto& b : scale.dial)
            if (std::stoi(b.first) > std::stoi(a.first))
                step = std::min(step, std::stoi(b.first) - std::stoi(a.first));
    }
    int span = std::stoi(next->first) - std::stoi(passed->first);
    if (span <= 0)
        span += fromZero ? top + step : top;
    return float(std::stoi(passed->first)) + float(span) * behind / (behind + ahead);
}

} // namespace testing_support
