/*
 * Scripts the yard's close-ups as lists of driver steps: a press or a carried item, then a wait
 * long enough for what it sets off. The functions check nothing and keep no state; each returns a
 * fresh list that a test can run whole or in pieces. The lists lean on one another: the outhouse
 * yields the oiler and the cab the clamp, and the pipe list then carries both.
 */
#include "tests/game/scenes/chapter2/Screen_12Paths.h"

namespace testing_support {

using namespace steps;

// Its own names: the test files of this folder compile as one unit.
namespace yard_paths {
// A close-up's opening, a short animation.
const int64_t kBeat = 700;
// An animation of a second, a picked item's flight, a solved close-up's closing.
const int64_t kLong = 1600;
// The fade-in and the first visit's story.
const int64_t kStory = 3000;
} // namespace yard_paths

std::vector<DriverStep> YardFirstVisitPath() {
    return {
        Wait(yard_paths::kStory),
        Press("Target_perevedistrelki"),
        Wait(yard_paths::kBeat),
    };
}

// Tests stop and resume this list by step names such as "press z1_door", so renaming or dropping a
// step breaks them too.
std::vector<DriverStep> YardOuthousePath() {
    return {
        Press("Target_zoom_1"),
        Wait(yard_paths::kBeat),
        Carry("inventory_metal-working_saw", "z1_Target_use_metal-working_saw"),
        Wait(yard_paths::kBeat),
        Press("z1_door"),
        Wait(yard_paths::kBeat),
        Press("z1_lifting_jack"),
        Wait(yard_paths::kLong),
        Press("z1_hammer"),
        Wait(yard_paths::kLong),
        Press("z1_gazette"),
        Wait(yard_paths::kBeat),
        Press("z1_saw_handle"),
        Wait(yard_paths::kLong),
        Press("z1_tumbochk"),
        Wait(yard_paths::kBeat),
        Press("z1_oiler"),
        Wait(yard_paths::kLong),
        Press("z1_instructions_for_train"),
        Wait(yard_paths::kBeat),
        Press("global_zoom_frame_close_button"),
        Wait(yard_paths::kBeat),
    };
}

std::vector<DriverStep> YardCabPath() {
    return {
        Press("Target_zoom_3"),
        Wait(yard_paths::kBeat),
        Press("z3_ani_skeleton"),
        Wait(yard_paths::kBeat),
        Press("z3_clamp"),
        Wait(yard_paths::kLong),
        Press("global_zoom_frame_close_button"),
        Wait(yard_paths::kBeat),
    };
}

// No press on the close button here: the two long waits, 3200 ms together, cover the valve's
// animation and the close-up shutting itself.
std::vector<DriverStep> YardPipePath() {
    return {
        Press("Target_zoom_2"),
        Wait(yard_paths::kBeat),
        Carry("inventory_cloth_wrapping", "z2_Target_use_all"),
        Wait(yard_paths::kBeat),
        Carry("inventory_oiler", "z2_Target_use_all"),
        Wait(yard_paths::kBeat),
        Carry("inventory_clamp", "z2_Target_use_all"),
        Wait(yard_paths::kBeat),
        Press("z2_valve"),
        Wait(yard_paths::kLong),
        Wait(yard_paths::kLong),
    };
}

// The lever is used twice, first with the oiler and then by the press that lights the fire, which
// needs the coal in between.
std::vector<DriverStep> YardFirePath() {
    return {
        Press("Target_zoom_3"),
        Wait(yard_paths::kBeat),
        Carry("inventory_oiler", "z3_Target_use_oiler_click_richag"),
        Wait(yard_paths::kBeat),
        Carry("inventory_coal", "z3_Target_use_coal"),
        Wait(yard_paths::kBeat),
        Press("z3_Target_use_oiler_click_richag"),
        Wait(yard_paths::kLong),
        Carry("inventory_weighty_yoke", "z3_tutu_handle"),
        Wait(yard_paths::kBeat),
        Press("global_zoom_frame_close_button"),
        Wait(yard_paths::kBeat),
    };
}

std::vector<DriverStep> YardToControlsPath() {
    return {
        Press("Target_zoom_3"),
        Wait(yard_paths::kBeat),
        Press("z3_Target_Screen_12_p1"),
        UntilState(32),
    };
}

std::vector<DriverStep> YardToRoadPath() {
    return {
        Press("Target_Back"),
        UntilState(29),
    };
}

} // namespace testing_support
