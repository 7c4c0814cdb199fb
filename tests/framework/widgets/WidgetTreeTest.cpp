/*
 * Tests trees of widgets under a WidgetManager: sibling order, hit tests, dirty marking, ticks,
 * overlays, painting into an image and the links left when a widget is destroyed. The Tree fixture
 * owns named LogWidgets in a map, while the manager refers to them by plain pointer, so a widget
 * has to be detached before its name is made again. Widgets write their paints and ticks to one
 * shared log, and the tests compare that log, the dirty siblings or the sibling order with
 * expected names. Freshly attached widgets are dirty, so tests about dirtiness call Settle between
 * building the tree and the step under test.
 */
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/widgets/WidgetProbes.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using Zestra::IntRect;
using Zestra::Widget;
using Zestra::WidgetFlag;

namespace {

// Member order matters here: hooks comes before wm, which takes its address, and widgets comes
// last so that the widgets are destroyed while the log and the manager they point to still exist.
struct Tree : testing::Test {
    FakeHooks hooks;
    Zestra::WidgetManager wm{&hooks};
    std::vector<std::string> log;
    std::map<std::string, std::unique_ptr<LogWidget>> widgets;

    // Both rectangles are equal, so coordinates map one to one and the tests can use the same
    // numbers for pointer positions and widget bounds.
    Tree() { wm.SetCoordTransform(IntRect(0, 0, 640, 480), IntRect(0, 0, 640, 480)); }
    // The body runs before any member is destroyed, so the widgets are still alive while they are
    // detached. The loop ends because each detach shortens the list.
    ~Tree() override {
        while (!wm.children.empty())
            wm.DetachChild(wm.children.front());
    }
    // Making a name again destroys the widget that had it and leaves older pointers to it stale.
    // Default bounds are 10 by 10 at the origin, so widgets made without bounds overlap
    // completely.
    LogWidget* Make(const std::string& name, int x = 0, int y = 0, int w = 10, int h = 10, int priority = 0) {
        auto& slot = widgets[name];
        slot = std::make_unique<LogWidget>(&log, name, x, y, w, h);
        slot->priority = priority;
        return slot.get();
    }
    // The priority is set in Make, before AttachChild, because attaching picks the place among the
    // siblings by it.
    LogWidget* Add(const std::string& name, int x = 0, int y = 0, int w = 10, int h = 10, int priority = 0) {
        LogWidget* widget = Make(name, x, y, w, h, priority);
        wm.AttachChild(widget);
        return widget;
    }
    // An unknown name throws from at(), where operator[] would quietly add a null entry.
    LogWidget* W(const std::string& name) { return widgets.at(name).get(); }
    // Paints with no target and forgets what was dirty.
    void Settle() {
        // Painting writes lines of its own to the log, so the log is cleared after it and not
        // before.
        wm.PaintDirtyWidgets();
        log.clear();
    }
    // Lists the names of dirty top-level widgets in sibling order, parted by blanks, and gives an
    // empty string when there are none. Nested widgets are not looked at. The cast requires that
    // the manager's direct children are LogWidgets.
    std::string Dirty() {
        std::string s;
        for (const Widget* w : wm.children)
            if (w->dirty && w->visible) // hidden widgets are never painted, so they stay dirty
                s += (s.empty() ? "" : " ") + static_cast<const LogWidget*>(w)->Name();
        return s;
    }
};

} // namespace

