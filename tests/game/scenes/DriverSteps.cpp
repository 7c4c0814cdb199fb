/*
 * Builds the steps of a scripted playthrough, runs them against a GameDriver and finds places in a
 * list of them. The functions in steps fill a DriverStep through Make, and RunSteps later turns
 * each kind into driver calls, in order, until a fatal failure. Describe gives a step its text,
 * which serves both as the trace on a failure and as the key StepIndex and StepsUntil search by,
 * so rewording it also changes what those searches match.
 */
#include "tests/game/scenes/DriverSteps.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "tests/support/GameDriver.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace testing_support {

std::string DriverStep::Describe() const {
    switch (kind) {
    case Kind::kEnter: return "enter state " + std::to_string(value);
    case Kind::kPress: return "press " + widget;
    case Kind::kPressAt: return "press at " + std::to_string(x) + ", " + std::to_string(y);
    case Kind::kHover: return "hover " + widget;
    case Kind::kRightPress: return "right press " + widget;
    // Coordinates, names and numbers go in exactly as given, so a search must spell them the same
    // way: Carry("a", "b") is found as "carry a to b".
    case Kind::kCarry: return "carry " + widget + " to " + target;
    case Kind::kDrag: return "drag " + widget + " to " + target;
    case Kind::kDragBy: return "drag " + widget + " by " + std::to_string(x) + ", " + std::to_string(y);
    case Kind::kWait: return "wait " + std::to_string(value) + " ms";
    case Kind::kJump: return "jump " + std::to_string(value) + " ms";
    case Kind::kKey: return "key " + std::to_string(value);
    case Kind::kUntilState: return "until state " + std::to_string(value);
    // The English name is left out, so two grants of the same item read alike and a search stops
    // at the first.
    case Kind::kGrant: return "grant " + widget;
    case Kind::kTravel: return "travel to state " + std::to_string(value);
    // A call is known only by the name it was given; distinct names keep such steps apart in a
    // search.
    case Kind::kCall: return widget;
    }
    return "?";
}

namespace steps {

namespace {
// The kinds share a few fields: value holds a state, milliseconds or a key, and x and y hold a
// position for kPressAt but an offset for kDragBy. The call member is left empty here and is
// filled by Call alone.
DriverStep Make(DriverStep::Kind kind, std::string widget = {}, std::string target = {}, int64_t value = 0, int x = 0,
                int y = 0) {
    DriverStep step;
    step.kind = kind;
    step.widget = std::move(widget);
    step.target = std::move(target);
    step.value = value;
    step.x = x;
    step.y = y;
    return step;
}
} // namespace

DriverStep Enter(int state) { return Make(DriverStep::Kind::kEnter, {}, {}, state); }
DriverStep Press(const std::string& widget) { return Make(DriverStep::Kind::kPress, widget); }
DriverStep PressAt(int x, int y) { return Make(DriverStep::Kind::kPressAt, {}, {}, 0, x, y); }
DriverStep Hover(const std::string& widget) { return Make(DriverStep::Kind::kHover, widget); }
DriverStep RightPress(const std::string& widget) { return Make(DriverStep::Kind::kRightPress, widget); }
DriverStep Carry(const std::string& item, const std::string& target) {
    return Make(DriverStep::Kind::kCarry, item, target);
}
DriverStep Drag(const std::string& from, const std::string& to) { return Make(DriverStep::Kind::kDrag, from, to); }
DriverStep DragBy(const std::string& widget, int dx, int dy) {
    return Make(DriverStep::Kind::kDragBy, widget, {}, 0, dx, dy);
}
DriverStep Wait(int64_t ms) { return Make(DriverStep::Kind::kWait, {}, {}, ms); }
DriverStep Jump(int64_t ms) { return Make(DriverStep::Kind::kJump, {}, {}, ms); }
DriverStep Key(int virtualKey) { return Make(DriverStep::Kind::kKey, {}, {}, virtualKey); }
DriverStep UntilState(int state) { return Make(DriverStep::Kind::kUntilState, {}, {}, state); }
DriverStep Grant(const std::string& item, const std::string& englishName) {
    // The target field carries the English name here, which RunSteps uses to look up the localized
    // name for the inventory.
    return Make(DriverStep::Kind::kGrant, item, englishName);
}
DriverStep Travel(int state) { return Make(DriverStep::Kind::kTravel, {}, {}, state); }
DriverStep Call(const std::string& name, std::function<void(GameDriver&)> call) {
    DriverStep step = Make(DriverStep::Kind::kCall, name);
    step.call = std::move(call);
    return step;
}

DriverStep FindAllObjects(int state) {
    // The state is captured by value and the scene is looked up when the step runs, so the step
    // can be built before any game exists.
    return Call("find every object of state " + std::to_string(state), [state](GameDriver& game) {
        // Each press may make more findable (a piece hidden behind another); a round that
        // finds nothing new ends it.
        for (int round = 0; round < 8; ++round) {
            // Listed anew each round, because presses change what is findable. The limit of eight
            // rounds ends the loop even if some piece stays findable after its click.
            const std::vector<std::string> pieces = FindablePieces(game, state);
            if (pieces.empty())
                return;
            for (const std::string& piece : pieces) {
                game.Click(piece);
                game.AdvanceMs(1500); // its fly-out to the list
            }
        }
    });
}

} // namespace steps

