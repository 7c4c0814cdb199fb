// The clearing played through the game driver, its neighbours answering as each case
// says: what it shows by the altar's open work, the ritual's crystals and the tree's
// planks; its hints and open work, which never go back down to the crystal cave; the webs
// burnt with the fire bowl and both ways to the forest; a close-up saved open; and the
// ending's three sequences, started again after a quit in the middle.
#include "framework/sound/MusicPlayer.h"
#include "game/scenes/chapter1/Screen_05.h"
#include "game/scenes/chapter2/Screen_15.h"
#include "game/scenes/chapter2/Screen_16.h"
#include "game/scenes/chapter3/Screen_16H1.h"
#include "game/scenes/chapter3/Screen_16P1.h"
#include "game/scenes/chapter3/Screen_21.h"
#include "game/panels/ZoomScreenFrame.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter2/Screen_16Paths.h"

namespace clearing_test {

using namespace testing_support;
using namespace testing_support::steps;

// kForest and kGameEnd repeat the values the paths in Screen_16Paths.cpp wait for, so a changed
// state number has to be changed in both places.
constexpr int kForest = 14, kCave = 35, kClearing = 37, kAltar = 38, kRitual = 39, kTree = 47, kGameEnd = 51;

// Installs an AnsweringScene for each of the five neighbours, so that a case can set through
// `answer` whether that scene has work left, and can read from `asked` whether the clearing
// consulted it.
class ClearingTest : public LocationTest {
protected:
    // The base is constructed before Install runs, and the references are bound in the order they
    // are declared below.
    explicit ClearingTest(const ScenePlayer& player = {})
        : LocationTest(player), forest(Install<AnsweringScene<TScreen_05>>(kForest)),
          cave(Install<AnsweringScene<TScreen_15>>(kCave)), altar(Install<AnsweringScene<TScreen_16H1>>(kAltar)),
          ritual(Install<AnsweringScene<TScreen_16P1>>(kRitual)), tree(Install<AnsweringScene<TScreen_21>>(kTree)) {
        SetDifficulty(1);
    }
    TScreen_16& Clearing() { return SceneOf<TScreen_16>(kClearing); }
    // Sets the state the game is already in. The table loops rely on this to make the clearing
    // take in its neighbours' changed answers and flags; the 600 ms let the entry pass before
    // anything is checked.
    void EnterAgain() {
        game.App().SetState(kClearing);
        game.AdvanceMs(600);
    }
    // A nonzero NextTrack wins over CurrentTrack, so a fade still under way counts as the track it
    // leads to. -1 means there is no music player.
    int Music() {
        const Zestra::TrackPlayer* player = game.App().GetMusicPlayer();
        return !player ? -1 : player->NextTrack() ? player->NextTrack() : player->CurrentTrack();
    }

