#pragma once
// The first chapter's mini-games, played by a player at difficulty 1 (the skip button fills
// in 45 s) on a seeded random source; a scene is entered with the items it needs carried.
#include "tests/game/scenes/SceneFixture.h"

class MiniGameTest : public SceneFixture {
protected:
    MiniGameTest() : SceneFixture({"Player", 5, false, ""}) { SetDifficulty(1); }
};
