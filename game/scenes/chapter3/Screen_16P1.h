#pragma once
// The seven-crystals ritual (mini-game), game state 39.
#include "game/scenes/SceneStub.h"

class TScreen_16P1 : public TSceneStub {
public:
    TScreen_16P1() : TSceneStub("16P1") {}
};
