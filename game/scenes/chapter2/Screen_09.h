#pragma once
// The bridge, game state 25.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_09 : public TSceneStub {
public:
    TScreen_09() : TSceneStub(StoryScene(25)) {}
    // The long rope is tied on the bridge: the way down to the island is open.
    bool m_bScr10Opened = false;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Bool("m_bScr10Opened", m_bScr10Opened);
    }
};
