// The ritual's rules as tables: what the ritual place does with what the hand holds, the
// exchange along a line, the glows and the win, and the codes a saved game gives back.
#include "game/scenes/chapter3/RitualRules.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace ritual_rules_test {

// RitualHeld sorts an item name into a kind, and LayingAt decides from that kind plus the four
// flags of the place. The names are matched as spelled here, "inventrory" included.
TEST(RitualRules, TheRitualPlaceAnswersWhatTheHandHolds) {
    EXPECT_EQ(RitualHeld(""), TRitualHeld::kNothing);
    // The count at the end of the name does not change the kind: "cnt4" is still a shard. Whether
    // the set is complete reaches LayingAt separately, through allShardsCarried.
    EXPECT_EQ(RitualHeld("inventrory_crystal_shard_cnt4"), TRitualHeld::kShard);
    EXPECT_EQ(RitualHeld("inventrory_fake_crystal"), TRitualHeld::kFakeCrystal);
    EXPECT_EQ(RitualHeld("inventory_firebowl"), TRitualHeld::kOther);

    using H = TRitualHeld;
    using L = TLaying;
    struct Row {
        const char* what;
        bool crystals, fake, allShards, fakeTaken;
        TRitualHeld held;
        TLaying laying;
    };
    // With an empty hand the two laid flags alone pick the answer, and all four combinations are
    // listed. With a shard in hand, allShards and fakeTaken must both be true before it is laid;
    // the "one more" row has the fake crystal marked as laid, yet fakeTaken being false still
    // holds the shards back.
    const Row rows[] = {
        {"nothing laid, nothing held", false, false, true, true, H::kNothing, L::kSayNeitherLaid},
        {"the fake crystal laid", false, true, false, true, H::kNothing, L::kSayFakeLaid},
        {"the shards laid", true, false, false, true, H::kNothing, L::kSayShardsLaid},
        {"both laid", true, true, false, true, H::kNothing, L::kNothing},
        {"a shard of four", false, false, false, true, H::kShard, L::kSayCollectFive},
        {"five, the river's crystal not taken", false, true, true, false, H::kShard, L::kSayOneMore},
        {"five, the river's crystal taken", false, false, true, true, H::kShard, L::kLayShards},
        {"five after the fake crystal", false, true, true, true, H::kShard, L::kLayShards},
        {"the fake crystal first", false, false, false, false, H::kFakeCrystal, L::kLayFakeCrystal},
        {"the fake crystal after the shards", true, false, false, true, H::kFakeCrystal, L::kLayFakeCrystal},
        {"another item", false, false, true, true, H::kOther, L::kNothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh place for each row keeps flags from leaking into the next one.
        TRitualPlace place;
        place.crystalsSet = row.crystals;
        place.fakeCrystalSet = row.fake;
        place.allShardsCarried = row.allShards;
        place.fakeCrystalTaken = row.fakeTaken;
        EXPECT_EQ(LayingAt(place, row.held), row.laying);
    }
    // Only the answers say something.
    EXPECT_EQ(LayingMessage(L::kLayShards), nullptr);
    // kNothing covers both a finished place and an unsuitable item, so neither brings up a
    // message.
    EXPECT_EQ(LayingMessage(L::kNothing), nullptr);
    EXPECT_STREQ(LayingMessage(L::kSayOneMore), "I have not enough crystals, I need somehow to find one more...");
    // The puzzle waits for both.
    EXPECT_FALSE(RitualStarts(true, false));
    EXPECT_FALSE(RitualStarts(false, true));
    EXPECT_TRUE(RitualStarts(true, true));
}

TEST(RitualRules, SomethingIsLeftToLayWithWhatIsCarried) {
    struct Row {
        bool crystals, fake, allShards, fakeCarried, left;
    };
    // Something is left only if it is carried and not yet laid. In the fourth row the fake crystal
    // is carried but already laid, so the result is false; an incomplete set of shards does not
    // count either.
    const Row rows[] = {
        {false, false, false, false, false}, {false, false, false, true, true}, {false, false, true, false, true},
        {false, true, false, true, false},   {true, false, true, false, false}, {true, true, true, true, false},
    };
    for (const Row& row : rows) {
        TRitualPlace place;
        place.crystalsSet = row.crystals;
        place.fakeCrystalSet = row.fake;
        place.allShardsCarried = row.allShards;
        // These rows have no names, so a failure prints the four flags as digits: 0101 is the
        // fourth row.
        EXPECT_EQ(SomethingToLay(place, row.fakeCarried), row.left)
            << row.crystals << row.fake << row.allShards << row.fakeCarried;
    }
}

TEST(RitualRules, PlacesExchangeOnlyAlongALineAndTheGlowsFollowTheSecondClick) {
    // Each pair is stored smaller number first, so a lookup of {7, 1} would fail. ClickRitualPlace
    // has to order the two places before it asks.
    const std::set<std::pair<int, int>> lines = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6},
                                                 {6, 7}, {1, 7}, {2, 6}, {3, 5}};
    const auto connected = [&](int lo, int hi) { return lines.count({lo, hi}) > 0; };
    struct Row {
        const char* what;
        // Entry i - 1 is the crystal at place i, so {7, 6, ...} means place 1 holds crystal 7.
        TRitualCodes before;
        // A selected value of 0 means that no place is waiting for a second click.
        int selected, place;
        TRitualCodes after;
        bool second, exchanged;
        int lo, hi;
        const char* right; // '1' where place i holds crystal i
        bool won;
    };
    // Clicking 7 and then 1 gives lo 1 and hi 7, a line, so the end codes swap to {1, 6, 5, 4, 3,
    // 2, 7}; places 1, 4 and 7 now match, hence "1001001". A refused exchange still counts as a
    // second click and reports the glows.
    const Row rows[] = {
        {"a first click selects", {7, 6, 5, 4, 3, 2, 1}, 0, 3, {7, 6, 5, 4, 3, 2, 1}, false, false, 0, 0, "0000000",
         false},
        {"connected, either way round", {7, 6, 5, 4, 3, 2, 1}, 7, 1, {1, 6, 5, 4, 3, 2, 7}, true, true, 1, 7, "1001001",
         false},
        {"not connected", {1, 6, 5, 4, 3, 2, 7}, 1, 4, {1, 6, 5, 4, 3, 2, 7}, true, false, 1, 4, "1001001", false},
        {"the same place twice", {1, 6, 5, 4, 3, 2, 7}, 2, 2, {1, 6, 5, 4, 3, 2, 7}, true, false, 2, 2, "1001001",
         false},
        {"the last exchange wins", {1, 2, 5, 4, 3, 6, 7}, 3, 5, {1, 2, 3, 4, 5, 6, 7}, true, true, 3, 5, "1111111",
         true},
        {"in order already: any second click wins", {1, 2, 3, 4, 5, 6, 7}, 4, 4, {1, 2, 3, 4, 5, 6, 7}, true, false, 4,
         4, "1111111", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The click changes codes and selected in place, so it works on copies of the row.
        TRitualCodes codes = row.before;
        int selected = row.selected;
        const TRitualClick click = ClickRitualPlace(codes, selected, row.place, connected);
        EXPECT_EQ(codes, row.after);
        // Any second click clears the selection, exchanged or not.
        EXPECT_EQ(selected, row.second ? 0 : row.place);
        EXPECT_EQ(click.second, row.second);
        EXPECT_EQ(click.exchanged, row.exchanged);
        EXPECT_EQ(click.lo, row.lo);
        EXPECT_EQ(click.hi, row.hi);
        std::string right;
        for (bool r : click.right)
            right += r ? '1' : '0';
        // On a first click nothing glows, even though place 4 already holds crystal 4 in that row.
        EXPECT_EQ(right, row.second ? row.right : "0000000");
        EXPECT_EQ(click.won, row.won);
    }
}

