/*
 * Drives the widget manager through its public calls and checks the name registry behind them:
 * creation, lookup, deletion, renaming and the list of classes. The fixture records the events the
 * engine sends, so a test often clears that record first and then counts only what its own steps
 * caused. Deletion has two stages: the name and the place in the tree go at once, while the object
 * lives until EndUpdate. The later tests reach widgets in bulk, through a delivered event, a
 * reposition call or a property set on a group.
 */
#include "tests/engine/ui/EngineUiFixture.h"

#include "framework/widgets/WidgetManager.h"

namespace {

class Registry : public EngineUi {};

TEST_F(Registry, TheRootHangsInTheManagerAndOthersBelowIt) {
    hxWidget* screen = g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetParent(), nullptr);
    EXPECT_TRUE(app->GetWidgetManager()->ContainsChild(screen->GetFrameworkWidget()));
    EXPECT_STREQ(screen->GetClassName(), "Screen");

    // No parent is passed here, yet the widget ends up below the Screen, because a Screen already
    // exists.
    TestWidget* a = Make("a", nullptr, "screen\\one\\layout.xml");
    EXPECT_EQ(a->GetParent(), screen);
    EXPECT_TRUE(screen->GetFrameworkWidget()->ContainsChild(a));
    TestWidget* b = Make("b", a);
    EXPECT_TRUE(a->ContainsChild(b));
    EXPECT_STREQ(b->GetName(), "b");
    EXPECT_EQ(b->GetWidgetName(), "b");

    // One event per creation, in order: index 0 is the Screen, 1 is a with its layout path, 2 is b
    // with an empty one.
    auto created = SeenWithCode(hxEvWidgetCreated);
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[1].a, "screen\\one\\layout.xml");
    EXPECT_EQ(created[2].a, "");
    EXPECT_EQ(g_pHxManager->FindWidget("a"), a);
    // Lookup is case sensitive, and an unknown name gives null.
    EXPECT_EQ(g_pHxManager->FindWidget("A"), nullptr);
    EXPECT_EQ(g_pHxManager->FindWidget("zz"), nullptr);
}

