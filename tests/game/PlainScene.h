#pragma once
// The first location's place taken by a plain scene (the empty scene every unbuilt scene
// is): the shell's and the scene base's tests play in a scene without the location's own
// story (the colonel, the hidden inventory panel, its hints and trailer).
#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/scenes/SceneStub.h"
#include "tests/support/GameDriver.h"

#include <memory>

inline TSceneStub* InstallPlainScene(testing_support::GameDriver& game, int state = STATE_SCREEN_01) {
    auto scene = std::make_unique<TSceneStub>("01");
    TSceneStub* made = scene.get();
    game.App().InstallScene(state, std::move(scene), made);
    return made;
}

// Installs it, then enters it.
inline void EnterPlainScene(testing_support::GameDriver& game, int state = STATE_SCREEN_01) {
    InstallPlainScene(game, state);
    game.EnterState(state);
}
