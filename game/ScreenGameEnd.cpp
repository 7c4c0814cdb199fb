/*
 * Runs the closing screen: entering it replaces the loaded layouts with its own and starts the
 * menu music, and the exit button's named callback returns to the main menu.
 */
#include "game/ScreenGameEnd.h"

#include "engine/ui/hxManager.h"
#include "game/GameApp.h"

#include <tinyxml.h>

TScreenGameEnd::TScreenGameEnd() { callbacks_.Add("GAMEEND_MENU_EXIT", this, &TScreenGameEnd::OnExitClick); }

void TScreenGameEnd::Enter() {
    if (!g_pHxManager || !gGameApp)
        return;
    // Old layouts go before the new one loads; the other way round this would clear the new one
    // too.
    g_pHxManager->ClearLayouts();
    gGameApp->mCursor.Init();
    g_pHxManager->LoadLayout("screen\\GameEnd\\layout.xml", true);
    gGameApp->PlayMusic(3);
}

void TScreenGameEnd::SaveState() {
    if (!gGameApp)
        return;
    TiXmlElement scene("ScreenGameEnd");
    scene.SetAttribute("version", 1);
    gGameApp->ReplaceSaveSection("ScreenGameEndState")->InsertEndChild(scene);
}

void TScreenGameEnd::LoadState(bool stateOnly) {
    // The section's presence is all that counts; its contents are not read.
    if (!stateOnly && gGameApp && gGameApp->FindSaveSection("ScreenGameEndState"))
        RefreshObjectWidgets();
}

void TScreenGameEnd::OnExitClick(void*) {
    if (gGameApp)
        gGameApp->SetState(STATE_MAIN_MENU);
}
