#pragma once
// Turns SDL events into the Win32 message records the rest of the system works with.
// Used only inside the platform layer (and its tests).
#include "platform/WindowMessages.h"

#include <SDL.h>
#include <vector>

namespace platform {

class SdlInputTranslator {
public:
    // Appends the messages of one event, addressed to hwnd.
    void Translate(const SDL_Event& event, WindowHandle hwnd, std::vector<WindowMessage>& out);

    // The virtual-key code of a key; 0 for keys without one.
    static uint32_t VirtualKey(SDL_Keycode key, SDL_Scancode scancode);

private:
    void Key(const SDL_KeyboardEvent& key, WindowHandle hwnd, std::vector<WindowMessage>& out);
    void Text(const char* utf8, WindowHandle hwnd, std::vector<WindowMessage>& out);
    WPARAM MouseFlags() const;

    uint32_t buttons_ = 0; // MK_ bits of the buttons held
    uint16_t mod_ = 0;     // modifier state after the last key event
    int x_ = 0, y_ = 0;
};

} // namespace platform
