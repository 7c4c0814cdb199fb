// The safe in the tent, played by presses: the seal ring, the handle's twelve pieces and
// their rules, the skip, the opened safe's piece and the way back, and what a reload keeps.
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/TentTest.h"

#include <cstdlib>

namespace tent_test {

using testing_support::RunSteps;
using testing_support::StepsUntil;

// Each test starts on the safe's screen, since the constructor enters it. The difficulty is set
// before that entry, so the skip already runs at the 45 s rate when a test puts the handle
// together.
class SafeScene : public TentFixture {
protected:
    SafeScene() {
        game.App().mMenu->m_Difficulty.m_iDifficulty = 1; // the skip fills in 45 s
        Enter(kSafe);
    }
    THintManager& Hints() { return game.App().mHintManager; }
    // The ring in the lock and turned: the handle is being put together.
    void Unlock() {
        // The ring has to be on the cursor before it can be dropped, and in the lock before it can
        // be pressed. The second of game time after each input lets the scene settle before the
        // next one.
        game.PickUpItem("inventory_seal_ring");
        game.DropItemOn("Target_use_seal_ring");
        game.AdvanceMs(1000);
        game.Click("seal_ring");
        game.AdvanceMs(1000);
    }
    // Slots count from 1; layer 'b' is the bottom piece and 'c' the top one. Place(2, 'c') presses
    // the loose widget "2cZ" and then "Target_2". It doesn't check that the piece was accepted, so
    // a test that cares must look at m_bPartSet.
    void Place(int slot, char layer) {
        game.Click(std::to_string(slot) + layer + "Z");
        game.Click("Target_" + std::to_string(slot));
    }
    // The property arrives as text; atof reads the number in it and gives 0 when there is none.
    float Rotate(const std::string& widget) { return float(std::atof(game.Property(widget, "Rotate").c_str())); }
};

TEST_F(SafeScene, TheRingAndTheTwelvePiecesOpenTheSafeWhosePieceEndsTheScene) {
    ASSERT_TRUE(Carries("inventory_seal_ring"));
    std::vector<testing_support::DriverStep> path = testing_support::SafePath();
    size_t next = 0;
    // StepsUntil hands over the steps before the named one and moves next along, so the same path
    // is played in stretches with checks between them. The names must therefore be asked for in
    // the order of the path.
    RunSteps(game, StepsUntil(path, next, "press seal_ring"));
    EXPECT_TRUE(Safe().m_bSealRingSet);
    EXPECT_FALSE(Carries("inventory_seal_ring"));
    EXPECT_FALSE(Hints().m_bSkipMode);
    RunSteps(game, StepsUntil(path, next, "press 1bZ"));
    EXPECT_EQ(Safe().m_iCurState, 1);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_07P1_skip");
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with these words, whatever follows them.
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction.rfind("Place all parts of the handle", 0), 0u);
    // Eleven pieces: still shut.
    RunSteps(game, StepsUntil(path, next, "press 6cZ"));
    EXPECT_EQ(Safe().m_iCurState, 1);
    EXPECT_TRUE(Visible("1b"));
    EXPECT_FALSE(Visible("1bZ"));
    // However far the piece was turned on the cursor, it lies at 0 once placed. Slot 5 already has
    // both of its pieces here, as only 6c is left, and a full slot no longer shows its target.
    EXPECT_EQ(Rotate("1b"), 0);
    EXPECT_FALSE(Visible("Target_5"));
    // The twelfth opens it, once.
    RunSteps(game, StepsUntil(path, next, "wait 1000 ms"));
    EXPECT_EQ(Safe().m_iCurState, 2);
    EXPECT_TRUE(Safe().IsHandleComplete());
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    EXPECT_EQ(Held(), "");
    RunSteps(game, {path.begin() + long(next), path.end()});
    EXPECT_EQ(Safe().m_iCurState, 3);
    EXPECT_TRUE(Carries("inventory_bas-relief_piece_3"));
    EXPECT_EQ(game.State(), kTent);
}

TEST_F(SafeScene, TheLockAnswersWhatIsHeld) {
    game.Click("Target_use_seal_ring");
    EXPECT_EQ(Message().rfind("Archeologist's safe has an intricate lock.", 0), 0u);
    game.PickUpItem("inventory_bucket_with_sand");
    game.DropItemOn("Target_use_seal_ring");
    EXPECT_EQ(Message(), "I have to sift the sand first and get a ring to open the safe.");
    EXPECT_FALSE(Safe().m_bSealRingSet);
}

TEST_F(SafeScene, APieceFitsOnlyItsSlotAndATopPieceOnlyOnItsBottomPiece) {
    Unlock();
    // Slot 5's piece on slot 3: refused, and it stays on the cursor until a press that
    // nothing takes sends it home.
    game.Click("5bZ");
    game.Click("Target_3");
    EXPECT_EQ(Message(), "I don't think this piece fits in here.");
    // The first index is the slot less one and the second the layer, 0 for bottom and 1 for top.
    // Slot 5's bottom piece is [4][0] and slot 3's is [2][0]; the refusal must set neither.
    EXPECT_FALSE(Safe().m_bPartSet[4][0]);
    EXPECT_FALSE(Safe().m_bPartSet[2][0]);
    game.AdvanceMs(500);
    EXPECT_EQ(Held(), "5bZ");
    game.ClickAt(900, 700);
    game.AdvanceMs(1500);
    EXPECT_EQ(Held(), "");
    // A top piece before its bottom piece: nothing, and no message.
    game.App().mHintWindow.ShowText("");
    Place(2, 'c');
    EXPECT_FALSE(Safe().m_bPartSet[1][1]);
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(Held(), "2cZ");
    game.ClickAt(900, 700);
    game.AdvanceMs(1500);
    // With nothing held a slot asks for a piece.
    game.Click("Target_2");
    EXPECT_EQ(Message(), "Something is missing here...");
}

