// The search of a hidden-object scene played with real clicks: each piece found shows the
// found effect where it lies, flies to its list entry (or into the inventory), is
// counted, and the list completes once; the fly-out's keys; the random choice of items;
// the click lock.
#include "engine/anim/AnimationContainer.h"
#include "game/menu/Menu.h"
#include "game/gameplay/FlightArc.h"
#include "platform/Random.h"
#include "tests/game/gameplay/SearchTest.h"

#include <algorithm>
#include <cmath>

namespace search_flow_test {

using SearchFlowTest = SearchTest;

TEST_F(SearchFlowTest, ASearchIsPlayedToItsEnd) {
    RegisterSearch();
    EXPECT_EQ(Text("HOList_Item1", "Text"), "vase(0/3)");
    EXPECT_EQ(Text("HOList_Item3", "Text"), "key");

    // Not yet to be taken.
    game.Click("i_ring");
    EXPECT_EQ(search.calls, std::vector<std::string>{"inaccessible i_ring"});
    EXPECT_EQ(Registered("i_ring|flyout"), nullptr);

    // The found effect at the piece's centre on the screen (its layer is scrolled by -200),
    // the pick-up sound, the shade gone, the piece restyled for its flight in layer 0.
    game.Click("i_vase1");
    EXPECT_TRUE(Playing(4));
    EXPECT_EQ(Int("FX_found", "Left"), 300 + 30 - 200 - 101 / 2);
    EXPECT_EQ(Int("FX_found", "Top"), 200 + 20 - 61 / 2);
    EXPECT_EQ(Int("i_vase1_sh", "Visible"), 0);
    EXPECT_EQ(Int("i_vase1", "Layer"), 0);
    EXPECT_EQ(Int("i_vase1", "zOrder"), 64);
    EXPECT_EQ(Text("i_vase1", "OnClickCallback"), "");

    // Bound for the inventory: above the panel, and ten frames longer to fade its tint.
    game.Click("i_key");
    EXPECT_EQ(Int("i_key", "zOrder"), 140);
    for (const char* piece : {"i_vase1", "i_key"}) {
        SCOPED_TRACE(piece);
        const AnimationContainer* flight = Registered(std::string(piece) + "|flyout");
        ASSERT_NE(flight, nullptr);
        const int n = Keys(flight, std::string(piece) + "|Left").rbegin()->first;
        EXPECT_EQ(flight->endFrame, n + (piece == std::string("i_key") ? 10 : 0));
        EXPECT_EQ(Registered(std::string("p_") + piece + "|flyout")->endFrame, flight->endFrame + 30);
    }
    EXPECT_EQ(Keys(Registered("i_key|flyout"), "i_key|Color").rbegin()->second, "0x00ffffff");

    game.Click("i_vase2");
    game.Click("i_vase3");
    search.SetHiddenObjectAccessible("i_ring");
    game.Click("i_ring");
    // Every counted piece is clicked, but they are still in the air.
    EXPECT_EQ(search.calls.size(), 1u);
    FinishFlights();

    // Each arrived once (the nearest first); the leaf ("*") never counted; completion
    // came once, after the success sound, when the last piece arrived.
    std::vector<std::string> arrived(search.calls.begin() + 1, search.calls.end() - 1);
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<std::string>{"found i_key", "found i_ring", "found i_vase1", "found i_vase2",
                                                 "found i_vase3", "to inventory inventory_cross"}));
    EXPECT_TRUE(search.calls.back() == "all found after 66" || search.calls.back() == "all found after 67" ||
                search.calls.back() == "all found after 68")
        << search.calls.back();
    EXPECT_EQ(Text("HOList_Item1", "Text"), "vase(3/3)");
    EXPECT_EQ(Int("HOList_Item1", "StrikeOut"), 1);
    EXPECT_EQ(search.CountFoundSubObjects("vase"), 3);
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_cross"));
    for (const char* piece : {"i_vase1", "i_vase2", "i_vase3", "i_key", "i_key_sh"})
        EXPECT_EQ(Int(piece, "Visible"), 0) << piece;
    EXPECT_EQ(Int("i_leaf", "Visible"), 1);
    EXPECT_EQ(Registered("i_vase1|flyout"), nullptr);
    EXPECT_EQ(Registered("p_i_vase1|flyout"), nullptr);
}

