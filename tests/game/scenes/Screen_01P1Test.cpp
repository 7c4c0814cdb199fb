// The arrow board on the chest: its rules as pure functions of the pieces.
#include "game/scenes/chapter1/ArrowBoard.h"
#include "game/scenes/chapter1/Screen_01P1.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/MiniGameTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace screen_01p1_test {

const float kFrame = 0.01f;

// The board as the scene's update drives it, until it is cleared or every group rests;
// the seconds it took.
float PlayOut(TArrowBoard& board, float limit = 60) {
    float t = 0;
    while (t < limit) {
        board.Animate(kFrame);
        t += kFrame;
        board.AdvanceGroups();
        if (board.Cleared() || board.GroupsAtRest())
            return t;
    }
    return t;
}

int IndexOf(const TArrowBoard& board, int column, int row) {
    for (size_t i = 0; i < board.pieces.size(); ++i)
        if (board.pieces[i].homeColumn == column && board.pieces[i].homeRow == row)
            return int(i);
    return -1;
}

TEST(ArrowBoardRules, TheStartLayoutStopsOnTheBoard) {
    TArrowBoard board;
    board.Start();
    PlayOut(board);
    EXPECT_TRUE(board.GroupsAtRest());
    EXPECT_FALSE(board.Cleared());
}

TEST(ArrowBoardRules, TheSolutionLayoutClearsThroughTheFourCornersInAboutEightSeconds) {
    TArrowBoard board(TArrowBoard::kSolutionLayout);
    board.Start();
    float seconds = PlayOut(board);
    EXPECT_TRUE(board.Cleared());
    EXPECT_NEAR(seconds, 8.0f, 0.5f);
    // Every piece leaves, or is on its way out, next to a corner.
    const std::set<std::pair<int, int>> exits = {{-1, 0}, {4, -1}, {5, 4}, {0, 5}};
    for (const TArrowPiece& piece : board.pieces)
        EXPECT_TRUE(exits.count({int(std::lround(piece.targetX)), int(std::lround(piece.targetY))}))
            << "piece from " << piece.homeColumn << "," << piece.homeRow << " heads for " << piece.targetX << ","
            << piece.targetY;
}

TEST(ArrowBoardRules, TwentyEightTurnsMakeTheStartTheSolution) {
    TArrowBoard board;
    int turns = 0;
    // By widget name: "row_column", counted from 1.
    for (const auto& [name, count] : testing_support::ArrowBoardSolvingTurns())
        for (int i = 0; i < count; ++i, ++turns)
            ASSERT_TRUE(board.Turn(name[2] - '1', name[0] - '1')) << name;
    EXPECT_EQ(turns, 28);
    for (int i = 0; i < 100; ++i)
        board.Animate(0.1f);
    for (const TArrowPiece& piece : board.pieces)
        EXPECT_EQ(piece.Direction(), TArrowBoard::kSolutionLayout[piece.homeRow][piece.homeColumn])
            << piece.homeRow + 1 << "_" << piece.homeColumn + 1;
    board.Start();
    PlayOut(board);
    EXPECT_TRUE(board.Cleared());
}

TEST(ArrowBoardRules, TheFrameHoldsStepsRightAndDownOutsideTheirCorners) {
    struct Case {
        float x, y;
        int direction;
        bool refused;
    };
    const Case cases[] = {
        {4, 0, TArrowBoard::kRight, true},  {4, 3, TArrowBoard::kRight, true},  {4, 4, TArrowBoard::kRight, false},
        {3, 0, TArrowBoard::kRight, false}, {1, 4, TArrowBoard::kDown, true},   {4, 4, TArrowBoard::kDown, true},
        {0, 4, TArrowBoard::kDown, false},  {2, 3, TArrowBoard::kDown, false},  {0, 0, TArrowBoard::kUp, false},
        {2, 0, TArrowBoard::kUp, false},    {0, 0, TArrowBoard::kLeft, false},  {0, 3, TArrowBoard::kLeft, false},
    };
    for (const Case& c : cases) {
        TArrowBoard board;
        TArrowPiece& piece = board.pieces[0];
        piece.x = piece.targetX = c.x;
        piece.y = piece.targetY = c.y;
        board.Step(0, c.direction);
        EXPECT_TRUE(piece.moving);
        bool moved = piece.targetX != c.x || piece.targetY != c.y;
        EXPECT_EQ(moved, !c.refused) << "from " << c.x << "," << c.y << " direction " << c.direction;
    }
}

