#include "tests/game/story/StorySearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>

namespace testing_support {

namespace {

// The search with the claims the story's order rests on watched.
struct Searched {
    Searched(const StoryTable& table, bool reloads) : search(table, reloads) {
        for (const char* step : {"47:planks", "25:crate", "37:webs", "45:bonfire", "40:door"})
            search.Watch(step);
        const auto start = std::chrono::steady_clock::now();
        search.Run();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    StorySearch search;
    double seconds = 0;
};

// The close-up emptied for good once the steps with it are done too. Made member by member:
// built in braces, gcc's optimiser warns that its place's name may be uninitialised.
StoryGate Emptied(const StoryPlace& place, std::vector<std::string> with) {
    StoryGate gate;
    gate.kind = StoryGateKind::kCloseUpEmptied;
    gate.place = place;
    gate.with = std::move(with);
    return gate;
}

void Report(const char* what, const StoryTable& table, const Searched& searched) {
    std::set<std::string> items, members, gates;
    for (const StoryStep& step : table.steps) {
        for (const auto* list : {&step.needs, &step.needsOneOf, &step.uses, &step.gives})
            items.insert(list->begin(), list->end());
        for (const auto* list : {&step.needsMembers, &step.sets})
            for (const StoryMember& m : *list)
                members.insert(std::to_string(m.state) + m.name);
        for (const StoryGate& gate : step.closes)
            gates.insert(std::to_string(gate.place.state) + gate.place.name);
    }
    std::printf("%s: %zu steps, %zu items, %zu members, %zu gates; %zu states searched in %.2f s\n", what,
                table.steps.size(), items.size(), members.size(), gates.size(), searched.search.States(),
                searched.seconds);
}

} // namespace

StoryStep Step(const char* id, std::vector<std::string> after) {
    StoryStep step;
    step.id = id;
    step.after = std::move(after);
    return step;
}

// Two steps competing for one item, a third that competes with nothing between them: the
// search branches where they compete and finds the order that uses the item up first.
TEST(StorySearch, BranchesWhereStepsCompeteAndNamesTheOrderIntoTheDeadEnd) {
    StoryTable table;
    table.steps = {Step("1:aside", {}), Step("1:take", {}), Step("1:burn", {"1:take"}), Step("1:light", {"1:take"}),
                   Step("1:end", {"1:burn", "1:light", "1:aside"})};
    table.Find("1:take")->gives = {"bowl"};
    table.Find("1:burn")->needs = {"bowl"};
    table.Find("1:light")->uses = {"bowl"};
    table.end = "1:end";
    StorySearch search(table, false);
    search.Run();
    EXPECT_FALSE(search.EndAlwaysReachable());
    EXPECT_EQ(DescribeDeadOrder(search.ShortestDeadOrder()), "1:aside, 1:take, 1:light");
    EXPECT_FALSE(search.AlwaysBefore("1:burn", "1:light"));

    table.Find("1:light")->after.push_back("1:burn");
    StorySearch ordered(table, false);
    ordered.Run();
    EXPECT_TRUE(ordered.EndAlwaysReachable());
    EXPECT_EQ(DescribeDeadOrder(ordered.ShortestDeadOrder()), "none");
    EXPECT_TRUE(ordered.AlwaysBefore("1:burn", "1:light"));
}

// A member no save keeps, set by a step that cannot be taken again: only a reload loses it.
TEST(StorySearch, AReloadDropsWhatNoSaveKeeps) {
    StoryTable table;
    table.steps = {Step("2:press", {}), Step("2:win", {"2:press"})};
    table.Find("2:press")->sets = {{2, "m_bAllRight", 1}};
    table.Find("2:press")->closes = {{StoryGateKind::kTargetRemoved, {2, "button"}}};
    table.Find("2:win")->needsMembers = {{2, "m_bAllRight", 1}};
    table.end = "2:win";
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the button gone" : "the button stays");
        StoryTable changed = table;
        if (!gone)
            changed.Find("2:press")->closes.clear();
        changed.Find("2:press")->closes.push_back({StoryGateKind::kNotSaved, {2, "m_bAllRight"}});
        StorySearch without(changed, false), with(changed, true);
        without.Run();
        with.Run();
        EXPECT_TRUE(without.EndAlwaysReachable());
        EXPECT_EQ(with.EndAlwaysReachable(), !gone);
        if (gone) {
            EXPECT_EQ(DescribeDeadOrder(with.ShortestDeadOrder()), "2:press, reload");
        }
    }
}

// A reload drops the one member no save keeps and none of the seventy others, however many
// the table names.
TEST(StorySearch, AReloadKeepsEveryOtherMemberOfAManyMemberTable) {
    StoryTable table;
    table.steps = {Step("4:pick", {}), Step("4:count", {}), Step("4:end", {"4:pick", "4:count"})};
    table.Find("4:pick")->sets = {{4, "SelectedPlace", 1}};
    table.Find("4:pick")->closes = {{StoryGateKind::kNotSaved, {4, "SelectedPlace"}}};
    for (int k = 0; k < 70; ++k)
        table.Find("4:count")->sets.push_back({4, "m_iCount" + std::to_string(k), 1});
    table.end = "4:end";
    StorySearch search(table, true);
    StoryCursor play(search);
    ASSERT_TRUE(play.Take("4:pick"));
    ASSERT_TRUE(play.Take("4:count"));
    play.Reload();
    for (const StoryCursor::Member& member : play.Members())
        EXPECT_EQ(member.value, member.name == "SelectedPlace" ? 0 : 1) << member.name;
}

// A close-up two steps empty together (each passes through it) closes with the later of
// them, in either order; closed by the first, the second could never be taken.
TEST(StorySearch, APlaceTwoStepsEmptyClosesWithTheLaterOfThem) {
    StoryTable table;
    table.steps = {Step("5:tea", {}), Step("5:splinter", {}), Step("5:end", {"5:tea", "5:splinter"})};
    table.Find("5:tea")->closes = {Emptied({5, "stove"}, {"5:splinter"})};
    table.Find("5:splinter")->closes = {Emptied({5, "stove"}, {"5:tea"})};
    table.end = "5:end";
    StorySearch search(table, false);
    search.Run();
    EXPECT_TRUE(search.EndAlwaysReachable()) << DescribeDeadOrder(search.ShortestDeadOrder());
    for (const char* first : {"5:tea", "5:splinter"}) {
        StoryCursor play(search);
        ASSERT_TRUE(play.Take(first));
        EXPECT_FALSE(play.Places().at(0).closed) << "closed by " << first << " alone";
        ASSERT_TRUE(play.Take(first == std::string("5:tea") ? "5:splinter" : "5:tea"));
        EXPECT_TRUE(play.Places().at(0).closed);
    }
    table.Find("5:tea")->closes[0].with.clear();
    StorySearch alone(table, false);
    alone.Run();
    EXPECT_EQ(DescribeDeadOrder(alone.ShortestDeadOrder()), "5:tea");
}

// A table whose first step waits for an item nothing gives: the dead order is empty, and
// says that a new game is already stuck rather than reading like "none".
TEST(StorySearch, ANewGameAlreadyStuckIsSaidSo) {
    StoryTable table;
    table.steps = {Step("3:door", {})};
    table.Find("3:door")->needs = {"key"};
    table.end = "3:door";
    for (bool reloads : {false, true}) {
        StorySearch search(table, reloads);
        search.Run();
        EXPECT_FALSE(search.EndAlwaysReachable());
        ASSERT_TRUE(search.ShortestDeadOrder().has_value());
        EXPECT_TRUE(search.ShortestDeadOrder()->empty());
        EXPECT_EQ(DescribeDeadOrder(search.ShortestDeadOrder()), "a new game is already stuck");
    }
}

TEST(StoryTable, EveryRowNamesItsSceneAndStepsThatExistAndEveryItemHasASource) {
    const StoryTable& table = GameStory();
    std::set<std::string> given, ids;
    for (const StoryCharges& c : table.charges)
        EXPECT_GT(c.uses, 1) << c.item;
    for (const StoryStep& step : table.steps) {
        EXPECT_TRUE(ids.insert(step.id).second) << step.id << " twice";
        EXPECT_EQ(step.id.rfind(std::to_string(step.state) + ":", 0), 0u) << step.id;
        given.insert(step.gives.begin(), step.gives.end());
    }
    for (const StoryStep& step : table.steps) {
        for (const std::string& before : step.after)
            EXPECT_TRUE(table.Find(before)) << step.id << " after " << before;
        for (const auto* list : {&step.needs, &step.needsOneOf, &step.uses})
            for (const std::string& item : *list)
                EXPECT_TRUE(given.count(item)) << step.id << ": nothing gives " << item;
    }
    EXPECT_TRUE(table.Find(table.end));
}

// What the orderings rest on is in the table, where the whole game's runs check it against
// the game: a step that must come before another gives an item the other needs or uses, or
// sets a member; a step that closes a place, and the steps that begin and end a stretch
// shut in, set a member.
TEST(StoryTable, EveryOrderingAndGateRestsOnAnItemOrAMember) {
    const StoryTable& table = GameStory();
    auto givesTo = [](const StoryStep& first, const StoryStep& then) {
        for (const auto* list : {&then.needs, &then.needsOneOf, &then.uses})
            for (const std::string& item : *list)
                if (std::count(first.gives.begin(), first.gives.end(), item))
                    return true;
        return false;
    };
    for (const StoryStep& step : table.steps) {
        for (const std::string& id : step.after) {
            const StoryStep* first = table.Find(id);
            ASSERT_TRUE(first) << id;
            EXPECT_TRUE(givesTo(*first, step) || !first->sets.empty())
                << step.id << " after " << id << " rests on nothing";
        }
        if (!step.closes.empty()) {
            EXPECT_FALSE(step.sets.empty()) << step.id << " closes a place but sets no member";
        }
    }
    for (const StoryEnclosure& enclosure : table.enclosures)
        for (const std::string& id : {enclosure.from, enclosure.until}) {
            ASSERT_TRUE(table.Find(id)) << id;
            EXPECT_FALSE(table.Find(id)->sets.empty()) << id << " shuts the caves in or out but sets no member";
        }
}

// Plays drawn at random among every step the table allows, reloads among them, all reach the
// end (the searches' reduction is checked against plays without it); with a rule as first
// written some do not.
TEST(StorySearch, RandomPlaysWithoutTheReductionAgree) {
    auto stuck = [](const StoryTable& table) {
        StorySearch search(table, true);
        int count = 0;
        for (unsigned seed = 1; seed <= 200; ++seed)
            if (search.RandomPlay(seed).back() != table.end)
                ++count;
        return count;
    };
    EXPECT_EQ(stuck(GameStory()), 0);
    EXPECT_GT(stuck(WithFirewoodClosingTheSaw(GameStory())), 0);
    EXPECT_GT(stuck(WithLockerKeyNotSaved(GameStory())), 0);
}

// The rows in the table's order are one play of the story, from a new game to its end.
TEST(StoryTable, ItsRowsInOrderPlayTheStory) {
    const StoryTable& table = GameStory();
    std::vector<std::string> order;
    for (const StoryStep& step : table.steps)
        order.push_back(step.id);
    StorySearch search(table, false);
    const size_t played = search.Playable(order);
    EXPECT_EQ(played, order.size()) << "stops at " << (played < order.size() ? order[played] : "");
    EXPECT_EQ(order.back(), table.end);
}

// From a new game the end stays reachable whatever order the player takes the steps in;
// the orders the story rests on hold in every state: the tree's planks are drawn before the
// bridge's crate takes the nail drawer, the webs burn before the bonfire takes the fire
// bowl, and a crystal is carried whenever the old man's door waits only for one.
TEST(StorySearch, EveryOrderOfTheStoryReachesTheEnd) {
    const StoryTable& table = GameStory();
    Searched searched(table, false);
    Report("without reloads", table, searched);
    EXPECT_TRUE(searched.search.EndAlwaysReachable())
        << "dead after: " << DescribeDeadOrder(searched.search.ShortestDeadOrder());
    EXPECT_TRUE(searched.search.AlwaysBefore("47:planks", "25:crate"));
    EXPECT_TRUE(searched.search.AlwaysBefore("37:webs", "45:bonfire"));
    EXPECT_TRUE(searched.search.OneOfAlwaysCarried("40:door"));
}

// The same from every save point: a save, quit and load at any moment loses nothing the
// end needs.
TEST(StorySearch, EveryReloadOnTheWayStillReachesTheEnd) {
    const StoryTable& table = GameStory();
    Searched searched(table, true);
    Report("with reloads", table, searched);
    EXPECT_TRUE(searched.search.EndAlwaysReachable())
        << "dead after: " << DescribeDeadOrder(searched.search.ShortestDeadOrder());
}

} // namespace testing_support

