#pragma once
// The cave with the dynamite, game state 34.
#include "game/scenes/SceneStub.h"

class TScreen_14 : public TSceneStub {
public:
    TScreen_14() : TSceneStub("14") {}
};
