#include "framework/graphics/display/LockableSurface.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using Zestra::IntRect;
using Zestra::Widget;
using Strings = std::vector<std::string>;

namespace {

const int kTab = 9, kShift = 16, kCtrl = 17;

// The manager keeps a pointer to hooks and the widgets one to log, so both are declared before
// their users. The map owns the widgets; the manager's child list does not keep them alive.
struct Manager : testing::Test {
    FakeHooks hooks;
    Zestra::WidgetManager wm{&hooks};
    Strings log;
    std::map<std::string, std::unique_ptr<LogWidget>> widgets;

    // Equal rectangles make window and application coordinates the same, so tests can pass widget
    // positions straight to the pointer calls.
    Manager() { wm.SetCoordTransform(IntRect(0, 0, 640, 480), IntRect(0, 0, 640, 480)); }
    // Runs before the map destroys the widgets, so none is destroyed while attached. The loop
    // takes the front child each time because detaching changes the list it reads.
    ~Manager() override {
        while (!wm.children.empty())
            wm.DetachChild(wm.children.front());
    }
    // Creates a widget without attaching it, for nesting in another one. Reusing a name destroys
    // the earlier widget of that name, so names must be unique among attached widgets.
    LogWidget* Make(const std::string& name, int x, int y, int w, int h) {
        auto& slot = widgets[name];
        slot = std::make_unique<LogWidget>(&log, name, x, y, w, h);
        return slot.get();
    }
    LogWidget* Add(const std::string& name, int x, int y, int w, int h) {
        LogWidget* widget = Make(name, x, y, w, h);
        wm.AttachChild(widget);
        return widget;
    }
    // Swapping leaves the log empty, so calling this without using the result discards the events
    // of a test's setup.
    Strings Take() {
        Strings out;
        out.swap(log);
        return out;
    }
};

} // namespace

TEST_F(Manager, HoverFollowsThePointerAndAsksForTheHandCursor) {
    Add("a", 0, 0, 50, 50);
    Add("b", 100, 0, 50, 50)->handCursor = true;
    wm.OnPointerMoved(10, 10);
    EXPECT_EQ(Take(), (Strings{"a enter", "a move 10,10"}));
    wm.OnPointerMoved(12, 10);
    wm.OnPointerMoved(12, 10); // no movement, no call
    EXPECT_EQ(Take(), (Strings{"a move 12,10"}));
    wm.OnPointerMoved(110, 5);
    EXPECT_EQ(Take(), (Strings{"a leave", "b enter", "b move 10,5"}));
    EXPECT_TRUE(widgets["b"]->isOver);
    EXPECT_EQ(hooks.cursor, 11);
    // Leaving a, which has no hand cursor, added no refresh: the count is 1 for entering b and
    // becomes 2 when the pointer leaves b.
    EXPECT_EQ(hooks.cursorRefreshes, 1);
    wm.OnPointerLeftWindow();
    EXPECT_EQ(Take(), (Strings{"b leave"}));
    EXPECT_EQ(wm.hovered, nullptr);
    EXPECT_EQ(hooks.cursorRefreshes, 2);
}

TEST_F(Manager, APressHoldsItsWidgetWhileTheButtonIsDownAndReleasesOutside) {
    LogWidget* a = Add("a", 30, 40, 50, 50);
    Add("b", 200, 200, 50, 50);
    wm.OnPointerMoved(40, 50);
    wm.OnPointerDown(40, 50, 1);
    EXPECT_EQ(Take(), (Strings{"a enter", "a move 10,10", "a down 10,10 1"}));
    EXPECT_TRUE(a->isDown);
    wm.OnPointerMoved(210, 210); // over b: only the pressed widget can be hovered
    // Drag positions stay relative to a and are not clipped to it: 210 - 30 = 180 and 210 - 40 =
    // 170. The drag comes before the leave.
    EXPECT_EQ(Take(), (Strings{"a drag 180,170", "a leave"}));
    EXPECT_EQ(wm.hovered, nullptr);
    wm.OnPointerMoved(45, 55);
    EXPECT_EQ(Take(), (Strings{"a drag 15,15", "a enter"}));
    wm.OnPointerMoved(300, 300);
    wm.OnPointerUp(300, 300, 1);
    // The release goes to a although the pointer is far outside: 300 - 30 = 270 and 300 - 40 =
    // 260.
    EXPECT_EQ(Take(), (Strings{"a drag 270,260", "a leave", "a up 270,260 1"}));
    EXPECT_FALSE(a->isDown);
    EXPECT_EQ(wm.pressed, nullptr);
    EXPECT_EQ(wm.heldButtons, 0);
}

