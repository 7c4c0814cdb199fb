// Presses and releases the left button at a point of a window's client area through the X
// server's test extension, as a player's hand does, for the program checks that drive the
// real program: x_click <window title> <x> <y> [<x> <y>...]; exit code 1 when the window
// or the extension is missing. The extension's library is opened at run time: only its
// run-time part is installed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <thread>

namespace {

using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
using FakeButton = int (*)(Display*, unsigned int, Bool, unsigned long);

// The first window of that name below the given one, depth first.
Window Find(Display* display, Window at, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, at, &name) && name) {
        const bool same = std::strcmp(name, title) == 0;
        XFree(name);
        if (same)
            return at;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, at, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = Find(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: x_click <window title> <x> <y> [<x> <y>...]\n");
        return 2;
    }
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    auto motion = library ? reinterpret_cast<FakeMotion>(dlsym(library, "XTestFakeMotionEvent")) : nullptr;
    auto button = library ? reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent")) : nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!motion || !button || !display) {
        std::fprintf(stderr, "x_click: no X display or no test extension\n");
        return 1;
    }
    const Window window = Find(display, DefaultRootWindow(display), argv[1]);
    if (!window) {
        std::fprintf(stderr, "x_click: no window \"%s\"\n", argv[1]);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), std::atoi(argv[i]), std::atoi(argv[i + 1]),
                              &x, &y, &child);
        motion(display, -1, x, y, 0);
        XSync(display, False);
        Pause(100); // the program sees the pointer arrive before the press
        button(display, 1, True, 0);
        XSync(display, False);
        Pause(50);
        button(display, 1, False, 0);
        XSync(display, False);
        Pause(100);
    }
    XCloseDisplay(display);
    return 0;
}
