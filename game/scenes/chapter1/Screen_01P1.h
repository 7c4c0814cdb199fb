#pragma once
// The chest in the cart (mini-game), game state 8.
#include "game/scenes/SceneStub.h"

class TScreen_01P1 : public TSceneStub {
public:
    TScreen_01P1() : TSceneStub("01P1") {}
};
