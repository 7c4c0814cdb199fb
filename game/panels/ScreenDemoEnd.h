#pragma once
// The demo end screen, game state 50: a gallery of eight pictures, a link of the
// program folder's "game.ini", and the way back to the main menu after a fade-out.
#include "engine/ui/hxRegisterCallback.h"
#include "game/GameScreen.h"
#include "game/panels/InGameMenuListener.h"
#include "game/gameplay/HiddenObjectGame.h"

#include <string>

class TScreenDemoEnd : public THiddenObjectGame, public TGameScreen, public TInGameMenuListener {
public:
    TScreenDemoEnd();

    void Init() override {}
    void Enter() override;
    void Update() override;
    void Save() override { SaveState(); }
    void SaveState() override;
    void LoadState(bool stateOnly) override;
    THiddenObjectGame* GetHiddenObjectGame() override { return this; }
    void OnInGameMenuExit() override;
    // The hint: "You reached the demo end." in the hint window.
    bool MakeHint() override;
    // A thumbnail "Target_S<k>" shows picture k large.
    void OnTargetObjectClick(const std::string& targetName) override;
    bool MouseDown(int x, int y, int button, int clicks) override;
    int SelectedPicture() const { return selectedPicture_; }

    // "DemoEnd_url" and "DemoEnd_no": back to the main menu after the fade-out.
    void OnLinkClick(void* sender);
    void OnNoClick(void* sender);
    void OnFadeOutDone(void* sender);
    // Shows the selected picture large in place of its thumbnail.
    void ShowSelectedPicture();

private:
    bool leave_ = false;
    // "DEMO_URL" of the program folder's "game.ini", read on entering.
    std::string link_;
    int selectedPicture_ = 1;
    hxCallbackNames callbacks_;
};
