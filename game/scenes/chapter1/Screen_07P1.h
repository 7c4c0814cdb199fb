#pragma once
// The safe handle in the tent (mini-game), game state 21.
#include "game/scenes/SceneStub.h"

class TScreen_07P1 : public TSceneStub {
public:
    TScreen_07P1() : TSceneStub("07P1") {}
};
