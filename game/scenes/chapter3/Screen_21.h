#pragma once
// The big tree, game state 47.
#include "game/scenes/SceneStub.h"

class TScreen_21 : public TSceneStub {
public:
    TScreen_21() : TSceneStub("21") {}
};