TEST_F(Manager, PointerUpCoordinatesAreRelativeToTheWidgetsOwnPosition) {
    // A nested widget gets its press in its own coordinates, but its release relative to
    // its position within its parent only, as callers of this toolkit expect.
    LogWidget* parent = Add("parent", 100, 100, 100, 100);
    parent->hittable = false;
    parent->AttachChild(Make("child", 10, 10, 20, 20));
    wm.OnPointerDown(115, 115, 1);
    wm.OnPointerUp(115, 115, 1);
    // Hover entries come first in the log, so only the last two are compared. The press is 115 -
    // 100 - 10 = 5, the release 115 - 10 = 105.
    Strings got = Take();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2], "child down 5,5 1");
    EXPECT_EQ(got[got.size() - 1], "child up 105,105 1");
}

TEST_F(Manager, ASecondButtonGoesToTheWidgetThatHoldsThePress) {
    LogWidget* a = Add("a", 0, 0, 50, 50);
    Add("b", 100, 0, 50, 50);
    wm.OnPointerDown(10, 10, 1);
    Take();
    wm.OnPointerMoved(120, 10);
    wm.OnPointerDown(120, 10, -1);
    // The press tracks the hover first; the button still goes to a, relative to a.
    EXPECT_EQ(Take(), (Strings{"a drag 120,10", "a leave", "b enter", "b move 20,10", "a down 120,10 -1"}));
    // Codes 1 and -1 set separate bits, 1 and 2, giving 3. The press lasts until both are cleared,
    // so a stays pressed after the first release.
    EXPECT_EQ(wm.heldButtons, 3);
    wm.OnPointerUp(120, 10, 1);
    EXPECT_EQ(wm.pressed, a);
    EXPECT_TRUE(Take() == (Strings{"a up 120,10 1"}));
    wm.OnPointerUp(120, 10, -1);
    EXPECT_EQ(Take(), (Strings{"a up 120,10 -1"}));
    EXPECT_EQ(wm.pressed, nullptr);
}

TEST_F(Manager, TheMouseDownHookSeesEveryPressFirstAndMayConsumeIt) {
    LogWidget* a = Add("a", 0, 0, 50, 50);
    a->acceptsFocus = true;
    hooks.consumeDowns = true;
    wm.OnPointerDown(10, 10, -2);
    // Code -2 reaches the hook as button 1 with 2 clicks, and code 3 below as button 2 with 1
    // click.
    EXPECT_EQ(hooks.downs, (std::vector<std::vector<int>>{{10, 10, 1, 2}}));
    // The hover is updated even when the hook consumes the press; focus, pressed widget and held
    // buttons stay as they were.
    EXPECT_EQ(Take(), (Strings{"a enter", "a move 10,10"}));
    EXPECT_EQ(wm.focus, nullptr);
    EXPECT_EQ(wm.pressed, nullptr);
    EXPECT_EQ(wm.heldButtons, 0);
    hooks.consumeDowns = false;
    wm.OnPointerDown(10, 10, 3);
    EXPECT_EQ(hooks.downs.back(), (std::vector<int>{10, 10, 2, 1}));
    EXPECT_EQ(Take(), (Strings{"a focus", "a down 10,10 3"}));
}

TEST_F(Manager, APressGivesTheFocusOnlyToWidgetsThatAcceptIt) {
    LogWidget* edit = Add("edit", 0, 0, 50, 50);
    edit->acceptsFocus = true;
    Add("label", 100, 0, 50, 50);
    wm.OnPointerDown(10, 10, 1);
    wm.OnPointerUp(10, 10, 1);
    EXPECT_EQ(wm.focus, edit);
    // The label takes the press but not the focus, so edit keeps it.
    wm.OnPointerDown(110, 10, 1);
    wm.OnPointerUp(110, 10, 1);
    EXPECT_EQ(wm.focus, edit);
    EXPECT_TRUE(edit->hasFocus);
}

