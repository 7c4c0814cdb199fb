// The broken bridge played through the game driver: the first visit down to the island
// (whose levee then falls across a restart), the hints through the late chain, the loose
// bolt's answers and the close-up reopened from a save; its open work as a table.
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter2/BridgeRules.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "game/scenes/chapter2/Screen_09.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter2/Screen_10H1.h"
#include "game/scenes/chapter2/Screen_10P1.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter2/Screen_09Paths.h"
#include "tests/game/scenes/chapter2/Screen_10Paths.h"

#include <set>

namespace bridge_test {

using namespace testing_support;

constexpr int kRiver = 23, kBridge = 25, kIsland = 26;
const char* const kBolt = "z1_Target_use_wrench_wedge";
const char* const kLoose =
    "This bolt is too loose to unscrew the nut and bores through. I should fixate it somehow, maybe with a wedge...";
const char* const kClickBolt = "screen\\Screen_09\\zoom_1\\z1_click_bolt.xml";
const char* const kLeveeFall = "screen\\Screen_10\\levee_fall.xml";

class BridgeTest : public LocationTest {
protected:
    explicit BridgeTest(const ScenePlayer& player) : LocationTest(player) { Enter(kBridge); }

    TScreen_09& Bridge() { return SceneOf<TScreen_09>(kBridge); }
    const TPickableObject* Pickable(const std::string& name) {
        for (const TPickableObject& pickable : Bridge().pickableObjects)
            if (pickable.widgetName == name)
                return &pickable;
        return nullptr;
    }
    void CarryTo(const std::string& item, const std::string& target) {
        game.PickUpItem(item);
        game.DropItemOn(target);
    }
    // The zoom frame's opening or closing is over.
    void Settle() {
        RunWhile([&] { return game.App().mZoomFrame->IsAnimating(); });
    }
    void OpenCloseUp() {
        game.Click("Target_zoom_1");
        Settle();
        ASSERT_TRUE(Bridge().m_bZoom1);
    }
    // Taking the close-up's last item: its flourish, then it closes.
    void UntilClosed() {
        RunWhile([&] { return Bridge().m_bZoom1 || game.App().mZoomFrame->IsAnimating(); }, 600);
        EXPECT_FALSE(Bridge().m_bZoom1);
        EXPECT_FALSE(Visible("global_zoom_frame"));
        EXPECT_EQ(TargetKind(Bridge(), "Target_zoom_1"), -1);
    }
};

// The second tester, granted the trowel, wedge, wooden hammer, wrench and nail drawer on
// the bridge, the knife and hatchet on the island.
class BridgeTester : public BridgeTest {
protected:
    BridgeTester() : BridgeTest({"Mara", 1, true, "Mara"}) {}
};

class BridgePlayer : public BridgeTest {
protected:
    BridgePlayer() : BridgeTest({}) {}
};

TEST_F(BridgeTester, TheFirstVisitLeadsDownToTheIslandWhoseLeveeFallsAcrossARestart) {
    const std::vector<DriverStep> path = BridgeFirstVisitPath();
    size_t next = 0;
    RunThrough(path, next, "press wedge");
    EXPECT_TRUE(Bridge().m_bWedgeTaken);
    EXPECT_FALSE(Visible("Particle_wedge"));
    RunThrough(path, next, "carry inventory_trowel to z1_Target_use_trowel");
    EXPECT_TRUE(Bridge().m_bTrowelUsed);
    EXPECT_FALSE(Carries("inventory_trowel"));
    ASSERT_NE(Pickable("z1_long_rope"), nullptr);
    RunThrough(path, next, "press z1_long_rope");
    game.AdvanceMs(1500);
    EXPECT_TRUE(Carries("inventory_long_rope"));
    // The rope alone leaves the close-up open.
    EXPECT_TRUE(Bridge().m_bZoom1);
    EXPECT_EQ(TargetKind(Bridge(), "Target_zoom_1"), 13);
    RunThrough(path, next, "carry inventory_wedge to z1_Target_use_wrench_wedge");
    EXPECT_TRUE(Bridge().m_bWedgeUsed);
    RunThrough(path, next, "press global_zoom_frame_close_button");
    Settle();

    // The rope before the board.
    CarryTo("inventory_long_rope", "Target_Screen_10U");
    EXPECT_EQ(Message(), "I don't know where I may tie a rope firmly. It is better to put a strong board here first.");
    game.AdvanceMs(1500);
    EXPECT_TRUE(Carries("inventory_long_rope"));
    EXPECT_EQ(TargetKind(Bridge(), "Target_Screen_10"), -1);

    RunThrough(path, next, "press Target_Screen_10U");
    EXPECT_TRUE(Bridge().m_bBoardSet);
    EXPECT_EQ(TargetKind(Bridge(), "Target_Screen_10"), 2);
    EXPECT_FALSE(Visible("board0"));
    RunThrough(path, next, "carry inventory_long_rope to Target_Screen_10");
    EXPECT_TRUE(Bridge().m_bScr10Opened);
    EXPECT_EQ(TargetKind(Bridge(), "Target_Screen_10"), 5);
    EXPECT_FALSE(Carries("inventory_long_rope"));
    EXPECT_TRUE(Playing("screen\\Screen_09\\use_rope.xml"));
    Run({path.begin() + long(next), path.end()});
    ASSERT_EQ(game.State(), kIsland);

    // The island: the crossing only speaks while the tree stands; the levee refuses an
    // empty hand and the knife.
    game.Click("Target_Screen_11");
    EXPECT_EQ(Message(), "I could not cross this river it is too swift. But, maybe I'll be able to fall the tree to make "
                         "a bridge.");
    game.Click("Target_use_hatchet2");
    EXPECT_EQ(Message(), "This levee is connectred by a thik rope if I'll cut it down the levee will fall and water will "
                         "slip down. This will slip down the water in caves too, I think.");
    CarryTo("inventory_knife", "Target_use_hatchet2");
    EXPECT_EQ(Message(), "The rope is too thik for this knife. I'll better try something sharper.");
    game.AdvanceMs(1500);
    EXPECT_FALSE(SceneOf<TScreen_10>(kIsland).m_bHatchetUsed);

    const std::vector<DriverStep> levee = IslandLeveePath();
    size_t cut = 0;
    RunThrough(levee, cut, "carry inventory_hatchet2 to Target_use_hatchet2");
    TScreen_10& island = SceneOf<TScreen_10>(kIsland);
    EXPECT_TRUE(island.m_bHatchetUsed);
    EXPECT_EQ(Message(), "Now when the waters slept down the water in caves is gone too. We'll be able to go to the lower "
                         "levels of the caves.");
    EXPECT_TRUE(Playing(kLeveeFall));
    EXPECT_EQ(TargetKind(island, "Target_use_hatchet2"), -1);
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Carries("inventory_hatchet2"));