    AnsweringScene<TScreen_05>& forest;
    AnsweringScene<TScreen_15>& cave;
    AnsweringScene<TScreen_16H1>& altar;
    AnsweringScene<TScreen_16P1>& ritual;
    AnsweringScene<TScreen_21>& tree;
};

TEST_F(ClearingTest, ShowsTheAltarsWorkTheRitualsCrystalsAndTheTreesPlanks) {
    Enter(kClearing);
    // These names and each row's `shown` are matched by index. A widget added here needs a larger
    // `shown` and a value in each row, because a value left out of a row would silently be false.
    const char* const kWidgets[] = {"Particle_zoom_1", "Particle_Screen_16_h1", "Target_Screen_16_h1",
                                    "fuego",           "planks",                "Target_zoom_1",
                                    "Target_Screen_21", "fake_crystal_light",   "fake_crystal",
                                    "crystals_light",  "crystals"};
    // altarWork governs the altar's target and its particle, planksTaken hides the planks, and
    // each crystal flag shows its own pair of widgets. Particle_zoom_1 is expected at difficulty 1
    // but not at 2 or 3, though Target_zoom_1 stays visible in all four rows.
    const struct {
        const char* what;
        int difficulty;
        bool altarWork, fake, crystals, planksTaken;
        bool shown[11]; // in the order of kWidgets
    } rows[] = {
        {"nothing done", 1, true, false, false, false,
         {true, true, true, true, true, true, true, false, false, false, false}},
        {"no sparkles when expert", 3, true, false, false, false,
         {false, false, true, true, true, true, true, false, false, false, false}},
        {"the fake crystal laid, the planks taken", 2, false, true, false, true,
         {false, false, false, true, false, true, false, true, true, false, false}},
        {"the crystals laid, the altar done", 1, false, false, true, false,
         {true, false, false, true, true, true, true, false, false, true, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SetDifficulty(row.difficulty);
        altar.answer = row.altarWork;
        ritual.m_bFakeCrystalSet = row.fake;
        ritual.m_bCrystalsSet = row.crystals;
        // Progress is stored after the flags are set and before EnterAgain, so the entry finds
        // this row's values and not those of the row before.
        ritual.StoreProgress();
        tree.m_bWoodenPlanksTaken = row.planksTaken;
        tree.StoreProgress();
        EnterAgain();
        for (size_t i = 0; i < std::size(kWidgets); ++i)
            EXPECT_EQ(Visible(kWidgets[i]), row.shown[i]) << kWidgets[i];
    }
    // No sequence while the ritual is not solved.
    EXPECT_FALSE(Clearing().StoryPlays());
    // Counted over the first entry and all four rows: deciding what to show must not ask the
    // crystal cave.
    EXPECT_EQ(cave.asked, 0);
}

TEST_F(ClearingTest, HintsTheWaysWithWorkInOrderAndNeverAsksTheCave) {
    Enter(kClearing);
    // From the second row to the fourth, each takes away the work hinted at just before, which
    // fixes the order altar, ritual, tree. Forest work counts only once the webs are burnt: the
    // same forest answer gives Target_Back in the fourth row and Target_Screen_05 in the fifth.
    const struct {
        const char* what;
        bool burnt, altarWork, ritualWork, treeWork, forestWork;
        const char* way;
    } rows[] = {
        {"the altar first", false, true, true, true, false, "Target_Screen_16_h1"},
        {"then the ritual", false, false, true, true, false, "Target_Screen_16_p1"},
        {"then the tree", false, false, false, true, false, "Target_Screen_21"},
        {"the forest only past the webs", false, false, false, false, true, "Target_Back"},
        {"the forest", true, false, false, false, true, "Target_Screen_05"},
        {"nothing left", true, false, false, false, false, "Target_Back"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The flag is set directly, without playing the close-up. With the webs unburnt and no
        // other work, this player is sent to Target_Back, whereas the tester carrying the bowl is
        // sent to Target_zoom_1.
        Clearing().m_bFirebowlUsed = row.burnt;
        altar.answer = row.altarWork;
        ritual.answer = row.ritualWork;
        tree.answer = row.treeWork;
        forest.answer = row.forestWork;
        EnterAgain();
        const HintAnswer hint = Hint();
        EXPECT_FALSE(hint.used);
        EXPECT_TRUE(On(hint, row.way)) << hint.x << ", " << hint.y;
        // Target_Back doubles as the answer for no open work, so OpenWork must be false in the
        // fourth and sixth rows and true in the others.
        EXPECT_EQ(OpenWork(Clearing()), std::string(row.way) != "Target_Back");
    }
    EXPECT_EQ(cave.asked, 0);
}

// The clearing is entered in the constructor, after the base has installed the neighbours, so a
// test body starts inside the scene.
class ClearingTester : public ClearingTest {
protected:
    // The second tester, granted the fire bowl on entry.
    ClearingTester() : ClearingTest({"Mara", 1, true, "Mara"}) { Enter(kClearing); }
};

// One path is played in pieces, with `next` keeping the place between them: the close-up is
// opened, saved and reloaded, the webs are burnt, and the forest is reached. A restart and the
// clearing's own exit follow.
TEST_F(ClearingTester, TheFireBowlBurnsTheWebsAndBothWaysLeadToTheForest) {
    ASSERT_TRUE(Carries("inventory_firebowl"));
    EXPECT_TRUE(OpenWork(Clearing()));
    // Pointing at the way into the close-up does not spend the hint; once the close-up is open,
    // pointing at the bowl's spot does.
    const HintAnswer closed = Hint();
    EXPECT_FALSE(closed.used);
    EXPECT_TRUE(On(closed, "Target_zoom_1"));
    // -1 means the scene has no such target. The way to the forest is added, with kind 6, when the
    // webs burn.
    EXPECT_EQ(TargetKind(Clearing(), "Target_Screen_05"), -1);

    const std::vector<DriverStep> path = ClearingWebsPath();
    size_t next = 0;
    // The step is named by its text, so this 800 must follow kFrameAnimation in
    // Screen_16Paths.cpp.
    RunThrough(path, next, "wait 800 ms");
    ASSERT_TRUE(Clearing().m_bZoom1);
    EXPECT_EQ(Int("z1_background", "Layer"), 11);
    EXPECT_EQ(game.App().mZoomFrame->clipLayer, 11);
    const HintAnswer open = Hint();
    EXPECT_TRUE(open.used);
    EXPECT_TRUE(On(open, "z1_Target_use_firebowl"));
    // A plain click with no item in hand only brings the message; burning takes the bowl dropped
    // on this spot.
    game.Click("z1_Target_use_firebowl");
    EXPECT_EQ(Message(), "A way is densely grown with haglock webs. What a mess. I'd better burn it all.");

    // Saved with the close-up open: it opens again on its layer, closed by its name.
    SaveAndReload();
    ASSERT_EQ(game.State(), kClearing);
    EXPECT_TRUE(Clearing().m_bZoom1);
    EXPECT_TRUE(Visible("z1_webs"));
    EXPECT_EQ(Int("z1_background", "Layer"), 11);
    EXPECT_EQ(game.Property("global_zoom_frame_close_button", "OnClickCallback"), "S16_ZOOM1_CLOSE");

    // `next` still stands at the carry step. The path can go on without opening the close-up again
    // because the reload has brought it back open.
    RunThrough(path, next, "carry inventory_firebowl to z1_Target_use_firebowl");
    EXPECT_TRUE(Clearing().m_bFirebowlUsed);
    EXPECT_EQ(TargetKind(Clearing(), "Target_Screen_05"), 6);
    EXPECT_EQ(TargetKind(Clearing(), "z1_Target_Screen_05"), 6);
    EXPECT_EQ(TargetKind(Clearing(), "z1_Target_use_firebowl"), -1);
    EXPECT_FALSE(Visible("fuego"));
    EXPECT_FALSE(Visible("Particle_zoom_1"));
    EXPECT_FALSE(Visible("Target_zoom_1"));
    // The bowl leaves the hand but stays in the inventory: burning the webs does not use it up.
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Carries("inventory_firebowl"));
    EXPECT_TRUE(Playing("screen\\screen_16\\zoom_1\\z1_use_firebowl.xml"));
    RunThrough(path, next, "wait 800 ms");
    // The path's 800 ms need not cover the whole burning animation, so the game runs on until it
    // stops; only then must z1_webs be gone.
    RunWhile([this] { return Playing("screen\\screen_16\\zoom_1\\z1_use_firebowl.xml"); });
    EXPECT_FALSE(Visible("z1_webs"));
    // Nothing left inside: the hint points outside the close-up.
    const HintAnswer done = Hint();
    EXPECT_FALSE(done.used);
    EXPECT_EQ(done.x, 100);
    EXPECT_EQ(done.y, 270);

    // From the open close-up: it shuts, and the forest shows its way back here.
    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.State(), kForest);
    EXPECT_FALSE(Clearing().m_bZoom1);
    // The close-up's inner way goes when it shuts, and Target_zoom_1 stays away because the webs
    // are burnt.
    EXPECT_EQ(TargetKind(Clearing(), "z1_Target_Screen_05"), -1);
    EXPECT_EQ(TargetKind(Clearing(), "Target_zoom_1"), -1);
    EXPECT_TRUE(Visible("Target_Screen_16"));
    // The burnt webs come back with the game, the clearing not entered.
    SaveAndRestart("Mara", 2);
    ASSERT_EQ(game.State(), kForest);
    EXPECT_TRUE(Clearing().m_bFirebowlUsed);
    EXPECT_TRUE(Visible("Target_Screen_16"));

    // The way in the clearing itself.
    Enter(kClearing);
    EXPECT_FALSE(Clearing().m_bZoom1);
    EXPECT_TRUE(Visible("Target_Screen_05"));
    LeaveBy("Target_Screen_05", kForest);
}

TEST_F(ClearingTest, TheRitualSolvedThreeSequencesEndTheGameAndAQuitStartsThemAgain) {
    // A ritual state of 2 counts as solved. It has to be stored before Enter, since the first
    // sequence is expected as soon as the clearing is entered.
    ritual.m_iCurState = 2;
    ritual.StoreProgress();
    Enter(kClearing);
    const std::vector<DriverStep> path = ClearingEndingPath();
    size_t next = 0;
    ASSERT_TRUE(Clearing().StoryPlays());
    EXPECT_TRUE(game.HasWidget("tr161_background"));
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Music(), 6);
    // During the ending these four ways are gone while Target_Back remains, and a hint neither
    // points anywhere nor is spent.
    for (const char* target : {"Target_Screen_16_h1", "Target_Screen_16_p1", "Target_Screen_21", "Target_zoom_1"})
        EXPECT_EQ(TargetKind(Clearing(), target), -1) << target;
    EXPECT_EQ(TargetKind(Clearing(), "Target_Back"), 5);
    const HintAnswer during = Hint();
    EXPECT_FALSE(during.used);
    EXPECT_FALSE(during.pointed);

    RunThrough(path, next, "wait 800 ms");
    ASSERT_TRUE(game.HasWidget("tr162_background"));
    EXPECT_TRUE(Clearing().StoryPlays());
    // The state stays 0 between sequences and is 1 only after the game end is reached, so a quit
    // here leads back to the first sequence.
    EXPECT_EQ(Clearing().m_iCurState, 0);

    // Quit during the second: the next start plays the ending again from the first.
    SaveAndRestart("Player", 3);
    ASSERT_EQ(game.State(), kClearing);
    EXPECT_TRUE(game.HasWidget("tr161_background"));
    EXPECT_FALSE(game.HasWidget("tr162_background"));
    // The path is rewound too: `next` stood at 2, the press of tr162_skip, while the restarted
    // ending shows the first sequence again.
    next = 0;
    Run({path.begin() + long(next), path.end()});
    EXPECT_EQ(game.State(), kGameEnd);
    EXPECT_EQ(TScene::ProgressOf(kClearing), 1);
}

} // namespace clearing_test