TEST_F(Manager, KeysReachTheFocusAndTabMovesItAlongTheChain) {
    LogWidget* a = Add("a", 0, 0, 10, 10);
    LogWidget* b = Add("b", 20, 0, 10, 10);
    a->tabNext = b;
    b->tabPrevious = a;
    wm.FocusChild(a);
    Take();
    wm.OnKeyPressed(kTab);
    // The old focus sees the key before the focus moves on. The key-up therefore goes to b, as the
    // next expectation shows.
    EXPECT_EQ(Take(), (Strings{"a key 9", "a focus lost", "b focus"}));
    wm.OnKeyReleased(kTab);
    wm.OnKeyPressed(kShift);
    // With Shift held, Tab follows tabPrevious, from b back to a.
    wm.OnKeyPressed(kTab);
    EXPECT_EQ(Take(), (Strings{"b key up 9", "b key 16", "b key 9", "b focus lost", "a focus"}));
    wm.OnKeyReleased(kShift);
    wm.OnKeyReleased(kTab);
    Take();

    // Ctrl+Tab: the key-down reaches the focus; the character and the key-up do not.
    b->tabNext = nullptr;
    wm.FocusChild(b);
    Take();
    wm.OnKeyPressed(kCtrl);
    wm.OnKeyPressed(kTab);
    wm.OnCharTyped('\t');
    wm.OnKeyReleased(kTab);
    EXPECT_EQ(Take(), (Strings{"b key 17", "b key 9"}));
    wm.defaultWidget = a;
    // Ctrl is still down from above. With a default widget set, the tab character goes there
    // instead of being dropped, while other control characters still go to the focus b.
    wm.OnCharTyped('\t');
    wm.OnCharTyped(char(3)); // Ctrl+C arrives as its control character
    EXPECT_EQ(Take(), (Strings{"a char 9", "b char 3"}));
    wm.OnKeyPressed(300); // beyond the table: delivered, not recorded
    wm.OnWheel(-2);
    EXPECT_EQ(Take(), (Strings{"b key 300", "b wheel -2"}));
    EXPECT_TRUE(wm.IsKeyDown(kCtrl));
}

TEST_F(Manager, DeactivationReleasesHeldKeysThenTakesTheFocusAway) {
    LogWidget* a = Add("a", 0, 0, 10, 10);
    wm.FocusChild(a);
    wm.OnKeyPressed(kShift);
    wm.OnKeyPressed('K');
    Take();
    wm.OnInputDeactivated();
    // Releases come before the focus loss, since the keys are delivered to the widget that has the
    // focus. 'K' is key 75.
    EXPECT_EQ(Take(), (Strings{"a key up 16", "a key up 75", "a focus lost"}));
    EXPECT_FALSE(wm.IsKeyDown(kShift));
    EXPECT_EQ(wm.focus, a); // it stays the focus for the next activation
    // No key is held and the focus has already been told, so a repeated deactivation logs nothing.
    wm.OnInputDeactivated();
    EXPECT_TRUE(Take().empty());
    wm.OnInputActivated();
    EXPECT_EQ(Take(), (Strings{"a focus"}));

    // A Tab held together with Ctrl is not released to the widget.
    wm.OnKeyPressed(kCtrl);
    wm.OnKeyPressed(kTab);
    Take();
    wm.OnInputDeactivated();
    // Only Ctrl, key 17, is released; there is no "a key up 9".
    EXPECT_EQ(Take(), (Strings{"a key up 17", "a focus lost"}));
}

