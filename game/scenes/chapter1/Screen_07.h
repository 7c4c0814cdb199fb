#pragma once
// The colonel's tent, game state 20.
#include "game/scenes/SceneStub.h"

class TScreen_07 : public TSceneStub {
public:
    TScreen_07() : TSceneStub("07") {}

    // The magnifying glass was used on the hung note; the ruins read it.
    bool m_bMagnifyingGlassUsed = false;
};
