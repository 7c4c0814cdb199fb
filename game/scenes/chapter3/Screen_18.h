#pragma once
// The old man's house, game state 41.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_18 : public TSceneStub {
public:
    TScreen_18() : TSceneStub(StoryScene(41)) {}
    // The red candle lights the attic hatch: the attic's second search opens.
    bool m_bRedCandleUsed = false;

protected:
    void DescribeMembers(TSceneSave& save) override { save.Bool("m_bRedCandleUsed", m_bRedCandleUsed); }
};