TEST_F(Manager, AModalWidgetShutsOutTheWidgetsBehindIt) {
    LogWidget* back = Add("back", 0, 0, 100, 100);
    back->acceptsFocus = true;
    LogWidget* dialog = Add("dialog", 200, 200, 50, 50);
    LogWidget* front = Add("front", 300, 300, 10, 10);
    // Leaves back hovered, pressed and focused at once, so that the modal widget has all three to
    // take away.
    wm.OnPointerDown(10, 10, 1);
    ASSERT_EQ(wm.focus, back);
    Take();
    wm.PushModal(dialog, wm.defaultBelowModalChange);
    // The manager makes up the release itself, at the last pointer position and with the button's
    // code, so back is not left pressed. The real release that follows must then reach nobody.
    EXPECT_EQ(Take(), (Strings{"back leave", "back up 10,10 1", "back focus lost"}));
    EXPECT_EQ(wm.pressed, nullptr);
    EXPECT_EQ(wm.HitTest(10, 10, nullptr, nullptr), nullptr);
    // Being modal shuts out what lies behind the dialog, not what lies in front: front was
    // attached later and can still be hit.
    EXPECT_EQ(wm.HitTest(305, 305, nullptr, nullptr), front);
    EXPECT_EQ(wm.HitTest(205, 205, nullptr, nullptr), dialog);
    wm.OnPointerUp(10, 10, 1); // the release of the press it took away
    wm.OnPointerDown(10, 10, 1);
    wm.OnPointerUp(10, 10, 1);
    EXPECT_TRUE(Take().empty());

    // Ticks and paints mark the widgets behind with the below-modal flags.
    back->flagsChange.add = Zestra::WidgetFlag::RepaintEachUpdate;
    wm.TickWidgets();
    // Being shut out stops input, not ticks; children tick from back to front.
    EXPECT_EQ(Take(), (Strings{"back tick", "dialog tick", "front tick"}));

    wm.PopModal(front); // not on top: nothing
    EXPECT_EQ(wm.modal, dialog);
    wm.PopModal(dialog);
    // The focus saved by the push returns. The pointer is still over back, but popping alone logs
    // no enter.
    EXPECT_EQ(Take(), (Strings{"back focus"}));
    EXPECT_EQ(wm.modal, nullptr);
    EXPECT_EQ(wm.HitTest(10, 10, nullptr, nullptr), back);
}

TEST_F(Manager, PoppingAModalWidgetKeepsAFocusTakenMeanwhile) {
    LogWidget* back = Add("back", 0, 0, 10, 10);
    LogWidget* dialog = Add("dialog", 20, 0, 10, 10);
    LogWidget* field = Make("field", 0, 0, 5, 5);
    dialog->AttachChild(field);
    wm.FocusChild(back);
    wm.PushModal(dialog, wm.defaultBelowModalChange);
    wm.FocusChild(field);
    Take();
    // The focus is restored only if nothing else has it. Here field has taken it, so back, saved
    // at the push, gets no call.
    wm.PopModal(dialog);
    EXPECT_EQ(wm.focus, field);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Manager, DetachingAnOlderModalWidgetUnwindsTheStackTogether) {
    LogWidget* a = Add("a", 0, 0, 10, 10);
    LogWidget* b = Add("b", 20, 0, 10, 10);
    LogWidget* focusBefore = Add("c", 40, 0, 10, 10);
    // c was attached last and so lies in front of a and b. It must go behind them, or the modal
    // widget would not take its focus away.
    wm.LowerChild(focusBefore);
    wm.FocusChild(focusBefore);
    wm.PushModal(a, wm.defaultBelowModalChange);
    wm.PushModal(b, wm.defaultBelowModalChange);
    EXPECT_EQ(wm.ModalStack().size(), 2u);
    wm.DetachChild(a);
    // The entry for b stays at index 1 after a is detached, but it must no longer point to a,
    // which may be destroyed once detached.
    EXPECT_EQ(wm.ModalStack()[1].previousModal, nullptr);
    wm.DetachChild(b);
    wm.PopModal(b);
    EXPECT_TRUE(wm.ModalStack().empty());
    EXPECT_EQ(wm.modal, nullptr);
    // The push of a saved c; by the push of b there was no focus left to save. Unwinding both
    // entries therefore has to end with what the oldest one saved.
    EXPECT_EQ(wm.focus, focusBefore); // the oldest entry's saved focus comes back
    EXPECT_EQ(wm.belowModalChange.remove, 0);
}

