// The gate lock: its board's rules, and the puzzle played by presses.
#include "game/scenes/chapter2/GateLock.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "game/scenes/chapter2/Screen_08P1.h"
#include "platform/Random.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_08P1Paths.h"

#include <functional>
#include <gtest/gtest.h>

namespace screen_08p1_test {

TLockArrow ArrowOf(const std::string& widget) {
    TLockArrow arrow = TLockArrow::kUp;
    EXPECT_TRUE(LockArrowOf(widget, arrow)) << widget;
    return arrow;
}

// The arrows of a string of "U", "D", "L", "R" stepped on the board; the last step's result.
TLockStep Steps(TLockBoard& board, const std::string& moves) {
    TLockStep step = TLockStep::kNothing;
    for (char c : moves)
        step = StepLock(board, c == 'U' ? TLockArrow::kUp : c == 'D' ? TLockArrow::kDown
                                     : c == 'L' ? TLockArrow::kLeft : TLockArrow::kRight);
    return step;
}

TEST(GateLockRules, WallsLieOffBothEdgesAndRowsWrapBothWays) {
    TLockBoard board;
    BuildLockLevel(board, 1);
    const struct {
        int x, y, kind;
    } cases[] = {
        {-1, 1, kLockStop}, {10, 1, kLockStop}, {-5, 0, kLockStop},       {0, 1, kLockEmpty}, // the lockpick's own cell
        {2, 1, kLockPusherOut}, {2, -3, kLockStop}, {2, 3, kLockStop}, {2, -1, kLockStop},   // (2, 2) and (2, 0)
        {8, 4, kLockPusherIn},  {9, 1, kLockEmpty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellKindAt(board, c.x, c.y), c.kind) << c.x << ", " << c.y;
}

TEST(GateLockRules, VerticalStepsFlipPushersAndMoveTheirSliders) {
    TLockBoard board = {{kLockPick, 0, 1, "play"},
                        {kLockPusherIn, 3, 0, "otjim01"},
                        {kLockPusherOut, 3, 1, "otjim02"},
                        {kLockSliderUp, 5, 0, "A1"},
                        {kLockSliderDown, 6, 2, "B1"}};
    ShiftLockUp(board);
    EXPECT_EQ(board[1].kind, kLockPusherOut);
    EXPECT_EQ(board[2].kind, kLockPusherIn);
    EXPECT_EQ(board[3].y, 2) << "up from row 0 wraps to row 2";
    EXPECT_EQ(board[4].y, 2) << "a down slider keeps its row on an up step";
    ShiftLockDown(board);
    EXPECT_EQ(board[1].kind, kLockPusherIn);
    EXPECT_EQ(board[3].y, 2);
    EXPECT_EQ(board[4].y, 0) << "down from row 2 wraps to row 0";
    EXPECT_EQ(board[0].y, 1) << "the shifts leave the lockpick alone";
}

TEST(GateLockRules, StepsCollideWinOrMoveOn) {
    const struct {
        int level;
        const char* moves;
        TLockStep last;
        int x, y;
    } cases[] = {
        {1, "RR", TLockStep::kCollision, 2, 1},  // the extended pusher at (2, 1)
        {1, "UUURR", TLockStep::kNothing, 2, 1}, // three flips later it is retracted
        {1, "L", TLockStep::kCollision, -1, 1},  // the wall
        {1, "U", TLockStep::kNothing, 0, 0},
        {1, "D", TLockStep::kNothing, 0, 2},
        {1, "UU", TLockStep::kNothing, 0, 2}, // row 0 up is row 2
        {3, "R", TLockStep::kCollision, 1, 1},  // the up slider A1
        {1, "UUURRRDRRDRRRDR", TLockStep::kWin, 9, 1},
        {2, "DRRRURURURURRR", TLockStep::kWin, 9, 1},
        {3, "UUDDRRDDRRDRUURRURR", TLockStep::kWin, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.moves);
        TLockBoard board;
        BuildLockLevel(board, c.level);
        const std::string moves = c.moves;
        for (size_t i = 0; i + 1 < moves.size(); ++i)
            ASSERT_EQ(Steps(board, moves.substr(i, 1)), TLockStep::kNothing) << "step " << i;
        EXPECT_EQ(Steps(board, moves.substr(moves.size() - 1)), c.last);
        EXPECT_EQ(board[0].x, c.x);
        EXPECT_EQ(board[0].y, c.y);
    }
    // The path drives the scene with the same solutions.
    for (int level = 1; level <= 3; ++level) {
        TLockBoard board;
        BuildLockLevel(board, level);
        TLockStep last = TLockStep::kNothing;
        for (const std::string& arrow : testing_support::LockSolution(level))
            last = StepLock(board, ArrowOf(arrow));
        EXPECT_EQ(last, TLockStep::kWin) << level;
    }
}

TEST(GateLockRules, OnlyALevelsBoardIsSound) {
    TLockBoard empty;
    EXPECT_EQ(StepLock(empty, TLockArrow::kRight), TLockStep::kNothing) << "nothing to move";
    EXPECT_TRUE(IsLockBoardSound(empty));
    BuildLockLevel(empty, 4);
    EXPECT_TRUE(empty.empty());
    TLockBoard level3;
    BuildLockLevel(level3, 3);
    ASSERT_EQ(level3.size(), size_t(kLockMaxCells));
    EXPECT_TRUE(IsLockBoardSound(level3));
    const std::function<void(TLockBoard&)> spoilt[] = {
        [](TLockBoard& b) { b[2].kind = 9; },
        [](TLockBoard& b) { b[2].kind = kLockPick; },
        [](TLockBoard& b) { b[0].kind = kLockStop; },
        [](TLockBoard& b) { b[3].x = 10; },
        [](TLockBoard& b) { b[3].y = -1; },
        [](TLockBoard& b) { b[0].wname = "A1"; },
        [](TLockBoard& b) { b[4].wname = "Target_Back"; },
        [](TLockBoard& b) { b[4].wname = "play"; },
        [](TLockBoard& b) { b.push_back(b.back()); },
    };
    for (size_t i = 0; i < std::size(spoilt); ++i) {
        TLockBoard board = level3;
        spoilt[i](board);
        EXPECT_FALSE(IsLockBoardSound(board)) << i;
    }
}

} // namespace screen_08p1_test

namespace screen_08p1_test {

using namespace testing_support::steps;
const int kRiver = 23, kLock = 24, kBridge = 25;
const int kTinOpenerSound = 169;

// The second tester, granted the tin opener and the lockpick as the lock is entered, at
// difficulty 1 (the skip button fills in 45 s).
class GateLockScene : public SceneFixture {
protected:
    GateLockScene() : SceneFixture({"Mara", 3, true, "Mara"}) { SetDifficulty(1); }

