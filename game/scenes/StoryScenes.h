#pragma once
// The class table of the second and third chapters: one row for each state from 23 to 49,
// in state order. A scene class of those states (or its stub) is made from its row, so
// its number part, hint-graph id, save element, objects list and named callbacks are
// written here once.
#include "game/gameplay/SceneInfo.h"

#include <vector>

constexpr int kFirstStoryState = 23, kLastStoryState = 49;

const std::vector<TSceneInfo>& StoryScenes();
// The row of a state 23 to 49; the first row for any other.
const TSceneInfo& StoryScene(int state);
