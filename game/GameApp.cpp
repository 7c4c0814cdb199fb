#include "game/GameApp.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "platform/Profile.h"

GameApp* gGameApp = nullptr;

GameApp::GameApp(bool editorMode) {
    gGameApp = this;
    if (editorMode)
        mIsWindowed = true;
    mProductName = "Game";
    mProductVersion = "1.0";
    mTitle = "Vesperin 3";
    mRegKey = "Brightfold\\ZestraAppFramework\\Vesperin3_QV";
    mWidth = 1024;
    mHeight = 768;
    mDesignWidth = 1024;
    mMatchDesktopAspect = true;
    mWideScreenAdaptation = true;
    mSmoothUpdates = true;
}

void GameApp::UpdateFrame() {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->UpdateAll();
}

GameApp::~GameApp() {
    if (gGameApp == this)
        gGameApp = nullptr;
}

std::string GameApp::PlayerSettingsFile() const { return std::string(); }

void GameApp::InitGame(bool editorMode, int startNumber) {
    mEditorMode = editorMode;
    if (editorMode) {
        mIsWindowed = true;
    } else {
        std::string ini = PlayerSettingsFile();
        mIsWindowed = !ini.empty() && platform::GetPrivateProfileInt("Game", "Windowed", 0, ini) != 0;
    }
    mStartNumber = startNumber;
    mWant3D = true;
    Init();
    mWaitForVSync = true;
}