    // Left while the levee falls; the game quit and started again.
    game.AdvanceMs(40);
    LeaveBy("Target_Back", kBridge);
    EXPECT_FALSE(island.m_bLeveeFallAnimPlayed);
    SaveAndRestart("Mara", 2);
    ASSERT_EQ(game.State(), kBridge);
    EXPECT_TRUE(Bridge().m_bScr10Opened);
    EXPECT_TRUE(SceneOf<TScreen_10>(kIsland).m_bHatchetUsed);

    // Back down, the fall goes on to its end.
    LeaveBy("Target_Screen_10", kIsland);
    TScreen_10& again = SceneOf<TScreen_10>(kIsland);
    EXPECT_TRUE(Playing(kLeveeFall));
    EXPECT_FALSE(again.m_bLeveeFallAnimPlayed);
    EXPECT_NE(game.Property("10_Pereprava", "Image"), "");
    RunWhile([&] { return !again.m_bLeveeFallAnimPlayed; });
    EXPECT_TRUE(again.m_bLeveeFallAnimPlayed);
    EXPECT_EQ(game.Property("10_Pereprava", "Image"), "");

    // A save whose flag missed the fall's end: the fall is over, so the levee is down.
    ReloadEdited("Screen_10", {{"m_bLeveeFallAnimPlayed", "0"}});
    ASSERT_EQ(game.State(), kIsland);
    EXPECT_TRUE(SceneOf<TScreen_10>(kIsland).m_bLeveeFallAnimPlayed);
    EXPECT_EQ(game.Property("10_Pereprava", "Image"), "");
}

