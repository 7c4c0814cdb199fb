#pragma once
// The abandoned village, game state 40.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_17 : public TSceneStub {
public:
    TScreen_17() : TSceneStub(StoryScene(40)) {}
};
