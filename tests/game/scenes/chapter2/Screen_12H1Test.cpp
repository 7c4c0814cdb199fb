// Under the train: the first search once the fire burns (the early smoke, the knife on the
// Z sign, the valve, the hints' order, the reward and the return), the second once the
// train has moved (the feather's and the wrench's pieces, the hammer and the spade, the
// crystal's lights, the task before the window, a reload under another random source),
// and the tester's skip only while a search runs.
#include "engine/ui/GameClock.h"
#include "game/scenes/chapter2/Screen_12.h"
#include "game/scenes/chapter2/Screen_12H1.h"
#include "tests/game/scenes/SearchSceneTest.h"
#include "tests/game/scenes/chapter2/Screen_12H1Paths.h"

#include <set>

namespace screen_12h1_test {

using namespace testing_support;
using namespace testing_support::steps;

constexpr int kYard = 30, kUnderTrain = 31, kYardId = 112;

const std::set<std::string> kPool1 = {"Badge", "Bolt",       "Bones",   "Butterfly", "Clock",  "Coins", "Cookie",
                                      "Frog",  "Gear Wheel", "Scalpel", "Snake",     "Spider", "Star",  "Vase"};
// The list shows the pieces of a name of several.
const std::set<std::string> kPool2 = {"Axe",     "Brush",    "Bunny",  "Jewelled Egg", "Feather(0/3)",
                                      "Newspaper", "Noggin", "Shoe",   "Skeleton",     "Teapot",
                                      "Tray",      "Tubus",  "Wrench(0/2)"};

class UnderTrain : public SearchSceneTest {
protected:
    UnderTrain() : SearchSceneTest(kYard, kUnderTrain) {}
    TScreen_12H1& Search() { return dynamic_cast<TScreen_12H1&>(Scene()); }
    TScreen_12& Yard() { return *dynamic_cast<TScreen_12*>(game.App().GetScene(kYard)); }
    bool Entry(const std::string& entry) {
        const std::vector<std::string> entries = ListEntries();
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
};

TEST_F(UnderTrain, TheFirstSearchFreesTheSmokeAndTheSignAndGivesTheMetalPuzzle) {
    EXPECT_FALSE(Scene().HasOpenTaskFrom(kYardId)); // no fire yet
    Yard().m_bFireStarted = true;
    // The train has moved too: an unfinished first search stays.
    Yard().m_bTrainGoPlayed = true;
    EXPECT_TRUE(Scene().HasOpenTaskFrom(kYardId));
    EnterSearch(1);
    EXPECT_EQ(Scene().m_iCurState, 0);
    ExpectList(kPool1, 9, {"Metal Puzzle", "Smoke", "Z Sign"});
    EXPECT_TRUE(Coloured("Smoke"));
    EXPECT_TRUE(Coloured("Z Sign"));
    EXPECT_TRUE(Visible("train"));
    EXPECT_TRUE(HintPointsAt(KeptWidgets().front()) || !Findable(KeptWidgets().front()));

    // The smoke pressed before the valve only clears the cloud.
    game.Click("i_smoke");
    game.AdvanceMs(600);
    EXPECT_TRUE(Search().m_bSmokeTaken);
    EXPECT_FALSE(Visible("smoke"));
    EXPECT_FALSE(Found("i_smoke"));
    EXPECT_TRUE(Entry("Smoke"));

    game.Click("Target_Z_sign");
    EXPECT_EQ(HintWindowText(), "I can scratch here some sigh.");

    // The knife scratches the sign free; everything but the smoke is found.
    const std::vector<DriverStep> path = UnderTrainSearch1Path();
    size_t next = 0;
    Run(StepsUntil(path, next, "press valve"));
    game.AdvanceMs(1500); // the last flight
    EXPECT_TRUE(Found("i_Z_sign"));
    EXPECT_TRUE(Coloured("Smoke"));
    EXPECT_FALSE(IsTarget("Target_Z_sign"));
    // Nothing left to find or use: the hint shows the valve, and is used up.
    EXPECT_TRUE(Search().MakeHint());
    EXPECT_TRUE(HintPointsAt("valve"));

    RunThrough(path, next, "press valve");
    EXPECT_TRUE(Search().m_bValveClicked);
    EXPECT_FALSE(IsTarget("valve"));
    EXPECT_TRUE(Findable("i_smoke"));
    EXPECT_FALSE(Coloured("Smoke"));
    EXPECT_TRUE(Playing("screen\\Screen_12_H1\\use_dimok.xml"));

    Run(StepsUntil(path, next, "press sof_ok"));
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_EQ(Scene().m_iCurState, 1);
    game.Click("sof_ok");
    const float ok = hxGetGameTime();
    EXPECT_TRUE(Carries("inventory_metal_puzzle"));
    WaitUntil(ok, 0.9f);
    EXPECT_EQ(game.State(), kUnderTrain);
    ASSERT_TRUE(game.RunUntilState(kYard, 300));

    // Back with the first search done and the train still standing: the way back, free.
    Yard().m_bTrainGoPlayed = false;
    EXPECT_FALSE(Scene().HasOpenTaskFrom(kYardId));
    EnterSearch(1);
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_FALSE(Search().MakeHint());
    EXPECT_TRUE(HintPointsAt("Target_Back"));
    game.PressKey(platform::VK_SPACE); // no search runs
    EXPECT_FALSE(game.App().mFoundWindow.IsOpen());
    EXPECT_EQ(Scene().m_iCurState, 1);
}

TEST_F(UnderTrain, TheSecondSearchOnceTheTrainHasMovedGivesTheFourthShard) {
    Yard().m_bFireStarted = true;
    EnterSearch(2);
    EXPECT_FALSE(Coloured("Smoke")); // waits at the easiest level only
    // The knife used before the skip: it would be hinted in the second search.
    Run({steps::Press("u_knife"), steps::Press("Target_Z_sign"), steps::Wait(600)});
    SkipSearch();
    EXPECT_TRUE(Carries("inventory_metal_puzzle"));
    Yard().m_bTrainGoPlayed = true;
    EXPECT_TRUE(Scene().HasOpenTaskFrom(kYardId));
    EnterSearch(2);
    ASSERT_EQ(Scene().m_iCurState, 2);
    for (const char* gone : {"train", "valve", "smoke", "i_gear_wheel", "i_metal_puzzle", "i_badge"})
        EXPECT_FALSE(Visible(gone)) << gone;
    ExpectList(kPool2, 10, {"Bent Nail", "Crystal Shard"});
    EXPECT_FALSE(Coloured("Bent Nail"));
    ASSERT_TRUE(Entry("Feather(0/3)") && Entry("Wrench(0/2)")) << "the seed keeps both";

    // A name of several pieces counts once, when its last piece is found.
    for (const char* piece : {"i_feather", "i_feather2"}) {
        game.Click(piece);
        game.AdvanceMs(3000);
    }
    EXPECT_TRUE(Entry("Feather(2/3)"));
    game.Click("i_wrench");
    game.AdvanceMs(3000);
    EXPECT_TRUE(Entry("Wrench(1/2)"));

    // A reload under another random source keeps the drawn list and what was found.
    const std::vector<std::string> before = ListEntries();
    SaveAndRestart();
    ASSERT_EQ(game.State(), kUnderTrain);
    EXPECT_EQ(ListEntries(), before);
    EXPECT_TRUE(Found("i_feather2"));

    // Everything findable found: the hint shows the hammer, then its nail.
    Run({FindAllObjects(kUnderTrain), Wait(3000)});
    EXPECT_TRUE(Entry("Feather(3/3)"));
    EXPECT_TRUE(HintPointsAt("u_hammer", "Target_nail"));

    const std::vector<DriverStep> path = UnderTrainSearch2Path();
    size_t next = 0;
    RunThrough(path, next, "press Target_nail");
    EXPECT_TRUE(Findable("i_bent_nail"));
    EXPECT_TRUE(Visible("i_bent_nail"));
    RunThrough(path, next, "press Target_crystal");
    EXPECT_TRUE(Findable("i_crystal_shard"));
    for (const char* light : {"jama_zakopana_light", "jama_raskopana_light", "i_crystal_shard_light"})
        EXPECT_TRUE(Visible(light)) << light;
    game.AdvanceMs(600);
    game.Click("i_crystal_shard");
    EXPECT_TRUE(Search().m_bCrystalShardTaken);
    for (const char* light : {"jama_zakopana_light", "jama_raskopana_light", "i_crystal_shard_light"})
        EXPECT_FALSE(Visible(light)) << light;

    Run(StepsUntil(path, next, "press sof_ok"));
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_TRUE(game.App().HasTask("task_loc_12_h1_4th_crystal"));
    EXPECT_FALSE(Carries("inventrory_crystal_shard_cnt4"));
    Run({path.begin() + long(next), path.end()});
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt4"));
    EXPECT_EQ(Scene().m_iCurState, 3);
    EXPECT_FALSE(Scene().HasOpenTaskFrom(kYardId));
}

} // namespace screen_12h1_test
