/*
 * Builds the village's errands as lists of presses, carries and waits, which do nothing until a
 * test runs them. The lists feed one another: the pliers go into the boat hook's path, the boat
 * hook into the well's, the horn into the dog's, and the door's close-up opens once the dog is
 * gone. A wait follows each action whose animation must end before the next press can count.
 */
#include "tests/game/scenes/chapter3/Screen_17Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int kOldMansHouse = 41;
// Long enough for an animation of the village or a close-up's frame to play out.
const int64_t kVillageAnimation = 1500;
} // namespace

std::vector<DriverStep> VillagePliersPath() { return {Press("pliers"), Wait(kVillageAnimation)}; }

// The nail and the hammer share one target: the first press on z2_Target_use_hammer sets the held
// nail, the later carry strikes it.
std::vector<DriverStep> VillageBoatHookPath() {
    return {Press("Target_zoom_2"),
            Wait(kVillageAnimation),
            Carry("inventory_pliers", "z2_Target_use_rusty_nippers"),
            Wait(kVillageAnimation),
            Press("z2_hook"),
            Press("z2_Target_use_hook"),
            Wait(kVillageAnimation),
            Press("z2_nail0"),
            Press("z2_Target_use_hammer"),
            Wait(kVillageAnimation),
            Carry("inventory_hammer", "z2_Target_use_hammer"),
            Wait(kVillageAnimation),
            Press("z2_boat-hook"),
            Wait(kVillageAnimation)};
}

std::vector<DriverStep> VillageWellPath() {
    return {Press("Target_zoom_1"),
            Wait(kVillageAnimation),
            Press("z1_ruchka_kolodets_lezhit"),
            Press("z1_Target_use_ruchka_kolodets_30"),
            Wait(kVillageAnimation),
            Press("z1_Target_use_ruchka_kolodets_30"),
            Wait(kVillageAnimation),
            Carry("inventory_boat-hook", "z1_Target_use_boat-hook"),
            Wait(kVillageAnimation),
            Press("z1_horn"),
            Wait(kVillageAnimation)};
}

std::vector<DriverStep> VillageDogPath() { return {Carry("inventory_horn", "dog_idle"), Wait(kVillageAnimation)}; }

std::vector<DriverStep> VillageDoorPath(const std::string& crystal) {
    std::vector<DriverStep> path = {Press("Target_zoom_3"), Wait(kVillageAnimation)};
    // Adds four pairs of press and wait, 2400 ms in all. The pause after each press lets a test
    // stop at "wait 600 ms" and read the count click by click.
    for (int click = 0; click < 4; ++click) {
        path.push_back(Press("z3_Target_click"));
        path.push_back(Wait(600));
    }
    for (const DriverStep& step :
         {Press("z3_cutting_pliers"), Wait(kVillageAnimation), Carry("inventory_rusty_nippers", "z3_Target_oldman"),
          Wait(kVillageAnimation), Carry(crystal, "z3_Target_oldman"), Wait(kVillageAnimation),
          Press("z3_Target_Screen_18"), UntilState(kOldMansHouse)})
        path.push_back(step);
    return path;
}

} // namespace testing_support
