#pragma once
// A scene whose play is not built yet: entering it shows an empty screen with the panels
// every scene has (the hint window, the game menu), and it keeps its element of the saved
// game ("Screen_" + its number part + "_State", holding "Screen_" + the number part with
// "version" "1" and the scene base's element, then the panels' sections). It has no open
// task for the hints. A stub that carries members other scenes read keeps them on its
// scene element, so what a test or a tester set-up writes there survives a reload. A stub
// of the class table registers its row's close and skip names, bound to nothing, as its
// scene will.
#include "engine/ui/hxRegisterCallback.h"
#include "game/GameScreen.h"
#include "game/panels/InGameMenuListener.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "game/gameplay/SceneInfo.h"

#include <string>

class TSceneSave;
class TiXmlElement;

class TSceneStub : public THiddenObjectGame, public TGameScreen, public TInGameMenuListener {
public:
    // numberPart: "01", "05H1", ...
    explicit TSceneStub(const std::string& numberPart);
    // The stub of a row of the class table.
    explicit TSceneStub(const TSceneInfo& info);

    void Init() override {}
    void Enter() override;
    // The hint button and the stencils, as every scene's update begins.
    void Update() override { THiddenObjectGame::Update(); }
    bool MouseDown(int x, int y, int button, int clicks) override;
    void Save() override { SaveState(); }
    void SaveState() override;
    THiddenObjectGame* GetHiddenObjectGame() override { return this; }
    void LoadState(bool stateOnly) override;
    // Its scene element alone: the panels' sections there stay as the stub last saved them.
    void StoreProgress() override;
    // Back to the main menu.
    void OnInGameMenuExit() override;
    // Nothing to do here: it joins visited and answers false.
    bool HasOpenTask(std::vector<int>& visited) override;

    const std::string& SceneName() const { return sceneName_; }
    const std::string& ElementName() const { return elementName_; }
    int SceneId() const { return sceneId_; }

protected:
    // The members other scenes read, walked when the element is written and read.
    virtual void DescribeMembers(TSceneSave&) {}

private:
    void WriteSceneElement(TiXmlElement* section);

    void Nothing(void*) {}

    std::string sceneName_;   // "Screen_05H1"
    std::string elementName_; // "Screen_05H1_State"
    int sceneId_ = 0;         // 0: none known
    bool search_ = false;     // a hidden-object scene's: presses may lock
    bool pictureList_ = false;
    hxCallbackNames callbacks_; // last: its names reach everything above
};
