// The attic searched twice by presses: the slipper, the left basket and the coal uncover
// the first search's waiting objects (flagged at the easiest level), "Spoon" is found
// through two widgets, the red candle and the house a second after OK; nothing is set up
// before the candle is set in the house; the second search (no flags at a harder level)
// with the right basket and the stamp inked, then pressed on the parchment, gives the cup
// of water.
#include "engine/ui/GameClock.h"
#include "game/scenes/chapter3/Screen_18.h"
#include "game/scenes/chapter3/Screen_18H1.h"
#include "tests/game/scenes/SearchSceneTest.h"
#include "tests/game/scenes/chapter3/Screen_18H1Paths.h"

namespace screen_18h1_test {

using namespace testing_support;

constexpr int kHouse = 41, kAttic = 43, kHouseId = 118;

const std::set<std::string> kPool1 = {"Bug", "Nail", "Candy", "Pencil", "Ribbon", "Sauce Boat", "Frame"};
const std::set<std::string> kPool2 = {"Saw", "Griddle", "Smoothing Iron", "Brick", "Letter A", "Spot", "Mirror", "Wallet"};

class AtticTest : public SearchSceneTest {
protected:
    AtticTest() : SearchSceneTest(kHouse, kAttic) {}
    TScreen_18H1& Attic() { return dynamic_cast<TScreen_18H1&>(Scene()); }
    TScreen_18& House() { return *dynamic_cast<TScreen_18*>(game.App().GetScene(kHouse)); }
    bool Usable(const std::string& widget) {
        for (const TUsableObject& usable : Scene().usableObjects)
            if (usable.widgetName == widget)
                return true;
        return false;
    }
};

TEST_F(AtticTest, TheFirstSearchGivesTheCandleAndTheSecondOnceItIsSetTheCupOfWater) {
    EXPECT_TRUE(Scene().HasOpenTaskFrom(kHouseId));
    EnterSearch(1);
    ExpectList(kPool1, 7, {"2 Tailed Comet", "Bow", "Spring", "Red Candle", "Spoon(0/2)"});
    for (const char* waiting : {"2 Tailed Comet", "Bow", "Spring"})
        EXPECT_TRUE(Coloured(waiting)) << waiting;
    EXPECT_FALSE(Findable("i_bow"));
    EXPECT_FALSE(Visible("i_bow"));
    EXPECT_FALSE(Visible("u_stamp"));
    EXPECT_FALSE(Visible("u_stamp2"));
    game.Click("parchment");
    EXPECT_EQ(HintWindowText(), "Hmm... two stars, and I need five.");

    const std::vector<DriverStep> path = AtticSearch1Path();
    size_t next = 0;
    RunThrough(path, next, "press slipper");
    EXPECT_TRUE(Attic().m_bSlipperClicked);
    EXPECT_FALSE(IsTarget("slipper"));
    EXPECT_TRUE(Findable("i_bow"));
    EXPECT_TRUE(Visible("i_bow"));
    EXPECT_FALSE(Coloured("Bow"));
    EXPECT_TRUE(Playing("screen\\Screen_18_h1\\bow.xml"));
    RunThrough(path, next, "press ani_basket_left");
    EXPECT_TRUE(Attic().m_bBasketLeftClicked);
    EXPECT_TRUE(Findable("i_spring"));
    // The coal draws the comet and is gone for good (its record removed after its use).
    RunThrough(path, next, "press parchment");
    EXPECT_TRUE(Findable("i_2-tailed_comet"));
    EXPECT_FALSE(Usable("u_coal"));
    EXPECT_FALSE(Visible("u_coal"));
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Playing("screen\\Screen_18_h1\\2tailcomet.xml"));

    // The spoon counts once both of its pieces are found.
    game.Click("i_spoon");
    game.AdvanceMs(3000);
    EXPECT_TRUE(Found("i_spoon"));
    const std::vector<std::string> entries = ListEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Spoon(1/2)"), entries.end());
    Run(StepsUntil(path, next, "press sof_ok"));
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_EQ(Scene().m_iCurState, 1);
    game.Click("sof_ok");
    const float ok = hxGetGameTime();
    EXPECT_TRUE(Carries("inventory_red_candle"));
    WaitUntil(ok, 0.9f);
    EXPECT_EQ(game.State(), kAttic);
    ASSERT_TRUE(game.RunUntilState(kHouse, 300));

    // The candle not set in the house yet: nothing to do up there.
    EXPECT_FALSE(Scene().HasOpenTaskFrom(kHouseId));
    EnterSearch(2);
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(ListEntries().empty());
    EXPECT_TRUE(Scene().hiddenObjects.empty());
    // The hint's rule for the right basket holds from stage 1 on, kept as it stands.
    EXPECT_TRUE(HintPointsAt("ani_basket_right"));
    LeaveBy("Target_Back", kHouse);

    // Set: the second search, without flags at this level.
    House().m_bRedCandleUsed = true;
    EXPECT_TRUE(Scene().HasOpenTaskFrom(kHouseId));
    EnterSearch(2);
    ASSERT_EQ(Scene().m_iCurState, 2);
    ExpectList(kPool2, 8, {"Five Stars", "Telescope", "Wrench", "Cup of Water"});
    EXPECT_FALSE(Coloured("Five Stars"));
    EXPECT_TRUE(IsTarget("ani_basket_right"));
    EXPECT_TRUE(Usable("u_stamp"));
    EXPECT_TRUE(Visible("u_stamp"));

    const std::vector<DriverStep> second = AtticSearch2Path();
    next = 0;
    RunThrough(second, next, "press ani_basket_right");
    EXPECT_TRUE(Findable("i_telescope"));
    EXPECT_TRUE(Findable("i_wrench"));
    RunThrough(second, next, "press Target_inkpot");
    EXPECT_TRUE(Playing("screen\\Screen_18_h1\\ani_stamp.xml"));
    EXPECT_FALSE(Usable("u_stamp2"));
    RunThrough(second, next, "wait 600 ms");
    EXPECT_TRUE(Usable("u_stamp2"));
    EXPECT_TRUE(Visible("u_stamp2"));
    EXPECT_FALSE(Visible("u_stamp"));
    EXPECT_TRUE(IsTarget("parchment"));
    RunThrough(second, next, "press parchment");
    EXPECT_FALSE(Usable("u_stamp2"));
    EXPECT_FALSE(Visible("u_stamp2"));
    EXPECT_FALSE(Findable("i_five_stars"));
    RunThrough(second, next, "wait 600 ms");
    EXPECT_TRUE(Findable("i_five_stars"));
    Run(StepsUntil(second, next, "press sof_ok"));
    ASSERT_TRUE(game.App().mFoundWindow.IsOpen());
    EXPECT_EQ(Scene().m_iCurState, 3);
    Run({second.begin() + long(next), second.end()});
    EXPECT_TRUE(Carries("inventrory_cup_of_water"));
    EXPECT_EQ(game.State(), kHouse);
    EXPECT_FALSE(Scene().HasOpenTaskFrom(kHouseId));
}

} // namespace screen_18h1_test
