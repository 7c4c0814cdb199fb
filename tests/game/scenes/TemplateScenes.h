#pragma once
// The three template scenes: a location (TScreen_90, hint-graph id 190) with a close-up,
// its hidden-object scene (TScreen_90H1, 1901) and its mini-game (TScreen_90P1, 1902).
// They are no part of the story: the tests put them in the places of the forest's
// states and play them through the game driver, and a scene class of the story is
// written after them (README: "How a scene class is written").

// The game states the tests give them.
constexpr int kState90 = 14;   // the forest's
constexpr int kState90P1 = 15; // its first mini-game's
constexpr int kState90H1 = 17; // its hidden-object scene's
