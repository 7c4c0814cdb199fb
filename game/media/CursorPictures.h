#pragma once
// The game's own system cursors, ids 107 to 117: the pointer shapes the game shows when
// the player has switched its drawn cursor off. Each is a 32 x 32 picture drawn here; its
// hot spot is the point the cursor layout's widget of the same kind names as its
// "PointerX" and "PointerY".
#include "platform/WindowService.h"

// The picture of a cursor id 107 to 117; an empty picture for any other id.
platform::CursorPicture MakeCursorPicture(int id);

// Adds the eleven pictures to the window service as the program's cursors.
void AddGameCursors(platform::WindowService& window);
