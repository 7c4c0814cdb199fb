#pragma once
// The excavation in the camp (hidden objects), game state 10.
#include "game/scenes/SceneStub.h"

class TScreen_02H1 : public TSceneStub {
public:
    TScreen_02H1() : TSceneStub("02H1") {}
};