TEST_F(BridgePlayer, HintsLeadThroughTheLateChainThenDownToTheIslandWhileItHasWork) {
    auto says = [&](const char* message, const char* widget) {
        const HintAnswer hint = Hint();
        EXPECT_TRUE(hint.used) << widget;
        EXPECT_TRUE(On(hint, widget)) << widget;
        EXPECT_EQ(Message(), message) << widget;
    };
    auto pointsOnly = [&](const char* widget, bool used) {
        const HintAnswer hint = Hint();
        EXPECT_EQ(hint.used, used) << widget;
        EXPECT_TRUE(On(hint, widget)) << widget;
        EXPECT_EQ(Message(), "") << widget;
    };
    auto grant = [&](const char* item, const char* name) { Run({steps::Grant(item, name)}); };

    // Closed: the wedge and the board first.
    pointsOnly("wedge", true);
    game.Click("wedge");
    game.AdvanceMs(1500);
    pointsOnly("board0", true);
    game.Click("board0");
    game.Click("Target_Screen_10U");
    game.AdvanceMs(600);
    // The wedge's place is inside: the way in, the hint kept.
    pointsOnly("Target_zoom_1", false);

    OpenCloseUp();
    says("I should use wedge here...", kBolt);
    CarryTo("inventory_wedge", kBolt);
    // Nothing more to do inside: toward the close field, the hint kept.
    HintAnswer outside = Hint();
    EXPECT_FALSE(outside.used);
    EXPECT_TRUE(outside.pointed);
    EXPECT_EQ(outside.x, 100);
    EXPECT_EQ(outside.y, 270);
    game.Click("global_zoom_frame_close_button");
    Settle();

    // The crate, and its hammer taken at once.
    grant("inventory_naildrawer", "Nail Drawer");
    says("I should use naildrawer here...", "Target_use_naildrawer");
    CarryTo("inventory_naildrawer", "Target_use_naildrawer");
    game.AdvanceMs(1500);
    EXPECT_EQ(TargetKind(Bridge(), "Target_take_wooden_hammer"), 14);
    pointsOnly("Target_take_wooden_hammer", true);
    game.Click("Target_take_wooden_hammer");
    EXPECT_TRUE(Carries("inventory_wooden_hammer"));
    EXPECT_TRUE(Bridge().m_bWoodenHammerTaken);
    EXPECT_EQ(TargetKind(Bridge(), "Target_take_wooden_hammer"), -1);
    game.AdvanceMs(1500);
    pointsOnly("Target_zoom_1", false);

    // The bolt in turn, the door, the brush and the cobweb.
    OpenCloseUp();
    says("I should use wooden hammer here...", kBolt);
    CarryTo("inventory_wooden_hammer", kBolt);
    grant("inventory_wrench2", "Wrench");
    says("I should use wrench here...", kBolt);
    CarryTo("inventory_wrench2", kBolt);
    EXPECT_EQ(TargetKind(Bridge(), kBolt), 14);
    says("I should open the door here...", kBolt);
    game.Click(kBolt);
    EXPECT_TRUE(Bridge().m_bSmallDoorOpen);
    game.AdvanceMs(1000);
    pointsOnly("z1_use_brush", true);
    game.Click("z1_use_brush");
    game.AdvanceMs(1500);
    says("I should use brush here...", "z1_Target_use_brush");
    CarryTo("inventory_brush", "z1_Target_use_brush");
    game.AdvanceMs(1000);
    pointsOnly("z1_glove", true);

    // The moss last: the glove alone leaves the close-up open, the rope then closes it.
    grant("inventory_trowel", "Trowel");
    says("I should use trowel here...", "z1_Target_use_trowel");
    CarryTo("inventory_trowel", "z1_Target_use_trowel");
    game.AdvanceMs(1000);
    EXPECT_TRUE(Hint().used); // one of the two items
    game.Click("z1_glove");
    game.AdvanceMs(1500);
    EXPECT_TRUE(Bridge().m_bZoom1);
    EXPECT_EQ(TargetKind(Bridge(), "Target_zoom_1"), 13);
    game.Click("z1_long_rope");
    UntilClosed();
    EXPECT_TRUE(Carries("inventory_glove"));

    says("I should use rope here...", "Target_Screen_10");
    CarryTo("inventory_long_rope", "Target_Screen_10");
    game.AdvanceMs(1000);
    // Nothing left here: back, or down while the island has work. The island's own
    // searches answer no, so its work is the hatchet alone.
    Install<AnsweringScene<TScreen_10P1>>(27);
    Install<AnsweringScene<TScreen_10H1>>(28);
    pointsOnly("Target_Back", false);
    grant("inventory_hatchet2", "Hatchet");
    pointsOnly("Target_Screen_10", false);

    // The open work goes down to the island, else on to the river.
    auto& river = Install<AnsweringScene<TScreen_08>>(kRiver);
    river.answer = true;
    EXPECT_TRUE(OpenWork(Bridge()));
    EXPECT_EQ(river.asked, 0);
    game.App().mInventory.RemoveItem("inventory_hatchet2");
    EXPECT_TRUE(OpenWork(Bridge()));
    EXPECT_EQ(river.asked, 1);
    river.answer = false;
    EXPECT_FALSE(OpenWork(Bridge()));
}

