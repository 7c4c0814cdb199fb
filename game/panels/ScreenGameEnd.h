#pragma once
// The game end screen, game state 51: the end layout with the menu music and one button
// back to the main menu.
#include "engine/ui/hxRegisterCallback.h"
#include "game/GameScreen.h"
#include "game/panels/InGameMenuListener.h"
#include "game/gameplay/HiddenObjectGame.h"

class TScreenGameEnd : public THiddenObjectGame, public TGameScreen, public TInGameMenuListener {
public:
    TScreenGameEnd();

    void Init() override {}
    void Enter() override;
    void Update() override {}
    void Save() override { SaveState(); }
    void SaveState() override;
    void LoadState(bool stateOnly) override;
    THiddenObjectGame* GetHiddenObjectGame() override { return this; }
    void OnInGameMenuExit() override {}

    // "GAMEEND_MENU_EXIT": the main menu at once.
    void OnExitClick(void* sender);

private:
    hxCallbackNames callbacks_;
};
