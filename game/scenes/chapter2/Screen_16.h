#pragma once
// The clearing, game state 37.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_16 : public TSceneStub {
public:
    TScreen_16() : TSceneStub(StoryScene(37)) {}
    // The fire bowl has been used in the first close-up.
    bool m_bFirebowlUsed = false;

protected:
    void DescribeMembers(TSceneSave& save) override { save.Bool("m_bFirebowlUsed", m_bFirebowlUsed); }
};
