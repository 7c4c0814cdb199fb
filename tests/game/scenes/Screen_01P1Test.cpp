// The arrow board on the chest: its rules as pure functions of the pieces, and the scene
// played by presses.
#include "game/scenes/chapter1/ArrowBoard.h"
#include "game/scenes/chapter1/Screen_01P1.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/MiniGameTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace screen_01p1_test {

// The rule tests step the board in hundredths of a second, so 100 rounds of the loops below are
// one second of play.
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
    // Neither end came within the limit. No failure is raised here, so callers check Cleared or
    // GroupsAtRest themselves to tell a real end from a timeout.
    return t;
}

// Searches by home cell, which stays the same while a piece travels, so a piece can be found after
// the board has played. Column comes first and both count from 0: widget "2_3" is IndexOf(board,
// 2, 1).
int IndexOf(const TArrowBoard& board, int column, int row) {
    for (size_t i = 0; i < board.pieces.size(); ++i)
        if (board.pieces[i].homeColumn == column && board.pieces[i].homeRow == row)
            return int(i);
    // No piece has its home there, as with the centre cell (2, 2). Callers that cast the result to
    // size_t must ask for a cell that has one.
    return -1;
}

TEST(ArrowBoardRules, TheStartLayoutStopsOnTheBoard) {
    TArrowBoard board;
    board.Start();
    PlayOut(board);
    // Being at rest is checked apart from not being cleared, because PlayOut also returns when its
    // time runs out with groups still moving.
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
    // Targets are floats, so they are rounded to whole cells before the lookup. The four cells lie
    // just outside the 5 by 5 board: left of the top row, above the right column, right of the
    // bottom row and below the left column.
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
    // Ten seconds in steps of 0.1 let the turned pieces settle. Start goes by the drawn angle, so
    // starting straight after the turns could send a piece in its old direction.
    for (int i = 0; i < 100; ++i)
        board.Animate(0.1f);
    for (const TArrowPiece& piece : board.pieces)
        EXPECT_EQ(piece.Direction(), TArrowBoard::kSolutionLayout[piece.homeRow][piece.homeColumn])
            << piece.homeRow + 1 << "_" << piece.homeColumn + 1;
    board.Start();
    PlayOut(board);
    EXPECT_TRUE(board.Cleared());
}

