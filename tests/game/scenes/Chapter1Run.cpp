/*
 * Turns the scenes' step lists into playable routes and keeps the table of scenes beside them.
 * Small helpers glue step lists together, drop a leading entry step and add the press that leaves
 * a scene; the two leg lists are built from these, and a leg's last step brings the game to the
 * state its `to` names. Legs hold no game of their own, so a list can be played by several drivers
 * in turn, but only in its order, because a leg starts where the one before it ended.
 */
#include "tests/game/scenes/Chapter1Run.h"

#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <utility>

namespace testing_support {

using namespace steps;

namespace chapter1_run {

// The same states stand as plain numbers in Chapter1Scenes, so a renumbered state has to be
// changed in both places. The cave (33) and the hill (45) are not among that table's own scenes;
// they occur there only as neighbours.
const int kRunCart = 7, kRunArrowBoard = 8, kRunCamp = 9, kRunExcavation = 10, kRunForestEdge = 11, kRunSwamp = 12,
          kRunPlankFord = 13, kRunForest = 14, kRunCelticCross = 15, kRunMaze = 16, kRunUnderTree = 17,
          kRunRuins = 18, kRunRingsLock = 19, kRunTent = 20, kRunSafe = 21, kRunTentSearch = 22, kRunCave = 33,
          kRunHill = 45;
// A scene's first look once its fade-in is over.
const int64_t kRunBeat = 600;

// Keeps the order of the parts and of the steps inside them; an empty part adds nothing. A single
// step goes in as a braced list: {Wait(kRunBeat)} before ArrowBoardPath() gives the wait first,
// then that path's steps.
std::vector<DriverStep> Join(std::initializer_list<std::vector<DriverStep>> parts) {
    // The elements of an initializer list are const, so the steps are copied out of them and
    // cannot be moved.
    std::vector<DriverStep> path;
    for (const std::vector<DriverStep>& part : parts)
        path.insert(path.end(), part.begin(), part.end());
    return path;
}

// Lets a path that begins by entering its scene follow a leg that has already arrived there. Only
// a kEnter step in first place is dropped; a path that is empty or begins otherwise comes back
// unchanged, and a later kEnter stays.
std::vector<DriverStep> WithoutEntry(std::vector<DriverStep> path) {
    // The test for empty has to come first, as front() on an empty vector is undefined.
    if (!path.empty() && path.front().kind == DriverStep::Kind::kEnter)
        path.erase(path.begin());
    return path;
}

// Where this closes a leg, `state` must equal the leg's `to`: the runner hands `to` to the restart
// that follows and picks by it the element it expects settled.
std::vector<DriverStep> LeaveBy(const char* target, int state) { return {Press(target), UntilState(state)}; }

// A player without a saved game: Play, difficulty 1 as the dialog offers it, the intro
// skipped.
std::vector<DriverStep> NewGame() {
    return {
        Call("open the main menu", [](GameDriver& game) { game.OpenMainMenu(); }),
        Press("MAINMENU_play"),
        Press("difficulty_button"),
        UntilState(STATE_INTRO),
        Wait(1000),
        Press("INTRO_skip"),
        UntilState(kRunCart),
    };
}

// Written by the test: the hill's play is not built; its scene keeps what it is given once
// it has stored it in its element.
DriverStep TinOpenerTakenOnTheHill() {
    // The assertion returns from this lambda alone, which is why the lambda must return void; the
    // flag is then left untouched.
    return Call("the tin opener taken on the hill", [](GameDriver& game) {
        // The number in the class name is not the state: the hill is state 45, while state 20 is
        // the tent. The cast gives null if the scene has another type.
        auto* hill = dynamic_cast<TScreen_20*>(game.App().GetScene(kRunHill));
        ASSERT_NE(hill, nullptr);
        // Set before StoreProgress, so that the stored element already carries it; the runner
        // saves and restarts the game when the leg ends.
        hill->m_bTinOpenerTaken = true;
        hill->StoreProgress();
    });
}

} // namespace chapter1_run

// Scenes are visited more than once because later work depends on earlier work elsewhere: the
// second search under the tree needs the wrench used in the tent, and the tent's second search
// needs the tin opener, which is why that step closes the first search's leg. A leg inserted or
// moved must keep the chain of states, for example 9 to 10 and back to 9. Each Chapter1Point other
// than kNone marks one leg, and the test expects to have met them all.
const std::vector<Chapter1Leg>& Chapter1RunLegs() {
    using namespace chapter1_run;
    using P = Chapter1Point;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid and repeated calls give the same legs.
    static const std::vector<Chapter1Leg> legs = {
        {"a new game", NewGame(), kRunCart, P::kNewGame},
        {"the first location: the colonel, the tutorial declined, the wheel, the chest",
         Join({WithoutEntry(FirstLocationOpeningPath(TutorialAnswer::kDecline)), FirstLocationWheelPath(),
               FirstLocationChestPath()}),
         kRunArrowBoard},
        {"the arrow board and the chest", Join({{Wait(kRunBeat)}, ArrowBoardPath()}), kRunCart},
        {"the first location to the camp", FirstLocationToCampPath(), kRunCamp},
        {"the camp's chains", Join({CampPath(), LeaveBy("Target_Screen_02_h1", kRunExcavation)}), kRunExcavation},
        {"the excavation's first search", ExcavationSearch1Path(), kRunCamp, P::kAfterCampAndFirstSearch},
        {"the camp to the forest edge", LeaveBy("Target_Screen_03", kRunForestEdge), kRunForestEdge},
        {"the forest edge", Join({ForestEdgeFirstVisitPath(), ForestEdgeToSwampPath()}), kRunSwamp},
        {"the swamp", Join({SwampPath(), SwampToPlankFordPath()}), kRunPlankFord},
        {"the plank ford", PlankFordPath(), kRunSwamp},
        {"the swamp to the forest edge", SwampToForestEdgePath(), kRunForestEdge},
        {"the forest edge lit into the forest", ForestEdgeIntoForestPath(), kRunForest},
        {"the forest: the bunny",
         Join({{Wait(kRunBeat)}, ForestBunnyPath(), LeaveBy("Target_Screen_05_h1", kRunUnderTree)}), kRunUnderTree},
        {"under the tree: the first search", UnderTreeSearch1Path(), kRunForest},
        {"the forest to the celtic cross", LeaveBy("Target_Screen_05_p1", kRunCelticCross), kRunCelticCross},
        {"the celtic cross", Join({{Wait(kRunBeat)}, CelticCrossPath()}), kRunForest},
        {"the forest: the honey", Join({ForestHoneyPath(), ForestToMazePath()}), kRunMaze},
        {"the maze", MazePath(), kRunRuins, P::kAfterMaze},
        {"the ruins back to the maze", Join({{Wait(kRunBeat)}, LeaveBy("Target_Back", kRunMaze)}), kRunMaze},
        {"the maze back to the forest", LeaveBy("Target_Back", kRunForest), kRunForest},
        {"the forest back to its edge", LeaveBy("Target_Back", kRunForestEdge), kRunForestEdge},
        {"the forest edge back to the camp", LeaveBy("Target_Back", kRunCamp), kRunCamp},
        {"the camp to the tent", LeaveBy("Target_Screen_07", kRunTent), kRunTent},
        {"the tent", Join({TentPath(), LeaveBy("Target_Screen_07_p1", kRunSafe)}), kRunSafe},
        {"the safe", SafePath(), kRunTent},
        {"the tent to its search", LeaveBy("Target_Screen_07_h1", kRunTentSearch), kRunTentSearch},
        {"the tent's first search", Join({TentSearch1Path(), {TinOpenerTakenOnTheHill()}}), kRunTent},
        {"the tent to its second search", LeaveBy("Target_Screen_07_h1", kRunTentSearch), kRunTentSearch},
        {"the tent's second search", TentSearch2Path(), kRunTent},
        {"the tent back to the camp", LeaveBy("Target_Back", kRunCamp), kRunCamp},
        {"the camp to the excavation", LeaveBy("Target_Screen_02_h1", kRunExcavation), kRunExcavation},
        {"the excavation's second search", ExcavationSearch2Path(), kRunCamp},
        {"the camp to the forest edge again", LeaveBy("Target_Screen_03", kRunForestEdge), kRunForestEdge},
        {"the forest edge into the forest again", LeaveBy("Target_Screen_05", kRunForest), kRunForest},
        {"the forest under the tree again", LeaveBy("Target_Screen_05_h1", kRunUnderTree), kRunUnderTree},
        {"under the tree: the second search", UnderTreeSearch2Path(), kRunForest},
        {"the forest into the maze again", ForestToMazePath(), kRunMaze},
        {"the maze walked to the ruins", LeaveBy("Target_Screen_06", kRunRuins), kRunRuins},
        {"the ruins", Join({{Wait(kRunBeat)}, RuinsPath()}), kRunRingsLock},
        {"the rings lock and its door", RingsLockPath(), kRunCave, P::kEnd},
    };
    return legs;
}

// Starts with an Enter step instead of the main menu, so it needs no earlier leg. No leg names a
// point, so all keep kNone. The celtic cross and both searches under the tree are left out; the
// bunny still comes before the maze because it opens the way there.
const std::vector<Chapter1Leg>& Chapter1ForestToCaveLegs() {
    using namespace chapter1_run;
    static const std::vector<Chapter1Leg> legs = {
        {"the forest entered: the bunny, the honey",
         Join({{Enter(kRunForest), Wait(kRunBeat)}, ForestBunnyPath(), ForestHoneyPath(), ForestToMazePath()}), kRunMaze},
        {"the maze", MazePath(), kRunRuins},
        {"the ruins", Join({{Wait(kRunBeat)}, RuinsPath()}), kRunRingsLock},
        {"the rings lock and its door", RingsLockPath(), kRunCave},
    };
    return legs;
}

// The order of rows and of neighbours is part of the expected text: row 9 with {7, 10, 11, 20} is
// written as "9:7=1,10=1,11=1,20=1". A link between two scenes of the table stands in both rows,
// as 9 lists 10 and 10 lists 9. The element names also serve as test names, so they must be unique
// and made of letters, digits and underscores.
const std::vector<Chapter1Scene>& Chapter1Scenes() {
    // Outside the chapter: the hill 45, the village 40, the river 23, the cave 33.
    static const std::vector<Chapter1Scene> scenes = {
        {7, 101, "Screen_01_State", {8, 9, 45}},
        {8, 1011, "Screen_01P1_State", {7}},
        {9, 102, "Screen_02_State", {7, 10, 11, 20}},
        {10, 1021, "Screen_02H1_State", {9}},
        {11, 103, "Screen_03_State", {9, 12, 14}},
        {12, 104, "Screen_04_State", {11, 13, 40}},
        {13, 1041, "Screen_04P1_State", {12}},
        {14, 105, "Screen_05_State", {11, 15, 16, 17}},
        {15, 1051, "Screen_05P1_State", {14}},
        {16, 1052, "Screen_05P2_State", {14, 18}},
        {17, 1053, "Screen_05H1_State", {14}},
        {18, 106, "Screen_06_State", {16, 19, 33}},
        {19, 1061, "Screen_06P1_State", {18, 33}},
        {20, 107, "Screen_07_State", {9, 21, 22, 23}},
        {21, 1071, "Screen_07P1_State", {20}},
        {22, 1072, "Screen_07H1_State", {20}},
    };
    return scenes;
}

} // namespace testing_support
