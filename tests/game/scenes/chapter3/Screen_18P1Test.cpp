// The cellar door played by presses: the handle refused, then fitted; the token taking
// and putting back, an arrow leading nowhere, turns adding up; the shortest play solving
// the board once its last pieces are down; the handle turned and the house two seconds
// later. The saved board restored without animation (and held when a save is edited);
// the reset, the way back, the skip from nothing on every entry, the hints.
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter3/Screen_18P1.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"

#include <cmath>

namespace screen_18p1_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kHouse = 41, kCellarDoor = 42;
const char* const kWin = "screen\\Screen_18_p1\\win.xml";

class CellarDoorTest : public SceneFixture {
protected:
    explicit CellarDoorTest(const ScenePlayer& player = {"Player", 3, false, ""}) : SceneFixture(player) {
        SetDifficulty(1);
    }
    TScreen_18P1& Door() { return SceneOf<TScreen_18P1>(kCellarDoor); }
    // Entered carrying the handle, and the handle fitted.
    void EnterBoard() {
        Enter(kCellarDoor, {{"inventory_cellar_handle", "Cellar Handle"}});
        Run(CellarDoorHandlePath());
        ASSERT_EQ(Door().m_iCurState, 1);
    }
    std::vector<std::string> Pieces() {
        std::vector<std::string> pieces;
        for (const TDoorPlace& place : Door().m_Board.places)
            pieces.push_back(place.piece);
        return pieces;
    }
    static std::vector<std::string> StartPieces() {
        std::vector<std::string> pieces;
        for (const TDoorPlace& place : DoorStartBoard().places)
            pieces.push_back(place.piece);
        return pieces;
    }
    bool SkipFromNothing() { return std::fabs(Hints().m_fSkipStartTime - hxGetGameTime()) < 1.0f; }
};

