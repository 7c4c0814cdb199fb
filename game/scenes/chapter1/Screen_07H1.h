#pragma once
// The colonel's tent (hidden objects), game state 22.
#include "game/scenes/SceneStub.h"

class TScreen_07H1 : public TSceneStub {
public:
    TScreen_07H1() : TSceneStub("07H1") {}
};
