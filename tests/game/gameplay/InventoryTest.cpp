// The inventory strip in the first location: items and counted kinds, the panel's views,
// scrolling, hover names, item flights and the rising panel, and the save element.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxTextLabel.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/gameplay/InventoryListener.h"
#include "tests/game/FirstLocationTest.h"
#include "tools/sampledata/BoxPainter.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace inventory_test {

// These tests drive the game through a scripted driver, which moves the pointer, clicks and
// advances time, and then read the widgets' properties back by name. The fixture's tests start in
// the first location, and its helpers carry items, raise the panel and look up running flights.
// The later plain tests build their own driver, either to compare the pixels shown or to load a
// save in a second game. Item order matters throughout: an item's slot follows from the order in
// which items were added, with a counted kind taking one slot. Slot k, counted from 0 at the first
// visible item, has its left edge at 172 + 87 * k.
const char* const kItems[] = {"inventory_lantern", "inventory_saw",    "inventory_knife",   "inventory_bowl",
                              "inventory_wheel",   "inventory_trowel", "inventory_lighter", "inventory_wrench",
                              "inventory_hatchet", "inventory_scutch"};
// The names differ only after "_cnt", and that makes them one counted kind: they share a slot and
// are told apart only by their number.
const char* const kShards[] = {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2",
                               "inventrory_crystal_shard_cnt3"};

// Stands in for a scene and keeps the names of the items handed to it, in click order. Names
// rather than widget pointers are kept, so the record can be compared with a plain list. A test
// that sets it as listener clears the listener before the recorder goes out of scope.
struct ClickRecorder : TInventoryListener {
    void OnInventoryItemClick(hxWidget* item) override { clicked.push_back(item->GetName()); }
    std::vector<std::string> clicked;
};

class InventoryTest : public FirstLocationTest {
protected:
    TInventory& Inventory() { return game.App().mInventory; }
    std::string Text(const std::string& widget, const char* property) { return game.Property(widget, property); }
    // Reads a property as a whole number. atoi drops any fraction and gives 0 for text that
    // doesn't start with a number, so an expected 0 is a weaker check than any other value.
    int Int(const std::string& widget, const char* property) { return std::atoi(Text(widget, property).c_str()); }
    // The first n items of kItems, carried.
    void Carry(int n) {
        // AddItem takes the shown name first and the widget's name second, so the first item reads
        // "Item inventory_lantern". A widget has one entry at most, so calling this again with the
        // same items adds nothing. n may be at most 10, the length of kItems.
        for (int i = 0; i < n; ++i)
            Inventory().AddItem(std::string("Item ") + kItems[i], kItems[i]);
        // The strip is laid out in the game's update, so positions and visibility can be read only
        // after a frame has run.
        game.RunFrames(1);
    }
    // The mouse over the strip until the panel has risen and stands.
    void RaisePanel() {
        game.MoveToAt(512, 750);
        game.AdvanceMs(500);
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on with a lowered panel and fails further down.
        ASSERT_TRUE(Inventory().IsHudRaised());
    }
    // A picture of the scene on layer 0, w x h at (left, top).
    hxWidget* SceneWidget(const std::string& name, int left, int top, int w = 60, int h = 40) {
        // The widget is created in the manager under the given name and is deleted there by name
        // too, so a test that uses one name twice must delete the first widget in between.
        hxWidget* widget = g_pHxManager->CreateWidget("Bitmap", name.c_str(), nullptr, "");
        widget->SetIntByName("Left", left, 0);
        widget->SetIntByName("Top", top, 0);
        widget->SetIntByName("Width", w, 0);
        widget->SetIntByName("Height", h, 0);
        // Borrows the bowl's picture, so a flight of another item can be seen to take on the
        // scene's picture and later give the item its own back.
        widget->SetPropertyByName("Image", Text("inventory_bowl", "Image").c_str(), 0);
        return widget;
    }
    // The running flight animation registered under that name, or null.
    static AnimationContainer* Flight(const std::string& name) {
        // A flight is named after the widget that flies out: the scene's picture for a fly-in
        // ("saw_in_scene|flyout"), the item itself for a fly-back ("inventory_saw|flyout"). The
        // pointer returned doesn't own the animation, and the registry drops the entry when the
        // flight ends, so look the flight up again after time has passed instead of keeping the
        // pointer.
        auto found = g_pHxAnimationRegistry->Entries().find(name);
        return found != g_pHxAnimationRegistry->Entries().end() ? found->second.container.get() : nullptr;
    }
    // Gives the value stored at exactly that frame, without interpolating. Tracks are named
    // "widget|property". Both a missing track and a frame without a key give "none", so "none" at
    // frame 30 says only that no key stands there, not that the value is unset during play.
    static std::string KeyAt(const AnimationContainer* animation, const std::string& track, int frame) {
        auto t = animation->Tracks().find(track);
        if (t == animation->Tracks().end())
            return "none";
        auto k = t->second.keys.find(frame);
        return k != t->second.keys.end() ? k->second.value : "none";
    }
};

TEST_F(InventoryTest, ThePanelShowsTheStripTheListOrTheObjectiveAndNothingUnderTheJournal) {
    struct Row {
        bool list, action, journal;
        int inventoryLabel, actionLabel, listLabel, coulisse, coulisse2, listTarget, arrows, listLabels, items;
    };
    // -1: not touched in that view.
    const Row rows[] = {
        {false, false, false, 1, 0, 0, 1, 0, 0, 1, 0, 1}, {false, true, false, 0, 1, 0, 0, 1, 1, 0, 1, 0},
        {true, false, false, 0, 0, 1, 0, 1, 1, 0, 1, 0},  {true, true, false, 0, 1, 0, 0, 1, 1, 0, 1, 0},
        {false, false, true, 0, 0, 0, 0, 0, 0, -1, 0, 0}, {false, true, true, 0, 0, 0, 0, 0, 0, -1, 0, 0},
        {true, false, true, 0, 0, 0, 0, 0, 0, -1, 0, 0},  {true, true, true, 0, 0, 0, 0, 0, 0, -1, 0, 0},
    };
    // The arrows show only on a panel that stands raised, so it is raised once before the rows;
    // otherwise the arrow column of the first row would read 0.
    Carry(9);
    RaisePanel();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("list ") + (row.list ? "1" : "0") + ", action " + (row.action ? "1" : "0") +
                     ", journal " + (row.journal ? "1" : "0"));
        // Each row starts from an empty list and sets the objective anew, since both would
        // otherwise carry over from the row before. The two rows with an objective and no journal
        // expect the same view with or without a list: the objective wins.
        game.App().mObjectList.ClearItems();
        if (row.list)
            game.App().mObjectList.AddItem("Bird", 1, 1, false);
        game.App().mInGameMenu.SetFinalAction(row.action ? "Turn the rings" : "");
        if (row.journal)
            game.App().mInGameMenu.OpenJournal(nullptr);
        // Half a second lets the panel and the journal settle before the view is read.
        game.AdvanceMs(500);
        EXPECT_EQ(Int("GAMEMENU_inventory_label", "Visible"), row.inventoryLabel);
        EXPECT_EQ(Int("GAMEMENU_action_label", "Visible"), row.actionLabel);
        EXPECT_EQ(Int("GAMEMENU_list_label", "Visible"), row.listLabel);
        EXPECT_EQ(Int("GAMEMENU_coulisse", "Visible"), row.coulisse);
        EXPECT_EQ(Int("GAMEMENU_coulisse2", "Visible"), row.coulisse2);
        EXPECT_EQ(Int("GAMEMENU_ListTarget", "Visible"), row.listTarget);
        if (row.arrows >= 0) {
            EXPECT_EQ(Int("GAMEMENU_LArrow", "Visible"), row.arrows);
            EXPECT_EQ(Int("GAMEMENU_RArrow", "Visible"), row.arrows);
        }
        EXPECT_EQ(Int("HOList_Item1", "Visible"), row.listLabels); // scenes list in small items
        EXPECT_EQ(Int("inventory_lantern", "Visible"), row.items);
        // The objective's text is expected to be empty under the journal even though
        // SetFinalAction set it just before, so the text follows the view and not only the stored
        // objective.
        EXPECT_EQ(Text("GameMenuAction", "Text"), row.action && !row.journal ? "Turn the rings" : "");
        if (row.journal)
            game.App().mInGameMenu.CloseJournal(nullptr);
    }
}

