#pragma once
// The lockpick on the gate lock (mini-game), game state 24.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_08P1 : public TSceneStub {
public:
    TScreen_08P1() : TSceneStub(StoryScene(24)) {}
};