TEST_F(Manager, DisablingAWidgetDropsItAndEnablingUnderThePointerHoversItAgain) {
    LogWidget* a = Add("a", 0, 0, 50, 50);
    wm.OnPointerMoved(10, 10);
    wm.OnPointerDown(10, 10, 1);
    Take();
    a->SetInactive(true);
    // Disabling ends hover and press as a modal push does, with a made-up release at the last
    // position. The real release and a new press then log nothing.
    EXPECT_EQ(Take(), (Strings{"a leave", "a up 10,10 1"}));
    EXPECT_EQ(wm.pressed, nullptr);
    wm.OnPointerUp(10, 10, 1);
    wm.OnPointerDown(10, 10, 1);
    EXPECT_TRUE(Take().empty());
    // Clears the held button before enabling, so the hover that follows is not affected by a
    // press.
    wm.OnPointerUp(10, 10, 1);
    a->SetInactive(false);
    EXPECT_EQ(Take(), (Strings{"a enter", "a move 10,10"}));
}

TEST_F(Manager, AWidgetMovedUnderThePointerTakesItsHoverUnlessItIsHidden) {
    LogWidget* a = Add("a", 100, 100, 20, 20);
    LogWidget* b = Add("b", 200, 100, 20, 20);
    wm.OnPointerMoved(10, 10);
    a->SetPosition(0, 0);
    // SetPosition checks the hover against the last known pointer position: at 0,0 the 20 by 20
    // widget covers 10,10, though the pointer has not moved.
    EXPECT_EQ(Take(), (Strings{"a enter", "a move 10,10"}));
    a->SetPosition(100, 100);
    EXPECT_EQ(Take(), (Strings{"a leave"}));
    // Hidden, it is no target where it goes; shown there, it is.
    b->SetShown(false);
    b->SetPosition(0, 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(wm.hovered, nullptr);
    b->SetShown(true);
    EXPECT_EQ(Take(), (Strings{"b enter", "b move 10,10"}));
}

TEST_F(Manager, MovesUnderAHeldHoverAreLookedAtOnceWhenTheLastHoldEnds) {
    LogWidget* a = Add("a", 100, 100, 20, 20);
    LogWidget* b = Add("b", 200, 100, 20, 20);
    wm.OnPointerMoved(10, 10);
    {
        Zestra::HoverHold outer(&wm);
        a->SetPosition(0, 0);
        {
            Zestra::HoverHold inner(&wm);
            a->SetPosition(100, 100);
            b->SetPosition(0, 0);
        }
        // The inner hold has ended, but the outer one still delays the check. Holds nest, and the
        // hover changes only when the last one goes.
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(wm.hovered, nullptr);
    }
    // Only where things ended up counts: a passed under the pointer unseen.
    EXPECT_EQ(Take(), (Strings{"b enter", "b move 10,10"}));
    // Nothing moved under a hold: its end looks at nothing.
    { Zestra::HoverHold idle(&wm); }
    EXPECT_TRUE(Take().empty());
    // Without a hold, a move updates the hover at once.
    b->SetPosition(200, 100);
    EXPECT_EQ(Take(), (Strings{"b leave"}));
}

TEST_F(Manager, WindowPositionsMapIntoApplicationCoordinates) {
    struct Case {
        IntRect app, window;
        int x, y, ax, ay, width;
    } cases[] = {
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, 10, 20, 10, 20, 1024},
        {{0, 0, 1024, 768}, {0, 0, 512, 384}, 11, 21, 22, 42, 1024},
        {{0, 0, 1024, 768}, {100, 0, 1024, 768}, 99, 0, -1, 0, 1024},
        {{-168, 0, 1360, 768}, {0, 0, 1360, 768}, 0, 0, -168, 0, 1024},
        {{0, 0, 1024, 768}, {0, 0, 1000, 700}, 999, 699, 1022, 766, 1024},
    };
    // Offsets are taken off before scaling: in the second case 11 * 1024 / 512 = 22, in the third
    // 99 - 100 = -1. The fourth adds the application's left edge, -168, and its width is 1360 - 2
    // * 168 = 1024. In the last, 999 * 1024 / 1000 = 1022.976 is cut to 1022.
    for (const Case& c : cases) {
        wm.SetCoordTransform(c.app, c.window);
        // WindowToAppCoords writes its results into its arguments, so it gets copies of the
        // constant case.
        int x = c.x, y = c.y;
        wm.WindowToAppCoords(x, y);
        EXPECT_EQ(x, c.ax);
        EXPECT_EQ(y, c.ay);
        EXPECT_EQ(wm.width, c.width);
    }
}

