// The forest maze: its walk as pure rules, then played by presses: the wrong ways, the
// map drawn on with the coal, the walk to the ruins, the skip, a dead end, the corner
// map's hover, a reload during the walk and a saved position outside the maze.
#include "game/scenes/chapter1/ForestMaze.h"
#include "game/scenes/chapter1/Screen_05P2.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/ForestScenesTest.h"
#include "tests/game/scenes/HintButton.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

#include <set>
#include <string>
#include <vector>

namespace forest_maze_test {

// One expected position of the maze: where its go and back arrows lead, and the kind that decides
// which messages the player may get there.
struct Position {
    int position;
    std::vector<int> go;
    std::vector<int> back;
    const char* kind; // "way", "goal", "branch", "dead end", "start"
};

// The maze written out by hand, so the lists built by the rules are compared with something they
// did not produce. The right way is 0 to 5; 6 and 7, 8, 9 and 10, and 11 to 19 are side ways. The
// start and the goal have no back arrow.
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
        // Whole vectors are compared, so the order of the arrows counts as well as their targets.
        EXPECT_EQ(go[p.position], p.go);
        EXPECT_EQ(back[p.position], p.back);
        const std::string kind = p.kind;
        // Every random choice of a dead end is the same text; the others vary.
        for (int random : {0, 1, 2, 3, 4, 32767}) {
            // The values go well past the number of texts, up to 32767, the smallest RAND_MAX the
            // C standard allows. Whatever comes in must still choose a text.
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
    // reachedBy[n] is the position whose go arrow leads to n, with -1 for none yet.
    std::vector<int> reachedBy(ForestMaze::kPositions, -1);
    for (int from = 0; from < ForestMaze::kPositions; ++from)
        for (int to : go[from]) {
            // A value already set would mean a second arrow into the same position, and then a
            // single back arrow could not undo both.
            ASSERT_EQ(reachedBy[to], -1) << to;
            reachedBy[to] = from;
        }
    for (int n = 1; n < ForestMaze::kPositions; ++n) {
        ASSERT_NE(reachedBy[n], -1) << n;
        // The goal is left out because the walk ends there and it has no back arrow to compare.
        if (n != ForestMaze::kGoal) {
            EXPECT_EQ(back[n], std::vector<int>{reachedBy[n]}) << n;
        }
    }
    int steps = 0;
    // Goes from the goal back to the start along reachedBy: 5, 4, 3, 2, 1, 0, which is five steps.
    for (int n = ForestMaze::kGoal; n != ForestMaze::kStart; n = reachedBy[n])
        ++steps;
    EXPECT_EQ(steps, 5);
}

// Fixes the text that a given random value chooses, and that positions on either side of the maze,
// -1 and 20, give an empty one.
TEST(ForestMazeGraph, WanderAndWrongWayTextsFollowTheRandomValue) {
    EXPECT_EQ(ForestMaze::WanderMessage(5, 2), "I feel I am close to the ruins.");
    EXPECT_EQ(ForestMaze::WanderMessage(1, 4), "Where am I? I don't want to get lost.");
    EXPECT_EQ(ForestMaze::WanderMessage(12, 7), "I think I am lost. It would be better to chek the map.");
    EXPECT_EQ(ForestMaze::WanderMessage(20, 0), "");
    EXPECT_EQ(ForestMaze::WanderMessage(-1, 0), "");
    EXPECT_EQ(ForestMaze::WrongWayMessage(4),
              "I think I am lost. It would be better to go back and try to mark my way on the map with coal piece.");
}

// A go name is Target_ followed by at least two digits, and a back name is Target_Back_ followed
// by a number; -1 means no go widget. The number is not held to the maze, so 25 is read as 25, and
// a very long one stops at 9999 instead of overflowing.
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
    // Numbers below ten are padded to two digits, as the reading side demands: Target_07 is a go
    // widget, Target_1 is not.
    EXPECT_EQ(ForestMaze::GoWidget(7), "Target_07");
    EXPECT_EQ(ForestMaze::BackWidget(12), "Target_Back_12");
    EXPECT_EQ(ForestMaze::GoAnimation(5), "screen\\Screen_05_p2\\go_05.xml");
    EXPECT_EQ(ForestMaze::BackAnimation(19), "screen\\Screen_05_p2\\back_19.xml");
}

