#pragma once
// The cave with the mummy, game state 33.
#include "game/scenes/SceneStub.h"

class TScreen_13 : public TSceneStub {
public:
    TScreen_13() : TSceneStub("13") {}
};
