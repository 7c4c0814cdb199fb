// The saved game: one XML document kept in memory, written to the player's file.
#include "game/app/GameApp.h"

#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "framework/files/XmlFile.h"
#include "game/GameScreen.h"
#include "game/menu/Menu.h"
#include "game/saves/SaveFile.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"

void GameApp::ResetSaveDocument() {
    mSaveDocument.Clear();
    mSaveDocument.InsertEndChild(TiXmlDeclaration("1.0", "", ""));
    mSaveDocument.InsertEndChild(TiXmlElement("GameApp"));
    mCursor.SetKind(1);
    mInventory.ClearItems();
    mHintManager.SetHintMaker(nullptr);
    mHintManager.hintText = nullptr;
    mHintManager.m_iCoinsCount = 0;
    mHintManager.m_fLastHintUse = THintManager::TimeStamp(); // the hint recharges anew
}

TiXmlElement* GameApp::SaveRoot() {
    if (TiXmlElement* root = mSaveDocument.FirstChildElement("GameApp"))
        return root;
    return mSaveDocument.InsertEndChild(TiXmlElement("GameApp"))->ToElement();
}

TiXmlElement* GameApp::FindSaveSection(const char* name) { return SaveRoot()->FirstChildElement(name); }

TiXmlElement* GameApp::ReplaceSaveSection(const char* name) { return SaveFile::ReplaceSection(SaveRoot(), name); }

bool GameApp::SaveGame(const std::string& path) {
    if (path.empty())
        return false;
    Trace("save", mState);
    TiXmlElement* root = SaveRoot();
    root->SetAttribute("version", SaveFile::kVersion);
    root->SetAttribute("state", mState);
    root->SetAttribute("stateStr", GameStateName(mState));
    // A level never chosen (a "-screen" start skips the dialog) is no level to save: left
    // out, the next load keeps the menu's.
    const int level = mMenu->m_Difficulty.m_iDifficulty;
    if (level >= 1 && level <= 3)
        root->SetAttribute("m_iDifficulty", level);
    else
        root->RemoveAttribute("m_iDifficulty");
    if (mCurrentScreen)
        mCurrentScreen->Save();
    mCursor.SaveState(root);
    mInventory.SaveState(root);
    mHintManager.SaveState(root);
    mTutorialWindow.SaveState(root);
    TiXmlElement* tasks = ReplaceSaveSection("taskObjectsFoundList");
    for (const std::string& name : mTasks) {
        TiXmlElement task("task");
        task.SetAttribute("name", name);
        tasks->InsertEndChild(task);
    }
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
        platform::CreateFolderTree(path.substr(0, slash + 1));
    if (Zestra::SaveXmlDocument(mSaveDocument, path))
        return true;
    // The file keeps the last complete save; the document keeps this one. The player is
    // told once a run; the game goes on.
    ReportSaveFailure(mSaveFailureTold, GetString("GAME_NOT_SAVED", "The game could not be saved in ") + path);
    return false;
}

bool GameApp::CheckSaveFile(const std::string& path) {
    TiXmlDocument document;
    std::string why;
    switch (SaveFile::Read(path, document, &why)) {
    case SaveFile::Check::Usable:
        return true;
    case SaveFile::Check::Rejected:
        platform::OutputWarning("Saved game refused (" + why + "): " + path + "\n");
        SaveFile::MoveAside(path);
        return false;
    default:
        return false;
    }
}

bool GameApp::LoadGame(const std::string& path) {
    SetState(STATE_NONE);
    std::string why;
    const SaveFile::Check check = SaveFile::Read(path, mSaveDocument, &why);
    if (check == SaveFile::Check::Rejected) {
        // Moved aside before the new game's first autosave could replace it.
        platform::OutputWarning("Saved game refused (" + why + "): " + path + "\n");
        SaveFile::MoveAside(path);
    }
    if (check != SaveFile::Check::Usable) {
        ResetSaveDocument();
        return false;
    }
    TiXmlElement* root = SaveRoot();
    int state = STATE_NONE, difficulty = 0;
    root->Attribute("state", &state);
    if (root->Attribute("m_iDifficulty", &difficulty))
        mMenu->m_Difficulty.m_iDifficulty = difficulty;
    mTasks.clear();
    if (TiXmlElement* list = root->FirstChildElement("taskObjectsFoundList"))
        for (TiXmlElement* task = list->FirstChildElement("task"); task; task = task->NextSiblingElement("task"))
            if (const char* name = task->Attribute("name"))
                mTasks.push_back(name);
    // Every scene knows its progress before any is entered: scenes read each other's. The
    // end screens keep nothing but start afresh (the demo end's gallery at its first picture).
    for (int scene = kFirstSceneState; scene <= kLastSceneState; ++scene)
        if (THiddenObjectGame* game = GetScene(scene))
            game->LoadState(true);
    SetState(state, true);
    root = SaveRoot();
    mCursor.LoadState(root);
    mInventory.LoadState(root);
    mHintManager.LoadState(root);
    mTutorialWindow.LoadState(root);
    if (g_pHxManager)
        g_pHxManager->RefreshAllWidgets();
    return true;
}