// The frame has a slot at each corner and holds every other step out: right only from the
// bottom row, down only from the left column, up only from the right column, left only
// from the top row.
TEST(ArrowBoardRules, TheFrameLetsPiecesOutOnlyThroughItsFourCornerSlots) {
    struct Case {
        float x, y;
        int direction;
        bool refused;
    };
    // x is the column and y the row, from 0 to 4. Going right from (4, 3) is refused because row 3
    // is not the bottom row, from (4, 4) it leads out to (5, 4), and from (3, 0) it just goes to
    // the next cell.
    const Case cases[] = {
        {4, 0, TArrowBoard::kRight, true},  {4, 3, TArrowBoard::kRight, true}, {4, 4, TArrowBoard::kRight, false},
        {3, 0, TArrowBoard::kRight, false}, {1, 4, TArrowBoard::kDown, true},  {4, 4, TArrowBoard::kDown, true},
        {0, 4, TArrowBoard::kDown, false},  {2, 3, TArrowBoard::kDown, false}, {0, 0, TArrowBoard::kUp, true},
        {2, 0, TArrowBoard::kUp, true},     {4, 0, TArrowBoard::kUp, false},   {2, 3, TArrowBoard::kUp, false},
        {0, 0, TArrowBoard::kLeft, false},  {0, 3, TArrowBoard::kLeft, true},  {0, 4, TArrowBoard::kLeft, true},
        {3, 2, TArrowBoard::kLeft, false},
    };
    for (const Case& c : cases) {
        TArrowBoard board;
        TArrowPiece& piece = board.pieces[0];
        // Position and target are set together so that the piece stands still on the case's cell.
        // Any difference in the target afterwards then comes from Step.
        piece.x = piece.targetX = c.x;
        piece.y = piece.targetY = c.y;
        board.Step(0, c.direction);
        // A refused step marks the piece as moving too. The refusal shows in the target alone,
        // which stays on the cell the piece already stands on.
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
    // A reference into the board's own pieces, so the checks after the further two seconds below
    // read the piece's current place and not a copy from before.
    const TArrowPiece& piece = board.pieces[size_t(IndexOf(board, 2, 1))];
    EXPECT_EQ(piece.x, 2.0f);
    EXPECT_EQ(piece.y, 2.0f);
    // The centre is the one cell without a piece, so the group finds nothing there to take in and
    // still consists of its first piece.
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
    // 101 steps are 1.01 seconds, one step more than a second. The board is looked at while the
    // groups are under way, so group 0 may have grown further and its size is checked as at least
    // 2.
    for (int i = 0; i < 101; ++i) {
        board.Animate(kFrame);
        board.AdvanceGroups();
    }
    const int contested = IndexOf(board, 1, 1);
    // This has to be an ASSERT: with a shorter chain, reading the second entry on the next line
    // would run past its end.
    ASSERT_GE(board.chains[0].size(), 2u);
    EXPECT_EQ(board.chains[0][1], contested);
    EXPECT_EQ(board.chains[2].size(), 1u);
}

TEST(ArrowBoardRules, TheStartUsesTheDrawnAngleOfAPieceStillTurning) {
    // The piece right above the centre ("2_3") points right; one turn aims it up.
    TArrowBoard board;
    const int index = IndexOf(board, 2, 1);
    ASSERT_TRUE(board.Turn(2, 1));
    // Two hundredths of a second leave the piece between its old angle 0 and its new one 1, which
    // the two checks below make sure of. Were the turn finished, the test could not tell the drawn
    // angle from the aimed one.
    board.Animate(0.02f);
    TArrowPiece& piece = board.pieces[size_t(index)];
    EXPECT_GT(piece.angle.position, 0.0f);
    EXPECT_LT(piece.angle.position, 1.0f);
    board.Start();
    // From (2, 1) a step right leads to (3, 1). Had Start used the angle the piece is turning to,
    // the target would be (2, 0).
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
    // The lookup by cell has to follow the pieces home as well: piece 0 is found in the top left
    // corner again, and the centre is empty.
    EXPECT_EQ(board.PieceAt(0, 0), 0);
    EXPECT_EQ(board.PieceAt(2, 2), -1);
}

} // namespace screen_01p1_test

namespace screen_01p1_test {

const int kChest = 8, kCart = 7;
// The inventory widget's name; the item itself is called "Chest Key". Enter takes the pair as
// widget then name, while AddItem takes the name first.
const char* const kKey = "inventory_chest_key";

// Reaches the board inside the running scene, so a test can press widgets through the driver and
// compare what they show with the pieces behind them.
class ArrowBoardScene : public MiniGameTest {
protected:
    // Looked up on every call, so a test holds no reference to the scene across a reload or
    // restart. The cast is not checked at run time: kChest must remain the state of TScreen_01P1.
    TScreen_01P1& Scene() { return *static_cast<TScreen_01P1*>(game.App().GetScene(kChest)); }
    const TArrowPiece& Piece(const std::string& name) {
        for (const TArrowPiece& piece : Scene().board.pieces)
            if (piece.homeRow == name[0] - '1' && piece.homeColumn == name[2] - '1')
                return piece;
        // The function returns a reference and must refer to some piece, so an unknown name is
        // recorded as a failure and the first piece stands in for the rest of the test.
        ADD_FAILURE() << name;
        return Scene().board.pieces[0];
    }
};

TEST_F(ArrowBoardScene, HappyPathByPresses) {
    Enter(kChest, {{kKey, "Chest Key"}});
    const std::vector<testing_support::DriverStep> path = testing_support::ArrowBoardPath();
    size_t next = 0;
    // RunThrough finds the step by its description, plays up to and including it and moves next
    // past it. The texts here must therefore match the descriptions in ArrowBoardPath, in the same
    // order.
    RunThrough(path, next, "press button_Active");
    EXPECT_TRUE(Scene().m_bGameStarted);
    EXPECT_FALSE(Visible("button_Active"));
    RunThrough(path, next, "wait 10000 ms");
    EXPECT_TRUE(Scene().board.Cleared());
    // The state counts the scene's progress: 0 while the board is unsolved, 1 with the lock
    // waiting, 2 with the chest open and 3 once the piece is taken.
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_EQ(Message(), "Now I may open a chest... if only I'll have a key.");
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_TRUE(Visible("Target_lock"));
    RunThrough(path, next, "carry inventory_chest_key to Target_lock");
    EXPECT_TRUE(Scene().m_bKeyUsed);
    EXPECT_FALSE(Carries(kKey));
    EXPECT_TRUE(Playing("screen\\Screen_01_p1\\use_key.xml"));
    RunThrough(path, next, "press Target_lock");
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_TRUE(Playing("screen\\Screen_01_p1\\open_chest.xml"));
    EXPECT_EQ(Message(), "Oh! It seems... alive!");
    RunThrough(path, next, "press chains_up");
    EXPECT_TRUE(EffectPlaying(156));
    EXPECT_TRUE(Scene().m_bChainsClicked);
    EXPECT_TRUE(Playing("screen\\Screen_01_p1\\click_chains.xml"));
    EXPECT_FALSE(Playing("screen\\Screen_01_p1\\loop_after_start.xml"));
    RunThrough(path, next, "press bas-relief_piece_1");
    EXPECT_EQ(Scene().m_iCurState, 3);
    // Noted before the rest of the path runs, so that the last check can show that at least two
    // seconds of game time pass between taking the piece and the end of the path in the cart
    // scene.
    const float taken = hxGetGameTime();
    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.State(), kCart);
    EXPECT_TRUE(Carries("inventory_bas-relief_piece_1"));
    EXPECT_GE(hxGetGameTime() - taken, 2.0f);
}

