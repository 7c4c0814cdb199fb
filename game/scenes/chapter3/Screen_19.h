#pragma once
// The cellar of the old man's house, game state 44.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_19 : public TSceneStub {
public:
    TScreen_19() : TSceneStub(StoryScene(44)) {}
};
