#pragma once
// The vines on the island (mini-game), game state 27.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_10P1 : public TSceneStub {
public:
    TScreen_10P1() : TSceneStub(StoryScene(27)) {}
    // The tree is felled: a bridge over the river to the road.
    bool m_bHatchedUsed = false;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Bool("m_bHatchedUsed", m_bHatchedUsed);
    }
};