// Returns the names as strings of its own, so the caller can click through them while the scene's
// pieces change. A state without a scene gives an empty list, which ends FindAllObjects at once.
std::vector<std::string> FindablePieces(GameDriver& game, int state) {
    std::vector<std::string> names;
    THiddenObjectGame* scene = game.App().GetScene(state);
    if (!scene)
        return names;
    for (const THiddenObject& object : scene->hiddenObjects) {
        // Objects whose display name starts with an asterisk are left out with all their pieces.
        if (!object.displayName.empty() && object.displayName[0] == '*')
            continue;
        for (const THiddenObjectPiece& piece : object.pieces)
            if (piece.bAccesible && !piece.bFound && game.Property(piece.widgetName, "Visible") == "1")
                names.push_back(piece.widgetName);
    }
    return names;
}

namespace {

// Reaches the state through a save and a fresh start: the state is set and run for one frame,
// saved, and loaded again after the restart. The save must come before Restart, as Reload has to
// bring the state back. A failed assertion returns only from here; RunSteps then sees the fatal
// failure and stops.
void TravelTo(GameDriver& game, int state) {
    game.App().SetState(state);
    game.RunFrames(1);
    ASSERT_TRUE(game.Save());
    game.Restart();
    ASSERT_TRUE(game.Reload());
    ASSERT_EQ(game.State(), state);
    game.AdvanceMs(600); // the fade-in
}

} // namespace

void RunSteps(GameDriver& game, const std::vector<DriverStep>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const DriverStep& step = list[i];
        // Every failure inside this pass, including those in driver calls, is reported with the
        // step's index and description.
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.Describe());
        switch (step.kind) {
        case DriverStep::Kind::kEnter: game.EnterState(int(step.value)); break;
        case DriverStep::Kind::kPress: game.Click(step.widget); break;
        case DriverStep::Kind::kPressAt: game.ClickAt(step.x, step.y); break;
        case DriverStep::Kind::kHover: game.MoveTo(step.widget); break;
        case DriverStep::Kind::kRightPress: game.RightClick(step.widget); break;
        case DriverStep::Kind::kCarry:
            game.PickUpItem(step.widget);
            game.DropItemOn(step.target);
            break;
        case DriverStep::Kind::kDrag: game.Drag(step.widget, step.target); break;
        case DriverStep::Kind::kDragBy: game.DragBy(step.widget, step.x, step.y); break;
        case DriverStep::Kind::kWait: game.AdvanceMs(step.value); break;
        case DriverStep::Kind::kJump: game.JumpMs(step.value); break;
        case DriverStep::Kind::kKey: game.PressKey(int(step.value)); break;
        case DriverStep::Kind::kUntilState:
            // Not fatal: if the state is not reached, the failure is recorded and the following
            // steps still run.
            EXPECT_TRUE(game.RunUntilState(int(step.value))) << "still in state " << game.State();
            break;
        case DriverStep::Kind::kGrant:
            game.App().mInventory.AddItem(Loc.GetInventoryName(step.target.c_str()), step.widget, std::string(), false,
                                          0);
            break;
        case DriverStep::Kind::kTravel: TravelTo(game, int(step.value)); break;
        case DriverStep::Kind::kCall: step.call(game); break;
        }
        // Stops the list once the game can no longer be relied on. gtest answers for the whole
        // current test, so a fatal failure from before this call also ends the run after its first
        // step.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Starting past an earlier match finds a repeated step: with matches at 2 and 6, a search from 3
// gives 6. When nothing matches, the failure is not fatal and the list's size is returned, which
// callers can use as an end position.
size_t StepIndex(const std::vector<DriverStep>& list, const std::string& described, size_t from) {
    for (size_t i = from; i < list.size(); ++i)
        if (list[i].Describe() == described)
            return i;
    ADD_FAILURE() << "no step " << described;
    return list.size();
}

// Cuts a list into consecutive slices, with next carrying the position between calls. From next 0
// and a match at 4 it returns steps 0 to 3 and sets next to 4, so the named step opens the
// following slice. Asking for the same name again therefore gives an empty slice and does not move
// on. Without a match the rest of the list is returned.
std::vector<DriverStep> StepsUntil(const std::vector<DriverStep>& list, size_t& next, const std::string& described) {
    // A next beyond the end is pulled back to it, which keeps both iterators inside the list.
    const size_t from = std::min(next, list.size());
    next = StepIndex(list, described, from);
    return {list.begin() + long(from), list.begin() + long(next)};
}

} // namespace testing_support
