#pragma once
// The forest with the bee hollow, game state 14.
#include "game/scenes/SceneStub.h"

class TScreen_05 : public TSceneStub {
public:
    TScreen_05() : TSceneStub("05") {}
};