TEST_F(InventoryTest, ItemsOfOneCountedKindShareASlotWithTheirNumber) {
    for (const char* shard : kShards)
        Inventory().AddItem("Crystal Shard", shard);
    Inventory().AddItem("Lantern", "inventory_lantern");
    game.RunFrames(1);
    // Four items are carried, but the three shards count as one entry: shards in slot 0 at 172,
    // lantern in slot 1 at 259.
    EXPECT_EQ(Inventory().BuildDisplayList().size(), 2u);
    EXPECT_EQ(Int(kShards[0], "Left"), 172);
    EXPECT_EQ(Int(kShards[1], "Visible"), 0) << "one picture for the kind";
    EXPECT_EQ(Int(kShards[2], "Visible"), 0);
    EXPECT_EQ(Int("inventory_lantern", "Left"), 172 + 87);
    EXPECT_EQ(Text("InvItem_Cnt1", "Text"), "3");
    EXPECT_EQ(Int("InvItem_Cnt1", "Visible"), 1);
    // Counters are numbered by slot from 1, so InvItem_Cnt2 belongs to the lantern's slot and
    // stays hidden because a single item has no counter.
    EXPECT_EQ(Int("InvItem_Cnt2", "Visible"), 0);

    // Removes a shard that isn't the one drawn, so only the number changes. The next removal takes
    // the drawn one, and the third shard has to take over the slot's picture.
    Inventory().RemoveItem(kShards[1]);
    game.RunFrames(1);
    EXPECT_EQ(Text("InvItem_Cnt1", "Text"), "2");
    Inventory().RemoveItem(kShards[0]);
    game.RunFrames(1);
    EXPECT_EQ(Int("InvItem_Cnt1", "Visible"), 0) << "no counter for a single item";
    EXPECT_EQ(Int(kShards[2], "Visible"), 1) << "the one left shows itself";
    EXPECT_EQ(Int(kShards[2], "Left"), 172);
}

// The counter's text goes through the string table like every label's, where the tent's
// search has a "4" of its own.
TEST_F(InventoryTest, TheCounterShowsEachCountOfItsKindAsThatNumber) {
    const char* const shards[] = {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2",
                                  "inventrory_crystal_shard_cnt3", "inventrory_crystal_shard_cnt4",
                                  "inventrory_crystal_shard_cnt5"};
    for (int n = 1; n <= 5; ++n) {
        Inventory().AddItem("Crystal Shard", shards[n - 1]);
        game.RunFrames(1);
        // One shard alone shows no counter, so the text is compared from the second on.
        if (n > 1) {
            EXPECT_EQ(Text("InvItem_Cnt1", "Text"), std::to_string(n));
        }
    }
}

TEST(InventoryCountedKinds, SameKindMeansTheSameTextBeforeTheFirstCntAtTheSamePlace) {
    struct Row {
        const char *a, *b;
        bool same;
    };
    // The text before the first "_cnt" decides. "a_cnt_cnt1" and "a_cnt_x" both have "a" before it
    // and match, whatever follows. "coin_cnt1" and "coins_cnt1" have it at places 4 and 5 and
    // don't match; "cain_cnt1" has it at the same place but after other text. "coin" with itself
    // is false, as a name without "_cnt" is no counted kind.
    const Row rows[] = {
        {"coin_cnt1", "coin_cnt2", true},    {"coin_cnt1", "coin_cnt1", true},    {"coin_cnt_a", "coin_cnt_b", true},
        {"coin_cnt1", "coins_cnt1", false},  {"coin_cnt1", "cain_cnt1", false},   {"coin_cnt1", "coin1", false},
        {"coin", "coin", false},             {"a_cnt_cnt1", "a_cnt_x", true},     {"x_coin_cnt1", "coin_cnt1", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TInventory::IsSameCountedItem(row.a, row.b), row.same) << row.a << " / " << row.b;
}

TEST_F(InventoryTest, TheStripShowsEightSlotsAndScrollsWithinItsEnds) {
    Carry(9);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(kItems[k]);
        EXPECT_EQ(Int(kItems[k], "Left"), 172 + 87 * k);
        EXPECT_EQ(Int(kItems[k], "Top"), Int("GAMEMENU_coulisse", "Top") + 45);
        EXPECT_EQ(Int(kItems[k], "Width"), 70);
        EXPECT_EQ(Int(kItems[k], "Height"), 75);
        EXPECT_EQ(Text(kItems[k], "Scale"), "0.85000");
        // The ninth item is laid out like the rest, at 172 + 87 * 8 = 868, and only its order
        // tells it is out of view: 135 for the eight visible slots, 0 outside them.
        EXPECT_EQ(Int(kItems[k], "zOrder"), k < 8 ? 135 : 0);
    }
    EXPECT_EQ(Int("GAMEMENU_RArrow", "Visible"), 0) << "not while the panel is down";
    game.MoveToAt(512, 750);
    // Two frames are enough for IsHudRaised to turn true, while the panel is still on its way up.
    // The arrows wait for the end of the movement, which the half second below allows for.
    game.RunFrames(2);
    EXPECT_TRUE(Inventory().IsHudRaised());
    EXPECT_EQ(Int("GAMEMENU_RArrow", "Visible"), 0) << "not while the panel rises";
    game.AdvanceMs(500);
    EXPECT_EQ(Int("GAMEMENU_RArrow", "Visible"), 1);
    EXPECT_EQ(Int("GAMEMENU_LArrow", "Visible"), 1);

    game.Click("GAMEMENU_RArrow");
    EXPECT_EQ(Inventory().FirstVisible(), 1);
    EXPECT_EQ(Int(kItems[8], "Left"), 172 + 87 * 7);
    EXPECT_EQ(Int(kItems[0], "zOrder"), 0);
    // Nine items in eight slots leave 9 - 8 = 1 as the furthest first item, so a second press to
    // the right changes nothing.
    game.Click("GAMEMENU_RArrow");
    EXPECT_EQ(Inventory().FirstVisible(), 1) << "the last item stays in the eighth slot";
    game.Click("GAMEMENU_LArrow");
    game.Click("GAMEMENU_LArrow");
    EXPECT_EQ(Inventory().FirstVisible(), 0) << "the first item stays in the first slot";

    // A fly-back is the simplest way to have an item in flight. Scrolling then would move the slot
    // the flight aims at, and the press is ignored until the flight has ended.
    Inventory().FlyItemBack(game.FindWidget(kItems[2]));
    game.Click("GAMEMENU_RArrow");
    EXPECT_EQ(Inventory().FirstVisible(), 0) << "no scrolling while an item flies";
    game.AdvanceMs(1000);
    game.Click("GAMEMENU_RArrow");
    EXPECT_EQ(Inventory().FirstVisible(), 1);
    Inventory().RemoveItem(kItems[4]);
    game.RunFrames(1);
    EXPECT_EQ(Inventory().FirstVisible(), 0) << "a removal scrolls back to the start";
    EXPECT_EQ(Int(kItems[4], "Visible"), 0);
    // With the fifth item gone, the sixth moves up into slot 4, at 172 + 87 * 4 = 520.
    EXPECT_EQ(Int(kItems[5], "Left"), 172 + 87 * 4);
}