TEST_F(ArrowBoardScene, TheStartLayoutStopsWithTheMessageAndTheResetUndoesTurns) {
    Enter(kChest, {{kKey, "Chest Key"}});
    game.Click("1_1");
    game.Click("1_1");
    game.Click("1_2"); // fixed
    game.AdvanceMs(2000);
    // Angles count quarter turns and go on past a full circle. The piece starts at 3, two presses
    // make it 5, and the widget shows 5 times 90, or 450 degrees, not 90.
    EXPECT_EQ(Piece("1_1").angle.target, 5.0f);
    EXPECT_EQ(Piece("1_2").angle.target, 2.0f);
    EXPECT_EQ(Float("1_1", "Rotate"), 450.0f);

    game.Click("button_Active");
    game.Click("2_2"); // after the start
    EXPECT_EQ(Piece("2_2").angle.target, 2.0f);
    game.AdvanceMs(5000);
    EXPECT_TRUE(Scene().m_bGameStopped);
    EXPECT_EQ(Message(), "ALL the puzzle pieces should be removed. I'd better try again and correct the arrow "
                         "directions.");
    EXPECT_TRUE(Visible("Target_res"));
    EXPECT_EQ(Scene().m_iCurState, 0);
    // A second start (the button is hidden by now, so only the script could ask) does
    // nothing: the stopped groups stay.
    std::vector<float> places;
    // Both coordinates go into one number: a target of (3, 1) becomes 31. With rows from -1 to 5
    // two different cells cannot give the same value.
    for (const TArrowPiece& piece : Scene().board.pieces)
        places.push_back(piece.targetX * 10 + piece.targetY);
    Scene().OnTargetObjectClick("button_Active");
    game.AdvanceMs(2000);
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(Scene().board.pieces[i].targetX * 10 + Scene().board.pieces[i].targetY, places[i]) << i;

    game.Click("Target_res");
    game.RunFrames(1);
    EXPECT_FALSE(Scene().m_bGameStarted);
    EXPECT_EQ(Piece("1_1").angle.target, 3.0f) << "the turns undone";
    for (const TArrowPiece& piece : Scene().board.pieces) {
        const std::string name = std::to_string(piece.homeRow + 1) + "_" + std::to_string(piece.homeColumn + 1);
        EXPECT_FALSE(piece.moving) << name;
        // Cells are 106 apart, with the first at 198, 47. Piece "2_3", in column 2 and row 1,
        // therefore belongs at Left 410 and Top 153.
        EXPECT_EQ(Float(name, "Left"), 198.0f + 106.0f * float(piece.homeColumn)) << name;
        EXPECT_EQ(Float(name, "Top"), 47.0f + 106.0f * float(piece.homeRow)) << name;
        EXPECT_TRUE(Visible(name)) << name;
    }
    EXPECT_TRUE(Visible("button_Active"));
    EXPECT_FALSE(Visible("Target_res"));
}

