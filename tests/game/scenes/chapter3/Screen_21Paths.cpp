/*
 * Builds the walk through the tree scene as one list of steps, ending when the game is in state
 * 37. The scene's test runs it in pieces, matching each step's text.
 */
#include "tests/game/scenes/chapter3/Screen_21Paths.h"

namespace testing_support {

using namespace steps;

namespace {
const int kTreeClearing = 37;
// Long enough for an animation of the tree or the close-up frame to play out.
const int64_t kTreeBeat = 1500;
} // namespace

// The order matters: the mistletoe has no effect on the crystal before the nail file, and
// naildrawer ignores clicks until the crystal is taken. The doubled waits give 3000 ms for the
// close-up to close and for the planks to come off.
std::vector<DriverStep> TreePath() {
    return {Press("mistletoe"),
            Wait(kTreeBeat),
            Press("Target_zoom_1"),
            Wait(kTreeBeat),
            Carry("inventory_seeds", "z1_Target_use_seeds"),
            Wait(kTreeBeat),
            Press("z1_3"),
            Wait(kTreeBeat),
            Press("z1_nail-file"),
            Wait(kTreeBeat),
            Wait(kTreeBeat),
            Carry("inventory_nail-file", "Target_use_nail-file_omella"),
            Wait(kTreeBeat),
            Carry("inventory_poisonous_mistletoe", "Target_use_nail-file_omella"),
            Wait(kTreeBeat),
            Press("crystal_on_tree"),
            Wait(kTreeBeat),
            Press("naildrawer"),
            Wait(kTreeBeat),
            Carry("inventory_naildrawer", "Target_use_naildrawer"),
            Wait(kTreeBeat),
            Wait(kTreeBeat),
            Press("Target_Back"),
            UntilState(kTreeClearing)};
}

} // namespace testing_support
