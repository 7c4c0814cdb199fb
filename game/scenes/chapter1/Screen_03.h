#pragma once
// The forest edge with the statue sign, game state 11.
#include "game/scenes/SceneStub.h"

class TScreen_03 : public TSceneStub {
public:
    TScreen_03() : TSceneStub("03") {}
};
