#pragma once
// The game's own system cursors, ids 107 to 117: the pointer shapes the game shows when
// the player has switched its drawn cursor off. Each is a 32 x 32 picture drawn here; its
// hot spot is the point the cursor layout's widget of the same kind names as its
// "PointerX" and "PointerY". The sample data draws those widgets from the same pictures.
#include "platform/WindowService.h"

// The picture of a cursor id 107 to 117; an empty picture for any other id.
platform::CursorPicture MakeCursorPicture(int id);

// The picture of a cursor kind 1 to 14 (the system cursor's where the kind has one of the
// program's own, and the arrow and the two scroll pointers besides); empty for any other.
platform::CursorPicture MakeCursorKindPicture(int kind);

// Adds the eleven pictures to the window service as the program's cursors.
void AddGameCursors(platform::WindowService& window);
