#pragma once
// The pointer buttons as the window, the demos and the widget manager pass them on: one
// signed code per button (a double click has its own), a bit per button held, and the
// button index and click count the game's hooks get.
#include "platform/WindowMessages.h"

namespace Zestra {

enum PointerButton : int {
    kNoPointerButton = 0,
    kPointerLeft = 1,
    kPointerLeftDouble = 2,
    kPointerRight = -1,
    kPointerRightDouble = -2,
    kPointerMiddle = 3,
};

// Bits of the buttons held down.
enum : int { kPointerLeftBit = 1, kPointerRightBit = 2, kPointerMiddleBit = 4 };

// The button of a button message, kNoPointerButton for any other; pressed tells down from up.
inline int PointerButtonOfMessage(uint32_t message, bool& pressed) {
    pressed = true;
    switch (message) {
    case platform::WM_LBUTTONDOWN: return kPointerLeft;
    case platform::WM_LBUTTONDBLCLK: return kPointerLeftDouble;
    case platform::WM_RBUTTONDOWN: return kPointerRight;
    case platform::WM_RBUTTONDBLCLK: return kPointerRightDouble;
    case platform::WM_MBUTTONDOWN: return kPointerMiddle;
    default: break;
    }
    pressed = false;
    switch (message) {
    case platform::WM_LBUTTONUP: return kPointerLeft;
    case platform::WM_RBUTTONUP: return kPointerRight;
    case platform::WM_MBUTTONUP: return kPointerMiddle;
    default: return kNoPointerButton;
    }
}

// The message of a button going down or up; 0 for no button.
inline uint32_t PointerButtonMessage(bool pressed, int code) {
    switch (code) {
    case kPointerLeft: return pressed ? platform::WM_LBUTTONDOWN : platform::WM_LBUTTONUP;
    case kPointerLeftDouble: return pressed ? platform::WM_LBUTTONDBLCLK : platform::WM_LBUTTONUP;
    case kPointerRight: return pressed ? platform::WM_RBUTTONDOWN : platform::WM_RBUTTONUP;
    case kPointerRightDouble: return pressed ? platform::WM_RBUTTONDBLCLK : platform::WM_RBUTTONUP;
    case kPointerMiddle: return pressed ? platform::WM_MBUTTONDOWN : platform::WM_MBUTTONUP;
    default: return 0;
    }
}

inline int PointerButtonBit(int code) {
    return code < 0 ? kPointerRightBit : code == kPointerMiddle ? kPointerMiddleBit : kPointerLeftBit;
}

// 0 left, 1 right, 2 middle.
inline int PointerButtonIndex(int code) { return code < 0 ? 1 : code == kPointerMiddle ? 2 : 0; }

inline int PointerClickCount(int code) { return (code == kPointerLeftDouble || code == kPointerRightDouble) ? 2 : 1; }

} // namespace Zestra
