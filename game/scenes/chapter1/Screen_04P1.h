#pragma once
// The plank ford on the swamp (mini-game), game state 13.
#include "game/scenes/SceneStub.h"

class TScreen_04P1 : public TSceneStub {
public:
    TScreen_04P1() : TSceneStub("04P1") {}
};