// A saved position outside 0 to 19 goes back to the start and is not moved to the nearest end: 20
// gives 0, not 19.
TEST(ForestMazeNames, SavedPositionsAreBounded) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negative cannot be written directly.
    const int cases[][2] = {{0, 0}, {12, 12}, {19, 19}, {20, 0}, {99, 0}, {-1, 0}, {-2147483647 - 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ForestMaze::BoundPosition(c[0]), c[1]) << c[0];
}

// ---- played ----

using namespace forest_states;
using testing_support::DriverStep;
using namespace testing_support::steps;

const char* const kMapText =
    "I think it was a map of the way to the ruins, unfortunately rain and moisture smeared the image...";
const char* const kRenewText = "Maybe I could renew it with a piece of coal, walking through the forest. Hope I'll be "
                               "luckier in tracking than my brother-in-law...";
const char* const kRules =
    "Find a way through the forest. A map in the right corner will help - you note the passed way on it.";

// Fixture that starts in the maze. In m_iCurState 0 the map is not yet drawn on, in 1 the walk
// runs, and in 2 the goal is reached; the arrows show during state 1. m_iCurPos is the position
// where the player stands.
class MazeTest : public ForestScenesTest {
protected:
    MazeTest() { Enter(kMaze); }
    TScreen_05P2& Maze() { return SceneOf<TScreen_05P2>(kMaze); }
    // The map drawn on: the close-up opened, the coal on the map, its animation over.
    void StartWalk() {
        // The steps depend on each other: the coal can be put on the map once the close-up is
        // open, and the walk begins when the drawing animation has run out, hence the long wait at
        // the end.
        Run({Press("Target_zoom_1"), Wait(600), Carry("inventory_piece_of_coal", "z1_map"), Wait(3000)});
        ASSERT_EQ(Maze().m_iCurState, 1);
    }
    // Each number must be a go arrow of the position reached before it. The wait lets one go
    // animation end before the next press.
    void Walk(std::initializer_list<int> positions) {
        for (int n : positions) {
            game.Click(ForestMaze::GoWidget(n));
            game.AdvanceMs(600);
        }
    }
    // The arrows showing, go widgets by position, back widgets as -position.
    std::set<int> Arrows() {
        std::set<int> shown;
        // Starts at 1: no go arrow leads to the start, and 0 has no negative to tell the two kinds
        // apart.
        for (int n = 1; n < ForestMaze::kPositions; ++n) {
            if (Visible(ForestMaze::GoWidget(n)))
                shown.insert(n);
            if (Visible(ForestMaze::BackWidget(n)))
                shown.insert(-n);
        }
        return shown;
    }
    float MapScale() { return float(std::atof(game.Property("m_map", "AnimScale").c_str())); }
};