TEST_F(BridgeTester, TheBoltAnswersEachItemInTurnAndTheCloseUpReopensFromASave) {
    OpenCloseUp();
    CarryTo("inventory_trowel", "z1_Target_use_trowel");
    game.AdvanceMs(1000);
    game.Click("z1_long_rope");
    game.AdvanceMs(1500);

    const struct {
        const char* item; // empty: a press with nothing held
        const char* message;
        const char* animation;
        bool kept;
    } rows[] = {
        {"", kLoose, kClickBolt, false},
        {"inventory_wooden_hammer", "I need to set wedge first...", nullptr, true},
        {"inventory_wrench2", kLoose, kClickBolt, true},
        {"inventory_wedge", "", "screen\\Screen_09\\zoom_1\\z1_use_wedge.xml", false},
        {"", "Could not hammer in a wedge tightly with my bare hands.", "screen\\Screen_09\\zoom_1\\z1_click_wedge.xml",
         false},
        {"inventory_wrench2", kLoose, kClickBolt, true},
        {"inventory_wooden_hammer", "", "screen\\Screen_09\\zoom_1\\z1_use_wooden_hammer.xml", false},
        {"", "Now I can unscrew the nut. The bolt won't bore through.", nullptr, false},
        {"inventory_wrench2", "", "screen\\Screen_09\\zoom_1\\z1_use_wrench.xml", false},
    };
    for (const auto& row : rows) {
        const std::string item = row.item;
        SCOPED_TRACE(item.empty() ? "an empty hand" : item);
        game.App().mHintWindow.ShowText("");
        if (item.empty())
            game.Click(kBolt);
        else
            CarryTo(item, kBolt);
        EXPECT_EQ(Message(), row.message);
        if (row.animation) {
            EXPECT_TRUE(Playing(row.animation));
        }
        if (!item.empty()) {
            EXPECT_EQ(Carries(item), row.kept);
        }
        game.AdvanceMs(1500); // a kept item back in its slot, the animation over
    }
    EXPECT_TRUE(Bridge().m_bWedgeUsed && Bridge().m_bWoodenHammerUsed && Bridge().m_bWrenchUsed);
    EXPECT_EQ(TargetKind(Bridge(), kBolt), 14);
    game.Click(kBolt);
    EXPECT_TRUE(Bridge().m_bSmallDoorOpen);
    EXPECT_EQ(TargetKind(Bridge(), kBolt), -1);
    game.AdvanceMs(1000);
    game.Click("z1_use_brush");
    game.AdvanceMs(1500);
    CarryTo("inventory_brush", "z1_Target_use_brush");
    EXPECT_TRUE(Bridge().m_bBrushUsed);
    game.AdvanceMs(1000);

    // Saved and loaded with the close-up open: open at once, its items as they were.
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    game.RunFrames(1);
    EXPECT_TRUE(Bridge().m_bZoom1);
    EXPECT_TRUE(Visible("global_zoom_frame"));
    EXPECT_FALSE(game.App().mZoomFrame->IsAnimating());
    for (const char* name : {"z1_glove", "z1_long_rope", "z1_use_brush"}) {
        const TPickableObject* pickable = Pickable(name);
        ASSERT_NE(pickable, nullptr) << name;
        EXPECT_FALSE(pickable->bHidden) << name;
    }
    EXPECT_TRUE(Visible("z1_glove"));
    EXPECT_EQ(TargetKind(Bridge(), kBolt), -1);
    game.AdvanceMs(600);

    // The rope taken before, the glove now: the close-up closes.
    game.Click("z1_glove");
    UntilClosed();
}

// ---- the open work, as a table ----