// The list runs from back to front in ascending priority, and a move shifts a widget within the
// group of its own priority. With w 0, x 0, y 3 and other 5, placing w behind other would put it
// past y, so it stops at the end of group 0: x w y other.
TEST_F(Tree, SiblingsStaySortedByPriorityWhereverTheyAreAskedToGo) {
    // The widgets are attached in the listed order, then op runs unless it is null; order is the
    // expected result from back to front.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> attach;
        std::function<void(Tree&)> op;
        const char* order;
    } cases[] = {
        {"attach 0, 5, 0", {{"a", 0}, {"b", 5}, {"c", 0}}, nullptr, "a c b"},
        {"lower the highest", {{"a", 0}, {"b", 5}, {"c", 0}}, [](Tree& t) { t.wm.LowerChild(t.W("b")); }, "a c b"},
        {"raise the first of its group", {{"a", 0}, {"b", 5}, {"c", 0}}, [](Tree& t) { t.wm.RaiseChild(t.W("a")); },
         "c a b"},
        {"lower to the back of its group", {{"a", 0}, {"b", 0}, {"c", 0}}, [](Tree& t) { t.wm.LowerChild(t.W("c")); },
         "c a b"},
        {"behind a higher one, past a group between",
         {{"w", 0}, {"x", 0}, {"y", 3}, {"other", 5}},
         [](Tree& t) { t.wm.PlaceChildBehind(t.W("w"), t.W("other")); },
         "x w y other"},
        {"behind within the group", {{"a", 0}, {"b", 0}, {"c", 0}},
         [](Tree& t) { t.wm.PlaceChildBehind(t.W("c"), t.W("a")); }, "c a b"},
        {"in front within the group", {{"a", 0}, {"b", 0}, {"c", 0}},
         [](Tree& t) { t.wm.PlaceChildInFront(t.W("a"), t.W("b")); }, "b a c"},
        {"in front of a lower one stays in its own group", {{"a", 0}, {"b", 2}, {"c", 2}},
         [](Tree& t) { t.wm.PlaceChildInFront(t.W("c"), t.W("a")); }, "a c b"},
        {"behind one that is no child asks for the end", {{"a", 0}, {"b", 0}},
         [](Tree& t) { t.wm.PlaceChildBehind(t.W("a"), t.Make("stranger")); }, "b a"},
        {"a stranger is not moved", {{"a", 0}, {"b", 0}}, [](Tree& t) { t.wm.RaiseChild(t.Make("stranger")); }, "a b"},
        {"attaching twice changes nothing", {{"a", 0}, {"b", 0}}, [](Tree& t) { t.wm.AttachChild(t.W("a")); }, "a b"},
    };
    for (const Case& c : cases) {
        // The widgets of the previous case must leave the manager first, since Add reuses their
        // names and thereby destroys them.
        while (!wm.children.empty())
            wm.DetachChild(wm.children.front());
        for (auto& [name, priority] : c.attach)
            Add(name, 0, 0, 10, 10, priority);
        if (c.op)
            c.op(*this);
        EXPECT_EQ(Order(wm), c.order) << c.what;
    }
}

// Paint order is depth first, here a, inner, b. So inner is behind b although the two have
// different parents.
TEST_F(Tree, PaintOrderTellsWhichWidgetIsBehind) {
    LogWidget* a = Add("a");
    LogWidget* b = Add("b");
    LogWidget* inner = Make("inner");
    a->AttachChild(inner);
    EXPECT_TRUE(wm.IsChildBehind(a, inner));  // a parent comes before its children
    EXPECT_TRUE(wm.IsChildBehind(inner, b));
    EXPECT_FALSE(wm.IsChildBehind(b, a));
    // Neither widget is attached, so there is no order between them and the answer is false.
    EXPECT_FALSE(wm.IsChildBehind(Make("x"), Make("y")));
}