    TScreen_08P1& Lock() { return SceneOf<TScreen_08P1>(kLock); }
    // The path run until just before the step so described.
    void RunUntil(const std::vector<testing_support::DriverStep>& path, size_t& next, const std::string& described) {
        Run(testing_support::StepsUntil(path, next, described));
    }
    // The lockpick's cell and the board's start of a level.
    static TLockBoard Start(int level) {
        TLockBoard board;
        BuildLockLevel(board, level);
        return board;
    }
    static bool Same(const TLockBoard& a, const TLockBoard& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].x != b[i].x || a[i].y != b[i].y || a[i].wname != b[i].wname)
                return false;
        return true;
    }
};

TEST_F(GateLockScene, ThePlayerPriesTheCoverSetsTheLockpickAndSolvesTheThreeLevels) {
    Enter(kLock);
    ASSERT_TRUE(Carries("inventory_tin-opener"));
    ASSERT_TRUE(Carries("inventory_lockpick"));
    EXPECT_EQ(game.Property("u_arrow", "IgnoreMouseClicks"), "1");
    const std::vector<testing_support::DriverStep> path = testing_support::LockPath();
    size_t next = 0;
    RunThrough(path, next, "press long_stick");
    EXPECT_TRUE(Lock().m_bLongStickTaken);
    EXPECT_TRUE(Carries("inventory_long_stick"));

    // The first pry: the tin opener leaves the strip, then comes back into the hand.
    RunThrough(path, next, "carry inventory_tin-opener to Target_lock");
    EXPECT_TRUE(EffectPlaying(kTinOpenerSound));
    EXPECT_FALSE(Carries("inventory_tin-opener"));
    RunUntil(path, next, "press Target_lock");
    EXPECT_EQ(Lock().m_iTinOpenerCnt, 1);
    EXPECT_EQ(Held(), "inventory_tin-opener");
    EXPECT_TRUE(Carries("inventory_tin-opener"));
    RunUntil(path, next, "carry inventory_lockpick to pole");
    EXPECT_EQ(Lock().m_iTinOpenerCnt, 2);
    EXPECT_FALSE(Carries("inventory_tin-opener"));
    EXPECT_FALSE(Registered("krishk"));
    EXPECT_FALSE(Registered("Target_lock"));
    EXPECT_EQ(TargetKind(Lock(), "pole"), 2);
    game.Click("pole");
    EXPECT_EQ(Message(), "A-ha! Now I can open the bolt bar of the lock, but I'll need a LOCKPICK.");
    EXPECT_TRUE(Lock().MakeHint());
    EXPECT_EQ(Message(), "I should use lock pick here...");

    // The lockpick: level 1, skip mode, the rules, the arrows around the lockpick.
    RunUntil(path, next, "press u_arrow");
    EXPECT_EQ(Lock().m_iCurState, 1);
    EXPECT_TRUE(Lock().m_bLockPickUsed);
    EXPECT_FALSE(Carries("inventory_lockpick"));
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_08P1_skip");
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction.substr(0, 30), "Move a lockpick clicking on th");
    EXPECT_TRUE(Visible("play"));
    EXPECT_FLOAT_EQ(Float("play", "Left"), 81);
    EXPECT_FLOAT_EQ(Float("play", "Top"), 295);
    const float cx = 81 + 0.5f * Float("play", "Width"), cy = 295 + 0.5f * Float("play", "Height");
    EXPECT_FLOAT_EQ(Float("u_arrow", "Top"), cy - 30 - Float("u_arrow", "Height"));
    EXPECT_FLOAT_EQ(Float("d_arrow", "Top"), cy + 30);
    EXPECT_FLOAT_EQ(Float("l_arrow", "Left"), cx - 30 - Float("l_arrow", "Width"));
    EXPECT_FLOAT_EQ(Float("r_arrow", "Left"), cx + 30);
    EXPECT_FLOAT_EQ(Float("u_arrow", "Left"), cx - 0.5f * Float("u_arrow", "Width"));
    EXPECT_EQ(game.Property("r_arrow", "IgnoreMouseClicks"), "0");
    EXPECT_EQ(Int("otjim01", "TileAnimFrameIndex"), 1) << "extended";
    EXPECT_EQ(Int("otjim04", "TileAnimFrameIndex"), 0) << "retracted";
    EXPECT_FALSE(Lock().MakeHint()) << "the skip button is the help";

    // Level 1 solved: level 2 follows its win and its showing.
    RunThrough(path, next, "wait 1500 ms");
    EXPECT_EQ(Lock().m_iCurState, 2);
    EXPECT_TRUE(Same(Lock().m_Cells, Start(2)));
    // A collision in level 2 (the extended pusher at (2, 1)) starts level 2 over, with
    // the message the generator picks.
    game.Click("r_arrow");
    platform::Srand(21);
    const int r = platform::Rand() % 3;
    game.SetSeed(21);
    game.Click("r_arrow");
    const char* const messages[] = {"Oops! It collided. I'd better try again.",
                                    "Eh... collision occured. Let's try again.",
                                    "Oh! It collided. Let's start it over again."};
    EXPECT_EQ(Message(), messages[r]);
    EXPECT_EQ(Lock().m_iCurState, 2);
    EXPECT_TRUE(Same(Lock().m_Cells, Start(2)));
    EXPECT_FLOAT_EQ(Float("play", "Left"), 81);
    // Two steps in, the reset button puts the level back to its start.
    game.Click("d_arrow");
    game.Click("r_arrow");
    EXPECT_FALSE(Same(Lock().m_Cells, Start(2)));
    game.Click("GAMEMENU_reset_button");
    EXPECT_TRUE(Same(Lock().m_Cells, Start(2)));

    // Levels 2 and 3: the lock opens, two seconds of game time later the bridge.
    RunThrough(path, next, "wait 1500 ms");
    EXPECT_EQ(Lock().m_iCurState, 3);
    RunUntil(path, next, "wait 1500 ms");
    EXPECT_TRUE(Playing("screen\\Screen_08_p1\\level_3_win.xml"));
    RunWhile([this] { return Playing("screen\\Screen_08_p1\\level_3_win.xml"); });
    const float opened = hxGetGameTime();
    EXPECT_EQ(Lock().m_iCurState, 4);
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    // An arrow after the win does nothing, and the open lock offers no reset.
    const TLockBoard won = Lock().m_Cells;
    game.Click("r_arrow");
    EXPECT_TRUE(Same(Lock().m_Cells, won));
    EXPECT_FALSE(Visible("GAMEMENU_reset_button"));
    EXPECT_EQ(Lock().m_iCurState, 4);
    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.State(), kBridge);
    EXPECT_GE(hxGetGameTime() - opened, 2.0f);

    // The river shows the gate open and the way to the bridge.
    game.App().SetState(kRiver);
    game.AdvanceMs(600);
    EXPECT_TRUE(Visible("door_open"));
    EXPECT_TRUE(Visible("Target_Screen_09"));
    EXPECT_FALSE(Visible("door_closed"));
    EXPECT_FALSE(Visible("Target_Screen_08_p1"));
}