// A wrong turn taken before the walk begins. The map, its particles and its widget disappear with
// it, and the first two must be back after the return.
TEST_F(MazeTest, AWrongWayHidesTheMapUntilTheWayBack) {
    // The message is chosen at random, so any of the three may appear.
    const std::set<std::string> kWrongWay = {ForestMaze::WrongWayMessage(0), ForestMaze::WrongWayMessage(1),
                                             ForestMaze::WrongWayMessage(2)};
    EXPECT_TRUE(Visible("Target_zoom_1"));
    EXPECT_TRUE(Visible("Particle_zoom_1"));
    game.Click("Target_wrong1");
    EXPECT_TRUE(Maze().m_bOnWrongWay);
    EXPECT_FALSE(Visible("Target_zoom_1"));
    EXPECT_FALSE(Visible("Particle_zoom_1"));
    EXPECT_FALSE(Visible("PENEK_map"));
    EXPECT_EQ(kWrongWay.count(Message()), 1u) << Message();
    game.AdvanceMs(600);
    // The coal carried, the hint shows the way back first, not the map the fog hides.
    const testing_support::HintSeen lost = testing_support::PressHintButton(game);
    // Off the path, finding the way back comes before using the coal, even though the coal is in
    // the inventory.
    EXPECT_TRUE(lost.At(game, "Target_Back_wrong"));
    testing_support::ExpectRingsOnPressables(lost, kMaze);
    game.Click("Target_wrong_back");
    EXPECT_FALSE(Maze().m_bOnWrongWay);
    EXPECT_TRUE(Visible("Target_zoom_1"));
    EXPECT_TRUE(Visible("Particle_zoom_1"));
    EXPECT_EQ(Arrows(), std::set<int>{});
}

// The same question has two answers. With the close-up closed the hint merely leads there and
// stays available; with it open it names the coal and is spent.
TEST_F(MazeTest, HintsPointAtTheMapWhileTheCoalIsCarried) {
    // Closed: at the close-up, and the charge stays.
    EXPECT_TRUE(AskHint());
    EXPECT_TRUE(Hints().m_bHintAvailable);
    game.AdvanceMs(4000);
    game.Click("Target_zoom_1");
    game.AdvanceMs(600);
    // Open: the coal, which uses the hint up.
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(Message(), "The piece of coal should be used here...");
    EXPECT_FALSE(Hints().m_bHintAvailable);
}

// Plays the right way from the closed map to the ruins, with the messages that the smeared map
// gives before the coal is used.
TEST_F(MazeTest, TheMapDrawnOnThenTheWalkToTheRuins) {
    game.Click("Target_zoom_1");
    game.AdvanceMs(600);
    EXPECT_TRUE(Maze().m_bZoom1);
    EXPECT_TRUE(game.App().HasTask("task_loc_05_p2_labirinth"));
    game.Click("z1_map");
    EXPECT_EQ(Message(), kMapText);
    game.AdvanceMs(600);
    game.Click("z1_back");
    EXPECT_EQ(Message(), kRenewText);
    game.AdvanceMs(600);
    game.Click("z1_map");
    game.AdvanceMs(600);

    // The coal on the big map: the pencil's sound, the close-up closes, then the walk.
    Run({Carry("inventory_piece_of_coal", "z1_back")});
    EXPECT_TRUE(EffectPlaying(167));
    // The coal is gone at the moment it is put down, while the state stays 0 until the animation
    // is over.
    EXPECT_FALSE(Carries("inventory_piece_of_coal"));
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(Maze().m_iCurState, 0);
    game.AdvanceMs(3000);
    EXPECT_FALSE(Maze().m_bZoom1);
    EXPECT_EQ(Maze().m_iCurState, 1);
    EXPECT_TRUE(Maze().m_bPieceOfCoalUsed);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_05P2_skip");
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, kRules);
    EXPECT_TRUE(Visible("m_map"));
    // During the walk the ordinary exits and the wrong ways are hidden, so the numbered arrows are
    // the way to move.
    EXPECT_FALSE(Visible("Target_Back"));
    EXPECT_FALSE(Visible("Target_wrong1"));
    EXPECT_FALSE(Visible("Target_Screen_06"));
    EXPECT_EQ(Arrows(), (std::set<int>{1, 11}));
    game.Click("m_map");
    EXPECT_EQ(Message(), "I could track my way on this map while walking in deep forest.");

    Walk({1, 2, 3});
    EXPECT_EQ(Arrows(), (std::set<int>{4, -3}));
    game.Click("Target_04");
    game.AdvanceMs(600);
    game.Click("Target_05");
    // The goal at once: the way on, no arrows, no skip, no rules.
    EXPECT_EQ(Maze().m_iCurState, 2);
    EXPECT_TRUE(Visible("Target_Screen_06"));
    EXPECT_EQ(Arrows(), std::set<int>{});
    EXPECT_FALSE(Hints().m_bSkipMode);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    // The wander message for 5 still follows its go animation.
    const std::set<std::string> kOnTheWay = {ForestMaze::WanderMessage(5, 0), ForestMaze::WanderMessage(5, 1),
                                             ForestMaze::WanderMessage(5, 2)};
    // This wait lets the animation of 5 finish, after which its message is due.
    game.AdvanceMs(600);
    EXPECT_EQ(kOnTheWay.count(Message()), 1u) << Message();
    LeaveBy("Target_Screen_06", kRuins);
}