TEST_F(Tree, HitTestsFindTheFrontMostWidgetThatTakesThePointer) {
    // In the common tree inner sits at 10, 10 inside front, which sits at 50, 50, so it covers 60
    // to 80 on the screen. The point 65, 65 is therefore 5, 5 in inner, 15, 15 in front and 65, 65
    // in back. A disabled widget still stops the search: the point 55, 55 then hits nothing, not
    // the widget behind.
    struct Case {
        const char* what;
        std::function<void(Tree&)> setup;
        int x, y;
        const char* hit; // "" for none
        // The expected hit point in the hit widget's own coordinates; not compared when nothing is
        // hit.
        int lx, ly;
    } cases[] = {
        {"child before its parent", nullptr, 65, 65, "inner", 5, 5},
        {"the parent itself", nullptr, 55, 55, "front", 5, 5},
        {"behind it", nullptr, 20, 20, "back", 20, 20},
        {"nothing", nullptr, 300, 300, "", 0, 0},
        {"a parent that is not hittable passes clicks to its children",
         [](Tree& t) { t.W("front")->hittable = false; }, 65, 65, "inner", 5, 5},
        {"and lets its own area through", [](Tree& t) { t.W("front")->hittable = false; }, 55, 55, "back", 55, 55},
        {"a hidden parent hides its children", [](Tree& t) { t.W("front")->visible = false; }, 65, 65, "back", 65, 65},
        {"flags without Mouse hide the subtree",
         [](Tree& t) { t.W("front")->flagsChange.remove = WidgetFlag::Mouse; }, 65, 65, "back", 65, 65},
        {"a point that is not opaque passes to the widget behind",
         [](Tree& t) {
             // The hole is in front's own coordinates: 5, 5 there is the tested point 55, 55 on
             // the screen.
             t.W("front")->holeX = 5;
             t.W("front")->holeY = 5;
         },
         55, 55, "back", 55, 55},
        {"insets shrink the hit area", [](Tree& t) { t.W("front")->insetLeft = 10; }, 55, 55, "back", 55, 55},
        {"a disabled widget is hit by nobody", [](Tree& t) { t.W("front")->disabled = true; }, 55, 55, "", 0, 0},
    };
    for (const Case& c : cases) {
        // The tree is built anew for each case because the set-ups change fields of the widgets.
        while (!wm.children.empty())
            wm.DetachChild(wm.children.front());
        Add("back", 0, 0, 100, 100);
        Add("front", 50, 50, 100, 100)->AttachChild(Make("inner", 10, 10, 20, 20));
        if (c.setup)
            c.setup(*this);
        int lx = 0, ly = 0;
        Widget* hit = wm.HitTest(c.x, c.y, &lx, &ly);
        std::string name = hit ? static_cast<LogWidget*>(hit)->Name() : "";
        EXPECT_EQ(name, c.hit) << c.what;
        if (hit) {
            EXPECT_EQ(lx, c.lx) << c.what;
            EXPECT_EQ(ly, c.ly) << c.what;
        }
    }
}

// Here a covers 0 to 100 both ways. The widget at 50, 50 overlaps it, while the one starting at x
// 100 merely meets its edge, as the right and bottom edges are exclusive. What lies behind an
// opaque widget does not show through and stays clean.
TEST_F(Tree, AnOpaqueWidgetDirtiesOnlyTheVisibleWidgetsInFrontThatOverlapIt) {
    LogWidget* a = Add("a", 0, 0, 100, 100);
    Add("over", 50, 50, 100, 100);
    Add("touching", 100, 0, 10, 10); // shares an edge only
    Add("hidden", 60, 60, 10, 10)->visible = false;
    Add("apart", 300, 300, 10, 10);
    Add("behind", 0, 0, 10, 10);
    // A new widget is attached in front of its equals, so it has to be lowered to end up behind a.
    wm.LowerChild(W("behind"));
    Settle();
    a->Invalidate();
    EXPECT_EQ(Dirty(), "a over");
    // The request also marks the manager itself, not just the widgets.
    EXPECT_TRUE(wm.dirty);
}

// The scan goes from the glass towards the back. The glass spans 10 to 110, so partial, ending at
// 50, overlaps it without covering it and the scan goes on. The cover spans 0 to 200 and hides
// everything behind the glass if it is opaque; if translucent, the floor must be repainted too. In
// front, the widget at 100, 100 overlaps the last ten pixels.
TEST_F(Tree, ATransparentWidgetAlsoDirtiesWhatShowsThroughDownToAFullCover) {
    for (bool translucentCover : {false, true}) {
        while (!wm.children.empty())
            wm.DetachChild(wm.children.front());
        Add("floor", 0, 0, 400, 400);
        Add("cover", 0, 0, 200, 200)->translucent = translucentCover;
        Add("partial", 0, 0, 50, 50);
        LogWidget* t = Add("glass", 10, 10, 100, 100);
        t->transparent = true;
        Add("front", 100, 100, 50, 50);
        Add("apart", 450, 450, 10, 10);
        Settle();
        t->Invalidate();
        EXPECT_EQ(Dirty(), translucentCover ? "floor cover partial glass front" : "cover partial glass front")
            << (translucentCover ? "a translucent cover lets the scan go on" : "the opaque cover ends the scan");
    }
}

