#pragma once
// The seven-crystals ritual (mini-game), game state 39.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_16P1 : public TSceneStub {
public:
    TScreen_16P1() : TSceneStub(StoryScene(39)) {}
    // The five crystal shards lie at the ritual place.
    bool m_bCrystalsSet = false;
    // The fake crystal lies at the ritual place.
    bool m_bFakeCrystalSet = false;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Bool("m_bCrystalsSet", m_bCrystalsSet);
        save.Bool("m_bFakeCrystalSet", m_bFakeCrystalSet);
    }
};