TEST_F(MazeTest, ItsHappyPathLeadsToTheRuins) {
    Run(testing_support::MazePath());
    EXPECT_EQ(game.State(), kRuins);
    EXPECT_EQ(Maze().m_iCurState, 2);
    EXPECT_EQ(Maze().m_iCurPos, ForestMaze::kGoal);
}

// Skips from a side way, position 12, to show that the jump to the goal does not depend on being
// on the right path.
TEST_F(MazeTest, TheSkipButtonJumpsToTheGoal) {
    StartWalk();
    Walk({11, 12});
    const float fill = Hints().GetSkipFillTime();
    // The fill time is in seconds and the jump in milliseconds. Half a second is added so the
    // button is surely full: a fill of 60 would give 60500.
    game.JumpMs(int64_t(fill * 1000) + 500);
    game.Click("GAMEMENU_skip_button");
    EXPECT_EQ(Maze().m_iCurPos, ForestMaze::kGoal);
    EXPECT_EQ(Maze().m_iCurState, 2);
    EXPECT_TRUE(Playing("screen\\Screen_05_p2\\skip.xml"));
    EXPECT_TRUE(Visible("Target_Screen_06"));
    EXPECT_EQ(Arrows(), std::set<int>{});
    EXPECT_FALSE(Hints().m_bSkipMode);
}

// Takes the longest side way to its end at 19 and one step back to the fork at 17.
TEST_F(MazeTest, ADeadEndOffersOnlyItsWayBack) {
    StartWalk();
    Walk({11, 12, 14, 16, 17, 19});
    EXPECT_EQ(Maze().m_iCurPos, 19);
    EXPECT_EQ(Arrows(), std::set<int>{-19});
    // A dead end gives the same text for any random value, so 0 will do although the scene chose
    // its own.
    EXPECT_EQ(Message(), ForestMaze::WanderMessage(19, 0));
    game.Click("Target_Back_19");
    EXPECT_TRUE(Playing("screen\\Screen_05_p2\\back_19.xml"));
    // The position changes at the press, while the animation is named after the position being
    // left.
    EXPECT_EQ(Maze().m_iCurPos, 17);
    EXPECT_EQ(Arrows(), (std::set<int>{18, 19, -17}));
}

// The scale moves over time between 1.0 and 1.4. It is read once early, to show that it does not
// jump, and once after two seconds, when it must have arrived.
TEST_F(MazeTest, TheCornerMapGrowsUnderThePointerAndShrinksAfter) {
    StartWalk();
    game.MoveTo("m_map");
    game.AdvanceMs(100);
    const float early = MapScale();
    EXPECT_GT(early, 1.0f);
    EXPECT_LT(early, 1.3f);
    game.AdvanceMs(1900);
    EXPECT_NEAR(MapScale(), 1.4f, 0.02f);
    // Moves the pointer off the map, which starts the way down from 1.4.
    game.MoveToAt(300, 400);
    game.AdvanceMs(100);
    EXPECT_LT(MapScale(), 1.4f);
    EXPECT_GT(MapScale(), 1.1f);
    game.AdvanceMs(1900);
    EXPECT_NEAR(MapScale(), 1.0f, 0.02f);
}

