/*
 * Stores a hint message, null as empty, with its game time.
 */
#include "game/HintWindow.h"

#include "engine/ui/GameClock.h"

void THintWindow::ShowText(const char* text) {
    message_ = text ? text : "";
    shownAt_ = hxGetGameTime();
}
