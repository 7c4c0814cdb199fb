// What a click on each kind of registered widget does, with real presses: the sound, the
// held item's use before the click script, pickables into the inventory, usables onto
// the cursor, task and hint objects out of the scene, inventory items into the hand;
// stencils while their item is held.
#include "game/gameplay/Inventory.h"
#include "tests/game/gameplay/SearchTest.h"

#include <functional>
#include <tinyxml.h>

namespace scene_clicks_test {

// A fixture with one widget per kind of registered object. The scene under test is search, whose
// calls list records the click scripts and combine requests it receives; the tests compare that
// record, the sounds heard, the cursor and the inventory after real presses.
class SceneClicksTest : public SearchTest {
protected:
    SceneClicksTest()
        : SearchTest({{"Target_door", 100, 100, 80, 80, 0},
                      {"Target_well", 300, 100, 80, 80, 0},
                      {"u_hammer", 500, 100, 60, 40, 0},
                      {"p_key", 100, 300, 60, 40, 0},
                      {"p_coin", 300, 300, 60, 40, 0},
                      {"t_map", 500, 300, 60, 40, 0},
                      {"h_mark", 700, 300, 60, 40, 0},
                      {"s_glow", 700, 100, 60, 40, 0}}) {
        // The task object and the hint object enter through a saved state, the targets, usables
        // and pickables through the Add methods below.
        TiXmlDocument saved;
        saved.Parse("<Screen><HiddenObjectGame><TaskObject widgetName=\"t_map\" taskItemName=\"map\" bVisible=\"1\" "
                    "bHidden=\"0\"/><HintObject widgetName=\"h_mark\" bVisible=\"1\" bHidden=\"0\"/>"
                    "</HiddenObjectGame></Screen>");
        search.LoadSceneState(saved.RootElement(), false);
        search.AddTargetObject("Target_door", 6);
        search.AddUsableObject("Target_well", "u_hammer", true, 0, false);
        // The hammer's name is already bound to Target_well, so this second binding is not kept:
        // usableObjects stays at one entry.
        search.AddUsableObject("Target_door", "u_hammer", true, 0, false);
        search.AddPickableObject("p_key", "inventory_cross", "Cross", "", true, false);
        search.AddPickableObject("p_coin", "inventory_retort_water", "Retort", "", true, false);
        search.RefreshObjectWidgets();
        // With search as listener, a press on an inventory item while another is held arrives in
        // search.calls as a combine request.
        game.App().mInventory.SetListener(&search);
        g_pHxManager->FindWidget("Screen")->SetIntByName("Layer1Width", 1024, 0);
        g_pHxManager->SetLayerScroll(0);
    }
    // A null item asks for an empty hand; a name is compared with the attached widget's, and an
    // empty hand then counts as false.
    bool Held(const char* item) {
        hxWidget* held = game.App().mCursor.GetAttachedWidget();
        return item ? held && held->GetName() == std::string(item) : !held;
    }
    // Each of the four click sounds, playing or not, as "6789" with a dash for silence.
    std::string Sounds() {
        // The position stays fixed for each sound and the digit is the effect's own number, so
        // sound 8 alone gives "--8-" and silence gives "----".
        std::string heard;
        for (int effect : {6, 7, 8, 9})
            heard += Playing(effect) ? char('0' + effect) : '-';
        return heard;
    }
    // Clears only what the sound and call checks read. The hand, the inventory and the widgets
    // carry over from step to step.
    void Quiet() {
        for (int effect : {6, 7, 8, 9})
            game.App().mSoundBank.Stop(effect);
        search.calls.clear();
    }
};

TEST_F(SceneClicksTest, EachKindOfWidgetAnswersItsClick) {
    // One row of the table: act may prepare the ground before its press, sounds is in the form
    // Sounds() returns, calls is the complete list in order, and expect checks the rest.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* sounds;
        std::vector<std::string> calls;
        std::function<void()> expect;
    };
    TInventory& inventory = game.App().mInventory;
    // The rows depend on their order: the hammer picked up in the second is used in the third, and
    // the cross won from the key is clicked, removed, regained and combined further down.
    const Step steps[] = {
        {"a target runs the click script", [&] { game.Click("Target_door"); }, "6---", {"script Target_door"}, [] {}},
        {"a usable goes onto the cursor (a second usable of its name was never registered)",
         [&] { game.Click("u_hammer"); }, "--8-", {},
         [&] {
             EXPECT_TRUE(Held("u_hammer"));
             EXPECT_EQ(search.usableObjects.size(), 1u);
         }},
        {"used on its target: the use, then the click script of the same click",
         [&] { game.Click("Target_well"); }, "6---", {"script Target_well"},
         [&] {
             EXPECT_TRUE(Held(nullptr));
             EXPECT_FALSE(search.usableObjects.at(0).bVisible);
             EXPECT_EQ(Int("u_hammer", "Visible"), 0);
             EXPECT_EQ(Int("Target_well", "Visible"), 0);
             EXPECT_EQ(FindByWidget(search.targetObjects, std::string("Target_well")), nullptr);
             // No failed use follows: nothing flies back, no message.
             game.RunFrames(5);
             EXPECT_FALSE(game.App().mCursor.IsFlyOutRunning());
             EXPECT_EQ(game.App().mHintWindow.Message(), "");
         }},
        {"a pickable flies into the inventory and is taken", [&] { game.Click("p_key"); }, "-7--", {},
         [&] {
             // The item counts as owned from the moment it takes off, while its widget is still in
             // flight; the next row relies on that flight not being over.
             EXPECT_TRUE(inventory.HasItem("inventory_cross"));
             EXPECT_TRUE(inventory.IsWidgetFlying(game.FindWidget("inventory_cross")));
             EXPECT_FALSE(search.pickableObjects[0].bVisible);
             EXPECT_EQ(Int("p_key", "Visible"), 0);
         }},
        {"an inventory item in flight is not taken", [&] { game.Click("inventory_cross"); }, "----", {},
         [&] { EXPECT_TRUE(Held(nullptr)); }},
        {"taken again, a taken pickable gives its item again",
         [&] {
             // The first cross lands before it is removed. The pickable itself is still marked as
             // taken, and taking it by name must give the item anyway.
             game.AdvanceMs(2500);
             inventory.RemoveItem("inventory_cross");
             search.TakePickableObject("p_key");
         },
         "-7--", {}, [&] { EXPECT_TRUE(inventory.HasItem("inventory_cross")); }},
        {"an inventory item goes into the hand",
         [&] {
             // The wait serves twice: an item in flight cannot be taken, and the coin's sound 7
             // must have ended, since this row expects sound 9 alone.
             game.Click("p_coin");
             game.AdvanceMs(2500); // both items land
             game.PickUpItem("inventory_cross");
         },
         "---9", {}, [&] { EXPECT_TRUE(Held("inventory_cross")); }},
        {"refused to combine, the clicked item takes the hand", [&] { game.PickUpItem("inventory_retort_water"); },
         "---9", {"combine inventory_retort_water inventory_cross"},
         [&] { EXPECT_TRUE(Held("inventory_retort_water")); }},
        {"combined by the scene, the hand stays as it is",
         [&] {
             // From here on search accepts combinations. The request names the clicked item first
             // and the held one second, the reverse of the row before, and the retort stays in the
             // hand.
             search.combine = true;
             game.PickUpItem("inventory_cross");
         },
         "---9", {"combine inventory_cross inventory_retort_water"},
         [&] { EXPECT_TRUE(Held("inventory_retort_water")); }},
        {"a task object flies out", [&] {
             // The retort is still held from the row before, so the hand is emptied first;
             // otherwise the press would come with an item in use.
             game.App().mCursor.AttachWidget(nullptr, 0, true);
             game.Click("t_map");
         },
         "-7--", {}, [&] { EXPECT_NE(Registered("t_map|flyout"), nullptr); }},
        {"a hint object flies out and is listed", [&] { game.Click("h_mark"); }, "-7--", {},
         [&] {
             EXPECT_NE(Registered("h_mark|flyout"), nullptr);
             EXPECT_EQ(search.hintObjectsFoundList, std::vector<std::string>{"h_mark"});
         }},
        {"while clicks are locked no widget answers",
         [&] {
             // The glow becomes a pickable just for this row, so that a press getting through
             // would show as a bowl in the inventory. The lock starts in the last row, so no other
             // row runs under it.
             search.AddPickableObject("s_glow", "inventory_bowl", "Bowl", "", true, false);
             game.App().mCursor.StartClickLock();
             game.Click("Target_door");
             game.Click("s_glow");
         },
         "----", {}, [&] { EXPECT_FALSE(inventory.HasItem("inventory_bowl")); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Quiet();
        step.act();
        // Sounds and calls are compared before expect runs, because expect may run further frames,
        // as the hammer's row does.
        EXPECT_EQ(Sounds(), step.sounds);
        EXPECT_EQ(search.calls, step.calls);
        step.expect();
    }
}

TEST_F(SceneClicksTest, AStencilShowsOnlyWhileItsItemIsHeld) {
    // The current scene's update runs the stencils; it hears the inventory's clicks.
    game.App().mInventory.SetListener(scene);
    TiXmlDocument saved;
    // Two stencils: s_glow belongs to the cross, t_map to a bowl that is never put into the
    // inventory here, so t_map has to stay hidden throughout.
    saved.Parse("<Screen><HiddenObjectGame><StencilObject InventoryWidget=\"inventory_cross\" Widget=\"s_glow\"/>"
                "<StencilObject InventoryWidget=\"inventory_bowl\" Widget=\"t_map\"/></HiddenObjectGame></Screen>");
    scene->LoadSceneState(saved.RootElement(), false);
    EXPECT_EQ(Int("s_glow", "Visible"), 0);
    game.App().mInventory.AddItem("Cross", "inventory_cross");
    game.App().mInventory.AddItem("Saw", "inventory_saw");
    // The cross comes twice with the saw between, so the stencil must appear, vanish for an item
    // without a stencil, and appear again.
    for (const char* held : {"inventory_cross", "inventory_saw", "inventory_cross"}) {
        game.PickUpItem(held);
        // Picking up alone does not settle the stencil; the scene's update in this frame does.
        game.RunFrames(1);
        EXPECT_EQ(Int("s_glow", "Visible"), held == std::string("inventory_cross")) << held;
        EXPECT_EQ(Int("t_map", "Visible"), 0) << held;
    }
    // An emptied hand must hide the stencil too, not just a change to another item.
    game.App().mCursor.AttachWidget(nullptr, 0, true);
    game.RunFrames(1);
    EXPECT_EQ(Int("s_glow", "Visible"), 0);
}

} // namespace scene_clicks_test
