#pragma once
// A play kept as data: driver steps that a scene's test runs and a longer run reuses
// (entering a state, presses on widgets by name, an inventory item carried to a widget,
// drags, the clock advanced, keys).
#include <string>
#include <vector>

namespace testing_support {

class GameDriver;

struct DriverStep {
    enum class Kind { EnterState, Click, RightClick, Use, Drag, DragToPoint, Advance, UntilState, Key };

    static DriverStep EnterState(int state) { return {Kind::EnterState, "", "", 0, 0, state}; }
    static DriverStep Click(const std::string& widget) { return {Kind::Click, widget, "", 0, 0, 0}; }
    static DriverStep RightClick(const std::string& widget) { return {Kind::RightClick, widget, "", 0, 0, 0}; }
    // The item taken from the inventory strip and clicked on the target.
    static DriverStep Use(const std::string& item, const std::string& target) {
        return {Kind::Use, target, item, 0, 0, 0};
    }
    static DriverStep Drag(const std::string& from, const std::string& to) { return {Kind::Drag, from, to, 0, 0, 0}; }
    // Pressed on the widget, let go at a point of the play area.
    static DriverStep DragToPoint(const std::string& from, int x, int y) {
        return {Kind::DragToPoint, from, "", x, y, 0};
    }
    static DriverStep Advance(int ms) { return {Kind::Advance, "", "", 0, 0, ms}; }
    // Updates until the game is in that state (a failure when it never gets there).
    static DriverStep UntilState(int state) { return {Kind::UntilState, "", "", 0, 0, state}; }
    // A virtual-key press.
    static DriverStep Key(int virtualKey) { return {Kind::Key, "", "", 0, 0, virtualKey}; }

    // What the step does, for failure messages.
    std::string Describe() const;

    Kind kind;
    std::string widget; // clicked, pressed, or where an item is used
    std::string other;  // Use: the item; Drag: where it is let go
    int x, y;           // DragToPoint
    int value;          // a state, milliseconds or a key
};

// Runs the steps in order; the first step that fails is named and ends the run.
void RunSteps(GameDriver& game, const std::vector<DriverStep>& steps);

} // namespace testing_support
