#pragma once
// The station yard, game state 30.
#include "game/gameplay/SceneSave.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_12 : public TSceneStub {
public:
    TScreen_12() : TSceneStub(StoryScene(30)) {}
    // The steam-pressure handle is weighed down with the yoke.
    bool m_bWeightyYokeUsed = false;
    // The point switch has been thrown.
    bool m_bCurrentSwitched = false;
    // The fire in the fire-box has been started.
    bool m_bFireStarted = false;
    // The train has moved (after the control puzzle).
    bool m_bTrainGoPlayed = false;

protected:
    void DescribeMembers(TSceneSave& save) override {
        save.Bool("m_bWeightyYokeUsed", m_bWeightyYokeUsed);
        save.Bool("m_bCurrentSwitched", m_bCurrentSwitched);
        save.Bool("m_bFireStarted", m_bFireStarted);
        save.Bool("m_bTrainGoPlayed", m_bTrainGoPlayed);
    }
};