// A request climbs from the leaf through its parents to the top-level widget. Painting that one
// goes depth first through its whole subtree, so the sibling is painted although nobody asked for
// it, and the pass leaves all four clean.
TEST_F(Tree, NestedRequestsRepaintTheWholeTopLevelSubtree) {
    LogWidget* top = Add("top", 0, 0, 100, 100);
    LogWidget* mid = Make("mid", 0, 0, 50, 50);
    LogWidget* leaf = Make("leaf", 0, 0, 10, 10);
    top->AttachChild(mid);
    mid->AttachChild(leaf);
    LogWidget* sibling = Make("sibling", 20, 20, 10, 10);
    top->AttachChild(sibling);
    Settle();
    leaf->Invalidate();
    EXPECT_TRUE(top->dirty);
    EXPECT_TRUE(mid->dirty);
    wm.PaintDirtyWidgets();
    EXPECT_EQ(log, (std::vector<std::string>{"top paint", "mid paint", "leaf paint", "sibling paint"}));
    EXPECT_FALSE(top->dirty || mid->dirty || leaf->dirty || sibling->dirty);
}

TEST_F(Tree, UnchangedBoundsMakeNothingDirtyAndMovingRepaintsTheOldArea) {
    LogWidget* a = Add("a", 0, 0, 100, 100);
    LogWidget* b = Add("b", 10, 10, 20, 20);
    Settle();
    b->SetBoundsXYWH(10, 10, 20, 20);
    EXPECT_EQ(Dirty(), "");
    // The new place lies outside a, so a can become dirty only through the area b has left.
    b->SetBoundsXYWH(200, 200, 20, 20);
    EXPECT_EQ(Dirty(), "a b"); // a shows where b was
    EXPECT_EQ(a->Bounds(), IntRect(0, 0, 100, 100));
}

// The manager's list changes while it is being walked. Removing the current widget or one already
// visited must not make the walk skip a neighbour, and a removed widget whose turn has not come
// must not tick: e is taken out by d and leaves no line.
TEST_F(Tree, AWidgetMayRemoveItselfOrASiblingDuringItsTick) {
    for (const char* name : {"a", "b", "c", "d", "e"})
        Add(name);
    // Detaching does not destroy the widget, which the map still owns, so it is fine for it to be
    // detached from within its own callback.
    W("a")->onTick = [this] { wm.DetachChild(W("a")); };
    W("c")->onTick = [this] { wm.DetachChild(W("b")); }; // one already visited
    W("d")->onTick = [this] { wm.DetachChild(W("e")); }; // the next one
    wm.TickWidgets();
    EXPECT_EQ(log, (std::vector<std::string>{"a tick", "b tick", "c tick", "d tick"}));
    log.clear();
    // Without their callbacks the two remaining widgets just tick, so the second round shows what
    // is left in the list.
    W("c")->onTick = W("d")->onTick = nullptr;
    wm.TickWidgets();
    EXPECT_EQ(log, (std::vector<std::string>{"c tick", "d tick"}));
}

// Raising moves a to the end of the list, where a plain walk would meet it a second time; the
// order is changed but a still ticks once.
TEST_F(Tree, RaisingTheTickedWidgetTicksItOnce) {
    for (const char* name : {"a", "b", "c"})
        Add(name);
    W("a")->onTick = [this] { wm.RaiseChild(W("a")); };
    wm.TickWidgets();
    EXPECT_EQ(log, (std::vector<std::string>{"a tick", "b tick", "c tick"}));
    EXPECT_EQ(Order(wm), "b c a");
}

TEST_F(Tree, FlagChangesRuleWhatTicksAndPaints) {
    LogWidget* parent = Add("parent", 0, 0, 50, 50);
    LogWidget* child = Make("child", 0, 0, 10, 10);
    parent->AttachChild(child);
    // The parent loses Update and so does not tick itself, but its subtree is still walked, and
    // the child adds the flag back for itself.
    parent->flagsChange.remove = WidgetFlag::Update;
    child->flagsChange.add = WidgetFlag::Update | WidgetFlag::RepaintEachUpdate;
    Settle();
    wm.TickWidgets();
    EXPECT_EQ(log, std::vector<std::string>{"child tick"});
    EXPECT_TRUE(parent->dirty); // the child repaints on every update
    log.clear();
    // Without Paint the child is left out of the pass even though it is what made the parent
    // dirty.
    child->flagsChange.remove = WidgetFlag::Paint;
    wm.PaintDirtyWidgets();
    EXPECT_EQ(log, std::vector<std::string>{"parent paint"});
}

