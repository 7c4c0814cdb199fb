#include "game/GameScreen.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectGame.h"

void TGameScreen::Leave() {
    if (gGameApp)
        gGameApp->mSoundBank.StopLooping();
    SaveState();
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->StopAll();
    if (g_pHxManager)
        g_pHxManager->DeleteAllParticleTrails();
    // Both took the scene's flights with them; their play states are in the save.
    if (THiddenObjectGame* scene = GetHiddenObjectGame())
        scene->ForgetFlights();
}

void TGameScreen::OnFadeInDone() {
    if (gGameApp)
        gGameApp->mInventory.OnFadeInDone();
}