// The strip is laid out anew only when it changed, yet whatever another hand changed in
// an item's widget is set back at the next update, as a lay-out at every update would.
TEST_F(InventoryTest, AStandingStripIsSetBackWhenAnItemsWidgetWasChanged) {
    const struct {
        const char* property;
        const char* changed;
    } cases[] = {
        {"Visible", "0"}, {"Left", "5"},   {"Top", "3"},   {"Scale", "1"},
        {"Width", "12"},  {"Height", "12"}, {"zOrder", "7"}, {"Layer", "3"},
        {"OnClickCallback", ""}, {"OnMouseEnterCallback", "INVItemLeave"}, {"OnMouseLeaveCallback", ""},
    };
    Carry(3);
    // Several frames without a change bring the strip to rest, so the layout that follows can be
    // put down to the changed property alone.
    game.RunFrames(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        const std::string laidOut = Text(kItems[2], c.property);
        game.FindWidget(kItems[2])->SetPropertyByName(c.property, c.changed, 0);
        // Makes sure the change took hold and differs from the laid-out value; without it a case
        // would pass even if nothing had been set back.
        ASSERT_NE(Text(kItems[2], c.property), laidOut);
        game.RunFrames(1);
        EXPECT_EQ(Text(kItems[2], c.property), laidOut);
    }
}

TEST_F(InventoryTest, OnlyItemsInTheVisibleSlotsAreHandedToTheScene) {
    ClickRecorder scene;
    Inventory().SetListener(&scene);
    Carry(9);
    RaisePanel();
    game.Click(kItems[3]);
    game.Click("GAMEMENU_RArrow");
    // After one scroll the first item stands at 172 - 87 = 85, still a widget that can be clicked,
    // so the refusal has to come from the inventory and not from the press missing it.
    game.Click(kItems[0]); // now left of the first slot
    game.Click(kItems[8]);
    // The recorder is a local variable and the inventory belongs to the fixture, which outlives
    // it, so the listener is taken away first.
    Inventory().SetListener(nullptr);
    EXPECT_EQ(scene.clicked, (std::vector<std::string>{kItems[3], kItems[8]}));
}

TEST_F(InventoryTest, AHoveredItemShowsItsNameBesideTheMouseButAFlyingOneDoesNot) {
    Carry(2);
    RaisePanel();
    game.MoveTo("inventory_saw");
    // The pointer's place is read back instead of worked out, because MoveTo takes a widget and
    // not coordinates. The name is expected 50 to the right of it and 10 below.
    const int mx = GetLayoutMouseX(), my = game.App().GetWidgetManager()->lastPointerY;
    EXPECT_EQ(Text("GAMEMENU_itemname", "Text"), "Item inventory_saw");
    EXPECT_EQ(Int("GAMEMENU_itemname", "Visible"), 1);
    EXPECT_EQ(Int("GAMEMENU_itemname", "Left"), mx + 50);
    EXPECT_EQ(Int("GAMEMENU_itemname", "Top"), my + 10);
    EXPECT_EQ(game.App().mCursor.GetKind(), TGameCursor::kHandKind);
    game.MoveToAt(500, 300);
    EXPECT_EQ(Int("GAMEMENU_itemname", "Visible"), 0);
    EXPECT_EQ(game.App().mCursor.GetKind(), 1);

    // The lantern was carried with its name like the saw, so the name stays hidden here because of
    // the flight.
    Inventory().FlyItemBack(game.FindWidget("inventory_lantern"));
    game.MoveTo("inventory_lantern");
    EXPECT_EQ(Int("GAMEMENU_itemname", "Visible"), 0);
}

// With an item in the hand the strip is laid out at every update, and the name of the item
// under the pointer goes along with the pointer; a standing strip leaves it where it showed.
TEST_F(InventoryTest, TheHoveredNameFollowsThePointerOnlyWhileAnItemIsInTheHand) {
    for (const bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "an item in the hand" : "nothing in the hand");
        // Runs in both passes; the second call adds no duplicates, since the three widgets are
        // already carried.
        Carry(3);
        RaisePanel();
        game.App().mCursor.AttachWidget(holding ? game.FindWidget(kItems[0]) : nullptr, 0, false);
        game.MoveTo(kItems[1]);
        game.RunFrames(1);
        const int mx = GetLayoutMouseX(), my = game.App().GetWidgetManager()->lastPointerY;
        ASSERT_EQ(Text("GAMEMENU_itemname", "Text"), "Item inventory_saw");
        EXPECT_EQ(Int("GAMEMENU_itemname", "Left"), mx + 50);
        // A small step that keeps the pointer on the same item, so no enter or leave hides the
        // difference. With an item in the hand the name's left goes from mx + 50 to mx + 6 + 50 =
        // mx + 56; with a standing strip it stays at mx + 50.
        game.MoveToAt(mx + 6, my + 4);
        game.RunFrames(2);
        EXPECT_EQ(Int("GAMEMENU_itemname", "Visible"), 1);
        EXPECT_EQ(Int("GAMEMENU_itemname", "Left"), holding ? mx + 56 : mx + 50);
        EXPECT_EQ(Int("GAMEMENU_itemname", "Top"), holding ? my + 14 : my + 10);
        EXPECT_EQ(game.App().mCursor.GetKind(), TGameCursor::kHandKind);
        // Empties the hand and moves off the strip, so that the next pass doesn't start with a
        // name already showing.
        game.App().mCursor.AttachWidget(nullptr, 0, false);
        game.MoveToAt(500, 300);
        game.RunFrames(1);
    }
}

