/*
 * Builds lists of driver steps, which do nothing until a test runs them. On the hill, each action
 * is followed by a wait, so its animation can end before the next action. Tests stop partway
 * through a path by matching a step's text, such as "press z2_saw" or "wait 1500 ms", so changing
 * a name, the order or the beat can break them.
 */
#include "tests/game/scenes/chapter3/Screen_20Paths.h"

#include "platform/WindowMessages.h"
#include "tests/support/GameDriver.h"

namespace testing_support {

using namespace steps;

namespace {
const int kBonfireHill = 45;
// Long enough for an animation of the hill or a close-up's frame to play out.
const int64_t kBonfireHillAnimation = 1500;
} // namespace

std::vector<DriverStep> HillTinOpenerPath() {
    return {Carry("inventory_fishing-rod", "Target_use_fishing_rod"), Wait(kBonfireHillAnimation), Press("tin-opener"),
            Wait(kBonfireHillAnimation)};
}

// The handle goes on before the strokes. The saw comes at the end of the third stroke, so taking
// the firewood last leaves the close-up nothing to wait for.
std::vector<DriverStep> HillSawPath() {
    return {Press("Target_zoom_2"),
            Wait(kBonfireHillAnimation),
            Carry("inventory_saw_handle", "z2_Target_use_saw_handle"),
            Wait(kBonfireHillAnimation),
            Press("z2_saw"),
            Wait(kBonfireHillAnimation),
            Press("z2_saw"),
            Wait(kBonfireHillAnimation),
            Press("z2_saw"),
            Wait(kBonfireHillAnimation),
            Press("z2_firewood"),
            Wait(kBonfireHillAnimation)};
}

std::vector<DriverStep> HillBonfirePath(bool shardsFirst) {
    std::vector<DriverStep> path = {Press("Target_zoom_1"), Wait(kBonfireHillAnimation), Press("z1_Target_take_piece_of_coal"),
                                    Wait(kBonfireHillAnimation),
                                    Carry("inventory_firewood", "z1_Target_take_piece_of_coal"),
                                    Wait(kBonfireHillAnimation)};
    // Tests run both orders and expect exactly one melt from each.
    const DriverStep shards = Carry("inventory_glass_shards", "z1_dixy_red");
    const DriverStep fire = Carry("inventory_firebowl", "z1_Target_take_piece_of_coal");
    for (const DriverStep& step : shardsFirst ? std::vector<DriverStep>{shards, fire} : std::vector<DriverStep>{fire, shards}) {
        path.push_back(step);
        path.push_back(Wait(kBonfireHillAnimation));
    }
    // With the wait that ended the loop, this leaves 3000 ms after the second item before the red
    // stuff is carried.
    for (const DriverStep& step : {Wait(kBonfireHillAnimation), Carry("inventory_red_stuff", "z1_dixy_red"),
                                   Wait(kBonfireHillAnimation), Press("z1_molten_red_glass"), Wait(kBonfireHillAnimation)})
        path.push_back(step);
    return path;
}

DriverStep TurnLensRing() {
    return Call("turn the ring", [](GameDriver& game) {
        game.MouseMessageAt(platform::WM_LBUTTONDOWN, 606, 257);
        // Multiplying before dividing makes the last move land exactly on the release point: x
        // runs 558, 510, 462, 413 and y runs 248, 239, 230, 221.
        for (int i = 1; i <= 4; ++i)
            game.MoveToAt(606 + (413 - 606) * i / 4, 257 + (221 - 257) * i / 4);
        game.MouseMessageAt(platform::WM_LBUTTONUP, 413, 221);
    });
}

DriverStep SlideB(int y) {
    // The step runs after this function has returned, so y is captured by value.
    return Call("slide B to " + std::to_string(y), [y](GameDriver& game) {
        game.Press("B_krut");
        game.MoveToAt(790, y);
        game.MouseMessageAt(platform::WM_LBUTTONUP, 790, y);
    });
}

std::vector<DriverStep> RangeFinderLensPath() {
    return {Press("signs_s"), Wait(500), Press("signs_s"), Wait(500), TurnLensRing(), Wait(800)};
}

std::vector<DriverStep> RangeFinderControlsPath() {
    std::vector<DriverStep> path;
    for (int k = 0; k < 4; ++k) {
        path.push_back(Press("A_krut"));
        path.push_back(Wait(500));
    }
    // Only the repeated clicks are spaced by 500 ms; no wait follows the slide or 0_c.
    path.push_back(SlideB(255));
    path.push_back(Press("0_c"));
    for (int k = 0; k < 4; ++k) {
        path.push_back(Press("D_krut"));
        path.push_back(Wait(500));
    }
    path.push_back(Press("tumblr"));
    return path;
}

std::vector<DriverStep> RangeFinderWinPath() {
    // The two waits give the story 5000 ms before the magnifying glass is pressed.
    return {Press("video"),          Wait(2500),        Wait(2500),
            Press("magnifying_glass"), Wait(1000),      Press("crystal_eye_1"),
            UntilState(kBonfireHill)};
}

} // namespace testing_support