TEST(BridgeRules, OpenWorkIsEachStepThePlayerCanTakeNow) {
    TBridgeProgress done;
    for (bool* flag : {&done.trowelUsed, &done.longRopeTaken, &done.wedgeUsed, &done.hammerUsed, &done.wrenchUsed,
                       &done.smallDoorOpen, &done.brushTaken, &done.brushUsed, &done.gloveTaken, &done.wedgeTaken,
                       &done.boardSet, &done.nailDrawerUsed, &done.hammerTaken, &done.ropeTied})
        *flag = true;
    const struct {
        const char* what;
        void (*change)(TBridgeProgress&);
        std::set<std::string> items;
        bool closeUp, bridge;
    } rows[] = {
        {"everything done", [](TBridgeProgress&) {}, {}, false, false},
        {"everything done, the tools still carried", [](TBridgeProgress&) {},
         {"inventory_trowel", "inventory_wedge", "inventory_wooden_hammer", "inventory_wrench2", "inventory_brush",
          "inventory_naildrawer", "inventory_long_rope"},
         false, false},
        // 1: the moss and the rope.
        {"the trowel for the moss", [](TBridgeProgress& p) { p.trowelUsed = p.longRopeTaken = false; },
         {"inventory_trowel"}, true, true},
        {"the moss without a trowel", [](TBridgeProgress& p) { p.trowelUsed = p.longRopeTaken = false; }, {}, false,
         false},
        {"the rope uncovered", [](TBridgeProgress& p) { p.longRopeTaken = false; }, {}, true, true},
        // 2: the bolt, then the door.
        {"the wedge for the bolt",
         [](TBridgeProgress& p) { p.wedgeUsed = p.hammerUsed = p.wrenchUsed = p.smallDoorOpen = false; },
         {"inventory_wedge"}, true, true},
        {"the hammer for the wedge", [](TBridgeProgress& p) { p.hammerUsed = p.wrenchUsed = p.smallDoorOpen = false; },
         {"inventory_wooden_hammer"}, true, true},
        {"the hammer before the wedge",
         [](TBridgeProgress& p) { p.wedgeUsed = p.hammerUsed = p.wrenchUsed = p.smallDoorOpen = false; },
         {"inventory_wooden_hammer", "inventory_wrench2"}, false, false},
        {"the wrench for the nut", [](TBridgeProgress& p) { p.wrenchUsed = p.smallDoorOpen = false; },
         {"inventory_wrench2"}, true, true},
        {"the door to open", [](TBridgeProgress& p) { p.smallDoorOpen = false; }, {}, true, true},
        // 3: the brush, the cobweb, the glove.
        {"the brush behind the door",
         [](TBridgeProgress& p) { p.brushTaken = p.brushUsed = p.gloveTaken = false; }, {}, true, true},
        {"the brush for the cobweb", [](TBridgeProgress& p) { p.brushUsed = p.gloveTaken = false; },
         {"inventory_brush"}, true, true},
        {"the cobweb without the brush", [](TBridgeProgress& p) { p.brushUsed = p.gloveTaken = false; }, {}, false,
         false},
        {"the glove uncovered", [](TBridgeProgress& p) { p.gloveTaken = false; }, {}, true, true},
        // 4: the board and the wedge on the ground count until done.
        {"the board", [](TBridgeProgress& p) { p.boardSet = p.ropeTied = false; }, {}, false, true},
        {"the wedge on the ground", [](TBridgeProgress& p) { p.wedgeTaken = false; }, {}, false, true},
        // 5: the crate and its hammer.
        {"the nail drawer for the crate", [](TBridgeProgress& p) { p.nailDrawerUsed = p.hammerTaken = false; },
         {"inventory_naildrawer"}, false, true},
        {"the crate without a nail drawer", [](TBridgeProgress& p) { p.nailDrawerUsed = p.hammerTaken = false; }, {},
         false, false},
        {"the hammer in the open crate", [](TBridgeProgress& p) { p.hammerTaken = false; }, {}, false, true},
        // 6: the rope for the board.
        {"the rope for the board", [](TBridgeProgress& p) { p.ropeTied = false; }, {"inventory_long_rope"}, false,
         true},
        {"the board without the rope", [](TBridgeProgress& p) { p.ropeTied = false; }, {}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TBridgeProgress progress = done;
        row.change(progress);
        const THolds holds = [&](const char* item) { return row.items.count(item) == 1; };
        EXPECT_EQ(BridgeCloseUpWorkWaits(progress, holds), row.closeUp);
        EXPECT_EQ(BridgeWorkWaits(progress, holds), row.bridge);
    }
}

} // namespace bridge_test