TEST_F(InventoryTest, AnItemFliesInPulsingTwiceThenAlongItsArcIntoItsSlot) {
    struct Row {
        const char* what;
        int above; // pixels above the point the flight aims at
        int frames;
    };
    // The frame counts cover the two pulses and the travel. The pulses alone run to about frame
    // 35, and so a flight of no distance still takes 38 frames, while 300 pixels take 45.
    const Row rows[] = {{"from 300 pixels", 300, 45}, {"from right above its slot", 0, 38}};
    Carry(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Inventory().AddItem("Saw", "inventory_saw");
        const std::string ownImage = Text("inventory_saw", "Image");
        // Slot 1 aims at (209 + 87, 720), less half the 60 x 40 picture.
        hxWidget* scene = SceneWidget("saw_in_scene", 296 - 30, 700 - row.above);
        // The lantern holds slot 0, so the saw flies to slot 1. The scene's picture is centred on
        // the aimed x: its left is 296 - 30 and half its width is 30. Only the height above the
        // point differs between the rows.
        Inventory().FlyItemIn(scene, game.FindWidget("inventory_saw"));
        const AnimationContainer* flight = Flight("saw_in_scene|flyout");
        ASSERT_NE(flight, nullptr);
        // The flight has one frame more than its travel: on that last frame the item gets its own
        // image back, after it has arrived with the scene's.
        EXPECT_EQ(flight->endFrame, row.frames + 1);
        const std::string track = "inventory_saw|";
        EXPECT_EQ(KeyAt(flight, track + "Width", 0), "60");
        // Each pulse grows the 60 x 40 picture by 1.3 and returns: width 60 * 1.3 = 78 at frame 8,
        // 60 again at 17, and at the second peak, frame 26, height 40 * 1.3 = 52.
        EXPECT_EQ(KeyAt(flight, track + "Width", 8), "78");
        EXPECT_EQ(KeyAt(flight, track + "Width", 17), "60");
        EXPECT_EQ(KeyAt(flight, track + "Height", 26), "52");
        EXPECT_EQ(KeyAt(flight, track + "Width", 30), "none");
        EXPECT_NE(KeyAt(flight, track + "Width", 35), "none") << "the travel starts";
        // The flight ends at a width of 75, while the strip lays the item out at 70; the width is
        // read as 70 below only because the strip takes over after the landing.
        EXPECT_EQ(KeyAt(flight, track + "Width", row.frames), "75");
        EXPECT_EQ(KeyAt(flight, track + "Image", row.frames + 1), ownImage);
        EXPECT_EQ(Int("saw_in_scene", "Visible"), 0);
        EXPECT_TRUE(Inventory().IsWidgetFlying(game.FindWidget("inventory_saw")));
        EXPECT_EQ(Text("inventory_saw", "Image"), Text("saw_in_scene", "Image"));
        game.RunFrames(1);
        EXPECT_TRUE(Inventory().IsHudRaised()) << "the panel rises for the flight";
        // Flight frames run at 30 a second, so 45 + 3 frames are 1600 ms and 38 + 3 are 1366. The
        // three extra frames cover the last frame and the release.
        game.AdvanceMs((row.frames + 3) * 1000 / 30);
        EXPECT_FALSE(Inventory().IsWidgetFlying(game.FindWidget("inventory_saw")));
        EXPECT_EQ(Flight("saw_in_scene|flyout"), nullptr) << "released at its end";
        EXPECT_EQ(Text("inventory_saw", "Image"), ownImage);
        EXPECT_EQ(Int("inventory_saw", "Left"), 172 + 87);
        EXPECT_EQ(Int("inventory_saw", "Top"), 685);
        EXPECT_EQ(Int("inventory_saw", "Width"), 70);
        // The next row makes its scene picture under the same name, so this one is deleted first,
        // and the saw is taken out so that it can be added and fly in again.
        g_pHxManager->DeleteWidget(scene->GetName());
        game.RunFrames(1);
        Inventory().RemoveItem("inventory_saw");
    }
}

TEST_F(InventoryTest, ANewItemLandsInTheEighthSlotWhenEightAreShown) {
    Carry(8);
    Inventory().AddItem("Hatchet", kItems[8]);
    Inventory().FlyItemIn(SceneWidget("hatchet_in_scene", 400, 300), game.FindWidget(kItems[8]));
    // The strip scrolls when the flight starts, not when it lands, so the flight can aim at the
    // slot the item will really have: slot 7, at 172 + 87 * 7 = 781.
    EXPECT_EQ(Inventory().FirstVisible(), 1);
    game.AdvanceMs(2000);
    EXPECT_EQ(Int(kItems[8], "Left"), 172 + 87 * 7);
    EXPECT_EQ(Int(kItems[0], "zOrder"), 0);
}

TEST_F(InventoryTest, ACountedItemFliesToItsKindsSlotAndCountsOnlyWhenItHasLanded) {
    Inventory().AddItem("Crystal Shard", kShards[0]);
    Inventory().AddItem("Crystal Shard", kShards[1]);
    Carry(2);
    EXPECT_EQ(Text("InvItem_Cnt1", "Text"), "2");
    Inventory().AddItem("Crystal Shard", kShards[2]);
    // The shards were added before the other items, so their kind holds slot 0 and the third shard
    // has to aim at 172. It has a picture of its own during the flight; once landed it is hidden
    // behind the kind's one picture, and the number goes from 2 to 3.
    Inventory().FlyItemIn(SceneWidget("shard_in_scene", 600, 200), game.FindWidget(kShards[2]));
    const AnimationContainer* flight = Flight("shard_in_scene|flyout");
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(KeyAt(flight, std::string(kShards[2]) + "|Left", flight->endFrame), "172") << "the kind's slot";
    game.AdvanceMs(500);
    EXPECT_EQ(Int(kShards[2], "Visible"), 1) << "it shows while it flies";
    EXPECT_EQ(Text("InvItem_Cnt1", "Text"), "2");
    game.AdvanceMs(1500);
    EXPECT_EQ(Text("InvItem_Cnt1", "Text"), "3");
    EXPECT_EQ(Int(kShards[2], "Visible"), 0);
}

TEST_F(InventoryTest, ACountedItemWhoseSlotIsOutOfViewScrollsItIntoView) {
    Inventory().AddItem("Crystal Shard", kShards[0]);
    Inventory().AddItem("Crystal Shard", kShards[1]);
    Carry(9);
    RaisePanel();
    game.Click("GAMEMENU_RArrow");
    game.Click("GAMEMENU_RArrow");
    // The shards take one slot and Carry adds nine, so ten entries leave 10 - 8 = 2 as the
    // furthest scroll. The shards' slot 0 is then out of view, and the flight has to bring it back
    // first.
    ASSERT_EQ(Inventory().FirstVisible(), 2);
    Inventory().AddItem("Crystal Shard", kShards[2]);
    Inventory().FlyItemIn(SceneWidget("shard_in_scene", 600, 200), game.FindWidget(kShards[2]));
    EXPECT_EQ(Inventory().FirstVisible(), 0);
    game.AdvanceMs(2000);
    EXPECT_EQ(Text("InvItem_Cnt1", "Text"), "3");
}