TEST_F(SearchFlowTest, ClicksWithAnItemHeldOrWhileLockedFindNothing) {
    RegisterSearch();
    game.App().mCursor.AttachWidget(game.FindWidget("i_leaf"), TGameCursor::kStay, false);
    game.Click("i_vase1");
    EXPECT_EQ(Registered("i_vase1|flyout"), nullptr);
    game.App().mCursor.AttachWidget(nullptr, TGameCursor::kStay, false);
    game.App().mCursor.StartClickLock();
    game.Click("i_vase1");
    EXPECT_EQ(Registered("i_vase1|flyout"), nullptr);
    game.AdvanceMs(3000);
    game.Click("i_vase1");
    EXPECT_NE(Registered("i_vase1|flyout"), nullptr);
}

// The flight's keys, for a piece 50 pixels from its end point and for the task and hint
// objects, whose flights are slower and bow above them.
class FlyOutKeysTest : public SearchTest {
protected:
    FlyOutKeysTest()
        : SearchTest({{"i_near", 257, 624, 40, 40, 0, 200}, {"t_map", 300, 300, 40, 40, 1},
                      {"h_mark", 700, 300, 40, 40, 1}}) {}
};

TEST_F(FlyOutKeysTest, KeysOfTheThreeKinds) {
    // The list's first small label is centred at (307, 684): the near piece ends at
    // (287, 664), 50 pixels away, and still takes the 100 pixels' 41 frames.
    // Task and hint objects come only from a saved state, which replaces every registry.
    TiXmlDocument saved;
    saved.Parse("<Screen><HiddenObjectGame><TaskObject widgetName=\"t_map\" taskItemName=\"map\" bVisible=\"1\" "
                "bHidden=\"0\"/><HintObject widgetName=\"h_mark\" bVisible=\"1\" bHidden=\"0\"/></HiddenObjectGame>"
                "</Screen>");
    search.LoadSceneState(saved.RootElement(), false);
    search.AddHiddenObject("comb", "i_near", 0, "", true, true, false, false);
    search.FillObjectList();
    for (const char* name : {"i_near", "t_map", "h_mark"})
        game.Click(name);

    struct Row {
        const char* widget;
        int left, top;      // where it starts, on the screen
        int endX, endY;     // the shrunk object's top-left corner at the end
        int n, m;           // end and fade frames
        bool listArc;       // the list's arc, else points 100 px above the object
        const char* layer;  // "Layer" during the flight
    };
    const auto far = [](int x0, int y0, int x1, int y1, double factor) {
        return int(std::max(std::hypot(x1 - x0, y1 - y0), 100.0) * factor + 35);
    };
    const int taskN = far(300, 300, -20, 680, 0.1), hintN = far(700 - 200, 300, 940, 680, 0.1);
    const Row rows[] = {
        {"i_near", 257, 624, 287, 664, 41, 38, true, "0"},
        // The task object keeps its place in its layer, the hint object moves to layer 0.
        {"t_map", 300, 300, -20, 680, taskN, (taskN - 30) / 2 + 30, false, "0"},
        {"h_mark", 700 - 200, 300, 940, 680, hintN, int((hintN - 35) * 0.6 + 35), false, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widget);
        const std::string w = row.widget;
        const AnimationContainer* flight = Registered(w + "|flyout");
        const AnimationContainer* trail = Registered("p_" + w + "|flyout");
        ASSERT_NE(flight, nullptr);
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(Text(w, "Layer"), row.layer);
        EXPECT_EQ(Int(w, "zOrder"), w == "i_near" ? 64 : 240);
        EXPECT_EQ(flight->endFrame, row.n);
        EXPECT_EQ(trail->endFrame, row.n + 30);
        const std::string left = std::to_string(row.left), top = std::to_string(row.top);
        const std::string swollenLeft = std::to_string(row.left - 6), swollenTop = std::to_string(row.top - 6);
        EXPECT_EQ(Keys(flight, w + "|Width"),
                  (std::map<int, std::string>{{0, "40"}, {8, "52"}, {17, "40"}, {26, "52"}, {35, "40"}, {row.n, "40"}}));
        EXPECT_EQ(Keys(flight, w + "|Color"), (std::map<int, std::string>{
                                                  {0, "0xFFFFFFFF"}, {row.m, "0xFFFFFFFF"}, {row.n, "0x00FFFFFF"}}));
        EXPECT_EQ(Keys(flight, w + "|Scale"),
                  (std::map<int, std::string>{{0, "1.00000"}, {35, "1.00000"}, {row.n, "1.00000"}}));
        std::map<int, std::string> lefts = Keys(flight, w + "|Left"), tops = Keys(flight, w + "|Top");
        EXPECT_EQ(lefts[0], left);
        EXPECT_EQ(lefts[17], left);
        EXPECT_EQ(lefts[8], swollenLeft);
        EXPECT_EQ(tops[26], swollenTop);
        EXPECT_EQ(lefts[row.n], std::to_string(row.endX));
        EXPECT_EQ(tops[row.n], std::to_string(row.endY));

        // The curve every 5 frames from 35 on, t growing by 5 / (n - 35).
        FlightArc arc(float(row.left), float(row.top), float(row.endX), float(row.endY));
        if (!row.listArc) {
            const float side = row.left < 512 ? 1.0f : -1.0f;
            arc.x[1] = float(row.left) + 100 * side;
            arc.x[2] = float(row.left) + 300 * side;
            arc.y[1] = arc.y[2] = float(row.top) - 100;
        }
        std::vector<int> curveFrames;
        float t = 0;
        for (int f = 35; f < row.n; f += 5, t += 5.0f / float(row.n - 35)) {
            curveFrames.push_back(f);
            float x, y;
            arc.At(t, x, y);
            EXPECT_EQ(lefts[f], std::to_string(int(x))) << f;
            EXPECT_EQ(tops[f], std::to_string(int(y))) << f;
            EXPECT_EQ(KeysOf(trail, "SourceX")[f], std::to_string(int(40 * 0.5f + x))) << f;
        }
        std::vector<int> frames;
        for (const auto& key : lefts)
            frames.push_back(key.first);
        std::vector<int> expected = {0, 8, 17, 26};
        expected.insert(expected.end(), curveFrames.begin(), curveFrames.end());
        expected.push_back(row.n);
        EXPECT_EQ(frames, expected);

        // The trail: visible from the fade frame on, from the object's centre to the end's.
        EXPECT_EQ(KeysOf(trail, "Opaque"), (std::map<int, std::string>{{0, "0.0"}, {row.m, "0.0"}, {row.n, "1.0"}}));
        EXPECT_EQ(KeysOf(trail, "SourceX")[0], std::to_string(row.left + 20));
        EXPECT_EQ(KeysOf(trail, "SourceY")[0], std::to_string(row.top + 20));
        EXPECT_EQ(KeysOf(trail, "SourceX")[row.n], std::to_string(row.endX + 20));
        EXPECT_EQ(KeysOf(trail, "SourceY")[row.n], std::to_string(row.endY + 20));
    }

    // Arrived: the task reaches its scene and the found list, the hint object was listed
    // at its click; both are hidden for good.
    FinishFlights();
    EXPECT_EQ(std::count(search.calls.begin(), search.calls.end(), "task map"), 1);
    EXPECT_EQ(search.taskObjectsFoundList, std::vector<std::string>{"map"});
    EXPECT_EQ(search.hintObjectsFoundList, std::vector<std::string>{"h_mark"});
    EXPECT_TRUE(search.taskObjects.at(0).bHidden);
    EXPECT_TRUE(search.hintObjects.at(0).bHidden);
    EXPECT_EQ(Int("t_map", "Visible"), 0);
    EXPECT_EQ(Int("h_mark", "Visible"), 0);
    EXPECT_EQ(Registered("t_map|flyout"), nullptr);
    EXPECT_EQ(Registered("h_mark|flyout"), nullptr);
}

