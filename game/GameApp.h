#pragma once
// The game's application object: the framework's application with the game's settings
// and hooks.
#include "framework/ZestraAppBase.h"

#include <string>

class GameApp : public Zestra::ZestraAppBase {
public:
    explicit GameApp(bool editorMode);
    ~GameApp() override;

    // The game's own start-up: screen mode, Init, then the game's set-up.
    virtual void InitGame(bool editorMode, int startNumber);

    void LoadingCompleted() override;
    void UpdateFrame() override;
    void PreShutdown() override;
    void MainLoopDone() override;
    bool KeyDown(int key, bool ctrl, bool alt) override;
    void CloseRequested() override;
    void Redraw(const Zestra::IntRect* rect) override;
    void SetCursorById(int) override {}
    int GetAppIcon() override { return 106; }
    void WindowMessageHook(uint32_t message) override;
    void ActivationChanged(bool active) override;
    void ToggleFullScreen() override;
    void GetScreenTransform(float* x, float* y, float* scale) override;

    // The current player's settings file (empty while no player is known).
    std::string PlayerSettingsFile() const;

    bool mEditorMode = false;
    int mStartNumber = 0;
    int mUpdateCounter = 0;
};

// The one game application object, while it exists.
extern GameApp* gGameApp;
