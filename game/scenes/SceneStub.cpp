/*
 * Runs a placeholder scene that hooks the shared panels to itself and keeps its part of the saved
 * game. Enter sets up the panels and the object state, then loads the saved section. SaveState
 * rebuilds the whole section, while StoreProgress swaps the scene element alone; both write
 * through WriteSceneElement. DescribeMembers serves the writing and the reading pass alike, so a
 * subclass lists its members once.
 */
#include "game/scenes/SceneStub.h"

#include "engine/ui/hxManager.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/gameplay/SceneSave.h"

#include <algorithm>
#include <tinyxml.h>

TSceneStub::TSceneStub(const std::string& numberPart)
    : sceneName_("Screen_" + numberPart), elementName_("Screen_" + numberPart + "_State"),
      search_(numberPart.find('H') != std::string::npos) {}

// The delegated constructor derives search_ from an "H" in the number part; the row's kind then
// overrides that.
TSceneStub::TSceneStub(const TSceneInfo& info) : TSceneStub(std::string(info.number)) {
    sceneId_ = info.sceneId;
    search_ = info.kind == TSceneKind::kSearch;
    pictureList_ = info.pictureList;
    for (int k = 0; k < info.closeNames; ++k)
        callbacks_.Add(CloseName(info, k), this, &TSceneStub::Nothing);
    if (info.kind == TSceneKind::kPuzzle)
        callbacks_.Add(SkipName(info), this, &TSceneStub::Nothing);
}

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
        gGameApp->mEffects.LoadLayouts();
        gGameApp->mHintManager.Init();
        gGameApp->mHintManager.SetHintMaker(this);
        // Casting one arm to the interface lets the other convert to it; the conditional needs a
        // common type.
        objectsList = pictureList_ ? static_cast<THiddenObjectsListInterface*>(&gGameApp->mPictureList)
                                   : &gGameApp->mObjectList;
        inventory = &gGameApp->mInventory;
        cursor = &gGameApp->mCursor;
        hint = &gGameApp->mHintManager;
    }
    flyOut_x = 410;
    flyOut_y = 766;
    inventory_flyOut_x = 966;
    inventory_flyOut_y = 709;
    // The reset comes before the load, so that it cannot wipe what the save brings back; false
    // asks for the panels' sections too.
    ResetObjects(true, true, true, false);
    LoadState(false);
}

bool TSceneStub::MouseDown(int x, int y, int button, int clicks) {
    // A hidden-object scene's search locks clicks made at random.
    if (search_ && TrackRapidClicks(x, y))
        return true;
    return gGameApp && gGameApp->mInventory.MouseDown(x, y, button, clicks);
}

bool TSceneStub::HasOpenTask(std::vector<int>& visited) {
    // An id of 0 is unknown and is not recorded; the search keeps an id from entering twice.
    if (sceneId_ && std::find(visited.begin(), visited.end(), sceneId_) == visited.end())
        visited.push_back(sceneId_);
    return false;
}

void TSceneStub::LoadState(bool stateOnly) {
    TiXmlElement* section = gGameApp ? gGameApp->FindSaveSection(elementName_.c_str()) : nullptr;
    if (!section)
        return;
    TiXmlElement* scene = section->FirstChildElement(sceneName_.c_str());
    // This runs even when scene is null, whereas the members below are read only from an existing
    // element.
    LoadSceneState(scene, stateOnly);
    if (scene) {
        TSceneSave save(TSceneSave::Pass::ReadMembers, scene);
        DescribeMembers(save);
    }
    if (stateOnly)
        return;
    // No test of gGameApp is needed here: section is non-null only when it was set.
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
    WriteSceneElement(section);
    gGameApp->mInGameMenu.SaveState(section);
    gGameApp->mHintWindow.SaveState(section);
}

void TSceneStub::StoreProgress() {
    if (!gGameApp)
        return;
    TiXmlElement* section = gGameApp->FindSaveSection(elementName_.c_str());
    if (!section) {
        section = gGameApp->ReplaceSaveSection(elementName_.c_str());
    } else if (TiXmlElement* old = section->FirstChildElement(sceneName_.c_str())) {
        // The old element has to go first, or the section would hold two of the same name.
        section->RemoveChild(old);
    }
    WriteSceneElement(section);
}

void TSceneStub::WriteSceneElement(TiXmlElement* section) {
    // TinyXML inserts a copy of the node, so this local element must be filled in completely
    // before it goes into the section.
    TiXmlElement scene(sceneName_.c_str());
    scene.SetAttribute("version", 1);
    SaveSceneState(&scene);
    TSceneSave save(TSceneSave::Pass::Write, &scene);
    DescribeMembers(save);
    // First in the section, before the panels' sections.
    if (TiXmlNode* first = section->FirstChild())
        section->InsertBeforeChild(first, scene);
    else
        section->InsertEndChild(scene);
}