TEST_F(SearchFlowTest, AWidgetWithoutSizeFliesAtItsOwnSize) {
    hxWidget* dot = Widget("i_dot", 500, 200);
    dot->SetIntByName("Width", 0, 0);
    dot->SetIntByName("Height", 0, 0);
    search.AddHiddenObject("dot", "i_dot", 0, "", true, true, false, false);
    search.FillObjectList();
    search.CollectHiddenObject("i_dot");
    const AnimationContainer* flight = Registered("i_dot|flyout");
    ASSERT_NE(flight, nullptr);
    // Its end is the list entry's centre itself, at scale 1.
    const std::map<int, std::string> lefts = Keys(flight, "i_dot|Left");
    EXPECT_EQ(lefts.rbegin()->second, "307");
    EXPECT_EQ(Keys(flight, "i_dot|Scale").rbegin()->second, "1.00000");
    FinishFlights();
    EXPECT_EQ(search.calls.back().rfind("all found after 6", 0), 0u) << search.calls.back();
}

TEST(FlightArc, InnerPointsKeepWithinTheirStripAndBowUpward) {
    struct Row {
        float x0, y0, x3, y3;
    };
    // Both directions along x, and inner points that would lie left of 0 or right of 700.
    const Row rows[] = {{100, 600, 600, 100}, {600, 100, 100, 600}, {1000, 500, 950, 100}, {-300, 200, 200, 700}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x0) + "," + std::to_string(row.y0));
        const FlightArc arc(row.x0, row.y0, row.x3, row.y3);
        const double dx = row.x3 - row.x0, dy = row.y3 - row.y0, length = std::hypot(dx, dy);
        const double nx = dx / length, ny = dy / length, h = length / 2;
        const double pushX = nx > 0 ? h * ny : -h * ny, pushY = nx > 0 ? -h * nx : h * nx;
        EXPECT_LT(pushY, 0); // upward on the screen
        for (int i : {1, 2}) {
            const double share = i == 1 ? 0.33 : 0.66;
            const double x = std::clamp(row.x0 + share * dx, 0.0, 700.0);
            EXPECT_NEAR(arc.x[i], x + pushX, 0.01) << i;
            EXPECT_NEAR(arc.y[i], row.y0 + share * dy + pushY, 0.01) << i;
        }
    }
}

