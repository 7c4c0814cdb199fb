// The altar stone: the first search by presses (the pine branch's smoke, the knife's seed,
// the knife leaving, the reward and the return a game second after the OK, the drawn list
// kept under another random source); the second search only once the tree's nail drawer
// is used, built once, the knife on the apple and the wheel in either order, its hints
// and the fire bowl; its open work at each stage.
#include "engine/ui/GameClock.h"
#include "game/scenes/chapter3/Screen_16H1.h"
#include "game/scenes/chapter3/Screen_21.h"
#include "tests/game/scenes/SearchSceneTest.h"
#include "tests/game/scenes/chapter3/Screen_16H1Paths.h"

#include <set>

namespace screen_16h1_test {

using namespace testing_support;

constexpr int kClearing = 37, kAltar = 38, kTree = 47, kClearingId = 116;
const char* const kSmokeLoop = "screen\\Screen_16_h1\\smoke_loop.xml";
const char* const kWheel = "screen\\Screen_16_h1\\sharpening_wheel.xml";

const std::set<std::string> kPool1 = {"Bell", "Bone",  "Bottle", "Cheese", "Crown of Thorns", "Doll",  "Eagle",
                                      "Faun", "Frog",  "Garlic", "Sleep Catcher", "Snail",     "Spoon"};
const std::set<std::string> kPool2 = {"Hazelnut", "Hook", "Leaf", "Magnifying Glass", "Moon", "Mushroom",
                                      "Nail",     "Nest", "Pin",  "Poppy",            "Star"};

class AltarTest : public SearchSceneTest {
protected:
    AltarTest() : SearchSceneTest(kClearing, kAltar) {}
    TScreen_16H1& Altar() { return dynamic_cast<TScreen_16H1&>(Scene()); }
    TScreen_21& Tree() { return *dynamic_cast<TScreen_21*>(game.App().GetScene(kTree)); }
    bool OpenWork() { return Scene().HasOpenTaskFrom(kClearingId); }
    // The first search skipped, the seeds taken, back on the clearing; then the tree's nail
    // drawer used and the altar entered again.
    void EnterSecondSearch() {
        EnterSearch(1);
        SkipSearch();
        Tree().m_bNailDrawerUsed = true;
        EnterSearch(1);
        ASSERT_EQ(Scene().m_iCurState, 2);
    }
};

TEST_F(AltarTest, TheFirstSearchFreesTheSmokeAndTheSeedAndGivesTheSeeds) {
    EXPECT_TRUE(OpenWork());
    EnterSearch(1);
    EXPECT_EQ(Scene().m_iCurState, 0);
    ExpectList(kPool1, 10, {"Smoke", "Seed"});
    EXPECT_TRUE(Coloured("Smoke"));
    EXPECT_TRUE(Coloured("Seed"));

    // Before their actions the smoke and the seed stay; the targets explain themselves.
    game.Click("i_smoke");
    game.Click("i_seed");
    game.AdvanceMs(600);
    EXPECT_FALSE(Found("i_smoke"));
    EXPECT_FALSE(Found("i_seed"));
    game.Click("Target_use_pine_branch");
    EXPECT_EQ(HintWindowText(), "Pine branches are so smoky if put in fire.");
    game.Click("Target_use_knife_pumpkin");
    EXPECT_EQ(HintWindowText(), "What a large pumkin. Seeds definitely ripen in it.");
    // The second search's targets do nothing yet.
    EXPECT_FALSE(IsTarget("Target_use_knife_apple"));
    EXPECT_FALSE(IsTarget("sharpening_wheel_spin"));

    const std::vector<DriverStep> path = AltarSearch1Path();
    size_t next = 0;
    RunThrough(path, next, "press u_pine_branch");
    EXPECT_EQ(Held(), "u_pine_branch");
    RunThrough(path, next, "press Target_use_pine_branch");
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Altar().m_bPineBranchUsed);
    EXPECT_FALSE(IsTarget("Target_use_pine_branch"));
    EXPECT_FALSE(IsTarget("u_pine_branch"));
    EXPECT_FALSE(Visible("u_pine_branch"));
    EXPECT_TRUE(Findable("i_smoke"));
    EXPECT_FALSE(Coloured("Smoke"));
    EXPECT_FALSE(Playing(kSmokeLoop)) << "the smoke rises at the branch's end";
    RunThrough(path, next, "wait 800 ms");
    EXPECT_TRUE(Playing(kSmokeLoop));

    RunThrough(path, next, "press u_knife");
    game.RunFrames(2);
    EXPECT_EQ(Held(), "u_knife");
    EXPECT_EQ(game.Property("u_knife_sh", "Color"), "0x00000000");
    RunThrough(path, next, "press Target_use_knife_pumpkin");
    EXPECT_TRUE(Altar().m_bKnifeOnPumpkinUsed);
    EXPECT_TRUE(Findable("i_seed"));
    // The knife leaves the scene.
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(IsTarget("u_knife"));
    EXPECT_FALSE(Visible("u_knife"));

    // Two objects found, then the game saved, quit and loaded under another random source.
    const std::vector<std::string> kept = KeptWidgets();
    for (size_t i = 0; i < 2; ++i) {
        game.Click(kept[i]);
        game.AdvanceMs(3000);
    }
    const std::vector<std::string> before = ListEntries();
    SaveAndRestart();
    ASSERT_EQ(game.State(), kAltar);
    EXPECT_EQ(ListEntries(), before);
    EXPECT_TRUE(Found(kept[0]));
    EXPECT_TRUE(Found(kept[1]));
    EXPECT_FALSE(Visible("u_knife"));
    EXPECT_TRUE(Playing(kSmokeLoop));

