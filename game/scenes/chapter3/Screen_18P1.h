#pragma once
// The cellar door (mini-game), game state 42.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_18P1 : public TSceneStub {
public:
    TScreen_18P1() : TSceneStub(StoryScene(42)) {}
};