// The corner map's ring of each position: red where the player stands, black where he
// walked, clear elsewhere; a dead end tried stays on it after the way back.
TEST_F(MazeTest, TheCornerMapShowsTheWayWalkedAndWhereThePlayerStands) {
    // Colours as the property gives them, with alpha in the first two digits after 0x.
    const std::string kHere = "0xffff2020", kWalked = "0xff000000";
    auto rings = [this] {
        std::map<int, std::string> shown;
        for (int n = 0; n < ForestMaze::kPositions; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "m_map_way_%02d", n);
            const std::string colour = game.Property(name, "Color");
            // An alpha of 00 means the ring is not seen, so its position is left out of the
            // result.
            if (colour.substr(0, 4) != "0x00")
                shown[n] = colour;
        }
        return shown;
    };
    EXPECT_EQ(rings(), (std::map<int, std::string>{}));
    StartWalk();
    EXPECT_EQ(rings(), (std::map<int, std::string>{{0, kHere}}));
    Walk({1, 2, 8});
    // The last position entered is red, and those before it have turned black.
    EXPECT_EQ(rings(), (std::map<int, std::string>{{0, kWalked}, {1, kWalked}, {2, kWalked}, {8, kHere}}));
    game.Click(ForestMaze::BackWidget(8));
    game.AdvanceMs(600);
    Walk({3});
    // 8 was left by its back arrow and stays black, and 2, passed twice, is black again now that
    // the player stands at 3.
    EXPECT_EQ(rings(),
              (std::map<int, std::string>{{0, kWalked}, {1, kWalked}, {2, kWalked}, {3, kHere}, {8, kWalked}}));
    // A loaded game shows at least the way to where the player stands.
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    game.AdvanceMs(600);
    auto loaded = rings();
    // The dead end may or may not be shown after a load. Taken out, it leaves what must be there:
    // the way 0, 1, 2 to the player at 3.
    loaded.erase(8);
    EXPECT_EQ(loaded, (std::map<int, std::string>{{0, kWalked}, {1, kWalked}, {2, kWalked}, {3, kHere}}));
}

// Saves right after a press, with the go animation of 12 still running. After the load it has to
// play on, and the position, its arrows, the rules and the skip must match the walk.
TEST_F(MazeTest, AReloadDuringTheWalkResumesAtItsPositionWithItsRulesAndOpenWork) {
    StartWalk();
    Walk({11});
    std::vector<int> visited;
    EXPECT_TRUE(Maze().HasOpenTask(visited)) << "the walk is work to do";
    game.Click("Target_12");
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    ASSERT_EQ(game.State(), kMaze);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, kRules);
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_05P2_skip");
    // The go animation of 12 resumed.
    EXPECT_TRUE(Playing("screen\\Screen_05_p2\\go_12.xml"));
    // Lets the resumed animation end before the position and the arrows are read.
    game.AdvanceMs(600);
    EXPECT_EQ(Maze().m_iCurPos, 12);
    EXPECT_EQ(Maze().m_iCurState, 1);
    EXPECT_EQ(Arrows(), (std::set<int>{13, 14, -12}));
    EXPECT_FALSE(Visible("Target_Back"));
    EXPECT_TRUE(Visible("m_map"));
}

// An edited save puts the player at 99. The load takes him to the start with the walk still
// running, and the press on Target_01 shows that it can be played from there.
TEST_F(MazeTest, ASavedPositionOutsideTheMazeLoadsAtTheStart) {
    StartWalk();
    Walk({11, 12});
    ReloadEdited("Screen_05P2", {{"m_iCurPos", "99"}});
    ASSERT_EQ(game.State(), kMaze);
    EXPECT_EQ(Maze().m_iCurPos, 0);
    EXPECT_EQ(Arrows(), (std::set<int>{1, 11}));
    game.Click("Target_01");
    EXPECT_EQ(Maze().m_iCurPos, 1);
}

} // namespace forest_maze_test
