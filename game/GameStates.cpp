/*
 * Turns state numbers into names and tells which states the game saves itself in. Both work on the
 * plain number, so they depend on the order and the gaps of the enum.
 */
#include "game/GameStates.h"

namespace {

// The index is the state number: entry 7 is STATE_SCREEN_01 and entry 42 STATE_SCREEN_18P1. A new
// state needs its name at the same position.
const char* const kStateNames[] = {
    "STATE_NONE",          "STATE_INIT",          "STATE_LARKSPIRE_LOGO", "STATE_CORVATH_LOGO", "STATE_MAIN_MENU",
    "STATE_INTRO",         "STATE_TRAILER1",      "STATE_SCREEN_01",      "STATE_SCREEN_01P1",  "STATE_SCREEN_02",
    "STATE_SCREEN_02H1",   "STATE_SCREEN_03",     "STATE_SCREEN_04",      "STATE_SCREEN_04P1",  "STATE_SCREEN_05",
    "STATE_SCREEN_05P1",   "STATE_SCREEN_05P2",   "STATE_SCREEN_05H1",    "STATE_SCREEN_06",    "STATE_SCREEN_06P1",
    "STATE_SCREEN_07",     "STATE_SCREEN_07P1",   "STATE_SCREEN_07H1",    "STATE_SCREEN_08",    "STATE_SCREEN_08P1",
    "STATE_SCREEN_09",     "STATE_SCREEN_10",     "STATE_SCREEN_10P1",    "STATE_SCREEN_10H1",  "STATE_SCREEN_11",
    "STATE_SCREEN_12",     "STATE_SCREEN_12H1",   "STATE_SCREEN_12P1",    "STATE_SCREEN_13",    "STATE_SCREEN_14",
    "STATE_SCREEN_15",     "STATE_SCREEN_15P1",   "STATE_SCREEN_16",      "STATE_SCREEN_16H1",  "STATE_SCREEN_16P1",
    "STATE_SCREEN_17",     "STATE_SCREEN_18",     "STATE_SCREEN_18P1",    "STATE_SCREEN_18H1",  "STATE_SCREEN_19",
    "STATE_SCREEN_20",     "STATE_SCREEN_20P1",   "STATE_SCREEN_21",      "STATE_SCREEN_22",    "STATE_SCREEN_22P1",
    "STATE_DEMOEND",       "STATE_GAMEEND",
};
// This catches a missing or extra name, but not two names in swapped places.
static_assert(sizeof kStateNames / sizeof kStateNames[0] == STATE_GAMEEND + 1, "one name per state");

} // namespace

const char* GameStateName(int state) {
    // STATE_QUIT (52) and negative numbers get an empty string, so the result is never null.
    return state >= 0 && state <= STATE_GAMEEND ? kStateNames[state] : "";
}

bool IsAutoSaveState(int state) {
    return state >= STATE_SCREEN_01 && state <= STATE_SCREEN_22P1 && state != STATE_SCREEN_18P1 &&
           state != STATE_SCREEN_18H1;
}
