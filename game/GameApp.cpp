/*
 * Fills in the framework's configuration when constructed, completes it in InitGame just before
 * the framework's Init, and passes each update on to the animation registry. gGameApp points at
 * the most recently constructed instance until that instance is destroyed.
 */
#include "game/GameApp.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "platform/Profile.h"

GameApp* gGameApp = nullptr;

GameApp::GameApp(bool editorMode) {
    gGameApp = this;
    if (editorMode)
        mConfig.windowed = true;
    mConfig.productName = "Game";
    mConfig.productVersion = "1.0";
    mConfig.title = "Vesperin 3";
    mConfig.regKey = "Brightfold\\ZestraAppFramework\\Vesperin3_QV";
    mConfig.width = 1024;
    mConfig.height = 768;
    mConfig.designWidth = 1024;
    mConfig.matchDesktopAspect = true;
    mConfig.wideScreenAdaptation = true;
    mConfig.smoothUpdates = true;
}

void GameApp::UpdateFrame() {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->UpdateAll();
}

GameApp::~GameApp() {
    // A newer instance may have taken over the pointer, so it is cleared only while it still names
    // this one.
    if (gGameApp == this)
        gGameApp = nullptr;
}

std::string GameApp::PlayerSettingsFile() const { return std::string(); }

void GameApp::InitGame(bool editorMode, int startNumber) {
    mEditorMode = editorMode;
    if (editorMode) {
        mConfig.windowed = true;
    } else {
        std::string ini = PlayerSettingsFile();
        // An empty path decides for not windowed without reading a profile; a missing key gives 0,
        // the same result.
        mConfig.windowed = !ini.empty() && platform::GetPrivateProfileInt("Game", "Windowed", 0, ini) != 0;
    }
    mStartNumber = startNumber;
    mConfig.want3D = true;
    Init();
    mConfig.waitForVSync = true;
}
