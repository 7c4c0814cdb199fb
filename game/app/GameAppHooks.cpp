// The framework's input and window hooks: mouse input to the current screen, a click
// that skips a logo, keys to the engine's widgets, focus loss, close, full screen, and
// the scene zoom of the root widget.
#include "game/app/GameApp.h"

#include "engine/ui/hxEvent.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxScreen.h"
#include "game/GameScreen.h"
#include "game/gameplay/HintMakerInterface.h"
#include "game/menu/Menu.h"
#include "platform/WindowMessages.h"

bool GameApp::KeyDown(int key, bool ctrl, bool alt) {
    if (g_pHxManager) {
        hxKeyEvent event{};
        event.code = hxEvKeyDown;
        event.key = key;
        event.ctrl = ctrl ? 1 : 0;
        event.alt = alt ? 1 : 0;
        g_pHxManager->SendEvent(&event, hxDeliverEverything, nullptr);
    }
    if (mCurrentScreen && mState != STATE_MAIN_MENU && mTesters.IsTester(mMenu->m_Login.GetPlayerName()))
        TesterKey(key);
    return false;
}

void GameApp::TesterKey(int key) {
    switch (key) {
    case platform::VK_TAB:
        mDebugOverlay = !mDebugOverlay;
        break;
    case platform::VK_SPACE:
        mCurrentScreen->TesterSkip();
        break;
    case 'H':
        mSoundBank.Play(11, false); // the hint sound
        if (mHintManager.m_pHintMaker)
            mHintManager.m_pHintMaker->MakeHint();
        break;
    case 'S':
        if (mHintManager.m_bSkipMode)
            hxRegisterCallback::Run(mHintManager.m_CallBackName, nullptr);
        break;
    default:
        break;
    }
}

bool GameApp::MouseDownHook(int x, int y, int button, int clicks) {
    switch (mState) {
    case STATE_INIT: // the first logo cannot be skipped
        return false;
    case STATE_LARKSPIRE_LOGO:
        SkipLogo("Logo\\larkspire\\animation.xml", STATE_CORVATH_LOGO);
        return false;
    case STATE_CORVATH_LOGO:
        SkipLogo("Logo\\Corvath\\animation.xml", STATE_MAIN_MENU);
        return false;
    default:
        if (!mCurrentScreen)
            return false;
        if (mInGameMenu.CloseJournalOnPressOutside(x, y))
            return true;
        // The stamp comes before the screen's own press: a screen that takes another
        // widget into the hand on the press (the safe's loose piece) clears it, so the
        // piece is not flown home three frames later.
        mCursor.NoteMouseDown();
        return mCurrentScreen->MouseDown(x, y, button, clicks);
    }
}

bool GameApp::MouseUpHook(int x, int y, int button, int clicks) {
    return mCurrentScreen && mCurrentScreen->MouseUp(x, y, button, clicks);
}

void GameApp::MouseMoveHook(int x, int y) {
    if (mCurrentScreen)
        mCurrentScreen->MouseMove(x, y);
}

void GameApp::WindowMessageHook(uint32_t message) {
    switch (message) {
    case platform::WM_LBUTTONDOWN:
    case platform::WM_LBUTTONDBLCLK:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONDBLCLK:
    case platform::WM_MBUTTONDOWN:
        mHintWindow.DismissOnPress();
        break;
    default:
        break;
    }
}

void GameApp::ActivationChanged(bool active) {
    if (!mCurrentScreen || active || mState == STATE_MAIN_MENU || mState == STATE_INTRO || mState == STATE_GAMEEND)
        return;
    if (mInventory.IsPanelHidden() || mFoundWindow.IsOpen() || mMenu->m_Options.IsShown())
        return;
    mInGameMenu.OpenFastMenu(); // the game waits while the player is away
}

void GameApp::CloseRequested() {
    if (!mFoundWindow.IsOpen())
        return;
    mFoundWindow.OnOk(nullptr); // the reward first, then the save
    mMenu->SavePlayerGame();
}

void GameApp::ToggleFullScreen() {
    ChangeScreenModeWindowed(!mConfig.windowed);
    ClearKeyStates();
    mMenu->m_Options.FollowScreenMode();
    mMenu->m_Options.WritePlayerSettings();
}

// Before the root widget exists: no zoom (and no look-up that counts as missing), as
// hxGetScreenScale gives it.
void GameApp::GetScreenTransform(float* x, float* y, float* scale) { hxGetScreenScale(x, y, scale); }