    Run(StepsUntil(path, next, "press sof_ok"));
    EXPECT_FALSE(Playing(kSmokeLoop)) << "found with the smoke";
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_FALSE(Carries("inventory_seeds"));
    game.Click("sof_ok");
    const float ok = hxGetGameTime();
    EXPECT_TRUE(Carries("inventory_seeds"));
    WaitUntil(ok, 0.9f);
    EXPECT_EQ(game.State(), kAltar);
    ASSERT_TRUE(game.RunUntilState(kClearing, 300));
    // Nothing more here until the tree's nail drawer is used.
    EXPECT_FALSE(OpenWork());
}

TEST_F(AltarTest, TheSecondSearchWaitsForTheNailDrawerAndGivesTheFireBowl) {
    // Not dependent at the harder levels.
    EnterSearch(2);
    EXPECT_FALSE(Coloured("Smoke"));
    EXPECT_FALSE(Coloured("Seed"));
    SkipSearch();
    EXPECT_TRUE(Carries("inventory_seeds"));

    // The nail drawer not used: no search, no work, the way back.
    EXPECT_FALSE(OpenWork());
    EnterSearch(1);
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(ListEntries().empty());
    EXPECT_FALSE(Visible("u_knife"));
    EXPECT_TRUE(HintPointsAt("Target_Back"));
    EXPECT_FALSE(hintUsed);

    Tree().m_bNailDrawerUsed = true;
    EXPECT_TRUE(OpenWork());
    EnterSearch(1);
    ASSERT_EQ(Scene().m_iCurState, 2);
    ExpectList(kPool2, 10, {"Worm", "Fire Bowl"});
    EXPECT_TRUE(Coloured("Worm"));
    EXPECT_TRUE(Coloured("Fire Bowl"));
    EXPECT_FALSE(Visible("ani_firebowl_luminescence"));
    EXPECT_TRUE(Visible("u_knife"));
    EXPECT_TRUE(IsTarget("u_knife"));
    EXPECT_TRUE(IsTarget("Target_use_knife_apple"));
    EXPECT_TRUE(IsTarget("sharpening_wheel_spin"));
    // Built once: entered again, the same list.
    const std::vector<std::string> list = ListEntries();
    EnterSearch(1);
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_EQ(ListEntries(), list);
    EXPECT_TRUE(OpenWork());

    // The wheel spins from the first empty-handed press on.
    game.Click("sharpening_wheel_spin");
    EXPECT_EQ(HintWindowText(), "The knifes may be sharpened here.");
    EXPECT_TRUE(Altar().m_bWheelClicked);
    EXPECT_TRUE(Playing(kWheel));
    game.Click("Target_use_knife_apple");
    EXPECT_EQ(HintWindowText(), "The tastyest have a worm inside.");

    const std::vector<DriverStep> path = AltarSearch2Path(true);
    size_t next = 0;
    RunThrough(path, next, "press Target_use_knife_apple");
    EXPECT_TRUE(Altar().m_bKnifeOnAppleUsed);
    EXPECT_TRUE(Findable("i_worm"));
    // The knife stays for the wheel.
    EXPECT_TRUE(IsTarget("u_knife"));
    EXPECT_TRUE(Visible("u_knife"));
    // Everything findable found: the hint shows the knife, then the wheel.
    Run({steps::FindAllObjects(kAltar), steps::Wait(3000)});
    EXPECT_TRUE(HintPointsAt("u_knife", "sharpening_wheel_spin"));
    EXPECT_TRUE(hintUsed);

    RunThrough(path, next, "press sharpening_wheel_spin");
    EXPECT_TRUE(Altar().m_bKnifeOnWheelSpinUsed);
    EXPECT_TRUE(Findable("ani_firebowl_luminescence"));
    EXPECT_TRUE(Visible("ani_firebowl_luminescence"));
    EXPECT_FALSE(IsTarget("u_knife"));
    EXPECT_FALSE(Visible("u_knife"));

    Run(StepsUntil(path, next, "press sof_ok"));
    EXPECT_TRUE(Altar().m_bFireBowlTaken);
    for (const char* prop : {"ani_luminescence", "firebowl", "firebowl_sh"})
        EXPECT_FALSE(Visible(prop)) << prop;
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_EQ(Scene().m_iCurState, 3);
    Run({path.begin() + long(next), path.end()});
    EXPECT_TRUE(Carries("inventory_firebowl"));
    // Done for good.
    EXPECT_FALSE(OpenWork());
    EnterSearch(1);
    EXPECT_EQ(Scene().m_iCurState, 3);
    EXPECT_FALSE(OpenWork());
}

TEST_F(AltarTest, TheWheelBeforeTheAppleKeepsTheKnifeForTheApple) {
    EnterSecondSearch();
    // The apple still to cut: the hint shows the knife, then the apple.
    Run({steps::FindAllObjects(kAltar), steps::Wait(3000)});
    EXPECT_TRUE(HintPointsAt("u_knife", "Target_use_knife_apple"));
    EXPECT_TRUE(hintUsed);

    const std::vector<DriverStep> path = AltarSearch2Path(false);
    size_t next = 0;
    RunThrough(path, next, "press sharpening_wheel_spin");
    EXPECT_FALSE(Altar().m_bWheelClicked) << "held to the wheel, the knife does not need it spinning";
    EXPECT_TRUE(Findable("ani_firebowl_luminescence"));
    EXPECT_TRUE(IsTarget("u_knife"));
    RunThrough(path, next, "press Target_use_knife_apple");
    EXPECT_FALSE(IsTarget("u_knife"));
    EXPECT_FALSE(Visible("u_knife"));
    Run({path.begin() + long(next), path.end()});
    EXPECT_TRUE(Carries("inventory_firebowl"));
    EXPECT_EQ(Scene().m_iCurState, 3);
}

} // namespace screen_16h1_test