// Overlays are gathered over the whole pass and sorted by priority, not by widget: w2's 10 comes
// before w1's 255. Equal priorities keep the order of their widgets, so w1 comes before w3.
TEST_F(Tree, OverlaysPaintAfterTheWidgetsInAscendingPriority) {
    Add("w1", 0, 0, 10, 10)->overlays = {255, Zestra::WidgetManager::kNoOverlay}; // the second is dropped
    Add("w2", 0, 0, 10, 10)->overlays = {10};
    Add("w3", 0, 0, 10, 10)->overlays = {255};
    wm.PaintDirtyWidgets();
    EXPECT_EQ(log, (std::vector<std::string>{"w1 paint", "w2 paint", "w3 paint", "w2 overlay 10", "w1 overlay 255",
                                             "w3 overlay 255"}));

    // A widget with a higher overlay level has the lower overlays painted before it.
    log.clear();
    LogWidget* dialog = Make("dialog", 0, 0, 10, 10);
    dialog->overlayLevel = 100;
    wm.AttachChild(dialog);
    // Right after w2, so that w3 is still painted after the dialog. The overlay at 10 is below the
    // dialog's level of 100 and is painted just before it; those at 255 wait until w3 is done.
    wm.PlaceChildInFront(dialog, W("w2"));
    wm.InvalidateAll();
    wm.PaintDirtyWidgets();
    EXPECT_EQ(log, (std::vector<std::string>{"w1 paint", "w2 paint", "w2 overlay 10", "dialog paint", "w3 paint",
                                             "w1 overlay 255", "w3 overlay 255"}));
}

TEST_F(Tree, WidgetsPaintIntoTheScreenImageTranslatedAndClippedToTheirParents) {
    Zestra::MemoryImage screen(nullptr);
    screen.Create(64, 64);
    // Cleared to zero so that a pixel nothing was painted on can be told from a painted one.
    screen.ClearRect(IntRect(0, 0, 64, 64));
    wm.screenImage = &screen;
    LogWidget* parent = Add("parent", 10, 10, 20, 20);
    parent->fill = Zestra::Color(255, 0, 0);
    // Placed at 15, 15 in a parent at 10, 10, the child starts at 25 on the screen and would reach
    // to 45, but the parent ends at 30. Hence 29, 29 is the last blue pixel on the diagonal.
    LogWidget* child = Make("child", 15, 15, 20, 20);
    child->fill = Zestra::Color(0, 0, 255);
    parent->AttachChild(child);
    EXPECT_TRUE(wm.PaintDirtyWidgets());
    // The bits are rows of 64 pixels, with alpha in the top byte, then red, green and blue.
    auto pixel = [&](int x, int y) { return screen.GetBits()[y * 64 + x]; };
    EXPECT_EQ(pixel(12, 12), 0xFFFF0000u);
    EXPECT_EQ(pixel(26, 26), 0xFF0000FFu);
    EXPECT_EQ(pixel(29, 29), 0xFF0000FFu);
    EXPECT_EQ(pixel(30, 30), 0u); // the child reaches further, its parent's area does not
    EXPECT_EQ(pixel(9, 9), 0u);

    // Clean widgets are not painted again; a change that is not invalidated stays unseen.
    child->fill = Zestra::Color(0, 255, 0);
    // The result tells whether anything was painted, which is false while no widget is dirty.
    EXPECT_FALSE(wm.PaintDirtyWidgets());
    EXPECT_EQ(pixel(26, 26), 0xFF0000FFu);
    child->Invalidate();
    EXPECT_TRUE(wm.PaintDirtyWidgets());
    EXPECT_EQ(pixel(26, 26), 0xFF00FF00u);
    // The image is a local and is destroyed before the fixture, so the manager must let go of it
    // here.
    wm.screenImage = nullptr;
}

