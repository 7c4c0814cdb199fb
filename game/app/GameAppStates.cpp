// The game states: the switch between them, what each state sets up, the logos and the
// intro, and the autosave around a change.
#include "game/app/GameApp.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "game/media/EffectsManager.h"
#include "game/GameScreen.h"
#include "game/gameplay/Scene.h"
#include "game/menu/Menu.h"
#include "game/panels/ZoomScreenFrame.h"
#include "platform/DebugOutput.h"

namespace {

const char* const kPublisherLayout = "Logo\\Publisher\\layout.xml";
const char* const kPublisherAnimation = "Logo\\Publisher\\animation.xml";
const char* const kLarkspireLayout = "Logo\\larkspire\\layout.xml";
const char* const kLarkspireAnimation = "Logo\\larkspire\\animation.xml";
const char* const kCorvathLayout = "Logo\\Corvath\\layout.xml";
const char* const kCorvathAnimation = "Logo\\Corvath\\animation.xml";
const char* const kIntroLayout = "screen\\Intro\\layout.xml";
const char* const kIntroAnimation = "screen\\Intro\\animation.xml";
const char* const kFadeOut = "screen\\fadeinfadeout\\fadeout_animation.xml";

// State changes nest (a change inside Enter, or inside an end callback that runs at
// once); deeper than this is a loop of states, reported instead of overflowing the stack.
const int kMaxStateDepth = 16;

} // namespace

void GameApp::SetState(int state, bool noSave) {
    if (mStateDepth >= kMaxStateDepth) {
        platform::OutputWarning("SetState(" + std::to_string(state) + "): the states change in a loop (" +
                                    std::to_string(mStateDepth) + " changes inside each other); ignored\n");
        return;
    }
    ++mStateDepth;
    ChangeState(state, noSave);
    --mStateDepth;
}

void GameApp::ChangeState(int state, bool noSave) {
    const int old = mState;
    if (state != old) {
        // What a frame was to do once closed belongs to the scene being left: the next
        // scene's entry hides the frames.
        for (TZoomScreenFrame* frame : {mZoomFrame.get(), mSmallZoomFrame.get(), mSmallZoomFrame2.get()})
            if (frame) {
                frame->ReleaseRunningAnimation();
                frame->onClosed.reset();
            }
        mHintManager.ClearTargets();
        AutoSave(); // still the old state: the file records the state being left
    }
    if (mCurrentScreen)
        mCurrentScreen->Leave();
    mEffects.StopAll();
    mCurrentScreen = nullptr;

    switch (state) {
    case STATE_INIT:
        if (g_pHxAnimationRegistry && g_pHxAnimationRegistry->GetAnimation(kPublisherAnimation)) {
            StartLogo(kPublisherLayout, kPublisherAnimation, 0, 0, true, &GameApp::OnPublisherLogoEnd);
        } else {
            if (g_pHxManager)
                g_pHxManager->ClearLayouts();
            mCursor.Init();
            // The first logo is optional: the next one at once. That change is complete;
            // this one must not write state 1 back over it.
            SetState(STATE_LARKSPIRE_LOGO);
            return;
        }
        break;
    case STATE_LARKSPIRE_LOGO:
        StartLogo(kLarkspireLayout, kLarkspireAnimation, 0, 90, false, &GameApp::OnLarkspireLogoEnd);
        break;
    case STATE_CORVATH_LOGO:
        StartLogo(kCorvathLayout, kCorvathAnimation, 0, 0, true, &GameApp::OnCorvathLogoEnd);
        break;
    case STATE_MAIN_MENU:
        mSoundBank.Stop(151);
        PlayMusic(3);
        mCurrentScreen = mMenu.get();
        break;
    case STATE_INTRO:
        PlayMusic(2);
        PlayAmbience(1);
        mIntroSkipped = false;
        if (g_pHxManager) {
            g_pHxManager->ClearLayouts();
            mCursor.Init();
            g_pHxManager->LoadLayout(kIntroLayout, true);
        }
        if (g_pHxAnimationRegistry)
            g_pHxAnimationRegistry->PlayAnimationTotalRange(kIntroAnimation, false,
                                                            hxMakeFunctor(this, &GameApp::OnIntroAnimationEnd));
        break;
    case STATE_QUIT:
        EndMainLoop();
        break;
    default:
        mCurrentScreen = GetSceneScreen(state); // states 7 to 51; none for the others
        break;
    }

    const bool changed = state != old && !noSave;
    mState = state;
    if (mCurrentScreen) {
        Trace("enter", state);
        mCurrentScreen->Enter();
        if (changed)
            AutoSave(); // the file now records the state entered
    }
    if (changed && g_pHxManager)
        g_pHxManager->RefreshAllWidgets();
}

void GameApp::StartLogo(const char* layout, const char* animation, int startFrame, int endFrame, bool totalRange,
                        void (GameApp::*onEnd)(void*)) {
    if (g_pHxManager) {
        g_pHxManager->ClearLayouts();
        mCursor.Init();
        g_pHxManager->LoadLayout(layout, true);
    }
    if (!g_pHxAnimationRegistry)
        return;
    if (totalRange)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(animation, false, hxMakeFunctor(this, onEnd));
    else
        g_pHxAnimationRegistry->PlayAnimation(animation, startFrame, endFrame, false, hxMakeFunctor(this, onEnd));
}

void GameApp::OnPublisherLogoEnd(void*) { SetState(STATE_LARKSPIRE_LOGO); }
void GameApp::OnLarkspireLogoEnd(void*) { SetState(STATE_CORVATH_LOGO); }
void GameApp::OnCorvathLogoEnd(void*) { SetState(STATE_MAIN_MENU); }

void GameApp::SkipLogo(const char* animation, int nextState) {
    // Stopped, the logo's end callback is dropped unrun: the next state comes once.
    if (AnimationContainer* logo = g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(animation) : nullptr)
        logo->Stop();
    SetState(nextState);
}

void GameApp::AutoSave() {
    if (IsAutoSaveState(mState) && mMenu)
        mMenu->SavePlayerGame();
}

void GameApp::OnMainMenuPlayClick(void*) { SetState(STATE_INTRO); }
void GameApp::OnIntroSkipClick(void*) { SetState(STATE_SCREEN_01); }

void GameApp::OnIntroAnimationEnd(void*) {
    if (!mIntroSkipped && g_pHxAnimationRegistry) {
        g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeOut, false, hxMakeFunctor(this, &GameApp::OnIntroFadeOutDone));
        TScene::DecodeEntryAhead(STATE_SCREEN_01);
    }
}

void GameApp::SkipIntro(void*) {
    mIntroSkipped = true;
    // A second skip restarts the fade-out; the first one's end callback goes unrun.
    if (g_pHxAnimationRegistry) {
        g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeOut, false, hxMakeFunctor(this, &GameApp::OnIntroFadeOutDone));
        TScene::DecodeEntryAhead(STATE_SCREEN_01);
    }
}

void GameApp::OnIntroFadeOutDone(void*) { SetState(STATE_SCREEN_01); }
