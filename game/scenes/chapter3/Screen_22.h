#pragma once
// Inside the station, game state 48.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_22 : public TSceneStub {
public:
    TScreen_22() : TSceneStub(StoryScene(48)) {}
};
