// Under the tree: the two searches played by presses, their task objects, the tester's
// skip, the hints, the list's colours by difficulty and a save in the middle of a search.
#include "engine/anim/hxAnimationRegistry.h"
#include "game/scenes/chapter1/Screen_05H1.h"
#include "game/scenes/chapter1/Screen_07.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/SearchSceneTest.h"

#include <algorithm>
#include <set>

namespace screen_05h1_test {

using namespace testing_support;

// State numbers of the scenes. The same numbers serve game.State(), RunUntilState and GetScene, so
// a scene can be reached by its number without being entered.
const int kForest = 14, kUnderTree = 17, kTent = 20;
// A found piece's flight into the list.
const int64_t kFlyOut = 3000;

// Fourteen names from which a list takes nine. The task objects are passed to ExpectList apart
// from them, because they are on the list whatever the choice was.
const std::set<std::string> kPool1 = {"Petals", "Acorn",  "Bell",        "Bibelot",     "Bishop Piece",
                                      "Boots",  "Bottle", "Bow",         "Butterfly",   "Caterpillar",
                                      "Clothes-peg", "Cog Wheel", "Comb", "Cross"};
const std::set<std::string> kPool2 = {"Mushroom", "Scabbard", "Peas",    "Pin",       "Ring",
                                      "Ruler",    "Sheriff Badge", "Spoon", "Star",    "Toy Doggy",
                                      "Feather",  "Ladybird", "Medallion", "Menorah", "Moustache"};

// Fixture for the two searches. m_iCurState runs 0 to 3 in these tests: 1 once the first search is
// over, 2 while the second runs, 3 when that one is done. The step from 1 to 2 needs the tent's
// wrench flag and a new entry into the scene.
class UnderTree : public SearchSceneTest {
protected:
    UnderTree() : SearchSceneTest(kForest, kUnderTree) {}
    // The cast to a reference throws std::bad_cast if the current scene is another one, so a test
    // that strayed elsewhere stops here.
    TScreen_05H1& Tree() { return dynamic_cast<TScreen_05H1&>(Scene()); }
    // Sets the flag directly in the tent's scene object, so no test here has to play the tent.
    void SetWrenchPlayed(bool played) {
        dynamic_cast<TScreen_07*>(game.App().GetScene(kTent))->m_bWrenchPlayed = played;
    }
    // Search 1 skipped, the wrench used in the tent, back under the tree.
    void EnterSecondSearch() {
        // The order matters: the flag must be set before the second EnterSearch, since entering
        // without it leaves the scene in state 1 with nothing to find.
        EnterSearch();
        SkipSearch();
        SetWrenchPlayed(true);
        EnterSearch();
        ASSERT_EQ(Scene().m_iCurState, 2);
    }
};

// Three tasks free three objects: pressing krishk frees the wrench, the claw on the paw frees the
// paw, the nippers on the nail's spot free the nail. The tasks are played before anything is
// collected, to show that each one frees its own object.
TEST_F(UnderTree, TheFirstSearchFreesItsTaskObjectsByPresses) {
    EnterSearch();
    ExpectList(kPool1, 9, {"Wrench", "3 Claw Paw", "Nail"});
    // The loose nail belongs to the second search, where it opens the heart.
    EXPECT_FALSE(Visible("u_nail"));

    // A task object pressed before its task is done is not collected.
    game.Click("i_wrench");
    // Waits out a whole flight, so a press wrongly accepted would have shown the wrench as found
    // by now.
    game.AdvanceMs(kFlyOut);
    EXPECT_FALSE(Found("i_wrench"));
    EXPECT_TRUE(Visible("i_wrench"));

    game.Click("Target_clawpaw");
    EXPECT_EQ(HintWindowText(), "One of the claws is missing on this paw. Who could throw such a thing away?!");
    game.Click("krishk");
    // Read before any time passes: the object is freed by the press itself, not at the end of the
    // animation.
    EXPECT_TRUE(Findable("i_wrench"));
    EXPECT_FALSE(IsTarget("krishk"));
    game.AdvanceMs(600);
    game.Click("u_claw");
    game.Click("Target_clawpaw");
    EXPECT_TRUE(Findable("i_3_claw_paw"));
    EXPECT_FALSE(IsTarget("Target_clawpaw"));
    EXPECT_EQ(game.App().mCursor.GetAttachedWidget(), nullptr);
    game.AdvanceMs(600);
    EXPECT_FALSE(Findable("i_nail"));
    game.Click("u_nippers");
    game.Click("Target_nail");
    EXPECT_TRUE(Findable("i_nail"));

    game.Click("i_wrench");
    game.AdvanceMs(kFlyOut);
    EXPECT_TRUE(Found("i_wrench"));
}

// Plays both searches from the shared step lists instead of skipping. The first list is cut before
// its OK, so that state 1 can be seen while the window still waits.
TEST_F(UnderTree, BothSearchesAlongTheirPathsGiveTheWrenchThenTheCrystalEye) {
    EnterSearch();
    const std::vector<DriverStep> path1 = UnderTreeSearch1Path();
    RunSteps(game, StepsBefore(path1, "sof_ok"));
    EXPECT_EQ(Scene().m_iCurState, 1);
    game.Click("sof_ok");
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_wrench"));
    // 900 ms is just short of the second that the scene stays open after the OK, so it must still
    // be here.
    game.AdvanceMs(900);
    EXPECT_EQ(game.State(), kUnderTree);
    ASSERT_TRUE(game.RunUntilState(kForest, 100)); // a second of game time after the OK

    SetWrenchPlayed(true);
    EnterSearch();
    RunSteps(game, UnderTreeSearch2Path());
    EXPECT_EQ(game.State(), kForest);
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_crystal_eye2"));
    EXPECT_EQ(Scene().m_iCurState, 3);
    EXPECT_FALSE(Scene().HasOpenTaskFrom(105));
}

// Between the searches the scene has no work: nothing findable, no open task, and the skip key
// neither opens the found window nor moves the state.
TEST_F(UnderTree, TheSecondSearchWaitsForTheWrenchInTheTent) {
    EnterSearch();
    EXPECT_TRUE(Scene().HasOpenTaskFrom(105));
    SkipSearch();
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_wrench"));
    EnterSearch();
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(FindablePieces(game, kUnderTree).empty());
    EXPECT_FALSE(Scene().HasOpenTaskFrom(105));
    game.PressKey(platform::VK_SPACE); // nothing runs to skip
    EXPECT_FALSE(game.App().mFoundWindow.IsOpen());
    EXPECT_EQ(Scene().m_iCurState, 1);

    game.Click("Target_Back");
    ASSERT_TRUE(game.RunUntilState(kForest, 300));
    SetWrenchPlayed(true);
    // Asked from the forest while the state is still 1: the flag alone opens the task, and the
    // state moves to 2 at the next entry.
    EXPECT_TRUE(Scene().HasOpenTaskFrom(105));
    EnterSearch();
    EXPECT_EQ(Scene().m_iCurState, 2);
    ExpectList(kPool2, 10, {"Heart", "Crystal Eye"});
    EXPECT_TRUE(Visible("u_nail"));
    EXPECT_TRUE(Visible("u_nuts"));
}

// The leaf is pressed twice: empty-handed it gives a line and the squirrel's animation and stays a
// target, with the nuts it frees the crystal eye and disappears.
TEST_F(UnderTree, TheSecondSearchsTasksAndTheLeafThatAnswersUntilItHasItsNuts) {
    EnterSecondSearch();
    game.Click("Target_leaf");
    EXPECT_EQ(HintWindowText(), "Who's there?! Do you like nuts tiny 'monster'?");
    AnimationContainer* squirrel = g_pHxAnimationRegistry->GetAnimation("screen\\Screen_05_h1\\sq.xml");
    EXPECT_TRUE(squirrel && squirrel->IsPlaying());
    game.AdvanceMs(600);

    game.Click("u_nail");
    game.Click("Target_heart");
    EXPECT_TRUE(Findable("i_heart"));
    game.AdvanceMs(600);
    game.Click("u_nuts");
    game.Click("Target_leaf");
    EXPECT_TRUE(Tree().m_bNutOnLeafUsed);
    EXPECT_TRUE(Findable("i_crystal_eye2"));
    EXPECT_FALSE(IsTarget("Target_leaf"));
    EXPECT_FALSE(Visible("Target_leaf"));

    // The first press finishes the search at once and opens the window; the second must not push
    // the state past 3. The item is then checked after the OK.
    game.PressKey(platform::VK_SPACE);
    EXPECT_EQ(Scene().m_iCurState, 3);
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    game.PressKey(platform::VK_SPACE); // the search is done
    EXPECT_EQ(Scene().m_iCurState, 3);
    game.Click("sof_ok");
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_crystal_eye2"));
}

class UnderTreeColours : public UnderTree, public ::testing::WithParamInterface<int> {};

// Runs at levels 1 and 3. The colour marks a task still to be done, so at level 1 the wrench loses
// it once krishk is pressed while the nail keeps it. The front entry is a pool object and stays
// plain at both levels.
TEST_P(UnderTreeColours, TaskObjectsAreColouredInTheListOnlyAtTheEasiestLevel) {
    const bool easiest = GetParam() == 1;
    EnterSearch(GetParam());
    for (const char* entry : {"Wrench", "3 Claw Paw", "Nail"})
        EXPECT_EQ(Coloured(entry), easiest) << entry;
    EXPECT_FALSE(Coloured(ListEntries().front()));
    game.Click("krishk");
    EXPECT_FALSE(Coloured("Wrench"));
    EXPECT_EQ(Coloured("Nail"), easiest);
    game.AdvanceMs(600);

    SkipSearch();
    SetWrenchPlayed(true);
    EnterSearch(GetParam());
    for (const char* entry : {"Heart", "Crystal Eye"})
        EXPECT_EQ(Coloured(entry), easiest) << entry;
    EXPECT_FALSE(Coloured(ListEntries().front()));
}

INSTANTIATE_TEST_SUITE_P(Difficulty, UnderTreeColours, ::testing::Values(1, 3));

// Follows the hint through its order of choice: a findable object, then an item with the spot it
// goes to, then the way out. krishk is never pressed, so the wrench stays locked to the end.
TEST_F(UnderTree, HintsPointAtAnObjectThenAnItemAndItsSpotThenTheWayBack) {
    EnterSearch();
    const std::vector<std::string> kept = KeptWidgets();
    // The first nine kept widgets are the pool's choice; the task objects come after them.
    const std::vector<std::string> pool(kept.begin(), kept.begin() + 9);
    EXPECT_TRUE(HintPointsAt(pool.front()));
    // Only the task objects are left, none of them findable yet.
    for (const std::string& widget : pool) {
        game.Click(widget);
        game.AdvanceMs(kFlyOut);
    }
    EXPECT_TRUE(HintPointsAt("u_claw", "Target_clawpaw"));
    EXPECT_TRUE(hintUsed);
    game.Click("u_claw");
    game.Click("Target_clawpaw");
    game.AdvanceMs(600);
    game.Click("u_nippers");
    game.Click("Target_nail");
    game.AdvanceMs(600);
    game.Click("i_3_claw_paw");
    game.AdvanceMs(kFlyOut);
    game.Click("i_nail");
    game.AdvanceMs(kFlyOut);
    // The wrench still lies under its lid.
    EXPECT_TRUE(HintPointsAt("Target_Back"));
    // Pointing at the way back does not use the hint up, unlike the item and its spot above.
    EXPECT_FALSE(hintUsed);
}

// Saves with two tasks done, the nail's still open and four objects collected, so each kind of
// progress has both a done and an undone case to compare.
TEST_F(UnderTree, ASavedSearchComesBackWithItsChoiceTasksAndFinds) {
    EnterSearch();
    game.Click("krishk");
    game.AdvanceMs(600);
    game.Click("u_claw");
    game.Click("Target_clawpaw");
    game.AdvanceMs(600);
    const std::vector<std::string> kept = KeptWidgets();
    for (int i = 0; i < 4; ++i) {
        game.Click(kept[size_t(i)]);
        game.AdvanceMs(kFlyOut);
    }
    const std::vector<std::string> entries = ListEntries();
    SaveAndRestart();

    ASSERT_EQ(game.State(), kUnderTree);
    EXPECT_EQ(KeptWidgets(), kept);
    EXPECT_EQ(ListEntries(), entries);
    // Looks at five widgets though four were collected: indices 0 to 3 must be found, and index 4
    // must not.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Found(kept[size_t(i)]), i < 4) << kept[size_t(i)];
    EXPECT_TRUE(Findable("i_wrench"));
    EXPECT_TRUE(Findable("i_3_claw_paw"));
    EXPECT_FALSE(Findable("i_nail"));
    EXPECT_FALSE(IsTarget("krishk"));
    EXPECT_FALSE(IsTarget("Target_clawpaw"));
    EXPECT_TRUE(IsTarget("Target_nail"));
    // The search goes on from there.
    game.Click("u_nippers");
    game.Click("Target_nail");
    EXPECT_TRUE(Findable("i_nail"));
}

} // namespace screen_05h1_test
