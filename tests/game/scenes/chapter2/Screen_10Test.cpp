// The island played through the game driver, its neighbours answering as each case says:
// what it shows by the progress of the vines and the chest, its hints and its open work,
// which never go back up to the bridge. The levee's cut and its fall across a restart are
// played on the way down from the bridge (Screen_09Test.cpp).
#include "game/scenes/chapter2/Screen_09.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter2/Screen_10H1.h"
#include "game/scenes/chapter2/Screen_10P1.h"
#include "game/scenes/chapter2/Screen_11.h"
#include "tests/game/scenes/chapter2/LocationTest.h"

namespace island_test {

constexpr int kBridge = 25, kIsland = 26, kVines = 27, kSearch = 28, kRoad = 29;

class IslandTest : public LocationTest {
protected:
    IslandTest()
        : LocationTest(ScenePlayer{}), bridge(Install<AnsweringScene<TScreen_09>>(kBridge)),
          vines(Install<AnsweringScene<TScreen_10P1>>(kVines)), search(Install<AnsweringScene<TScreen_10H1>>(kSearch)),
          road(Install<AnsweringScene<TScreen_11>>(kRoad)) {
        Enter(kIsland);
    }
    TScreen_10& Island() { return SceneOf<TScreen_10>(kIsland); }

    AnsweringScene<TScreen_09>& bridge;
    AnsweringScene<TScreen_10P1>& vines;
    AnsweringScene<TScreen_10H1>& search;
    AnsweringScene<TScreen_11>& road;
};

TEST_F(IslandTest, ShowsItsWaysByTheProgressOfTheVinesAndTheChest) {
    const char* const kWidgets[] = {"Particle_Screen_10_h1", "Particle_Screen_10_p1", "Target_Screen_10_h1",
                                    "Target_Screen_10_p1", "kusti", "tree", "tree_fallen", "spade"};
    const struct {
        const char* what;
        int difficulty;
        bool searchWork;
        int vinesProgress, searchProgress;
        bool shown[8]; // in the order of kWidgets
    } rows[] = {
        {"both to do", 1, true, 0, 0, {true, true, true, true, true, true, false, true}},
        {"the vines begun", 3, true, 1, 0, {false, false, true, true, true, true, false, true}},
        {"between the searches, the tree standing", 1, false, 2, 1, {false, true, false, true, true, true, false, true}},
        {"the tree felled, the second search open", 1, true, 3, 2, {true, false, true, false, false, false, true, true}},
        {"all done", 2, false, 3, 3, {false, false, false, false, false, false, true, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SetDifficulty(row.difficulty);
        search.answer = row.searchWork;
        vines.m_iCurState = row.vinesProgress;
        vines.m_bHatchedUsed = row.vinesProgress == 3;
        search.m_iCurState = row.searchProgress;
        game.App().SetState(kIsland); // entered again
        game.AdvanceMs(600);
        for (size_t i = 0; i < std::size(kWidgets); ++i)
            EXPECT_EQ(Visible(kWidgets[i]), row.shown[i]) << kWidgets[i];
        // Across the river once the tree lies over it.
        EXPECT_EQ(TargetKind(Island(), "Target_Screen_11"), row.vinesProgress == 3 ? 6 : 2);
    }
    EXPECT_EQ(bridge.asked, 0);
}

TEST_F(IslandTest, HintsTheLeveeThenTheWaysWithWorkAndNeverAsksTheBridge) {
    Run({testing_support::steps::Grant("inventory_hatchet2", "Hatchet")});
    const HintAnswer levee = Hint();
    EXPECT_TRUE(levee.used);
    EXPECT_TRUE(On(levee, "Target_use_hatchet2"));
    EXPECT_EQ(Message(), "The hatchet should be used here...");
    EXPECT_TRUE(OpenWork(Island()));
    game.App().mInventory.RemoveItem("inventory_hatchet2");

    const struct {
        const char* what;
        bool searchWork, vinesWork, felled, roadWork;
        const char* way;
        bool openWork;
    } rows[] = {
        {"the chest's search", true, true, true, true, "Target_Screen_10_h1", true},
        {"the vines", false, true, true, true, "Target_Screen_10_p1", true},
        {"the road over the felled tree", false, false, true, true, "Target_Screen_11", true},
        {"the road, the tree standing", false, false, false, true, "Target_Back", false},
        {"nothing anywhere", false, false, true, false, "Target_Back", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        search.answer = row.searchWork;
        vines.answer = row.vinesWork;
        vines.m_bHatchedUsed = row.felled;
        road.answer = row.roadWork;
        const int roadAsked = road.asked;
        const HintAnswer hint = Hint();
        EXPECT_FALSE(hint.used);
        EXPECT_TRUE(On(hint, row.way));
        EXPECT_EQ(OpenWork(Island()), row.openWork);
        if (!row.felled) {
            EXPECT_EQ(road.asked, roadAsked); // not asked while the river cannot be crossed
        }
    }
    EXPECT_EQ(bridge.asked, 0);
}

} // namespace island_test
