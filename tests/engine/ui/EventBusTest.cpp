/*
 * Checks how an event sent through g_pHxManager->SendEvent travels: the manager's own handling
 * first, then the editor hook, the animation link and the widgets chosen by the delivery flags.
 * The hook and the link can each end the delivery with a non-zero answer, which the sender gets
 * back. The second half checks how widgets react to selection, freezing, queries, moves and the
 * pointer, mostly by the events they post. Making a widget sends events too, so several tests
 * empty their logs after set-up.
 */
#include "tests/engine/ui/EngineUiFixture.h"

#include "engine/ui/hxAnimationLink.h"

#include <algorithm>

namespace {

// Stands in for the animation registry: notes its turn, may end the delivery.
class RecordingAnimation : public hxAnimationLink {
public:
    // The code is logged before the answer is given, so a swallowed event is noted too. An answer
    // of 1, given for the code held in swallow, ends the delivery.
    int HandleEditorEvent(hxEvent* event) override {
        codes.push_back(event->code);
        if (order)
            order->push_back("animation");
        return event->code == swallow ? 1 : 0;
    }
    std::vector<int> codes;
    std::vector<std::string>* order = nullptr;
    int swallow = 0;
};

class EventBus : public EngineUi {
protected:
    void SetUp() override {
        EngineUi::SetUp();
        g_pHxManager->SetAnimationLink(&animation);
    }
    void TearDown() override {
        // The link points at a member of this fixture, so the manager lets go of it before the
        // base fixture takes the rest down.
        g_pHxManager->SetAnimationLink(nullptr);
        EngineUi::TearDown();
    }
    // The names of the widgets that received code, in name order.
    std::vector<std::string> Receivers(int code) {
        std::vector<std::string> names;
        for (const auto& entry : g_pHxManager->Widgets()) {
            // The cast is not checked, so the registry may hold only TestWidgets here.
            auto* w = dynamic_cast<TestWidget*>(entry.second);
            if (std::count(w->received.begin(), w->received.end(), code))
                names.push_back(entry.first);
        }
        return names;
    }
    void ClearReceived() {
        for (const auto& entry : g_pHxManager->Widgets())
            dynamic_cast<TestWidget*>(entry.second)->received.clear();
    }
    RecordingAnimation animation;
};

std::vector<std::string> g_order;

// Answers 0 so that the delivery goes on. For a creation event it also notes whether "made" can
// already be found, which tells if the manager's own handling ran before the hook.
int OrderHook(hxEvent* event, int, const char*) {
    g_order.push_back("hook");
    if (event->code == hxEvCreateWidget)
        g_order.push_back(g_pHxManager->FindWidget("made") ? "hook sees made" : "hook before made");
    return 0;
}

TEST_F(EventBus, BuiltInThenHookThenAnimationThenWidgetsByName) {
    g_order.clear();
    g_pHxManager->SetEditorHook(&OrderHook);
    animation.order = &g_order;
    for (const char* name : {"c", "a", "b"})
        Make(name)->onEvent = [name](hxEvent*) { g_order.push_back(name); };
    // Making the widgets has already run through the hook, so the list starts empty again for the
    // update alone.
    g_order.clear();
    hxEvent update{hxEvUpdate};
    EXPECT_EQ(g_pHxManager->SendEvent(&update, hxDeliverEverything, nullptr), 0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"hook", "animation", "a", "b", "c"}));

    g_order.clear();
    hxTwoTextsEvent create;
    create.code = hxEvCreateWidget;
    create.className = "Probe";
    create.name = "made";
    g_pHxManager->SendEvent(&create, hxDeliverEverything, nullptr);
    ASSERT_NE(Find("made"), nullptr);
    // The widget's own creation notice comes first, nested, then event 1 goes on.
    auto sawMade = std::find(g_order.begin(), g_order.end(), "hook sees made");
    EXPECT_NE(sawMade, g_order.end());
    EXPECT_EQ(std::find(g_order.begin(), g_order.end(), "hook before made"), g_order.end());
}