TEST(ArrowBoardRules, AGroupOnAnEmptyCellStopsForGood) {
    TArrowBoard::Layout layout;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            layout[r][c] = TArrowBoard::kSolutionLayout[r][c];
    layout[1][2] = TArrowBoard::kDown; // the piece above the centre heads into it
    TArrowBoard board(layout);
    board.Start();
    PlayOut(board);
    const TArrowPiece& piece = board.pieces[size_t(IndexOf(board, 2, 1))];
    EXPECT_EQ(piece.x, 2.0f);
    EXPECT_EQ(piece.y, 2.0f);
    EXPECT_EQ(board.chains[0].size(), 1u);
    for (int i = 0; i < 200; ++i) {
        board.Animate(kFrame);
        board.AdvanceGroups();
    }
    EXPECT_EQ(piece.y, 2.0f);
    EXPECT_FALSE(board.Cleared());
}

TEST(ArrowBoardRules, TwoGroupsReachingOnePieceLeaveItToTheLowerGroup) {
    TArrowBoard::Layout layout;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            layout[r][c] = TArrowBoard::kSolutionLayout[r][c];
    layout[1][2] = TArrowBoard::kLeft; // group 0 from above the centre to (1, 1)
    layout[2][1] = TArrowBoard::kUp;   // group 2 from left of the centre to (1, 1) as well
    TArrowBoard board(layout);
    board.Start();
    for (int i = 0; i < 101; ++i) {
        board.Animate(kFrame);
        board.AdvanceGroups();
    }
    const int contested = IndexOf(board, 1, 1);
    ASSERT_GE(board.chains[0].size(), 2u);
    EXPECT_EQ(board.chains[0][1], contested);
    EXPECT_EQ(board.chains[2].size(), 1u);
}

TEST(ArrowBoardRules, TheStartUsesTheDrawnAngleOfAPieceStillTurning) {
    // The piece right above the centre ("2_3") points right; one turn aims it up.
    TArrowBoard board;
    const int index = IndexOf(board, 2, 1);
    ASSERT_TRUE(board.Turn(2, 1));
    board.Animate(0.02f);
    TArrowPiece& piece = board.pieces[size_t(index)];
    EXPECT_GT(piece.angle.position, 0.0f);
    EXPECT_LT(piece.angle.position, 1.0f);
    board.Start();
    EXPECT_EQ(piece.targetX, 3.0f);
    EXPECT_EQ(piece.targetY, 1.0f);
}

TEST(ArrowBoardRules, AResetUndoesTurnsAndBringsEveryPieceHome) {
    TArrowBoard board;
    board.Turn(0, 0);
    board.Start();
    PlayOut(board);
    board.Reset();
    for (const TArrowPiece& piece : board.pieces) {
        EXPECT_FALSE(piece.moving);
        EXPECT_EQ(piece.x, float(piece.homeColumn));
        EXPECT_EQ(piece.targetY, float(piece.homeRow));
        EXPECT_EQ(piece.angle.target, float(piece.homeDirection));
    }
    for (const auto& chain : board.chains)
        EXPECT_TRUE(chain.empty());
    EXPECT_EQ(board.PieceAt(0, 0), 0);
    EXPECT_EQ(board.PieceAt(2, 2), -1);
}

} // namespace screen_01p1_test

namespace screen_01p1_test {

const int kChest = 8, kCart = 7;
const char* const kKey = "inventory_chest_key";

class ArrowBoardScene : public MiniGameTest {
protected:
    TScreen_01P1& Scene() { return *static_cast<TScreen_01P1*>(game.App().GetScene(kChest)); }
    const TArrowPiece& Piece(const std::string& name) {
        for (const TArrowPiece& piece : Scene().board.pieces)
            if (piece.homeRow == name[0] - '1' && piece.homeColumn == name[2] - '1')
                return piece;
        ADD_FAILURE() << name;
        return Scene().board.pieces[0];
    }
};

TEST_F(ArrowBoardScene, HappyPathByPresses) {
    Enter(kChest, {{kKey, "Chest Key"}});
    Run(testing_support::ArrowBoardPath());
    EXPECT_EQ(game.State(), kCart);
}

} // namespace screen_01p1_test