TEST_F(SearchFlowTest, LimitingDropsRandomItemsWhosePiecesStayAsDecoys) {
    const char* names[] = {"vase", "leaf", "key", "ring", "comb"};
    const char* widgets[] = {"i_vase1", "i_leaf", "i_key", "i_ring", "i_vase2"};
    auto registerAll = [&] {
        search.ResetObjects(true, true, true, false);
        for (int i = 0; i < 5; ++i)
            search.AddHiddenObject(names[i], widgets[i], i, "", true, true, false, false);
        search.RefreshObjectWidgets();
    };
    auto remaining = [&] {
        std::vector<std::string> kept;
        for (const THiddenObject& item : search.hiddenObjects)
            kept.push_back(item.displayName);
        return kept;
    };
    registerAll();
    search.LimitHiddenObjects(5);
    EXPECT_EQ(remaining().size(), 5u);

    // The generator's first values after seed 1 are 41 and 18467: the first item of
    // five goes, then the third of the four left.
    game.SetSeed(1);
    search.LimitHiddenObjects(3);
    EXPECT_EQ(remaining(), (std::vector<std::string>{"leaf", "key", "comb"}));
    for (const char* decoy : {"i_vase1", "i_ring"}) {
        EXPECT_EQ(Int(decoy, "Visible"), 1) << decoy;
        EXPECT_EQ(Text(decoy, "OnClickCallback"), "") << decoy;
    }
    game.Click("i_vase1");
    EXPECT_EQ(Registered("i_vase1|flyout"), nullptr);

    registerAll();
    game.SetSeed(1);
    search.LimitHiddenObjects(3);
    EXPECT_EQ(remaining(), (std::vector<std::string>{"leaf", "key", "comb"}));

    // A limit below zero is below every size: nothing stays.
    search.LimitHiddenObjects(-1);
    EXPECT_TRUE(remaining().empty());
}

