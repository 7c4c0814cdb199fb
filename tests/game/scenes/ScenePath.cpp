/*
 * Plays a way through a scene kept as data. Each step's kind selects one driver call, or a pick-up
 * followed by a drop, and the step's wording goes into the trace, so a failure is reported with
 * its index and description.
 */
#include "tests/game/scenes/ScenePath.h"

#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

namespace testing_support {

std::string PathStep::Describe() const {
    switch (kind) {
    case Kind::Click: return "click " + widget;
    case Kind::RightClick: return "right click " + widget;
    case Kind::UseItem: return "use " + item + " on " + widget;
    case Kind::AdvanceMs: return "advance " + std::to_string(value) + " ms";
    case Kind::UntilState: return "until state " + std::to_string(value);
    case Kind::Key: return "key " + std::to_string(value);
    }
    return "?";
}

void PlayPath(GameDriver& driver, const ScenePath& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        const PathStep& step = path[i];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.Describe());
        switch (step.kind) {
        case PathStep::Kind::Click: driver.Click(step.widget); break;
        case PathStep::Kind::RightClick: driver.RightClick(step.widget); break;
        case PathStep::Kind::UseItem:
            driver.PickUpItem(step.item);
            driver.DropItemOn(step.widget);
            break;
        case PathStep::Kind::AdvanceMs: driver.AdvanceMs(step.value); break;
        case PathStep::Kind::UntilState:
            EXPECT_TRUE(driver.RunUntilState(int(step.value))) << "state " << driver.State();
            break;
        case PathStep::Kind::Key: driver.PressKey(int(step.value)); break;
        }
        // A fatal failure in a called function returns from that function alone, so the loop has
        // to look for it here. A state not reached is an EXPECT failure, which is not fatal, and
        // the later steps still run.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

void AddClicks(ScenePath& path, const std::string& widget, int n) {
    for (int i = 0; i < n; ++i)
        path.push_back(PathStep::Click(widget));
}

} // namespace testing_support
