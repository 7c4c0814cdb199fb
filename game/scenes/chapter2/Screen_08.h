#pragma once
// The river bank with the gate to the bridge, game state 23.
#include "game/scenes/SceneStub.h"

class TScreen_08 : public TSceneStub {
public:
    TScreen_08() : TSceneStub("08") {}
    // The way to the colonel's tent.
    void SwitchToScreen07();
};
