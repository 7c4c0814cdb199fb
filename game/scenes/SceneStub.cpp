#include "game/scenes/SceneStub.h"

#include "engine/ui/hxManager.h"
#include "game/GameApp.h"
#include "game/Menu.h"

#include <tinyxml.h>

TSceneStub::TSceneStub(const std::string& numberPart)
    : sceneName_("Screen_" + numberPart), elementName_("Screen_" + numberPart + "_State") {}

void TSceneStub::Enter() {
    if (g_pHxManager)
        g_pHxManager->ClearLayouts();
    if (gGameApp) {
        gGameApp->mCursor.Init();
        gGameApp->mInventory.Init();
        gGameApp->mInventory.SetListener(this);
        // The panels every scene shows.
        gGameApp->mHintWindow.LoadLayout();
        gGameApp->mInGameMenu.SetMode(1);
        gGameApp->mInGameMenu.m_pListener = this;
        gGameApp->mHintManager.Init();
        gGameApp->mHintManager.SetHintMaker(this);
    }
    LoadState(false);
}

void TSceneStub::Update() {
    if (gGameApp)
        gGameApp->mHintManager.Update();
}

void TSceneStub::LoadState(bool stateOnly) {
    TiXmlElement* section = gGameApp && !stateOnly ? gGameApp->FindSaveSection(elementName_.c_str()) : nullptr;
    if (!section)
        return;
    gGameApp->mInGameMenu.LoadState(section);
    gGameApp->mHintWindow.LoadState(section);
}

void TSceneStub::OnInGameMenuExit() {
    // To the main menu, saved first.
    if (!gGameApp)
        return;
    gGameApp->mMenu->SavePlayerGame();
    gGameApp->SetState(STATE_MAIN_MENU);
}

void TSceneStub::SaveState() {
    if (!gGameApp)
        return;
    TiXmlElement* section = gGameApp->ReplaceSaveSection(elementName_.c_str());
    TiXmlElement scene(sceneName_.c_str());
    scene.SetAttribute("version", 1);
    section->InsertEndChild(scene);
    gGameApp->mInGameMenu.SaveState(section);
    gGameApp->mHintWindow.SaveState(section);
}
