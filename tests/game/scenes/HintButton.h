#pragma once
// The hint button pressed as the player presses it: its recharge waited out on the game
// clock first, then the press; the hint's rings come to rest where the scene pointed, and
// what a press there would reach.
#include <string>

namespace testing_support {

class GameDriver;

struct HintSeen {
    // The charge went: the scene used the hint up (a way out shown keeps it).
    bool used = false;
    // Where ring 1 and ring 2 came to rest; shown false for a ring that never came.
    bool shown[2] = {false, false};
    float x[2] = {0, 0}, y[2] = {0, 0};
    // What a press where ring 1 and ring 2 came would reach, looked up as each came: the
    // widget a click at its centre, or else inside it, goes to that the scene has registered
    // (a target, an item lying there, a findable piece), a carried item, or a widget with a
    // click of its own (a close-up's close field); empty: nothing.
    std::string reached[2];
    // Where nothing is reached: the widget a press at the ring's centre meets instead.
    std::string met[2];

    // Ring 1 (or 2) rests on the widget's rectangle.
    bool At(GameDriver& game, const std::string& widget, int ring = 1) const;
    bool Nowhere() const { return !shown[0] && !shown[1]; }
};

// Every ring that came lies on something a press would reach.
void ExpectRingsOnPressables(const HintSeen& seen, int state);

// Charges the button when it is not, presses it, waits for the rings and lets them fade.
// While a mini-game's puzzle is open the press goes to the skip button in its place.
HintSeen PressHintButton(GameDriver& game);
// The tester's H instead (a tester profile's player): the scene asked at once, charged or
// not, also where the panel with the button is hidden.
HintSeen PressTesterHintKey(GameDriver& game);

} // namespace testing_support