// At rest the board writes nothing to its pieces' widgets (no work, nothing painted
// again): a place given to a resting piece from outside, as the editor gives one, stays
// until that piece moves; a turn writes only the turn.
TEST_F(ArrowBoardScene, APieceAtRestIsNotWrittenAgain) {
    Enter(kChest, {{kKey, "Chest Key"}});
    game.Click("1_1");
    game.AdvanceMs(2000);
    ASSERT_EQ(Float("1_1", "Rotate"), 360.0f);
    // Both values differ from the pieces' home places, 410 for this Left and 47 for the Top below,
    // so a write by the board would show at once.
    game.FindWidget("2_3")->SetFloatByName("Left", 10.0f, 0);
    game.FindWidget("1_1")->SetFloatByName("Top", 20.0f, 0);
    game.AdvanceMs(1000);
    EXPECT_EQ(Float("2_3", "Left"), 10.0f);
    EXPECT_EQ(Float("1_1", "Top"), 20.0f);
    game.Click("1_1");
    game.AdvanceMs(2000);
    EXPECT_EQ(Float("1_1", "Rotate"), 450.0f);
    EXPECT_EQ(Float("1_1", "Top"), 20.0f);
    // The start sets the piece above the centre moving: it is written where it stands.
    game.Click("button_Active");
    game.RunFrames(1);
    EXPECT_TRUE(Piece("2_3").moving);
    // The piece may have moved during that one update, so Left is compared with its current x and
    // not with a fixed place. The 10 given from outside must be gone.
    EXPECT_EQ(Float("2_3", "Left"), 198.0f + 106.0f * Piece("2_3").x);
}

TEST_F(ArrowBoardScene, TheFullSkipButtonPlaysTheSolutionOut) {
    Enter(kChest, {{kKey, "Chest Key"}});
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_LT(hxGetGameTime() - Hints().m_fSkipStartTime, 1.0f) << "the skip time starts at 0";
    // One turn is made first, so the skip starts from a board the player has already changed and
    // must still reach the solution.
    game.Click("1_1");
    Skip();
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_TRUE(Scene().m_bGameStarted);
    EXPECT_EQ(Scene().m_iCurState, 0) << "played out, not jumped";
    game.AdvanceMs(10000);
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(Scene().board.Cleared());
    // The skip changes the home directions themselves, not just the angles: each piece's home
    // direction is now the one in the solution layout.
    for (const TArrowPiece& piece : Scene().board.pieces)
        EXPECT_EQ(piece.homeDirection, TArrowBoard::kSolutionLayout[piece.homeRow][piece.homeColumn]);
    // The key is in the inventory but not in the hand, so a plain press on the lock gives the
    // message and does not open it.
    game.Click("Target_lock");
    EXPECT_EQ(Message(), "This lock may be opened with a chest key.");
}

TEST_F(ArrowBoardScene, ASaveMidTurningRestoresTheTurnsAndTheLockWaitsAfterALoad) {
    Enter(kChest, {{kKey, "Chest Key"}});
    int turns = 0;
    // Stops after 12 of the 28 turns, which leaves a half-solved board. Once the count is reached,
    // the remaining entries of the list pass without a press.
    for (const auto& [piece, presses] : testing_support::ArrowBoardSolvingTurns())
        for (int i = 0; i < presses && turns < 12; ++i, ++turns)
            game.Click(piece);
    game.AdvanceMs(2000);
    std::vector<float> angles;
    for (const TArrowPiece& piece : Scene().board.pieces)
        angles.push_back(piece.angle.target);
    SaveAndReload();
    ASSERT_EQ(game.State(), kChest);
    int attributes = 0;
    for (int i = 0; i < 24; ++i)
        for (const char* name : {"m_CellSpring_angle", "m_CellSpring_x", "m_CellSpring_y"})
            attributes += !SavedAttribute("Screen_01P1", (name + std::to_string(i)).c_str()).empty();
    // 24 pieces with three saved values each make 72. SavedAttribute gives an empty string for a
    // missing attribute, so an absent one lowers the count.
    EXPECT_EQ(attributes, 72);
    for (size_t i = 0; i < angles.size(); ++i) {
        const TArrowPiece& piece = Scene().board.pieces[i];
        const std::string name = std::to_string(piece.homeRow + 1) + "_" + std::to_string(piece.homeColumn + 1);
        EXPECT_EQ(piece.angle.target, angles[i]) << name;
        // Position as well as target must match: a loaded piece stands at its turned angle and
        // does not turn there again from its home direction.
        EXPECT_EQ(piece.angle.position, angles[i]) << name;
        EXPECT_EQ(Float(name, "Rotate"), 90.0f * angles[i]) << name;
        EXPECT_EQ(Float(name, "Left"), 198.0f + 106.0f * float(piece.homeColumn)) << name;
    }

    // Solved, saved and loaded: the lock still waits for the key.
    Skip();
    game.AdvanceMs(10000);
    ASSERT_EQ(Scene().m_iCurState, 1);
    SaveAndReload();
    ASSERT_EQ(game.State(), kChest);
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(Visible("Target_lock"));
    EXPECT_FALSE(Visible("button_Active"));
    game.Click("Target_lock");
    EXPECT_EQ(Message(), "This lock may be opened with a chest key.");
    game.AdvanceMs(3000);
    Run({testing_support::steps::Carry(kKey, "Target_lock")});
    EXPECT_TRUE(Scene().m_bKeyUsed);
}

