// The locomotive's control mechanism. The bars' rules alone: what stops a bar, the cells
// a drag may reach, when the board is clear, where a bar's widget stands. Then the scene
// played by drags and presses: the verified order to the win and the lever's start of the
// train, the Part's own order leaving two bars stuck, the skip and the reset, and the bars
// kept by a saved game within their bounds.
#include "engine/ui/GameClock.h"
#include "game/scenes/chapter2/ControlBars.h"
#include "game/scenes/chapter2/Screen_12.h"
#include "game/scenes/chapter2/Screen_12P1.h"
#include "platform/WindowMessages.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_12P1Paths.h"

#include <gtest/gtest.h>
#include <utility>

namespace screen_12p1_test {

using namespace testing_support;

constexpr int kYard = 30, kControl = 32;

TBlocker Bar(int kind, int x, int y, const char* pattern) {
    TBlocker bar;
    bar.kind = kind;
    bar.pattern = pattern;
    bar.X.position = bar.X.target = float(x);
    bar.Y.position = bar.Y.target = float(y);
    return bar;
}

int Index(const std::vector<TBlocker>& bars, const std::string& name) {
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i].name == name)
            return int(i);
    ADD_FAILURE() << "no bar " << name;
    return 0;
}

// Every bar at its skip target: the board clear.
std::vector<TBlocker> ClearBoard() {
    std::vector<TBlocker> bars = StartBlockers();
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i].Moving().position = float(BlockerTable()[i].skipTarget);
    return bars;
}

// ---- the rules ----

TEST(ControlBars, OnlyTheStandingBarsToothOrBodyStopsTheMovingBar) {
    constexpr int H = TBlocker::kHorizontal, V = TBlocker::kVertical;
    const struct {
        const char* what;
        TBlocker a, b;
        int column, row;
        bool blocks;
    } rows[] = {
        {"lying bars overlapping in a row", Bar(H, 5, 2, "111"), Bar(H, 0, 0, "11"), 7, 2, true},
        {"lying bars side by side", Bar(H, 5, 2, "111"), Bar(H, 0, 0, "11"), 8, 2, false},
        {"lying bars in other rows", Bar(H, 5, 2, "111"), Bar(H, 0, 0, "11"), 6, 3, false},
        {"standing bars overlapping in a column", Bar(V, 4, 3, "11"), Bar(V, 0, 0, "111"), 4, 1, true},
        {"standing bars one above the other", Bar(V, 4, 3, "11"), Bar(V, 0, 0, "111"), 4, 0, false},
        {"a standing bar crossing a lying bar's tooth", Bar(H, 3, 4, "101"), Bar(V, 0, 0, "000"), 3, 2, true},
        {"a standing bar crossing a lying bar's gap", Bar(H, 3, 4, "101"), Bar(V, 0, 0, "111"), 4, 2, false},
        {"a lying bar crossing a standing bar's gap", Bar(V, 6, 2, "0110"), Bar(H, 0, 0, "1111"), 4, 2, false},
        {"a lying bar crossing a standing bar's tooth", Bar(V, 6, 2, "0110"), Bar(H, 0, 0, "0000"), 4, 3, true},
        {"a lying bar passing below a standing one", Bar(V, 6, 2, "0110"), Bar(H, 0, 0, "1111"), 4, 6, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BarsBlock(row.a, row.b, row.column, row.row), row.blocks) << row.what;
}

TEST(ControlBars, TheBoardIsClearWhenEveryBarIsWhollyOffIt) {
    EXPECT_FALSE(BarsSolved(StartBlockers()));
    const struct {
        const char* bar; // X01 lies in row 2 (6 long), X11 stands in column 5 (7 long)
        int cell;
        bool clear;
    } rows[] = {
        {"X01", -5, true}, {"X01", -9, true}, {"X01", 14, true}, {"X01", 20, true},
        {"X01", -4, false}, {"X01", 13, false},
        {"X11", -6, true}, {"X11", 9, true}, {"X11", -5, false}, {"X11", 8, false},
    };
    for (const auto& row : rows) {
        std::vector<TBlocker> bars = ClearBoard();
        bars[size_t(Index(bars, row.bar))].Moving().position = float(row.cell);
        EXPECT_EQ(BarsSolved(bars), row.clear) << row.bar << " at " << row.cell;
    }
}

TEST(ControlBars, ADragReachesTheFirstBlockedCellOrTheOpenSides) {
    // At the start only five bars move.
    const std::vector<TBlocker> start = StartBlockers();
    const struct {
        const char* bar;
        int low, high;
    } ranges[] = {
        {"X03", 10, 14}, {"X04", 6, 8}, {"X15", 6, 14}, {"X10", -3, 4}, {"X14", 1, 9},
        {"X01", 8, 8},   {"X02", 2, 2}, {"X05", 6, 6},  {"X06", 1, 1},  {"X07", 1, 1},
        {"X08", 1, 1},   {"X09", 6, 6}, {"X11", 2, 2},  {"X12", 1, 1},  {"X13", 2, 2},
    };
    for (const auto& r : ranges) {
        const TDragRange range = DragRange(start, Index(start, r.bar));
        EXPECT_EQ(range.low, r.low) << r.bar;
        EXPECT_EQ(range.high, r.high) << r.bar;
    }

    // Alone on the board: the open sides decide.
    const struct {
        const char* what;
        TBlocker bar;
        int low, high;
    } alone[] = {
        {"row 2 leaves only to the left", Bar(TBlocker::kHorizontal, 8, 2, "111011"), -5, 8},
        {"row 4 leaves either way", Bar(TBlocker::kHorizontal, 7, 4, "111"), -2, 14},
        {"row 1 leaves only to the right", Bar(TBlocker::kHorizontal, 2, 1, "101101"), 1, 14},
        {"a bar already past its side keeps its cell", Bar(TBlocker::kHorizontal, 0, 1, "101101"), 0, 14},
        {"column 2 is closed", Bar(TBlocker::kVertical, 2, 3, "111"), 1, 6},
        {"column 3 leaves only at the bottom", Bar(TBlocker::kVertical, 3, 1, "1111111"), 1, 9},
        {"column 8 leaves only at the top", Bar(TBlocker::kVertical, 8, 1, "101011"), -5, 3},
    };
    for (const auto& a : alone) {
        const std::vector<TBlocker> bars = {a.bar};
        const TDragRange range = DragRange(bars, 0);
        EXPECT_EQ(range.low, a.low) << a.what;
        EXPECT_EQ(range.high, a.high) << a.what;
    }
}

TEST(ControlBars, ABarsWidgetStandsAtItsCellsPixels) {
    const struct {
        float cell, left, top;
    } rows[] = {{1, 83, 85}, {13, 845, 853}, {14, 908.5f, 917}, {-5, -298, -299}, {2.5f, 178.25f, 181}};
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(BarLeft(row.cell), row.left) << row.cell;
        EXPECT_FLOAT_EQ(BarTop(row.cell), row.top) << row.cell;
    }
}

