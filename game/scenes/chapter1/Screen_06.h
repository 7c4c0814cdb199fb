#pragma once
// The ruins, game state 18.
#include "game/scenes/SceneStub.h"

class TScreen_06 : public TSceneStub {
public:
    TScreen_06() : TSceneStub("06") {}
};
