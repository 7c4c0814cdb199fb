#include "tests/game/scenes/Chapter1Run.h"

#include <utility>

namespace testing_support {

using namespace steps;

namespace chapter1_run {

const int kRunArrowBoard = 8, kRunCart = 7, kRunCamp = 9, kRunExcavation = 10, kRunForestEdge = 11, kRunSwamp = 12, kRunPlankFord = 13,
          kRunForest = 14, kRunCelticCross = 15, kRunMaze = 16, kRunRuins = 18, kRunRingsLock = 19,
          kRunTent = 20, kRunSafe = 21, kRunCave = 33;

std::vector<DriverStep> Join(std::vector<DriverStep> path, const std::vector<DriverStep>& more) {
    path.insert(path.end(), more.begin(), more.end());
    return path;
}

// The stretch enters its first state itself.
std::vector<DriverStep> WithoutEntry(std::vector<DriverStep> path) {
    if (!path.empty() && path.front().kind == DriverStep::Kind::kEnter)
        path.erase(path.begin());
    return path;
}

std::vector<DriverStep> LeaveBy(const char* target, int state) { return {Press(target), UntilState(state)}; }

} // namespace chapter1_run

const std::vector<Chapter1Stretch>& Chapter1Stretches() {
    static const std::vector<Chapter1Stretch> stretches = {
        // The first location: the colonel's story, the tutorial declined, the wheel, the
        // chest into the arrow board and back.
        {"FirstLocation",
         chapter1_run::kRunCart,
         {
             {"the first location",
              chapter1_run::Join(chapter1_run::WithoutEntry(FirstLocationOpeningPath(TutorialAnswer::kNotOffered)),
                                 chapter1_run::Join(FirstLocationWheelPath(), FirstLocationChestPath())),
              chapter1_run::kRunArrowBoard},
             {"the arrow board and the chest", chapter1_run::Join({Wait(600)}, ArrowBoardPath()), chapter1_run::kRunCart},
         }},
        // From the camp to the forest edge's way into the forest, which has no play yet.
        {"CampToForestEdge",
         chapter1_run::kRunCamp,
         {
             {"the camp's chains", chapter1_run::Join(CampPath(), chapter1_run::LeaveBy("Target_Screen_02_h1", chapter1_run::kRunExcavation)), chapter1_run::kRunExcavation},
             {"the excavation's first search", ExcavationSearch1Path(), chapter1_run::kRunCamp},
             {"the camp", chapter1_run::LeaveBy("Target_Screen_03", chapter1_run::kRunForestEdge), chapter1_run::kRunForestEdge},
             {"the forest edge", chapter1_run::Join(ForestEdgeFirstVisitPath(), ForestEdgeToSwampPath()), chapter1_run::kRunSwamp},
             {"the swamp", chapter1_run::Join(SwampPath(), SwampToPlankFordPath()), chapter1_run::kRunPlankFord},
             {"the plank ford", PlankFordPath(), chapter1_run::kRunSwamp},
             {"the swamp again", SwampToForestEdgePath(), chapter1_run::kRunForestEdge},
         },
         1},
        // The forest has no play yet: the celtic cross entered at once.
        {"CelticCross", chapter1_run::kRunCelticCross, {{"the celtic cross", chapter1_run::Join({Wait(600)}, CelticCrossPath()), chapter1_run::kRunForest}}},
        // The forest: the bunny, the honey, on into the maze and through it to the ruins.
        {"ForestAndMaze",
         chapter1_run::kRunForest,
         {
             {"the forest",
              chapter1_run::Join(chapter1_run::Join({Wait(600)}, ForestBunnyPath()),
                                 chapter1_run::Join(ForestHoneyPath(), ForestToMazePath())),
              chapter1_run::kRunMaze},
             {"the maze", MazePath(), chapter1_run::kRunRuins},
         }},
        // The ruins entered at once, down to the rings lock and through its door into the
        // cave.
        {"RuinsToCave",
         chapter1_run::kRunRuins,
         {
             {"the ruins", chapter1_run::Join({Wait(600)}, RuinsPath()), chapter1_run::kRunRingsLock},
             {"the rings lock", RingsLockPath(), chapter1_run::kRunCave},
         }},
        // The tent's search has no play yet.
        {"TentAndSafe",
         chapter1_run::kRunTent,
         {
             {"the tent", chapter1_run::Join(TentPath(), chapter1_run::LeaveBy("Target_Screen_07_p1", chapter1_run::kRunSafe)), chapter1_run::kRunSafe},
             {"the safe", SafePath(), chapter1_run::kRunTent},
         }},
    };
    return stretches;
}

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
