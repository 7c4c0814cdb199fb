#pragma once
// The bridge, game state 25.
#include "game/scenes/SceneStub.h"

class TScreen_09 : public TSceneStub {
public:
    TScreen_09() : TSceneStub("09") {}
};
