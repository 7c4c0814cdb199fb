#pragma once
// The tree at the ruins' exit as pure rules: whether work waits there for the hint graph,
// and what the hint button shows once no pickable took the hint. The scene applies the
// answers; tests read them as tables.
#include "game/gameplay/SceneHint.h"

// The tree's progress as its flags hold it, and the items the player carries for it.
struct TTreeProgress {
    // The bird in close-up 1: fed, its spot pressed, the nail file taken.
    bool seedsUsed = false, z13Clicked = false, nailFileTaken = false;
    // The crystal in the tree: sawn free, poisoned, taken; the nail drawer beside it taken.
    bool nailFileUsed = false, poisonUsed = false, crystalTaken = false, nailDrawerTaken = false;
    // The mistletoe taken; the nail drawer used on the planks; the planks drawn and taken.
    bool mistletoeTaken = false, nailDrawerUsed = false, planksTaken = false;
    // Carried.
    bool hasSeeds = false, hasNailFile = false, hasMistletoe = false, hasNailDrawer = false;
};

// A step the player can take at the tree now. Once the planks are drawn nothing there is
// needed any more (the way to the tree is gone from the clearing): false.
bool TreeWorkWaits(const TTreeProgress& p);

// The hint after the pickables: inside close-up 1 (zoom1), inside close-up 2 (zoom2), or
// in the main view.
TSceneHint TreeHint(const TTreeProgress& p, bool zoom1, bool zoom2);
