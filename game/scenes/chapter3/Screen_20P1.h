#pragma once
// The range finder on the hill (mini-game), game state 46.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_20P1 : public TSceneStub {
public:
    TScreen_20P1() : TSceneStub(StoryScene(46)) {}
};