// The click lock of a hidden-object scene (the tent's search) under real presses.
class ClickLockTest : public SearchTest {
protected:
    ClickLockTest() {
        game.EnterState(kSearchState);
        g_pHxManager->LoadLayout("search.xml", false);
        scene = game.App().GetScene(kSearchState);
        scene->AddHiddenObject("vase", "i_vase1", 1, "", true, true, false, false);
        scene->AddHiddenObject("ring", "i_ring", 1, "", true, true, false, false);
        scene->AddHiddenObject("vase", "i_vase2", 1, "", true, true, false, false);
    }
    // An empty spot of the scene.
    void ClickEmpty() { game.ClickAt(900, 100); }
    bool Locked() { return game.App().mCursor.IsClickBlocked(); }

    static constexpr int kSearchState = 22; // the tent's search
};

TEST_F(ClickLockTest, SixEmptyClicksWithinTwoSecondsLockClicks) {
    struct Row {
        const char* rule;
        int difficulty;
        bool list;                  // a search is running
        const char* clicked;        // null: an empty spot
        const char* layout;         // loaded for the row
        int clicks;
        bool locked;
    };
    const Row rows[] = {
        {"at the easy level nothing locks", 1, true, nullptr, nullptr, 6, false},
        {"five clicks are allowed", 2, true, nullptr, nullptr, 5, false},
        {"a sixth locks", 2, true, nullptr, nullptr, 6, true},
        {"also at the professional level", 3, true, nullptr, nullptr, 6, true},
        {"the game menu's panel is not recorded", 3, true, "GAMEMENU_task", nullptr, 6, false},
        {"nor is a trailer's widget", 3, true, "tr101_background", "Screen\\Trailer_101\\layout.xml", 6, false},
        {"nor anything without a search", 3, false, nullptr, nullptr, 6, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        game.App().mMenu->m_Difficulty.m_iDifficulty = row.difficulty;
        scene->rapidClicks.clear();
        if (row.list)
            scene->FillObjectList();
        else
            scene->objectsList->Reset();
        if (row.layout)
            g_pHxManager->LoadLayout(row.layout, false);
        for (int i = 0; i < row.clicks; ++i)
            row.clicked ? game.Click(row.clicked) : ClickEmpty();
        EXPECT_EQ(Locked(), row.locked);
        if (row.layout)
            g_pHxManager->UnloadLayout(row.layout);
        game.AdvanceMs(3000);
        EXPECT_FALSE(Locked());
    }
}

TEST_F(ClickLockTest, HitsDoNotCountAndTheLockHoldsThreeSeconds) {
    game.App().mMenu->m_Difficulty.m_iDifficulty = 2;
    scene->FillObjectList();
    for (int i = 0; i < 4; ++i)
        ClickEmpty();
    game.Click("i_vase1");
    game.Click("i_ring");
    ClickEmpty();
    EXPECT_FALSE(Locked()); // seven clicks, five of them empty
    ClickEmpty();
    EXPECT_TRUE(Locked());
    // Locked: the piece does not react.
    game.Click("i_vase2");
    EXPECT_EQ(Registered("i_vase2|flyout"), nullptr);
    game.AdvanceMs(2900);
    EXPECT_TRUE(Locked());
    game.AdvanceMs(200);
    EXPECT_FALSE(Locked());
    game.Click("i_vase2");
    EXPECT_NE(Registered("i_vase2|flyout"), nullptr);
}

TEST_F(ClickLockTest, ClicksOlderThanTwoSecondsAreForgotten) {
    game.App().mMenu->m_Difficulty.m_iDifficulty = 3;
    scene->FillObjectList();
    // Never more than five within 2 s.
    for (int i = 0; i < 10; ++i) {
        ClickEmpty();
        game.AdvanceMs(450);
    }
    EXPECT_FALSE(Locked());
    ClickEmpty();
    ClickEmpty();
    EXPECT_TRUE(Locked());
}

} // namespace search_flow_test
