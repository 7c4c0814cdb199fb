#pragma once
// The colonel's tent, game state 20.
#include "game/scenes/SceneStub.h"

class TScreen_07 : public TSceneStub {
public:
    TScreen_07() : TSceneStub("07") {}
    // The wrench has been used here.
    bool m_bWrenchPlayed = false;
};