TEST_F(CellarDoorTest, TheHandleTheBoardAndTheShortestPlayOpenTheCellar) {
    Enter(kCellarDoor, {{"inventory_cellar_handle", "Cellar Handle"}});
    game.Click("Target_use_handle");
    EXPECT_EQ(Message(), "A handle to subbasement is missing.");
    std::vector<int> visited;
    EXPECT_TRUE(Door().HasOpenTask(visited));
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(Message(), "Cellar handle is missing.");
    EXPECT_FALSE(Registered("affector"));

    Run(CellarDoorHandlePath());
    EXPECT_EQ(Door().m_iCurState, 1);
    EXPECT_FALSE(Carries("inventory_cellar_handle"));
    EXPECT_FALSE(Registered("Target_use_handle"));
    for (const char* target : {"handle", "rotate", "r_d", "r_u", "l_d", "l_u", "affector"})
        EXPECT_TRUE(Registered(target)) << target;
    EXPECT_EQ(TargetKind(Door(), "handle"), 14);
    EXPECT_EQ(TargetKind(Door(), "r_d"), 1);
    EXPECT_TRUE(Visible("handle"));
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_18P1_skip");
    EXPECT_TRUE(SkipFromNothing());
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction.rfind("Exchange the puzzles so that ALL", 0), 0u);
    game.Click("handle");
    EXPECT_EQ(Message(), "The door is locked. W should arrange puzzles to unlock it.");
    EXPECT_TRUE(Playing("screen\\Screen_18_p1\\click_handle0.xml"));

    // The token takes what its arms point at, and puts it back.
    Run(CellarDoorPresses({"affector"}));
    EXPECT_EQ(Door().m_Board.arms[0], "a2_3");
    EXPECT_EQ(Door().m_Board.arms[1], "a2_1");
    EXPECT_TRUE(Door().m_Board.places[2].piece.empty());
    // Held at the token (drawn until its spring is within a hundredth of the way).
    EXPECT_NEAR(Float("a2_3", "Left"), 350 + 55 * 0.70710678f - 45, 0.5f);
    EXPECT_NEAR(Float("a2_3", "Top"), 142 - 55 * 0.70710678f - 45, 0.5f);
    EXPECT_NEAR(Float("a2_1", "Rotate"), 180.0f, 0.01f);
    Run(CellarDoorPresses({"affector"}));
    EXPECT_EQ(Pieces(), StartPieces());
    EXPECT_EQ(Float("a2_3", "Left"), 376.0f);
    EXPECT_EQ(Float("a2_1", "Rotate"), 180.0f);

    // An arrow leading nowhere holds the token for a second.
    Run(CellarDoorPresses({"r_d", "l_d"}));
    EXPECT_EQ(Door().m_iTokenNode, 1);
    game.Click("r_d");
    EXPECT_TRUE(Door().IsTokenMoving());
    game.Click("r_u");
    Run({Wait(500)});
    EXPECT_EQ(Door().m_iTokenNodeTo, 1) << "arrows are ignored during the move's second";
    Run({Jump(600)});
    EXPECT_FALSE(Door().IsTokenMoving());
    Run(CellarDoorPresses({"r_u"}));
    game.Click("l_u");
    Run({Wait(500)});
    EXPECT_NEAR(Float("affector", "Left"), 481 + (350 - 481) * 0.5f - 82, 4.0f) << "half way to node 0";
    EXPECT_NEAR(Float("affector", "Top"), 283 + (142 - 283) * 0.5f - 74, 4.0f);
    Run({Jump(600)});
    EXPECT_EQ(Door().m_iTokenNode, 0);
    EXPECT_EQ(Float("affector", "Left"), 268.0f);

    // Turns add up, the drawn one following with the spring; four are a whole turn.
    for (int i = 0; i < 4; ++i)
        game.Click("rotate");
    EXPECT_EQ(Door().m_TokenRotate.target, 4.0f);
    EXPECT_LT(Door().m_TokenRotate.position, 4.0f);
    Run({Wait(300)});
    EXPECT_EQ(Door().m_TokenRotate.position, 4.0f);
    EXPECT_NEAR(Float("affector", "Rotate"), 360.0f, 1.5f);

    // The shortest play: its last press leaves pieces on the arms, not solved until they
    // are down.
    const std::vector<DriverStep> solve = CellarDoorSolvePath();
    Run({solve.begin(), solve.end() - 2});
    Run({solve[solve.size() - 2]});
    EXPECT_FALSE(Door().m_Board.arms[0].empty() && Door().m_Board.arms[1].empty());
    EXPECT_EQ(Door().m_iCurState, 1);
    EXPECT_FALSE(Door().IsSolved());
    RunWhile([&] { return Door().m_iCurState == 1; });
    EXPECT_EQ(Door().m_iCurState, 2);
    EXPECT_TRUE(Door().IsSolved());
    EXPECT_TRUE(Playing(kWin));
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    EXPECT_TRUE(AskHint()); // at the handle

    // The handle turned: the house two seconds later.
    const std::vector<DriverStep> open = CellarDoorOpenPath();
    Run({open.front()});
    EXPECT_EQ(Door().m_iCurState, 3);
    EXPECT_FALSE(Registered("handle"));
    EXPECT_TRUE(Playing("screen\\Screen_18_p1\\click_handle.xml"));
    const float turned = hxGetGameTime();
    EXPECT_NEAR(Door().PendingLeaveTime() - turned, 2.0f, 0.02f);
    WaitUntil(turned, 1.9f);
    EXPECT_EQ(game.State(), kCellarDoor);
    Run({open.begin() + 1, open.end()});
    EXPECT_EQ(game.State(), kHouse);
    EXPECT_LT(hxGetGameTime() - turned, 2.7f); // the leave's fade-out after two seconds
    EXPECT_EQ(TScene::ProgressOf(kCellarDoor), 3);
    visited.clear();
    EXPECT_FALSE(Door().HasOpenTask(visited));
}

TEST_F(CellarDoorTest, ASavedBoardComesBackWithoutAnimationAndABadOneAtItsStart) {
    EnterBoard();
    Run(CellarDoorPresses({"affector", "r_d", "l_d", "rotate"}));
    ASSERT_EQ(Door().m_iTokenNodeTo, 1);
    const TDoorBoard board = Door().m_Board;
    ASSERT_EQ(board.arms[0], "a2_3");
    SaveAndRestart("Player", 5);
    ASSERT_EQ(game.State(), kCellarDoor);
    EXPECT_EQ(SavedAttribute("Screen_18P1", "m_TokenWidget0"), "a2_3");
    EXPECT_EQ(SavedAttribute("Screen_18P1", "m_Brick_wname2"), "");
    EXPECT_EQ(SavedAttribute("Screen_18P1", "m_Brick_wname3"), "a5_3");
    EXPECT_EQ(SavedAttribute("Screen_18P1", "m_TokenRotate"), "1");
    EXPECT_EQ(Door().m_iCurState, 1);
    EXPECT_EQ(Pieces(), std::vector<std::string>(
                            {"", "a2_2", "", "a5_3", "", "a5_1", "a3_1", "", "a3_3", "a4_1", "a4_2", "a4_3"}));
    EXPECT_EQ(Door().m_Board.arms, board.arms);
    EXPECT_TRUE(Door().m_Board.hasObj);
    EXPECT_EQ(Door().m_iTokenNode, 1);
    EXPECT_FALSE(Door().IsTokenMoving());
    EXPECT_EQ(Door().m_TokenRotate.position, 1.0f);
    EXPECT_EQ(Door().m_TokenSpring0.position, 0.0f);
    // Drawn as saved at once: the token on node 1 turned a quarter, the pieces held on it.
    EXPECT_EQ(Float("affector", "Left"), 268.0f);
    EXPECT_EQ(Float("affector", "Top"), 342.0f);
    EXPECT_NEAR(Float("a2_3", "Rotate"), 90.0f, 0.01f);
    EXPECT_TRUE(Hints().m_bSkipMode);

    // Edited saves: a node past the board, a turn below zero, then a piece twice.
    ReloadEdited("Screen_18P1", {{"m_iTokenNodeTo", "7"}, {"m_TokenRotate", "-3"}});
    EXPECT_LE(Door().m_iTokenNodeTo, 4);
    EXPECT_EQ(Door().m_TokenRotate.target, 1.0f);
    EXPECT_EQ(Door().m_Board.arms, board.arms);
    ReloadEdited("Screen_18P1", {{"m_Brick_wname4", "a2_2"}});
    EXPECT_EQ(Pieces(), StartPieces());
    EXPECT_EQ(Door().m_Board.arms, (std::array<std::string, 2>{"", ""}));
    EXPECT_EQ(Door().m_iTokenNodeTo, 0);
    EXPECT_FALSE(Door().m_Board.hasObj);
    EXPECT_EQ(Float("a2_1", "Left"), 221.0f);
}

