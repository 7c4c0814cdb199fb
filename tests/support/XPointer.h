#pragma once
// The X server's own pointer, moved and pressed as a person's hand moves and presses it
// (the XTest extension, its library loaded at run time), so that what the window system
// does with a press reaches the game as it reaches a player's (tests run under xvfb-run).
#include <memory>

namespace testing_support {

class XPointer {
public:
    XPointer();
    ~XPointer();
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    // False without an X server or without the XTest library.
    bool Available() const;
    // Screen coordinates; button 1 is the left one. Each waits until the server has done it.
    void MoveTo(int x, int y);
    void Button(int button, bool down);
    // The keyboard focus to the top-level window of that title, or to none, as a window
    // manager gives it when a person clicks another window and back; false when no such
    // window is found.
    bool FocusWindow(const char* title);
    void FocusNone();

private:
    struct Library;
    std::unique_ptr<Library> library_;
};

} // namespace testing_support
