#pragma once
// The forest maze (mini-game), game state 16.
#include "game/scenes/SceneStub.h"

class TScreen_05P2 : public TSceneStub {
public:
    TScreen_05P2() : TSceneStub("05P2") {}
};
