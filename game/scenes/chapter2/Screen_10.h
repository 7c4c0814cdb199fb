#pragma once
// The island, game state 26.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_10 : public TSceneStub {
public:
    TScreen_10() : TSceneStub(StoryScene(26)) {}
    // The levee rope is cut: the water has run off, also in the caves.
    bool m_bHatchetUsed = false;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Bool("m_bHatchetUsed", m_bHatchetUsed);
    }
};
