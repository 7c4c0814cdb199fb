/*
 * Builds the lists of steps that the driver runs in order to play the station hall and its clock.
 * Each press or carry in the hall is followed by a wait, so that the next step meets a scene at
 * rest. The paths lean on each other through the inventory: the acid and the locker key taken in
 * HallFrogPath are what HallLanternPath and ClockLockerPath carry. ClockSolvePath is made of
 * DropClockPiece steps and ends once the game is back in the hall.
 */
#include "tests/game/scenes/chapter3/Screen_22Paths.h"

#include "platform/WindowMessages.h"
#include "tests/support/GameDriver.h"

namespace testing_support {

using namespace steps;

namespace {
const int kStationHall = 48;
// Long enough for an animation of the station or a close-up's frame to play out.
const int64_t kStationAnimation = 1500;
} // namespace

std::vector<DriverStep> HallSkeletonPath() {
    return {Press("bast-basket"),   Wait(kStationAnimation), Press("Target_click_skeleton"), Wait(kStationAnimation),
            Press("glass_shards"), Wait(kStationAnimation)};
}

std::vector<DriverStep> HallDiaryPath() {
    return {Press("Target_zoom_1"), Wait(kStationAnimation), Press("z1_cloth_wrapping"), Wait(kStationAnimation),
            Press("global_zoom_frame_close_button"), Wait(kStationAnimation)};
}

// The key shows only after the butterflies are used, so it has to come last. No close button is
// pressed, unlike in HallDiaryPath, since the close-up shuts itself once both the acid and the key
// are gone.
std::vector<DriverStep> HallFrogPath() {
    return {Press("Target_zoom_2"),
            Wait(kStationAnimation),
            Press("z2_acid"),
            Wait(kStationAnimation),
            Carry("inventory_butterflyes", "z2_Target_use_butterflyes"),
            Wait(kStationAnimation),
            Press("z2_locker_key"),
            Wait(kStationAnimation)};
}

std::vector<DriverStep> HallLanternPath() {
    return {Carry("inventory_acid", "Target_use_acid"), Wait(kStationAnimation), Press("lantern2"),
            Wait(kStationAnimation)};
}

std::vector<DriverStep> ClockLockerPath() {
    return {Press("penknife"),
            Wait(kStationAnimation),
            Carry("inventory_locker_key", "Target_use_locker_key"),
            Wait(kStationAnimation),
            Press("Target_use_locker_key"),
            Wait(kStationAnimation),
            Press("back_closed"),
            Wait(kStationAnimation),
            Press("metal-working_saw"),
            Wait(kStationAnimation),
            Carry("inventory_metal_puzzle", "Target_use_metal_puzzle"),
            Wait(kStationAnimation)};
}

// The step runs after this function has returned, so the lambda keeps its own copies of the name
// and the numbers.
DriverStep DropClockPiece(int piece, int turns, int x, int y) {
    const std::string name = "SQUARE_" + std::to_string(piece);
    return Call("drop " + name, [=](GameDriver& game) {
        game.Click(name);
        // The turns come between the two left clicks, while the piece is held; with 0 turns no
        // right press is sent.
        for (int k = 0; k < turns; ++k) {
            game.MouseMessageAt(platform::WM_RBUTTONDOWN, x, y);
            game.MouseMessageAt(platform::WM_RBUTTONUP, x, y);
        }
        game.ClickAt(x, y);
    });
}

// The points are cell centres: 641, 438 lies in column 0 of the right board (610 to 671) and row 1
// (407 to 468). The order matters, as piece 2 first lands at 366, 376 and must move on to 765, 376
// before piece 1 takes that cell.
std::vector<DriverStep> ClockSolvePath() {
    return {DropClockPiece(0, 1, 641, 438), DropClockPiece(2, 3, 366, 376), DropClockPiece(4, 0, 641, 376),
            DropClockPiece(2, 1, 765, 376), DropClockPiece(1, 1, 366, 376), DropClockPiece(8, 3, 490, 438),
            Wait(kStationAnimation),        Press("train_lever"),          UntilState(kStationHall)};
}

} // namespace testing_support