// ---- the scene ----

class ControlScene : public SceneFixture {
protected:
    // The second tester is granted the train lever at every entry.
    explicit ControlScene(bool tester = false)
        : SceneFixture(tester ? ScenePlayer{"Mara", 5, true, "Mara"} : ScenePlayer{"Player", 5, false, ""}) {
        SetDifficulty(1);
    }
    TScreen_12P1& Scene() { return SceneOf<TScreen_12P1>(kControl); }
    TScreen_12& Yard() { return SceneOf<TScreen_12>(kYard); }
    const TBlocker& BarOf(const std::string& name) { return Scene().blockers[size_t(Index(Scene().blockers, name))]; }
    // The bar's cell: column, row.
    std::pair<int, int> CellOf(const std::string& name) { return {BarOf(name).CellX(), BarOf(name).CellY()}; }
    // Every bar at rest on its start cell.
    bool AllAtStart() {
        for (const TBlockerStart& row : BlockerTable()) {
            const TBlocker& bar = BarOf(row.name);
            if (CellOf(row.name) != std::pair(row.x, row.y) || bar.X.target != float(row.x) ||
                bar.Y.target != float(row.y))
                return false;
        }
        return true;
    }
    int Kind(const std::string& target) { return TargetKind(Scene(), target); }
};

class ControlSceneTester : public ControlScene {
protected:
    ControlSceneTester() : ControlScene(true) {}
};

