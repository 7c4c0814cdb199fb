/*
 * Moves the X server's pointer, presses its buttons and sets the keyboard focus through Xlib and
 * XTest functions looked up at run time. The constructor opens the display only once every
 * function has been found, so a non-null display means that all of them can be called. Each public
 * operation tests that first and does nothing without it. Requests end with a sync, so the server
 * has processed them when the call returns.
 */
#include "tests/support/XPointer.h"

#include <cstring>
#include <dlfcn.h>

namespace testing_support {

// The few Xlib and XTest calls used, by their C signatures.
struct XPointer::Library {
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Sync = int (*)(void*, int);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using SetInputFocus = int (*)(void*, unsigned long, int, unsigned long);
    using DefaultRoot = unsigned long (*)(void*);
    using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*);
    using FetchName = int (*)(void*, unsigned long, char**);
    using Free = int (*)(void*);

    // Null until obtained, so the destructor can tell what to release wherever the constructor
    // stopped.
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    CloseDisplay closeDisplay = nullptr;
    Sync sync = nullptr;
    FakeMotion fakeMotion = nullptr;
    FakeButton fakeButton = nullptr;
    SetInputFocus setInputFocus = nullptr;
    DefaultRoot defaultRoot = nullptr;
    QueryTree queryTree = nullptr;
    FetchName fetchName = nullptr;
    Free free = nullptr;

    // The window of that name below this one, depth first; 0 when none.
    unsigned long Find(unsigned long window, const char* title) {
        // The window's own name is tried before its children's. Xlib allocates the string, so it
        // is given back through XFree, and only after the comparison.
        char* name = nullptr;
        if (fetchName(display, window, &name) && name) {
            const bool match = std::strcmp(name, title) == 0;
            free(name);
            if (match)
                return window;
        }
        unsigned long root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!queryTree(display, window, &root, &parent, &children, &count))
            return 0;
        unsigned long found = 0;
        // Stops at the first match, so with several windows of one title the first in the server's
        // child order wins.
        for (unsigned i = 0; i < count && !found; ++i)
            found = Find(children[i], title);
        // The list is null for a window without children.
        if (children)
            free(children);
        return found;
    }

    // The display is closed while libX11 is still loaded, because closeDisplay points into that
    // library.
    ~Library() {
        if (display && closeDisplay)
            closeDisplay(display);
        if (xtst)
            dlclose(xtst);
        if (x11)
            dlclose(x11);
    }
};

XPointer::XPointer() : library_(new Library) {
    Library& l = *library_;
    l.x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    l.xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    // Leaves the display null, which Available reports as false; a library that did open is closed
    // by ~Library.
    if (!l.x11 || !l.xtst)
        return;
    auto open = reinterpret_cast<Library::OpenDisplay>(dlsym(l.x11, "XOpenDisplay"));
    l.closeDisplay = reinterpret_cast<Library::CloseDisplay>(dlsym(l.x11, "XCloseDisplay"));
    l.sync = reinterpret_cast<Library::Sync>(dlsym(l.x11, "XSync"));
    l.fakeMotion = reinterpret_cast<Library::FakeMotion>(dlsym(l.xtst, "XTestFakeMotionEvent"));
    l.fakeButton = reinterpret_cast<Library::FakeButton>(dlsym(l.xtst, "XTestFakeButtonEvent"));
    l.setInputFocus = reinterpret_cast<Library::SetInputFocus>(dlsym(l.x11, "XSetInputFocus"));
    l.defaultRoot = reinterpret_cast<Library::DefaultRoot>(dlsym(l.x11, "XDefaultRootWindow"));
    l.queryTree = reinterpret_cast<Library::QueryTree>(dlsym(l.x11, "XQueryTree"));
    l.fetchName = reinterpret_cast<Library::FetchName>(dlsym(l.x11, "XFetchName"));
    l.free = reinterpret_cast<Library::Free>(dlsym(l.x11, "XFree"));
    // One missing function is enough to leave the display unopened. The null argument makes
    // XOpenDisplay take the server from the DISPLAY variable.
    if (open && l.closeDisplay && l.sync && l.fakeMotion && l.fakeButton && l.setInputFocus && l.defaultRoot &&
        l.queryTree && l.fetchName && l.free)
        l.display = open(nullptr);
}

// Defined here because unique_ptr can delete Library only where the type is complete.
XPointer::~XPointer() = default;

bool XPointer::Available() const { return library_->display != nullptr; }

void XPointer::MoveTo(int x, int y) {
    if (!Available())
        return;
    // Screen -1 means the screen the pointer is on now, and the last 0 asks for no delay.
    library_->fakeMotion(library_->display, -1, x, y, 0);
    // XSync sends the buffered request and waits for the server; the 0 keeps events already queued
    // instead of discarding them.
    library_->sync(library_->display, 0);
}

void XPointer::Button(int button, bool down) {
    if (!Available())
        return;
    library_->fakeButton(library_->display, unsigned(button), down ? 1 : 0, 0);
    library_->sync(library_->display, 0);
}

bool XPointer::FocusWindow(const char* title) {
    if (!Available())
        return false;
    Library& l = *library_;
    // The search starts at the root window and goes through the whole tree, so the title has to
    // match exactly.
    const unsigned long window = l.Find(l.defaultRoot(l.display), title);
    if (!window)
        return false;
    // Xlib's RevertToParent, written out since no X header is included: if the window goes away,
    // focus passes to its parent. The 0 after it in the call is CurrentTime.
    const int revertToParent = 2;
    l.setInputFocus(l.display, window, revertToParent, 0);
    l.sync(l.display, 0);
    return true;
}

void XPointer::FocusNone() {
    if (!Available())
        return;
    const int revertToParent = 2;
    // Window 0 is None: the server drops key presses until a focus window is set again.
    library_->setInputFocus(library_->display, 0, revertToParent, 0);
    library_->sync(library_->display, 0);
}

} // namespace testing_support
