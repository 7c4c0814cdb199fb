// The colonel's tent, played by presses: its three close-ups, the refresh by the safe's
// state, its exits, its hints and its saved element.
#include "game/scenes/SceneStub.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/TentTest.h"

#include <algorithm>
#include <cstdlib>

namespace tent_test {

using testing_support::RunSteps;
using testing_support::StepsUntil;

// A neighbour with work left, so the tent shows the way to it.
class BusySearch : public TSceneStub {
public:
    BusySearch() : TSceneStub("07H1") {}
    bool HasOpenTask(std::vector<int>& visited) override {
        // It reports work until 1072, its own number, is in the list. It doesn't add the number
        // itself, so the answer depends only on what the caller passes.
        return std::find(visited.begin(), visited.end(), 1072) == visited.end();
    }
};

class TentScene : public TentFixture {
protected:
    // On the screen and not see-through.
    bool Drawn(const std::string& name) {
        // A widget that doesn't exist counts as not drawn. Otherwise it must be shown and its
        // colour must not be fully transparent: the top byte is the alpha, so 0x00FFFFFF gives 0
        // and fails while 0xFFFFFFFF gives 255. Base 0 lets strtoul accept the 0x prefix.
        hxWidget* widget = game.FindWidget(name);
        return widget && panel_tests::Shown(widget->GetFrameworkWidget()) &&
               (std::strtoul(game.Property(name, "Color").c_str(), nullptr, 0) >> 24) != 0;
    }
};

TEST_F(TentScene, ThePlayerTakesTheNoteAndBucketFreesTheBarsAndReadsTheNote) {
    game.EnterState(kTent);
    // The path uses both items further on, so without them the test ends here instead of failing
    // at some later step.
    ASSERT_TRUE(Carries("inventory_wrench"));
    ASSERT_TRUE(Carries("inventory_magnifying_glass"));

    // One path is played in stretches. Each StepsUntil stops before the step it names and leaves
    // next there, so the checks below see the tent just before that step.
    std::vector<testing_support::DriverStep> path = testing_support::TentPath();
    size_t next = 0;
    // Up to the bucket: the arrival has told its story.
    RunSteps(game, StepsUntil(path, next, "press z3_secret_note"));
    EXPECT_EQ(Tent().m_iCurState, 1);
    EXPECT_TRUE(Tent().m_bBucketWithSandTaken);
    EXPECT_TRUE(Tent().m_bZoom3) << "the note is still on the table";
    // The note: taken at the take animation's end, which closes the close-up.
    RunSteps(game, StepsUntil(path, next, "press Target_zoom_2"));
    EXPECT_TRUE(Carries("inventory_secret_note"));
    EXPECT_TRUE(game.App().HasTask("task_loc_07_secret_note"));
    EXPECT_FALSE(Tent().m_bZoom3);
    EXPECT_FALSE(Visible("secret_note"));
    EXPECT_FALSE(Visible("bucket_with_sand"));
    // The wrench frees the bars; taking them closes close-up 2 for good.
    RunSteps(game, StepsUntil(path, next, "press z2_wooden_bars"));
    // The wrench has done its work, but the bars are not yet picked up: the fallen stool has
    // replaced the standing one and the bars wait for their press.
    EXPECT_TRUE(Tent().m_bWrenchPlayed);
    EXPECT_TRUE(Visible("stool_fall"));
    EXPECT_FALSE(Visible("stool"));
    EXPECT_TRUE(Visible("wooden_bars"));
    RunSteps(game, StepsUntil(path, next, "press Target_zoom_1"));
    EXPECT_FALSE(Carries("inventory_wrench"));
    EXPECT_TRUE(Carries("inventory_wooden_bars"));
    EXPECT_FALSE(Tent().m_bZoom2);
    // The target itself is unregistered, not just hidden, so nothing is left to press that would
    // open close-up 2 again.
    EXPECT_FALSE(Registered("Target_zoom_2"));
    // The peg, the note hung on it, the glass: the note and the glass over it are seen in
    // the close-up once they are put there, not before.
    RunSteps(game, StepsUntil(path, next, "carry inventory_secret_note to z1_Target_use_letter"));
    ASSERT_TRUE(Tent().m_bZoom1);
    EXPECT_FALSE(Drawn("z1_letter"));
    EXPECT_FALSE(Drawn("z1_magnifying_glass"));
    RunSteps(game, StepsUntil(path, next, "carry inventory_magnifying_glass to z1_letter"));
    EXPECT_TRUE(Drawn("z1_letter"));
    EXPECT_FALSE(Drawn("z1_magnifying_glass"));
    RunSteps(game, StepsUntil(path, next, "press global_zoom_frame_close_button"));
    EXPECT_TRUE(Drawn("z1_magnifying_glass"));
    // The rest of the path runs from next to the end, beginning with the press on the frame's
    // close button, which is why close-up 1 is shut in the last check.
    RunSteps(game, {path.begin() + long(next), path.end()});
    EXPECT_TRUE(Tent().m_bFurajkPlayed);
    EXPECT_TRUE(Tent().m_bSecretNoteUsed);
    EXPECT_TRUE(Tent().m_bMagnifyingGlassUsed);
    EXPECT_TRUE(game.App().HasTask("task_loc_07_code2_saint_statue"));
    EXPECT_FALSE(Carries("inventory_secret_note"));
    EXPECT_FALSE(Carries("inventory_magnifying_glass"));
    // The glass has left the inventory but stays in the scene as a registered object, even with
    // its close-up shut.
    EXPECT_TRUE(Registered("z1_magnifying_glass"));
    EXPECT_FALSE(Tent().m_bZoom1);
}

TEST_F(TentScene, ItemsOnTheNutsAndThePegGiveNoMessageUnlessTheyFit) {
    Enter(kTent);
    game.AdvanceMs(1500);
    game.Click("Target_zoom_2");
    game.AdvanceMs(1000);
    // The message is emptied before the drop, so the text read below can only come from the drop.
    game.App().mHintWindow.ShowText("");
    game.PickUpItem("inventory_magnifying_glass");
    game.DropItemOn("z2_Target_use_wrench");
    game.AdvanceMs(100);
    EXPECT_EQ(Message().rfind("It doesn't work here", 0), 0u) << "only the cursor speaks: " << Message();
    EXPECT_FALSE(Tent().m_bWrenchPlayed);
    game.AdvanceMs(1500);
    // This time the nuts are pressed instead of having an item dropped on them, and now they
    // answer with a text of their own.
    game.Click("z2_Target_use_wrench");
    EXPECT_EQ(Message(), "This nuts seem loose - it would be easy to unscrew them if I need wooden bars.");
}

TEST_F(TentScene, AnOpeningCloseUpIgnoresASecondOpening) {
    Enter(kTent);
    game.AdvanceMs(1500);
    game.Click("Target_zoom_3");
    // A single frame is enough for m_bZoom3 to be set but not for the frame to reach its full
    // size, and that is the moment this test needs.
    game.RunFrames(1);
    // OpenZoom counts from 0, so 1 is close-up 2. The call must return false and also leave both
    // flags as they were, or two close-ups would count as open.
    EXPECT_FALSE(Tent().OpenZoom(1, true, true)) << "the frame still grows";
    EXPECT_TRUE(Tent().m_bZoom3);
    EXPECT_FALSE(Tent().m_bZoom2);
}

TEST_F(TentScene, TheSafesStateDecidesItsWidgets) {
    struct Row {
        int safe;
        bool doorClosed, handles, doorOpen, light, piece, way;
    };
    // One row for each state of the safe. The closed door shows only in state 1, the handles up to
    // state 1, and the open door with its light from state 2. The piece lies there only in state
    // 2; in state 3 it is gone, and the way to the safe with it.
    const Row rows[] = {
        {0, false, true, false, false, false, true},
        {1, true, true, false, false, false, true},
        {2, false, false, true, true, true, true},
        {3, false, false, true, true, false, false},
    };
    game.App().mMenu->m_Difficulty.m_iDifficulty = 2;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.safe);
        // The state is written straight into the safe before the tent is entered, because entering
        // is what brings the tent's widgets in line with it. Changing the two lines round would
        // test the row before.
        Safe().m_iCurState = row.safe;
        Enter(kTent);
        EXPECT_EQ(Visible("door_closed"), row.doorClosed);
        EXPECT_EQ(Visible("rukojatki"), row.handles);
        EXPECT_EQ(Visible("door_open"), row.doorOpen);
        EXPECT_EQ(Visible("safe_light"), row.light);
        EXPECT_EQ(Visible("bas-relief_piece_3"), row.piece);
        EXPECT_EQ(Visible("Target_Screen_07_p1"), row.way);
        // At difficulty 2 the other sparkles are off, the safe's follows its state.
        EXPECT_EQ(Visible("Particle_Screen_07_p1"), row.way);
        EXPECT_FALSE(Visible("Particle_zoom_3"));
    }
}

