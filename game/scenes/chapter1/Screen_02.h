#pragma once
// The archaeologists' camp, game state 9.
#include "game/scenes/SceneStub.h"

class TScreen_02 : public TSceneStub {
public:
    TScreen_02() : TSceneStub("02") {}
    // The lantern has been lit, and taken, here.
    bool m_bLighterUsed = false;
    bool m_bLatternTaken = false;
};
