#pragma once
// A play kept as data: a list of steps the game driver runs in order (enter a state,
// press a widget by name or a point, hover, carry an inventory item to a widget, right
// press, drag, drag by a distance, let the clock run, press a key, wait for a state, an
// item granted, a travel to a state, or a named step of the test's own). Scene
// tests run their happy paths from such lists; a chapter's run strings them together.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class GameDriver;

struct DriverStep {
    enum class Kind {
        kEnter, kPress, kPressAt, kHover, kRightPress, kCarry, kDrag, kDragBy, kWait, kJump, kKey, kUntilState,
        kGrant, kTravel, kCall
    };
    Kind kind = Kind::kWait;
    std::string widget; // pressed, hovered, carried, dragged or granted; the name of a call
    std::string target; // where it is carried or dragged to; a granted item's English name
    int64_t value = 0;  // a state, milliseconds or a virtual key
    int x = 0, y = 0;   // a point pressed; a drag's distance
    std::function<void(GameDriver&)> call;

    // For failure messages: "press Target_zoom_2".
    std::string Describe() const;
};

namespace steps {
DriverStep Enter(int state);
DriverStep Press(const std::string& widget);
// A press at a point of the 1024 x 768 play area.
DriverStep PressAt(int x, int y);
// The pointer moved onto the widget's centre, no button pressed.
DriverStep Hover(const std::string& widget);
DriverStep RightPress(const std::string& widget);
// The item taken from the inventory strip into the hand, then a press on the target.
DriverStep Carry(const std::string& item, const std::string& target);
DriverStep Drag(const std::string& from, const std::string& to);
// Pressed on the widget, moved with the button held and let go (dx, dy) pixels away.
DriverStep DragBy(const std::string& widget, int dx, int dy);
// The clock run on by so many milliseconds, update by update.
DriverStep Wait(int64_t ms);
// The clock jumped on, then one update: for long timers.
DriverStep Jump(int64_t ms);
DriverStep Key(int virtualKey);
// Updates until the state is reached; a failure after a few thousand.
DriverStep UntilState(int state);
// The inventory item put into the inventory under its name in the chosen language, as the
// second tester's grants put it there.
DriverStep Grant(const std::string& item, const std::string& englishName);
// A change to the state straight away, then the game saved, quit, started again and
// loaded, as the chapter runs change scenes; it ends after the fade-in.
DriverStep Travel(int state);
DriverStep Call(const std::string& name, std::function<void(GameDriver&)> call);
// Presses every piece of the scene's search that can be found now and is not yet, each
// followed by its fly-out, until the list is complete or nothing more can be pressed.
DriverStep FindAllObjects(int state);
} // namespace steps

// Runs the steps in order; a step that fails names itself and its place in the list.
void RunSteps(GameDriver& game, const std::vector<DriverStep>& list);

// Tests cut a path by its steps' names, so that a step added to it moves no cut.
// The place of the first step at or after from that Describe() names so ("press sof_ok");
// the list's size, and a failed test, when there is none.
size_t StepIndex(const std::vector<DriverStep>& list, const std::string& described, size_t from = 0);
// The steps from next up to the first one at or after it so described, not including it;
// next then indexes that step.
std::vector<DriverStep> StepsUntil(const std::vector<DriverStep>& list, size_t& next, const std::string& described);

// The pieces of a state's scene that can be found now: accessible, not found, counted.
std::vector<std::string> FindablePieces(GameDriver& game, int state);

} // namespace testing_support