TEST_F(TentScene, TheTableCloseUpIsGoneOnceTheRingsLockIsUnderWay) {
    // At 0 the table's target must be registered, at 1 it must not; the comparison below covers
    // both rounds.
    for (int rings : {0, 1}) {
        SCOPED_TRACE(rings);
        game.App().GetScene(kRingsLock)->m_iCurState = rings;
        Enter(kTent);
        EXPECT_EQ(Registered("Target_zoom_3"), rings == 0);
    }
}

TEST_F(TentScene, ItsExitsLeadToTheCampTheSafeTheSearchAndTheRiver) {
    // The busy neighbour is put in because the tent shows the way to the search only while there
    // is work in it.
    auto search = std::make_unique<BusySearch>();
    // The plain pointer is fetched before the move, since search is empty afterwards and the call
    // needs both.
    TSceneStub* made = search.get();
    game.App().InstallScene(kTentSearch, std::move(search), made);
    const std::pair<const char*, int> exits[] = {
        {"Target_Back", kCamp}, {"Target_Screen_07_p1", kSafe}, {"Target_Screen_07_h1", kTentSearch},
        {"Target_Screen_08", kRiver}};
    for (const auto& [target, state] : exits) {
        SCOPED_TRACE(target);
        // Each exit leaves the tent, so every round has to enter it again before the next target
        // can be pressed.
        Enter(kTent);
        game.AdvanceMs(1500);
        LeaveBy(target, state);
    }
}

