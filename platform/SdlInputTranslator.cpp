/*
 * Turns SDL events into Windows-style window messages and appends them to the caller's vector; one
 * event may add none, one or several. Translate picks the case by event type and hands keys to Key
 * and typed text to Text, while mouse and window events are built in place. Modifiers, held
 * buttons and the pointer position are remembered between calls and feed later messages, so events
 * have to be passed in the order they arrived.
 */
#include "platform/SdlInputTranslator.h"

#include "platform/TextEncoding.h"

namespace platform {

namespace {

bool AltOnly(uint16_t mod) { return (mod & KMOD_ALT) && !(mod & KMOD_CTRL); }

} // namespace

uint32_t SdlInputTranslator::VirtualKey(SDL_Keycode key, SDL_Scancode scancode) {
    // SDL key codes for letters are lower case, virtual keys upper case: 'a' (97) becomes 'A'
    // (65).
    if (key >= 'a' && key <= 'z')
        return uint32_t(key - 'a' + 'A');
    if (key >= '0' && key <= '9')
        return uint32_t(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + uint32_t(key - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and puts 0 after them, while VK_NUMPAD0 comes first, so keypad
    // 0 has its own case in the switch. Keypad 5 gives VK_NUMPAD0 + 1 + 4.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + uint32_t(key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_CLEAR: return VK_CLEAR;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: case SDLK_PLUS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: break;
    }
    // Layout keys without a character of their own: fall back to the key's position.
    if (scancode == SDL_SCANCODE_NONUSBACKSLASH)
        return VK_OEM_102;
    // Covers layouts whose letters are not Latin: the key at SDL_SCANCODE_C still gives 'A' + 2,
    // 'C', so shortcuts keep working there.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return uint32_t('A' + (scancode - SDL_SCANCODE_A));
    // Zero stands for a key with no counterpart, for which Key sends nothing.
    return 0;
}

WPARAM SdlInputTranslator::MouseFlags() const {
    // buttons_ already holds MK_ bits. Shift and Ctrl come from the last key event, not from SDL's
    // live state.
    WPARAM w = buttons_;
    if (mod_ & KMOD_SHIFT)
        w |= MK_SHIFT;
    if (mod_ & KMOD_CTRL)
        w |= MK_CONTROL;
    return w;
}

void SdlInputTranslator::Key(const SDL_KeyboardEvent& key, WindowHandle hwnd, std::vector<WindowMessage>& out) {
    // Stored before the early return, so that a key without a virtual key still updates the
    // modifiers that Text and MouseFlags read.
    mod_ = key.keysym.mod;
    uint32_t vk = VirtualKey(key.keysym.sym, key.keysym.scancode);
    if (vk == 0)
        return;
    bool down = key.type == SDL_KEYDOWN;
    // When Alt itself is released, the modifiers may no longer contain it; the VK_MENU test below
    // keeps that release a system key.
    bool alt = (mod_ & KMOD_ALT) != 0;
    // Windows reports keys pressed with Alt (but not AltGr, which holds Ctrl too), and F10, as system keys.
    bool sys = vk == VK_F10 || AltOnly(mod_) || (vk == VK_MENU && !(mod_ & KMOD_CTRL));
    // Repeat count 1 in the low word, the low byte of SDL's scancode in bits 16 to 23:
    // SDL_SCANCODE_A, which is 4, gives 0x00040001.
    uint32_t lp = 1 | (uint32_t(key.keysym.scancode & 0xFF) << 16);
    if (alt)
        lp |= 1u << 29;
    // Bit 30 says the key was down before this message, which is true of auto-repeats and of every
    // release; bit 31 below marks the release itself.
    if (!down || key.repeat)
        lp |= 1u << 30;
    if (!down)
        lp |= 1u << 31;
    uint32_t msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    out.push_back(WindowMessage{hwnd, msg, vk, LPARAM(lp)});
    if (!down)
        return;
    // Characters that SDL's text input does not deliver: control characters.
    int ch = -1;
    // Ctrl with a letter gives its position in the alphabet, so Ctrl+C is 3. With Alt held too no
    // character is made here, which leaves AltGr combinations to Text.
    bool ctrl = (mod_ & KMOD_CTRL) != 0;
    if (vk == VK_RETURN)
        ch = 13;
    else if (vk == VK_BACK)
        ch = ctrl ? 127 : 8;
    else if (vk == VK_TAB)
        ch = 9;
    else if (vk == VK_ESCAPE)
        ch = 27;
    else if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
        ch = int(vk - 'A' + 1);
    else if (AltOnly(mod_) && vk >= 'A' && vk <= 'Z')
        ch = int((mod_ & KMOD_SHIFT) ? vk : vk - 'A' + 'a');
    // Keys left at -1 get their character, if they have one, from a later SDL_TEXTINPUT event.
    if (ch < 0)
        return;
    // Follows the key-down in the vector and carries the same key data.
    out.push_back(WindowMessage{hwnd, AltOnly(mod_) ? WM_SYSCHAR : WM_CHAR, WPARAM(ch), LPARAM(lp)});
}

void SdlInputTranslator::Text(const char* utf8, WindowHandle hwnd, std::vector<WindowMessage>& out) {
    // Alt+letter went out as WM_SYSCHAR and Ctrl+letter as a control character.
    if (AltOnly(mod_) || ((mod_ & KMOD_CTRL) && !(mod_ & KMOD_ALT)))
        return;
    std::u16string wide;
    if (!Utf8ToUtf16(utf8, wide))
        return;
    // A character with no Windows-1252 byte is skipped alone; the rest of the text still goes out,
    // one message for each byte.
    for (char16_t c : wide) {
        unsigned char byte;
        if (CodePointToCp1252(c, byte))
            out.push_back(WindowMessage{hwnd, WM_CHAR, byte, 1});
    }
}

void SdlInputTranslator::Translate(const SDL_Event& e, WindowHandle hwnd, std::vector<WindowMessage>& out) {
    switch (e.type) {
    case SDL_QUIT:
        out.push_back(WindowMessage{hwnd, WM_CLOSE, 0, 0});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(e.key, hwnd, out);
        break;
    case SDL_TEXTINPUT:
        Text(e.text.text, hwnd, out);
        break;
    case SDL_MOUSEMOTION:
        // Kept because the wheel case below takes its position from here.
        x_ = e.motion.x;
        y_ = e.motion.y;
        out.push_back(WindowMessage{hwnd, WM_MOUSEMOVE, MouseFlags(), MakeLParam(x_, y_)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t bit, downMsg, upMsg;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT: bit = MK_LBUTTON; downMsg = WM_LBUTTONDOWN; upMsg = WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: bit = MK_RBUTTON; downMsg = WM_RBUTTONDOWN; upMsg = WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: bit = MK_MBUTTON; downMsg = WM_MBUTTONDOWN; upMsg = WM_MBUTTONUP; break;
        // Other buttons leave before the stored position and button state are touched.
        default: return;
        }
        x_ = e.button.x;
        y_ = e.button.y;
        // Updated before MouseFlags is called, so a press includes its own button bit and a
        // release no longer does.
        if (down)
            buttons_ |= bit;
        else
            buttons_ &= ~bit;
        uint32_t msg = upMsg;
        // Windows numbers down, up and double click in sequence, hence + 2: WM_LBUTTONDOWN 0x201
        // becomes 0x203. Clicks 1, 2, 3, 4 give down, double, down, double.
        if (down) // every second click of a series is a double click, as Windows counts them
            msg = (e.button.clicks >= 2 && e.button.clicks % 2 == 0) ? downMsg + 2 : downMsg;
        out.push_back(WindowMessage{hwnd, msg, MouseFlags(), MakeLParam(x_, y_)});
        break;
    }
    case SDL_MOUSEWHEEL: {
        int steps = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            steps = -steps;
        // Purely horizontal scrolling has no vertical steps and sends nothing.
        if (steps == 0)
            break;
        // The signed distance goes in the high word, the flags in the low one. One step down is
        // -120, or 0xFF88; the cast through uint16_t keeps the sign from spreading above bit 31.
        WPARAM w = (WPARAM(uint16_t(int16_t(steps * WHEEL_DELTA))) << 16) | MouseFlags();
        out.push_back(WindowMessage{hwnd, WM_MOUSEWHEEL, w, MakeLParam(x_, y_)});
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(WindowMessage{hwnd, WM_ACTIVATEAPP, 1, 0}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(WindowMessage{hwnd, WM_ACTIVATEAPP, 0, 0}); break;
        // For the three WM_SIZE messages the state is in wParam alone; the size in lParam stays 0.
        case SDL_WINDOWEVENT_MINIMIZED: out.push_back(WindowMessage{hwnd, WM_SIZE, SIZE_MINIMIZED, 0}); break;
        case SDL_WINDOWEVENT_MAXIMIZED: out.push_back(WindowMessage{hwnd, WM_SIZE, SIZE_MAXIMIZED, 0}); break;
        case SDL_WINDOWEVENT_RESTORED: out.push_back(WindowMessage{hwnd, WM_SIZE, SIZE_RESTORED, 0}); break;
        case SDL_WINDOWEVENT_MOVED:
            out.push_back(WindowMessage{hwnd, WM_MOVE, 0, MakeLParam(e.window.data1, e.window.data2)});
            break;
        case SDL_WINDOWEVENT_EXPOSED: out.push_back(WindowMessage{hwnd, WM_PAINT, 0, 0}); break;
        case SDL_WINDOWEVENT_CLOSE: out.push_back(WindowMessage{hwnd, WM_CLOSE, 0, 0}); break;
        // wParam is the colour depth in bits per pixel; the resolution in lParam is left at 0.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: out.push_back(WindowMessage{hwnd, WM_DISPLAYCHANGE, 32, 0}); break;
        default: break;
        }
        break;
    case SDL_DISPLAYEVENT:
        out.push_back(WindowMessage{hwnd, WM_DISPLAYCHANGE, 32, 0});
        break;
    default:
        break;
    }
}

} // namespace platform
