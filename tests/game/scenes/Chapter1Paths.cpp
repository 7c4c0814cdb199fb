#include "tests/game/scenes/Chapter1Paths.h"

#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

namespace chapter1 {

std::string DriverStep::Describe() const {
    switch (kind) {
    case kEnter: return "enter state " + std::to_string(number);
    case kClick: return "click " + widget;
    case kRightClick: return "right click " + widget;
    case kMoveTo: return "move to " + widget;
    case kPickUp: return "pick up " + widget;
    case kDropOn: return "drop on " + widget;
    case kDrag: return "drag " + widget + " to " + target;
    case kAdvance: return "advance " + std::to_string(number) + " ms";
    case kUntilState: return "until state " + std::to_string(number);
    case kKey: return "key " + std::to_string(number);
    }
    return "?";
}

namespace {

DriverStep Make(DriverStep::Kind kind, std::string widget = std::string(), int number = 0,
                std::string target = std::string()) {
    DriverStep step;
    step.kind = kind;
    step.widget = std::move(widget);
    step.target = std::move(target);
    step.number = number;
    return step;
}

} // namespace

DriverStep Enter(int state) { return Make(DriverStep::kEnter, std::string(), state); }
DriverStep Click(std::string widget) { return Make(DriverStep::kClick, std::move(widget)); }
DriverStep RightClick(std::string widget) { return Make(DriverStep::kRightClick, std::move(widget)); }
DriverStep MoveTo(std::string widget) { return Make(DriverStep::kMoveTo, std::move(widget)); }
DriverStep PickUp(std::string item) { return Make(DriverStep::kPickUp, std::move(item)); }
DriverStep DropOn(std::string widget) { return Make(DriverStep::kDropOn, std::move(widget)); }
DriverStep Drag(std::string from, std::string to) { return Make(DriverStep::kDrag, std::move(from), 0, std::move(to)); }
DriverStep Advance(int ms) { return Make(DriverStep::kAdvance, std::string(), ms); }
DriverStep UntilState(int state) { return Make(DriverStep::kUntilState, std::string(), state); }
DriverStep Key(int virtualKey) { return Make(DriverStep::kKey, std::string(), virtualKey); }

DriverPath Carry(const std::string& item, const std::string& widget) { return {PickUp(item), DropOn(widget)}; }

DriverPath Join(std::initializer_list<DriverPath> paths) {
    DriverPath joined;
    for (const DriverPath& path : paths)
        joined.insert(joined.end(), path.begin(), path.end());
    return joined;
}

void PlayPath(testing_support::GameDriver& game, const DriverPath& path,
              const std::function<void(const std::string& mark)>& onMark) {
    for (size_t i = 0; i < path.size(); ++i) {
        const DriverStep& step = path[i];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.Describe());
        switch (step.kind) {
        case DriverStep::kEnter: game.EnterState(step.number); break;
        case DriverStep::kClick: game.Click(step.widget); break;
        case DriverStep::kRightClick: game.RightClick(step.widget); break;
        case DriverStep::kMoveTo: game.MoveTo(step.widget); break;
        case DriverStep::kPickUp: game.PickUpItem(step.widget); break;
        case DriverStep::kDropOn: game.DropItemOn(step.widget); break;
        case DriverStep::kDrag: game.Drag(step.widget, step.target); break;
        case DriverStep::kAdvance: game.AdvanceMs(step.number); break;
        case DriverStep::kUntilState: EXPECT_TRUE(game.RunUntilState(step.number)); break;
        case DriverStep::kKey: game.PressKey(step.number); break;
        }
        if (!step.mark.empty() && onMark)
            onMark(step.mark);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// ---- the first location ----

DriverPath Screen01Opening(Tutorial answer) {
    DriverPath path = {
        Enter(kScreen01),
        Advance(1600).Marked("colonel idle"), // the fade-in, then the colonel walks in
        Click("Target_Colonel").Marked("story"),
        Click("tr011_background"), // the colonel's second phrase
        Click("tr011_background"), // the story closes
        Advance(400).Marked("demonic cart"),
        Advance(2000).Marked("offer"), // the vision at five sixths of its speed
    };
    if (answer == Tutorial::kAccept)
        path.push_back(Click("YN_Yes").Marked("step 0"));
    else if (answer == Tutorial::kDecline)
        path.push_back(Click("YN_No"));
    return path;
}

DriverPath Screen01TutorialToCamp() {
    return {
        Click("GAMEMENU_BookTarget"), // the journal opens
        Advance(500).Marked("step 1"),
        Click("GAMEMENU_BookTarget").Marked("step 2"), // and closes
        MoveTo("wheel").Marked("step 3"),
        Click("wheel").Marked("step 4"),
        Advance(1000), // the wheel flies into the inventory
        Click("Target_zoom_2").Marked("step 5"),
        Advance(500),
        PickUp("inventory_wheel").Marked("step 6"),
        DropOn("z2_Target_use_wheel"),
        Advance(1000).Marked("step 7"), // the wheel is fitted; the close-up stays open
        Click("global_zoom_frame_close_button"),
        Advance(1500).Marked("step 9"), // the close-up closes and the cart rolls aside
        Click("Target_Screen_02").Marked("step 10"),
        UntilState(kScreen02),
    };
}

DriverPath Screen01SetTheWheel() {
    return Join({
        {Click("wheel"), Advance(1000), Click("Target_zoom_2"), Advance(500)},
        Carry("inventory_wheel", "z2_Target_use_wheel"),
        // The wheel is fitted, the close-up closes with its flourish, the cart
        // rolls aside.
        {Advance(3500).Marked("cart out")},
    });
}

DriverPath Screen01ToChest() {
    return {Click("Target_zoom_3"), Advance(500), Click("z3_sunduk"), UntilState(kScreen01P1)};
}

DriverPath Screen01ToCamp() { return {Click("Target_Screen_02"), UntilState(kScreen02)}; }

DriverPath Screen01Teapot() {
    return Join({
        Carry("inventory_slingshot", "Target_use_slingshot"),
        {Advance(1000).Marked("teapot down"), Click("teapot"), Advance(1000)},
    });
}

DriverPath Screen01ToHill() {
    return Join({
        {Click("Target_zoom_1"), Advance(500), Click("z1_Target_use_wooden_bars"), Click("z1_palk_niz")},
        Carry("inventory_wooden_bars", "z1_Target_use_wooden_bars"),
        {Advance(1000).Marked("ladder mended"), Click("Target_Screen_20"), UntilState(kScreen20)},
    });
}

} // namespace chapter1
