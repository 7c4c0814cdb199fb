#pragma once
// The weights and the snake (mini-game), game state 36.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_15P1 : public TSceneStub {
public:
    TScreen_15P1() : TSceneStub(StoryScene(36)) {}
};
