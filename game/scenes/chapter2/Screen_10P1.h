#pragma once
// The vines on the island (mini-game), game state 27.
#include "game/scenes/SceneStub.h"

class TScreen_10P1 : public TSceneStub {
public:
    TScreen_10P1() : TSceneStub("10P1") {}
};