namespace {

// A 64 by 64 memory image that grants each lock and counts locks and unlocks separately, so a test
// can see that they balance.
class LockingScreen : public Zestra::MemoryImage, public Zestra::LockableSurface {
public:
    LockingScreen() : MemoryImage(nullptr) { Create(64, 64); }
    bool LockSurface() override {
        ++locks;
        return true;
    }
    bool UnlockSurface() override { ++unlocks; return true; }
    int locks = 0, unlocks = 0;
};

} // namespace

// A widget that does not show, by itself or in a hidden parent, paints nothing when it
// moves (a hidden picture on a looping path); shown again, it is painted where it went.
TEST_F(Manager, AWidgetThatDoesNotShowPaintsNothingWhenItMoves) {
    LockingScreen screen;
    wm.screenImage = &screen;
    LogWidget* hidden = Add("hidden", 0, 0, 10, 10);
    LogWidget* box = Add("box", 20, 0, 20, 20);
    LogWidget* inner = Make("inner", 0, 0, 5, 5);
    box->AttachChild(inner);
    LogWidget* inHidden = Make("inHidden", 0, 0, 5, 5);
    hidden->AttachChild(inHidden);
    hidden->SetShown(false);
    inner->SetShown(false);
    // Attaching and hiding left widgets dirty. This pass clears that, so the loop sees only what
    // the moves cause.
    wm.PaintDirtyWidgets();
    Take();
    for (int step = 1; step <= 3; ++step) {
        hidden->SetPosition(float(step), 0);
        inner->SetPosition(float(step), 0);
        inHidden->SetPosition(0, float(step));
        EXPECT_FALSE(wm.PaintDirtyWidgets()) << step;
        EXPECT_TRUE(Take().empty()) << step;
    }
    inner->SetShown(true);
    EXPECT_TRUE(wm.PaintDirtyWidgets());
    // The box is painted with inner because repainting starts at the top-level widget. The steps
    // made while hidden still counted: x is 3.
    EXPECT_EQ(Take(), (Strings{"box paint", "inner paint"}));
    EXPECT_EQ(inner->x, 3.0f);
    hidden->SetShown(true);
    EXPECT_TRUE(wm.PaintDirtyWidgets());
    EXPECT_EQ(Take(), (Strings{"hidden paint", "inHidden paint"}));
    // Shown, a move is painted.
    inner->SetPosition(4, 0);
    EXPECT_TRUE(wm.PaintDirtyWidgets());
    EXPECT_EQ(Take(), (Strings{"box paint", "inner paint"}));
    // The screen is a local and dies before the fixture's destructor detaches the widgets, so the
    // manager must not keep pointing to it.
    wm.screenImage = nullptr;
}

TEST_F(Manager, OnlyDirtyTopLevelWidgetsRepaintWithTheSurfaceLockedOncePerPass) {
    LockingScreen screen;
    wm.screenImage = &screen;
    Add("a", 0, 0, 10, 10);
    LogWidget* b = Add("b", 20, 0, 10, 10);
    LogWidget* inner = Make("inner", 0, 0, 5, 5);
    b->AttachChild(inner);
    EXPECT_TRUE(wm.PaintDirtyWidgets());
    EXPECT_EQ(Take(), (Strings{"a paint", "b paint", "inner paint"}));
    inner->Invalidate();
    EXPECT_TRUE(wm.PaintDirtyWidgets());
    // Invalidating the nested widget repaints its top-level parent b and leaves a alone.
    EXPECT_EQ(Take(), (Strings{"b paint", "inner paint"}));
    EXPECT_FALSE(wm.PaintDirtyWidgets());
    EXPECT_TRUE(Take().empty());
    // Three passes, three locks: the last one locked and unlocked too, although it painted nothing
    // and returned false.
    EXPECT_EQ(screen.locks, 3);
    EXPECT_EQ(screen.unlocks, 3);
    wm.screenImage = nullptr;
}
