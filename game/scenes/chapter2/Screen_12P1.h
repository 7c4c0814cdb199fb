#pragma once
// The locomotive's control mechanism (mini-game), game state 32.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_12P1 : public TSceneStub {
public:
    TScreen_12P1() : TSceneStub(StoryScene(32)) {}
};