TEST_F(EventBus, DeliveryFlagsChooseTheWidgets) {
    for (const char* name : {"a", "b", "c", "d"})
        Make(name);
    Find("b")->SetEditorSelected(1);
    Find("d")->SetEditorSelected(1);
    // The flags add up: target "a" with the selected bit gives "a" plus the selected "b" and "d".
    // "C" finds nothing because case counts, a null target picks no widget, and flags 0 reach none
    // even when a name is given.
    const struct {
        int flags;
        const char* target;
        std::vector<std::string> expected;
    } cases[] = {
        {hxDeliverSelected, nullptr, {"b", "d"}},
        {hxDeliverAll, nullptr, {"a", "b", "c", "d"}},
        {hxDeliverTarget, "c", {"c"}},
        {hxDeliverTarget, nullptr, {}},
        {hxDeliverTarget, "C", {}},
        {hxDeliverTarget | hxDeliverSelected, "a", {"a", "b", "d"}},
        {0, "a", {}},
        {hxDeliverEverything, nullptr, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        // Each widget's log grows from case to case; without this an update from an earlier row
        // would count in this one.
        ClearReceived();
        hxEvent update{hxEvUpdate};
        g_pHxManager->SendEvent(&update, c.flags, c.target);
        EXPECT_EQ(Receivers(hxEvUpdate), c.expected) << c.flags << " " << (c.target ? c.target : "(null)");
    }
}

TEST_F(EventBus, TheNamedShortcutActsAsTheWalk) {
    for (const char* name : {"a", "b", "bb", "c"})
        Make(name);
    auto send = [](int flags, const char* target, const char* value) {
        hxSetPropertyEvent set;
        set.code = hxEvSetProperty;
        set.property = "Count";
        set.value = value;
        set.setFlags = 0;
        return g_pHxManager->SendEvent(&set, flags, target);
    };
    // Flags 4 alone use the look-up; with bit 1 (and nothing selected) the walk runs.
    send(hxDeliverTarget, "b", "7");
    std::vector<std::string> byLookup = Receivers(hxEvSetProperty);
    int lookupCount = Find("b")->count;
    ClearReceived();
    // Back to 0, so that the 7 compared below can only come from the second send.
    Find("b")->count = 0;
    send(hxDeliverTarget | hxDeliverSelected, "b", "7");
    EXPECT_EQ(Receivers(hxEvSetProperty), byLookup);
    EXPECT_EQ(byLookup, std::vector<std::string>{"b"});
    EXPECT_EQ(Find("b")->count, lookupCount);
    EXPECT_EQ(lookupCount, 7);
}

TEST_F(EventBus, AHookThatAnswersBlocksAnimationsAndWidgets) {
    TestWidget* w = Make("w");
    animation.codes.clear();
    blockCode() = hxEvSetProperty;
    hxSetPropertyEvent set;
    set.code = hxEvSetProperty;
    set.property = "Count";
    set.value = "5";
    set.setFlags = hxSetNotifyAlways | hxSetAtKey;
    // The hook's answer becomes the result of SendEvent, the count stays 0 and the animation notes
    // nothing.
    EXPECT_EQ(g_pHxManager->SendEvent(&set, hxDeliverTarget, "w"), 1);
    EXPECT_EQ(w->count, 0);
    EXPECT_TRUE(animation.codes.empty());

    blockCode() = 0;
    animation.swallow = hxEvSetProperty;
    EXPECT_EQ(g_pHxManager->SendEvent(&set, hxDeliverTarget, "w"), 1);
    EXPECT_EQ(w->count, 0);
    animation.swallow = 0;
    // The same event with nobody blocking sets 5, so the two zeros above came from the blocking
    // and not from the event.
    g_pHxManager->SendEvent(&set, hxDeliverTarget, "w");
    EXPECT_EQ(w->count, 5);
}

TEST_F(EventBus, WidgetsMayDeleteThemselvesOrOthersDuringAWalk) {
    for (const char* name : {"a", "b", "c", "d", "e"})
        Make(name);
    for (const char* name : {"a", "b", "d"})
        Find(name)->SetEditorSelected(1);
    // The selected a, b and d delete themselves while the walk is under way; five less three
    // leaves c and e.
    hxEvent remove{hxEvDeleteSelf};
    g_pHxManager->SendEvent(&remove, hxDeliverSelected, nullptr);
    EXPECT_EQ(g_pHxManager->Widgets().size(), 2u);
    EXPECT_NE(Find("c"), nullptr);
    EXPECT_NE(Find("e"), nullptr);

    // c deletes e, the widget after it, and creates "f" ahead of the walk.
    Find("c")->onEvent = [](hxEvent* event) {
        // Looking for e first makes this act only once. f sorts after c, so the running walk still
        // has it ahead and must reach it exactly once, while e must drop out.
        if (event->code == hxEvUpdate && g_pHxManager->FindWidget("e")) {
            g_pHxManager->DeleteWidget("e");
            g_pHxManager->CreateWidget("Probe", "f", nullptr, "");
        }
    };
    hxEvent update{hxEvUpdate};
    g_pHxManager->SendEvent(&update, hxDeliverAll, nullptr);
    EXPECT_EQ(Find("e"), nullptr);
    EXPECT_EQ(std::count(Find("f")->received.begin(), Find("f")->received.end(), hxEvUpdate), 1);
    // Deleted widgets wait in a queue until the update ends, so the live ones, c and f, are
    // counted after it.
    EndUpdate();
    EXPECT_EQ(TestWidget::alive, 2);
}

TEST_F(EventBus, LayoutCommandsWithoutAFileChangeNoWidget) {
    TestWidget* w = Make("w");
    hxPathEvent load{};
    load.code = hxEvLoadLayout;
    std::snprintf(load.path, sizeof load.path, "no\\such\\layout.xml");
    // A load that finds no file must not clear anything: the very same object stays registered,
    // not just its name.
    g_pHxManager->SendEvent(&load, hxDeliverEverything, nullptr);
    EXPECT_EQ(g_pHxManager->Widgets().size(), 1u);
    EXPECT_EQ(Find("w"), w);
}

class WidgetEvents : public EngineUi {};

TEST_F(WidgetEvents, SelectionPostsOnlyRealChanges) {
    g_pHxManager->SetEditorMode(true);
    TestWidget* w = Make("w");
    hxIntEvent select;
    select.code = hxEvSetSelected;
    select.value = 1;
    g_pHxManager->SendEvent(&select, hxDeliverAll, nullptr);
    g_pHxManager->SendEvent(&select, hxDeliverAll, nullptr);
    EXPECT_EQ(SeenWithCode(hxEvSelected).size(), 1u);
    EXPECT_EQ(SeenWithCode(hxEvSelected)[0].a, "w");
    select.value = 2;
    g_pHxManager->SendEvent(&select, hxDeliverAll, nullptr);
    EXPECT_FALSE(w->editorSelected);
    EXPECT_EQ(SeenWithCode(hxEvDeselected).size(), 1u);
    select.value = 7;
    g_pHxManager->SendEvent(&select, hxDeliverAll, nullptr);
    EXPECT_FALSE(w->editorSelected);

    w->SetEditorSelected(1);
    hxByteEvent freeze;
    freeze.code = hxEvSetFrozen;
    freeze.value = 1;
    g_pHxManager->SendEvent(&freeze, hxDeliverAll, nullptr);
    EXPECT_TRUE(w->editorFrozen);
    EXPECT_FALSE(w->editorSelected);
}

TEST_F(WidgetEvents, PropertiesAreListedInTableOrder) {
    TestWidget* w = Make("w");
    w->SetPropertyByName("Text", "hi", 0);
    hxEvent list{hxEvListProperties};
    g_pHxManager->SendEvent(&list, hxDeliverTarget, "w");
    auto props = SeenWithCode(hxEvProperty);
    ASSERT_EQ(int(props.size()), w->PropertyCount());
    EXPECT_EQ(props[0].a, "Left");
    EXPECT_EQ(props[0].b, "0.000000");
    EXPECT_EQ(props[0].number, hxPropFloat);
    EXPECT_EQ(props[3].b, "hi");
    EXPECT_EQ(props[4].b, "0xff000000");
    EXPECT_EQ(props[4].number, hxPropColor);
}

TEST_F(WidgetEvents, RegionQueryAndMovesSkipFrozenWidgetsInTheEditor) {
    g_pHxManager->SetEditorMode(true);
    // Made first so that a and b, which name no parent, hang under it; the query's reply gives the
    // parent's name as its second text.
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    TestWidget* a = Make("a");
    TestWidget* b = Make("b");
    a->SetBoundsXYWH(0, 0, 10, 10);
    b->SetBoundsXYWH(10, 0, 10, 10); // touches a's right edge only
    // The region runs from 5 to 10 on both axes and b begins at 10: a shared edge is no overlap,
    // so only a answers.
    hxRectEvent query;
    query.code = hxEvQueryRegion;
    query.x = 5;
    query.y = 5;
    query.width = 5;
    query.height = 5;
    g_pHxManager->SendEvent(&query, hxDeliverAll, nullptr);
    auto info = SeenWithCode(hxEvWidgetInfo);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].a, "a");
    EXPECT_EQ(info[0].b, "Screen");

    b->SetPropertyByName("Left", "10", 0);
    hxMoveEvent move;
    move.code = hxEvMoveBy;
    move.dx = 3;
    move.dy = -2;
    b->editorFrozen = true;
    g_pHxManager->SendEvent(&move, hxDeliverAll, nullptr);
    EXPECT_EQ(b->GetLeft(), 10.0f);
    EXPECT_EQ(a->GetLeft(), 3.0f);
    EXPECT_EQ(a->GetTop(), -2.0f);
    g_pHxManager->SetEditorMode(false); // outside the editor the marks do not matter
    g_pHxManager->SendEvent(&move, hxDeliverAll, nullptr);
    EXPECT_EQ(b->GetLeft(), 13.0f);
}

