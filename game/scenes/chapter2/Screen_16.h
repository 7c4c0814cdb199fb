#pragma once
// The clearing, game state 37.
#include "game/scenes/SceneStub.h"

class TScreen_16 : public TSceneStub {
public:
    TScreen_16() : TSceneStub("16") {}
    // The fire bowl has been used in the first close-up.
    bool m_bFirebowlUsed = false;
};
