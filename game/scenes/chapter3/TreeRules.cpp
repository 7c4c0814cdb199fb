/*
 * Works out from the tree's flags and the carried items whether a step waits and which hint fits.
 * Both public functions depend on their arguments alone and share one test for the bird's chain.
 * The main view's hint thus leads to close-up 1 only after its own steps are ruled out.
 */
#include "game/scenes/chapter3/TreeRules.h"

namespace {

const char* const kCrystal = "Target_use_nail-file_omella";

// The bird's chain waits for a step in close-up 1.
bool BirdWorkWaits(const TTreeProgress& p) {
    return (!p.seedsUsed && p.hasSeeds) || (p.seedsUsed && !p.z13Clicked) || (p.z13Clicked && !p.nailFileTaken);
}

} // namespace

bool TreeWorkWaits(const TTreeProgress& p) {
    if (p.planksTaken)
        return false;
    // These tests keep the order of TreeHint's main view; a step added to one belongs in the other
    // too, or the graph and the hint disagree.
    return !p.mistletoeTaken || (!p.nailFileUsed && p.hasNailFile) ||
           (p.nailFileUsed && !p.poisonUsed && p.hasMistletoe) ||
           (p.nailFileUsed && (!p.crystalTaken || !p.nailDrawerTaken)) || (!p.nailDrawerUsed && p.hasNailDrawer) ||
           BirdWorkWaits(p);
}

TSceneHint TreeHint(const TTreeProgress& p, bool zoom1, bool zoom2) {
    if (zoom1) {
        if (!p.seedsUsed && p.hasSeeds)
            return TSceneHint::At("z1_Target_use_seeds", true, "I can use seeds here...");
        if (p.seedsUsed && !p.z13Clicked)
            return TSceneHint::At("z1_3", true);
        if (p.z13Clicked && !p.nailFileTaken)
            return TSceneHint::Nowhere(true); // the nail file is still coming out
        return TSceneHint::Outside();
    }
    if (zoom2)
        return TSceneHint::Outside();
    if (!p.mistletoeTaken)
        return TSceneHint::Nowhere(true);
    if (!p.nailFileUsed && p.hasNailFile)
        return TSceneHint::At(kCrystal, true, "I can use nail file here...");
    // Asked before the pickups below: with the crystal still in place both conditions hold, and
    // the other order would hide this message.
    if (p.nailFileUsed && !p.poisonUsed && p.hasMistletoe)
        return TSceneHint::At(kCrystal, true, "The poisonous mistletoe should be used here...");
    if (p.nailFileUsed && (!p.crystalTaken || !p.nailDrawerTaken))
        return TSceneHint::Nowhere(true);
    if (!p.nailDrawerUsed && p.hasNailDrawer)
        return TSceneHint::At("Target_use_naildrawer", true, "I can use nail drawer here...");
    if (BirdWorkWaits(p))
        return TSceneHint::At("Target_zoom_1", false);
    return TSceneHint::At("Target_Back", false);
}