TEST_F(WidgetEvents, PointerRunsHooksOutsideAndPostsInsideTheEditor) {
    TestWidget* w = Make("w");
    w->SetPropertyByName("Left", "100", 0);
    w->SetPropertyByName("Top", "50", 0);
    // A last argument of 1 reaches the hook as "0 1" and -1 as "1 1". The coordinates arrive as
    // given, not shifted by the widget's 100,50.
    w->OnPointerDown(3, 4, 1);
    w->OnPointerDown(5, 6, -1);
    w->OnPointerUpButton(5, 6, 1, 1);
    EXPECT_EQ(w->hooks, (std::vector<std::string>{"click 3,4 0 1", "click 5,6 1 1", "up 1"}));

    g_pHxManager->SetEditorMode(true);
    w->hooks.clear();
    // Events from the set-up are dropped, so the count of 3 below proves that the drag after the
    // release posts nothing.
    Seen().clear();
    w->OnPointerDownButton(3, 4, 0, 1);
    w->OnPointerDrag(8, 4);
    w->OnPointerUpButton(8, 4, 0, 1);
    w->OnPointerDrag(9, 9); // no longer dragging
    EXPECT_TRUE(w->hooks.empty());
    ASSERT_EQ(Seen().size(), 3u);
    EXPECT_EQ(Seen()[0].code, hxEvEditorPointerDown);
    EXPECT_EQ(Seen()[1].code, hxEvEditorDrag);
    EXPECT_EQ(Seen()[2].code, hxEvEditorPointerUp);
}

int g_lastDragDx = 0;
int DragHook(hxEvent* event, int, const char*) {
    if (event->code == hxEvEditorDrag)
        g_lastDragDx = static_cast<hxEditorDragEvent*>(event)->dx;
    return 0;
}

TEST_F(WidgetEvents, EditorDragReportsTheStepInScreenPixels) {
    g_pHxManager->SetEditorMode(true);
    g_pHxManager->SetEditorHook(&DragHook);
    TestWidget* w = Make("w");
    w->SetPropertyByName("Left", "100", 0);
    w->OnPointerDownButton(3, 4, 0, 1);
    // Each dx is counted from the pointer's last place, not from the press: 10 - 3 = 7, then 12 -
    // 10 = 2 and not 9.
    w->OnPointerDrag(10, 4);
    EXPECT_EQ(g_lastDragDx, 7);
    w->OnPointerDrag(12, 4);
    EXPECT_EQ(g_lastDragDx, 2);
}

} // namespace
