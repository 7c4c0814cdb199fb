/*
 * Builds the three step lists for the cellar, meant to run in order: the first gives the lemon,
 * the kerchief and the soporific that the other two carry to their targets.
 */
#include "tests/game/scenes/chapter3/Screen_19Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int kCellarToHouse = 41;
const int64_t kCellarBeat = 800;
} // namespace

std::vector<DriverStep> CellarItemsPath() {
    return {Grant("inventory_kerchief", "Kerchief"), Grant("inventory_soporific", "Soporific"), Press("lemon"),
            Wait(kCellarBeat)};
}

std::vector<DriverStep> CellarEyesPath() {
    return {Press("Target_click_sphere"),
            Wait(kCellarBeat),
            Press("click_shtorka"),
            Wait(kCellarBeat),
            Carry("inventory_lemon", "Target_eye_4"),
            Wait(kCellarBeat),
            Carry("inventory_kerchief", "Target_use_kerchief"),
            Wait(kCellarBeat)};
}

std::vector<DriverStep> CellarShardPath() {
    // Ends on reaching the state instead of on another 800 ms beat, since the house comes about
    // two seconds after the crystal is pressed.
    return {Carry("inventory_soporific", "Target_monster"), Wait(kCellarBeat), Press("crystal"),
            UntilState(kCellarToHouse)};
}

} // namespace testing_support
