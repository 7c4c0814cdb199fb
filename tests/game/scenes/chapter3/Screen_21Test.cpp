// The tree at the ruins' exit played by presses: the task on entry, the mistletoe, the
// bird's close-up (its hint never on the main view's pickables), the nail file closing it
// for good, the crystal freed and poisoned, the nail drawer clickable only after the
// crystal (also after a load), the planks given once after a load during their animation;
// the sparkles by difficulty; and the tree's open work gone once the planks are drawn,
// the mistletoe left or not.
#include "game/scenes/chapter2/Screen_16.h"
#include "game/scenes/chapter3/Screen_16H1.h"
#include "game/scenes/chapter3/Screen_16P1.h"
#include "game/scenes/chapter3/Screen_21.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter3/Screen_21Paths.h"

namespace screen_21_test {

using namespace testing_support;
using namespace testing_support::steps;

constexpr int kClearing = 37, kAltar = 38, kRitual = 39, kTree = 47;
const char* const kCrystal = "Target_use_nail-file_omella";
const char* const kSparkles[] = {"Particle_info1", "Particle_take_omella", "Particle_use_naildrawer",
                                 "Particle_use_nail-file_omella", "Particle_zoom_1"};

class TreeTest : public LocationTest {
protected:
    TreeTest() : LocationTest({"Player", 3, false, ""}) { SetDifficulty(1); }
    TScreen_21& Tree() { return SceneOf<TScreen_21>(kTree); }
    std::string IgnoresClicks(const char* widget) { return game.Property(widget, "IgnoreMouseClicks"); }
};

TEST_F(TreeTest, TheBirdTheCrystalAndTheNailDrawerDrawThePlanks) {
    Enter(kTree, {{"inventory_seeds", "Seeds"}});
    EXPECT_TRUE(game.App().HasTask("task_loc_21_2nd_crystal"));
    for (const char* widget : {"crow", "light_1", "light_3", "Particle_info1", "Particle_zoom_1"})
        EXPECT_TRUE(Visible(widget)) << widget;
    game.Click("Target_info1");
    EXPECT_EQ(Message(), "I came down to the caves through this ruins. I think I may find a way back through the forest.");
    EXPECT_FALSE(Visible("Particle_info1"));
    game.Click(kCrystal);
    EXPECT_EQ(Message(), "The crystal ingrowed in tree too much. I need to get rid of this glowing capillaries if I "
                         "want to take it out.");
    game.Click("Target_use_naildrawer");
    EXPECT_EQ(Message(), "Nailed firmly. How could I draw this planks out?");

    // The close-up open with the mistletoe still lying: the hint shows the bird.
    Run({Press("Target_zoom_1"), Wait(1500)});
    ASSERT_TRUE(Tree().m_bZoom1);
    game.Click("z1_Target_use_seeds");
    EXPECT_EQ(Message(), "Tweet-tweet... The bird is hungry.");
    HintAnswer hint = Hint();
    EXPECT_FALSE(On(hint, "mistletoe"));
    EXPECT_TRUE(On(hint, "z1_Target_use_seeds"));
    EXPECT_TRUE(hint.used);
    EXPECT_EQ(Message(), "I can use seeds here...");
    // Closed again, the hint may show the mistletoe.
    Run({PressAt(100, 270), Wait(1500)});
    ASSERT_FALSE(Tree().m_bZoom1);
    hint = Hint();
    EXPECT_TRUE(On(hint, "mistletoe"));

    const std::vector<DriverStep> path = TreePath();
    size_t next = 0;
    RunThrough(path, next, "press mistletoe");
    EXPECT_TRUE(Tree().m_bOmellaTaken);
    EXPECT_TRUE(Carries("inventory_poisonous_mistletoe"));
    RunThrough(path, next, "carry inventory_seeds to z1_Target_use_seeds");
    EXPECT_TRUE(Tree().m_bSeedsUsed);
    EXPECT_FALSE(Carries("inventory_seeds"));
    EXPECT_FALSE(Visible("crow"));
    EXPECT_EQ(TargetKind(Tree(), "z1_3"), 14);
    EXPECT_EQ(TargetKind(Tree(), "z1_Target_use_seeds"), -1);
    RunThrough(path, next, "press z1_3");
    EXPECT_TRUE(Tree().m_bZ13Clicked);
    EXPECT_TRUE(Visible("z1_nail-file"));
    // The nail file taken: the close-up closes with its flourish, its way in gone for good.
    RunThrough(path, next, "press z1_nail-file");
    EXPECT_TRUE(Carries("inventory_nail-file"));
    RunThrough(path, next, "wait 1500 ms");
    RunThrough(path, next, "wait 1500 ms");
    EXPECT_FALSE(Tree().m_bZoom1);
    EXPECT_EQ(TargetKind(Tree(), "Target_zoom_1"), -1);
    EXPECT_FALSE(Visible("Target_zoom_1"));
    EXPECT_FALSE(Visible("Particle_zoom_1"));

    // The mistletoe before the nail file does nothing but say so.
    Run({Carry("inventory_poisonous_mistletoe", kCrystal)});
    EXPECT_EQ(Message(), "Nothing came out of it. Crystal capillaries have too thick capsule. I need to saw them "
                         "delicately first.");
    Run({Wait(1000)});
    EXPECT_TRUE(Carries("inventory_poisonous_mistletoe"));
    EXPECT_FALSE(Tree().m_bPoisonousMistletoe);

    RunThrough(path, next, "carry inventory_nail-file to Target_use_nail-file_omella");
    EXPECT_TRUE(Tree().m_bNailFileUsed);
    EXPECT_FALSE(Carries("inventory_nail-file"));
    EXPECT_EQ(Message(), "The glow doesn't feeble. But it seems to me that some poison can deal with that now.");
    EXPECT_TRUE(Visible("crystal_on_tree"));
    EXPECT_TRUE(Visible("naildrawer"));
    // The nail drawer waits for the crystal, also across a load.
    EXPECT_EQ(IgnoresClicks("naildrawer"), "1");
    SaveAndReload();
    ASSERT_EQ(game.State(), kTree);
    EXPECT_EQ(IgnoresClicks("naildrawer"), "1");
    game.Click("naildrawer");
    game.AdvanceMs(600);
    EXPECT_FALSE(Tree().m_bNaildrawerTaken);
    EXPECT_FALSE(Carries("inventory_naildrawer"));
    EXPECT_TRUE(Visible("crystal_on_tree"));

    RunThrough(path, next, "carry inventory_poisonous_mistletoe to Target_use_nail-file_omella");
    EXPECT_TRUE(Tree().m_bPoisonousMistletoe);
    EXPECT_FALSE(Carries("inventory_poisonous_mistletoe"));
    EXPECT_EQ(TargetKind(Tree(), kCrystal), -1);
    RunThrough(path, next, "press crystal_on_tree");
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt2"));
    EXPECT_EQ(IgnoresClicks("naildrawer"), "0");
    EXPECT_FALSE(Visible("light_1"));
    EXPECT_FALSE(Visible("light_3"));
    RunThrough(path, next, "press naildrawer");
    EXPECT_TRUE(Tree().m_bNaildrawerTaken);
    EXPECT_TRUE(Carries("inventory_naildrawer"));

    // The nail drawer on the planks, the game saved, quit and loaded while they come off.
    RunThrough(path, next, "carry inventory_naildrawer to Target_use_naildrawer");
    EXPECT_TRUE(Tree().m_bNailDrawerUsed);
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Carries("inventory_naildrawer"));
    EXPECT_FALSE(Tree().m_bWoodenPlanksTaken);
    SaveAndRestart("Player", 4);
    ASSERT_EQ(game.State(), kTree);
    EXPECT_TRUE(Playing("screen\\screen_21\\use_naildrawer.xml"));
    EXPECT_FALSE(Tree().m_bWoodenPlanksTaken);
    Run(StepsUntil(path, next, "press Target_Back"));
    EXPECT_TRUE(Tree().m_bWoodenPlanksTaken);
    EXPECT_TRUE(Carries("inventory_wooden_planks_1"));
    EXPECT_TRUE(Carries("inventory_naildrawer")) << "the bridge of the river wants it too";
    size_t planks = 0;
    for (const TPickableObject& pickable : Tree().pickableObjects)
        planks += pickable.widgetName == "wooden_planks_1";
    EXPECT_EQ(planks, 1u);
    EXPECT_FALSE(OpenWork(Tree()));

