#pragma once
// What the game and an editor library agree on. In editor mode the game loads the
// library "editor.so" from the executable's folder and calls its C export "StartEditor"
// once, on the main thread, with the main window, the event dispatcher and the address
// of the slot that holds the editor's own event handler. The slot is read on every
// dispatch, so the library may fill it during the call or later; its handler returns 0
// for events it leaves to the game. The editor talks to the game only through events.
#include "engine/ui/hxEvent.h"

#include <cstdint>

extern "C" {
typedef int (*hxEventHandler)(hxEvent* event, int deliveryFlags, const char* target);
typedef void (*hxStartEditorFunction)(uint32_t mainWindow, hxEventHandler dispatch, hxEventHandler* hookSlot);
}

#define HX_EDITOR_LIBRARY "editor.so"
#define HX_EDITOR_ENTRY "StartEditor"