// A pass painting one part of the screen leaves out the children whose own area (zoomed
// about its centre) lies wholly outside it, when they say their paint stays there and no
// modal widget lies within them.
TEST_F(Tree, APartialPassLeavesOutChildrenWhollyOutsideThePart) {
    Zestra::MemoryImage screen(nullptr);
    screen.Create(64, 64);
    wm.screenImage = &screen;
    LogWidget* root = Add("root", 0, 0, 64, 64);
    // Measured against the part from 0 to 12: inside overlaps it, touching starts exactly at its
    // right edge and so counts as outside, and unsure lies where outside does but makes no promise
    // about its paint, so it cannot be left out.
    struct Child {
        const char* name;
        int x, y;
        bool staysInArea;
    } children[] = {
        {"inside", 4, 4, true},      {"outside", 40, 40, true}, {"touching", 12, 0, true},
        {"unsure", 40, 40, false},   {"holder", 40, 0, true},
    };
    for (const Child& c : children) {
        LogWidget* w = Make(c.name, c.x, c.y, 10, 10);
        w->staysInArea = c.staysInArea;
        root->AttachChild(w);
    }
    LogWidget* modal = Make("modal", 0, 0, 5, 5);
    modal->staysInArea = true;
    W("holder")->AttachChild(modal);
    Settle();
    // Behind the modal widget the flags differ: what holds it is painted to reach it.
    const std::vector<std::string> part = {"root paint", "inside paint", "unsure paint", "holder paint"};
    // Invalidates the part, paints it and takes the log away by swapping, so that the next call
    // starts with an empty one.
    auto paintPart = [&] {
        wm.InvalidateArea(IntRect(0, 0, 12, 12));
        wm.PaintDirtyWidgets();
        std::vector<std::string> painted;
        painted.swap(log);
        return painted;
    };
    wm.PushModal(modal, Zestra::FlagsChange{});
    EXPECT_EQ(paintPart(), part);
    wm.PopModal(modal);
    EXPECT_EQ(paintPart(), (std::vector<std::string>{"root paint", "inside paint", "unsure paint"}));
    // Zoomed twice, the child beside the part reaches into it.
    hooks.zoom = 2;
    // The child at 12 to 22 grows about its centre 17 to 7 to 27 and now overlaps the part. The
    // ones at 40 to 50 grow to 35 to 55 and stay outside.
    EXPECT_EQ(paintPart(), (std::vector<std::string>{"root paint", "inside paint", "touching paint", "unsure paint"}));
    hooks.zoom = 1;
    // A whole pass paints everyone.
    wm.InvalidateAll();
    wm.PaintDirtyWidgets();
    // The root, its five children and the former modal widget inside the holder.
    EXPECT_EQ(log.size(), 7u);
    wm.screenImage = nullptr;
}

TEST_F(Tree, DigitStripsDrawOneCellPerDigit) {
    Zestra::MemoryImage strip(nullptr), target(nullptr);
    strip.Create(10, 1); // one pixel per digit, its red telling the digit
    // Digit d gets red (d + 1) * 20, from 20 for 0 to 200 for 9, so that a drawn 0 is not plain
    // black.
    for (int d = 0; d < 10; ++d)
        strip.GetBits()[d] = 0xFF000000u | uint32_t((d + 1) * 20) << 16;
    target.Create(8, 1);
    LogWidget w(nullptr, "digits");
    // Digits are one pixel wide with one empty pixel between them: 305 puts 3, 0 and 5 at x 0, 2
    // and 4. Zero is still drawn as one digit.
    struct Case {
        int n;
        std::vector<int> row; // the digit shown per pixel, -1 for none
    } cases[] = {{0, {0, -1, -1, -1, -1, -1, -1, -1}},
                 {7, {7, -1, -1, -1, -1, -1, -1, -1}},
                 {305, {3, -1, 0, -1, 5, -1, -1, -1}}};
    for (const Case& c : cases) {
        target.ClearRect(IntRect(0, 0, 8, 1));
        Zestra::Graphics g(&target);
        w.DrawDigitStripNumber(g, c.n, 0, 0, &strip, 1);
        std::vector<int> row;
        for (int x = 0; x < 8; ++x) {
            uint32_t p = target.GetBits()[x];
            // Undoes the coding with rounding to the nearest step: red 120 gives 130 / 20 = 6,
            // less 1 is digit 5. A pixel with no alpha was not drawn on.
            row.push_back(p >> 24 ? int(((p >> 16) & 0xFF) + 10) / 20 - 1 : -1);
        }
        EXPECT_EQ(row, c.row) << c.n;
    }
    EXPECT_EQ(w.DigitCount(0), 1);
    EXPECT_EQ(w.DigitCount(999999999), 9);
}

