#pragma once
// What the widget manager asks of the object above it (the application) before the
// widgets see pointer input, and for painting and cursors; and what the controls and
// dialogs ask of it. Defined here so that the widgets never depend on the application.
#include <string>

namespace Zestra {

// The application's cursor kinds (what RefreshCursor applies). The game draws its own
// cursor: the widgets, the game cursor and screen-saver mode ask for kind 11, which
// hides the system one.
enum CursorKind : int { kCursorPointer = 0, kCursorGameDrawn = 11 };

class WidgetManagerHooks {
public:

    virtual ~WidgetManagerHooks() = default;
    // Coordinates are application coordinates; button 0 left, 1 right, 2 middle.
    virtual void MouseMoveHook(int x, int y) = 0;
    // True: the press or release is taken and the widgets do not see it.
    virtual bool MouseDownHook(int x, int y, int button, int clicks) = 0;
    virtual bool MouseUpHook(int x, int y, int button, int clicks) = 0;
    // The whole-screen zoom: a scale point and a scale.
    virtual void GetScreenTransform(float* x, float* y, float* scale) = 0;
    // Sets the application's current cursor number; RefreshCursor then applies it.
    virtual void SetCursorNumber(int number) = 0;
    virtual void RefreshCursor() = 0;
    // The display draws through its 3D device: paint passes blend linearly.
    virtual bool DisplayUses3D() const = 0;

    // What the controls and dialogs use; the defaults serve managers without an application loop.
    // One step of the main loop; false once the application shuts down.
    virtual bool LoopStep(bool* updated) {
        if (updated)
            *updated = false;
        return false;
    }
    // Removes, detaches and (deferred) deletes the dialog of that id; false when there is none.
    virtual bool RemoveDialogById(int) { return false; }
    // The clipboard's text, Windows-1252.
    virtual void PutClipboardText(const std::string&) {}
    virtual std::string TakeClipboardText() { return std::string(); }
    // Edit boxes accept the characters 128 to 255.
    virtual bool AllowsExtendedChars() const { return true; }
};

} // namespace Zestra
