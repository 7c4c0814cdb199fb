#include "game/GameScreen.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "game/GameHost.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "game/gameplay/Inventory.h"
#include "game/media/SoundBank.h"

void TGameScreen::Leave() {
    if (gGameHost)
        gGameHost->SoundBank().StopLooping();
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
    if (gGameHost)
        gGameHost->Inventory().OnFadeInDone();
}