// Full screen, where the loop runs at the display's rate and a step may hold two updates
// or none of the scenes'.
class CellarDoorFullScreenTest : public CellarDoorTest {
protected:
    CellarDoorFullScreenTest() : CellarDoorTest({"Player", 3, false, "", false}) {}
};

// A move's second jumped over in one go, wherever the loop's steps stand: the token has
// arrived and is drawn at its node before the next press is aimed at it, and that press
// takes the pieces.
TEST_F(CellarDoorFullScreenTest, AJumpedOverMoveHasEndedBeforeTheNextPress) {
    EnterBoard();
    for (int frames = 0; frames < 12; ++frames) {
        SCOPED_TRACE("after " + std::to_string(frames) + " frames");
        game.RunFrames(frames);
        for (const auto& [arrow, node] : {std::pair<const char*, int>{"r_d", 2}, {"r_d", 4}}) {
            Run({Press(arrow), Jump(1100)});
            EXPECT_FALSE(Door().IsTokenMoving());
            EXPECT_EQ(Float("affector", "Left"), kDoorNodeAt[node].x - 82) << "at node " << node;
        }
        Run({Press("affector"), Wait(500)});
        EXPECT_FALSE(Door().m_Board.arms[0].empty() && Door().m_Board.arms[1].empty()) << "nothing taken";
        Run(CellarDoorPresses({"affector", "l_u", "l_u"}));
        ASSERT_EQ(Pieces(), StartPieces());
        ASSERT_EQ(Door().m_iTokenNode, 0);
    }
}

TEST_F(CellarDoorTest, TheResetTheWayBackAndTheSkip) {
    EnterBoard();
    Run(CellarDoorPresses({"rotate", "affector"}));
    Run({Press("r_d"), Wait(300)});
    game.Click("GAMEMENU_reset_button");
    EXPECT_EQ(Pieces(), StartPieces());
    EXPECT_EQ(Door().m_Board.arms, (std::array<std::string, 2>{"", ""}));
    EXPECT_EQ(Door().m_iTokenNodeTo, 0);
    EXPECT_FALSE(Door().IsTokenMoving());
    EXPECT_EQ(Door().m_TokenRotate.target, 1.0f) << "the token keeps its turn";
    EXPECT_EQ(Float("a2_1", "Left"), 221.0f);

    // Away ten seconds into the skip: the save document has the board.
    WaitUntil(Hints().m_fSkipStartTime, 10.0f);
    LeaveBy("Target_Back", kHouse);
    EXPECT_EQ(SavedAttribute("Screen_18P1", "m_fSkipPassedTime"), "10");
    EXPECT_EQ(SavedAttribute("Screen_18P1", "m_TokenRotate"), "1");
    // Back: the skip fills from nothing again.
    Enter(kCellarDoor);
    EXPECT_TRUE(SkipFromNothing());
    Skip();
    EXPECT_EQ(Door().m_iCurState, 2);
    EXPECT_EQ(Pieces(), StartPieces()) << "the skip moves no piece";
    EXPECT_TRUE(Playing(kWin));
    EXPECT_FALSE(Hints().m_bSkipMode);

    // Turned and left at once: the next entry returns to the house by itself.
    game.Click("handle");
    ASSERT_EQ(Door().m_iCurState, 3);
    LeaveBy("Target_Back", kHouse);
    game.EnterState(kCellarDoor);
    EXPECT_TRUE(game.RunUntilState(kHouse, 200));
}

} // namespace screen_18p1_test