TEST_F(Registry, ADuplicateNameOrUnknownClassIsRefused) {
    TestWidget* a = Make("a");
    Seen().clear();
    EXPECT_EQ(g_pHxManager->CreateWidget("Probe", "a", nullptr, ""), nullptr);
    EXPECT_EQ(g_pHxManager->CreateWidget("NoClass", "x", nullptr, ""), nullptr);
    EXPECT_EQ(g_pHxManager->FindWidget("a"), a);
    EXPECT_EQ(g_pHxManager->FindWidget("x"), nullptr);
    // No Screen was made in this test, so the first widget hangs directly in the manager and is
    // its only child. A refused creation must leave no half-made widget there.
    EXPECT_EQ(app->GetWidgetManager()->Children().size(), 1u);
    EXPECT_EQ(TestWidget::alive, 1);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(Registry, DeletionIsDeferredButTheNameGoesAtOnce) {
    TestWidget* a = Make("a");
    Seen().clear();
    g_pHxManager->DeleteWidget("a");
    EXPECT_EQ(g_pHxManager->FindWidget("a"), nullptr);
    EXPECT_EQ(TestWidget::alive, 1); // still in the deferred list
    EXPECT_EQ(app->DeferredDeletes().size(), 1u);
    EXPECT_FALSE(app->GetWidgetManager()->ContainsChild(a));
    // The deleted event goes out at the DeleteWidget call, not when the object is freed.
    EXPECT_EQ(SeenWithCode(hxEvWidgetDeleted).size(), 1u);
    EndUpdate();
    EXPECT_EQ(TestWidget::alive, 0);
    g_pHxManager->DeleteWidget("a"); // unknown now: nothing
    EXPECT_EQ(SeenWithCode(hxEvWidgetDeleted).size(), 1u);
}

TEST_F(Registry, DeletingAParentTakesItsRegisteredChildren) {
    g_pHxManager->CreateWidget("Screen", "Screen", nullptr, "");
    TestWidget* a = Make("a");
    TestWidget* b = Make("b", a);
    // The chain a, b, c is two levels deep, so the test also shows that the deletion goes on below
    // the direct children.
    Make("c", b);
    TestWidget* d = Make("d");
    g_pHxManager->DeleteWidget("a");
    EXPECT_EQ(g_pHxManager->FindWidget("b"), nullptr);
    EXPECT_EQ(g_pHxManager->FindWidget("c"), nullptr);
    EXPECT_EQ(g_pHxManager->FindWidget("d"), d);
    EndUpdate();
    EXPECT_EQ(TestWidget::alive, 2); // Screen and d
    // The survivors still work: a walk over everything touches nothing freed.
    hxEvent update{hxEvUpdate};
    g_pHxManager->SendEvent(&update, hxDeliverEverything, nullptr);
    EXPECT_EQ(d->received.back(), hxEvUpdate);
}

TEST_F(Registry, RenameMovesTheWidgetToItsNewName) {
    TestWidget* a = Make("a");
    Make("b");
    Seen().clear();
    // The object stays the same and only its name changes, so pointers held elsewhere remain good.
    EXPECT_TRUE(g_pHxManager->RenameWidget("a", "z"));
    EXPECT_EQ(g_pHxManager->FindWidget("a"), nullptr);
    EXPECT_EQ(g_pHxManager->FindWidget("z"), a);
    EXPECT_STREQ(a->GetName(), "z");
    EXPECT_EQ(SeenWithCode(hxEvWidgetRenamed).size(), 1u);
    EXPECT_FALSE(g_pHxManager->RenameWidget("z", "b")); // taken
    EXPECT_FALSE(g_pHxManager->RenameWidget("nobody", "y"));
    EXPECT_EQ(g_pHxManager->FindWidget("z"), a);
    // Still one event: the two refused renames announced nothing.
    EXPECT_EQ(SeenWithCode(hxEvWidgetRenamed).size(), 1u);

    // The same rename can be asked for by an event. Both names are arrays inside the event, so
    // each is written with its own size as the limit.
    hxRenameEvent rename{};
    rename.code = hxEvRenameWidget;
    std::snprintf(rename.oldName, sizeof rename.oldName, "z");
    std::snprintf(rename.newName, sizeof rename.newName, "y");
    g_pHxManager->SendEvent(&rename, hxDeliverEverything, nullptr);
    EXPECT_EQ(g_pHxManager->FindWidget("y"), a);
}

TEST_F(Registry, ClassesAreListedInByteOrder) {
    // The nine class names the layouts use, registered out of order.
    for (const char* name : {"TextLabel", "Rope", "Bitmap", "Slider", "Edit", "Particle Source", "List", "CheckBox"}) {
        hxRegisterWidgetClass(name, &hxMakeWidget<TestWidget>);
        extraClasses.push_back(name);
    }
    // Probe would otherwise appear in the list. The eight classes added above and Screen make the
    // nine expected.
    hxUnregisterWidgetClass("Probe");
    hxEvent list{hxEvListClasses};
    // The manager answers the request with one event per class, and the recorded order of those
    // events is the order under test.
    g_pHxManager->SendEvent(&list, hxDeliverEverything, nullptr);
    std::vector<std::string> names;
    for (const auto& e : SeenWithCode(hxEvClassName))
        names.push_back(e.a);
    EXPECT_EQ(names, (std::vector<std::string>{"Bitmap", "CheckBox", "Edit", "List", "Particle Source", "Rope",
                                               "Screen", "Slider", "TextLabel"}));
}

TEST_F(Registry, RefreshAndRepositionReachEveryWidget) {
    TestWidget* a = Make("a");
    a->left = 40; // as a class would store it before its own Reposition
    // The offset belongs to layer 0, where a starts, and counts only once the widget is
    // repositioned: 40 - 10 = 30.
    g_pHxManager->SetLayerOffset(0, -10, 0);
    g_pHxManager->RepositionAllWidgets();
    EXPECT_EQ(a->x, 30.0f);
    std::set<hxWidget*> set{a, Make("b")};
    SetPropertyOfAll(set, "Layer", "4");
    EXPECT_EQ(Find("b")->layer, 4);
    EXPECT_EQ(a->layer, 4);
}

} // namespace
