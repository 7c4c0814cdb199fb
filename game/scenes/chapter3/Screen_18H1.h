#pragma once
// The baskets in the old man's house (hidden objects), game state 43.
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"

class TScreen_18H1 : public TSceneStub {
public:
    TScreen_18H1() : TSceneStub(StoryScene(43)) {}
};