TEST_F(InventoryTest, AnItemLetGoFliesBackToTheSlotTheStripShowsItIn) {
    struct Row {
        const char* what;
        int left, top;
        int frames;
    };
    const Row rows[] = {{"from 30 pixels", 346 - 35 + 30, 648, 3}, {"from far", 800, 200, 22}};
    Inventory().AddItem("Crystal Shard", kShards[0]);
    Inventory().AddItem("Crystal Shard", kShards[1]);
    Carry(2);
    // The saw is the fourth item carried but shows in the third slot.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        hxWidget* saw = game.FindWidget("inventory_saw");
        saw->SetIntByName("Left", row.left, 0);
        saw->SetIntByName("Top", row.top, 0);
        Inventory().FlyItemBack(saw);
        const AnimationContainer* flight = Flight("inventory_saw|flyout");
        ASSERT_NE(flight, nullptr);
        // The flight's length follows the distance: 3 frames for 30 pixels, 22 from across the
        // screen. No pulses come first, unlike a fly-in, whose shortest flight takes 38.
        EXPECT_EQ(flight->endFrame, row.frames);
        // The two shards share slot 0 and the lantern has slot 1, so the saw goes to slot 2, at
        // 172 + 87 * 2 = 346. Counting carried items instead would send it to the fourth slot, at
        // 433.
        EXPECT_EQ(KeyAt(flight, "inventory_saw|Left", row.frames), "346");
        game.AdvanceMs(1000);
        EXPECT_EQ(Int("inventory_saw", "Left"), 172 + 87 * 2);
    }
}

TEST_F(InventoryTest, FlightsEndCleanlyWhateverStopsThem) {
    Carry(2);
    hxWidget* lantern = game.FindWidget("inventory_lantern");
    {
        SCOPED_TRACE("a second flight of one picture ends the first");
        Inventory().FlyItemBack(lantern);
        Inventory().FlyItemBack(lantern);
        EXPECT_NE(Flight("inventory_lantern|flyout"), nullptr);
        // A second flight registered beside the first would need another name. Finding the plain
        // name alone shows that the first was ended and its name freed before the second began.
        EXPECT_EQ(Flight("inventory_lantern|flyout#2"), nullptr);
        game.AdvanceMs(1000);
        EXPECT_FALSE(Inventory().IsFlying());
        EXPECT_EQ(Flight("inventory_lantern|flyout"), nullptr);
    }
    {
        SCOPED_TRACE("an empty picture flies");
        Inventory().AddItem("Bowl", "inventory_bowl");
        // A picture of 0 x 0 gives the pulses and the growth nothing to scale from; the bowl must
        // still arrive in its slot.
        Inventory().FlyItemIn(SceneWidget("dot", 500, 100, 0, 0), game.FindWidget("inventory_bowl"));
        game.AdvanceMs(2000);
        EXPECT_EQ(Int("inventory_bowl", "Left"), 172 + 87 * 2);
    }
    {
        SCOPED_TRACE("a fly-back during a fly-in keeps its own way");
        Inventory().AddItem("Knife", "inventory_knife");
        Inventory().FlyItemIn(SceneWidget("knife_in_scene", 500, 100), game.FindWidget("inventory_knife"));
        // The lantern is moved far from its slot so that its way back takes longer than the 300 ms
        // below. The strip goes on being laid out for the knife's flight, and a layout that
        // included the lantern would put it at 172 at once.
        lantern->SetIntByName("Left", 700, 0);
        lantern->SetIntByName("Top", 100, 0);
        Inventory().FlyItemBack(lantern);
        game.AdvanceMs(300);
        EXPECT_NE(Int("inventory_lantern", "Left"), 172) << "not put back in its slot mid-way";
        game.AdvanceMs(2000);
    }
    {
        SCOPED_TRACE("leaving the scene stops them");
        Inventory().FlyItemBack(lantern);
        Inventory().FlyItemIn(SceneWidget("saw_in_scene", 500, 100), game.FindWidget("inventory_saw"));
        // Another location: its strip shows the items (a mini-game's panel shows its rules).
        game.EnterState(STATE_SCREEN_01 + 5); // the swamp
        // Read right after the new state is entered, before time passes: the flights are stopped
        // by leaving, not by running out. The saw is then expected in slot 1 as if it had landed.
        EXPECT_FALSE(Inventory().IsFlying());
        game.AdvanceMs(2000);
        EXPECT_EQ(Int("inventory_saw", "Left"), 172 + 87);
    }
}

TEST_F(InventoryTest, ThePanelRisesNearTheMouseAndFallsASecondAfterItLeaves) {
    struct Row {
        const char* what;
        int x, y;
        bool raises;
    };
    // The strip raises the panel for x from 121 to 907, both ends included, and the pixel beyond
    // each end doesn't. Downwards, 740 is still too high and 745 is low enough.
    const Row rows[] = {{"over the strip's bottom", 512, 745, true},   {"at the strip's left end", 121, 745, true},
                        {"at its right end", 907, 745, true},           {"left of it", 120, 745, false},
                        {"right of it", 908, 745, false},               {"higher up", 512, 740, false}};
    Carry(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        game.MoveToAt(500, 300);
        // Longer than the second the panel waits after the pointer has left, plus its fall, so
        // each row starts from a lowered panel.
        game.AdvanceMs(1500);
        ASSERT_FALSE(Inventory().IsHudRaised());
        game.MoveToAt(row.x, row.y);
        game.RunFrames(1);
        EXPECT_EQ(Inventory().IsHudRaised(), row.raises);
    }
    {
        SCOPED_TRACE("the band above the strip's bottom keeps it up");
        RaisePanel();
        // A pointer at 700 wouldn't raise the panel, as 740 already doesn't, but it keeps a raised
        // one up. The two limits differ so that the pointer can move over the items without the
        // panel falling.
        game.MoveToAt(512, 700);
        game.AdvanceMs(3000);
        EXPECT_TRUE(Inventory().IsHudRaised());
        game.MoveToAt(512, 600);
        // Still up after 900 ms and down after 1200: the wait of one second lies between the two
        // readings.
        game.AdvanceMs(900);
        EXPECT_TRUE(Inventory().IsHudRaised());
        game.AdvanceMs(300);
        EXPECT_FALSE(Inventory().IsHudRaised());
    }
    {
        SCOPED_TRACE("not while an item is in the hand");
        RaisePanel();
        game.App().mCursor.AttachWidget(game.FindWidget("inventory_lantern"), TGameCursor::kStay, true);
        game.MoveToAt(512, 300);
        game.AdvanceMs(2000);
        EXPECT_TRUE(Inventory().IsHudRaised());
        game.App().mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
        game.AdvanceMs(1200);
        EXPECT_FALSE(Inventory().IsHudRaised());
    }
    {
        SCOPED_TRACE("not while an item flies in");
        Inventory().AddItem("Saw", "inventory_saw");
        Inventory().FlyItemIn(SceneWidget("saw_in_scene", 500, 100), game.FindWidget("inventory_saw"));
        // The pointer is still off the strip from the block before. At 1400 ms the wait of one
        // second would be over, so it is the flight that holds the panel up; once it has ended,
        // the panel falls.
        game.AdvanceMs(1400);
        EXPECT_TRUE(Inventory().IsHudRaised());
        game.AdvanceMs(2000);
        EXPECT_FALSE(Inventory().IsHudRaised());
    }
}

