#include "tests/game/story/StoryOrder.h"

#include <gtest/gtest.h>

#include <set>

namespace testing_support {

namespace story_order_test {

StoryStep Row(const char* id, std::vector<std::string> after = {}) {
    StoryStep step;
    step.id = id;
    step.state = std::atoi(id);
    step.after = std::move(after);
    return step;
}

// Every row a move of its own.
std::vector<StoryMove> RowsAsMoves(const StoryTable& table) {
    std::vector<StoryMove> moves;
    for (const StoryStep& step : table.steps)
        moves.push_back({step.id, {step.id}});
    return moves;
}

std::vector<std::string> Ids(const std::vector<StoryMove>& moves, const std::vector<size_t>& order) {
    std::vector<std::string> ids;
    for (size_t m : order)
        ids.push_back(moves[m].id);
    return ids;
}

// A key for a door, an apple the end needs beside the door, a flower nothing needs, a
// lamp that must be lit before the door's way closes.
StoryTable Garden() {
    StoryTable t;
    t.steps = {Row("1:flower"), Row("1:key"), Row("1:apple"), Row("1:lamp"), Row("1:door"), Row("1:end")};
    t.Find("1:key")->gives = {"key"};
    t.Find("1:door")->uses = {"key"};
    t.Find("1:door")->closes = {{StoryGateKind::kTargetRemoved, {1, "way"}}};
    t.Find("1:lamp")->through = {{1, "way"}};
    t.Find("1:lamp")->sets = {{1, "m_bLit", 1}};
    t.Find("1:end")->after = {"1:door", "1:apple"};
    t.Find("1:end")->needsMembers = {{1, "m_bLit", 1}};
    t.end = "1:end";
    return t;
}

} // namespace story_order_test

using namespace story_order_test;

// The key comes just before the door that uses it, the flower nothing needs after all else
// but the end; the lamp, needed by the end only, just before the door closes its way.
TEST(StoryOrder, TheLatestOrderTakesEachMoveJustBeforeTheFirstThatNeedsIt) {
    const StoryTable table = Garden();
    StorySearch search(table, false);
    const std::vector<StoryMove> moves = RowsAsMoves(table);
    EXPECT_EQ(DescribeOrder(Ids(moves, LatestStoryOrder(table, search, moves))),
              "1:key, 1:lamp, 1:door, 1:apple, 1:flower, 1:end");
    // Moves of several rows: the lamp before the move that closes its way.
    const std::vector<StoryMove> grouped = {
        {"lamp", {"1:lamp"}}, {"key_and_door", {"1:key", "1:door"}}, {"apple", {"1:apple"}}, {"end", {"1:end"}}};
    EXPECT_EQ(DescribeOrder(Ids(grouped, LatestStoryOrder(table, search, grouped))), "lamp, key_and_door, apple, end");
}

// The game's story, every row a move: the latest order and orders drawn from seeds are
// orders the table allows, each to the end; the seeds draw different ones.
TEST(StoryOrder, OrdersOfTheGamesStoryReachTheEnd) {
    const StoryTable& table = GameStory();
    StorySearch search(table, false);
    const std::vector<StoryMove> moves = RowsAsMoves(table);
    std::set<std::vector<size_t>> orders;
    for (unsigned seed = 0; seed <= 4; ++seed) {
        SCOPED_TRACE(seed ? "seed " + std::to_string(seed) : std::string("the latest order"));
        const std::vector<size_t> order =
            seed ? SeededStoryOrder(table, search, moves, seed) : LatestStoryOrder(table, search, moves);
        const std::vector<std::string> rows = StoryRowsOf(moves, order, {order.size() / 2});
        EXPECT_EQ(search.Playable(rows), rows.size()) << DescribeOrder(rows);
        EXPECT_EQ(rows.back(), table.end);
        orders.insert(order);
    }
    EXPECT_EQ(orders.size(), 5u);
}

// Where a play stands: the places a step allowed now passes through, those closed for
// good, and the members as the play holds them, a reload dropping those no save keeps.
TEST(StoryCursor, SaysWhichPlacesAreNeededOrClosedAndWhatAReloadKeeps) {
    StoryTable table = Garden();
    table.Find("1:apple")->sets = {{1, "m_iApples", 2}};
    table.Find("1:apple")->closes = {{StoryGateKind::kNotSaved, {1, "m_iApples"}}};
    StorySearch search(table, true);
    StoryCursor play(search);
    auto place = [&play]() { return play.Places().at(0); };
    auto member = [&play](const char* name) {
        for (const StoryCursor::Member& m : play.Members())
            if (m.name == name)
                return m;
        return StoryCursor::Member{};
    };
    EXPECT_EQ(place().name, "way");
    EXPECT_TRUE(place().needed); // the lamp
    EXPECT_FALSE(place().closed);
    EXPECT_FALSE(play.Take("1:door")); // no key
    ASSERT_TRUE(play.Take("1:lamp"));
    EXPECT_FALSE(place().needed);
    ASSERT_TRUE(play.Take("1:key"));
    EXPECT_TRUE(place().needed); // the door closes it
    ASSERT_TRUE(play.Take("1:door"));
    EXPECT_TRUE(place().closed);
    EXPECT_FALSE(place().needed);
    ASSERT_TRUE(play.Take("1:apple"));
    EXPECT_EQ(member("m_iApples").value, 2);
    EXPECT_FALSE(member("m_iApples").saved);
    EXPECT_EQ(member("m_bLit").value, 1);
    EXPECT_TRUE(member("m_bLit").saved);
    play.Reload();
    EXPECT_EQ(member("m_iApples").value, 0);
    EXPECT_EQ(member("m_bLit").value, 1);
    EXPECT_TRUE(play.Allows("1:apple"));
    EXPECT_TRUE(play.Take("1:end"));
    EXPECT_TRUE(play.Ended());
}

} // namespace testing_support