TEST_F(ControlSceneTester, TheVerifiedDragsClearTheBoardAndThePulledLeverStartsTheTrain) {
    Enter(kControl);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction,
              "Slide every toothed bar off the board through its open sides. A tooth of a bar that stays put stops a "
              "bar that crosses it.");
    EXPECT_EQ(Message(), "What a tangle of bars in the control box...");
    ASSERT_TRUE(Carries("inventory_train_lever"));
    int resetX = 0, resetY = 0;
    ASSERT_TRUE(game.WidgetCentre("GAMEMENU_reset_button", resetX, resetY));

    Run(DragSteps(ControlBarsSolvingDrags()));
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(Playing("screen\\Screen_12_p1\\win.xml"));
    for (const TBlockerStart& row : BlockerTable())
        EXPECT_EQ(Kind(row.name), -1) << row.name;
    EXPECT_EQ(Kind("Target_use_train_lever"), 2);
    EXPECT_TRUE(Hints().m_bSkipMode); // until the win's end

    // The bars off, the reset is offered no more while the win plays: a press where it
    // stood leaves them off.
    EXPECT_FALSE(Visible("GAMEMENU_reset_button"));
    game.QueueMouse(platform::WM_LBUTTONDOWN, resetX, resetY);
    game.RunFrames(1);
    game.QueueMouse(platform::WM_LBUTTONUP, resetX, resetY);
    game.AdvanceMs(500);
    EXPECT_FALSE(AllAtStart());
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_EQ(Kind("X03"), -1);
    RunWhile([&] { return Playing("screen\\Screen_12_p1\\win.xml"); });
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    EXPECT_TRUE(Visible("Target_use_train_lever"));

    // The lever stage. No way back while the lever is held.
    game.PickUpItem("inventory_train_lever");
    ASSERT_EQ(Held(), "inventory_train_lever");
    Scene().GoBack();
    game.Click("Target_Back");
    game.AdvanceMs(800);
    EXPECT_EQ(game.State(), kControl);
    ASSERT_EQ(Held(), "");
    game.Click("Target_use_train_lever");
    EXPECT_EQ(Message(), "A train engine start-lever is missing. Put it here and the locomotive will start to work.");
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(Message(), "The lever is missing here...");
    int x = 0, y = 0, cx = 0, cy = 0;
    ASSERT_TRUE(Hints().PointsAt(0, x, y));
    ASSERT_TRUE(game.WidgetCentre("Target_use_train_lever", cx, cy));
    EXPECT_NEAR(x, cx, 2);
    EXPECT_NEAR(y, cy, 2);

    size_t next = 0;
    const std::vector<DriverStep> lever = ControlLeverPath();
    Run(StepsUntil(lever, next, "press train_lever"));
    EXPECT_TRUE(Scene().m_bTrainLeverSet);
    EXPECT_FALSE(Carries("inventory_train_lever"));
    EXPECT_EQ(Kind("Target_use_train_lever"), -1);
    EXPECT_EQ(Kind("train_lever"), 14);
    EXPECT_TRUE(Visible("train_lever"));
    EXPECT_FALSE(Scene().MakeHint()); // nothing to do here until the yard is ready

    const struct {
        bool yoke, switched;
        const char* message;
    } refusals[] = {
        {false, false, "It is too dangerous to start moving while steam pressure is high and rails are not switched."},
        {true, false, "I have to switch the rails before starting an engine or else the train will crash."},
        {false, true, "The steam pressure is still too high, I have to lower it fixating the control cord in the cabin."},
    };
    for (const auto& refusal : refusals) {
        Yard().m_bWeightyYokeUsed = refusal.yoke;
        Yard().m_bCurrentSwitched = refusal.switched;
        game.Click("train_lever");
        EXPECT_EQ(Message(), refusal.message);
        EXPECT_TRUE(Playing("screen\\Screen_12_p1\\false.xml"));
        EXPECT_EQ(Scene().m_iCurState, 1);
        game.AdvanceMs(600);
    }

    Yard().m_bWeightyYokeUsed = Yard().m_bCurrentSwitched = true;
    std::vector<int> visited;
    EXPECT_TRUE(Scene().HasOpenTask(visited));
    game.Click("train_lever");
    const float pulled = hxGetGameTime();
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_FALSE(Playing("screen\\Screen_12_p1\\loop_after_start.xml"));
    EXPECT_TRUE(Playing("screen\\Screen_12_p1\\click_lever_train.xml"));
    EXPECT_EQ(Kind("train_lever"), -1);
    WaitUntil(pulled, 1.9f);
    EXPECT_EQ(game.State(), kControl);
    ASSERT_TRUE(game.RunUntilState(kYard, 400));
    visited.clear();
    EXPECT_FALSE(Scene().HasOpenTask(visited));

    // Entered again, the scene sends the player back after two seconds.
    game.App().SetState(kControl);
    game.RunFrames(1);
    const float entered = hxGetGameTime();
    WaitUntil(entered, 1.9f);
    EXPECT_EQ(game.State(), kControl);
    ASSERT_TRUE(game.RunUntilState(kYard, 400));
}

// Left while the win plays and entered again, the win goes on from where it stood; the
// lever put in before its end keeps the socket closed.
TEST_F(ControlSceneTester, ALeverPutInDuringTheWinKeepsTheSocketClosed) {
    const std::string win = "screen\\Screen_12_p1\\win.xml";
    Enter(kControl);
    Skip();
    RunWhile([&] { return Scene().m_iCurState == 0; });
    ASSERT_TRUE(Playing(win));
    LeaveBy("Target_Back", kYard);
    game.App().SetState(kControl);
    game.RunFrames(1);
    ASSERT_TRUE(Playing(win));
    Run({steps::Carry("inventory_train_lever", "Target_use_train_lever")});
    EXPECT_TRUE(Scene().m_bTrainLeverSet);
    RunWhile([&] { return Playing(win); });
    EXPECT_EQ(Kind("Target_use_train_lever"), -1);
    EXPECT_EQ(Kind("train_lever"), 14);
}

