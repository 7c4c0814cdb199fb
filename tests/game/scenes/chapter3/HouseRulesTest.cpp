// The old man's house's rules as tables: the cupboard's locks, the stove's order, the
// hints and the open work over sets of flags.
#include "game/scenes/chapter3/HouseRules.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace house_rules_test {

// Checks the house's decisions as plain function calls: what a lock press toggles, what the stove
// answers to an item, whether work is left and where a hint points. The locks and the stove get
// their state straight from the test. Work and hints go through World, which starts as a finished
// house; a row undoes a step or two, adds carried items or busy neighbours, and then asks. World's
// callbacks answer for the inventory and the neighbouring scenes, and its Work also records which
// neighbours were asked, so the order of the rules is checked along with the result.
TEST(HouseRules, TheLocksOpenTogetherOnlyForOddFirstAndThirdAndEvenSecondPresses) {
    // Targets count from 1 but the returned lock indices count from 0. Targets outside 1 to 3
    // toggle nothing.
    EXPECT_EQ(LockToggles(1), std::vector<int>({0}));
    EXPECT_EQ(LockToggles(2), std::vector<int>({0, 1}));
    EXPECT_EQ(LockToggles(3), std::vector<int>({1, 2}));
    EXPECT_TRUE(LockToggles(0).empty());
    EXPECT_TRUE(LockToggles(4).empty());

    // The worked example: lock target 2 opens 0 and 1, then 3 shuts 1 and opens 2, then
    // 1 shuts 0: the door stays shut.
    THouseLocks locks{};
    // PressLock changes the locks in place and returns an index and new state for each lock it
    // turned, so the three calls build on each other and their order matters here.
    EXPECT_EQ(PressLock(locks, 2), (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
    EXPECT_EQ(PressLock(locks, 3), (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_EQ(PressLock(locks, 1), (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_EQ(locks, (THouseLocks{false, false, true}));
    EXPECT_FALSE(AllLocksOpen(locks));

    // Every count of presses up to three each, in any order: open exactly when the first
    // and the third are odd and the second even.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 4; ++c) {
                SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
                // The same presses are made in opposite orders on two sets of locks. Toggles
                // commute, so both must end alike.
                THouseLocks forward{}, backward{};
                for (int i = 0; i < a; ++i)
                    PressLock(forward, 1);
                for (int i = 0; i < b; ++i)
                    PressLock(forward, 2);
                for (int i = 0; i < c; ++i)
                    PressLock(forward, 3);
                for (int i = 0; i < c; ++i)
                    PressLock(backward, 3);
                for (int i = 0; i < b; ++i)
                    PressLock(backward, 2);
                for (int i = 0; i < a; ++i)
                    PressLock(backward, 1);
                // Lock 0 turns a + b times, lock 1 b + c times and lock 2 c times, and each needs
                // an odd count. So c is odd, which makes b even and then a odd. With 1, 2, 1 the
                // counts are 3, 3, 1 and the door opens; with 1, 1, 1 they are 2, 2, 1 and it
                // stays shut.
                const bool open = a % 2 == 1 && b % 2 == 0 && c % 2 == 1;
                EXPECT_EQ(AllLocksOpen(forward), open);
                EXPECT_EQ(forward, backward);
            }
}

TEST(HouseRules, TheStoveTakesTheFanBeforeTheKindlingAndTheIngredientsAfterTheFire) {
    const std::string fan = "inventrory_fan", kindling = "inventrory_kindling", flower = "inventory_daydream_flower",
                      brick = "inventory_tea_brick", cup = "inventrory_cup_of_water", candle = "inventory_red_candle";
    // Fan and kindling share this target, so the state decides between them: kindling gets a
    // remark while the stove is cold and is accepted once the fan has been used.
    const char* const fire = "z1_Target_use_fan";
    const char* const kettle = "z1_soporific";
    TStoveState cold;
    TStoveState burning;
    // This one flag separates the cold rows from the burning ones, for the kindling as well as for
    // the kettle.
    burning.fanUsed = true;
    TStoveState flowerPlays = burning;
    // Used and playing are separate flags: the first stays set, the second lasts as long as the
    // animation. Both are set here to catch the moment in between.
    flowerPlays.flowerUsed = flowerPlays.flowerPlays = true;
    TStoveState brickPlays = burning;
    brickPlays.teaBrickUsed = brickPlays.teaBrickPlays = true;
    // An empty held string means a click with nothing in hand, and a null message means the stove
    // says nothing.
    struct Row {
        TStoveState state;
        const char* target;
        std::string held;
        TStoveAct act;
        const char* message;
    };
    // The rows go target by target: water, fire, kettle, then a target that is not the stove's. A
    // cold kettle gives the same remark for an empty hand and for either ingredient, while an item
    // that does not belong, such as the fan on the kettle, is met with kNothing and no words.
    const Row rows[] = {
        {cold, "z1_Target_use_cup_of_water", "", TStoveAct::kSay, "A water could be boiled here."},
        {cold, "z1_Target_use_cup_of_water", cup, TStoveAct::kPourWater, nullptr},
        {cold, "z1_Target_use_cup_of_water", fan, TStoveAct::kNothing, nullptr},
        {cold, fire, "", TStoveAct::kSay, "I'd better fan a fire from this smouldering embers."},
        {cold, fire, fan, TStoveAct::kFan, nullptr},
        {cold, fire, kindling, TStoveAct::kSay, "I need to use fan here..."},
        {burning, fire, kindling, TStoveAct::kKindling, nullptr},
        {cold, fire, candle, TStoveAct::kSay,
         "No-no I'd better not try to fire it up from the coals directly - they are so hot that candle would rather "
         "melt than fire up."},
        {cold, fire, flower, TStoveAct::kNothing, nullptr},
        {cold, kettle, "", TStoveAct::kSay, "I have to light a fire and boil water first."},
        {cold, kettle, flower, TStoveAct::kSay, "I have to light a fire and boil water first."},
        {cold, kettle, brick, TStoveAct::kSay, "I have to light a fire and boil water first."},
        {burning, kettle, "", TStoveAct::kSay,
         "Now I may brew a sleeping tea. I'd better add a brick of tea and daydream flower."},
        {flowerPlays, kettle, "", TStoveAct::kSay, "Now we have to add a brick of tea to make a sleeping tea."},
        {brickPlays, kettle, "", TStoveAct::kSay, "Now we have to add a daydream flower to make a sleeping tea."},
        {burning, kettle, flower, TStoveAct::kFlower, nullptr},
        {burning, kettle, brick, TStoveAct::kTeaBrick, nullptr},
        // One ingredient waits, without a word, while the other's animation runs.
        {flowerPlays, kettle, brick, TStoveAct::kNothing, nullptr},
        {brickPlays, kettle, flower, TStoveAct::kNothing, nullptr},
        {burning, kettle, fan, TStoveAct::kNothing, nullptr},
        {burning, "z2_hat", flower, TStoveAct::kNothing, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.target) + " with " + row.held);
        // The act and the message are compared separately, so an act that should be silent fails
        // if it comes with words.
        const TStoveAnswer answer = StoveUse(row.state, row.target, row.held);
        EXPECT_EQ(answer.act, row.act);
        EXPECT_EQ(answer.message ? std::string(answer.message) : "", row.message ? row.message : "");
    }
    // Once the flower's animation is over, the tea brick goes in.
    flowerPlays.flowerPlays = false;
    // The flower still counts as used, so it is the running animation that held the brick back,
    // not the flower being in.
    EXPECT_EQ(StoveUse(flowerPlays, kettle, brick).act, TStoveAct::kTeaBrick);
}

// The house with everything done, and what a test carries and its neighbours answer.
struct World {
    // Rows change this record directly before asking for work or a hint.
    THouseProgress p;
    // Item ids as the rules ask for them; an id that is not in the set counts as not carried.
    std::set<std::string> carried;
    std::set<int> open; // neighbours with work
    // Filled by Work in the order of the questions and never cleared, so a second Work on the same
    // World would append to the first list.
    std::vector<int> asked;

    // Sets the steps as done. The close-up flags zoom1 to zoom3 and stoveOpenable are left at
    // their defaults, and a row that needs one sets it itself.
    World() {
        p.chairUsed = p.ovenforkUsed = p.z1DoorOpened = p.teaUsed = p.carpetRemoved = p.soporificTaken = true;
        p.chairTaken = p.ovenForkTaken = p.flowerTaken = p.kerchiefTaken = p.teaBrickTaken = true;
        p.locks = {true, true, true};
        p.cupUsed = p.fanUsed = p.kindlingUsed = p.splinterTaken = p.flowerUsed = p.teaBrickUsed = true;
        p.sleepingTeaTaken = p.teaClicked = p.redCandleUsed = p.burningKindlingUsed = p.cellarHandleTaken = true;
        p.hatClicked = p.knifeClicked = p.fanTaken = p.kindleTaken = true;
        // At 3 the rules ask the cellar, state 44. With 1 or 2 the rows expect them to ask about
        // the door, state 42, instead.
        p.cellarDoor = 3;
    }
    bool Work() {
        return HouseWork(
            p, [this](const char* item) { return carried.count(item) > 0; },
            [this](int state) {
                // Recorded before the answer is given, so a neighbour without work is listed too.
                asked.push_back(state);
                return open.count(state) > 0;
            });
    }
    // Uses the same two answers as Work but leaves the list of questions alone.
    TSceneHint Hint() {
        return HouseHint(
            p, [this](const char* item) { return carried.count(item) > 0; },
            [this](int state) { return open.count(state) > 0; });
    }
};

TEST(HouseRules, OpenWorkFollowsItsRulesInOrderAndAsksTheNeighbours) {
    World done;
    // Nothing is left to do, so no rule stops the search early and both neighbours get asked.
    EXPECT_FALSE(done.Work());
    EXPECT_EQ(done.asked, std::vector<int>({43, 44})) << "the attic, then the cellar behind the open door";

    // The change is a plain function pointer, so the lambdas in the rows cannot capture anything
    // and reach the house through their argument alone.
    struct Row {
        const char* name;
        void (*change)(World&);
        bool open;
        // Shows how far the rules got before deciding. An empty list means the room itself settled
        // it, {43} that the search ended after the attic, and {43, 44} that both neighbours were
        // asked first.
        std::vector<int> asked;
    };
    // The rows follow the order of the rules, and moving a rule changes the lists. The sleeping
    // tea expects {43}: the attic is asked, has nothing, and the tea then settles it before the
    // cellar. The fan expects {43, 44}, because work inside the close-ups is looked at after both
    // neighbours.
    const Row rows[] = {
        {"a room pickable left", [](World& w) { w.p.flowerTaken = false; }, true, {}},
        {"the stove door shut", [](World& w) { w.p.z1DoorOpened = false; }, true, {}},
        {"the chair carried", [](World& w) { w.p.chairUsed = false, w.carried.insert("inventory_chair"); }, true, {}},
        {"the chair not carried", [](World& w) { w.p.chairUsed = false; }, false, {43, 44}},
        {"the oven fork carried",
         [](World& w) { w.p.ovenforkUsed = false, w.carried.insert("inventory_ovenfork"); }, true, {}},
        {"the attic has work", [](World& w) { w.open.insert(43); }, true, {43}},
        {"the sleeping tea carried",
         [](World& w) { w.p.teaUsed = false, w.carried.insert("inventory_sleeping_tea"); }, true, {43}},
        {"the soporific lies there", [](World& w) { w.p.soporificTaken = false; }, true, {43}},
        {"the carpet lies there", [](World& w) { w.p.carpetRemoved = false; }, true, {43}},
        {"the cellar door has work", [](World& w) { w.p.cellarDoor = 1, w.open.insert(42); }, true, {43, 42}},
        {"the cellar has work", [](World& w) { w.open.insert(44); }, true, {43, 44}},
        {"the cellar waits behind a shut door", [](World& w) { w.p.cellarDoor = 2, w.open.insert(44); }, false,
         {43, 42}},
        {"the cup while the stove opens",
         [](World& w) {
             // The cup counts as work while stoveOpenable is set. The next row carries the same
             // cup without the flag and expects none.
             w.p.cupUsed = false, w.p.stoveOpenable = true, w.carried.insert("inventrory_cup_of_water");
         },
         true, {43, 44}},
        // The stove is done and gone: a cup arriving now is no work.
        {"the cup after the stove is gone",
         [](World& w) { w.p.cupUsed = false, w.carried.insert("inventrory_cup_of_water"); }, false, {43, 44}},
        {"the flower carried into the fire",
         [](World& w) { w.p.flowerUsed = false, w.carried.insert("inventory_daydream_flower"); }, true, {43, 44}},
        {"the flower carried, no fire",
         [](World& w) {
             // Without the fire the flower cannot go in, and the fan that would make the fire is
             // not carried, so neither undone step can be taken.
             w.p.flowerUsed = w.p.fanUsed = false, w.carried.insert("inventory_daydream_flower");
         },
         false, {43, 44}},
        {"the sleeping tea brewed", [](World& w) { w.p.sleepingTeaTaken = false; }, true, {43, 44}},
        {"the fan carried", [](World& w) { w.p.fanUsed = false, w.carried.insert("inventrory_fan"); }, true, {43, 44}},
        {"the kindling carried",
         [](World& w) { w.p.kindlingUsed = false, w.carried.insert("inventrory_kindling"); }, true, {43, 44}},
        {"the fan lies in the attic hatch", [](World& w) { w.p.fanTaken = false; }, true, {43, 44}},
        {"the knife not used", [](World& w) { w.p.knifeClicked = false; }, true, {43, 44}},
        {"the kindling lies there", [](World& w) { w.p.kindleTaken = false; }, true, {43, 44}},
        {"the red candle carried",
         [](World& w) { w.p.redCandleUsed = false, w.carried.insert("inventory_red_candle"); }, true, {43, 44}},
        {"the burning kindling carried",
         [](World& w) { w.p.burningKindlingUsed = false, w.carried.insert("inventory_burning_kindling"); }, true,
         {43, 44}},
        {"the burning kindling before the candle",
         [](World& w) {
             // The kindling needs the candle in place, and the candle is neither used nor carried,
             // so carrying the kindling alone gives no work.
             w.p.burningKindlingUsed = w.p.redCandleUsed = false, w.carried.insert("inventory_burning_kindling");
         },
         false, {43, 44}},
        {"the hat", [](World& w) { w.p.hatClicked = false; }, true, {43, 44}},
        {"the handle", [](World& w) { w.p.cellarHandleTaken = false; }, true, {43, 44}},
        {"a lock shut", [](World& w) { w.p.locks[1] = false; }, true, {43, 44}},
        {"the kerchief", [](World& w) { w.p.kerchiefTaken = false; }, true, {43, 44}},
        {"the tea box", [](World& w) { w.p.teaClicked = false; }, true, {43, 44}},
        {"the tea brick", [](World& w) { w.p.teaBrickTaken = false; }, true, {43, 44}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh World for each row keeps one row's changes, carried items and recorded questions
        // out of the next.
        World w;
        row.change(w);
        EXPECT_EQ(w.Work(), row.open);
        // Compared after Work has run, since that call fills the list.
        EXPECT_EQ(w.asked, row.asked);
    }
}

// Each row opens a close-up or stays in the room, and the hint must fit that place. In these rows
// a widget is named with kWidget alone; kNowhere and kOutside come with a null widget. Work left
// in a close-up that is not open is answered by the way to it, such as Target_zoom_2 for the
// knife.
TEST(HouseRules, HintsInsideTheCloseUpsAndInTheRoom) {
    using Where = TSceneHint::Where;
    struct Row {
        const char* name;
        void (*change)(World&);
        Where where;
        const char* widget;
        const char* message;
        // Whether the hint is spent. The same widget can go either way: Target_zoom_1 spends it
        // when the shut stove door is the one thing left, but not when the chair is also still
        // lying there and the fan is carried.
        bool used;
    };
    // The undone step is sometimes not enough for a hint. In the stove, an unused fan that is not
    // carried gives kOutside; once carried, it gives the fire's target and a message.
    const Row rows[] = {
        // The stove.
        {"stove: the cup",
         [](World& w) {
             // zoom1 puts the player at the stove, and the rest are the conditions under which the
             // cup counts as work in the room.
             w.p.zoom1 = w.p.stoveOpenable = true, w.p.cupUsed = false, w.carried.insert("inventrory_cup_of_water");
         },
         Where::kWidget, "z1_Target_use_cup_of_water", "I should use cup of water here...", true},
        {"stove: the flower",
         [](World& w) { w.p.zoom1 = true, w.p.flowerUsed = false, w.carried.insert("inventory_daydream_flower"); },
         Where::kWidget, "z1_soporific", "I should use daydream flower here...", true},
        {"stove: the tea brick",
         [](World& w) { w.p.zoom1 = true, w.p.teaBrickUsed = false, w.carried.insert("inventory_tea_brick"); },
         Where::kWidget, "z1_soporific", "I should use tea brick here...", true},
        {"stove: the tea brews", [](World& w) { w.p.zoom1 = true, w.p.sleepingTeaTaken = false; }, Where::kNowhere,
         nullptr, nullptr, true},
        {"stove: the fan",
         [](World& w) { w.p.zoom1 = true, w.p.fanUsed = false, w.carried.insert("inventrory_fan"); }, Where::kWidget,
         "z1_Target_use_fan", "I should use fan here...", true},
        {"stove: the kindling",
         [](World& w) { w.p.zoom1 = true, w.p.kindlingUsed = false, w.carried.insert("inventrory_kindling"); },
         Where::kWidget, "z1_Target_use_fan", "I should use kindling here...", true},
        {"stove: nothing", [](World& w) { w.p.zoom1 = true, w.p.fanUsed = false; }, Where::kOutside, nullptr, nullptr,
         false},
        // The attic hatch.
        {"hatch: the fan", [](World& w) { w.p.zoom2 = true, w.p.fanTaken = false; }, Where::kNowhere, nullptr, nullptr,
         true},
        {"hatch: the knife", [](World& w) { w.p.zoom2 = true, w.p.knifeClicked = false; }, Where::kWidget,
         "z2_Target_click_knife", nullptr, true},
        {"hatch: the kindling", [](World& w) { w.p.zoom2 = true, w.p.kindleTaken = false; }, Where::kNowhere, nullptr,
         nullptr, true},
        {"hatch: the candle",
         [](World& w) {
             // Candle, kindling and hat are all undone, yet the carried candle is what gets
             // hinted. Without it, the later row with the same three flags expects kOutside, so
             // the hat is not offered ahead of the light.
             w.p.zoom2 = true, w.p.redCandleUsed = w.p.burningKindlingUsed = w.p.hatClicked = false;
             w.carried.insert("inventory_red_candle");
         },
         Where::kWidget, "z2_Target_use_candle_burning_kindling", "The candle can be set here...", true},
        {"hatch: the splinter",
         [](World& w) {
             // The candle stays used here, so the kindling is next and comes before the hat, which
             // is undone as well.
             w.p.zoom2 = true, w.p.burningKindlingUsed = w.p.hatClicked = false;
             w.carried.insert("inventory_burning_kindling");
         },
         Where::kWidget, "z2_Target_use_candle_burning_kindling", "The burning kindling can be used here...", true},
        {"hatch: the hat", [](World& w) { w.p.zoom2 = true, w.p.hatClicked = false; }, Where::kWidget, "z2_hat",
         nullptr, true},
        {"hatch: the handle", [](World& w) { w.p.zoom2 = true, w.p.cellarHandleTaken = false; }, Where::kNowhere,
         nullptr, nullptr, true},
        {"hatch: dark, no candle",
         [](World& w) { w.p.zoom2 = true, w.p.redCandleUsed = w.p.burningKindlingUsed = w.p.hatClicked = false; },
         Where::kOutside, nullptr, nullptr, false},
        // The cupboard.
        {"cupboard: a lock", [](World& w) { w.p.zoom3 = true, w.p.locks[0] = false; }, Where::kNowhere, nullptr,
         "I should open the lock in correct order...", true},
        {"cupboard: the kerchief", [](World& w) { w.p.zoom3 = true, w.p.kerchiefTaken = false; }, Where::kNowhere,
         nullptr, nullptr, false},
        {"cupboard: the tea", [](World& w) { w.p.zoom3 = true, w.p.teaClicked = false; }, Where::kWidget,
         "z3_Target_tea", nullptr, true},
        {"cupboard: the tea brick", [](World& w) { w.p.zoom3 = true, w.p.teaBrickTaken = false; }, Where::kNowhere,
         nullptr, nullptr, false},
        {"cupboard: done", [](World& w) { w.p.zoom3 = true; }, Where::kOutside, nullptr, nullptr, false},
        // The room, with the three pickables taken.
        {"room: the stove door", [](World& w) { w.p.z1DoorOpened = false; }, Where::kWidget, "Target_zoom_1", nullptr,
         true},
        {"room: the chair",
         [](World& w) { w.p.chairUsed = false, w.carried.insert("inventory_chair"); }, Where::kWidget,
         "Target_use_chair_left", "I should use chair here...", true},
        {"room: the oven fork",
         [](World& w) { w.p.ovenforkUsed = false, w.carried.insert("inventory_ovenfork"); }, Where::kWidget,
         "Target_zoom_2", "I should use ovenfork here...", true},
        {"room: the attic", [](World& w) { w.open.insert(43); }, Where::kWidget, "Target_Screen_18_h1", nullptr, true},
        {"room: the old man",
         [](World& w) { w.p.teaUsed = false, w.carried.insert("inventory_sleeping_tea"); }, Where::kWidget,
         "Target_oldman", "The sleeping tea can be used to lull old man... ", true},
        {"room: the soporific", [](World& w) { w.p.soporificTaken = false; }, Where::kNowhere, nullptr, nullptr, false},
        {"room: the carpet", [](World& w) { w.p.carpetRemoved = false; }, Where::kWidget, "carpet_opened_out", nullptr,
         true},
        {"room: the cellar door", [](World& w) { w.p.cellarDoor = 0, w.open.insert(42); }, Where::kWidget,
         "Target_Screen_19", nullptr, true},
        {"room: the cellar", [](World& w) { w.open.insert(44); }, Where::kWidget, "Target_Screen_19", nullptr, true},
        // Where next, the hint left charged.
        {"next: all done", [](World&) {}, Where::kWidget, "Target_Back", nullptr, false},
        {"next: a room pickable left, the stove's fan",
         [](World& w) { w.p.chairTaken = w.p.z1DoorOpened = false, w.p.fanUsed = false, w.carried.insert("inventrory_fan"); },
         Where::kWidget, "Target_zoom_1", nullptr, false},
        {"next: the cup after the stove is gone",
         [](World& w) { w.p.cupUsed = false, w.carried.insert("inventrory_cup_of_water"); }, Where::kWidget,
         "Target_Back", nullptr, false},
        {"next: the cup while the stove opens",
         [](World& w) {
             // The flag alone moves the answer: with it the way leads to the stove, while in the
             // row before, the same cup leads to Target_Back.
             w.p.cupUsed = false, w.p.stoveOpenable = true, w.carried.insert("inventrory_cup_of_water");
         },
         Where::kWidget, "Target_zoom_1", nullptr, false},
        {"next: the tea brews", [](World& w) { w.p.sleepingTeaTaken = false; }, Where::kWidget, "Target_zoom_1",
         nullptr, false},
        {"next: the knife", [](World& w) { w.p.knifeClicked = false; }, Where::kWidget, "Target_zoom_2", nullptr,
         false},
        {"next: the hat", [](World& w) { w.p.hatClicked = false; }, Where::kWidget, "Target_zoom_2", nullptr, false},
        {"next: the cupboard", [](World& w) { w.p.teaClicked = false; }, Where::kWidget, "Target_zoom_3", nullptr,
         false},
        {"next: the chair not carried", [](World& w) { w.p.chairUsed = false; }, Where::kWidget, "Target_Back", nullptr,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        // The change must come before the question, since the hint is worked out from the World as
        // it stands at the call.
        row.change(w);
        const TSceneHint hint = w.Hint();
        EXPECT_EQ(hint.where, row.where);
        // Null is turned into an empty string for the comparison, so this check does not tell a
        // null widget from an empty name. The same goes for the message.
        EXPECT_EQ(hint.widget ? std::string(hint.widget) : "", row.widget ? row.widget : "");
        EXPECT_EQ(hint.message ? std::string(hint.message) : "", row.message ? row.message : "");
        EXPECT_EQ(hint.used, row.used);
    }
}

} // namespace house_rules_test
