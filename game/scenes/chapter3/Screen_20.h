#pragma once
// The hill, game state 45.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_20 : public TSceneStub {
public:
    TScreen_20() : TSceneStub(StoryScene(45)) {}
    // The tin opener has been taken here.
    bool m_bTinOpenerTaken = false;

protected:
    void DescribeMembers(TSceneSave& save) override { save.Bool("m_bTinOpenerTaken", m_bTinOpenerTaken); }
};
