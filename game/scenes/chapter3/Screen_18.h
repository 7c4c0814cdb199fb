#pragma once
// The old man's house, game state 41.
#include "game/scenes/SceneStub.h"

class TScreen_18 : public TSceneStub {
public:
    TScreen_18() : TSceneStub("18") {}
};
