#pragma once
// The rotating-rings lock in the ruins (mini-game), game state 19.
#include "game/scenes/SceneStub.h"

class TScreen_06P1 : public TSceneStub {
public:
    TScreen_06P1() : TSceneStub("06P1") {}
};