namespace testing_support {

namespace {

struct Variant {
    const char* name;
    StoryTable (*change)(StoryTable);
    bool caughtWithoutReloads; // else only the reloads catch it
    // The shortest order into a dead state: its length and its last steps.
    size_t length;
    std::vector<std::string> ending;
};

class StoryVariants : public ::testing::TestWithParam<Variant> {};

} // namespace

TEST_P(StoryVariants, AreCaughtWithTheShortestOrderIntoADeadState) {
    const Variant& variant = GetParam();
    const StoryTable table = variant.change(GameStory());
    for (bool reloads : {false, true}) {
        SCOPED_TRACE(reloads ? "with reloads" : "without reloads");
        Searched searched(table, reloads);
        Report(variant.name, table, searched);
        const bool caught = reloads || variant.caughtWithoutReloads;
        EXPECT_EQ(searched.search.EndAlwaysReachable(), !caught);
        if (!caught)
            continue;
        const std::vector<std::string> order = searched.search.ShortestDeadOrder().value_or(std::vector<std::string>{});
        std::printf("  dead after %zu: %s\n", order.size(), DescribeOrder(order).c_str());
        EXPECT_EQ(order.size(), variant.length);
        ASSERT_GE(order.size(), variant.ending.size());
        EXPECT_EQ(std::vector<std::string>(order.end() - long(variant.ending.size()), order.end()), variant.ending)
            << DescribeOrder(order);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Story, StoryVariants,
    ::testing::Values(
        // The firewood taken between the second and the third stroke: the saw never comes.
        Variant{"FirewoodClosingTheSaw",
                WithFirewoodClosingTheSaw,
                true,
                114,
                {"45:saw_handle", "45:strokes", "45:firewood"}},
        // The levee cut before the ruins' crane handle is taken: the camp's shard is lost.
        Variant{"MazeClosedByTheRockfall",
                WithTheMazeClosedByTheRockfall,
                true,
                61,
                {"46:take", "20:magnifier", "18:eyes_and_code", "19:rings", "33:spring", "33:snowflake", "33:cross",
                 "15:cross", "24:lock", "25:board", "25:moss", "25:rope", "28:search1", "26:levee", "33:rockfall"}},
        // A save while the five right controls play their first animation.
        Variant{"RangeFinderWinNotSaved",
                WithRangeFinderWinNotSaved,
                false,
                46,
                {"46:sign_and_ring", "46:controls", "reload"}},
        // A save with the locker key in its lock, not yet turned.
        Variant{"LockerKeyNotSaved", WithLockerKeyNotSaved, false, 108, {"48:frog", "49:key_in", "reload"}}),
    [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

} // namespace testing_support
