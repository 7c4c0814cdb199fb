#include "game/GameScreen.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "game/GameApp.h"

void TGameScreen::Leave() {
    if (gGameApp)
        gGameApp->mSoundBank.StopLooping();
    SaveState();
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->StopAll();
    if (g_pHxManager)
        g_pHxManager->DeleteAllParticleTrails();
}

void TGameScreen::OnFadeInDone() {
    if (gGameApp)
        gGameApp->mInventory.OnFadeInDone();
}