    // On the clearing the planks and the way to the tree are gone.
    Run({path.begin() + long(next), path.end()});
    EXPECT_FALSE(Visible("planks"));
    EXPECT_FALSE(Visible("Target_Screen_21"));
}

TEST_F(TreeTest, ThePlanksDrawnLeaveNoWorkThoughTheMistletoeLies) {
    // The clearing's other neighbours have nothing to do.
    auto& altar = Install<AnsweringScene<TScreen_16H1>>(kAltar);
    auto& ritual = Install<AnsweringScene<TScreen_16P1>>(kRitual);
    SetDifficulty(2);
    Enter(kTree, {{"inventory_nail-file", "Nail File"}});
    for (const char* sparkle : kSparkles)
        EXPECT_FALSE(Visible(sparkle)) << sparkle;
    Run({Carry("inventory_nail-file", kCrystal), Wait(1500), Press("crystal_on_tree"), Wait(1500), Press("naildrawer"),
         Wait(1500)});
    for (const char* sparkle : kSparkles)
        EXPECT_FALSE(Visible(sparkle)) << sparkle;
    EXPECT_TRUE(Carries("inventory_naildrawer"));
    EXPECT_TRUE(OpenWork(Tree())) << "the mistletoe lies there";
    EXPECT_TRUE(OpenWork(SceneOf<TScreen_16>(kClearing)));

    Run({Carry("inventory_naildrawer", "Target_use_naildrawer"), Wait(1500), Wait(1500)});
    ASSERT_TRUE(Tree().m_bWoodenPlanksTaken);
    EXPECT_FALSE(Tree().m_bOmellaTaken);
    EXPECT_FALSE(OpenWork(Tree()));
    EXPECT_FALSE(OpenWork(SceneOf<TScreen_16>(kClearing)));
    EXPECT_GT(altar.asked + ritual.asked, 0);
}

} // namespace screen_21_test
