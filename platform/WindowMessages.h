#pragma once
// The window-message vocabulary of the system: message records {window, id, wParam,
// lParam} with the Win32 numbering, virtual-key codes and the flag values packed into
// the parameters. Input arrives in this form from the window service.
#include <cstdint>

namespace platform {

using WindowHandle = uint32_t; // 0: no window
using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;

struct WindowMessage {
    WindowHandle hwnd = 0;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

enum : uint32_t {
    WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006, WM_ENABLE = 0x000A, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
    WM_QUERYOPEN = 0x0013, WM_ERASEBKGND = 0x0014, WM_SYSCOLORCHANGE = 0x0015,
    WM_ENDSESSION = 0x0016, WM_ACTIVATEAPP = 0x001C, WM_SETCURSOR = 0x0020,
    WM_NCACTIVATE = 0x0086, WM_NCLBUTTONDOWN = 0x00A1,
    WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A, WM_DISPLAYCHANGE = 0x007E,
    WM_USER = 0x0400,
};

// wParam of WM_SIZE
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
// wParam of WM_SYSCOMMAND
enum : uint32_t { SC_CLOSE = 0xF060, SC_NEXTWINDOW = 0xF040, SC_PREVWINDOW = 0xF050,
                  SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170 };
// Mouse-key flags in wParam of mouse messages
enum : uint32_t { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };
// Show commands
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5,
             SW_RESTORE = 9 };
// System cursors
enum : int { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_SIZEALL = 32646,
             IDC_NO = 32648, IDC_HAND = 32649, IDC_APPSTARTING = 32650 };

constexpr int WHEEL_DELTA = 120;

// Virtual-key codes
enum : uint32_t {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
    VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F8 = 0x77, VK_F10 = 0x79, VK_F11 = 0x7A,
    VK_F12 = 0x7B, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
    VK_OEM_102 = 0xE2,
};

inline LPARAM MakeLParam(int low, int high) {
    return LPARAM(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
// The signed 16-bit halves of a parameter (mouse positions, wheel delta).
inline int LowSigned(int64_t value) { return int16_t(uint16_t(value)); }
inline int HighSigned(int64_t value) { return int16_t(uint16_t(value >> 16)); }

} // namespace platform
