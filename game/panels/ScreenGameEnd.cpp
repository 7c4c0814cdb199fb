/*
 * Shows a closing layout with music and waits for its one button, which changes the game state
 * directly in the click callback, with no fade and no work in Update.
 */
#include "game/panels/ScreenGameEnd.h"

#include "engine/ui/hxManager.h"
#include "game/GameHost.h"
#include "game/GameStates.h"
#include "game/media/Cursor.h"

#include <tinyxml.h>

TScreenGameEnd::TScreenGameEnd() { callbacks_.Add("GAMEEND_MENU_EXIT", this, &TScreenGameEnd::OnExitClick); }

void TScreenGameEnd::Enter() {
    if (!g_pHxManager || !gGameHost)
        return;
    // Old layouts go first, or the clearing would remove the end layout as well.
    g_pHxManager->ClearLayouts();
    gGameHost->Cursor().Init();
    g_pHxManager->LoadLayout("screen\\GameEnd\\layout.xml", true);
    gGameHost->PlayMusic(3);
}

void TScreenGameEnd::SaveState() {
    if (!gGameHost)
        return;
    TiXmlElement scene("ScreenGameEnd");
    scene.SetAttribute("version", 1);
    gGameHost->ReplaceSaveSection("ScreenGameEndState")->InsertEndChild(scene);
}

void TScreenGameEnd::LoadState(bool stateOnly) {
    // The section holds no values to restore; finding it just triggers a refresh of the widgets.
    if (!stateOnly && gGameHost && gGameHost->FindSaveSection("ScreenGameEndState"))
        RefreshObjectWidgets();
}

void TScreenGameEnd::OnExitClick(void*) {
    if (gGameHost)
        gGameHost->SetState(STATE_MAIN_MENU);
}
