#pragma once
// The cave with the dynamite, game state 34.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_14 : public TSceneStub {
public:
    TScreen_14() : TSceneStub(StoryScene(34)) {}
    // The pick has been used on the stalagmite.
    bool m_bPickUsed = false;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Bool("m_bPickUsed", m_bPickUsed);
    }
};
