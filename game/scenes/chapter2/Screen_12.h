#pragma once
// The station yard, game state 30.
#include "game/scenes/SceneStub.h"

class TScreen_12 : public TSceneStub {
public:
    TScreen_12() : TSceneStub("12") {}
};
