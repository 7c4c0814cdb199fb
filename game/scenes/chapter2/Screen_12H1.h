#pragma once
// Under the train (hidden objects), game state 31.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_12H1 : public TSceneStub {
public:
    TScreen_12H1() : TSceneStub(StoryScene(31)) {}
};
