/*
 * Feeds hand-built SDL events to SdlInputTranslator and compares the window messages that come
 * out: their order, number, wParam and packed lParam. KeyEvent fills in a key event, and Translate
 * runs one event for window 7 and returns the messages of that event alone. The translator carries
 * state from one event to the next, namely the mouse buttons held and whether Ctrl or Alt is down.
 * For that reason the mouse cases play as one sequence whose order matters, while each row of
 * KeysAndCharacters gets a new translator.
 */
#include "platform/SdlInputTranslator.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The scancode stays unknown unless a test gives one, so the cases without it show that the key
// symbol alone is enough to find the virtual key. mod stands for the modifier state SDL reports
// along with the key.
SDL_Event KeyEvent(bool down, SDL_Keycode sym, uint16_t mod, bool repeat = false,
                   SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

std::vector<WindowMessage> Translate(SdlInputTranslator& t, const SDL_Event& e) {
    std::vector<WindowMessage> out;
    // The window handle 7 is an arbitrary value; KeysAndCharacters expects it back in each
    // message.
    t.Translate(e, 7, out);
    return out;
}

} // namespace

// Left and right modifiers share one virtual key, and so do both Enter keys. A key that has no
// translation gives 0, and KeysAndCharacters shows that such a key sends no message at all.
TEST(SdlInput, VirtualKeys) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        uint32_t vk;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12}, {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},     {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},           {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},           {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},     {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},              {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VK_OEM_3},
        {0x444, SDL_SCANCODE_Q, 'Q'},   // a Cyrillic layout still reports the key's Latin position
        {SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlInputTranslator::VirtualKey(c.key, c.scancode), c.vk) << c.key;
}

