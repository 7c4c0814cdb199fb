#pragma once
// The words a generated picture shows a person. Only what a player may press has words of
// its own making: names of things from the localisation table, exits named after the
// places they lead to (the manifest's "place" lines), the spot's kind ("Back", "Look
// closer", "Use: ..."); a picture that cannot be pressed says only what its manifest line
// gives it. Windows-1252, as the painter draws them.
#include "tools/sampledata/Manifest.h"

#include <map>
#include <string>

namespace sampledata {

// A decor that lights or makes glow what it lies on ("hint_light", "z3_sunduk_glow",
// "bas-relief_piece_3_l").
bool IsLight(const WidgetEntry& widget);

// A scene's scenery that says nothing (a decor of a place or its close-up with no words,
// colour or shape of its own, not a light, with a picture): drawn as a darker patch of the backdrop, with
// no border, so that it reads as part of the scene and not as a thing to look at or press.
bool IsBackdrop(const LayoutEntry& layout, const WidgetEntry& widget, const std::string& words);

// Where a picture's words come from.
enum class WordsFrom {
    kNothing,  // it says nothing
    kManifest, // its manifest line ("caption=")
    kTable,    // the localisation table's names of things, or a place's name
    kKind,     // the kind of spot alone ("Back", "Examine", "Look closer", "Way on")
    kName,     // the widget's own name: a name the game's code knows it by, not a player's words
};

class Captions {
public:
    explicit Captions(const Manifest& manifest);

    // Empty for pictures that say nothing (backgrounds, panels, texts, particles, a
    // button a label lies on, whatever cannot be pressed unless its manifest line says).
    std::string ForWidget(const LayoutEntry& layout, const WidgetEntry& widget) const;
    // Where ForWidget's words come from; those of kName want a caption in the manifest.
    WordsFrom SourceOf(const LayoutEntry& layout, const WidgetEntry& widget) const;

    // "i_bay_leaf" or "inventory_bas-relief_piece_1" (prefix already gone: "bay_leaf"):
    // the table's text for those words as a player reads it ("Bay Leaf"), or the words
    // themselves.
    std::string ThingName(const std::string& words) const;

private:
    struct Made {
        std::string words; // UTF-8
        WordsFrom from = WordsFrom::kNothing;
    };
    Made Make(const LayoutEntry& layout, const WidgetEntry& widget) const;
    Made Thing(const std::string& words) const;
    Made ExitTo(const std::string& scene) const;
    // A close-up's spot, named after what it shows closer where the layout says.
    Made LookCloser(const LayoutEntry& layout, const WidgetEntry& target) const;

    std::map<std::string, std::string> things_; // by letters and digits in lower case
    std::map<std::string, std::string> places_;  // by scene in lower case, no '_'
};

} // namespace sampledata