TEST_F(ArrowBoardScene, GroupsUnderWayMoveOnAfterTheGameIsSavedAndStartedAgain) {
    Enter(kChest);
    // Where the start layout's groups come to rest, played without a break.
    game.Click("button_Active");
    game.AdvanceMs(8000);
    ASSERT_TRUE(Scene().m_bGameStopped);
    std::vector<std::pair<float, float>> rest;
    for (const TArrowPiece& piece : Scene().board.pieces)
        rest.emplace_back(piece.targetX, piece.targetY);

    // Again, the game saved and started anew while the groups move.
    game.Click("Target_res");
    game.Click("button_Active");
    game.AdvanceMs(1500);
    ASSERT_FALSE(Scene().m_bGameStopped);
    int moving = 0;
    for (const TArrowPiece& piece : Scene().board.pieces)
        moving += piece.moving;
    // There are four groups, so more than four moving pieces means that at least one group has
    // taken in another piece. The save then has to keep grown groups, not just their first pieces.
    ASSERT_GT(moving, 4);
    SaveAndRestart("Player", 5);
    ASSERT_EQ(game.State(), kChest);
    int movingAfter = 0;
    for (const TArrowPiece& piece : Scene().board.pieces) {
        const std::string name = std::to_string(piece.homeRow + 1) + "_" + std::to_string(piece.homeColumn + 1);
        movingAfter += piece.moving;
        // A piece in a group shows its shade only, under the resting ones.
        EXPECT_EQ(Visible(name), !piece.moving) << name;
        EXPECT_EQ(Int(name, "zOrder"), piece.moving ? 49 : 51) << name;
    }
    // At least as many, not exactly as many: SaveAndRestart runs another 600 ms after loading, in
    // which the groups can take in more pieces.
    EXPECT_GE(movingAfter, moving) << "the groups went on from where they stood";
    game.AdvanceMs(8000);
    EXPECT_TRUE(Scene().m_bGameStopped);
    EXPECT_EQ(Message(), "ALL the puzzle pieces should be removed. I'd better try again and correct the arrow "
                         "directions.");
    // The interrupted run must end where the unbroken one did, piece by piece. Both began from the
    // same start layout, since the reset came between them.
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(std::make_pair(Scene().board.pieces[i].targetX, Scene().board.pieces[i].targetY), rest[i]) << i;
}

TEST(ArrowBoardRules, GroupsReadBackFromTextTakeEachPieceOnce) {
    TArrowBoard board;
    board.Start();
    for (int i = 0; i < 300; ++i) {
        board.Animate(0.01f);
        board.AdvanceGroups();
    }
    std::string texts[4];
    for (int c = 0; c < 4; ++c)
        texts[c] = board.ChainText(c);
    TArrowBoard again;
    // The moving marks are not part of the texts, so reading the groups has to set them again for
    // the pieces it finds there.
    again.ReadChains(texts);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(again.chains[c], board.chains[c]) << c;
    for (size_t i = 0; i < board.pieces.size(); ++i)
        EXPECT_EQ(again.pieces[i].moving, board.pieces[i].moving) << i;

    // A saved game's text as it may come: only the index of a piece not yet taken counts.
    const std::string spoilt[4] = {"3 3 -1 24 2147483648 x 7", "7 12", "", "  05 1e2 0x3 23 "};
    // In the first text the second 3 is a repeat, -1 and 24 lie outside the indexes 0 to 23,
    // 2147483648 does not fit an int and x is no number, which leaves 3 and 7. The second loses
    // its 7 to group 0. In the last, 05 counts as 5, while 1e2 and 0x3 are dropped whole.
    again.ReadChains(spoilt);
    EXPECT_EQ(again.chains[0], (std::vector<int>{3, 7}));
    EXPECT_EQ(again.chains[1], (std::vector<int>{12}));
    EXPECT_EQ(again.chains[2], (std::vector<int>{}));
    EXPECT_EQ(again.chains[3], (std::vector<int>{5, 23}));
    int moving = 0;
    for (const TArrowPiece& piece : again.pieces)
        moving += piece.moving;
    // Two, one, none and two pieces make five. The board already held the groups read before, so
    // this also checks that a new reading replaces them and clears their marks.
    EXPECT_EQ(moving, 5);
}