TEST_F(TentScene, HintsPointAtTheNextCloseUpOrTheNeighbourWithWorkLeft) {
    Enter(kTent);
    game.AdvanceMs(1500);
    TScreen_07& tent = Tent();
    testing_support::HintSeen seen = testing_support::PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_zoom_1")) << "the peg waits";
    // Pointing at a close-up only shows the way and doesn't use up the hint; pointing at the place
    // for a carried item, as at the end of this test, does.
    EXPECT_FALSE(seen.used);
    EXPECT_TRUE(tent.HasOpenTaskFrom(0));
    // The flags are set by hand instead of playing the tent through, so nothing but the neighbour
    // can keep it open in the checks that follow.
    tent.m_bFurajkPlayed = tent.m_bSecretNoteTaken = tent.m_bBucketWithSandTaken = true;
    tent.m_bWrenchPlayed = tent.m_bWoodenBarsTaken = true;
    // Nothing left in the tent itself: a neighbour with work left keeps it open.
    auto search = std::make_unique<BusySearch>();
    TSceneStub* made = search.get();
    game.App().InstallScene(kTentSearch, std::move(search), made);
    std::vector<int> visited;
    EXPECT_TRUE(tent.HasOpenTask(visited));
    seen = testing_support::PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "Target_Screen_07_h1")) << "toward the search";
    EXPECT_FALSE(seen.used);
    game.Click("Target_zoom_1");
    game.AdvanceMs(1000);
    // With close-up 1 open and the note carried but not yet used, the hint turns from the
    // neighbour to the spot in the close-up where the note belongs.
    game.App().mInventory.AddItem("Secret Note", "inventory_secret_note", "", false, 0);
    tent.m_bSecretNoteUsed = false;
    seen = testing_support::PressHintButton(game);
    EXPECT_TRUE(seen.At(game, "z1_Target_use_letter"));
    EXPECT_TRUE(seen.used);
    EXPECT_EQ(Message(), "I should use secret note here...");
}

TEST_F(TentScene, AReloadReopensOnlyTheFirstOpenCloseUpAndKeepsItsFlags) {
    Enter(kTent);
    game.AdvanceMs(1500);
    game.Click("Target_zoom_3");
    game.AdvanceMs(1000);
    game.Click("z3_bucket_with_sand");
    game.AdvanceMs(1500);
    Tent().m_bZoom1 = true; // as a save made with close-ups 1 and 3 open has it
    // The flag was changed behind the scene's back, so the state has to be written again before
    // the section is read and the game is saved.
    game.App().GetCurrentScreen()->SaveState();
    const std::string section = game.SaveSection("Screen_07_State");
    // The four attributes are searched for as one run of text, so their order in the section
    // matters as well as their values.
    EXPECT_NE(section.find("m_bZoom1=\"1\" m_bZoom2=\"0\" m_bZoom3=\"1\" m_bBucketWithSandTaken=\"1\""),
              std::string::npos)
        << section;
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    Enter(kTent);
    EXPECT_TRUE(Tent().m_bBucketWithSandTaken);
    EXPECT_EQ(Tent().m_iCurState, 1);
    // Both flags were saved as 1, but only one close-up can come back: the lower number wins and
    // close-up 3 stays shut.
    EXPECT_TRUE(Visible("z1_background"));
    EXPECT_FALSE(Visible("z3_background"));
    EXPECT_EQ(game.Property("07_Tent_render2", "Image"), "");
}

} // namespace tent_test
