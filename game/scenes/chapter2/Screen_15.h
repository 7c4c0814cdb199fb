#pragma once
// The cave with the crystal, game state 35.
#include "game/scenes/SceneStub.h"

class TScreen_15 : public TSceneStub {
public:
    TScreen_15() : TSceneStub("15") {}
};
