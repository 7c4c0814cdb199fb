// The chest on the sand searched by presses: the first search's list, the laces and the
// compasses, the hatchet and the return; the second search only once the tree is felled,
// the cocoon and the train in the tin, the spade; the list's colours by difficulty, the
// tester's skip by stage, and a search saved and loaded under another random source.
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter2/Screen_10H1.h"
#include "game/scenes/chapter2/Screen_10P1.h"
#include "tests/game/scenes/SearchSceneTest.h"
#include "tests/game/scenes/chapter2/Screen_10H1Paths.h"

namespace screen_10h1_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kIsland = 26, kVines = 27, kChest = 28;
const std::set<std::string> kFirstPool = {"Apple", "Bowl",    "Clew",    "Comb",  "Cream Jug", "Dice",
                                          "Doll",  "Flower",  "Glasses", "Goblet", "Kettle"};
const std::set<std::string> kSecondPool = {"Horse",  "Money", "Mushroom",      "Playing Cards", "Razor",
                                           "Rosary", "Scissors", "Shaving Brush", "Sheet Music",   "Silver Jug",
                                           "Vial",   "Walnut",   "Hand",          "Candlestick"};

class ChestSearch : public SearchSceneTest {
protected:
    ChestSearch() : SearchSceneTest(kIsland, kChest) {}
    TScreen_10H1& Chest() { return SceneOf<TScreen_10H1>(kChest); }
    bool OpenTask() {
        std::vector<int> visited;
        return Chest().HasOpenTask(visited);
    }
    // The found window's OK, then a second of game time before the island.
    void TakeRewardAndReturn() {
        ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
        game.Click("sof_ok");
        const float ok = hxGetGameTime();
        WaitUntil(ok, 0.9f);
        EXPECT_EQ(game.State(), kChest);
        EXPECT_FALSE(TScene::IsFadingOut());
        ASSERT_TRUE(game.RunUntilState(kIsland, 300));
        game.RunFrames(1);
    }
};

TEST_F(ChestSearch, TheHatchetFirstThenTheSpadeOnceTheTreeIsFelled) {
    EnterSearch(1);
    ExpectList(kFirstPool, 8, {"Circle", "Lace bow", "Hatchet", "Horn"});
    EXPECT_TRUE(Coloured("Circle"));
    EXPECT_TRUE(Coloured("Lace bow"));
    EXPECT_FALSE(Coloured("Hatchet"));
    EXPECT_FALSE(Visible("i_circle"));
    EXPECT_FALSE(Findable("i_lace_bow"));
    EXPECT_TRUE(OpenTask());

    // The laces answer any press, with the compasses in hand too, and only once.
    game.Click("u_compasses");
    EXPECT_EQ(Held(), "u_compasses");
    game.Click("Target_use_laces");
    EXPECT_TRUE(Chest().m_bLacesClicked);
    EXPECT_FALSE(IsTarget("Target_use_laces"));
    EXPECT_TRUE(Findable("i_lace_bow"));
    EXPECT_TRUE(Visible("i_lace_bow"));
    EXPECT_FALSE(Coloured("Lace bow"));
    game.AdvanceMs(1500); // the compasses fly back
    const std::vector<DriverStep> path = ChestSearch1Path();
    size_t next = 0;
    StepsUntil(path, next, "press u_compasses");
    RunThrough(path, next, "press board");
    EXPECT_TRUE(Chest().m_bCompassesUsed);
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Chest().usableObjects.empty());
    EXPECT_FALSE(IsTarget("board"));
    EXPECT_FALSE(Visible("u_compasses"));
    EXPECT_TRUE(Findable("i_circle"));
    EXPECT_FALSE(Coloured("Circle"));
    RunThrough(path, next, "wait 3000 ms");
    EXPECT_EQ(Chest().m_iCurState, 1);
    TakeRewardAndReturn();
    EXPECT_TRUE(Carries("inventory_hatchet2"));
    // Nothing to do at the chest while the tree stands: no second search, no tester skip.
    EXPECT_FALSE(OpenTask());
    EnterSearch(1);
    EXPECT_EQ(Chest().m_iCurState, 1);
    game.PressKey(platform::VK_SPACE);
    game.AdvanceMs(600);
    EXPECT_FALSE(game.App().mFoundWindow.IsOpen());
    LeaveBy("Target_Back", kIsland);

    SceneOf<TScreen_10P1>(kVines).m_bHatchedUsed = true;
    EXPECT_TRUE(OpenTask());
    EnterSearch(1);
    EXPECT_EQ(Chest().m_iCurState, 2);
    ExpectList(kSecondPool, 9, {"Butterfly", "Red Train", "Spade"});
    EXPECT_TRUE(Coloured("Butterfly"));
    EXPECT_TRUE(Coloured("Red Train"));
    EXPECT_TRUE(Visible("u_train"));
    for (const char* first : {"i_hatchet", "i_horn", "i_circle", "i_lace_bow"})
        EXPECT_FALSE(Visible(first)) << first;
    game.Click("tin");
    EXPECT_EQ(Message(), "Hm, a tin of red paint. I can colour something with it.");
    const std::vector<DriverStep> second = ChestSearch2Path();
    next = 0;
    RunThrough(second, next, "press click_cocoon");
    EXPECT_TRUE(Chest().m_bCoCoonClicked);
    EXPECT_TRUE(Findable("i_butterfly"));
    EXPECT_FALSE(IsTarget("click_cocoon"));
    RunThrough(second, next, "press tin");
    EXPECT_TRUE(Chest().m_bTrainUsed);
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(Visible("u_train"));
    EXPECT_TRUE(Findable("i_red_train"));
    EXPECT_FALSE(Coloured("Red Train"));
    RunThrough(second, next, "wait 3000 ms");
    EXPECT_EQ(Chest().m_iCurState, 3);
    TakeRewardAndReturn();
    EXPECT_TRUE(Carries("inventory_spade"));
    EXPECT_FALSE(OpenTask());
}

TEST_F(ChestSearch, AtTheHardestTheSpecialsAreOrdinaryEntriesAndASavedSearchKeepsItsDraw) {
    EnterSearch(3);
    EXPECT_FALSE(Coloured("Circle"));
    EXPECT_FALSE(Coloured("Lace bow"));
    EXPECT_FALSE(Findable("i_circle"));
    const std::vector<std::string> findable = FindablePieces(game, kChest);
    ASSERT_GE(findable.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        game.Click(findable[i]);
    game.AdvanceMs(3000); // their flights to the list
    ASSERT_TRUE(Found(findable[0]) && Found(findable[1]));
    const std::vector<std::string> entries = ListEntries();
    const std::vector<std::string> kept = KeptWidgets();
    SaveAndRestart();
    ASSERT_EQ(game.State(), kChest);
    EXPECT_EQ(ListEntries(), entries);
    EXPECT_EQ(KeptWidgets(), kept);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(Found(findable[i])) << findable[i];
    // The tester's skip completes a running search.
    game.PressKey(platform::VK_SPACE);
    game.AdvanceMs(600);
    EXPECT_EQ(Chest().m_iCurState, 1);
    TakeRewardAndReturn();
    EXPECT_TRUE(Carries("inventory_hatchet2"));
}

} // namespace screen_10h1_test