TEST(RitualRules, OnlyTheSevenTargetsArePlacesAndSavedCodesMustBeAnArrangement) {
    // Only "c" with a single digit from 1 to 7 is a place; anything else gives 0, the same value
    // that stands for no selection.
    const std::pair<const char*, int> targets[] = {{"c1", 1}, {"c7", 7}, {"c0", 0}, {"c8", 0}, {"c", 0},
                                                   {"c12", 0}, {"d1", 0}, {"Target_Back", 0}};
    for (const auto& [name, place] : targets)
        EXPECT_EQ(RitualPlaceOf(name), place) << name;
    EXPECT_EQ(RitualPairFile(3, 5), "screen\\Screen_16_p1\\3_5.xml");

    const TRitualCodes start = {7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(RitualStartCodes(), start);
    EXPECT_FALSE(RitualInOrder(start));
    EXPECT_TRUE(RitualInOrder({1, 2, 3, 4, 5, 6, 7}));
    // One bad code discards the whole array: {1, 6, 0, 4, 3, 2, 7} comes back as the start codes,
    // not with the gap filled. An already solved order is a valid arrangement and is kept.
    const std::pair<TRitualCodes, TRitualCodes> loads[] = {
        {{1, 6, 5, 4, 3, 2, 7}, {1, 6, 5, 4, 3, 2, 7}},
        {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}},
        {{1, 6, 0, 4, 3, 2, 7}, start}, // a missing code
        {{1, 1, 3, 4, 5, 6, 7}, start}, // a crystal twice, one missing
        {{0, 0, 0, 0, 0, 0, 0}, start},
    };
    for (const auto& [read, held] : loads)
        EXPECT_EQ(HeldRitualCodes(read), held);
}

} // namespace ritual_rules_test