TEST_F(Tree, ColourTablesGrowWithOpaqueBlackAndAnswerFallbacksBeyondTheirEnd) {
    LogWidget* w = Add("w");
    // Setting index 2 in an empty table makes it three long, with the skipped entries opaque
    // black.
    w->SetColorAt(2, Zestra::Color(1, 2, 3, 4));
    EXPECT_EQ(w->colors.size(), 3u);
    EXPECT_EQ(w->ColorAt(0), Zestra::Color(0, 0, 0, 255));
    EXPECT_EQ(w->ColorAt(2), Zestra::Color(1, 2, 3, 4));
    EXPECT_EQ(w->ColorAt(3), Zestra::Color(0, 0, 0, 255));
    EXPECT_EQ(w->ColorAtOr(-1, Zestra::Color(9, 9, 9)), Zestra::Color(9, 9, 9));
    Zestra::RgbEntry rgb[2] = {{1, 1, 1}, {2, 2, 2}};
    // Replaces the whole table, so it shrinks from three entries to two; the entries carry no
    // alpha and become opaque.
    w->SetColorsRgb(rgb, 2);
    EXPECT_EQ(w->colors.size(), 2u);
    EXPECT_EQ(w->ColorAt(1), Zestra::Color(2, 2, 2, 255));
}

// Destroying a widget must undo links in both directions: its place in the manager, its children's
// parent and manager pointers, and the manager's hover and focus, which here point into the
// destroyed subtree.
TEST_F(Tree, DeletingAParentBeforeItsChildrenLeavesNoDanglingLink) {
    auto parent = std::make_unique<LogWidget>(&log, "parent", 0, 0, 100, 100);
    auto child = std::make_unique<LogWidget>(&log, "child", 10, 10, 10, 10);
    child->acceptsFocus = true;
    wm.AttachChild(parent.get());
    parent->AttachChild(child.get());
    wm.OnPointerMoved(15, 15);
    wm.FocusChild(child.get());
    // Without a real hover first, the later check for null would prove nothing, so the test stops
    // here if it is missing.
    ASSERT_EQ(wm.hovered, child.get());
    parent.reset(); // without detaching anything first
    EXPECT_TRUE(wm.children.empty());
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_EQ(child->manager, nullptr);
    EXPECT_EQ(wm.hovered, nullptr);
    EXPECT_EQ(wm.focus, nullptr);
    wm.DetachChild(child.get()); // a second detach is harmless
    wm.TickWidgets();
    wm.PaintDirtyWidgets();
    child.reset();

    // And a child deleted while still in its parent leaves the parent's list.
    LogWidget holder(&log, "holder");
    // The holder lives on the stack and ends before the fixture does, so the test detaches it
    // itself at the end.
    wm.AttachChild(&holder);
    auto inner = std::make_unique<LogWidget>(&log, "inner");
    holder.AttachChild(inner.get());
    inner.reset();
    EXPECT_TRUE(holder.children.empty());
    wm.DetachChild(&holder);
}

TEST_F(Tree, PaintingAndHitTestingAllocateNothing) {
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
    Zestra::MemoryImage screen(nullptr);
    screen.Create(64, 64);
    wm.screenImage = &screen;
    std::vector<std::unique_ptr<LogWidget>> quiet;
    for (int i = 0; i < 4; ++i) {
        // With a null log the widgets write no lines, whose strings could allocate and spoil the
        // count.
        quiet.push_back(std::make_unique<LogWidget>(nullptr, "top", i * 10, 0, 30, 30));
        quiet.back()->fill = Zestra::Color(i * 40, 0, 0);
        quiet.back()->overlays = {5};
        wm.AttachChild(quiet.back().get());
        for (int k = 0; k < 3; ++k) {
            quiet.push_back(std::make_unique<LogWidget>(nullptr, "inner", k * 5, k * 5, 8, 8));
            // The top-level widget attached just before is the last child, as equal priorities are
            // appended.
            wm.children.back()->AttachChild(quiet.back().get());
        }
    }
    wm.InvalidateAll();
    wm.PaintDirtyWidgets(); // the first pass may size the surface's bits
    // Created after the set-up and the first pass, so that their allocations do not count.
    testing_support::AllocationCounter counter;
    int hits = 0;
    for (int frame = 0; frame < 20; ++frame) {
        wm.InvalidateAll();
        wm.PaintDirtyWidgets();
        for (int p = 0; p < 64; p += 3)
            hits += wm.HitTest(p, p, nullptr, nullptr) != nullptr;
    }
    EXPECT_EQ(counter.Count(), 0);
    // Shows that the hit tests really reached widgets, so the zero count covers that path too.
    EXPECT_GT(hits, 0);
    while (!wm.children.empty())
        wm.DetachChild(wm.children.front());
    wm.screenImage = nullptr;
}
