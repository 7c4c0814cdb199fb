#pragma once
// The first location: the cart and the big tree, game state 7.
#include "game/scenes/SceneStub.h"

class TScreen_01 : public TSceneStub {
public:
    TScreen_01() : TSceneStub("01") {}
    // The tutorial: whether it runs, and the step shown.
    bool m_bTutorialStarted = false;
    int m_iCurrentMessage = 0;
    // Shows the tutorial step m_iCurrentMessage.
    void ShowTutorialStep() {}
};
