// The forest maze.
#include "game/scenes/chapter1/ForestMaze.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forest_maze_test {

struct Position {
    int position;
    std::vector<int> go;
    std::vector<int> back;
    const char* kind; // "way", "goal", "branch", "dead end", "start"
};

const Position kGraph[] = {
    {0, {1, 11}, {}, "start"},      {1, {2, 6}, {0}, "way"},      {2, {8, 3}, {1}, "way"},
    {3, {4}, {2}, "way"},           {4, {9, 5}, {3}, "way"},      {5, {}, {}, "goal"},
    {6, {7}, {1}, "branch"},        {7, {}, {6}, "dead end"},     {8, {}, {2}, "dead end"},
    {9, {10}, {4}, "branch"},       {10, {}, {9}, "dead end"},    {11, {12}, {0}, "branch"},
    {12, {13, 14}, {11}, "branch"}, {13, {}, {12}, "dead end"},   {14, {15, 16}, {12}, "branch"},
    {15, {}, {14}, "dead end"},     {16, {17}, {14}, "branch"},   {17, {18, 19}, {16}, "branch"},
    {18, {}, {17}, "dead end"},     {19, {}, {17}, "dead end"},
};

const char* const kDeadEnd =
    "What a strange forest. I am lost and in dead end - maybe, it would be better to go back and choose another way.";

TEST(ForestMazeGraph, EveryPositionHasItsArrowsAndItsMessage) {
    const ForestMaze::GoLists go = ForestMaze::MakeGoLists();
    const ForestMaze::BackLists back = ForestMaze::MakeBackLists();
    for (const Position& p : kGraph) {
        SCOPED_TRACE(p.position);
        EXPECT_EQ(go[p.position], p.go);
        EXPECT_EQ(back[p.position], p.back);
        const std::string kind = p.kind;
        // Every random choice of a dead end is the same text; the others vary.
        for (int random : {0, 1, 2, 3, 4, 32767}) {
            const std::string text = ForestMaze::WanderMessage(p.position, random);
            if (kind == "start")
                EXPECT_EQ(text, "");
            else if (kind == "dead end")
                EXPECT_EQ(text, kDeadEnd);
            else
                EXPECT_FALSE(text.empty() || text == kDeadEnd) << random;
        }
    }
}

TEST(ForestMazeGraph, EveryArrowLeadsBackWhereItCameFrom) {
    // A tree: each position but the start is reached by exactly one go arrow, and its
    // back arrow returns there; the shortest way is 0-1-2-3-4-5.
    const ForestMaze::GoLists go = ForestMaze::MakeGoLists();
    const ForestMaze::BackLists back = ForestMaze::MakeBackLists();
    std::vector<int> reachedBy(ForestMaze::kPositions, -1);
    for (int from = 0; from < ForestMaze::kPositions; ++from)
        for (int to : go[from]) {
            ASSERT_EQ(reachedBy[to], -1) << to;
            reachedBy[to] = from;
        }
    for (int n = 1; n < ForestMaze::kPositions; ++n) {
        ASSERT_NE(reachedBy[n], -1) << n;
        if (n != ForestMaze::kGoal) {
            EXPECT_EQ(back[n], std::vector<int>{reachedBy[n]}) << n;
        }
    }
    int steps = 0;
    for (int n = ForestMaze::kGoal; n != ForestMaze::kStart; n = reachedBy[n])
        ++steps;
    EXPECT_EQ(steps, 5);
}

TEST(ForestMazeGraph, WanderAndWrongWayTextsFollowTheRandomValue) {
    EXPECT_EQ(ForestMaze::WanderMessage(5, 2), "I feel I am close to the ruins.");
    EXPECT_EQ(ForestMaze::WanderMessage(1, 4), "Where am I? I don't want to get lost.");
    EXPECT_EQ(ForestMaze::WanderMessage(12, 7), "I think I am lost. It would be better to chek the map.");
    EXPECT_EQ(ForestMaze::WanderMessage(20, 0), "");
    EXPECT_EQ(ForestMaze::WanderMessage(-1, 0), "");
    EXPECT_EQ(ForestMaze::WrongWayMessage(4),
              "I think I am lost. It would be better to go back and try to mark my way on the map with coal piece.");
}

TEST(ForestMazeNames, ArrowWidgetsAreReadFromTheirNames) {
    struct Case {
        const char* name;
        int go;
        bool back;
    } const cases[] = {
        {"Target_01", 1, false},       {"Target_19", 19, false},         {"Target_00", 0, false},
        {"Target_25", 25, false},      {"Target_Back_12", -1, true},     {"Target_Back_wrong", -1, false},
        {"Target_wrong1", -1, false},  {"Target_wrong_back", -1, false}, {"Target_Screen_06", -1, false},
        {"Target_zoom_1", -1, false},  {"Target_1", -1, false},          {"Target_99999999999", 9999, false},
        {"z1_map", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForestMaze::GoWidgetPosition(c.name), c.go) << c.name;
        EXPECT_EQ(ForestMaze::IsBackWidget(c.name), c.back) << c.name;
    }
    EXPECT_EQ(ForestMaze::GoWidget(7), "Target_07");
    EXPECT_EQ(ForestMaze::BackWidget(12), "Target_Back_12");
    EXPECT_EQ(ForestMaze::GoAnimation(5), "screen\\Screen_05_p2\\go_05.xml");
    EXPECT_EQ(ForestMaze::BackAnimation(19), "screen\\Screen_05_p2\\back_19.xml");
}

TEST(ForestMazeNames, SavedPositionsAreBounded) {
    const int cases[][2] = {{0, 0}, {12, 12}, {19, 19}, {20, 0}, {99, 0}, {-1, 0}, {-2147483647 - 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ForestMaze::BoundPosition(c[0]), c[1]) << c[0];
}

} // namespace forest_maze_test
