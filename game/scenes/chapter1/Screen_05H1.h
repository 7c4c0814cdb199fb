#pragma once
// Under the tree in the forest (hidden objects), game state 17.
#include "game/scenes/SceneStub.h"

class TScreen_05H1 : public TSceneStub {
public:
    TScreen_05H1() : TSceneStub("05H1") {}
};
