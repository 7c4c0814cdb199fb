#pragma once
// The three template scenes: a location (TScreen_90, hint-graph id 190) with two
// close-ups, its hidden-object scene of two searches (TScreen_90H1, 1901) and its
// mini-game (TScreen_90P1, 1902). They are no part of the story: the tests put them in
// the places of the river's states and play them through the game driver, and a scene
// class of the story is written after them (docs/writing-a-scene.md).
#include "game/gameplay/SceneInfo.h"

// The game states the tests give them.
constexpr int kState90 = 23;   // the river's
constexpr int kState90P1 = 24; // its lockpick's
constexpr int kState90H1 = 28; // the chest on the sand's

// Their rows, as the class table gives a story scene's: the location declares three close
// names, the third bound to nothing.
constexpr TSceneInfo kScene90{kState90, "TScreen_90", "90", 190, TSceneKind::kLocation, true, 3};
constexpr TSceneInfo kScene90H1{kState90H1, "TScreen_90H1", "90H1", 1901, TSceneKind::kSearch, false, 0};
constexpr TSceneInfo kScene90P1{kState90P1, "TScreen_90P1", "90P1", 1902, TSceneKind::kPuzzle, false, 0};