// Lowered, the panel shows its edge with the raise button at the bottom of the screen and
// nothing of the strip; raised by the player's ways, it shows the strip, the arrows, and
// through them the items past the eighth, drawn in their slots and taken by a press. The
// plain scene is entered from the faded-in main menu, so that the screen shows its colours.
TEST(InventoryOnScreen, ALoweredPanelHidesTheStripAndARaisedOneReachesTheNinthItem) {
    // The list of missing data is shared by the whole program, so it is emptied first; the loop at
    // the end then reports only what this test asked for and didn't find.
    Zestra::ClearMissingData();
    testing_support::GameDriver::Options options;
    options.player = "Tester";
    testing_support::GameDriver game(options);
    game.OpenMainMenu();
    EnterPlainScene(game);
    TInventory& inventory = game.App().mInventory;
    auto number = [&](const std::string& widget, const char* property) {
        return std::atoi(game.Property(widget, property).c_str());
    };
    // The sample pictures are painted in one colour for each role. The top byte is masked off here
    // and in the comparison below, so only the colour itself counts.
    const uint32_t item = sampledata::RoleColour("inventory") & 0xFFFFFF;
    // Whether the item's picture is drawn in its slot (inside its scaled box, past the border).
    auto drawnAt = [&](const std::string& widget) {
        game.Present();
        const int left = number(widget, "Left"), top = number(widget, "Top");
        // The bounds are checked before the pixel is read: a strip below the screen has a top of
        // 768 or more, and the && then skips a read outside the screen.
        return number(widget, "Visible") == 1 && top + 75 <= 768 &&
               (game.ShownPixelAt(left + 12, top + 12) & 0xFFFFFF) == item;
    };
    const struct {
        const char* way;
        int carried;
        std::function<void()> raise;
    } rows[] = {
        {"the bottom edge", 9, [&] { game.MoveToAt(300, 760); }},
        {"the raise button", 10, [&] { game.Click("GAMEMENU_TARGETINVOPEN"); }},
    };
    ClickRecorder scene;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.way);
        // Clears what the row before carried. In the first row nothing is carried yet, and
        // removing names that aren't there changes nothing.
        for (const char* carried : kItems)
            inventory.RemoveItem(carried);
        for (int k = 0; k < row.carried; ++k)
            inventory.AddItem(std::string("Item ") + kItems[k], kItems[k]);
        game.MoveToAt(512, 300);
        game.AdvanceMs(1500);
        ASSERT_FALSE(inventory.IsHudRaised());
        for (const char* widget : {"inventory_lantern", "inventory_wrench"})
            EXPECT_FALSE(drawnAt(widget)) << widget << " shows on a lowered panel";
        EXPECT_GE(number("inventory_lantern", "Top"), 768) << "the strip is below the screen";
        EXPECT_EQ(number("GAMEMENU_RArrow", "Visible"), 0);
        EXPECT_EQ(number("GAMEMENU_TARGETINVOPEN", "Visible"), 1);
        EXPECT_GT(number("GAMEMENU_TARGETINVOPEN", "Top"), 700) << "the button stands on the lowered edge";
        EXPECT_LE(number("GAMEMENU_TARGETINVOPEN", "Top") + number("GAMEMENU_TARGETINVOPEN", "Height"), 768);

        row.raise();
        game.AdvanceMs(500);
        // Asks for IsHudUp and not IsHudRaised, since the latter is already true while the panel
        // is rising, when the pictures don't yet stand in their slots.
        ASSERT_TRUE(inventory.IsHudUp());
        EXPECT_EQ(number("GAMEMENU_TARGETINVCLOSE", "Visible"), 1);
        EXPECT_EQ(number("GAMEMENU_TARGETINVOPEN", "Visible"), 0);
        EXPECT_TRUE(drawnAt("inventory_lantern"));
        EXPECT_TRUE(drawnAt("inventory_wrench")) << "the eighth slot";
        EXPECT_FALSE(drawnAt("inventory_hatchet")) << "the ninth waits behind the arrow";
        ASSERT_EQ(number("GAMEMENU_RArrow", "Visible"), 1);
        EXPECT_EQ(number("GAMEMENU_LArrow", "Visible"), 1);
        // One press for each item past the eighth: one with nine carried, two with ten. The slots
        // then hold items 2 to 9 or 3 to 10, so the lantern is out of view in both rows.
        for (int k = 8; k < row.carried; ++k)
            game.Click("GAMEMENU_RArrow");
        for (int k = 8; k < row.carried; ++k)
            EXPECT_TRUE(drawnAt(kItems[k])) << kItems[k];
        EXPECT_FALSE(drawnAt("inventory_lantern")) << "scrolled out on the left";
        inventory.SetListener(&scene);
        game.Click("inventory_hatchet");
        inventory.SetListener(nullptr);
        EXPECT_EQ(scene.clicked, std::vector<std::string>{"inventory_hatchet"});
        // The recorder serves both rows, so it is emptied or the second row would find two clicks.
        scene.clicked.clear();

        game.Click("GAMEMENU_TARGETINVCLOSE");
        game.AdvanceMs(500);
        EXPECT_FALSE(inventory.IsHudRaised());
        EXPECT_FALSE(drawnAt("inventory_hatchet")) << "lowered again";
        EXPECT_EQ(number("GAMEMENU_TARGETINVOPEN", "Visible"), 1);
        EXPECT_EQ(number("GAMEMENU_RArrow", "Visible"), 0);
    }
    for (const std::string& line : Zestra::MissingDataList())
        ADD_FAILURE() << "missing: " << line;
}

