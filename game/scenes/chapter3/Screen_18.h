#pragma once
// The old man's house, game state 41.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_18 : public TSceneStub {
public:
    TScreen_18() : TSceneStub(StoryScene(41)) {}
};