// A press can give two messages, first the key and then its character. Plain 'a' gives the key
// alone, because its character arrives as SDL_TEXTINPUT and would otherwise be typed twice. Ctrl
// with a letter gives the letter's place in the alphabet: Ctrl+C is 3 and Ctrl+Z is 26. Releases
// give no character.
TEST(SdlInput, KeysAndCharacters) {
    struct Case {
        const char* what;
        SDL_Event event;
        // With Alt held both messages take their WM_SYS form, and F10 does so even without Alt.
        // AltGr arrives as right Alt plus left Ctrl and counts as neither, so AltGr+e is a plain
        // WM_KEYDOWN with no control character after it.
        std::vector<std::pair<uint32_t, uint64_t>> messages; // id, wParam
    } cases[] = {
        {"a down", KeyEvent(true, SDLK_a, KMOD_NONE), {{WM_KEYDOWN, 'A'}}},
        {"a up", KeyEvent(false, SDLK_a, KMOD_NONE), {{WM_KEYUP, 'A'}}},
        {"Enter", KeyEvent(true, SDLK_RETURN, KMOD_NONE), {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"Backspace", KeyEvent(true, SDLK_BACKSPACE, KMOD_NONE), {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"Escape", KeyEvent(true, SDLK_ESCAPE, KMOD_NONE), {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {"Tab", KeyEvent(true, SDLK_TAB, KMOD_NONE), {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9}}},
        {"Ctrl+C", KeyEvent(true, SDLK_c, KMOD_LCTRL), {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
        {"Ctrl+V", KeyEvent(true, SDLK_v, KMOD_RCTRL), {{WM_KEYDOWN, 'V'}, {WM_CHAR, 22}}},
        {"Ctrl+X", KeyEvent(true, SDLK_x, KMOD_LCTRL), {{WM_KEYDOWN, 'X'}, {WM_CHAR, 24}}},
        {"Ctrl+Z", KeyEvent(true, SDLK_z, KMOD_LCTRL), {{WM_KEYDOWN, 'Z'}, {WM_CHAR, 26}}},
        {"Alt down", KeyEvent(true, SDLK_LALT, KMOD_LALT), {{WM_SYSKEYDOWN, VK_MENU}}},
        {"Alt+Enter", KeyEvent(true, SDLK_RETURN, KMOD_LALT), {{WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, 13}}},
        {"Alt+R", KeyEvent(true, SDLK_r, KMOD_LALT), {{WM_SYSKEYDOWN, 'R'}, {WM_SYSCHAR, 'r'}}},
        {"Alt+F4", KeyEvent(true, SDLK_F4, KMOD_LALT), {{WM_SYSKEYDOWN, VK_F4}}},
        {"Alt up", KeyEvent(false, SDLK_LALT, KMOD_NONE), {{WM_SYSKEYUP, VK_MENU}}},
        {"F10", KeyEvent(true, SDLK_F10, KMOD_NONE), {{WM_SYSKEYDOWN, VK_F10}}},
        {"AltGr+e", KeyEvent(true, SDLK_e, KMOD_RALT | KMOD_LCTRL), {{WM_KEYDOWN, 'E'}}},
        {"unknown key", KeyEvent(true, SDLK_MUTE, KMOD_NONE), {}},
    };
    for (Case& c : cases) {
        // A new translator for each row keeps the modifiers seen in one row out of the next.
        SdlInputTranslator t;
        std::vector<WindowMessage> out = Translate(t, c.event);
        // A wrong count ends the test here, since the loop below uses out's size to index both
        // lists.
        ASSERT_EQ(out.size(), c.messages.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].message, c.messages[i].first) << c.what;
            EXPECT_EQ(out[i].wParam, c.messages[i].second) << c.what;
            EXPECT_EQ(out[i].hwnd, 7u);
        }
    }
}

TEST(SdlInput, KeyParameterBits) {
    SdlInputTranslator t;
    WindowMessage first = Translate(t, KeyEvent(true, SDLK_a, 0, false, SDL_SCANCODE_A))[0];
    WindowMessage repeat = Translate(t, KeyEvent(true, SDLK_a, 0, true, SDL_SCANCODE_A))[0];
    WindowMessage up = Translate(t, KeyEvent(false, SDLK_a, 0, false, SDL_SCANCODE_A))[0];
    // Alt with a letter also sends a WM_SYSCHAR; index 0 picks the key message, which comes first.
    WindowMessage alt = Translate(t, KeyEvent(true, SDLK_x, KMOD_LALT))[0];
    EXPECT_EQ(first.lParam & 0xFFFF, 1);          // repeat count
    EXPECT_EQ((first.lParam >> 30) & 1, 0);       // was up before
    EXPECT_EQ((repeat.lParam >> 30) & 1, 1);      // was down before
    // Bits 30 and 31 are read together: 3 means the key was down before and is now going up.
    EXPECT_EQ((up.lParam >> 30) & 3, 3);          // released
    EXPECT_EQ((alt.lParam >> 29) & 1, 1);         // Alt held
}

// One text event can hold several UTF-8 characters, and each becomes a WM_CHAR with its
// Windows-1252 byte. The euro sign shrinks from three bytes to 0x80, and é from C3 A9 to E9. A
// character without such a byte is dropped, not replaced by a question mark.
TEST(SdlInput, TextBecomesWindows1252Characters) {
    SdlInputTranslator t;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "a\xE2\x82\xAC\xC3\xA9\xE4\xB8\xAD"); // a € é 中
    std::vector<WindowMessage> out = Translate(t, e);
    ASSERT_EQ(out.size(), 3u); // 中 has no Windows-1252 form
    EXPECT_EQ(out[0].wParam, uint64_t('a'));
    EXPECT_EQ(out[1].wParam, 0x80u);
    EXPECT_EQ(out[2].wParam, 0xE9u);
    for (const WindowMessage& m : out)
        EXPECT_EQ(m.message, uint32_t(WM_CHAR));
    // With Ctrl or Alt held the key event already produced the character.
    Translate(t, KeyEvent(true, SDLK_LCTRL, KMOD_LCTRL));
    // The event that gave three messages above now gives none, because this translator has seen
    // Ctrl go down. Without that rule a Ctrl shortcut could send both its control code and a
    // letter.
    EXPECT_TRUE(Translate(t, e).empty());
}

// The rows run in order through one translator, and wParam holds the buttons that are down after
// each event. The left button goes down in the fifth row and stays down until the last, which is
// why the right and middle rows carry MK_LBUTTON. Adding or moving a row changes what later rows
// must expect.
TEST(SdlInput, MouseButtonsMovesAndWheel) {
    auto button = [](bool down, uint8_t which, uint8_t clicks, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        // SDL keeps counting quick clicks in a row, while a Windows double click is the second of
        // a pair: 1 and 3 give a plain press, 2 a double click. On release the count makes no
        // difference.
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    struct Case {
        SDL_Event event;
        uint32_t message;
        uint64_t wParam;
    } cases[] = {
        {button(true, SDL_BUTTON_LEFT, 1, 10, 20), WM_LBUTTONDOWN, MK_LBUTTON},
        {button(false, SDL_BUTTON_LEFT, 1, 10, 20), WM_LBUTTONUP, 0},
        {button(true, SDL_BUTTON_LEFT, 2, 10, 20), WM_LBUTTONDBLCLK, MK_LBUTTON},
        {button(false, SDL_BUTTON_LEFT, 2, 10, 20), WM_LBUTTONUP, 0},
        {button(true, SDL_BUTTON_LEFT, 3, 10, 20), WM_LBUTTONDOWN, MK_LBUTTON}, // a third click starts again
        {button(true, SDL_BUTTON_RIGHT, 1, 10, 20), WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {button(true, SDL_BUTTON_RIGHT, 2, 10, 20), WM_RBUTTONDBLCLK, MK_LBUTTON | MK_RBUTTON},
        {button(false, SDL_BUTTON_RIGHT, 1, 10, 20), WM_RBUTTONUP, MK_LBUTTON},
        {button(true, SDL_BUTTON_MIDDLE, 1, 10, 20), WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON},
        {button(false, SDL_BUTTON_MIDDLE, 1, 10, 20), WM_MBUTTONUP, MK_LBUTTON},
        {button(false, SDL_BUTTON_LEFT, 1, -5, 700), WM_LBUTTONUP, 0},
    };
    SdlInputTranslator t;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        std::vector<WindowMessage> out = Translate(t, cases[i].event);
        ASSERT_EQ(out.size(), 1u) << i;
        EXPECT_EQ(out[0].message, cases[i].message) << i;
        EXPECT_EQ(out[0].wParam, cases[i].wParam) << i;
        // The position is packed as two signed 16-bit halves: x = -5 in the last row must come
        // back as -5 and not as 65531.
        EXPECT_EQ(LowSigned(out[0].lParam), cases[i].event.button.x) << i;
        EXPECT_EQ(HighSigned(out[0].lParam), cases[i].event.button.y) << i;
    }
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;
    move.motion.y = 200;
    std::vector<WindowMessage> out = Translate(t, move);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, uint32_t(WM_MOUSEMOVE));
    EXPECT_EQ(out[0].lParam, MakeLParam(300, 200));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // A notch is 120 units in the high half of wParam, which is signed, so -2 gives -240.
    for (int notches : {1, -2}) {
        wheel.wheel.y = notches;
        out = Translate(t, wheel);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, uint32_t(WM_MOUSEWHEEL));
        EXPECT_EQ(HighSigned(int64_t(out[0].wParam)), notches * 120);
    }
    // A flipped wheel reports its movement with the sign reversed, so the translator turns it
    // back: 1 becomes -120.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.y = 1;
    EXPECT_EQ(HighSigned(int64_t(Translate(t, wheel)[0].wParam)), -120);
}

// Each of these events gives one message. The 32 in WM_DISPLAYCHANGE is where Windows passes the
// colour depth in bits per pixel.
TEST(SdlInput, WindowEvents) {
    auto window = [](uint8_t event, int d1 = 0, int d2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = d1;
        e.window.data2 = d2;
        return e;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    struct Case {
        SDL_Event event;
        uint32_t message;
        uint64_t wParam;
    } cases[] = {
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), WM_ACTIVATEAPP, 1},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), WM_ACTIVATEAPP, 0},
        {window(SDL_WINDOWEVENT_MINIMIZED), WM_SIZE, SIZE_MINIMIZED},
        {window(SDL_WINDOWEVENT_RESTORED), WM_SIZE, SIZE_RESTORED},
        {window(SDL_WINDOWEVENT_MAXIMIZED), WM_SIZE, SIZE_MAXIMIZED},
        {window(SDL_WINDOWEVENT_CLOSE), WM_CLOSE, 0},
        {window(SDL_WINDOWEVENT_EXPOSED), WM_PAINT, 0},
        {window(SDL_WINDOWEVENT_DISPLAY_CHANGED), WM_DISPLAYCHANGE, 32},
        {window(SDL_WINDOWEVENT_MOVED, 40, 50), WM_MOVE, 0},
        {quit, WM_CLOSE, 0}, // SIGINT and SIGTERM take the close path
    };
    SdlInputTranslator t;
    for (const Case& c : cases) {
        std::vector<WindowMessage> out = Translate(t, c.event);
        ASSERT_EQ(out.size(), 1u) << c.message;
        EXPECT_EQ(out[0].message, c.message);
        EXPECT_EQ(out[0].wParam, c.wParam) << c.message;
    }
    // The position of a move travels in lParam, which the table does not check.
    EXPECT_EQ(Translate(t, window(SDL_WINDOWEVENT_MOVED, 40, 50))[0].lParam, MakeLParam(40, 50));
}
