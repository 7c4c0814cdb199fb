#include "game/scenes/SceneStub.h"

#include "engine/ui/hxManager.h"
#include "game/GameApp.h"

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
    }
    LoadState(false);
}

void TSceneStub::SaveState() {
    if (!gGameApp)
        return;
    TiXmlElement* section = gGameApp->ReplaceSaveSection(elementName_.c_str());
    TiXmlElement scene(sceneName_.c_str());
    scene.SetAttribute("version", 1);
    section->InsertEndChild(scene);
}