// The name of the item under the pointer is read whole with eight items carried: drawn over
// the strip's other items, beside the pointer where it lies over the next slots, and on the
// screen, whether the panel stood raised or rose under the pointer at the screen's bottom.
TEST(InventoryOnScreen, TheHoveredItemsNameIsDrawnWholeOverTheStrip) {
    Zestra::ClearMissingData();
    testing_support::GameDriver::Options options;
    options.player = "Tester";
    testing_support::GameDriver game(options);
    game.OpenMainMenu();
    EnterPlainScene(game);
    TInventory& inventory = game.App().mInventory;
    auto number = [&](const std::string& widget, const char* property) {
        return std::atoi(game.Property(widget, property).c_str());
    };
    for (int k = 0; k < 8; ++k)
        inventory.AddItem(std::string("Item ") + kItems[k], kItems[k]);
    const std::string hovered = kItems[5]; // its name over the seventh and eighth slots
    // The middle of slot 5: 172 + 435 + 35 = 642, where 35 is half an item's width.
    const int slotX = 172 + 5 * 87 + 35;
    const struct {
        const char* way;
        std::function<void()> hover;
    } rows[] = {
        {"raised by its button", [&] {
             game.Click("GAMEMENU_TARGETINVOPEN");
             game.AdvanceMs(500);
             game.MoveTo(hovered);
         }},
        {"risen under the pointer at the bottom", [&] {
             game.MoveToAt(slotX, 752);
             game.AdvanceMs(500);
             // The first move only raises the panel. This one, two pixels on and still in the same
             // slot, is the first pointer movement after the panel stands with the item under it.
             game.MoveToAt(slotX + 2, 752);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.way);
        game.MoveToAt(512, 300);
        game.AdvanceMs(1500);
        ASSERT_FALSE(inventory.IsHudRaised());
        row.hover();
        ASSERT_TRUE(inventory.IsHudUp());
        ASSERT_EQ(number("GAMEMENU_itemname", "Visible"), 1);
        const std::string text = game.Property("GAMEMENU_itemname", "Text");
        ASSERT_EQ(text, "Item " + hovered);
        game.Present();
        // Keeps the whole screen row by row, with pixel (x, y) at y * 1024 + x, to compare with
        // the same screen after the name is gone.
        std::vector<uint32_t> named(1024 * 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                named[size_t(y) * 1024 + size_t(x)] = game.ShownPixelAt(x, y);
        // The same screen without the name: the pointer off the strip, the panel not yet falling.
        const int left = number("GAMEMENU_itemname", "Left"), top = number("GAMEMENU_itemname", "Top");
        const int width = number("GAMEMENU_itemname", "Width"), height = number("GAMEMENU_itemname", "Height");
        // Moving off hides the name at once, but the panel waits a second before it falls. No time
        // is advanced before the next picture, so inside the name's box the two screens differ
        // only where the name was drawn.
        game.MoveToAt(512, 300);
        ASSERT_EQ(number("GAMEMENU_itemname", "Visible"), 0);
        game.Present();
        EXPECT_LE(top + height, 768) << "the name's box (top " << top << ") runs off the screen";
        // Where its letters stand, centred in its box: a column without any of them as wide
        // as a slot's picture is one the name is hidden under.
        auto* label = dynamic_cast<hxTextLabel*>(game.FindWidget("GAMEMENU_itemname"));
        ASSERT_NE(label, nullptr);
        Zestra::ImageFont* font = g_pHxResourceCache->GetFont(label->fontName);
        ASSERT_NE(font, nullptr);
        // The text is measured in the label's own font and centred in its box: in a box 200 wide,
        // a text of 120 would start 40 from the left. The columns outside it are left out, as they
        // are bare anyway.
        const int textWidth = font->StringWidth(text), from = left + (width - textWidth) / 2;
        int bare = 0, widest = 0, inked = 0;
        for (int x = std::max(from, 0); x < std::min(from + textWidth, 1024); ++x) {
            bool any = false;
            for (int y = std::max(top, 0); y < std::min(top + height, 768); ++y)
                any = any || game.ShownPixelAt(x, y) != named[size_t(y) * 1024 + size_t(x)];
            // Counts the run of columns without a changed pixel and starts again at each one with
            // ink. For ink, bare, bare, ink the run goes 0, 1, 2, 0, giving a widest of 2 and 2
            // inked. Gaps between letters and words count as bare too, so the limit below is 20
            // columns and not 0.
            bare = any ? 0 : bare + 1;
            widest = std::max(widest, bare);
            inked += any ? 1 : 0;
        }
        EXPECT_GT(inked, textWidth / 2) << "the name \"" << text << "\" is hardly drawn";
        EXPECT_LT(widest, 20) << "the name \"" << text << "\" (" << from << " to " << from + textWidth
                              << ") is covered over " << widest << " columns";
    }
    for (const std::string& line : Zestra::MissingDataList())
        ADD_FAILURE() << "missing: " << line;
}

// A press aimed at a button of the lowered edge lands on it: the pointer resting there
// does not raise the panel first and put an item under the press.
TEST_F(InventoryTest, APressAimedAtTheLoweredEdgesButtonsLandsOnThem) {
    Carry(8);
    ClickRecorder scene;
    // The journal last: it covers the panel.
    for (const char* button : {"GAMEMENU_TARGETINVOPEN", "GAMEMENU_map", "GAMEMENU_text_inventory_light2",
                               "GAMEMENU_case", "GAMEMENU_task"}) {
        SCOPED_TRACE(button);
        game.MoveToAt(512, 300);
        game.AdvanceMs(1500);
        ASSERT_FALSE(Inventory().IsHudRaised());
        const int x = Int(button, "Left") + Int(button, "Width") / 2, y = Int(button, "Top") + Int(button, "Height") / 2;
        game.MoveToAt(x, y);
        // Rests the pointer long enough for a rise to begin, then checks that none did; a raised
        // panel would put an item where the button was.
        game.AdvanceMs(400);
        EXPECT_FALSE(Inventory().IsHudRaised()) << "the pointer on the button raised the panel";
        Inventory().SetListener(&scene);
        game.ClickAt(x, y);
        Inventory().SetListener(nullptr);
        // The message is built only when the expectation fails, that is when a click was recorded,
        // so front() isn't called on an empty list.
        EXPECT_TRUE(scene.clicked.empty()) << "the press took " << scene.clicked.front();
        scene.clicked.clear();
    }
}

TEST_F(InventoryTest, ThePanelStaysUpForAListOrObjectiveAndTheJournalTakesItDown) {
    Carry(1);
    {
        SCOPED_TRACE("its buttons");
        game.Click("GAMEMENU_TARGETINVOPEN");
        EXPECT_TRUE(Inventory().IsHudRaised());
        // The close button lowers the panel at once, without the second's wait that follows the
        // pointer leaving the strip.
        game.Click("GAMEMENU_TARGETINVCLOSE");
        EXPECT_FALSE(Inventory().IsHudRaised());
    }
    {
        SCOPED_TRACE("a hidden-object list");
        game.App().mObjectList.AddItem("Bird", 1, 1, false);
        game.AdvanceMs(100);
        EXPECT_TRUE(Inventory().IsHudRaised());
        // The panel rose for the list without the pointer's help, and while the list has items the
        // close button can't undo that. The 3000 ms also show that the usual wait doesn't lower
        // it.
        game.Click("GAMEMENU_TARGETINVCLOSE");
        game.AdvanceMs(3000);
        EXPECT_TRUE(Inventory().IsHudRaised()) << "the close button does nothing in a hidden-object scene";
        game.App().mObjectList.ClearItems();
    }
    {
        SCOPED_TRACE("an objective");
        game.App().mInGameMenu.SetFinalAction("Turn the rings");
        game.AdvanceMs(3000);
        EXPECT_TRUE(Inventory().IsHudRaised());
        game.App().mInGameMenu.SetFinalAction("");
        // With the objective gone, nothing holds the panel up, and it falls after the usual
        // second.
        game.AdvanceMs(1200);
        EXPECT_FALSE(Inventory().IsHudRaised());
    }
    {
        SCOPED_TRACE("the journal");
        RaisePanel();
        game.App().mInGameMenu.OpenJournal(nullptr);
        game.RunFrames(2);
        EXPECT_FALSE(Inventory().IsHudRaised());
        game.App().mInGameMenu.CloseJournal(nullptr);
    }
}

// The journal opened from the lowered or the raised panel takes the whole panel down, its
// lower button too, with no item taken by the press.
TEST_F(InventoryTest, TheJournalTakesThePanelDownWithItsLowerButton) {
    game.App().AddTask("task_loc_01_demon_cart");
    Carry(8);
    game.MoveToAt(512, 300);
    game.AdvanceMs(1500);
    game.Click("GAMEMENU_task");
    game.AdvanceMs(800);
    EXPECT_TRUE(game.App().mInGameMenu.IsJournalOpen());
    // Nothing in the hand means that the press reached the journal's button alone and picked up
    // none of the eight items.
    EXPECT_EQ(game.App().mCursor.GetAttachedWidget(), nullptr);
    game.Click("GAMEMENU_task");
    game.AdvanceMs(800);
    ASSERT_FALSE(game.App().mInGameMenu.IsJournalOpen());

    RaisePanel();
    game.Click("GAMEMENU_task");
    game.AdvanceMs(800);
    ASSERT_TRUE(game.App().mInGameMenu.IsJournalOpen());
    EXPECT_EQ(game.App().mCursor.GetAttachedWidget(), nullptr);
    EXPECT_FALSE(Inventory().IsHudRaised());
    EXPECT_EQ(Int("GAMEMENU_TARGETINVCLOSE", "Visible"), 0) << "the lower button hangs over the lowered panel";
    EXPECT_EQ(Int("GAMEMENU_TARGETINVOPEN", "Visible"), 1);
}

TEST_F(InventoryTest, HiddenPanelTakesTheItemsAlongAndComesBack) {
    Carry(2);
    Inventory().HidePanel();
    game.RunFrames(1);
    // The panel is hidden by an offset of 2000, far more than the screen's height of 768, and not
    // by its own Top, so showing it again needs only the offset set back to 0. The items are
    // hidden by their Visible property instead.
    EXPECT_EQ(Int("GAMEMENU_coulisse", "OffsetTop"), 2000);
    EXPECT_EQ(Int("inventory_lantern", "Visible"), 0);
    game.MoveToAt(512, 750);
    game.RunFrames(2);
    EXPECT_FALSE(Inventory().IsHudRaised()) << "the mouse does not raise a hidden panel";
    Inventory().ShowPanel();
    game.RunFrames(1);
    EXPECT_EQ(Int("GAMEMENU_coulisse", "OffsetTop"), 0);
    EXPECT_EQ(Int("inventory_lantern", "Visible"), 1);
}

// A hidden panel's strip at rest is left alone like a shown one: no more is painted again
// than with the panel shown, and the items come back in their slots with the panel.
TEST_F(InventoryTest, AHiddenPanelAtRestPaintsNoMoreThanAShownOne) {
    Carry(3);
    // Counts the frames presented over a span of time while the game runs as the program does,
    // where a screen at rest need not be painted again. The half second before the count keeps the
    // end of earlier movements out of it.
    auto framesIn = [this](int ms) {
        game.RunAsProgramMs(500); // what was moving settles
        const int before = game.FramesPresented();
        game.RunAsProgramMs(ms);
        return game.FramesPresented() - before;
    };
    // The shown panel is measured first and serves as the limit, so the test doesn't depend on how
    // many frames the rest of the scene needs.
    const int shown = framesIn(1000);
    Inventory().HidePanel();
    EXPECT_LE(framesIn(1000), shown);
    EXPECT_EQ(Int(kItems[1], "Visible"), 0);
    Inventory().ShowPanel();
    game.RunAsProgramMs(500);
    EXPECT_EQ(Int(kItems[1], "Visible"), 1);
    EXPECT_EQ(Int(kItems[1], "Left"), 172 + 87 * 1);
}

TEST(InventorySave, TheItemsComeBackInOrderWithTheirFlagsAndCountedKindsRegroup) {
    Zestra::ClearMissingData();
    // Both drivers share this profile, so the second one finds the save written by the first. The
    // first driver ends with its block, before the second starts, so that it can't write to the
    // save while the other game runs.
    auto profile = std::make_shared<testing_support::GameProfile>();
    testing_support::GameDriver::Options options;
    options.player = "Tester";
    std::string saved;
    {
        testing_support::GameDriver game(profile, options);
        game.EnterState(STATE_SCREEN_01);
        TInventory& inventory = game.App().mInventory;
        inventory.AddItem("Lantern", "inventory_lantern", "", true);
        inventory.AddItem("Crystal Shard", kShards[0]);
        inventory.AddItem("Saw", "inventory_saw");
        inventory.AddItem("Crystal Shard", kShards[1]);
        // The lantern is already carried, so this call changes nothing: the entry keeps its first
        // name, its place and the flag given at first.
        inventory.AddItem("Lantern again", "inventory_lantern");
        // Objects are kept apart from items: the map is found by HasObject below but isn't among
        // Items(), and it takes no slot.
        inventory.AddObject("Old map", "map_on_table");
        ASSERT_TRUE(game.Save());
        saved = game.SaveSection("Inventory");
    }
    EXPECT_NE(saved.find("inventoryWidgetName=\"inventory_lantern\" bCloseInventory=\"1\""), std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("Lantern again"), std::string::npos) << "one entry per widget, the first name kept";

    testing_support::GameDriver again(profile, options);
    ASSERT_TRUE(again.Reload());
    const TInventory& inventory = again.App().mInventory;
    std::vector<std::string> names;
    for (const TInventoryItem& item : inventory.Items())
        names.push_back(item.inventoryWidgetName + (item.bCloseInventory ? " (closes)" : ""));
    // The shards come back as separate entries in their old places, with the saw between them;
    // they are grouped only for display. The slots are then lantern, shards, saw, which puts the
    // number 2 in the second counter and the saw at 346.
    EXPECT_EQ(names, (std::vector<std::string>{"inventory_lantern (closes)", kShards[0], "inventory_saw", kShards[1]}));
    EXPECT_TRUE(inventory.HasObject("map_on_table"));
    again.RunFrames(1);
    EXPECT_EQ(again.Property("InvItem_Cnt2", "Text"), "2");
    EXPECT_EQ(std::atoi(again.Property("inventory_saw", "Left").c_str()), 172 + 87 * 2);
    ASSERT_TRUE(again.Save());
    // Saving the loaded game must give the same text again, so an item, flag or order lost in
    // loading would show here even if no check above covers it.
    EXPECT_EQ(again.SaveSection("Inventory"), saved);
    EXPECT_EQ(testing_support::MissingDataReport(), "");
}

} // namespace inventory_test
