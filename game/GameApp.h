#pragma once
// The game's application object: the framework's application with the game's settings
// and hooks.
#include "framework/app/ZestraAppBase.h"

#include <string>

class GameApp : public Zestra::ZestraAppBase {
public:
    explicit GameApp(bool editorMode);
    ~GameApp() override;

    // The game's own start-up: screen mode, Init, then the game's set-up.
    virtual void InitGame(bool editorMode, int startNumber);

    // Per update: every animation advances.
    void UpdateFrame() override;
    void SetCursorById(int) override {}
    int GetAppIcon() override { return 106; }

    // The current player's settings file (empty while no player is known).
    std::string PlayerSettingsFile() const;

    bool mEditorMode = false;
    int mStartNumber = 0;
};

// The one game application object, while it exists.
extern GameApp* gGameApp;
