#pragma once
// The chest on the sand (hidden objects), game state 28.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_10H1 : public TSceneStub {
public:
    TScreen_10H1() : TSceneStub(StoryScene(28)) {}
};
