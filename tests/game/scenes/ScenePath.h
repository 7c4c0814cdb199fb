#pragma once
// A way through a scene kept as data: the steps a player takes, played on the game driver.
// The scene tests play their scenes' happy paths with it, and the chapter's run strings
// them together.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class GameDriver;

struct PathStep {
    enum class Kind {
        Click,      // a left press on the widget
        RightClick, // a right press on the widget
        UseItem,    // the inventory item taken into the hand, then a press on the widget
        AdvanceMs,  // the clock moved that long, update by update
        UntilState, // updates until that game state (a failure after 3000 of them)
        Key,        // a key pressed (a virtual-key code)
    };
    Kind kind;
    std::string widget;
    std::string item;
    int64_t value = 0;

    static PathStep Click(std::string widget) { return {Kind::Click, std::move(widget), {}, 0}; }
    static PathStep RightClick(std::string widget) { return {Kind::RightClick, std::move(widget), {}, 0}; }
    static PathStep UseItem(std::string item, std::string widget) {
        return {Kind::UseItem, std::move(widget), std::move(item), 0};
    }
    static PathStep AdvanceMs(int64_t ms) { return {Kind::AdvanceMs, {}, {}, ms}; }
    static PathStep UntilState(int state) { return {Kind::UntilState, {}, {}, state}; }
    static PathStep Key(int virtualKey) { return {Kind::Key, {}, {}, virtualKey}; }

    // "click Target_Back", "use inventory_key on Target_lock", ...
    std::string Describe() const;
};

using ScenePath = std::vector<PathStep>;

// Plays the steps in order; a failure names the step.
void PlayPath(GameDriver& driver, const ScenePath& path);

// The path with n more presses on the widget.
void AddClicks(ScenePath& path, const std::string& widget, int n);

} // namespace testing_support
