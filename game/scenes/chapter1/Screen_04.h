#pragma once
// The swamp, game state 12.
#include "game/scenes/SceneStub.h"

class TScreen_04 : public TSceneStub {
public:
    TScreen_04() : TSceneStub("04") {}
};
