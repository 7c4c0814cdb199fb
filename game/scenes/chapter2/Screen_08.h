#pragma once
// The river bank with the gate to the bridge, game state 23.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_08 : public TSceneStub {
public:
    TScreen_08() : TSceneStub(StoryScene(23)) {}
    // The way to the colonel's tent.
    void SwitchToScreen07();
};
