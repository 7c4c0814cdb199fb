#pragma once
// The big tree, game state 47.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_21 : public TSceneStub {
public:
    TScreen_21() : TSceneStub(StoryScene(47)) {}
    // The wooden planks have been drawn off the tree and taken.
    bool m_bWoodenPlanksTaken = false;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Bool("m_bWoodenPlanksTaken", m_bWoodenPlanksTaken);
    }
};
