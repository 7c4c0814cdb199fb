#pragma once
// The bee hollow (mini-game), game state 15.
#include "game/scenes/SceneStub.h"

class TScreen_05P1 : public TSceneStub {
public:
    TScreen_05P1() : TSceneStub("05P1") {}
    // The trowel's strokes on the cross's moss.
    int m_iTrowelCnt = 0;
};
