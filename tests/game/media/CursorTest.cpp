// The game cursor on the sample data: its kinds as widgets and as system cursors, items
// carried on the pointer and what a click that nothing takes does with them, the dragged
// widget, the click lock's spin, and the held item across a save.
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "game/media/CursorPictures.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "platform/Files.h"
#include "tests/game/FirstLocationTest.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/scenes/DriverSteps.h"

#include <gtest/gtest.h>

namespace cursor_test {

const char* const kKindWidgets[] = {"cursor_arrow", "cursor_action", "cursor_scroll_left", "cursor_scroll_right",
                                    "cursor_goback", "cursor_gofwd", "cursor_goleft", "cursor_goright",
                                    "cursor_gofr", "cursor_gofl", "cursor_gobr", "cursor_gobl",
                                    "cursor_zoom", "cursor_hand"};

class CursorTest : public FirstLocationTest {
protected:
    TGameCursor& Cursor() { return game.App().mCursor; }
    // The pointer moved, and an update later placed what follows it.
    void PointAt(int x, int y) {
        game.MoveToAt(x, y);
        game.RunFrames(1);
    }
    int Int(const std::string& widget, const char* property) { return std::atoi(game.Property(widget, property).c_str()); }
    // A scene's object with its shadow, where a layout would have put them.
    hxWidget* SceneItem(const char* name, int left, int top) {
        hxWidget* item = g_pHxManager->CreateWidget("Bitmap", name, nullptr, "");
        hxWidget* shadow = g_pHxManager->CreateWidget("Bitmap", (std::string(name) + "_sh").c_str(), nullptr, "");
        for (hxWidget* w : {item, shadow}) {
            w->SetIntByName("Left", left, 0);
            w->SetIntByName("Top", top, 0);
            w->SetIntByName("Width", 60, 0);
            w->SetIntByName("Height", 40, 0);
        }
        item->SetIntByName("zOrder", 40, 0);
        return item;
    }
    // The visible kind widget, or "" when none is.
    std::string ShownKindWidget() {
        std::string shown;
        for (const char* name : kKindWidgets)
            if (Int(name, "Visible"))
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
};

TEST_F(CursorTest, EveryKindShowsItsWidgetOrItsSystemCursor) {
    struct Row {
        int kind;
        bool holding;
        const char* widget;
        int systemCursor;
    };
    const Row rows[] = {
        {0, false, "", 0},
        {1, false, "cursor_arrow", 32512},
        {2, false, "cursor_action", 110},
        {3, false, "cursor_scroll_left", 32512},
        {4, false, "cursor_scroll_right", 32512},
        {5, false, "cursor_goback", 108},
        {6, false, "cursor_gofwd", 107},
        {7, false, "cursor_goleft", 111},
        {8, false, "cursor_goright", 115},
        {9, false, "cursor_gofr", 117},
        {10, false, "cursor_gofl", 113},
        {11, false, "cursor_gobr", 116},
        {12, false, "cursor_gobl", 112},
        {13, false, "cursor_zoom", 114},
        {14, false, "cursor_hand", 109},
        {2, true, "cursor_hand", 109}, // an item in the hand, whatever the kind
        {0, true, "cursor_hand", 109},
    };
    hxWidget* item = SceneItem("z_box", 300, 200);
    PointAt(400, 300);
    for (bool custom : {true, false}) {
        game.App().mCustomCursor = custom;
        for (const Row& row : rows) {
            SCOPED_TRACE("kind " + std::to_string(row.kind) + (row.holding ? " holding" : "") +
                         (custom ? ", drawn" : ", system"));
            Cursor().AttachWidget(row.holding ? item : nullptr, TGameCursor::kStay, false);
            Cursor().SetKind(row.kind);
            game.RunFrames(1);
            EXPECT_EQ(ShownKindWidget(), custom ? row.widget : "");
            EXPECT_EQ(game.SystemCursor(), custom ? 0 : row.systemCursor);
            if (*row.widget) { // its hot spot on the pointer
                EXPECT_EQ(Int(row.widget, "Left") + Int(row.widget, "PointerX"), 400);
                EXPECT_EQ(Int(row.widget, "Top") + Int(row.widget, "PointerY"), 300);
            }
        }
    }
}

TEST_F(CursorTest, SystemCursorPicturesPointWhereTheirWidgetsDo) {
    const struct {
        int id;
        const char* widget;
    } kinds[] = {{107, "cursor_gofwd"}, {108, "cursor_goback"}, {109, "cursor_hand"},  {110, "cursor_action"},
                 {111, "cursor_goleft"}, {112, "cursor_gobl"},  {113, "cursor_gofl"},  {114, "cursor_zoom"},
                 {115, "cursor_goright"}, {116, "cursor_gobr"}, {117, "cursor_gofr"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.widget);
        const platform::CursorPicture picture = MakeCursorPicture(kind.id);
        ASSERT_EQ(picture.width, 32);
        ASSERT_EQ(picture.argb.size(), 32u * 32u);
        EXPECT_EQ(picture.hotX, Int(kind.widget, "PointerX"));
        EXPECT_EQ(picture.hotY, Int(kind.widget, "PointerY"));
        EXPECT_NE(picture.argb[picture.hotY * 32 + picture.hotX] >> 24, 0u) << "the hot spot lies on the picture";
    }
}

TEST_F(CursorTest, AnItemOnThePointerHidesItsShadowAndGoesBackHomeWhenLetGo) {
    hxWidget* item = SceneItem("z_box", 300, 200);
    Cursor().AttachWidget(item, TGameCursor::kStay, true);
    PointAt(500, 400);
    EXPECT_EQ(game.Property("z_box_sh", "Visible"), "0");
    EXPECT_EQ(Int("z_box", "zOrder"), 249);
    EXPECT_EQ(Int("z_box", "IgnoreMouseClicks"), 1);
    EXPECT_EQ(Int("z_box", "Width"), 112); // resized while held, centred on the pointer
    EXPECT_EQ(Int("z_box", "Height"), 105);
    EXPECT_EQ(Int("z_box", "Left"), 500 - 56);
    EXPECT_EQ(Int("z_box", "Top"), 347) << "400 less half of 105";

    Cursor().DetachWidget();
    game.RunFrames(1);
    EXPECT_EQ(Int("z_box", "Left"), 300);
    EXPECT_EQ(Int("z_box", "Top"), 200);
    EXPECT_EQ(Int("z_box", "zOrder"), 40);
    EXPECT_EQ(Int("z_box", "IgnoreMouseClicks"), 0);
    EXPECT_EQ(game.Property("z_box_sh", "Visible"), "1");
}

TEST_F(CursorTest, AClickThatNothingTakesLetsTheItemGoAsItsBehaviourSays) {
    struct Row {
        int behaviour;
        bool staysInHand;
        bool fliesHome;
    };
    const Row rows[] = {{TGameCursor::kStay, true, false},
                        {TGameCursor::kFlyHome, false, true},
                        {TGameCursor::kDrop, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("behaviour " + std::to_string(row.behaviour));
        const std::string name = "z_item" + std::to_string(row.behaviour);
        hxWidget* item = SceneItem(name.c_str(), 300, 200);
        Cursor().AttachWidget(item, row.behaviour, false);
        game.ClickAt(700, 500); // a press and a release, an update after each
        game.RunFrames(2);
        EXPECT_EQ(Cursor().GetAttachedWidget(), item) << "the scene has three updates to take it";
        game.RunFrames(1);
        if (row.staysInHand) {
            game.RunFrames(30);
            EXPECT_EQ(Cursor().GetAttachedWidget(), item);
            Cursor().AttachWidget(nullptr, TGameCursor::kStay, true);
            continue;
        }
        EXPECT_EQ(Cursor().GetAttachedWidget(), nullptr);
        EXPECT_EQ(Cursor().IsFlyOutRunning(), row.fliesHome);
        if (row.fliesHome) {
            // From (670, 480) home to (300, 200): 16 frames at 30 units a frame, bowed upward.
            game.AdvanceMs(250);
            const float left = item->GetFloatByName("Left"), top = item->GetFloatByName("Top");
            EXPECT_LT(left, 670);
            EXPECT_GT(left, 300);
            EXPECT_LT(top, 480 + (left - 670) * (480 - 200) / (670 - 300)) << "above the straight line";
            EXPECT_EQ(Int(name, "zOrder"), 250);
            game.AdvanceMs(500);
            EXPECT_FALSE(Cursor().IsFlyOutRunning());
        }
        EXPECT_EQ(Int(name, "Left"), 300);
        EXPECT_EQ(Int(name, "Top"), 200);
        EXPECT_EQ(Int(name, "zOrder"), 40);
        EXPECT_EQ(Int(name, "Visible"), 1);
        game.RunFrames(1);
        EXPECT_EQ(game.Property(name + "_sh", "Visible"), "1") << "the shadow comes back once the item is home";
    }
}

TEST_F(CursorTest, AnInventoryItemUsedOnNothingFliesBackIntoItsSlot) {
    game.App().mInventory.AddItem("Lantern", "inventory_lantern");
    game.RunFrames(1);
    EXPECT_EQ(Int("inventory_lantern", "Left"), 172);
    game.PickUpItem("inventory_lantern");
    PointAt(600, 300);
    EXPECT_EQ(Int("inventory_lantern", "Width"), 112);
    EXPECT_EQ(Int("inventory_lantern", "Left"), 600 - 56);

    game.ClickAt(600, 300); // nothing there takes it
    game.RunFrames(3);
    EXPECT_EQ(Cursor().GetAttachedWidget(), nullptr);
    EXPECT_EQ(game.App().mHintWindow.Message(), "It doesn't work here");
    hxWidget* lantern = game.FindWidget("inventory_lantern");
    EXPECT_TRUE(game.App().mInventory.IsWidgetFlying(lantern));
    game.AdvanceMs(1000);
    EXPECT_FALSE(game.App().mInventory.IsWidgetFlying(lantern));
    EXPECT_EQ(Int("inventory_lantern", "Left"), 172);
    EXPECT_EQ(Int("inventory_lantern", "Top"), 685);
    EXPECT_EQ(Int("inventory_lantern", "Width"), 70);
}

TEST_F(CursorTest, ItDoesNotWorkHereOnlyAboveThePanelAndNotTooOften) {
    struct Row {
        const char* what;
        int x, y;
        bool handledJustBefore;
        bool messageJustBefore;
        bool shown;
    };
    // The panel's press lands beside its buttons, on the panel itself.
    const Row rows[] = {{"a click above the panel", 600, 300, false, false, true},
                        {"a click on the panel", 400, 650, false, false, false},
                        {"after a click the scene handled", 600, 300, true, false, false},
                        {"after another message", 600, 300, false, true, false}};
    game.App().mInventory.AddItem("Lantern", "inventory_lantern");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        game.AdvanceMs(1500); // the last flight home has ended
        game.PickUpItem("inventory_lantern");
        game.App().mHintWindow.ShowText("");
        game.AdvanceMs(500);
        if (row.handledJustBefore)
            Cursor().NoteClickHandled();
        if (row.messageJustBefore)
            game.App().mHintWindow.ShowText("A hint");
        const std::string before = game.App().mHintWindow.Message();
        game.ClickAt(row.x, row.y);
        game.RunFrames(3);
        EXPECT_EQ(game.App().mHintWindow.Message() == "It doesn't work here", row.shown) << before;
        EXPECT_TRUE(game.App().mInventory.IsWidgetFlying(game.FindWidget("inventory_lantern")))
            << "back to its slot in every case";
    }
}

struct ReleaseCounter {
    void Released(void*) { ++count; }
    int count = 0;
};

TEST_F(CursorTest, ADraggedWidgetFollowsThePointerAndItsHandlerRunsOncePerDrag) {
    hxWidget* box = SceneItem("z_box", 300, 200);
    box->SetIntByName("zOrder", 100, 0);
    ReleaseCounter counter;
    ThxFunctor<ReleaseCounter> onRelease(&counter, &ReleaseCounter::Released);
    for (int drag = 1; drag <= 2; ++drag) {
        SCOPED_TRACE("drag " + std::to_string(drag));
        game.Press("z_box");
        Cursor().SetReleaseHandler(box, &onRelease);
        PointAt(600, 500);
        EXPECT_EQ(Int("z_box", "Left"), 600 - 30);
        EXPECT_EQ(Int("z_box", "Top"), 500 - 20);
        EXPECT_EQ(ShownKindWidget(), "") << "the pointer hides while it drags";
        EXPECT_EQ(counter.count, drag - 1);
        game.Release();
        game.RunFrames(5);
        EXPECT_EQ(counter.count, drag);
        EXPECT_EQ(ShownKindWidget(), "cursor_arrow");
        PointAt(330, 220);
        EXPECT_EQ(Int("z_box", "Left"), 570) << "no longer dragged";
        box->SetIntByName("Left", 300, 0);
        box->SetIntByName("Top", 200, 0);
    }
}

TEST_F(CursorTest, DuringTheClickLockTheArrowSpinsAndTheKindWaits) {
    PointAt(400, 300);
    Cursor().StartClickLock();
    Cursor().SetKind(2);
    const float start = hxGetTime();
    game.AdvanceMs(250);
    EXPECT_TRUE(Cursor().IsClickBlocked());
    EXPECT_EQ(ShownKindWidget(), "cursor_arrow");
    EXPECT_NEAR(Int("cursor_arrow", "Rotate"), (hxGetTime() - start) * 360, 4) << "a turn a second";
    EXPECT_EQ(Int("cursor_arrow", "Left"), 400 - 16) << "centred on the pointer";
    EXPECT_EQ(Int("cursor_arrow", "Top"), 300 - 16);
    game.AdvanceMs(2800);
    EXPECT_FALSE(Cursor().IsClickBlocked());
    EXPECT_EQ(ShownKindWidget(), "cursor_action");
    EXPECT_EQ(Int("cursor_action", "Rotate"), 0);
}

TEST_F(CursorTest, AHeldItemIsHeldAgainAfterSaveAndLoad) {
    game.App().mInventory.AddItem("Lantern", "inventory_lantern");
    game.RunFrames(1);
    game.PickUpItem("inventory_lantern");
    PointAt(500, 300); // off the strip, whose items set the pointer's kind on leaving
    Cursor().SetKind(6);
    ASSERT_TRUE(game.Save());
    const std::string section = game.SaveSection("Cursor");
    EXPECT_NE(section.find("AttachmentWidget=\"inventory_lantern\""), std::string::npos) << section;
    EXPECT_NE(section.find("iAttachmentOnLevelX=\"172\""), std::string::npos) << section;
    ASSERT_TRUE(game.Reload());
    ASSERT_NE(Cursor().GetAttachedWidget(), nullptr);
    EXPECT_STREQ(Cursor().GetAttachedWidget()->GetName(), "inventory_lantern");
    EXPECT_EQ(Cursor().GetKind(), 6);
    PointAt(500, 300);
    EXPECT_EQ(ShownKindWidget(), "cursor_hand");
    EXPECT_EQ(Int("inventory_lantern", "Left"), 500 - 56);
}

TEST_F(CursorTest, ASavedItemThatIsNoItemIsNotPutOnThePointer) {
    game.App().mInventory.AddItem("Lantern", "inventory_lantern");
    game.RunFrames(1);
    game.PickUpItem("inventory_lantern");
    game.EnterState(STATE_MAIN_MENU); // leaving the scene saves it, the lantern in the hand
    const std::string path = game.App().mMenu->GetSaveFilePath();
    std::string saved;
    ASSERT_TRUE(platform::ReadWholeFile(path, saved));
    const std::string held = "AttachmentWidget=\"inventory_lantern\"";
    ASSERT_NE(saved.find(held), std::string::npos);
    for (const char* name : {"cursor_arrow", "Screen", "no_such_widget"}) {
        SCOPED_TRACE(name);
        std::string edited = saved;
        edited.replace(edited.find(held), held.size(), std::string("AttachmentWidget=\"") + name + "\"");
        ASSERT_TRUE(platform::WriteFileAtomically(path, edited));
        ASSERT_TRUE(game.Reload());
        EXPECT_EQ(Cursor().GetAttachedWidget(), nullptr);
        EXPECT_EQ(Int("cursor_arrow", "zOrder"), 250);
        game.EnterState(STATE_MAIN_MENU);
    }
}

} // namespace cursor_test

namespace cursor_test {

// The pointer over the real game says what a press there does: the arrow over the journal's
// button, as over the game menu's other buttons (no going back), the action over the
// colonel, whom a press asks for his story, and no action any more where a spot has stopped
// taking presses under a pointer that did not move. Read from what a person sees: the
// pointer picture the game draws, and the system's cursor with the game's own pointer off.
class PointerOverTheGame : public panel_tests::NothingMissing {
protected:
    static constexpr int kCamp = 9, kTent = 20;

