/*
 * Scripts the house as short paths that are run in order, since what one picks up a later one
 * carries: the room yields the flower, the hatch the fan and kindling, the fire the burning
 * kindling, the cupboard the tea brick. Each press or carry is followed by one wait, which lets
 * the tests stop after a named step with its animation over.
 */
#include "tests/game/scenes/chapter3/Screen_18Paths.h"

namespace testing_support {

using namespace steps;

// Its own names: the test files of this folder compile as one unit.
namespace house_paths {
// A close-up's opening or closing, a short animation.
const int64_t kBeat = 800;
// A picked item's flight, a solved close-up's closing.
const int64_t kLong = 1600;
// The fade-in and the first visit's story.
const int64_t kStory = 3500;
const int kCellarDoor = 42;
const char* const kClose = "global_zoom_frame_close_button";
} // namespace house_paths

std::vector<DriverStep> HouseFirstVisitPath() { return {Wait(house_paths::kStory)}; }

std::vector<DriverStep> HouseRoomPath() {
    // The order matters: the stove ignores clicks until the oven fork is taken, and its first
    // press opens just the door, not the close-up. The hatch refuses the oven fork until the chair
    // stands below it.
    return {Press("chair_left"),
            Wait(house_paths::kLong),
            Press("ovenfork"),
            Wait(house_paths::kLong),
            Press("daydream_flower"),
            Wait(house_paths::kLong),
            Press("Target_zoom_1"),
            Wait(house_paths::kBeat),
            Carry("inventory_chair", "Target_use_chair_left"),
            Wait(house_paths::kBeat),
            Carry("inventory_ovenfork", "Target_zoom_2"),
            Wait(house_paths::kBeat)};
}

std::vector<DriverStep> HouseHatchCandlePath() {
    return {Press("Target_zoom_2"),
            Wait(house_paths::kBeat),
            Press("z2_fan"),
            Wait(house_paths::kLong),
            Press("z2_Target_click_knife"),
            Wait(house_paths::kBeat),
            Press("z2_kindle"),
            Wait(house_paths::kLong),
            Grant("inventory_red_candle", "Red Candle"),
            Carry("inventory_red_candle", "z2_Target_use_candle_burning_kindling"),
            Wait(house_paths::kBeat),
            Press(house_paths::kClose),
            Wait(house_paths::kBeat)};
}

std::vector<DriverStep> HouseFirePath() {
    // The stove door is already open from the room path, so this press opens the close-up. The fan
    // must go first, as the kindling is refused without it.
    return {Press("Target_zoom_1"),
            Wait(house_paths::kBeat),
            Carry("inventrory_fan", "z1_Target_use_fan"),
            Wait(house_paths::kBeat),
            Carry("inventrory_kindling", "z1_Target_use_fan"),
            Wait(house_paths::kLong),
            Press(house_paths::kClose),
            Wait(house_paths::kBeat)};
}

std::vector<DriverStep> HouseCupboardPath() {
    // The wait between the locks is needed because a press during a lock's animation changes
    // nothing. No close button is pressed at the end: the emptied close-up shuts by itself.
    return {Press("Target_zoom_3"),
            Wait(house_paths::kBeat),
            Press("z3_Target_lock1"),
            Wait(house_paths::kBeat),
            Press("z3_Target_lock3"),
            Wait(house_paths::kLong),
            Press("z3_kerchief"),
            Wait(house_paths::kLong),
            Press("z3_Target_tea"),
            Wait(house_paths::kBeat),
            Press("z3_tea_brick"),
            Wait(house_paths::kLong)};
}

std::vector<DriverStep> HouseTeaPath() {
    // The tea brick is refused while the flower's animation runs, hence the wait between them. The
    // last press takes the finished tea from the same target.
    return {Press("Target_zoom_1"),
            Wait(house_paths::kBeat),
            Carry("inventory_daydream_flower", "z1_soporific"),
            Wait(house_paths::kBeat),
            Carry("inventory_tea_brick", "z1_soporific"),
            Wait(house_paths::kLong),
            Press("z1_soporific"),
            Wait(house_paths::kLong)};
}

std::vector<DriverStep> HouseHandlePath() {
    // Needs the red candle set by the hatch path and the burning kindling from the fire path.
    return {Press("Target_zoom_2"),
            Wait(house_paths::kBeat),
            Carry("inventory_burning_kindling", "z2_Target_use_candle_burning_kindling"),
            Wait(house_paths::kLong),
            Press("z2_hat"),
            Wait(house_paths::kBeat),
            Press("z2_cellar_handle"),
            Wait(house_paths::kLong)};
}

std::vector<DriverStep> HouseCellarDoorPath() {
    return {Carry("inventory_sleeping_tea", "Target_oldman"),
            Wait(house_paths::kBeat),
            Press("soporific"),
            Wait(house_paths::kLong),
            Press("carpet_opened_out"),
            Wait(house_paths::kBeat),
            Press("Target_Screen_19"),
            UntilState(house_paths::kCellarDoor)};
}

} // namespace testing_support