// The Part's own order: "X04" right stops at column 11 ("X03" is already out at 14-16),
// then "X09" up stops on "X04"'s tooth. The skip then slides every bar out.
TEST_F(ControlScene, ThePartsOrderLeavesTwoBarsStuckAndTheSkipClearsTheBoard) {
    Enter(kControl);
    const int far = 20; // cells: the drag stops at the range's end
    Run(DragSteps({{"X14", far}, {"X10", -far}, {"X15", far}, {"X07", -far}, {"X03", far}, {"X13", -far},
                   {"X04", far}, {"X01", -2}, {"X09", -far}, {"X02", -1}, {"X11", -far}, {"X08", far},
                   {"X01", -far}, {"X12", -far}, {"X06", far}, {"X05", -far}, {"X02", far}}));
    EXPECT_EQ(CellOf("X04"), std::pair(11, 4));
    EXPECT_EQ(CellOf("X09"), std::pair(13, 5));
    EXPECT_EQ(CellOf("X01"), std::pair(-5, 2));
    EXPECT_EQ(Scene().m_iCurState, 0);
    EXPECT_FALSE(Playing("screen\\Screen_12_p1\\win.xml"));

    Skip();
    EXPECT_FALSE(Hints().m_bSkipMode);
    const std::vector<TBlockerStart>& table = BlockerTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const TBlocker& bar = Scene().blockers[i];
        const bool lying = table[i].kind == TBlocker::kHorizontal;
        EXPECT_EQ(bar.X.target, float(lying ? table[i].skipTarget : table[i].x)) << table[i].name;
        EXPECT_EQ(bar.Y.target, float(lying ? table[i].y : table[i].skipTarget)) << table[i].name;
    }
    EXPECT_EQ(CellOf("X04"), std::pair(11, 4)); // the springs slide it on the next updates
    game.RunFrames(60);
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(Playing("screen\\Screen_12_p1\\win.xml"));
    EXPECT_EQ(CellOf("X04"), std::pair(-2, 4));
    EXPECT_EQ(Kind("Target_use_train_lever"), 2);
}

// The bar goes where it is let go, even when the pointer's last travel and the release
// come in before one update.
TEST_F(ControlScene, ABarGoesWhereItIsLetGoWithoutAnUpdateBetween) {
    Enter(kControl);
    int cx = 0, cy = 0;
    ASSERT_TRUE(game.WidgetCentre("X03", cx, cy));
    game.Press("X03");
    game.ReleaseAt(cx + 3 * 64, cy);
    game.RunFrames(30);
    EXPECT_EQ(CellOf("X03"), std::pair(14, 4));
}

TEST_F(ControlScene, SixDragsComeBackAfterARestartAndASavedGameHoldsBarsInBounds) {
    Enter(kControl);
    std::vector<std::pair<std::string, int>> six(ControlBarsSolvingDrags().begin(),
                                                  ControlBarsSolvingDrags().begin() + 6);
    Run(DragSteps(six));
    SaveAndRestart("Player", 42);
    ASSERT_EQ(game.State(), kControl);
    const struct {
        const char* bar;
        std::pair<int, int> cell;
    } moved[] = {{"X03", {14, 4}}, {"X15", {14, 7}}, {"X10", {1, -3}}, {"X13", {11, -4}},
                 {"X14", {3, 9}},  {"X02", {1, 1}},  {"X01", {8, 2}}};
    for (const auto& m : moved)
        EXPECT_EQ(CellOf(m.bar), m.cell) << m.bar;
    EXPECT_EQ(SavedAttribute("Screen_12P1", "m_bBlocker2X"), "14");
    EXPECT_EQ(SavedAttribute("Screen_12P1", "m_bBlocker10Y"), "-3");
    EXPECT_TRUE(Hints().m_bSkipMode);

    // The reset mid-puzzle: every bar at its start, still to be solved.
    game.Click("GAMEMENU_reset_button");
    game.AdvanceMs(500);
    EXPECT_TRUE(AllAtStart());
    EXPECT_EQ(Scene().m_iCurState, 0);
    EXPECT_EQ(Kind("X03"), 14);

    // A bar pushed far out, one moved to another row, one far above: held on their axes.
    ReloadEdited("Screen_12P1", {{"m_bBlocker3X", "2147483648"}, {"m_bBlocker3Y", "7"}, {"m_bBlocker9Y", "-100"},
                                 {"m_bBlocker9X", "2"}});
    ASSERT_EQ(game.State(), kControl);
    EXPECT_EQ(CellOf("X04"), std::pair(14, 4));
    EXPECT_EQ(CellOf("X09"), std::pair(13, -2));
}

} // namespace screen_12p1_test
