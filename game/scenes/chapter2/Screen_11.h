#pragma once
// The road to the station, game state 29.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_11 : public TSceneStub {
public:
    TScreen_11() : TSceneStub(StoryScene(29)) {}
};
