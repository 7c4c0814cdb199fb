#pragma once
// The forest and its maze, played by the second tester (the scenes grant the tester's
// items on entry) at difficulty 1 on a seeded random source.
#include "tests/game/scenes/SceneFixture.h"

namespace forest_states {
constexpr int kForestEdge = 11, kForest = 14, kCelticCross = 15, kMaze = 16, kRuins = 18, kCave = 33,
              kClearing = 37;
} // namespace forest_states

class ForestScenesTest : public SceneFixture {
protected:
    ForestScenesTest() : SceneFixture({"Tester2", 3, true, ""}) { SetDifficulty(1); }
};
