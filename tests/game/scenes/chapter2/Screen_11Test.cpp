// The road to the station played by presses: the cart, the trolley and the pumpkin with
// what each refuses, the lantern before the hat and the penknife, the refresh by the
// road's progress, games saved with close-ups open and animations running; its hint
// rules as tables.
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/RoadRules.h"
#include "game/scenes/chapter2/Screen_11.h"
#include "tests/game/scenes/SecondTesterTest.h"
#include "tests/game/scenes/chapter2/Screen_11Paths.h"
#include "tests/game/scenes/chapter2/StationTest.h"

#include <set>
#include <string>
#include <vector>

namespace road_test {

using testing_support::DriverStep;
using namespace testing_support::steps;

// The road is the scene under test; the island and the yard are the other scenes whose open work
// its hint takes into account.
const int kIsland = 26, kRoad = 29, kYard = 30;
const char* const kUseBasket = "screen\\Screen_11\\zoom_2\\use_bast-basket.xml";
const char* const kTrolleyGo = "screen\\Screen_11\\zoom_1\\z1_trolley_go.xml";
const char* const kUseSpade = "screen\\Screen_11\\zoom_1\\z1_use_spade.xml";
const char* const kUseLantern = "screen\\Screen_11\\zoom_3\\z3_use_lantern.xml";
const char* const kButterflies = "screen\\Screen_11\\zoom_3\\z3_butterflyes.xml";
const char* const kNight = "What a night, I feel tingles down my spine...";
const char* const kCart = "How spooky - somebody left a cart with horse and ran in terror leaving all his trappings "
                          "behind?";
// Clock steps in milliseconds. kLong follows a pickup or a refusal, so that the item has landed
// before the inventory and the hand are asked; kBeat follows an opening or a shorter step.
const int64_t kBeat = 700, kLong = 1600;

// Adds access to the road on top of the station's fixture, for either base: the second tester's
// game or one that a test enters itself.
template <class Base>
class RoadPlay : public StationPlay<Base> {
protected:
    using StationPlay<Base>::StationPlay;
    // The base depends on Base, so without this-> the name isn't looked up there, and without
    // template the < is read as less-than. Asked anew at each use, so no test holds a reference
    // across a reload.
    TScreen_11& Road() { return this->template SceneOf<TScreen_11>(kRoad); }
};

class RoadAsSecondTester : public RoadPlay<SecondTesterTest> {
protected:
    // The base gets the road as its state, so these tests begin there without calling Enter.
    RoadAsSecondTester() : RoadPlay(kRoad) {}
};

class RoadAsPlayer : public RoadPlay<SceneFixture> {
protected:
    // No state is given: each test calls Enter itself, with the items it wants carried.
    RoadAsPlayer() : RoadPlay(ScenePlayer{}) {}
};

// One game runs through all three close-ups, and their order matters: the axle taken from the cart
// is the one offered to the trolley later. Between a path's steps the test slips in presses that
// must be refused, then goes on with the path where it stopped.
TEST_F(RoadAsSecondTester, TheCartTheTrolleyAndThePumpkinByPresses) {
    // The night's message, once: the progress word keeps it said.
    EXPECT_EQ(Message(), kNight);
    // The progress word reads 1 after the night's message and 2 after the cart's; the reload at
    // the end must bring back the 2.
    EXPECT_EQ(Road().m_iCurState, 1);

    // The cart: its message the first time it opens.
    const std::vector<DriverStep> cart = testing_support::RoadCartPath();
    // Index of the first step not yet run. RunThrough moves it past the named step, so later calls
    // go on from there; a new path needs it back at 0.
    size_t next = 0;
    RunThrough(cart, next, "press Target_zoom_2");
    EXPECT_EQ(Message(), kCart);
    EXPECT_EQ(Road().m_iCurState, 2);
    RunThrough(cart, next, "press z2_weighty_yoke");
    game.AdvanceMs(kLong);
    EXPECT_TRUE(Carries("inventory_steel_axle") && Carries("inventory_weighty_yoke"));
    EXPECT_FALSE(Visible("steel_axle") || Visible("weighty_yoke"));
    game.Click("z2_Target_red_clay");
    EXPECT_EQ(Message(), "This clay is too dirty. I would not take it with my bare hands. I'd better use a basket.");
    RunThrough(cart, next, "carry inventory_bast-basket to z2_Target_red_clay");
    ASSERT_TRUE(Playing(kUseBasket));
    EXPECT_FALSE(Carries("inventory_bast-basket"));
    // The close button waits for the basket.
    game.Click("global_zoom_frame_close_button");
    game.AdvanceMs(300);
    EXPECT_TRUE(Road().m_bZoom2);
    RunThrough(cart, next, "press z2_i_basket_with_clay");
    game.AdvanceMs(kLong);
    EXPECT_TRUE(Carries("inventory_red_stuff"));
    EXPECT_TRUE(Road().m_bRedStuffTaken);
    // The iterator pair makes a list of the steps from next to the end, so whatever the checks
    // above left unplayed is run here.
    Run({cart.begin() + long(next), cart.end()});
    EXPECT_FALSE(Road().m_bZoom2);
    // Opened again: no message.
    game.App().mHintWindow.ShowText("");
    Open("Target_zoom_2");
    EXPECT_EQ(Message(), "");
    Close();

    // The trolley: what it refuses before it is lifted and mended.
    const std::vector<DriverStep> trolley = testing_support::RoadTrolleyPath();
    next = 0;
    RunThrough(trolley, next, "press Target_zoom_1");
    game.AdvanceMs(kBeat);
    game.Click("z1_Target_use_all");
    EXPECT_EQ(Message(), "I need to fix trolley...");
    // Refused while the trolley is down. The axle must come back to the inventory, with an empty
    // hand and no flag set, or the later carry would have nothing to use.
    Use("inventory_steel_axle", "z1_Target_use_all");
    EXPECT_EQ(Message(), "I have to lift up this trolley if I want to put in this sturdy axle in it.");
    game.AdvanceMs(kLong);
    EXPECT_TRUE(Carries("inventory_steel_axle"));
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(Road().m_bSteelAxleUsed);
    // Offers the wheel and checks that it goes back to its place with nothing set. It is called
    // twice because the message names the first thing lacking: the lift before the jack, the axle
    // after it. A failed ASSERT_EQ leaves only the lambda; the test itself goes on.
    const auto wheelRefused = [&](const char* message) {
        game.Click("z1_trolley_wheel");
        ASSERT_EQ(Held(), "z1_trolley_wheel");
        game.Click("z1_Target_use_all");
        EXPECT_EQ(Message(), message);
        game.AdvanceMs(kLong);
        EXPECT_EQ(Held(), "");
        EXPECT_TRUE(Visible("z1_trolley_wheel"));
        EXPECT_FALSE(Road().m_bTrolleyWheelSet);
    };
    wheelRefused("I have to lift up this trolley first.");
    RunThrough(trolley, next, "carry inventory_lifting_jack to z1_Target_use_all");
    EXPECT_TRUE(Road().m_bLiftJackUsed);
    EXPECT_FALSE(Carries("inventory_lifting_jack"));
    game.AdvanceMs(kBeat);
    wheelRefused("A sturdy axle is missing here.");
    RunThrough(trolley, next, "press z1_Target_use_all");
    EXPECT_TRUE(Road().m_bSteelAxleUsed && Road().m_bTrolleyWheelSet);
    EXPECT_FALSE(Carries("inventory_steel_axle"));
    EXPECT_FALSE(Visible("z1_trolley_wheel"));
    EXPECT_EQ(TargetKind(Road(), "z1_trolley2_empty"), 14);
    // -1 is expected for a target that is done with: the wheel was the last thing this one took.
    // The same is checked below for the road's targets of close-ups 1 and 3.
    EXPECT_EQ(TargetKind(Road(), "z1_Target_use_all"), -1);
    RunThrough(trolley, next, "press z1_trolley2_empty");
    EXPECT_TRUE(Playing(kTrolleyGo));
    EXPECT_EQ(TargetKind(Road(), "z1_Target_use_spade"), 2);
    RunThrough(trolley, next, "carry inventory_spade to z1_Target_use_spade");
    EXPECT_TRUE(Playing(kUseSpade));
    Run({trolley.begin() + long(next), trolley.end()});
    EXPECT_TRUE(Carries("inventory_coal"));
    EXPECT_FALSE(Carries("inventory_spade"));
    EXPECT_TRUE(Road().m_bSpadeUsed);
    EXPECT_FALSE(Road().m_bZoom1);
    EXPECT_FALSE(Visible("global_zoom_frame"));
    EXPECT_EQ(TargetKind(Road(), "Target_zoom_1"), -1);
    EXPECT_TRUE(Visible("trolley_fallen"));

    // The pumpkin: the hint asks for the hat, the saws and the knife are too savage.
    const std::vector<DriverStep> pumpkin = testing_support::RoadPumpkinPath();
    next = 0;
    RunThrough(pumpkin, next, "press Target_zoom_3");
    game.AdvanceMs(kBeat);
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(Message(), "I should take off hat...");
    EXPECT_TRUE(HintOn("z3_hat"));
    // A hint for a step to take is spent once shown, unlike one that only shows a way out of the
    // road.
    EXPECT_FALSE(Hints().m_bHintAvailable);
    RunThrough(pumpkin, next, "press z3_hat");
    EXPECT_TRUE(Road().m_bHatClicked);
    game.AdvanceMs(kBeat);
    // All three blades give the same text, so the message is wiped before each; otherwise the
    // first refusal would make the next two pass. Each blade must also return to the inventory.
    for (const char* blade : {"inventory_metal-working_saw", "inventory_saw", "inventory_knife"}) {
        game.App().mHintWindow.ShowText("");
        Use(blade, "z3_Target_use_penknife_lantern");
        EXPECT_EQ(Message(), "To cut a pumpkin with this... how savage. I'd better use a penknife.") << blade;
        game.AdvanceMs(kLong);
        EXPECT_TRUE(Carries(blade)) << blade;
    }
    EXPECT_FALSE(Road().m_bPenKnifeUsed);
    RunThrough(pumpkin, next, "carry inventory_penknife to z3_Target_use_penknife_lantern");
    EXPECT_TRUE(Road().m_bPenKnifeUsed);
    EXPECT_EQ(TargetKind(Road(), "z3_pumpkin_cut"), 14);
    game.AdvanceMs(kBeat);
    game.Click("z3_Target_use_penknife_lantern");
    EXPECT_EQ(Message(), "A light of lantern lures night butterflyes...");
    RunThrough(pumpkin, next, "press z3_pumpkin_cut");
    EXPECT_TRUE(Road().m_bPumpkinCutUsed);
    RunThrough(pumpkin, next, "carry inventory_lantern2 to z3_Target_use_penknife_lantern");
    EXPECT_TRUE(Playing(kUseLantern));
    EXPECT_EQ(TargetKind(Road(), "z3_Target_use_penknife_lantern"), -1);
    RunThrough(pumpkin, next, "press z3_ani_butterflyes");
    EXPECT_TRUE(Road().m_bButterfliesPlayed);
    Run({pumpkin.begin() + long(next), pumpkin.end()});
    EXPECT_TRUE(Carries("inventory_butterflyes"));
    EXPECT_FALSE(Road().m_bZoom3);
    EXPECT_EQ(TargetKind(Road(), "Target_zoom_3"), -1);
    EXPECT_TRUE(Visible("light1"));
    EXPECT_FALSE(Visible("hat"));

    // Said once: a reload enters again without the night's message.
    SaveAndReload();
    EXPECT_EQ(Road().m_iCurState, 2);
    EXPECT_NE(Message(), kNight);
}

// The lantern goes in before the hat is off or the pumpkin cut: the butterflies come all
// the same, and once they are taken the pumpkin's steps left undone count no more.
TEST_F(RoadAsPlayer, TheLanternFirstEndsThePumpkinForGood) {
    // The penknife is carried but never used: at the end it proves that a usable tool doesn't
    // count as work once the pumpkin is finished.
    Enter(kRoad, {{"inventory_lantern2", "Lantern"}, {"inventory_penknife", "Penknife"}});
    Open("Target_zoom_2");
    // Axle and yoke are taken first because the hint points to the cart while they lie there, and
    // the later check for the way to the yard would fail.
    game.Click("z2_steel_axle");
    game.AdvanceMs(kLong);
    game.Click("z2_weighty_yoke");
    game.AdvanceMs(kLong);
    Close();

    Open("Target_zoom_3");
    Use("inventory_lantern2", "z3_Target_use_penknife_lantern");
    ASSERT_TRUE(Playing(kUseLantern));
    // Closed while the lantern goes in: the butterflies wait in the pumpkin.
    game.Click("global_zoom_frame_close_button");
    // Runs the clock while either animation plays. Both are named since the butterflies follow the
    // lantern, and waiting for the first alone would stop in between.
    RunWhile([&] { return Playing(kUseLantern) || Playing(kButterflies); });
    EXPECT_FALSE(Road().m_bZoom3);
    // Not over the road, also once the road is refreshed.
    Open("Target_zoom_2");
    // The round trip through close-up 2 makes the road refresh; a rule that looked only at the
    // butterflies' own progress would show them here with close-up 3 shut.
    EXPECT_FALSE(Visible("z3_ani_butterflyes"));
    Close();
    EXPECT_FALSE(Visible("z3_ani_butterflyes"));
    Open("Target_zoom_3");
    EXPECT_TRUE(Visible("z3_ani_butterflyes"));
    game.Click("z3_ani_butterflyes");
    game.AdvanceMs(2 * kLong);
    EXPECT_TRUE(Carries("inventory_butterflyes"));
    // Close isn't called: taking the butterflies shuts the close-up by itself.
    EXPECT_FALSE(Road().m_bZoom3);
    EXPECT_EQ(TargetKind(Road(), "Target_zoom_3"), -1);
    EXPECT_FALSE(Road().m_bHatClicked || Road().m_bPenKnifeUsed);
    ASSERT_TRUE(Carries("inventory_penknife"));

    // Nothing is left here: the hint shows the way on to the yard, and stays charged.
    EXPECT_TRUE(AskHint());
    EXPECT_TRUE(HintOn("Target_Screen_12"));
    // Showing a way costs nothing, so the charge is still there when the hint is asked again
    // below.
    EXPECT_TRUE(Hints().m_bHintAvailable);
    std::vector<int> visited;
    EXPECT_TRUE(Road().HasOpenTask(visited)) << "the yard's switch";
    // With the island and the yard done, the road has no work left either.
    for (const int state : {kIsland, kYard}) {
        game.App().InstallScene(state, nullptr, nullptr);
        auto done = std::make_unique<TSceneStub>(StoryScene(state));
        // Taken before the move: afterwards done is empty, and a get() written inside the same
        // call could be evaluated after the move.
        TSceneStub* scene = done.get();
        game.App().InstallScene(state, std::move(done), scene);
    }
    // Emptied so that the second question starts as the first did, without scenes noted earlier.
    visited.clear();
    EXPECT_FALSE(Road().HasOpenTask(visited));
    EXPECT_TRUE(AskHint());
    EXPECT_TRUE(HintOn("Target_Back"));
}

// What the road shows by its progress and the player's difficulty: a game saved, its
// road's element edited, loaded again.
struct RefreshCase {
    const char* what;
    int difficulty;
    // Only the attributes to change; the others stay as the save has them.
    std::vector<std::pair<std::string, std::string>> saved;
    std::set<std::string> shown; // of the widgets below; the others are hidden
};

// Every widget here is checked in every case, so one that isn't in a case's shown set must be
// hidden. A name added here has to be added to each set where it shows.
const char* const kRefreshed[] = {"Particle_zoom_1",      "Particle_zoom_2",   "Particle_zoom_3",
                                  "z1_Particle_use_all",  "steel_axle",        "weighty_yoke",
                                  "basket_with_clay",     "trolley_no_weels",  "trolley_lifting_jack",
                                  "trolley_weels",        "trolley_fallen",    "hat",
                                  "bliki1",               "light3"};

TEST_F(RoadAsPlayer, ShowsItsProgressAndItsSparklesByDifficulty) {
    Enter(kRoad);
    // The cases lean on each other, so their order matters. The last sets m_bZoom1 back to 0 and
    // doesn't name the axle or the yoke as taken, yet expects both hidden: those flags are still
    // in the save from the third. Of the sparkles, medium with close-up 1 open shows only that
    // close-up's own, and hard shows none.
    const RefreshCase cases[] = {
        {"new, easy", 1, {},
         {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3", "steel_axle", "weighty_yoke", "trolley_no_weels",
          "hat"}},
        {"lifted, close-up 1 open, medium", 2, {{"m_bZoom1", "1"}, {"m_bLiftJackUsed", "1"}},
         {"z1_Particle_use_all", "steel_axle", "weighty_yoke", "trolley_lifting_jack", "hat"}},
        {"wheel set, cart taken, hard", 3,
         {{"m_bZoom1", "1"}, {"m_bLiftJackUsed", "1"}, {"m_bSteelAxleUsed", "1"}, {"m_bTrolleyWheelSet", "1"},
          {"m_bSteelAxleTaken", "1"}, {"m_bWeightyYokeTaken", "1"}, {"m_bBaskBasketUsed", "1"}},
         {"basket_with_clay", "trolley_weels", "hat"}},
        {"all done, easy", 1,
         {{"m_bZoom1", "0"}, {"m_bTrolleyGoPlayed", "1"}, {"m_bSpadeUsed", "1"}, {"m_bRedStuffTaken", "1"},
          {"m_bPumpkinCutUsed", "1"}, {"m_bLantern2Used", "1"}, {"m_bButterfliesTaken", "1"}},
         {"Particle_zoom_2", "trolley_fallen", "bliki1", "light3"}},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetDifficulty(c.difficulty);
        ReloadEdited("Screen_11", c.saved);
        for (const char* widget : kRefreshed)
            EXPECT_EQ(Visible(widget), c.shown.count(widget) == 1) << widget;
    }
}

// Saves three times in one game: during the digging, with close-up 3 just opened, and after the
// butterflies' arrival. Each time the close-up that was open must be open again.
TEST_F(RoadAsSecondTester, GamesSavedMidWayComeBackWhereTheyStood) {
    // The coal is dug after a reload in the middle of the digging.
    const std::vector<DriverStep> trolley = testing_support::RoadTrolleyPath();
    size_t next = 0;
    RunThrough(trolley, next, "carry inventory_spade to z1_Target_use_spade");
    // The save has to fall inside the digging; with the animation over, the reload would prove
    // nothing about it.
    ASSERT_TRUE(Playing(kUseSpade));
    SaveAndReload();
    EXPECT_TRUE(Road().m_bZoom1);
    // The digging is run to its end after the reload, then the rest gets its time: the coal goes
    // to the inventory and the close-up shuts itself.
    RunWhile([&] { return Playing(kUseSpade); });
    game.AdvanceMs(2 * kLong);
    EXPECT_TRUE(Carries("inventory_coal"));
    EXPECT_FALSE(Road().m_bZoom1);
    EXPECT_EQ(TargetKind(Road(), "Target_zoom_1"), -1);

    // Close-up 3 open comes back open, without its opening, its close button armed.
    Open("Target_zoom_3");
    SaveAndReload();
    EXPECT_TRUE(Road().m_bZoom3);
    EXPECT_TRUE(Visible("global_zoom_frame"));
    EXPECT_TRUE(Visible("z3_hat"));
    EXPECT_FALSE(game.App().mZoomFrame->IsAnimating());
    // The butterflies that flew in are the pickable after a reload: their flight is gone.
    Use("inventory_lantern2", "z3_Target_use_penknife_lantern");
    RunWhile([&] { return !Road().m_bButterfliesPlayed; });
    // The flight's widget still has its picture here, which shows that it is the reload that takes
    // it away.
    EXPECT_FALSE(game.Property("z3_ani_butterflyes2", "Image").empty());
    SaveAndReload();
    EXPECT_TRUE(Road().m_bZoom3);
    EXPECT_EQ(game.Property("z3_ani_butterflyes2", "Image"), "");
    EXPECT_TRUE(Visible("z3_ani_butterflyes"));
    Close();
    EXPECT_FALSE(Road().m_bZoom3);
    EXPECT_FALSE(Visible("global_zoom_frame"));
}

// ---- the hint rules ----

struct HintCase {
    const char* what;
    TRoadProgress progress;
    std::set<std::string> carried;
    // Matters in the rows with no close-up open, where it decides between the yard and the way
    // back.
    bool yardOpen;
    TSceneHint::Where where;
    // Set only where the hint points at a named widget; null for the other kinds.
    const char* widget;
    const char* message;
    // Whether the hint's charge is spent: true for a step to take, false when there is nothing to
    // point at here or only a way to show.
    bool used;
};

// Takes pointers to members, so a row names just the flags that are set and the others keep the
// value of a fresh TRoadProgress.
TRoadProgress With(std::initializer_list<bool TRoadProgress::*> flags) {
    TRoadProgress p;
    for (bool TRoadProgress::*flag : flags)
        p.*flag = true;
    return p;
}

using P = TRoadProgress;
using W = TSceneHint::Where;
const char* const kJack = "inventory_lifting_jack";
const char* const kAxle = "inventory_steel_axle";
const char* const kSpade = "inventory_spade";
const char* const kBasket = "inventory_bast-basket";
const char* const kPenknife = "inventory_penknife";
const char* const kLantern = "inventory_lantern2";
// One target takes both the penknife and the lantern, so the hint rows tell them apart by message.
const char* const kPumpkin = "z3_Target_use_penknife_lantern";

TEST(RoadRules, TheHintOfEachCloseUpAndOfTheWays) {
    // The rows check which step wins when several are possible. With the hat off and both tools
    // carried, the penknife comes first; the lantern alone is used on the uncut pumpkin. The axle
    // without the jack gives kOutside, since nothing can be done in the close-up yet. Loose items
    // in the cart give kNowhere even with the basket carried. lanternUsed with butterfliesTaken
    // ends the pumpkin, whatever the hat and the penknife say.
    const HintCase cases[] = {
        // Close-up 1, step by step.
        {"jack", With({&P::zoom1}), {kJack, kAxle}, false, W::kWidget, "z1_Target_use_all",
         "I should use lifting jack here...", true},
        {"axle after the jack", With({&P::zoom1, &P::jackUsed}), {kAxle}, false, W::kWidget, "z1_Target_use_all",
         "I should use steel axle here...", true},
        {"axle before the jack", With({&P::zoom1}), {kAxle}, false, W::kOutside, nullptr, nullptr, false},
        {"wheel", With({&P::zoom1, &P::jackUsed, &P::axleUsed}), {}, false, W::kUsable, nullptr, nullptr, true},
        {"push", With({&P::zoom1, &P::jackUsed, &P::axleUsed, &P::wheelSet}), {}, false, W::kWidget,
         "z1_trolley2_empty", nullptr, true},
        {"spade", With({&P::zoom1, &P::jackUsed, &P::axleUsed, &P::wheelSet, &P::trolleyGone}), {kSpade}, false,
         W::kWidget, "z1_Target_use_spade", "I should use spade here...", true},
        // Close-up 2: its pickables first, the basket, then the clay on its way.
        {"cart untaken", With({&P::zoom2}), {kBasket}, false, W::kNowhere, nullptr, nullptr, false},
        {"basket", With({&P::zoom2, &P::axleTaken, &P::yokeTaken}), {kBasket}, false, W::kWidget,
         "z2_Target_red_clay", "I should use bast basket here...", true},
        {"clay scooped", With({&P::zoom2, &P::axleTaken, &P::yokeTaken, &P::basketUsed}), {}, false, W::kNowhere,
         nullptr, nullptr, false},
        {"cart done", With({&P::zoom2, &P::axleTaken, &P::yokeTaken, &P::basketUsed, &P::redStuffTaken}), {},
         false, W::kOutside, nullptr, nullptr, false},
        // Close-up 3: the hat's own widget, penknife, the cut pumpkin, lantern.
        {"hat", With({&P::zoom3}), {kPenknife}, false, W::kWidget, "z3_hat", "I should take off hat...", true},
        {"penknife", With({&P::zoom3, &P::hatOff}), {kPenknife, kLantern}, false, W::kWidget, kPumpkin,
         "I should use pen knife here...", true},
        {"cut pumpkin", With({&P::zoom3, &P::hatOff, &P::penknifeUsed}), {kLantern}, false, W::kWidget,
         "z3_pumpkin_cut", nullptr, true},
        {"lantern", With({&P::zoom3, &P::hatOff}), {kLantern}, false, W::kWidget, kPumpkin,
         "I should use lantern here...", true},
        {"butterflies on their way", With({&P::zoom3, &P::hatOff, &P::lanternUsed}), {}, false, W::kNowhere, nullptr,
         nullptr, false},
        {"pumpkin done with the hat on", With({&P::zoom3, &P::lanternUsed, &P::butterfliesTaken}), {kPenknife}, false,
         W::kOutside, nullptr, nullptr, false},
        // No close-up open: toward the first with work, else the yard or back; all free.
        {"toward the trolley", With({}), {kJack}, true, W::kWidget, "Target_zoom_1", nullptr, false},
        {"toward the cart", With({}), {}, true, W::kWidget, "Target_zoom_2", nullptr, false},
        {"toward the pumpkin", With({&P::axleTaken, &P::yokeTaken}), {}, true, W::kWidget, "Target_zoom_3", nullptr,
         false},
        {"lantern first: the yard", With({&P::axleTaken, &P::yokeTaken, &P::lanternUsed, &P::butterfliesTaken}),
         {kPenknife}, true, W::kWidget, "Target_Screen_12", nullptr, false},
        {"lantern first: back", With({&P::axleTaken, &P::yokeTaken, &P::lanternUsed, &P::butterfliesTaken}),
         {kPenknife}, false, W::kWidget, "Target_Back", nullptr, false},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TSceneHint hint =
            RoadHint(c.progress, [&](const char* item) { return c.carried.count(item) == 1; }, c.yardOpen);
        EXPECT_EQ(hint.where, c.where);
        // Compares the texts and takes two nulls as equal; EXPECT_EQ would compare the addresses.
        EXPECT_STREQ(hint.widget, c.widget);
        EXPECT_STREQ(hint.message, c.message);
        EXPECT_EQ(hint.used, c.used);
    }
}

// Only the road itself is asked, so no yard state is passed. The second row is the base line:
// axle, yoke and hat settled, nothing carried, no work. Adding the jack, the penknife or the
// basket's clay to it makes work each time. A used penknife with the pumpkin uncut doesn't,
// although the hint points at the cut pumpkin in that state.
TEST(RoadRules, TheRoadsOwnWork) {
    const struct {
        const char* what;
        TRoadProgress progress;
        std::set<std::string> carried;
        bool work;
    } cases[] = {
        {"the cart's items", With({}), {}, true},
        {"nothing to use", With({&P::axleTaken, &P::yokeTaken, &P::hatOff}), {}, false},
        {"the hat", With({&P::axleTaken, &P::yokeTaken}), {}, true},
        {"a penknife for an uncut pumpkin", With({&P::axleTaken, &P::yokeTaken, &P::hatOff}), {kPenknife}, true},
        // Counted by the hint only.
        {"a used penknife, the pumpkin uncut", With({&P::axleTaken, &P::yokeTaken, &P::hatOff, &P::penknifeUsed}),
         {}, false},
        {"the butterflies coming", With({&P::axleTaken, &P::yokeTaken, &P::hatOff, &P::lanternUsed}), {}, true},
        {"the pumpkin done, hat on, penknife unused",
         With({&P::axleTaken, &P::yokeTaken, &P::lanternUsed, &P::butterfliesTaken}), {kPenknife}, false},
        {"the jack", With({&P::axleTaken, &P::yokeTaken, &P::hatOff}), {kJack}, true},
        {"the clay in the basket", With({&P::axleTaken, &P::yokeTaken, &P::hatOff, &P::basketUsed}), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RoadOwnWork(c.progress, [&](const char* item) { return c.carried.count(item) == 1; }), c.work);
    }
}

} // namespace road_test
