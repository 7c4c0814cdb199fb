// The village's rules as tables: the winch and the well, the hammering place, the catch's
// clicks, the old man, and which steps wait with what is carried.
#include "game/scenes/chapter3/VillageRules.h"

#include <gtest/gtest.h>
#include <string>

namespace village_rules_test {

// Each test lays out states of the village as plain values, passes them to one or two rule
// functions of VillageRules.h and compares the whole answer, so no scene or game has to run. The
// well, hammer and catch rules answer with small structs whose message or animation may be null,
// meaning that nothing is said or played. This helper turns such a null into an empty string, so
// both sides compare by content. The last test works differently: it starts from a finished
// village, takes back some progress per row and asks which places still have work.
std::string Text(const char* text) { return text ? text : ""; }

const char* const kShake = "screen\\screen_17\\zoom_1\\z1_click_kolodets.xml";
// Shared by two tests, because the winch and the well must give this same sentence once the bucket
// is up and nothing plays.
const char* const kStuckFurther =
    "Could not get a bucket up any further, maybe I could grapple a horn by something long with a hook.";

TEST(VillageRules, TheWinchRaisesTheBucketOnceAndThenOnlyShakesIt) {
    struct Row {
        const char* what;
        bool handleOn, bucketUp, plays;
        const char* message;
        const char* animation;
        bool raises;
    };
    // The missing handle is answered first: the second row still gets its message although
    // something plays. With the handle on and the bucket up, a running animation silences both
    // message and animation. Only the turn that finds the bucket down may report raising it, so a
    // later turn cannot raise it twice.
    const Row rows[] = {
        {"no handle", false, false, false, "Someone broke out a winch handle from here.", nullptr, false},
        {"no handle, something plays", false, false, true, "Someone broke out a winch handle from here.", nullptr, false},
        {"first turn", true, false, false, "Stuck up. The bucket caught on roots. Could not get it out by force.",
         "screen\\screen_17\\zoom_1\\z1_go_up.xml", true},
        {"later turn", true, true, false, kStuckFurther, kShake, false},
        {"later turn while the bucket moves", true, true, true, nullptr, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TWellAnswer answer = TurnWinch(row.handleOn, row.bucketUp, row.plays);
        // Both sides go through Text, since comparing the raw pointers would test addresses, and
        // building a string from null is undefined.
        EXPECT_EQ(Text(answer.message), Text(row.message));
        EXPECT_EQ(Text(answer.animation), Text(row.animation));
        EXPECT_EQ(answer.raisesBucket, row.raises);
    }
}

TEST(VillageRules, TheWellAnswersAndTakesTheBoatHookOnlyOnceTheBucketIsUp) {
    const TWellAnswer down = LookIntoWell(false, false);
    EXPECT_EQ(Text(down.message),
              "There is something on the bottom of the well. Could not lift it up withoat a winch handle.");
    // Compared with nullptr directly, because Text would also let an empty string pass as no
    // animation.
    EXPECT_EQ(down.animation, nullptr);
    const TWellAnswer up = LookIntoWell(true, false);
    EXPECT_EQ(Text(up.message), kStuckFurther);
    EXPECT_EQ(Text(up.animation), kShake);
    const TWellAnswer moving = LookIntoWell(true, true);
    EXPECT_EQ(moving.message, nullptr);
    EXPECT_EQ(moving.animation, nullptr);
    // The grapple depends on the bucket alone; unlike the two answers above, it takes no account
    // of a running animation.
    EXPECT_FALSE(BoatHookGrapples(false));
    EXPECT_TRUE(BoatHookGrapples(true));
}

// Covers the order in which missing parts are reported. With the hammer and neither part set, the
// nail is named; the hook is named only when the nail is already there. The nail itself asks just
// for the hook.
TEST(VillageRules, TheHammerNeedsTheNailAndTheHookAndTheNailNeedsTheHook) {
    struct Row {
        THammerHeld held;
        bool hookSet, nailSet;
        const char* message;
        bool setsNail, hammers;
    };
    // Expected for an empty hand at both extremes, nothing set and everything set, so the sentence
    // does not depend on progress.
    const char* const almost = "Almost done - hammer the nail down and the long boat-hook is complete.";
    const Row rows[] = {
        {THammerHeld::kNothing, false, false, almost, false, false},
        {THammerHeld::kNothing, true, true, almost, false, false},
        {THammerHeld::kNail, false, false, "Hook is missing...", false, false},
        {THammerHeld::kNail, true, false, nullptr, true, false},
        {THammerHeld::kHammer, false, false, "Nail is missing...", false, false},
        {THammerHeld::kHammer, true, false, "Nail is missing...", false, false},
        {THammerHeld::kHammer, false, true, "Hook is missing...", false, false},
        {THammerHeld::kHammer, true, true, nullptr, false, true},
        {THammerHeld::kOther, true, true, nullptr, false, false},
    };
    for (const Row& row : rows) {
        // A scoped enum has no implicit conversion, hence the cast; the two flags print as 0 or 1
        // and complete the row's label.
        SCOPED_TRACE(std::to_string(int(row.held)) + " hook " + std::to_string(row.hookSet) + " nail " +
                     std::to_string(row.nailSet));
        const THammerAnswer answer = UseOnHammerPlace(row.held, row.hookSet, row.nailSet);
        EXPECT_EQ(Text(answer.message), Text(row.message));
        EXPECT_EQ(answer.setsNail, row.setsNail);
        EXPECT_EQ(answer.hammers, row.hammers);
    }
}

TEST(VillageRules, ExactlyTheFourthClickOnTheCatchBringsTheNippers) {
    // The argument is the count before the click. For example, 3 must return 4 clicks, the
    // animation click4.xml and the nippers, while 0 to 2 return 1 to 3 clicks and no nippers.
    for (int before = 0; before < 4; ++before) {
        SCOPED_TRACE(before);
        const TCatchClick click = ClickCatch(before);
        EXPECT_EQ(click.clicks, before + 1);
        EXPECT_EQ(click.animation, "screen\\screen_17\\zoom_3\\click" + std::to_string(before + 1) + ".xml");
        EXPECT_EQ(click.givesNippers, before == 3);
    }
    // A count past the last click (a saved game's) names no missing file and still gives
    // the nippers.
    for (int before : {4, 9, -3}) {
        SCOPED_TRACE(before);
        const TCatchClick click = ClickCatch(before);
        // Out-of-range counts are held to a range rather than an exact value, then checked for
        // consistency: the file name and the nippers must both follow from the count returned.
        EXPECT_GE(click.clicks, 1);
        EXPECT_LE(click.clicks, 4);
        EXPECT_EQ(click.animation, "screen\\screen_17\\zoom_3\\click" + std::to_string(click.clicks) + ".xml");
        EXPECT_EQ(click.givesNippers, click.clicks == 4);
    }
    // The loop alone would accept 9 being turned into click 1 without nippers; this line rules
    // that out.
    EXPECT_TRUE(ClickCatch(9).givesNippers);
}

TEST(VillageRules, TheOldManOpensOnlyToACrystalAfterTheWireIsCut) {
    struct Row {
        TOldManHeld held;
        bool wireCut;
        TOldManAction action;
    };
    // The cut wire changes the answer to an empty hand from a knock to being sent away, and turns
    // a crystal from useless into the key. Other items do nothing either way.
    const Row rows[] = {
        {TOldManHeld::kNothing, false, TOldManAction::kKnock},  {TOldManHeld::kNothing, true, TOldManAction::kGoAway},
        {TOldManHeld::kNippers, false, TOldManAction::kCutWire}, {TOldManHeld::kCrystal, false, TOldManAction::kNothing},
        {TOldManHeld::kCrystal, true, TOldManAction::kOpen},     {TOldManHeld::kOther, false, TOldManAction::kNothing},
        {TOldManHeld::kOther, true, TOldManAction::kNothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(int(row.held)) + " wire cut " + std::to_string(row.wireCut));
        EXPECT_EQ(ShowOldMan(row.held, row.wireCut), row.action);
    }
    // The unusual spelling is part of the item names and must match. The names refused below show
    // that neither containing "crystal" nor being the beginning of an accepted name is enough.
    for (const char* crystal : {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt3",
                                "inventrory_crystal_shard_cnt5", "inventrory_fake_crystal"})
        EXPECT_TRUE(IsCrystal(crystal)) << crystal;
    for (const char* other : {"inventory_horn", "inventory_crystal_eye1", "inventrory_fake", ""})
        EXPECT_FALSE(IsCrystal(other)) << other;
}

TEST(VillageRules, TheVillageHasWorkWhileAStepCanBeTakenWithWhatIsCarried) {
    // The baseline with every step taken; each row below clears only the flags it needs, so work
    // reported there comes from those flags.
    TVillageProgress done;
    done.pliersTaken = done.ruchkaUsed = done.wellGoUpPlayed = done.boatHookUsed = done.hornTaken = true;
    done.nippersUsed = done.hookSet = done.nailSet = done.hammerUsed = done.boatHookTaken = true;
    done.hornUsed = done.cuttingPliersTaken = done.rustyNippersUsed = done.crystalShardUsed = true;
    done.clicksOnDoor = 4;
    auto none = [](const char*) { return false; };
    auto all = [](const char*) { return true; };
    EXPECT_FALSE(VillageWorkWaits(done, none));
    // Carrying everything must not create work by itself: a step already taken stays closed even
    // with its item in hand.
    EXPECT_FALSE(VillageWorkWaits(done, all)) << "every item of the village has one use";
    EXPECT_TRUE(VillageWorkWaits(TVillageProgress{}, none));

    struct Row {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*undo)(TVillageProgress&);
        const char* carried; // null: nothing
        // The expected answers for each place and for the village as a whole. The village can have
        // work while all three places have none, as with the pliers lying there or the horn
        // carried.
        bool well, pole, door, village;
    };
    // Several rows come in pairs with the same flags cleared, with and without the item: an unused
    // boat hook is work when carried and none when not. Where the next step needs no item, as with
    // the horn in the well, nothing carried still counts as work. Rows that undo an early step
    // also clear the steps that follow from it.
    const Row rows[] = {
        {"pliers lie there", [](TVillageProgress& p) { p.pliersTaken = false; }, nullptr, false, false, false, true},
        {"horn carried", [](TVillageProgress& p) { p.hornUsed = false; }, "inventory_horn", false, false, false, true},
        {"horn used up elsewhere", [](TVillageProgress& p) { p.hornUsed = false; }, nullptr, false, false, false,
         false},
        {"handle lies there", [](TVillageProgress& p) { p.ruchkaUsed = false; }, nullptr, true, false, false, true},
        {"bucket down", [](TVillageProgress& p) { p.wellGoUpPlayed = false; }, nullptr, true, false, false, true},
        {"boat hook carried", [](TVillageProgress& p) { p.boatHookUsed = p.hornTaken = false; },
         "inventory_boat-hook", true, false, false, true},
        {"boat hook not carried", [](TVillageProgress& p) { p.boatHookUsed = p.hornTaken = false; }, nullptr, false,
         false, false, false},
        {"horn in the well", [](TVillageProgress& p) { p.hornTaken = false; }, nullptr, true, false, false, true},
        {"pliers carried",
         [](TVillageProgress& p) { p.nippersUsed = p.hookSet = p.nailSet = p.hammerUsed = p.boatHookTaken = false; },
         "inventory_pliers", false, true, false, true},
        {"hook lies there", [](TVillageProgress& p) { p.hookSet = p.nailSet = p.hammerUsed = p.boatHookTaken = false; },
         nullptr, false, true, false, true},
        {"nail lies there", [](TVillageProgress& p) { p.nailSet = p.hammerUsed = p.boatHookTaken = false; }, nullptr,
         false, true, false, true},
        {"hammer carried", [](TVillageProgress& p) { p.hammerUsed = p.boatHookTaken = false; }, "inventory_hammer",
         false, true, false, true},
        {"hammer not carried", [](TVillageProgress& p) { p.hammerUsed = p.boatHookTaken = false; }, nullptr, false,
         false, false, false},
        {"boat hook lies there", [](TVillageProgress& p) { p.boatHookTaken = false; }, nullptr, false, true, false,
         true},
        {"three clicks",
         [](TVillageProgress& p) {
             // One click short of the four that bring the nippers. Clicking needs no item, so the
             // door has work with nothing carried.
             p.clicksOnDoor = 3;
             p.cuttingPliersTaken = p.rustyNippersUsed = p.crystalShardUsed = false;
         },
         nullptr, false, false, true, true},
        {"the dog guards the door",
         [](TVillageProgress& p) {
             // The unused horn outweighs the clicks still to be made: the door reports no work,
             // and since the horn is not carried either, neither does the village.
             p.hornUsed = false;
             p.clicksOnDoor = 0;
             p.cuttingPliersTaken = p.rustyNippersUsed = p.crystalShardUsed = false;
         },
         nullptr, false, false, false, false},
        {"nippers lie there", [](TVillageProgress& p) { p.cuttingPliersTaken = p.rustyNippersUsed = p.crystalShardUsed = false; },
         nullptr, false, false, true, true},
        {"nippers carried", [](TVillageProgress& p) { p.rustyNippersUsed = p.crystalShardUsed = false; },
         "inventory_rusty_nippers", false, false, true, true},
        {"fake crystal carried", [](TVillageProgress& p) { p.crystalShardUsed = false; }, "inventrory_fake_crystal",
         false, false, true, true},
        {"shard 4 carried", [](TVillageProgress& p) { p.crystalShardUsed = false; }, "inventrory_crystal_shard_cnt4",
         false, false, true, true},
        {"no crystal carried", [](TVillageProgress& p) { p.crystalShardUsed = false; }, nullptr, false, false, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh copy for each row, so that what one row takes back does not leak into the next.
        TVillageProgress p = done;
        row.undo(p);
        const std::string carried = row.carried ? row.carried : "";
        // Compares text, not pointers, and holds the string by reference, which is valid because
        // both live until the end of the iteration. A row carrying nothing leaves an empty string,
        // which matches no named item.
        const TCarries carries = [&carried](const char* item) { return carried == item; };
        EXPECT_EQ(WellWorkWaits(p, carries), row.well);
        EXPECT_EQ(PoleWorkWaits(p, carries), row.pole);
        EXPECT_EQ(DoorWorkWaits(p, carries), row.door);
        EXPECT_EQ(VillageWorkWaits(p, carries), row.village);
    }
}

} // namespace village_rules_test