    // The drawn kind widget, or "" when none is.
    static std::string Shown(testing_support::GameDriver& game) {
        std::string shown;
        for (const char* name : kKindWidgets)
            if (game.Property(name, "Visible") == "1")
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
    static void Enter(testing_support::GameDriver& game, int state) {
        game.EnterState(state);
        game.AdvanceMs(2000);
        panel_tests::PassStoriesAndQuestion(game);
    }
    // What the pointer shows drawn, then as the system's cursor.
    static void ExpectPointer(testing_support::GameDriver& game, const char* widget, int systemCursor) {
        game.RunFrames(1);
        EXPECT_EQ(Shown(game), widget);
        game.App().mCustomCursor = false;
        game.RunFrames(1);
        EXPECT_EQ(game.SystemCursor(), systemCursor);
        game.App().mCustomCursor = true;
    }
};

TEST_F(PointerOverTheGame, OverTheJournalsButtonItIsTheArrow) {
    testing_support::GameDriver game(panel_tests::Player());
    Enter(game, kCamp);
    game.MoveTo("GAMEMENU_BookTarget");
    ExpectPointer(game, "cursor_arrow", 32512);
}

TEST_F(PointerOverTheGame, OverTheColonelItIsTheAction) {
    testing_support::GameDriver game(panel_tests::Player());
    Enter(game, STATE_SCREEN_01);
    game.AdvanceMs(3000); // he walks in
    game.MoveTo("Target_Colonel");
    ExpectPointer(game, "cursor_action", 110);
}

// The tent's loose nuts take the wrench once and are done with: the pointer that rests where
// the wrench was used is the arrow again without a move; and a game saved with the action
// shown over a spot shows, loaded, what lies under the pointer where it rests then.
TEST_F(PointerOverTheGame, TheActionGoesWithItsSpotUnderAStillPointer) {
    using namespace testing_support::steps;
    testing_support::GameDriver game(panel_tests::Player());
    Enter(game, kTent);
    game.AdvanceMs(3000); // the tent's intro
    panel_tests::PassStoriesAndQuestion(game);
    testing_support::RunSteps(game, {Grant("inventory_wrench", "Wrench"), Press("Target_zoom_2"), Wait(1000),
                                     Hover("z2_Target_use_wrench")});
    ExpectPointer(game, "cursor_action", 110);
    ASSERT_TRUE(game.Save());
    testing_support::RunSteps(game, {Carry("inventory_wrench", "z2_Target_use_wrench"), Wait(1000)});
    ASSERT_EQ(game.Property("z2_Target_use_wrench", "IgnoreMouseClicks"), "1") << "the nuts are done with";
    ExpectPointer(game, "cursor_arrow", 32512);

    game.Restart();
    ASSERT_TRUE(game.Reload());
    game.AdvanceMs(2000);
    game.MoveToAt(900, 120); // nothing to press there
    game.MoveToAt(900, 120);
    ExpectPointer(game, "cursor_arrow", 32512);
}

} // namespace cursor_test