TEST_F(SafeScene, ATakenPieceTurnsTowardThePointerUntilThePressThatCarriesIt) {
    Unlock();
    game.Click("1bZ");
    EXPECT_EQ(Held(), "1b");
    struct Row {
        int x, y;
        // The pointer is placed 100 pixels right of, below and left of (538, 370). With y growing
        // downwards those angles are 0, 90 and 180, so the formula gives 239, 149 and 59.
        float rotate; // 59 - angle + 180
    } rows[] = {{538 + 100, 370, 239}, {538, 370 + 100, 149}, {538 - 100, 370, 59}};
    for (const Row& row : rows) {
        game.MoveToAt(row.x, row.y);
        // The turn is worked out in a frame, not in the move itself, so one has to run before the
        // angle is read.
        game.RunFrames(1);
        EXPECT_NEAR(Rotate("1b"), row.rotate, 0.5) << row.x << "," << row.y;
    }
    game.ClickAt(900, 700); // nothing there
    EXPECT_EQ(Held(), "1bZ");
    // The name gained its Z at the press before; another press must not add a second one.
    game.ClickAt(900, 650);
    EXPECT_NE(Held(), "1bZZ");
}

TEST_F(SafeScene, TheFullSkipButtonOpensTheSafeWithEveryPieceInPlace) {
    Unlock();
    Place(1, 'b');
    const float start = Hints().m_fSkipStartTime;
    game.JumpMs(45500);
    game.RunFrames(2);
    // The button counts as full only after 45 s, so the test stops here if the jump of 45.5 s did
    // not get that far.
    ASSERT_GE(hxGetGameTime() - start, 45.0f);
    game.Click("GAMEMENU_skip_button");
    EXPECT_EQ(Safe().m_iCurState, 2);
    // Only 1b was placed by hand, so the other eleven pieces must come from the skip. For every
    // slot and layer the placed widget shows and its loose twin with the Z is gone.
    for (int slot = 1; slot <= 6; ++slot)
        for (const char* layer : {"b", "c"}) {
            EXPECT_TRUE(Visible(std::to_string(slot) + layer)) << slot << layer;
            EXPECT_FALSE(Visible(std::to_string(slot) + layer + "Z")) << slot << layer;
        }
    game.AdvanceMs(1500);
    EXPECT_TRUE(Registered("bas-relief_piece_3"));
}

TEST_F(SafeScene, LeavingWhileAssemblingKeepsThePiecesAndStartsTheSkipAgainFromNothing) {
    Unlock();
    // The bottom piece goes in first, as a top piece is not taken without it. Three full slots and
    // 4b make the seven pieces counted after the reload.
    for (int slot = 1; slot <= 3; ++slot) {
        Place(slot, 'b');
        Place(slot, 'c');
    }
    Place(4, 'b');
    game.JumpMs(10000);
    game.RunFrames(1);
    LeaveBy("Target_Back", kTent);
    const std::string section = game.SaveSection("Screen_07P1_State");
    EXPECT_NE(section.find("m_bPartSet00=\"1\" m_bPartSet01=\"1\""), std::string::npos) << section;
    // Ten seconds of the skip have passed by now, yet the saved section must not hold them.
    EXPECT_EQ(section.find("m_fSkipPassedTime"), std::string::npos) << section;
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    Enter(kSafe);
    int placed = 0;
    for (const auto& slot : Safe().m_bPartSet)
        placed += slot[0] + slot[1];
    EXPECT_EQ(placed, 7);
    EXPECT_TRUE(Visible("4b"));
    EXPECT_TRUE(Hints().m_bSkipMode);
    // Had the ten seconds been kept, the difference would be near 10. The 0.7 leaves room for the
    // time that entering the scene takes.
    EXPECT_NEAR(hxGetGameTime() - Hints().m_fSkipStartTime, 0, 0.7);
}

TEST_F(SafeScene, TheHintGraphFollowsTheRingAndTheHandle) {
    std::vector<int> visited;
    EXPECT_TRUE(Safe().HasOpenTask(visited)) << "the ring is carried";
    const testing_support::HintSeen seen = testing_support::PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_use_seal_ring"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(Message(), "I should use seal ring here...");
    Unlock();
    // The assignment empties the list and passes it on, so scenes noted by the first call can't
    // hide the answer of this one.
    EXPECT_TRUE(Safe().HasOpenTask(visited = {}));
    EXPECT_TRUE(testing_support::PressHintButton(game).Nowhere()) << "the button skips now";
    // With 1071 already in the list the safe reports no work, although the handle is still
    // unfinished. This is what ends a walk through scenes that ask each other.
    EXPECT_FALSE(Safe().HasOpenTask(visited = {1071}));
}

} // namespace tent_test