TEST_F(ArrowBoardScene, AnOpenTaskUntilThePieceIsTakenAndTheKeyMattersOnlyOnceSolved) {
    Enter(kChest, {{kKey, "Chest Key"}});
    // Every call starts with an empty list of visited scenes, so an earlier question cannot change
    // the answer to the next one.
    auto openTask = [&] {
        std::vector<int> visited;
        return Scene().HasOpenTask(visited);
    };
    // Takes the key away just for the question and gives it back, so the steps that follow still
    // find it in the inventory.
    auto withoutKey = [&] {
        game.App().mInventory.RemoveItem(kKey);
        const bool open = openTask();
        game.App().mInventory.AddItem("Chest Key", kKey);
        game.RunFrames(1);
        return open;
    };
    EXPECT_TRUE(openTask());
    EXPECT_TRUE(withoutKey());
    std::vector<int> visited = {1011};
    // With 1011 already in the list the scene answers no, although its task is open, and adds
    // nothing to the list.
    EXPECT_FALSE(Scene().HasOpenTask(visited)) << "visited already";
    EXPECT_EQ(visited.size(), 1u);

    Skip();
    game.AdvanceMs(10000);
    ASSERT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(openTask());
    // Once the board is solved, the next step needs the key, so without it nothing can be done
    // here. The unsolved board above was an open task either way.
    EXPECT_FALSE(withoutKey());
    game.AdvanceMs(1000);
    Run({testing_support::steps::Carry(kKey, "Target_lock")});
    game.AdvanceMs(600);
    game.Click("Target_lock");
    ASSERT_EQ(Scene().m_iCurState, 2);
    EXPECT_TRUE(openTask());
    game.AdvanceMs(600);
    game.Click("chains_up");
    game.AdvanceMs(600);
    game.Click("bas-relief_piece_1");
    ASSERT_EQ(Scene().m_iCurState, 3);
    EXPECT_FALSE(openTask());
}

TEST_F(ArrowBoardScene, TheHintButtonSkipsTheBoardThenPointsAtTheLockTheChainsAndThePiece) {
    using testing_support::PressHintButton;
    Enter(kChest);
    // Unsolved, the button is the skip button, filling yet: no hint.
    EXPECT_TRUE(PressHintButton(game).Nowhere());
    Skip();
    game.AdvanceMs(10000);
    ASSERT_EQ(Scene().m_iCurState, 1);
    // The board is solved but the key is not carried, so nothing in this scene can be done yet.
    testing_support::HintSeen seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_Back")) << "no key: the way back, the hint kept";
    EXPECT_FALSE(seen.used);
    game.App().mInventory.AddItem("Chest Key", kKey);
    seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_lock"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(Message(), "The should use chest key here...");
    Run({testing_support::steps::Carry(kKey, "Target_lock")});
    game.AdvanceMs(600);
    // The target is the same as before the key was used, but what is left to do there is a plain
    // press that opens the chest.
    seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_lock")) << "the key in the lock, the lid still shut";
    EXPECT_TRUE(seen.used);
    game.Click("Target_lock");
    game.AdvanceMs(600);
    seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "chains_up"));
    EXPECT_TRUE(seen.used);
    game.Click("chains_up");
    game.AdvanceMs(600);
    seen = PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "bas-relief_piece_1")) << "the piece to take";
    EXPECT_TRUE(seen.used);
}

} // namespace screen_01p1_test
