#pragma once
// The words a generated picture shows a person: made from the widget's role and name, with
// names of things taken from the localisation table and exits named after the places
// they lead to (the manifest's "place" lines). Windows-1252, as the painter draws them.
#include "tools/sampledata/Manifest.h"

#include <map>
#include <string>

namespace sampledata {

// A decor that lights or makes glow what it lies on ("hint_light", "z3_sunduk_glow",
// "bas-relief_piece_3_l").
bool IsLight(const WidgetEntry& widget);

class Captions {
public:
    explicit Captions(const Manifest& manifest);

    // Empty for pictures that say nothing (backgrounds, panels, texts, particles, a
    // button a label lies on).
    std::string ForWidget(const LayoutEntry& layout, const WidgetEntry& widget) const;

    // "i_bay_leaf" or "inventory_bas-relief_piece_1" (prefix already gone: "bay_leaf"):
    // the table's text for those words as a player reads it ("Bay Leaf"), or the words
    // themselves.
    std::string ThingName(const std::string& words) const;

private:
    std::string ExitTo(const std::string& scene) const;
    // A close-up's spot, named after what it shows closer where the layout says.
    std::string LookCloser(const LayoutEntry& layout, const WidgetEntry& target) const;

    std::map<std::string, std::string> things_; // by letters and digits in lower case
    std::map<std::string, std::string> places_;  // by scene in lower case, no '_'
};

} // namespace sampledata
