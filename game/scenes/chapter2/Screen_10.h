#pragma once
// The island, game state 26.
#include "game/scenes/SceneStub.h"

class TScreen_10 : public TSceneStub {
public:
    TScreen_10() : TSceneStub("10") {}
};
