/*
 * Turns a list of steps kept as data into calls on the game driver, in order. Each step's text
 * form goes into a gtest trace around its call, so a failure reported inside the driver names the
 * step it came from. After each step the test's failure state decides whether the run goes on.
 */
#include "tests/support/DriverSteps.h"

#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

namespace testing_support {

std::string DriverStep::Describe() const {
    switch (kind) {
    case Kind::EnterState: return "enter state " + std::to_string(value);
    case Kind::Click: return "click " + widget;
    case Kind::RightClick: return "right click " + widget;
    case Kind::Use: return "use " + other + " on " + widget;
    case Kind::Drag: return "drag " + widget + " to " + other;
    case Kind::DragToPoint: return "drag " + widget + " to (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    case Kind::Advance: return "advance " + std::to_string(value) + " ms";
    case Kind::UntilState: return "until state " + std::to_string(value);
    case Kind::Key: return "key " + std::to_string(value);
    }
    return "?";
}

void RunSteps(GameDriver& game, const std::vector<DriverStep>& steps) {
    // The first step that fails ends the run: the ones after it would only fail with it.
    const bool failedBefore = ::testing::Test::HasFailure();
    for (size_t i = 0; i < steps.size(); ++i) {
        const DriverStep& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.Describe());
        switch (step.kind) {
        case DriverStep::Kind::EnterState: game.EnterState(step.value); break;
        case DriverStep::Kind::Click: game.Click(step.widget); break;
        case DriverStep::Kind::RightClick: game.RightClick(step.widget); break;
        // The target is in widget and the item in other: Use("key", "door") picks up key, then
        // drops it on door.
        case DriverStep::Kind::Use:
            game.PickUpItem(step.other);
            game.DropItemOn(step.widget);
            break;
        case DriverStep::Kind::Drag: game.Drag(step.widget, step.other); break;
        case DriverStep::Kind::DragToPoint: game.DragToAt(step.widget, step.x, step.y); break;
        case DriverStep::Kind::Advance: game.AdvanceMs(step.value); break;
        // The one step here whose outcome comes back as a value, so its failure has to be raised
        // here.
        case DriverStep::Kind::UntilState: EXPECT_TRUE(game.RunUntilState(step.value)); break;
        case DriverStep::Kind::Key: game.PressKey(step.value); break;
        }
        // HasFailure covers the whole test, so after an earlier failure it cannot tell a new one;
        // such a run goes through all its steps.
        if (!failedBefore && ::testing::Test::HasFailure())
            return;
    }
}

} // namespace testing_support
