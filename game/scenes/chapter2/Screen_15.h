#pragma once
// The cave with the crystal, game state 35.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_15 : public TSceneStub {
public:
    TScreen_15() : TSceneStub(StoryScene(35)) {}
    // The pick has been used on the stalactite (the snake is gone).
    bool m_bPickUsed = false;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Bool("m_bPickUsed", m_bPickUsed);
    }
};
