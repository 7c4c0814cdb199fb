#pragma once
// The cave with the mummy, game state 33.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_13 : public TSceneStub {
public:
    TScreen_13() : TSceneStub(StoryScene(33)) {}
    // Strokes of the pick on the stone crack, 0 to 2.
    int m_iPickUsed = 0;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Int("m_iPickUsed", m_iPickUsed, 0, 2);
    }
};
