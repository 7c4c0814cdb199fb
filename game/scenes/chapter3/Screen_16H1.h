#pragma once
// The altar stone (hidden objects), game state 38.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_16H1 : public TSceneStub {
public:
    TScreen_16H1() : TSceneStub(StoryScene(38)) {}
};