// The skip button in level 2, pressed while its win still plays: the third level's win
// opens the lock, and the level change under way does not take the lock back.
TEST_F(GateLockScene, TheSkipInLevelTwoOpensTheLockForGood) {
    Enter(kLock);
    const std::vector<testing_support::DriverStep> path = testing_support::LockPath();
    size_t next = 0;
    RunUntil(path, next, "press u_arrow");
    RunThrough(path, next, "wait 1500 ms");
    ASSERT_EQ(Lock().m_iCurState, 2);
    WaitUntil(Hints().m_fSkipStartTime, 45.1f);
    RunUntil(path, next, "wait 1500 ms");
    ASSERT_TRUE(Playing("screen\\Screen_08_p1\\level_2_win.xml"));
    Skip();
    EXPECT_EQ(Lock().m_iCurState, 3);
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    EXPECT_TRUE(Playing("screen\\Screen_08_p1\\level_3_win.xml"));
    EXPECT_TRUE(Visible("A1")) << "the third level's parts, as its showing ends";
    EXPECT_FALSE(Visible("otjim05"));
    ASSERT_TRUE(game.RunUntilState(kBridge));
    EXPECT_EQ(Lock().m_iCurState, 4);
}

// The skip button's filled time goes with "Target_Back" (whole seconds) and comes back on
// entry; the back button leaves it. A saved board no level could make loads as the start
// of the level, and a pry resumed after both have counted counts no more.
TEST_F(GateLockScene, TheSkipTimeAndTheBoardComeBackAndABadBoardGivesWayToTheStart) {
    Enter(kLock);
    const std::vector<testing_support::DriverStep> path = testing_support::LockPath();
    size_t next = 0;
    RunUntil(path, next, "press u_arrow");
    game.Click("u_arrow");
    const TLockBoard moved = Lock().m_Cells;
    ASSERT_FALSE(Same(moved, Start(1)));
    WaitUntil(Hints().m_fSkipStartTime, 12.9f);
    LeaveBy("Target_Back", kRiver);
    EXPECT_EQ(SavedAttribute("Screen_08P1", "m_fSkipPassedTime"), "12");
    const std::string section = game.SaveSection("Screen_08P1_State");
    EXPECT_NE(section.find("m_iTinOpenerCnt=\"2\" m_bLockPickUsed=\"1\" m_bLongStickTaken=\"1\" "
                           "m_fSkipPassedTime=\"12\" m_Cells_size=\"13\" m_Cells0kind=\"1\" m_Cells0x=\"0\" "
                           "m_Cells0y=\"0\" m_Cells0wname=\"play\""),
              std::string::npos)
        << section;

    game.AdvanceMs(600);
    game.Click("tr081_skip");
    game.AdvanceMs(1000);
    LeaveBy("Target_Screen_08_p1", kLock);
    game.AdvanceMs(600);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_NEAR(hxGetGameTime() - Hints().m_fSkipStartTime, 12.6f, 0.3f) << "resumed from the saved whole seconds";
    EXPECT_TRUE(Same(Lock().m_Cells, moved));
    game.AdvanceMs(2000);
    game.Click("GAMEMENU_ListTarget");
    ASSERT_TRUE(game.RunUntilState(kRiver));
    EXPECT_EQ(SavedAttribute("Screen_08P1", "m_fSkipPassedTime"), "12") << "the back button keeps it";

    // The moved board written out whole, with one attribute spoilt.
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    Attributes board = {{"m_Cells_size", std::to_string(moved.size())}};
    for (size_t i = 0; i < moved.size(); ++i) {
        const std::string cell = "m_Cells" + std::to_string(i);
        board.insert(board.end(), {{cell + "kind", std::to_string(moved[i].kind)},
                                   {cell + "x", std::to_string(moved[i].x)},
                                   {cell + "y", std::to_string(moved[i].y)},
                                   {cell + "wname", moved[i].wname}});
    }
    const Attributes spoilt[] = {
        {},
        {{"m_Cells_size", "2147483648"}},
        {{"m_Cells3kind", "9"}},
        {{"m_Cells2wname", "Target_Back"}},
    };
    for (const Attributes& edit : spoilt) {
        SCOPED_TRACE(edit.empty() ? "as saved" : edit.front().first);
        Attributes edited = board;
        edited.insert(edited.end(), edit.begin(), edit.end());
        ReloadEdited("Screen_08P1", edited);
        EXPECT_EQ(Lock().m_iCurState, 1);
        EXPECT_TRUE(Same(Lock().m_Cells, edit.empty() ? moved : Start(1)));
    }

    // The second pry saved still playing after both pries have counted (a damaged save):
    // its end counts no third pry.
    ASSERT_EQ(Lock().m_iTinOpenerCnt, 2);
    LeaveBy("Target_Back", kRiver);
    game.App().SetState(STATE_MAIN_MENU); // leaving the river saves
    const std::string file = game.App().mMenu->GetSaveFilePath();
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(file.c_str()));
    TiXmlElement* lock =
        document.FirstChildElement("GameApp")->FirstChildElement("Screen_08P1_State")->FirstChildElement("Screen_08P1");
    ASSERT_NE(lock, nullptr);
    TiXmlElement* pry = lock->FirstChildElement("use_tin-opener2");
    ASSERT_NE(pry, nullptr);
    pry->SetAttribute("bPaused", "0");
    pry->SetAttribute("currentFrame", "0");
    pry->SetAttribute("m_fCurrentFrame", "0.000000");
    ASSERT_TRUE(document.SaveFile(file.c_str()));
    ASSERT_TRUE(game.Reload());
    LeaveBy("Target_Screen_08_p1", kLock);
    game.AdvanceMs(3000);
    EXPECT_EQ(Lock().m_iTinOpenerCnt, 2);
    LeaveBy("Target_Back", kRiver);
    EXPECT_EQ(SavedAttribute("Screen_08P1", "m_iTinOpenerCnt"), "2");
}

} // namespace screen_08p1_test
