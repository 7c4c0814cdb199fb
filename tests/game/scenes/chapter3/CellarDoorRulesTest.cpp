// The cellar door's board as rules: the arrows, the arms' directions, taking and putting
// down, the check, the boards a saved game may hold, and the shortest play solving it.
#include "game/scenes/chapter3/CellarDoorRules.h"
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"

#include <gtest/gtest.h>

namespace cellar_door_rules_test {

TEST(CellarDoorRules, ArrowsMoveAlongTheDiagonalsOrNowhere) {
    const struct {
        const char* arrow;
        int from, to;
    } cases[] = {
        {"r_d", 0, 2}, {"r_d", 2, 4}, {"r_d", 1, 1}, {"r_d", 3, 3}, {"r_u", 1, 2}, {"r_u", 2, 3}, {"r_u", 0, 0},
        {"l_d", 3, 2}, {"l_d", 2, 1}, {"l_d", 4, 4}, {"l_u", 4, 2}, {"l_u", 2, 0}, {"l_u", 0, 0}, {"rotate", 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoorArrowMove(c.arrow, c.from), c.to) << c.arrow << " from " << c.from;
}

TEST(CellarDoorRules, ArmsPointByTheTruncatedTurn) {
    const struct {
        int arm, direction;
        float rotation;
        bool matches;
    } cases[] = {
        {0, 0, 0, true},    {1, 2, 0, true},    {0, 2, 0, false},   {1, 0, 0, false},  {0, 1, 1, true},
        {1, 3, 1, true},    {0, 3, 7, true},    {0, 1, 5, true},    {1, 1, 3, true},   {0, 0, 0.5f, true},
        {0, 1, 0.5f, true}, {0, 1, 0.99f, true}, {0, 0, 1.2f, false}, {1, 3, 0.5f, true}, {0, 2, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoorArmMatches(c.arm, c.direction, c.rotation), c.matches)
            << "arm " << c.arm << " direction " << c.direction << " turn " << c.rotation;
    const int paths[kDoorNodes] = {3, 0, -1, 2, 1};
    for (int node = 0; node < kDoorNodes; ++node)
        EXPECT_EQ(DoorPathToCentre(node), paths[node]);
}

TEST(CellarDoorRules, AClickTakesWhatTheArmsPointAtAndASecondPutsItBack) {
    TDoorBoard board = DoorStartBoard();
    std::array<float, 2> arms = {1, 1};
    ClickDoorToken(board, 0, 0, arms);
    EXPECT_EQ(board.arms[0], "a2_3");
    EXPECT_EQ(board.arms[1], "a2_1");
    EXPECT_TRUE(board.hasObj);
    EXPECT_EQ(arms, (std::array<float, 2>{0, 0}));
    EXPECT_TRUE(board.places[0].piece.empty());
    EXPECT_TRUE(board.places[2].piece.empty());
    // Nothing goes down before the put-down is asked for.
    EXPECT_FALSE(SettleDoorPieces(board, 0, 0, {true, true}));

    ClickDoorToken(board, 0, 0, arms);
    EXPECT_FALSE(board.hasObj);
    EXPECT_EQ(board.placeBits, 3);
    EXPECT_EQ(arms, (std::array<float, 2>{1, 1}));
    // Still sliding out: they wait on the arms.
    EXPECT_FALSE(SettleDoorPieces(board, 0, 0, {false, false}));
    EXPECT_FALSE(IsDoorSolved(board));
    EXPECT_TRUE(SettleDoorPieces(board, 0, 0, {true, true}));
    EXPECT_EQ(board.places[2].piece, "a2_3");
    EXPECT_EQ(board.places[0].piece, "a2_1");
    EXPECT_TRUE(board.arms[0].empty() && board.arms[1].empty());

    // At the centre nothing happens.
    ClickDoorToken(board, kDoorCentre, 0, arms);
    EXPECT_FALSE(board.hasObj);
}

TEST(CellarDoorRules, APieceNeverReplacesAnotherAndTheCentrePathTakesNone) {
    // Carrying a2_3 and a2_1 to node 1 turned 1: arm 0 points up-left at a5_3, arm 1
    // down-right at a5_1: nothing may go down, the pieces stay on the arms.
    TDoorBoard board = DoorStartBoard();
    std::array<float, 2> arms = {1, 1};
    ClickDoorToken(board, 0, 0, arms);
    ClickDoorToken(board, 1, 1, arms);
    EXPECT_EQ(board.placeBits, 0);
    EXPECT_FALSE(SettleDoorPieces(board, 1, 1, {true, true}));
    EXPECT_EQ(board.arms[0], "a2_3");
    EXPECT_EQ(board.places[3].piece, "a5_3");
    // Turned 0 at node 1: arm 0 points along the path to the centre and is not told.
    board = DoorStartBoard();
    board.arms = {"a2_3", "a2_1"};
    board.places[0].piece.clear();
    board.places[2].piece.clear();
    board.hasObj = true;
    ClickDoorToken(board, 1, 0, arms);
    EXPECT_EQ(board.placeBits, 2); // arm 1 down-left into the gap
    EXPECT_TRUE(SettleDoorPieces(board, 1, 0, {true, true}));
    EXPECT_EQ(board.places[4].piece, "a2_1");
    EXPECT_EQ(board.arms[0], "a2_3");
}

TEST(CellarDoorRules, SolvedWhenTheColoursHaveChangedSidesWithNothingOnTheArms) {
    TDoorBoard board = DoorStartBoard();
    EXPECT_FALSE(IsDoorSolved(board));
    // Left and right swapped, each gap where the other side's was.
    for (TDoorPlace& place : board.places)
        place.piece.clear();
    const char* left[] = {"a3_1", "a3_3", "a4_1", "a4_2", "a4_3"};
    const char* right[] = {"a2_1", "a2_2", "a2_3", "a5_1", "a5_3"};
    for (int i = 0; i < 5; ++i) {
        board.places[size_t(i)].piece = left[i];
        board.places[size_t(i + 6)].piece = right[i];
    }
    EXPECT_TRUE(IsDoorSolved(board));
    EXPECT_TRUE(IsWholeDoorBoard(board));
    board.arms[0] = board.places[0].piece;
    board.places[0].piece.clear();
    EXPECT_FALSE(IsDoorSolved(board)) << "a piece on an arm";
    EXPECT_TRUE(IsWhitePiece("a5_1") && IsDarkPiece("a4_1") && !IsWhitePiece("a") && !IsDarkPiece(""));
}

TEST(CellarDoorRules, ASavedBoardHoldsEachPieceExactlyOnce) {
    EXPECT_TRUE(IsWholeDoorBoard(DoorStartBoard()));
    TDoorBoard doubled = DoorStartBoard();
    doubled.places[4].piece = "a2_1";
    TDoorBoard lost = DoorStartBoard();
    lost.places[0].piece.clear();
    TDoorBoard stranger = DoorStartBoard();
    stranger.places[4].piece = "a9_9";
    TDoorBoard onArm = DoorStartBoard();
    onArm.arms[1] = "a2_1";
    TDoorBoard moved = DoorStartBoard();
    moved.arms[1] = "a2_1";
    moved.places[0].piece.clear();
    for (const TDoorBoard* bad : {&doubled, &lost, &stranger, &onArm})
        EXPECT_FALSE(IsWholeDoorBoard(*bad));
    EXPECT_TRUE(IsWholeDoorBoard(moved));
}

// The shortest play, each move left to settle, solves the board from its start.
TEST(CellarDoorRules, TheShortestPlaySolvesTheBoard) {
    const std::vector<std::string>& presses = testing_support::CellarDoorSolution();
    ASSERT_EQ(presses.size(), 43u);
    TDoorBoard board = DoorStartBoard();
    int node = 0, turn = 0;
    std::array<float, 2> arms = {1, 1};
    for (size_t i = 0; i < presses.size(); ++i) {
        const std::string& press = presses[i];
        if (press == "rotate")
            ++turn;
        else if (press == "affector")
            ClickDoorToken(board, node, float(turn), arms);
        else
            node = DoorArrowMove(press, node);
        SettleDoorPieces(board, node, float(turn), {true, true});
        EXPECT_EQ(IsDoorSolved(board), i + 1 == presses.size()) << "after press " << i + 1;
        EXPECT_TRUE(IsWholeDoorBoard(board)) << "after press " << i + 1;
    }
}

} // namespace cellar_door_rules_test
