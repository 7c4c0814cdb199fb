#pragma once
// The mini-game inside the station, game state 49.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_22P1 : public TSceneStub {
public:
    TScreen_22P1() : TSceneStub(StoryScene(49)) {}
};
